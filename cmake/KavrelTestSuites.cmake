# Runs a test program's --gtest_list_tests and writes one CTest test per test
# suite. One process per suite keeps failures easy to find while a whole run
# does not pay the sanitizer's start-up cost for every single case.
#
# Inputs: EXE (the test program), NAME (its target name), OUT (the file to write),
# LAUNCHER (optional: a program that each suite's command line is handed to),
# SHARDS (optional: "<suite>=<n>" entries, suites registered as n shards each).

# Every run of the program, the listing included, reports a sanitizer's finding
# on standard error with its stack and stops there, so that CTest's output
# shows the report even of a program that dies before its first test.
# Ten frames of each allocation's and release's stack name the caller that
# matters; recording the default thirty took a third of the model tests' time.
# ThreadSanitizer (scripts/tsan) reports every race of a run rather than the
# first, so that one run lists them all; the program still fails at its end.
get_filename_component(tsan_suppressions "${CMAKE_CURRENT_LIST_DIR}/../tests/support/tsan-suppressions.txt" ABSOLUTE)
set(sanitizer_environment
    "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:log_path=stderr:print_summary=1:symbolize=1:malloc_context_size=10"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=stderr:print_summary=1:symbolize=1"
    "TSAN_OPTIONS=halt_on_error=0:second_deadlock_stack=1:history_size=4:symbolize=1:suppressions=${tsan_suppressions}")

execute_process(COMMAND ${CMAKE_COMMAND} -E env ${sanitizer_environment} "${EXE}" --gtest_list_tests
                OUTPUT_VARIABLE listing
                RESULT_VARIABLE result)

set(content "")

set(own_display "${CMAKE_CURRENT_LIST_DIR}/../tests/support/RunOnOwnDisplay.sh")
get_filename_component(own_display "${own_display}" ABSOLUTE)
set(any_display "${CMAKE_CURRENT_LIST_DIR}/../tests/support/RunWithDisplay.sh")
get_filename_component(any_display "${any_display}" ABSOLUTE)

set(command "\"${EXE}\"")
if(LAUNCHER)
    set(command "\"${LAUNCHER}\" \"${EXE}\"")
endif()

# Further arguments are more variables of the test's environment.
macro(kavrel_suite_environment test)
    set(environment ${sanitizer_environment} ${ARGN})
    string(APPEND content
        "set_tests_properties(\"${test}\" PROPERTIES ENVIRONMENT \"${environment}\")\n")
endmacro()

if(NOT result EQUAL 0)
    string(APPEND content "add_test(\"${NAME}.LISTING_FAILED\" \"${EXE}\" --gtest_list_tests)\n")
    kavrel_suite_environment("${NAME}.LISTING_FAILED")
else()
    string(REPLACE "\n" ";" lines "${listing}")
    foreach(line IN LISTS lines)
        # Suite lines start in column 0 and end with a dot (a parameter comment may follow).
        if(line MATCHES "^([^ #][^ ]*)\\.")
            set(suite "${CMAKE_MATCH_1}")
            # Suites named ...OnScreen read the screen back: another test's
            # windows on a shared display would be in their pictures, so each
            # gets an X server of its own.
            # The others share the display of the run (DISPLAY); without
            # one, JUCE would open ":0", which may be such a test's own server.
            set(suite_command "\"${any_display}\" ${command}")
            if(suite MATCHES "OnScreen$")
                set(suite_command "\"${own_display}\" ${command}")
            endif()
            set(shards 1)
            foreach(entry IN LISTS SHARDS)
                if(entry MATCHES "^${suite}=([0-9]+)$")
                    set(shards "${CMAKE_MATCH_1}")
                endif()
            endforeach()
            if(shards GREATER 1)
                math(EXPR last "${shards} - 1")
                foreach(index RANGE ${last})
                    math(EXPR number "${index} + 1")
                    set(test "${NAME}.${suite}.${number}of${shards}")
                    string(APPEND content "add_test(\"${test}\" ${suite_command} \"--gtest_filter=${suite}.*\")\n")
                    kavrel_suite_environment("${test}" "GTEST_TOTAL_SHARDS=${shards}" "GTEST_SHARD_INDEX=${index}")
                    # A suite is sharded for being long: its shards start before
                    # the short suites, right after the walks (whose COST is higher).
                    string(APPEND content "set_tests_properties(\"${test}\" PROPERTIES COST 100)\n")
                endforeach()
            else()
                string(APPEND content "add_test(\"${NAME}.${suite}\" ${suite_command} \"--gtest_filter=${suite}.*\")\n")
                kavrel_suite_environment("${NAME}.${suite}")
            endif()
        endif()
    endforeach()
endif()

file(WRITE "${OUT}" "${content}")
