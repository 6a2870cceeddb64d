/*
 * Feeds 2000 invalid datagrams straight into the service's UDP handler and checks that the log
 * accounts for them all in a few lines. A message is either written in full or folded into a
 * repeat count, so the two are added up from the captured text. The test keeps logging a line of
 * its own until the sum matches or ten seconds pass.
 */
#include <base/core/XLogger.h>
#include <network/pelmor/service/XPelmorService.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace
{
    // Returns the full lines and adds the repeat counts to counted, which is not reset here.
    int pelmorServiceFloodLinesWith (const juce::String& text, const juce::String& fragment, int& counted)
    {
        juce::StringArray lines;
        lines.addLines (text);
        int written = 0;

        for (const auto& line : lines)
        {
            if (! line.contains (fragment))
                continue;

            if (line.contains ("[repeated "))
                counted += line.fromLastOccurrenceOf ("[repeated ", false, false).getIntValue();
            else
                ++written;
        }

        return written;
    }
}

//==============================================================================
// Whoever can reach the discovery port can send it anything, as fast as the
// network carries it: the log keeps a count, not a line per datagram.
TEST (XPelmorServiceFlood, AFloodOfInvalidDatagramsWritesAFewLinesAndACount)
{
    XLogCapture log;
    auto* service = XPelmorService::XgetInstance();
    constexpr int datagrams = 2000;
    const char junk[] = { 0x00, 0x7F, 0x13, 0x37 };
    const auto before = std::chrono::steady_clock::now();

    for (int i = 0; i < datagrams; ++i)
    {
        juce::MemoryBlock datagram (junk, sizeof (junk));
        service->XudpMessageHandler (datagram, (unsigned int) datagram.getSize(), nullptr);
    }

    const auto seconds = std::chrono::duration_cast<std::chrono::seconds> (std::chrono::steady_clock::now() - before).count();
    const juce::String fragment ("XPelmorService->XudpMessageHandler: Invalid command. Skipping message");

    // Once a window has ended, the next line brings its count.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    int written = 0, counted = 0;

    while (std::chrono::steady_clock::now() < end)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorServiceFlood::Xflush: later");
        // Each pass parses the whole log again, so a count kept from the last pass would be added
        // twice.
        counted = 0;
        written = pelmorServiceFloodLinesWith (log.text(), fragment, counted);

        if (written + counted == datagrams)
            break;

        juce::Thread::sleep (50);
    }

    EXPECT_EQ (written + counted, datagrams);
    EXPECT_GE (written, 1);
    // seconds is rounded down: a flood over within one second allows 10 * (0 + 2) = 20 lines.
    EXPECT_LE (written, 10 * ((int) seconds + 2));
}
