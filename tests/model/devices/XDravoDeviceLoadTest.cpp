/*
 * Checks how a wall controller compiles its panel and pushes it to the bound box. Each test builds
 * an XWallRig, adds recording pages, sets the state of the box and then compiles or pushes.
 * Results are read from the compile outputs in rig.run, the commands and calls the box recorded,
 * and the files left in the data folder. Many values are seeded with something wrong beforehand,
 * so that a value left alone can be told from one that was set.
 */
#include "XPanelPushTestSupport.h"

#include <model/devices/pelmor/XDravoDevice.h>
#include <model/panel/XControlPanelPages.h>

#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLReader.h>

using namespace XDeviceFixture;

namespace
{
    using K = KavrelPhysicalDeviceClass;
    using P = KavrelProxyClass;

    /** A wall controller named "Wall" bound to box 77 of a kind. */
    struct XWallRig : public XPanelPushRig<XDravoDevice, DravoPanelContainer>
    {
        // The ID shows up again in the results: 77 gives the temp file name
        // temp_77temp_DravoDevice.xml and the device ID of the configuration sent.
        explicit XWallRig (K kind = K::dravo, P proxy = P::dravo, juce::int64 id = 77)
            : XPanelPushRig ("Wall", kind, proxy, id)
        {
        }

        XRecordingPanelPage<DravoPanelContainer>& addPanel()   { return addPage ("Panel"); }
    };
}

