# ruvo_add_tests(NAME [GUI | WINDOWS | DESKTOP] [TIMING] SOURCES a.cpp b.cpp LIBRARIES lib1 lib2)
# Builds one GoogleTest executable and registers its tests with CTest. A test program runs in a
# QCoreApplication; GUI gives it a QGuiApplication (painting, pictures, fonts), WINDOWS a
# QApplication (widgets). Every program without WINDOWS is a logic test: the test
# logic_tests_load_no_widgets checks that none of them loads Qt Widgets. Tests run on the
# offscreen platform, so windows can be created and clicked without a display. DESKTOP gives
# a QApplication on an X server with a window manager of its own (tests/desktop_session.h), for
# stacking, focus and frames, which offscreen does not have; those tests skip where no X server
# can be started.
# TIMING marks tests that measure real time: they carry the label "timing" and run alone, never
# beside other tests of the suite (ctest -L timing runs them, -LE timing leaves them out).
function(ruvo_add_tests name)
    cmake_parse_arguments(ARG "GUI;WINDOWS;DESKTOP;TIMING" "" "SOURCES;LIBRARIES" ${ARGN})
    set(timing)
    if(ARG_TIMING)
        set(timing LABELS timing RUN_SERIAL TRUE RESOURCE_LOCK timing)
    endif()
    if(ARG_DESKTOP)
        set(main ruvo_test_main_desktop)
    elseif(ARG_WINDOWS)
        set(main ruvo_test_main_windows)
    elseif(ARG_GUI)
        set(main ruvo_test_main_gui)
    else()
        set(main ruvo_test_main_core)
    endif()
    if(NOT ARG_WINDOWS AND NOT ARG_DESKTOP)
        set_property(GLOBAL APPEND PROPERTY RUVO_LOGIC_TESTS ${name})
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${main} ${ARG_LIBRARIES} Qt6::Test GTest::gtest GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    # Real drawings made by others lie beside the repository when they are available; tests that
    # use them skip themselves otherwise (see tests/shared_drawings.h).
    target_compile_definitions(${name} PRIVATE
        RUVO_SHARED_DRAWINGS_DIR="${CMAKE_SOURCE_DIR}/../shared/drawings")
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${timing}
        DISCOVERY_TIMEOUT 60)
endfunction()

# Registered once every folder has declared its tests.
function(ruvo_add_logic_tests_check)
    get_property(tests GLOBAL PROPERTY RUVO_LOGIC_TESTS)
    list(TRANSFORM tests REPLACE "(.+)" "$<TARGET_FILE:\\1>")
    add_test(NAME logic_tests_load_no_widgets
        COMMAND "${CMAKE_SOURCE_DIR}/tests/logic_without_widgets.sh" ${tests})
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL ruvo_add_logic_tests_check)
