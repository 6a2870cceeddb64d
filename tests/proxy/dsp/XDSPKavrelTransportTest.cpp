/*
 * Checks how a Kavrel DSP proxy is tied to one of two device lines, Ostrevin or Pelmor. The DSP
 * type of a parameter chooses the transport, and the proxy hands that transport its reads, writes
 * and command texts. Some tests put a recording transport in its place to see what arrives and to
 * make it fail; others let the proxy manager build the real one and compare its texts. The device
 * the proxies talk to is registered with the Ostrevin device manager by a fixture, which must
 * outlive the proxies.
 */
#include "KavrelTestSupport.h"

#include <base/identities/XOstrevinDeviceID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/dsp/XDSPKavrelLines.h>
#include <proxy/dsp/XDSPKavrelProxy.h>
#include <proxy/dsp/XDSPProxyManager.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    // The same six bytes are written out again as the MAC in the fixture below; a change here has
    // to be made there too.
    constexpr juce::uint64 xKavrelTransportDevice = 0x001A2B3C4D5E;

    /** A device of the Ostrevin line's manager for the proxies to talk to;
        gone with the fixture, and the DSP proxy manager with it. */
    struct XKavrelTransportDevice
    {
        XKavrelTransportDevice()
        {
            auto* identity = new XOstrevinDeviceID();
            identity->deviceID = xKavrelTransportDevice;
            const juce::uint8 mac[6] = { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E };
            std::memcpy (identity->deviceMAC, mac, sizeof (mac));
            XOstrevinDeviceProxyManager::XgetInstance()->XaddDeviceProxy (xKavrelTransportDevice, std::make_unique<XDeviceProxy> (identity));
        }

        ~XKavrelTransportDevice()
        {
            // The DSP proxies go before the device they were talking to. Tests declare the fixture
            // first, so a proxy on their stack is gone before the manager it was given is deleted.
            XDSPProxyManager::XdeleteInstance();
            XOstrevinDeviceProxyManager::XgetInstance()->XremoveDeviceProxy (xKavrelTransportDevice);
        }
    };

    // Builds a parameter for the fixture's device with the given line and process type. The name
    // Gain and the ID 3 reappear in the Pelmor targets expected further down.
    std::unique_ptr<XDSPKavrelParameterID> xKavrelTransportParameter (int dspType, XPelmorProcessType processType)
    {
        auto parameter = std::make_unique<XDSPKavrelParameterID>();
        parameter->dspType = dspType;
        parameter->processType = processType;
        parameter->XsetDevicePhysicalID (xKavrelTransportDevice);
        parameter->XsetModuleDefinitionName ("Gain");
        parameter->XsetDSPModType (1);
        parameter->XsetDSPParamID (3);
        // The key comes last, once the fields above are set, so that it does not describe a
        // half-filled parameter.
        parameter->XregenerateProxyKey();
        return parameter;
    }

    /** A line that records what its proxy hands it and answers as told. */
    class XRecordingTransport : public XDSPKavrelTransport
    {
    public:
        KavrelDSPLine XgetLine() const noexcept override                  { return KavrelDSPLine::pelmor; }
        // No device is found through this line, so the identity that reaches the read and write
        // calls must have been looked up elsewhere.
        XDeviceProxy* XfindDeviceProxy (juce::uint64) const override      { return nullptr; }

        juce::String XwriteValue (XDeviceID& device, XDSPKavrelParameterID&, const juce::var& value, KavrelValueDataType) override
        {
            writtenTo = device.deviceID;
            written = value;
            return error;
        }

        juce::String XreadValue (XDeviceID& device, XDSPKavrelParameterID&, KavrelValueDataType, juce::var& value) override
        {
            readFrom = device.deviceID;

            // On an error the value is left as it came, so an answer can't slip through together
            // with a failure.
            if (error.isEmpty())
                value = answer;

            return error;
        }

        juce::String XgetWriteCommandText (XDeviceID&, XDSPKavrelParameterID&, int value) const override   { return "write " + juce::String (value); }
        juce::String XgetReadCommandText (XDeviceID&, XDSPKavrelParameterID&) const override              { return "read"; }

        bool XfollowsBySubscription (XDSPKavrelParameterID&) const override     { return true; }
        void XsendSubscription (XDeviceID*, const juce::StringArray&, bool) override {}
        void XsetDeviceFollowed (juce::uint64, bool) override {}
        void XstopReportingTo (XDSPProxyManager&) override {}

        // An empty text means success. The test holds the transport as a shared pointer and
        // changes this and the answer while the proxy is using it.
        juce::String error;
        juce::var answer { 42 };
        juce::var written;
        juce::uint64 writtenTo = 0, readFrom = 0;
    };
}

