# The link's pacing on a pseudo-terminal (needs the test fixtures).
if(TARGET ruvo_test_fixtures)
    ruvo_add_bench(link_bench
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/link_bench.cpp
        LIBRARIES ruvo_link ruvo_test_fixtures)
endif()

# The cost of following the serial ports while the console runs.
ruvo_add_bench(ports_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ports_bench.cpp
    LIBRARIES ruvo_link)