//==============================================================================
TEST (XDravoDeviceLoad, OnlyAWallControllerCompilesItsPanel)
{
    struct Case { const char* what; K kind; bool withBox, selected; };
    const Case cases[] = {
        { "wall controller", K::dravo, true, true },
        { "control device", K::pelmorControl, true, false },
        { "touch panel", K::gliven, true, false },
        { "no box", K::dravo, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XWallRig rig (c.kind);

        if (! c.withBox)
        {
            // The rig comes bound, so the case without a box has to undo that before compiling.
            ASSERT_TRUE (rig.device->XunMapPhysicalDevice());
        }

        auto& panel = rig.addPanel();
        XaddUsualControls (panel);
        // No control used here has driver 5, so finding it afterwards proves the list was left
        // alone.
        rig.device->installedDrivers = { 5 };
        rig.run.targetOnline = false;

        ASSERT_TRUE (rig.compile());
        EXPECT_EQ (rig.run.selected, c.selected);
        // The compile returns true in each case; a device whose panel was passed over differs by
        // its warning status and by selected staying false.
        EXPECT_EQ (rig.run.status, c.selected ? XRESULT_OK : XRESULT_WARNING);
        EXPECT_EQ (panel.compiles, c.selected ? 1 : 0);
        EXPECT_EQ (rig.run.targetName, c.selected ? "Meeting room" : "");
        EXPECT_EQ (rig.run.targetOnline, c.selected);
        // XNETLIST_DIFFERENT is the starting value in XDeviceCompileRun, so the passed-over cases
        // show that the compile did not write it.
        EXPECT_EQ (rig.run.modified, c.selected ? XNETLIST_NOT_COMPARED : XNETLIST_DIFFERENT);

        // An unbound wall controller keeps the list of its last compile.
        const juce::Array<int> drivers = c.selected ? juce::Array<int> { 4000001, 4000007 } : juce::Array<int> { 5 };
        EXPECT_EQ (rig.device->installedDrivers, drivers);
    }
}

TEST (XDravoDeviceLoad, CompileWithoutPanelOfflineBoxAndFailingPanel)
{
    {
        SCOPED_TRACE ("no panel, box offline: empty list, online flag never cleared");
        XWallRig rig;
        rig.box.proxyOnline = false;
        rig.device->installedDrivers = { 5 };
        // Starting from true with the box offline is the one combination that shows the compile
        // leaves the flag set instead of assigning the box's state to it.
        rig.run.targetOnline = true;
        ASSERT_TRUE (rig.compile());
        // A bound wall controller without a panel still gets a new list, here an empty one in
        // place of 5. An unbound one keeps its old list.
        EXPECT_TRUE (rig.device->installedDrivers.isEmpty());
        EXPECT_TRUE (rig.run.targetOnline);
    }
    {
        SCOPED_TRACE ("a failing panel drops the configuration");
        XWallRig rig;
        rig.addPanel().fail = true;
        // A configuration is planted so that null afterwards can come only from the failed compile
        // dropping it.
        rig.device->panelConfig = new XOstrevinPanelConfig();
        rig.device->installedDrivers = { 5 };
        EXPECT_FALSE (rig.compile());
        EXPECT_EQ (rig.run.message, "failed page\n");
        EXPECT_EQ (rig.device->panelConfig, nullptr);
        // The failure leaves the list alone, so the device still names the drivers it had before.
        EXPECT_EQ (rig.device->installedDrivers, juce::Array<int> { 5 });
    }
}

//==============================================================================
TEST (XDravoDeviceLoad, PushSendsConfigurationDriversAndNameToTheWallController)
{
    XWallRig rig;
    auto& panel = rig.addPanel();
    XaddUsualControls (panel);
    // The passwords and logo name hold XML markup characters and go straight into the fields,
    // because an edit of a password row would refuse them.
    rig.device->devicePassword = "1&2<";
    rig.device->controlPassword = "\"'";
    rig.device->logoName = "a&b.png";
    panel.modified = true;
    // The compile fills installedDrivers from the usual controls; the push below sends that list.
    ASSERT_TRUE (rig.compile());

    ASSERT_TRUE (rig.push()) << rig.message;
    EXPECT_TRUE (rig.message.isEmpty()) << rig.message;
    EXPECT_EQ (rig.devices, juce::Array<XPhysicalDevice*> { &rig.box });
    EXPECT_EQ (rig.device->panelConfig, nullptr);
    EXPECT_FALSE (panel.modified);
    EXPECT_TRUE (XdataFolderFiles().isEmpty()) << XdataFolderFiles().joinIntoString (", ");
    // The page notes the name and mode of the temp file during its own write, because the file is
    // gone once the push returns. Mode 600 lets the owner alone read and write it, which matters
    // as the element carries both passwords.
    EXPECT_EQ (panel.modesWhileWritten, juce::StringArray ("temp_77temp_DravoDevice.xml 600"));
    EXPECT_EQ (panel.writes, juce::StringArray ("Panel 010"));      // the second switch on

    // A load that was accepted moves both the box and its proxy to loading, with a single message
    // for the two.
    EXPECT_EQ (rig.box.readyStatus, XDEVICE_LOADING);
    EXPECT_EQ (rig.box.proxyReadyStatus, XDEVICE_LOADING);
    EXPECT_EQ (rig.box.readyMessages, 1);

    ASSERT_EQ (rig.box.commands.size(), 1u);
    const auto& command = rig.box.commands[0];
    EXPECT_EQ (command.mode, 0);
    EXPECT_EQ (command.command, 19);
    // The size is asserted because the indexing below would otherwise read past the end. Driver
    // IDs travel as one text separated by a space, followed by the device name.
    ASSERT_EQ (command.values.size(), 3);
    EXPECT_EQ (command.values[1].toString(), "4000001 4000007");
    EXPECT_EQ (command.values[2].toString(), "Wall");

    auto* config = XconfigOf (command);
    ASSERT_NE (config, nullptr);
    EXPECT_EQ (config->XgetDeviceID(), 77u);
    const auto text = XpanelTextOf (*config);
    // The hash covers the UTF-8 bytes of the panel text exactly as sent, so it has to be computed
    // after the last change to that text.
    EXPECT_EQ (config->XgetHash(), juce::MD5 (text.toUTF8()).toHexString());
    EXPECT_EQ (XxmlTypeOf (text), 13);

    // Every text goes out escaped and reads back as it was.
    auto root = XXMLReader::XparseText (text, "wall");
    ASSERT_NE (root, nullptr);
    auto* element = root->getChildByName ("DRAVO_DEVICE");
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getStringAttribute ("PASSWORD"), "1&2<");
    EXPECT_EQ (element->getStringAttribute ("CTRL_PASSWORD"), "\"'");
    EXPECT_EQ (element->getStringAttribute ("LOGO"), "a&b.png");
    EXPECT_EQ (element->getStringAttribute ("INSTALLED_DRIVERS"), "4000001 4000007");
    EXPECT_NE (element->getChildByName ("DRAVO_PANEL"), nullptr);

    auto library = XXMLReader::XparseText (XprotocolTextOf (*config), "protocols");
    ASSERT_NE (library, nullptr);
    auto* list = library->getChildByName ("LIBRARY");
    ASSERT_NE (list, nullptr);
    // The protocol list has one entry although two driver IDs were sent: protocol 960001 is
    // described here, while 4000001 and 4000007 do not appear.
    ASSERT_EQ (list->getNumChildElements(), 1);
    EXPECT_EQ (list->getChildElement (0)->getStringAttribute ("ID"), "960001");
}