//==============================================================================
TEST (XDSPKavrelLines, TheDSPTypeChoosesTheLineAndOtherTypesHaveNone)
{
    XDSPKavrelLines lines;

    // Only 0 and 1 have a line. The line of the other entries is just a default and is not
    // compared.
    const struct { int dspType; bool hasLine; KavrelDSPLine line; } cases[] = {
        { 0, true, KavrelDSPLine::ostrevin },
        { 1, true, KavrelDSPLine::pelmor },
        { 2, false, {} },
        { -1, false, {} },
    };

    for (const auto& c : cases)
    {
        // The parameter is a temporary that is gone after this statement, while the transport is
        // still asked for its line below.
        const auto transport = lines.XgetTransport (*xKavrelTransportParameter (c.dspType, XPELMOR_PROCESS_DSP));
        ASSERT_EQ (transport != nullptr, c.hasLine) << c.dspType;

        if (c.hasLine)
            EXPECT_EQ (transport->XgetLine(), c.line) << c.dspType;
    }
}

TEST (XDSPKavrelLines, ADeviceIsFoundInEitherLineWhateverTheParametersLine)
{
    XKavrelTransportDevice device;
    XDSPKavrelLines lines;

    // The lookup takes nothing but the device ID, so it can't depend on a parameter's DSP type. An
    // ID one higher belongs to no device and gives null.
    auto* identity = lines.XfindDeviceID (xKavrelTransportDevice);
    ASSERT_NE (identity, nullptr);
    EXPECT_EQ (identity->deviceID, xKavrelTransportDevice);
    EXPECT_EQ (lines.XfindDeviceID (xKavrelTransportDevice + 1), nullptr);
}

//==============================================================================
TEST (XDSPKavrelProxy, ReadsAndCommandTextsGoThroughTheLineItWasBuiltFor)
{
    XKavrelTransportDevice device;
    XLogCapture log (XLOG_ERROR);
    auto transport = std::make_shared<XRecordingTransport>();
    auto parameter = xKavrelTransportParameter (1, XPELMOR_PROCESS_DSP);

    XDSPKavrelProxy proxy (*XDSPProxyManager::XgetInstance(), transport);
    // The object is initialised before it receives its parameter, and both come before the first
    // command.
    proxy.XobjectInitialize();
    proxy.XinitializeDSPProxyObject (parameter.get());
    EXPECT_TRUE (proxy.XfollowsBySubscription());

    // The results are checked straight after the call, with no wait, so the read has to be
    // complete when it returns.
    EXPECT_TRUE (proxy.XperformRemoteCommand (XPROXY_CMD_DSP_READ));
    EXPECT_EQ (transport->readFrom, xKavrelTransportDevice);
    EXPECT_EQ (proxy.XcopyProxyValue(), juce::var (42));
    EXPECT_TRUE (proxy.XisValueReceived());

    juce::String text;
    // The transport takes an int, so the fraction is cut off before it: -12.7 becomes -12 and is
    // not rounded to -13.
    proxy.XobtainDSPWriteCommandString (juce::var (-12.7), text);
    EXPECT_EQ (text, "write -12");
    proxy.XobtainDSPReadCommandString (text);
    EXPECT_EQ (text, "read");

    // The line's error is the proxy's: logged, the value stale.
    transport->error = "line refused";
    // The answer is changed along with the error: had the failed read let it through, the proxy
    // would show 7 instead of the 42 it held.
    transport->answer = 7;
    proxy.XperformRemoteCommand (XPROXY_CMD_DSP_READ);
    EXPECT_TRUE (log.contains ("line refused"));
    EXPECT_FALSE (proxy.XisValueReceived());
    EXPECT_EQ (proxy.XcopyProxyValue(), juce::var (42));
}

