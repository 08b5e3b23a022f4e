# The scanning mode's step timing, a press to the byte on the line, and a configuration save.
if(TARGET ruvo_test_fixtures)
    ruvo_add_bench(scanning_bench
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/scanning_bench.cpp
        LIBRARIES ruvo_scanning_windows ruvo_test_fixtures Qt6::Test)
    target_include_directories(scanning_bench PRIVATE ${CMAKE_SOURCE_DIR}/scanning/tests)
    target_compile_definitions(scanning_bench PRIVATE
        RUVO_SHIPPED_SETTINGS="${CMAKE_SOURCE_DIR}/data/Ruvo Manager.ini"
        RUVO_BUILT_SETTINGS="${RUVO_OUTPUT_DIR}/Ruvo Manager.ini")
endif()
