# Helpers that give every library, program and test the same shape.

# kavrel_add_library(<name> SOURCES ... [DEPENDS ...])
# One static library per source folder; it links only the folders beneath it.
function(kavrel_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} PUBLIC kavrel_juce ${ARG_DEPENDS})
    # One precompiled header for every library: each copy costs a build step and
    # well over a hundred megabytes in a sanitizer build.
    if(name STREQUAL "kavrel_base")
        target_precompile_headers(${name} PRIVATE ${KAVREL_JUCE_PCH})
    else()
        target_precompile_headers(${name} REUSE_FROM kavrel_base)
    endif()
endfunction()

# kavrel_add_test(<name> SOURCES ... DEPENDS ... [LAUNCHER <script>] [SHARDS <suite>=<n> ...])
# One GoogleTest program per test folder, each test suite registered with CTest.
# With LAUNCHER, CTest runs each suite as "<script> <program> <flags>" (the
# listing of the suites runs the program directly). A suite named in SHARDS
# is registered as n CTest tests, <name>.<suite>.<i>of<n>, each running every
# n-th of its cases (GoogleTest's sharding), so that a suite of many slow
# cases spreads over the cores of a parallel run.
function(kavrel_add_test name)
    cmake_parse_arguments(ARG "" "LAUNCHER" "SOURCES;DEPENDS;SHARDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} kavrel_test_support GTest::gtest)
    target_precompile_headers(${name} REUSE_FROM kavrel_test_support)
    # In a batch a test file is an included file to GCC, which then takes its
    # fixtures in anonymous namespaces for types a header leaks to other files.
    if(KAVREL_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()

    # One CTest test per test suite, listed after every build of the program.
    set(suites "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${name}> -D NAME=${name} -D OUT=${suites}
                "-D LAUNCHER=${ARG_LAUNCHER}" "-D SHARDS=${ARG_SHARDS}"
                -P ${PROJECT_SOURCE_DIR}/cmake/KavrelTestSuites.cmake
        BYPRODUCTS ${suites}
        VERBATIM)

    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
    file(WRITE ${include_file}
        "if(EXISTS \"${suites}\")\n  include(\"${suites}\")\n"
        "else()\n  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# kavrel_add_plain_check(<library> ...)
# Compiles each library's sources one by one, without batches and without the
# precompiled header, as the target kavrel_plain_check (not part of "all";
# scripts/test builds it). Batches hide a source that forgot an include its
# neighbour in the batch made; this keeps such sources from creeping in.
function(kavrel_add_plain_check)
    if(NOT TARGET kavrel_plain_check)
        add_custom_target(kavrel_plain_check)
    endif()
    foreach(library IN LISTS ARGN)
        get_target_property(sources ${library} SOURCES)
        add_library(${library}_plain OBJECT EXCLUDE_FROM_ALL ${sources})
        set_target_properties(${library}_plain PROPERTIES UNITY_BUILD OFF)
        target_link_libraries(${library}_plain PRIVATE ${library})
        add_dependencies(kavrel_plain_check ${library}_plain)
    endforeach()
endfunction()