TEST (XDSPKavrelProxy, AProxyOfNeitherLineSendsNothingAndLeavesTheTextsAlone)
{
    XKavrelTransportDevice device;
    auto parameter = xKavrelTransportParameter (2, XPELMOR_PROCESS_DSP);

    // A null transport stands for a DSP type without a line. Each call must cope with it:
    // following is refused, a read succeeds with a void value, and the texts stay untouched.
    XDSPKavrelProxy proxy (*XDSPProxyManager::XgetInstance(), nullptr);
    proxy.XobjectInitialize();
    proxy.XinitializeDSPProxyObject (parameter.get());
    EXPECT_FALSE (proxy.XfollowsBySubscription());

    // The read counts as done, with no value of the device's.
    EXPECT_TRUE (proxy.XperformRemoteCommand (XPROXY_CMD_DSP_READ));
    EXPECT_TRUE (proxy.XcopyProxyValue().isVoid());

    // The text starts with content, so that clearing it would be noticed as well as filling it.
    juce::String text ("unchanged");
    proxy.XobtainDSPWriteCommandString (juce::var (3), text);
    proxy.XobtainDSPReadCommandString (text);
    EXPECT_EQ (text, "unchanged");
}

//==============================================================================
TEST (XDSPKavrelProxy, EachLinesCommandTextsAreItsMessagesBytes)
{
    XKavrelTransportDevice device;

    // Each byte is followed by a space, the last one too, so the space at the end belongs to the
    // expected text.
    const juce::String ostrevinWrite ("04 00 24 45 01 00 00 00 00 00 00 00 1a 2b 3c 4d 5e 00 00 47 61 69 6e 00 00 00 00 01 80 00 00 00 03 ff ff ff f4 05 ");
    const juce::String ostrevinRead ("04 00 20 d0 01 00 00 00 00 00 00 00 1a 2b 3c 4d 5e 00 00 47 61 69 6e 00 00 00 00 01 00 00 00 00 03 05 ");

    // The Ostrevin frame ignores the process type; the Pelmor text follows
    // it in its target, an unknown one printing as a DSP value.
    const struct { int dspType; int processType; const char* write; const char* read; } cases[] = {
        { 0, XPELMOR_PROCESS_DSP,        ostrevinWrite.toRawUTF8(),       ostrevinRead.toRawUTF8() },
        { 0, XPELMOR_PROCESS_CTL,        ostrevinWrite.toRawUTF8(),       ostrevinRead.toRawUTF8() },
        { 1, XPELMOR_PROCESS_DSP,        "Set /DSP/Gain/0/1/0/0/3:-12",   "Get /DSP/Gain/0/1/0/0/3:" },
        { 1, XPELMOR_PROCESS_CTL,        "Set /CTL/Gain/0/1/0/0/3:-12",   "Get /CTL/Gain/0/1/0/0/3:" },
        { 1, XPELMOR_PROCESS_DSP_BINARY, "Set /D_B/Gain/0/1/0/0/3:-12",   "Get /D_B/Gain/0/1/0/0/3:" },
        { 1, 5,                          "Set /DSP/Gain/0/1/0/0/3:-12",   "Get /DSP/Gain/0/1/0/0/3:" },
    };

    for (const auto& c : cases)
    {
        // The cast lets 5 through as a process type the line does not know; its text must be the
        // same as that of XPELMOR_PROCESS_DSP.
        auto parameter = xKavrelTransportParameter (c.dspType, (XPelmorProcessType) c.processType);
        auto* proxy = XDSPProxyManager::XgetInstance()->XgetDSPProxyObject ((juce::int64) xKavrelTransportDevice, parameter.get());
        ASSERT_NE (proxy, nullptr);

        juce::String write, read;
        proxy->XobtainDSPWriteCommandString (juce::var (-12), write);
        proxy->XobtainDSPReadCommandString (read);
        EXPECT_EQ (write, juce::String (c.write)) << c.dspType << " " << c.processType;
        EXPECT_EQ (read, juce::String (c.read)) << c.dspType << " " << c.processType;
        // The manager is deleted after each case, so the next one gets a proxy built from its own
        // parameter and not one kept from an earlier case.
        XDSPProxyManager::XdeleteInstance();
    }
}
