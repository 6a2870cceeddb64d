/*
 * Runs remote commands on wall controller, touch panel and remote-device proxies and compares
 * their effect with what devsim's device 0 received. Commands run off the message thread through
 * offThread, which hands back their result, while change messages are pumped on the message thread
 * afterwards. A panel load combines a configuration object, a list of driver numbers and a device
 * name; the tests then check files, order of requests, ready status and posted actions. Logs and
 * request counts are cleared or noted beforehand, so that only the command under test is measured.
 */
#include "XRigSupport.h"

#include <base/images/XOstrevinPanelConfig.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <proxy/pelmor/XDravoDeviceProxy.h>
#include <proxy/pelmor/XGlivenDeviceProxy.h>

#include <XPelmorProxyTestSupport.h>

#include <thread>

namespace
{
    /** Wall controllers and remote-device probes against devsim's device 0. */
    class XDravoDeviceProxyRigTest : public XPelmorRigTest
    {
    protected:
        static bool offThread (const std::function<bool()>& operation)  { return XrunOffMessageThread (operation, 60000); }

        // Builds a configuration for device 0. An empty protocol creates no protocol buffer at
        // all, which is how the tests express a panel without one.
        static XOstrevinPanelConfig::Ptr panel (const char* text, const char* protocol)
        {
            XOstrevinPanelConfig::Ptr config (new XOstrevinPanelConfig());
            config->XsetDeviceID (XDevsim::deviceID (0));
            // The buffer is requested with exactly the text's length and gets no terminating zero.
            // The text <panel/> therefore makes a file of 8 bytes, and proto one of 5.
            std::memcpy (config->XcreatePanelConfigBuffer ((juce::uint32) std::strlen (text)), text, std::strlen (text));

            if (*protocol != 0)
                std::memcpy (config->XcreatePanelGenericProtocolBuffer ((juce::uint32) std::strlen (protocol)), protocol, std::strlen (protocol));

            return config;
        }

        struct XChanges : juce::ChangeListener
        {
            void changeListenerCallback (juce::ChangeBroadcaster*) override  { ++count; }
            int count = 0;
        };
    };
}

TEST_F (XDravoDeviceProxyRigTest, PanelLoadWritesItsFilesNamesAndStartsThePanel)
{
    XListedLuaDrivers drivers;
    // The size of the cached driver is kept to compare it with the file that arrives on the
    // device.
    const auto driverSize = drivers.add (3, "-- driver 3");

    XDravoDeviceProxy proxy (new XPelmorDeviceID (XDevsim::identity (0)));
    XProxyActionRecorder actions;
    proxy.addActionListener (&actions);
    auto config = panel ("<panel/>", "proto");
    // Only driver 3 has been added. The entries 4 and x/.. have nothing to upload, and the load
    // must succeed in spite of them.
    EXPECT_TRUE (offThread ([&] { return proxy.XperformRemoteCommand (XPROXY_LOAD_CONTROL_PANEL_CONFIG, juce::var (config.get()),
                                                                      juce::var ("3 4 x/.."), juce::var ("Wall-1")); }));
    EXPECT_EQ (proxy.XgetReadyStatus(), XDEVICE_READY);
    // The answer begins with the file's size. Taking the space into the comparison keeps a size
    // such as 80 from passing as 8.
    EXPECT_EQ (devsim.pelmor ("file 0 /./ControlPanelConfig.xml").substr (0, 2), "8 ");
    EXPECT_EQ (devsim.pelmor ("file 0 /root/data/CustomGenericProtocolConf.xml").substr (0, 2), "5 ");
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ (devsim.pelmor ("file 0 /root/data/LuaDriverCache/Lua_3.xml").rfind (std::to_string (driverSize) + " ", 0), 0u);
    EXPECT_EQ (devsim.pelmor ("value 0 /Dev/Name"), "Wall-1");
    // The two entries must stand side by side: the name is written first and the panel is started
    // directly after it.
    EXPECT_NE (devsim.pelmor ("log 0").find ("SetStr /Dev/Name;Run /Dev/NetlistRun;"), std::string::npos);
    // Named after its block: the proxy holds the name the device now has.
    EXPECT_EQ (proxy.XgetDeviceName(), juce::String ("Wall-1"));
    EXPECT_EQ (actions.count ("d"), 1);

    // Without a protocol the device's file goes; a refused delete fails the load.
    auto plain = panel ("<panel/>", "");
    EXPECT_TRUE (offThread ([&] { return proxy.XperformRemoteCommand (XPROXY_LOAD_CONTROL_PANEL_CONFIG, juce::var (plain.get()),
                                                                      juce::var (""), juce::var ("Wall-1")); }));
    // The first load left this file on the device, so its absence now shows that the second one
    // deleted it.
    EXPECT_EQ (devsim.command ("pelmor file 0 /root/data/CustomGenericProtocolConf.xml"), "error none");

    devsim.pelmor ("knob 0 error 2");
    EXPECT_FALSE (offThread ([&] { return proxy.XperformRemoteCommand (XPROXY_LOAD_CONTROL_PANEL_CONFIG, juce::var (plain.get()),
                                                                       juce::var (""), juce::var ("Wall-1")); }));
    // The status was ready after the loads before, so the failed one must have changed it.
    EXPECT_EQ (proxy.XgetReadyStatus(), XDEVICE_LOAD_FAILED);

    // No panel configuration: nothing happens.
    const int uploads = devsim.count (0, "UploadFile");
    // A plain string in place of a configuration object is refused. The upload count shows that
    // the refusal comes before anything is sent.
    EXPECT_FALSE (offThread ([&] { return proxy.XperformRemoteCommand (XPROXY_LOAD_CONTROL_PANEL_CONFIG, juce::var ("x"), juce::var (""), juce::var ("W")); }));
    EXPECT_EQ (devsim.count (0, "UploadFile"), uploads);
}

