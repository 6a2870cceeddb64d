/*
 * Gives a rig test a blocking line to devsim and the means to know beforehand what its devices
 * will announce. An XDevsim holds one socket: a command goes out as a line and the answer is read
 * before the call returns, so a test's commands run one after another. The device ID, the address
 * and the whole identity derive from the same number n, which lets a test address a device without
 * having discovered it.
 */
#pragma once

#include <KavrelTestSupport.h>
#include <base/identities/XOstrevinDeviceID.h>

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

//==============================================================================
// What the rig's tests share: waiting for a condition, and devsim's control
// channel (KAVREL_DEVSIM_CONTROL) with the addresses of its Ostrevin devices.

inline bool XrigWaitUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    return XwaitUntil (condition, timeoutMs);
}

/** devsim's control channel: one line in, one line out. */
class XDevsim
{
public:
    XDevsim()
    {
        // An unset variable gives an empty host and port 0. The split is at the last colon, so a
        // host that contains colons keeps them.
        const juce::String control (std::getenv ("KAVREL_DEVSIM_CONTROL") != nullptr ? std::getenv ("KAVREL_DEVSIM_CONTROL") : "");
        connected = socket.connect (control.upToLastOccurrenceOf (":", false, false),
                                    control.fromLastOccurrenceOf (":", false, false).getIntValue(), 5000);
    }

    std::string ok (const std::string& line)
    {
        const auto text = line + "\n";
        socket.write (text.data(), (int) text.size());
        std::string answer;
        char c = 0;

        while (socket.waitUntilReady (true, 10000) == 1 && socket.read (&c, 1, true) == 1 && c != '\n')
            answer += c;

        // A refusal is a non-fatal failure, so the test goes on. Three characters are cut: "ok 4"
        // returns "4", a bare "ok" returns an empty string.
        EXPECT_EQ (0u, answer.rfind ("ok", 0)) << line << " -> " << answer;
        return answer.size() > 3 ? answer.substr (3) : std::string();
    }

    std::string ostrevin (const std::string& line)  { return ok ("ostrevin " + line); }

    // Device 3 is 0x024F53000003, its MAC read as one number.
    static juce::uint64 deviceID (int n)            { return 0x024F53000000ull + (juce::uint64) n; }
    static juce::String ipText (int n)              { return "198.18.0." + juce::String (10 + n); }

    /** The identity of Ostrevin device n as discovery brings it: MAC
        02-4F-53-00-00-0n, address 198.18.0.(10 + n). */
    static std::unique_ptr<XOstrevinDeviceID> identity (int n)
    {
        auto made = std::make_unique<XOstrevinDeviceID>();
        const juce::uint8 mac[6] = { 0x02, 0x4F, 0x53, 0x00, 0x00, (juce::uint8) n };
        std::copy (mac, mac + 6, made->deviceMAC);
        made->deviceID = deviceID (n);
        const juce::uint8 ip[4] = { 198, 18, 0, (juce::uint8) (10 + n) };
        made->XsetDeviceIP (ip);
        const juce::uint8 mask[4] = { 255, 255, 255, 0 };
        std::copy (mask, mask + 4, made->deviceSubnetMask);
        return made;
    }

    bool connected = false;

private:
    juce::StreamingSocket socket;
};