TEST (XDravoDeviceLoad, RefusedPushesSayWhyDropTheConfigurationAndLeaveNoFile)
{
    // The rows follow the order of the checks in a push: kind of box, device file, proxy, then the
    // load command. listed turns 1 once the device file is written, and commands turns 1 only in
    // the last row, where the box was asked and refused.
    struct Case
    {
        const char* what;
        K kind;
        P proxy;
        bool unmap, withProxy, blockDeviceFile, accept;
        const char* message;
        int listed, commands;
    };
    const Case cases[] = {
        { "unbound", K::dravo, P::dravo, true, true, false, true, "<12>Wall<15>\n", 0, 0 },
        { "bound to a control device", K::pelmorControl, P::pelmorControl, false, true, false, true, "<12>Wall<15>\n", 0, 0 },
        { "bound to a touch panel", K::gliven, P::gliven, false, true, false, true, "<12>Wall<15>\n", 0, 0 },
        { "device file not written", K::dravo, P::dravo, false, true, true, true, "<70>Wall\n", 0, 0 },
        { "no proxy", K::dravo, P::dravo, false, false, false, true, "<67>Wall\n", 1, 0 },
        { "another proxy", K::dravo, P::pelmorControl, false, true, false, true, "<67>Wall\n", 1, 0 },
        { "load refused", K::dravo, P::dravo, false, true, false, false, "<67>Wall\n", 1, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XWallRig rig (c.kind, c.proxy, -5);
        rig.box.proxy = c.withProxy;
        rig.box.acceptCommands = c.accept;
        // The status starts as failed, so finding it unchanged shows that a refused push did not
        // mark the box as loading.
        rig.box.readyStatus = XDEVICE_LOAD_FAILED;
        // With Dante on and a transmit name present there would be a label to send, so the empty
        // call list below means that the refusal stopped that part too.
        rig.box.dante = true;
        rig.box.transmitNames = { "a" };
        XaddUsualControls (rig.addPanel());
        rig.device->panelConfig = new XOstrevinPanelConfig();

        if (c.unmap)
        {
            ASSERT_TRUE (rig.device->XunMapPhysicalDevice());
        }

        // The name starts with the rig's ID -5. The element is first written under a temp_ name
        // and then copied to this one.
        const auto deviceFile = XSystemSetting::C_Singleton.XgetDataFile ("-5temp_DravoDevice.xml");

        if (c.blockDeviceFile)
        {
            // A directory standing at the target path makes the copy fail, whatever rights the
            // test runs with.
            ASSERT_TRUE (deviceFile.createDirectory());
        }

        // Passing false asks for the Dante labels to be sent, so their absence below is not due to
        // skipping.
        EXPECT_FALSE (rig.push (false));
        EXPECT_EQ (rig.message, c.message);

        if (c.blockDeviceFile)
        {
            EXPECT_TRUE (rig.log.contains ("XDravoDevice::XsaveDravoDeviceXML: Error copying temp file")) << rig.log.text();
        }

        // A wall controller that refused stays listed: the flow reports it.
        EXPECT_EQ (rig.devices.size(), c.listed);
        EXPECT_EQ ((int) rig.box.commands.size(), c.commands);
        EXPECT_EQ (rig.box.readyStatus, XDEVICE_LOAD_FAILED);
        EXPECT_EQ (rig.box.readyMessages, 0);
        EXPECT_TRUE (rig.box.calls.isEmpty()) << rig.box.calls.joinIntoString ("; ");
        // The configuration planted above must go on each way out, including those that stop
        // before any file is written.
        EXPECT_EQ (rig.device->panelConfig, nullptr);
        EXPECT_TRUE (XdataFolderFiles().isEmpty()) << XdataFolderFiles().joinIntoString (", ");
    }
}

TEST (XDravoDeviceLoad, ADanteWallControllerGetsItsLabelsUnlessSkipped)
{
    for (bool skip : { true, false })
    {
        SCOPED_TRACE (skip);
        XWallRig rig;
        rig.box.dante = true;
        rig.box.transmitNames = { "a" };
        // No panel was added, yet the push succeeds; a wall controller without one is still
        // loaded.
        ASSERT_TRUE (rig.push (skip)) << rig.message;
        // With skip true no call may reach the box, and with skip false at least one must.
        EXPECT_EQ (rig.box.calls.isEmpty(), skip) << rig.box.calls.joinIntoString ("; ");
        EXPECT_EQ (rig.box.commands[0].values[1].toString(), "");      // no drivers: an empty text
    }
}