TEST_F (XDravoDeviceProxyRigTest, RemoteProbeFillsItsIdentityAndTheRealIdReachesTheListeners)
{
    auto probeIdentity = XDevsim::identity (0);
    probeIdentity.deviceID = XPelmorDeviceProxy::C_probeDeviceID;
    // Name and model are emptied so that a model found later can only have come from the device's
    // answer.
    probeIdentity.deviceName = {};
    probeIdentity.deviceModelName = {};
    XPelmorWanDeviceProxy probe (new XPelmorDeviceID (probeIdentity));
    XChanges changes;
    probe.addChangeListener (&changes);

    EXPECT_TRUE (offThread ([&] { return probe.XperformRemoteCommand (XPROXY_CMD_REQUEST_WAN_INFO); }));
    // The change is posted as a message, so it arrives only once the loop runs, even though the
    // command has already returned.
    EXPECT_TRUE (XpumpMessagesUntil ([&] { return changes.count == 1; }));
    EXPECT_EQ (probe.XgetPelmorDeviceID()->deviceModelName, "PELMOR_BRASK");
    // The probe keeps its placeholder ID although the answer filled in the model, so it is never
    // confused with a known device.
    EXPECT_EQ (probe.XgetPelmorDeviceID()->deviceID, XPelmorDeviceProxy::C_probeDeviceID);
    // The device's own heartbeats may bring its local information at any
    // time; only remote information counts here.
    const auto remoteInfo = [this] (juce::uint64 device)
    {
        std::vector<XRecordingDeviceListener::XEvent> remote;

        for (auto& event : devices.events ("info", device))
            if (event.text.contains ("remote"))
                remote.push_back (event);

        return remote;
    };

    // The probe's answer must not be announced to the listeners under the ID 0 either.
    EXPECT_TRUE (remoteInfo (0).empty());

    // With the device's own id the listeners hear of it, online and remote.
    XPelmorWanDeviceProxy known (new XPelmorDeviceID (XDevsim::identity (0)));
    EXPECT_TRUE (offThread ([&] { return known.XperformRemoteCommand (XPROXY_CMD_REQUEST_WAN_INFO); }));
    // Read without any pumping, so the listeners have to be told before the command returns.
    const auto heard = remoteInfo (XDevsim::deviceID (0));
    ASSERT_EQ (heard.size(), 1u);
    EXPECT_EQ (heard[0].text, "online remote");

    // An address that does not answer: logged, still true, still a change.
    auto silent = probeIdentity;
    const juce::uint8 nowhere[4] = { 198, 18, 0, 99 };
    silent.XsetDeviceIP (nowhere);
    XPelmorWanDeviceProxy lost (new XPelmorDeviceID (silent));
    XChanges lostChanges;
    lost.addChangeListener (&lostChanges);
    // True means that the command was carried out, not that a device answered. Whoever waits for
    // the change message hears of both outcomes.
    EXPECT_TRUE (offThread ([&] { return lost.XperformRemoteCommand (XPROXY_CMD_REQUEST_WAN_INFO); }));
    EXPECT_TRUE (XpumpMessagesUntil ([&] { return lostChanges.count == 1; }));
    EXPECT_TRUE (log.contains ("XPelmorService::XsendWanDeviceInfoQueryRequest: Error getting device info from device"));

    lost.removeChangeListener (&lostChanges);
    probe.removeChangeListener (&changes);
}

