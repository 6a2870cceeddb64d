// How the build registers the suites of a test program with CTest: each run of
// the program, and the run that stands for a program whose listing failed,
// gets the sanitizer options that put a report and its stack into CTest's
// output.

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <XChildProcess.h>

namespace
{
    /** Runs command in folder; its standard output and error. */
    juce::String runIn (const juce::File& folder, juce::StringArray command)
    {
        const auto previous = juce::File::getCurrentWorkingDirectory();
        folder.setAsCurrentWorkingDirectory();
        XChildProcess process;
        const bool started = process.start (command, XChildProcess::wantStdOut | XChildProcess::wantStdErr);
        previous.setAsCurrentWorkingDirectory();
        EXPECT_TRUE (started) << command.joinIntoString (" ");

        if (! started)
            return {};

        auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        return output;
    }

    /** Writes an executable shell script. */
    juce::File script (const XTestFolder& folder, const juce::String& name, const juce::String& body)
    {
        const auto file = folder.file (name);
        file.replaceWithText ("#!/bin/sh\n" + body, false, false, "\n");
        file.setExecutePermission (true);
        return file;
    }

    juce::String registerSuites (const XTestFolder& folder, const juce::File& program, const juce::String& name)
    {
        const auto out = folder.file (name + "_suites.cmake");
        runIn (folder.folder(), { KAVREL_CMAKE_COMMAND, "-D", "EXE=" + program.getFullPathName(), "-D", "NAME=" + name,
                                  "-D", "OUT=" + out.getFullPathName(), "-P",
                                  juce::String (KAVREL_SOURCE_DIR) + "/cmake/KavrelTestSuites.cmake" });
        return out.loadFileAsString();
    }
}

TEST (XTestSuiteRegistration, EveryRunReportsSanitizerFindingsWithTheirStackInCTestsOutput)
{
    XTestFolder folder;

    // A program that dies before it can list its tests (as one does whose
    // static set-up trips the sanitizer), and one with two suites that dies
    // in each; both print the options they were given.
    const auto dies = script (folder, "dies.sh", "echo \"died with [$ASAN_OPTIONS] [$UBSAN_OPTIONS]\" >&2\nexit 1\n");
    const auto lists = script (folder, "lists.sh",
                               "if [ \"$1\" = --gtest_list_tests ]; then\n"
                               "    printf 'First.\\n  a\\nSecond.\\n  b\\n'\n"
                               "    exit 0\n"
                               "fi\n"
                               "echo \"$1 with [$ASAN_OPTIONS] [$UBSAN_OPTIONS]\" >&2\nexit 1\n");

    folder.file ("CTestTestfile.cmake").replaceWithText (registerSuites (folder, dies, "early")
                                                         + registerSuites (folder, lists, "late"), false, false, "\n");
    const auto output = runIn (folder.folder(), { KAVREL_CTEST_COMMAND, "--output-on-failure" });

    const juce::String asan ("[detect_leaks=1:halt_on_error=1:log_path=stderr:print_summary=1:symbolize=1:malloc_context_size=10]");
    const juce::String ubsan ("[print_stacktrace=1:halt_on_error=1:log_path=stderr:print_summary=1:symbolize=1]");

    EXPECT_TRUE (output.contains ("early.LISTING_FAILED")) << output;
    EXPECT_TRUE (output.contains ("died with " + asan + " " + ubsan)) << output;
    EXPECT_TRUE (output.contains ("--gtest_filter=First.* with " + asan + " " + ubsan)) << output;
    EXPECT_TRUE (output.contains ("--gtest_filter=Second.* with " + asan + " " + ubsan)) << output;
    EXPECT_TRUE (output.contains ("3 tests failed out of 3")) << output;
}

TEST (XTestSuiteRegistration, SuitesThatReadTheScreenBackEachGetAnXServerOfTheirOwn)
{
    XTestFolder folder;

    // Two on-screen suites side by side and an ordinary one: each prints the
    // display it was given and fails, so CTest shows its output. The pause
    // keeps the two on-screen runs alive at the same time.
    const auto lists = script (folder, "screens.sh",
                               "if [ \"$1\" = --gtest_list_tests ]; then\n"
                               "    printf 'FirstOnScreen.\\n  a\\nSecondOnScreen.\\n  b\\nPlain.\\n  c\\n'\n"
                               "    exit 0\n"
                               "fi\n"
                               "sleep 1\necho \"$1 on [$DISPLAY]\" >&2\nexit 1\n");

    folder.file ("CTestTestfile.cmake").replaceWithText (registerSuites (folder, lists, "screens"), false, false, "\n");
    const auto output = runIn (folder.folder(), { KAVREL_CTEST_COMMAND, "--output-on-failure", "-j", "3" });

    const auto displayOf = [&output] (const juce::String& suite)
    {
        return output.fromFirstOccurrenceOf ("--gtest_filter=" + suite + ".* on [", false, false).upToFirstOccurrenceOf ("]", false, false);
    };

    const auto first = displayOf ("FirstOnScreen"), second = displayOf ("SecondOnScreen");
    EXPECT_TRUE (first.startsWith (":")) << output;
    EXPECT_TRUE (second.startsWith (":")) << output;
    EXPECT_NE (first, second) << output;

    const juce::String outer (std::getenv ("DISPLAY") != nullptr ? std::getenv ("DISPLAY") : "");
    EXPECT_EQ (displayOf ("Plain"), outer) << output;
    EXPECT_NE (first, outer) << output;
    EXPECT_TRUE (output.contains ("3 tests failed out of 3")) << output;
}
