# The main window converting large drawings, and a cancel (needs the test fixtures).
if(TARGET ruvo_test_fixtures)
    ruvo_add_bench(console_bench
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/console_bench.cpp
        LIBRARIES ruvo_console ruvo_test_fixtures Qt6::Test)
    target_include_directories(console_bench PRIVATE ${CMAKE_SOURCE_DIR}/console/tests)
endif()
