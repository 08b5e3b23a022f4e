# ruvo_add_tests(NAME SOURCES a.cpp b.cpp LIBRARIES lib1 lib2)
# Builds one GoogleTest executable and registers its tests with CTest. The tests run with the
# offscreen platform, so windows can be created and clicked without a display.
function(ruvo_add_tests name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ruvo_test_support ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    # Real drawings made by others lie beside the repository when they are available; tests that
    # use them skip themselves otherwise (see tests/shared_drawings.h).
    target_compile_definitions(${name} PRIVATE
        RUVO_SHARED_DRAWINGS_DIR="${CMAKE_SOURCE_DIR}/../shared/drawings")
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_TIMEOUT 60)
endfunction()
