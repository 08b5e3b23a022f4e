# Drawing conversion: generated drawings and the largest real one, with both ordering walks.
ruvo_add_bench(drawing_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing_bench.cpp
    LIBRARIES ruvo_drawing ruvo_settings)
