# The virtual robot carrying out the largest real drawing, and the picture of its trail (needs
# the test fixtures).
if(TARGET ruvo_test_fixtures)
    ruvo_add_bench(robot_bench
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/robot_bench.cpp
        LIBRARIES ruvo_robot ruvo_drawing ruvo_test_fixtures)
endif()

# The window "Ruvo virtuel" playing a program at the real pace, against the estimate.
if(TARGET ruvo_test_fixtures)
    ruvo_add_bench(robot_window_bench
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/robot_window_bench.cpp
        LIBRARIES ruvo_robot_window ruvo_link ruvo_test_fixtures)
endif()