//==============================================================================
TEST_F (XDravoDeviceProxyRigTest, TouchPanelGoesOnlineQuietlyAndLoadsItsOwnPathsAndDriversInListOrder)
{
    XListedLuaDrivers drivers;
    // Both sizes are held in one string, driver 3 before driver 4, and taken apart at the space
    // further down.
    const auto sizes = std::to_string (drivers.add (3, "-- driver 3")) + " " + std::to_string (drivers.add (4, "-- driver 4"));

    // What the panel was sent, without the service's own information requests.
    const auto sent = [this]
    {
        juce::StringArray entries;
        entries.addTokens (juce::String (devsim.pelmor ("log 0")), ";", {});
        entries.removeEmptyStrings();

        // Goes from the end to the start, because removing an entry shifts those behind it and a
        // forward loop would skip one.
        for (int i = entries.size(); --i >= 0;)
            if (entries[i].startsWith ("DevInfo"))
                entries.remove (i);

        return entries.joinIntoString (";");
    };

    XGlivenDeviceProxy proxy (new XPelmorDeviceID (XDevsim::identity (0)));
    XProxyActionRecorder actions;
    proxy.addActionListener (&actions);
    EXPECT_EQ (proxy.XgetDeviceFirmwarePath(), "/./Firmware.zip");

    // Online twice: ready with one "b", and not a word to the device.
    devsim.pelmor ("clearlog 0");
    EXPECT_TRUE (offThread ([&] { return proxy.XperformRemoteCommand (XPROXY_CMD_DEVICE_ONLINE); }));
    EXPECT_TRUE (offThread ([&] { return proxy.XperformRemoteCommand (XPROXY_CMD_DEVICE_ONLINE); }));
    EXPECT_TRUE (offThread ([&] { return proxy.XperformRemoteCommand (XPROXY_CMD_DEVICE_OFFLINE); }));
    // The offline command came last and yet the status stays ready, as this proxy does not follow
    // the device's connection.
    EXPECT_EQ (proxy.XgetReadyStatus(), XDEVICE_READY);
    EXPECT_EQ (actions.count ("b"), 1);
    EXPECT_EQ (sent(), "");

    // No protocol: its file goes. Drivers in list order; 5 has no cached file.
    auto plain = panel ("<touch/>", "");
    // The list is separated by a newline, a tab and a space, and yields 4, 5 and 3. Driver 5 is
    // passed over without a log line, and the other two keep this order rather than being sorted.
    EXPECT_TRUE (offThread ([&] { return proxy.XperformRemoteCommand (XPROXY_LOAD_CONTROL_PANEL_CONFIG, juce::var (plain.get()),
                                                                      juce::var ("4\n\t5 3"), juce::var ("Touch-1")); }));
    const auto size3 = sizes.substr (0, sizes.find (' ')), size4 = sizes.substr (sizes.find (' ') + 1);
    // The complete sequence is compared, so an extra, missing or moved request fails the test. The
    // configuration shows as 0 8 8 because <touch/> has 8 bytes.
    EXPECT_EQ (sent(), juce::String ("UploadFile /./ControlPanelConfig.xml[0 8 8];DeleteFile /./ConfigXML/CustomGenericProtocolConf.xml;"
                                     "UploadFile /./LuaDriverCache/Lua_4.xml[0 " + size4 + " " + size4 + "];"
                                     "UploadFile /./LuaDriverCache/Lua_3.xml[0 " + size3 + " " + size3 + "];"
                                     "SetStr /Dev/Name;Run /Dev/NetlistRun"));
    EXPECT_FALSE (log.contains ("Lua device driver"));
    EXPECT_EQ (devsim.pelmor ("value 0 /Dev/Name"), "Touch-1");
    EXPECT_EQ (proxy.XgetDeviceName(), juce::String ("Touch-1"));
    EXPECT_EQ (actions.count ("d"), 1);
    EXPECT_EQ (proxy.XgetReadyStatus(), XDEVICE_READY);

    // With a protocol it is written; an empty driver list sends no driver.
    devsim.pelmor ("clearlog 0");
    auto full = panel ("<touch/>", "proto");
    EXPECT_TRUE (offThread ([&] { return proxy.XperformRemoteCommand (XPROXY_LOAD_CONTROL_PANEL_CONFIG, juce::var (full.get()),
                                                                      juce::var (""), juce::var ("Touch-1")); }));
    EXPECT_EQ (devsim.pelmor ("file 0 /./ConfigXML/CustomGenericProtocolConf.xml").substr (0, 2), "5 ");
    // The log was cleared before this load, so the driver uploads of the previous one do not count
    // here.
    EXPECT_FALSE (sent().contains ("LuaDriverCache"));

    // A failed step: ready 2. Anything but a configuration: false, silent, unchanged.
    devsim.pelmor ("knob 0 failword SetStr");
    // Only the step that sets the name is made to fail. The files have gone out by then, but the
    // load as a whole still counts as failed.
    EXPECT_FALSE (offThread ([&] { return proxy.XperformRemoteCommand (XPROXY_LOAD_CONTROL_PANEL_CONFIG, juce::var (full.get()),
                                                                       juce::var (""), juce::var ("Touch-1")); }));
    EXPECT_TRUE (log.contains ("XGlivenDeviceProxy::xloadDevicePanelConfig: error setting device name!"));
    EXPECT_EQ (proxy.XgetReadyStatus(), XDEVICE_LOAD_FAILED);

    // Holds the length of the log in characters, not a number of lines. The text from this
    // position on is what the next command adds.
    const auto lines = log.text().length();
    EXPECT_FALSE (offThread ([&] { return proxy.XperformRemoteCommand (XPROXY_LOAD_CONTROL_PANEL_CONFIG, juce::var ("x"),
                                                                       juce::var (""), juce::var ("Touch-1")); }));
    EXPECT_FALSE (log.text().substring (lines).contains ("XGlivenDeviceProxy"));
    EXPECT_EQ (proxy.XgetReadyStatus(), XDEVICE_LOAD_FAILED);
    proxy.removeActionListener (&actions);
}

