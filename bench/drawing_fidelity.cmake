# How the full reader's tracing rule serves the real drawings: cards, centimetres and how far the
# robot's path strays from the file's lines, for each original with several rules.
ruvo_add_bench(drawing_fidelity_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing_fidelity_bench.cpp
    LIBRARIES ruvo_drawing ruvo_settings)
