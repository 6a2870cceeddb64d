/*
 * Runs the Halvercott DSP proxy and its service against a simulated device. The fixture loads the
 * catalogue and registers the proxy classes; online() then announces the device to the proxy
 * manager and pumps messages until the online read has succeeded or given up. The tests judge the
 * outcome from three sides: the requests the simulator logged, the values held by the DSP proxy
 * manager, and the captured log. The last test bypasses the proxies and calls the service from
 * several threads.
 */
#include "XRigSupport.h"
#include <XScopedShippedCatalogue.h>

#include <base/identities/XHalvercottDeviceID.h>
#include <base/parameters/XDSPHalvercottParameterID.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/halvercott/XHalvercottDSPDeviceProxy.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <XPelmorProxyTestSupport.h>

#include <thread>
#include <optional>

namespace
{
    // The rig's devices: pelmor 0-1, ostrevin 2, halvercott 3.
    const juce::uint8 xHalvercottRigAddress[4] = { 198, 18, 0, 13 };
    constexpr juce::uint64 xHalvercottRigID = 0x4800000000B1ull;

    class XHalvercottDSPDeviceProxyRigTest : public ::testing::Test
    {
    protected:
        /** The embedded libraries, loaded once for the suite. */
        std::optional<XScopedShippedCatalogue> catalogue;

        void SetUp() override
        {
            devsim.ok ("halvercott reset");
            catalogue.emplace (XScopedShippedCatalogue::everyEmbeddedDocument());
            ASSERT_TRUE (catalogue->loaded);
            XPelmorProxyRegistration::XregisterClasses();
            // A static shared by the whole process, so TearDown puts 5000 back. The short pause
            // lets the retries run out well within the 20 seconds online() waits.
            XHalvercottDSPDeviceProxy::C_onlineRetryPauseMs = 20;
        }

        void TearDown() override
        {
            // The singletons go before the catalogue is reset, so none of them outlives the
            // libraries it was set up with.
            XProxyProcessorPool::XdeleteInstance();
            XHalvercottDeviceProxyManager::XdeleteInstance();
            XDSPProxyManager::XdeleteInstance();
            catalogue.reset();
            XHalvercottDSPDeviceProxy::C_onlineRetryPauseMs = 5000;
        }

        static XHalvercottDeviceID identity()
        {
            XHalvercottDeviceID id;
            id.deviceID = xHalvercottRigID;
            id.deviceName = "Halvercott 1";
            id.deviceModelName = "HALVERCOTT_DSP";
            id.XsetDeviceIP (xHalvercottRigAddress);
            return id;
        }

        /** The proxy the manager made for the rig's device, once its online
            read has ended. */
        XHalvercottDSPDeviceProxy* online()
        {
            auto info = identity();
            XHalvercottDeviceProxyManager::XgetInstance()->XDeviceInfoReceived (xHalvercottRigID, &info, true);
            // Null when the manager holds no proxy for the device or one of another type, so
            // callers assert on the result before using it.
            auto* proxy = dynamic_cast<XHalvercottDSPDeviceProxy*> (XHalvercottDeviceProxyManager::XgetInstance()->XgetDeviceProxy (xHalvercottRigID));

            // The wait ends on success, on the final failure message or after 20 seconds. A
            // returned proxy is therefore not necessarily ready, and each test checks its status.
            if (proxy != nullptr)
                XpumpMessagesUntil ([&] { return proxy->XgetReadyStatus() == XDEVICE_READY
                                                 || log.contains ("Online Full Read action failed after all retry"); }, 20000);

            return proxy;
        }

        // Looks up a Scaler1 value by the key regenerated from device, module, handle and offset.
        // If nothing is copied the result stays void, which converts to 0, so expected values
        // should differ from 0.
        static juce::var value (const juce::String& handle, int offset)
        {
            XDSPHalvercottParameterID parameter;
            parameter.XsetDevicePhysicalID (xHalvercottRigID);
            parameter.XsetAWModuleName ("Scaler1");
            parameter.handleName = handle;
            parameter.offset = offset;
            juce::var read;
            XDSPProxyManager::XgetInstance()->XcopyProxyValue (xHalvercottRigID, parameter.XregenerateProxyKey(), read);
            return read;
        }

        std::string requests()  { return devsim.ok ("halvercott requests 0"); }

        // Declared before the simulator and the factory, so it is built before them and destroyed
        // after them.
        XLogCapture log { XLOG_DEBUG };
        XDevsim devsim;
        XScopedObjectFactory factory;
    };
}