//==============================================================================
TEST_F (XDravoDeviceProxyRigTest, BeforeTheDeviceToldItsPortsNothingIsSentToPortZeroAndTheCheckRunsOnceItHas)
{
    // The application's proxy mode, in which the online check looks for the runtime log.
    struct XApplicationMode
    {
        // The mode is static and shared by all proxies, so the destructor puts it back even when
        // the test is left early. Being declared before the proxy, it also outlasts it.
        XApplicationMode()   { XPelmorDeviceProxy::C_pelmorDeviceProxyMode = 1; }
        ~XApplicationMode()  { XPelmorDeviceProxy::C_pelmorDeviceProxyMode = 0; }
    } mode;

    // A proxy made from a heartbeat knows the device's address, not its ports.
    auto fromHeartBeat = XDevsim::identity (0, 0);
    // A port of 0 stands for one not yet known, which is the state the checks below start from.
    fromHeartBeat.deviceUpdatePort = 0;
    XDravoDeviceProxy proxy (new XPelmorDeviceID (fromHeartBeat));
    // Earlier requests of this kind are taken as the baseline, so the comparisons below depend
    // only on the checks made here.
    const int asked = devsim.count (0, "GetFileInfo");

    // Each check returns true although it cannot reach the device. Repeating it shows that a
    // missing port is logged once and not on each attempt.
    for (int check = 0; check < 3; ++check)
        EXPECT_TRUE (offThread ([&] { return proxy.XperformRemoteCommand (XPROXY_CMD_DEVICE_ONLINE); }));

    EXPECT_EQ (devsim.count (0, "GetFileInfo"), asked);
    EXPECT_FALSE (log.contains ("Cannot form connection to remote host 198.18.0.10:0"));
    EXPECT_EQ (loggedLines ("No port known for remote host 198.18.0.10:0"), 1);

    // The device's information brings the ports: the next check reaches it.
    auto told = XDevsim::identity (0);
    // Works on the existing proxy, which takes over the ports and needs not be made again.
    proxy.XcheckAndUpdateDeviceID (&told);
    EXPECT_TRUE (offThread ([&] { return proxy.XperformRemoteCommand (XPROXY_CMD_DEVICE_ONLINE); }));
    // Exactly one more request: the three checks without a port were not saved up and sent later.
    EXPECT_EQ (devsim.count (0, "GetFileInfo"), asked + 1);
}
