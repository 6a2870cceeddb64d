/*
 * Runs the text generator as a child process on small hand-made TSV files and checks what it
 * reports and writes. Each test makes its own XTestFolder, generate() puts the input bytes there
 * and returns exit code and output, and the test then inspects that Run and out.cpp. Bad input
 * must give a nonzero code, a message naming the file and no out.cpp; good input must give the
 * exact cells.
 */
#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <XChildProcess.h>

namespace
{
    struct Run
    {
        int exitCode;
        juce::String output;
    };

    // Runs the generator over a text folder holding one labels file.
    Run generate (const XTestFolder& folder, const char* labelsFile, const juce::MemoryBlock& content)
    {
        const auto text = folder.file ("text");
        text.getChildFile ("labels").createDirectory();
        text.getChildFile ("labels").getChildFile (labelsFile).replaceWithData (content.getData(), content.getSize());

        XChildProcess process;
        const juce::StringArray command { KAVREL_TEXTGEN, text.getFullPathName(), folder.file ("out.cpp").getFullPathName() };

        if (! process.start (command, XChildProcess::wantStdOut | XChildProcess::wantStdErr))
            return { -1, "not started" };

        // Output is drained before the wait, because a child blocked on a full pipe would not
        // finish. The exit code is read last, once the process has ended.
        auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (-1);
        return { (int) process.getExitCode(), output };
    }

    juce::MemoryBlock bytes (const char* text)
    {
        return { text, std::strlen (text) };
    }
}

TEST (XTextGen, RefusesMalformedFilesNamingFileAndLine)
{
    struct Case { const char* content; const char* message; };

    // Messages are matched as substrings, so a prefix such as "no tab" is enough. The byte order
    // mark is a literal of its own, since "\xBF5" would take the 5 as another hex digit. \xC3
    // needs a continuation byte and "(" is not one.
    const Case cases[] = {
        { "5\tA\n5\tB\n",          "de.tsv:2: row 5 appears twice" },
        { "6\tA\n5\tB\n",          "de.tsv:2: row 5 follows row 6" },
        { "1207\tA\n",             "de.tsv:1: row id 1207 is out of range" },
        { "-1\tA\n",               "de.tsv:1: row id \"-1\" is not a decimal number" },
        { "5 A\n",                 "de.tsv:1: no tab between row id and text" },
        { "5\tA\\q\n",             "de.tsv:1: unknown escape \\q" },
        { "5\tA\tB\n",             "de.tsv:1: second tab in the line" },
        { "5\tA\r\n",              "de.tsv:1: carriage return" },
        { "5\t\n",                 "de.tsv:1: empty text" },
        { "5\tA\n\n",              "de.tsv:2: no tab" },
        { "5\tA",                  "de.tsv: the last line does not end with a line feed" },
        { "\xEF\xBB\xBF" "5\tA\n", "de.tsv:1: byte order mark" },
        { "5\t\xC3(\n",            "de.tsv:1: not valid UTF-8" },
    };

    for (const auto& c : cases)
    {
        XTestFolder folder;
        const auto run = generate (folder, "de.tsv", bytes (c.content));

        EXPECT_NE (run.exitCode, 0) << c.message;
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
        EXPECT_FALSE (folder.file ("out.cpp").exists()) << c.message;
    }
}

TEST (XTextGen, WritesEveryByteOutsidePrintableAsciiAsAnEscape)
{
    XTestFolder folder;
    const auto run = generate (folder, "en.tsv", bytes ("0\tA \"q\" \\\\ ?\\n\\t\xC3\xA9\n996\tLast\n"));
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto source = XreadFileText (folder.file ("out.cpp"));
    // The two backslashes in the input stand for one, written \134, and é is the bytes C3 A9,
    // written \303\251. Quotes and question marks are escaped although they are printable.
    EXPECT_TRUE (source.contains ("/* 0 */ \"A \\042q\\042 \\134 \\077\\012\\011\\303\\251\", nullptr,")) << source.substring (0, 400);
    EXPECT_TRUE (source.contains ("/* 996 */ \"Last\", nullptr, nullptr,"));
    EXPECT_TRUE (source.contains ("/* 1 */ nullptr, nullptr,"));   // missing rows and language files are empty cells
}
