# Reading and writing the settings file: the catalogue build, one saved value, and the largest
# file the console reads.
if(TARGET ruvo_test_fixtures)
    ruvo_add_bench(settings_bench
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_bench.cpp
        LIBRARIES ruvo_settings ruvo_test_fixtures)
    target_compile_definitions(settings_bench PRIVATE
        RUVO_SHIPPED_SETTINGS="${CMAKE_SOURCE_DIR}/data/Ruvo Manager.ini")
endif()
