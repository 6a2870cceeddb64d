# Helpers that give every library, program and test the same shape.

# kavrel_add_library(<name> SOURCES ... [DEPENDS ...])
# One static library per source folder; it links only the folders beneath it.
function(kavrel_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} PUBLIC kavrel_juce ${ARG_DEPENDS})
    target_precompile_headers(${name} PRIVATE ${KAVREL_JUCE_PCH})
endfunction()

# kavrel_add_test(<name> SOURCES ... DEPENDS ...)
# One GoogleTest program per test folder, each case registered with CTest.
function(kavrel_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} kavrel_test_support GTest::gtest)
    target_precompile_headers(${name} REUSE_FROM kavrel_test_support)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