TEST_F (XHalvercottDSPDeviceProxyRigTest, OnlineReadMakesAProxyPerValueAndReadsThem)
{
    // Set before the device goes online, because the online read is what must pick them up.
    devsim.ok ("halvercott setvalue 0 /dspcName/0/Scaler1/trimGain/0/1 12");
    devsim.ok ("halvercott setvalue 0 /dspcName/0/Scaler1/trimGain/1/1 -3");

    auto* proxy = online();
    ASSERT_NE (proxy, nullptr);
    ASSERT_EQ (proxy->XgetReadyStatus(), XDEVICE_READY);

    // The list first, then one read per value: "size" "2", "1" and 1.
    const auto sent = requests();
    // rfind from position 0 matches only at the start, which proves the list was the first
    // request. The closing semicolon keeps a path from matching a longer one.
    EXPECT_EQ (sent.rfind ("GET /dspmodctrllist/0;", 0), 0u) << sent;
    EXPECT_NE (sent.find ("GET /dspcName/0/Scaler1/trimGain/0/1;"), std::string::npos);
    EXPECT_NE (sent.find ("GET /dspcName/0/Scaler1/trimGain/1/1;"), std::string::npos);
    EXPECT_NE (sent.find ("GET /dspcName/0/Tone1/amp/0/1;"), std::string::npos);
    EXPECT_NE (sent.find ("GET /dspcName/0/Tone1/freq/0/1;"), std::string::npos);
    EXPECT_EQ (sent.find ("trimGain/2/1"), std::string::npos);
    // Two for trimGain (offsets 0 and 1), one for amp and one for freq.
    EXPECT_EQ (proxy->XgetNumHeldDSPProxies(), 4);
    EXPECT_EQ ((double) value ("trimGain", 0), 12.0);
    EXPECT_EQ ((double) value ("trimGain", 1), -3.0);

    // The control list is kept as the device sent it.
    const auto& image = proxy->XgetControlListImage();
    EXPECT_TRUE (juce::String::fromUTF8 ((const char*) image.XgetBuffer(), (int) image.XgetBufferSize()).startsWith ("[{\"mod_name\":\"Scaler1\""));
}

TEST_F (XHalvercottDSPDeviceProxyRigTest, AnswersThatAreNoListFailTheOnlineReadAfterThreeAttempts)
{
    const char* const knobs[] = { "status 404", "status 500", "nonjson on" };

    for (auto* knob : knobs)
    {
        SCOPED_TRACE (knob);
        devsim.ok ("halvercott reset");
        devsim.ok (std::string ("halvercott knob 0 ") + knob);
        // A new manager has not seen the device yet, so online() makes a new proxy for each knob.
        XHalvercottDeviceProxyManager::XdeleteInstance();

        auto* proxy = online();
        ASSERT_NE (proxy, nullptr);
        EXPECT_NE (proxy->XgetReadyStatus(), XDEVICE_READY);
        EXPECT_TRUE (XpumpMessagesUntil ([&] { return log.contains ("XHalvercottDSPDeviceProxy->XperformRemoteCommand: Online Full Read action failed after all retry."); }));
        EXPECT_EQ (proxy->XgetNumHeldDSPProxies(), 0);
        XProxyProcessorPool::XdeleteInstance();
    }
}

TEST_F (XHalvercottDSPDeviceProxyRigTest, OverlappingReadsKeepEachValueOnItsTarget)
{
    // Slow answers keep the eight reads in flight together.
    devsim.ok ("halvercott knob 0 delay 30");
    auto info = identity();

    // Each offset gets its own value, such as 3.5 at offset 3, so an answer delivered to the wrong
    // reader shows up.
    for (int i = 0; i < 8; ++i)
        devsim.ok ("halvercott setvalue 0 /dspcName/0/Scaler1/trimGain/" + std::to_string (i) + "/1 " + std::to_string (i) + ".5");

    std::atomic<int> wrong { 0 }, read { 0 };
    std::vector<std::thread> readers;

    // The index is captured by value because the loop changes it; the rest is by reference and
    // stays alive until the joins.
    for (int i = 0; i < 8; ++i)
        readers.emplace_back ([&, i]
        {
            juce::String text;

            if (XHalvercottService::XgetInstance()->XsendDSPRead (&info, "/dspcName/0/Scaler1/trimGain/" + juce::String (i) + "/1", text))
                ++read;

            if (text != juce::String (i) + ".5")
                ++wrong;
        });

    for (auto& reader : readers)
        reader.join();

    EXPECT_EQ (read.load(), 8);
    EXPECT_EQ (wrong.load(), 0);

    // Not a Halvercott identity: no request at all.
    XPelmorDeviceID other;
    // Filled beforehand to show that a refused read leaves the caller's text untouched.
    juce::String text ("kept");
    EXPECT_FALSE (XHalvercottService::XgetInstance()->XsendDSPRead (&other, "/dspcName/0/Scaler1/trimGain/0/1", text));
    EXPECT_EQ (text, "kept");
}
