/*
 * Calls the control channel, the transfers and the value reader with a null device and checks what
 * a refusal leaves behind. The first test runs one table of calls, where each must return false
 * and write its own log line. The second test looks at the output array of a refused multi-target
 * read. Both build the channel on an empty client pointer, and the other objects are built on that
 * channel, so the pointer comes first.
 */
#include <network/pelmor/service/XPelmorControlChannel.h>
#include <network/pelmor/service/XPelmorTransfers.h>
#include <network/pelmor/service/XPelmorValueReader.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

#include <functional>

// The control channel and what is built on it, alone: without a client pool
// and without a device every operation is refused with the service's own log
// line, and nothing is sent.
TEST (XPelmorControlChannelTest, OperationsWithoutADeviceAreRefusedWithTheServicesLogLine)
{
    std::unique_ptr<XTCPPelmorClient> noPool;
    XPelmorControlChannel channel (noPool);
    XListenerList<XPelmorDeviceServiceListener> deviceListeners;
    XPelmorTransfers transfers (channel, deviceListeners);
    XPelmorValueReader values (channel);

    struct Case { const char* name; std::function<bool()> call; const char* logged; };

    // The lambdas return just the success flag. Their output variables are local to the call, so
    // this table does not check what a refused read leaves in them.
    const Case cases[] = {
        { "command", [&] { return channel.XsendTCPCommand (nullptr, "/Sys/Name", "1"); },
          "XPelmorService::xtcpSendControlCommandAndGetReply: Null device to send to! Operation aborted!" },
        { "command without reply", [&] { return channel.XsendTCPStringCommandNoReply (nullptr, PELMOR_COMMAND_SET_STR, "/Sys/Name", "a"); },
          "XPelmorService::xtcpSendControlCommandNoReply: Null device to send to! Operation aborted!" },
        { "clock", [&] { juce::String clock; return channel.XreadDeviceRTClock (nullptr, clock); },
          "XPelmorService::XreadDeviceRTClock: Null device to send to! Operation aborted!" },
        { "DSP read", [&] { int v = 0; return values.XsendDSPRead (nullptr, "/DSP/A", 1, &v); },
          "XPelmorService::XsendDSPRead: Null device to send to! Operation aborted!" },
        { "control read", [&] { juce::String v; return values.XsendCTLRead (nullptr, "/CTL/A", 1, v); },
          "XPelmorService::XsendCTLRead: Null device to send to! Operation aborted!" },
        { "file read", [&] { unsigned char buffer[4]; return transfers.XreadDeviceFile (nullptr, "/f", buffer, 4); },
          "XPelmorService::XreadDeviceFile: Null device to send to! Operation aborted!" },
        { "file info", [&] { unsigned int size = 0; juce::String hash; return transfers.XreadDeviceFileInfo (nullptr, "/f", size, hash, false); },
          "XPelmorService::XreadDeviceFileInfo: Null device to send to! Operation aborted!" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new capture for each case keeps a line logged by an earlier case from satisfying this
        // one.
        XLogCapture log;
        EXPECT_FALSE (c.call());
        EXPECT_TRUE (log.contains (c.logged)) << log.text();
    }
}

TEST (XPelmorControlChannelTest, ValuesOfARefusedReadStayEmptyOnePerTarget)
{
    std::unique_ptr<XTCPPelmorClient> noPool;
    XPelmorControlChannel channel (noPool);
    XPelmorValueReader values (channel);

    XLogCapture log;
    // Starts with one old entry, so the test can tell a cleared and refilled array from an
    // untouched one.
    juce::StringArray read ("stale");
    EXPECT_FALSE (values.XreadDeviceValues (nullptr, "XreadSomething", { "/A", "/B" }, read, PELMOR_COMMAND_GET));
    // Two targets were asked for, so two empty strings are expected: a caller can still index the
    // result by target after a failure.
    EXPECT_EQ (juce::StringArray ("", ""), read);
    // The name in the log line is the second argument of the call, not the name of the method that
    // was called.
    EXPECT_TRUE (log.contains ("XPelmorService::XreadSomething: Null device to send to! Operation aborted!"));
}
