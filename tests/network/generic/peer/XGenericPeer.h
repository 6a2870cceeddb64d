#pragma once

#include "XGenericTestSupport.h"
#include "XNetworkTestSupport.h"

#include <string>

//==============================================================================
/**
    devsim's generic family, started once for the whole run with four scripted
    peers on 127.0.0.2 to 127.0.0.5 in this test's namespace, and its control
    channel on 127.0.0.1:19099. Each test loads the scripts it needs.
*/
class XGenericPeers
{
public:
    /** The control channel's answer line to one command. */
    static std::string command (const std::string& line);

    /** Writes script to a file and loads it into peer n; fails the test when
        devsim refuses it. */
    static void load (int n, const std::string& script);

    /** "step D of S matched M mismatched X connections C errors E" of peer n. */
    static std::string status (int n);

    /** The value after word in the status of peer n. */
    static int statusValue (int n, const std::string& word);

    /** Waits until peer n has done every step of its script. */
    static bool waitForScriptEnd (int n, int timeoutMs = 10000);

    /** The frame log of peer n. */
    static juce::String frameLog (int n);

    static juce::String address (int n)  { return "127.0.0." + juce::String (2 + n); }
};

//==============================================================================
/** Every message a generic transport handed on, in order; thread-safe. */
class XGenericRecorder : public XGenericProtocolListener
{
public:
    struct XMessage
    {
        KavrelControlTransportType transport;
        juce::String ip;
        int port;
        std::string bytes;
    };

    void XgenericMessageHandler (KavrelControlTransportType transport, juce::String& ip, int port,
                                 void* data, unsigned int length) override;

    /** Counts the addresses told unreachable, as "ip:port". */
    void XgenericDeviceUnreachableHandler (juce::String& ip, int port) override;

    std::vector<XMessage> messages() const;
    juce::StringArray unreachable() const;

    /** The bytes of every message, in order. */
    std::vector<std::string> bytes() const;

    bool waitForCount (size_t n, int timeoutMs = 5000) const;

private:
    mutable juce::CriticalSection lock;
    std::vector<XMessage> heard;
    juce::StringArray unreachableAddresses;
};
