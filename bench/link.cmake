# The link's pacing on a pseudo-terminal (needs the test fixtures).
if(TARGET ruvo_test_fixtures)
    ruvo_add_bench(link_bench
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/link_bench.cpp
        LIBRARIES ruvo_link ruvo_test_fixtures)
endif()
