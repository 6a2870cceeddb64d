/*
 * Tests how a control device compiles its pages, loads them onto its box and exports them to a
 * file. XControlRig supplies the device, its box, recording pages and a captured log; a test adds
 * pages and controls, compiles to fill the driver list, then pushes and inspects the command the
 * box received. The data folder is part of what is checked: a push writes temporary files there
 * and has to remove them whether it succeeds or fails. Some tests put a folder where a file should
 * go, which makes writing that file fail.
 */
#include "XPanelPushTestSupport.h"

#include <model/component/XComponentEditingAttributes.h>
#include <model/devices/pelmor/XPelmorControlDevice.h>
#include <model/panel/XControlPanelPages.h>

#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLReader.h>

using namespace XDeviceFixture;

namespace
{
    using K = KavrelPhysicalDeviceClass;
    using P = KavrelProxyClass;

    /** A control device named "Panel" bound to box 1234 of a kind. */
    struct XControlRig : public XPanelPushRig<XPelmorControlDevice, XPelmorControlPanelContainer>
    {
        // Kind and proxy are separate arguments, so a test can pair a control device with the
        // proxy of another family.
        explicit XControlRig (K kind = K::pelmorControl, P proxy = P::pelmorControl, juce::int64 id = 1234)
            : XPanelPushRig ("Panel", kind, proxy, id)
        {
        }
    };

    // Ascending and without duplicates, which is how the compile stores the ids of the usual
    // controls, however many pages use them.
    const juce::Array<int> usualDrivers { 4000001, 4000007 };
    const juce::String pelmorControlDeviceLoadNotBound ("<12>Panel<15>\n");
}

//==============================================================================
TEST (XPelmorControlDeviceLoad, CompileBindsControlBoxesAndTouchPanelsOnlyButAlwaysCompilesThePages)
{
    struct Case { const char* what; K kind; bool withBox, selected; const char* name; bool online; };
    const Case cases[] = {
        { "control device", K::pelmorControl, true, true, "Meeting room", true },
        { "touch panel", K::gliven, true, true, "Meeting room", true },
        { "wall controller", K::dravo, true, false, "", false },
        { "second-family touch panel", K::ostrevinTouch, true, false, "", false },
        { "no box", K::pelmorControl, false, false, "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XControlRig rig (c.kind);

        if (! c.withBox)
        {
            // The rig has bound the device already, so the case without a box has to undo that.
            ASSERT_TRUE (rig.device->XunMapPhysicalDevice());
        }

        auto& front = rig.addPage ("Front");
        auto& back = rig.addPage ("Back");
        XaddUsualControls (front);
        XaddUsualControls (back);
        // A driver that no page uses: it has to be gone after the compile, which replaces the list
        // and does not add to it.
        rig.device->installedDrivers = { 5 };
        // Set beforehand so that the false expected for unbound cases has to come from the
        // compile.
        rig.run.targetOnline = true;

        // A device with no suitable box still compiles with success; the missing target shows as a
        // warning and an unselected device.
        ASSERT_TRUE (rig.compile()) << rig.run.message;
        EXPECT_EQ (rig.run.selected, c.selected);
        EXPECT_EQ (rig.run.targetName, c.name);
        EXPECT_EQ (rig.run.targetOnline, c.online);
        EXPECT_EQ (rig.run.status, c.selected ? XRESULT_OK : XRESULT_WARNING);
        EXPECT_EQ (rig.run.modified, XNETLIST_NOT_COMPARED);
        EXPECT_EQ (front.compiles, 1);
        EXPECT_EQ (back.compiles, 1);
        // The drivers are collected in unbound cases too, since they come from the pages and not
        // from the box.
        EXPECT_EQ (rig.device->installedDrivers, usualDrivers);
    }
}

TEST (XPelmorControlDeviceLoad, CompileOnlineStateAndEmptyAndFailingPages)
{
    {
        SCOPED_TRACE ("no pages: an empty driver list");
        XControlRig rig;
        rig.device->installedDrivers = { 5, 6 };
        rig.box.proxy = false;
        rig.box.ownOnline = true;
        ASSERT_TRUE (rig.compile());
        EXPECT_TRUE (rig.device->installedDrivers.isEmpty());
        EXPECT_TRUE (rig.run.targetOnline);     // without a proxy the box's own flag counts
        // The name has no such fallback: without a proxy it is empty, although the rig named the
        // box "Meeting room".
        EXPECT_EQ (rig.run.targetName, "");
    }
    {
        SCOPED_TRACE ("a page that fails ends the compile");
        XControlRig rig;
        auto& first = rig.addPage ("First");
        auto& second = rig.addPage ("Second");
        auto& third = rig.addPage ("Third");
        XaddUsualControls (first);
        second.fail = true;
        rig.device->installedDrivers = { 5 };

        EXPECT_FALSE (rig.compile());
        EXPECT_EQ (rig.run.message, "failed page\n");
        EXPECT_EQ (first.compiles, 1);
        EXPECT_EQ (third.compiles, 0);
        // The list is replaced after the last page has compiled, so a failure in the second page
        // keeps the old list, even though the first page had already compiled with drivers of its
        // own.
        EXPECT_EQ (rig.device->installedDrivers, juce::Array<int> { 5 });
    }
}

//==============================================================================
TEST (XPelmorControlDeviceLoad, PushSendsTheElementTheProtocolsAndTheDriversOnce)
{
    struct Case { K kind; P proxy; int values; };
    // A control device gets the configuration and the device name; a touch panel also gets the
    // driver list between the two.
    const Case cases[] = { { K::pelmorControl, P::pelmorControl, 2 }, { K::gliven, P::gliven, 3 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.values);
        XControlRig rig (c.kind, c.proxy);
        auto& front = rig.addPage ("Front");
        auto& back = rig.addPage ("Back");
        XaddUsualControls (front);
        XaddUsualControls (back);
        // These characters are special in XML, so the password comes back intact just when the
        // writer escapes it.
        rig.device->panelPassword = "1&<\"'2";
        rig.device->modified = true;
        front.modified = true;
        // The compile has to come before the push: it fills the driver list that the push writes
        // into the element and, for a touch panel, into the command.
        ASSERT_TRUE (rig.compile());

        ASSERT_TRUE (rig.push()) << rig.message;
        EXPECT_TRUE (rig.message.isEmpty()) << rig.message;
        EXPECT_EQ (rig.devices, juce::Array<XPhysicalDevice*> { &rig.box });
        // The device lets go of its configuration after the push; the checks below read the one
        // held by the recorded command.
        EXPECT_EQ (rig.device->panelConfig, nullptr);
        // A successful push counts as a save, so the page's modified flag is cleared.
        EXPECT_FALSE (front.modified);
        EXPECT_TRUE (XdataFolderFiles().isEmpty()) << XdataFolderFiles().joinIntoString (", ");

        // Only the device file's temporary was there while the pages were
        // written, readable by the user alone.
        EXPECT_EQ (front.modesWhileWritten, juce::StringArray ("temp_1234temp_PelmorControlDevice.xml 600"));
        // Each page is written once, with all three writer switches off.
        EXPECT_EQ (front.writes, juce::StringArray ("Front 000"));
        EXPECT_EQ (back.writes, juce::StringArray ("Back 000"));

        ASSERT_EQ (rig.box.commands.size(), 1u);
        const auto& command = rig.box.commands[0];
        EXPECT_EQ (command.mode, 0);
        EXPECT_EQ (command.command, 19);
        ASSERT_EQ (command.values.size(), c.values);
        // The name is the last value in both layouts, whether two or three values are sent.
        EXPECT_EQ (command.values.getLast().toString(), "Panel");

        if (c.values == 3)
        {
            EXPECT_EQ (command.values[1].toString(), "4000001 4000007");
        }

        auto* config = XconfigOf (command);
        ASSERT_NE (config, nullptr);
        EXPECT_EQ (config->XgetDeviceID(), 1234u);

        const auto panel = XpanelTextOf (*config);
        // The hash covers the exact bytes of the panel buffer, so it is computed again here from
        // the text that was sent.
        EXPECT_EQ (config->XgetHash(), juce::MD5 (panel.toUTF8()).toHexString());
        EXPECT_EQ (XxmlTypeOf (panel), 3);
        auto root = XXMLReader::XparseText (panel, "panel");
        ASSERT_NE (root, nullptr);
        auto* element = root->getChildByName ("PELMOR_CONTROL_DEVICE");
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (element->getStringAttribute ("PASSWORD"), "1&<\"'2");
        EXPECT_EQ (element->getStringAttribute ("INSTALLED_DRIVERS"), "4000001 4000007");
        // Both pages have to be inside the device element; further children are allowed.
        EXPECT_EQ (element->getNumChildElements() >= 2, true);
        EXPECT_NE (element->getChildByName ("PELMOR_PANEL"), nullptr);

        // Each used protocol once; 960099 names no definition.
        const auto protocols = XprotocolTextOf (*config);
        EXPECT_EQ (XxmlTypeOf (protocols), 4);
        auto library = XXMLReader::XparseText (protocols, "protocols");
        ASSERT_NE (library, nullptr);
        auto* list = library->getChildByName ("LIBRARY");
        ASSERT_NE (list, nullptr);
        // The two pages bind 960001 four times and 960099 twice, and a single entry comes out of
        // that.
        ASSERT_EQ (list->getNumChildElements(), 1);
        EXPECT_EQ (list->getChildElement (0)->getStringAttribute ("ID"), "960001");
    }
}

TEST (XPelmorControlDeviceLoad, WithoutGenericProtocolsNoProtocolFileIsMade)
{
    for (bool withProtocol : { false, true })
    {
        SCOPED_TRACE (withProtocol);
        XControlRig rig;
        auto& page = rig.addPage ("Front");
        XaddProtocolControl (page, 4, 4000001);

        // The Lua control is there in both rounds; the generic protocol alone decides whether a
        // protocol file is attempted.
        if (withProtocol)
            XaddProtocolControl (page, 3, 960001);

        // A folder at the protocol file's place makes any attempt to write it fail.
        const auto blocker = XSystemSetting::C_Singleton.XgetDataFile ("1234temp_ControlGenericProtocol.xml");
        ASSERT_TRUE (blocker.createDirectory());

        ASSERT_TRUE (rig.compile());
        // The push succeeds in both rounds: a protocol file that cannot be written is logged, and
        // the load goes out with an empty protocol buffer.
        ASSERT_TRUE (rig.push()) << rig.message;
        ASSERT_EQ (rig.box.commands.size(), 1u);
        EXPECT_EQ (XconfigOf (rig.box.commands[0])->XgetGenericProtocolSize(), 0u);
        EXPECT_EQ (rig.log.contains ("protocol file not exported"), withProtocol);
        // Without a protocol nothing touches the folder and it is still there. With one, the push
        // attempts the file, fails and clears the place afterwards.
        EXPECT_EQ (blocker.isDirectory(), ! withProtocol);
        // The folder survives the round without a protocol, so it has to go before the data folder
        // is checked for leftovers.
        blocker.deleteRecursively();
        EXPECT_TRUE (XdataFolderFiles().isEmpty()) << XdataFolderFiles().joinIntoString (", ");
    }
}

TEST (XPelmorControlDeviceLoad, RefusedPushesSayWhyAndLeaveNothingBehind)
{
    struct Case
    {
        const char* what;
        K kind;
        P proxy;
        bool unmap, blockDeviceFile, accept;
        const char* message;
        const char* log;
        int commands;
    };
    // The cases follow the path of a push: no suitable box gives message 12, a device file that
    // cannot be written gives 74, and a load that the box or its proxy does not take gives 75. The
    // command count tells the last two apart: a refused load was sent once, a proxy of the wrong
    // kind is sent nothing.
    const Case cases[] = {
        { "unbound", K::pelmorControl, P::pelmorControl, true, false, true, "<12>Panel<15>\n", nullptr, 0 },
        { "bound to a wall controller", K::dravo, P::dravo, false, false, true, "<12>Panel<15>\n", nullptr, 0 },
        { "device file not written", K::pelmorControl, P::pelmorControl, false, true, true, "<74>Panel\n",
          "XPelmorControlDevice::XsavePelmorControlDeviceXML: Error copying temp file", 0 },
        { "load refused", K::pelmorControl, P::pelmorControl, false, false, false, "<75>Panel\n", nullptr, 1 },
        { "a touch panel's proxy", K::pelmorControl, P::gliven, false, false, true, "<75>Panel\n", nullptr, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XControlRig rig (c.kind, c.proxy, -5);
        rig.box.acceptCommands = c.accept;
        rig.box.dante = true;
        // With Dante on and two channel names that differ from the device's labels, a Dante push
        // would have something to write.
        rig.box.transmitNames = { "a", "b" };
        XaddUsualControls (rig.addPage ("Front"));
        // The rig binds the box directly, so the negative id stays on the device and reaches the
        // file name below.
        ASSERT_EQ (rig.device->mappedDeviceID, -5);

        if (c.unmap)
        {
            ASSERT_TRUE (rig.device->XunMapPhysicalDevice());
        }

        // The device file's name carries the signed id.
        const auto deviceFile = XSystemSetting::C_Singleton.XgetDataFile ("-5temp_PelmorControlDevice.xml");

        if (c.blockDeviceFile)
        {
            ASSERT_TRUE (deviceFile.createDirectory());
        }

        // Dante is not skipped here, so an empty call list further down is due to the failed load
        // and not to the switch.
        EXPECT_FALSE (rig.push (false));
        EXPECT_EQ (rig.message, c.message);

        if (c.log != nullptr)
        {
            EXPECT_TRUE (rig.log.contains (c.log)) << rig.log.text();
        }

        // Only a box whose proxy took the load is listed.
        EXPECT_TRUE (rig.devices.isEmpty());
        EXPECT_EQ ((int) rig.box.commands.size(), c.commands);
        // A refused load must not leave the box in a busy state, or later loads could not start.
        EXPECT_EQ (rig.box.readyStatus, XDEVICE_READY);
        EXPECT_TRUE (rig.box.calls.isEmpty()) << rig.box.calls.joinIntoString ("; ");     // no Dante push
        EXPECT_EQ (rig.device->panelConfig, nullptr);
        // Folders are listed too, so this also proves that the folder blocking the device file was
        // removed by the push.
        EXPECT_TRUE (XdataFolderFiles().isEmpty()) << XdataFolderFiles().joinIntoString (", ");
    }
}

TEST (XPelmorControlDeviceLoad, ADanteBoxGetsItsLabelsAfterASuccessfulLoadUnlessSkipped)
{
    for (bool skip : { true, false })
    {
        SCOPED_TRACE (skip);
        XControlRig rig;
        rig.box.dante = true;
        rig.box.transmitNames = { "a" };
        // The rig has no pages here: a device without any still loads, and a compile beforehand is
        // not required.
        ASSERT_TRUE (rig.push (skip)) << rig.message;
        // The empty call list when skipping and the filled one otherwise come from the same box,
        // so the switch alone makes the difference.
        EXPECT_EQ (rig.box.calls.isEmpty(), skip) << rig.box.calls.joinIntoString ("; ");
    }
}

//==============================================================================
TEST (XPelmorControlDeviceLoad, UniversalExportHoldsThePagesOnly)
{
    XControlRig rig;
    rig.device->panelPassword = "1234";
    // The password and this driver are set so that their absence from the exported text means
    // something.
    rig.device->installedDrivers = { 4000001 };
    auto& page = rig.addPage ("Front & <back>");
    page.modified = true;

    juce::TemporaryFile target ("xml");
    ASSERT_TRUE (rig.device->XexportUniversalControlDesign (target.getFile()));
    EXPECT_EQ (page.writes, juce::StringArray ("Front & <back> 000"));

    // No device element: no passwords, drivers or DSP lists leave with the pages.
    const juce::String expected (
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        "<KAVREL>\n"
        "  <KAVREL_HEADER XML_TYPE=\"3\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\" XML_OEM_ID=\"0\">"
        "</KAVREL_HEADER>\n"
        "<PELMOR_PANEL DEF_ID=\"130020\" COMP_ID=\"1\" DISPLAY_ORDER=\"0\" WIDTH=\"10\" HEIGHT=\"10\" COMP_COLOR=\"black\""
        " BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\" CONTAINER_WIDTH=\"699\" CONTAINER_HEIGHT=\"395\""
        " NAME=\"Front &amp; &lt;back&gt;\" BG_COLOR=\"transparentBlack\" SYS=\"TRUE\">\n"
        "</PELMOR_PANEL></KAVREL>");
    // The whole text is compared, so the order of attributes, the line breaks and the escaped page
    // name are all fixed by this test.
    EXPECT_EQ (XreadFileText (target.getFile()), expected);
    EXPECT_TRUE (page.modified);    // an export is no save
}

TEST (XPelmorControlDeviceLoad, UniversalExportAddsTheEditingWindowAndRefusesAFolder)
{
    XControlRig rig;
    rig.addPage ("Front");
    // The editing attributes are optional; the export above had none and wrote no element for
    // them.
    rig.device->editingAttributes = std::make_unique<XContainerEditingAttributes>();
    rig.device->editingAttributes->objectID = XContainerEditingAttributes::C_objectID;
    rig.device->editingAttributes->XobjectInitialize();

    juce::TemporaryFile target ("xml");
    ASSERT_TRUE (rig.device->XexportUniversalControlDesign (target.getFile()));
    auto root = XXMLReader::XparseFile (target.getFile());
    ASSERT_NE (root, nullptr);
    juce::StringArray tags;

    for (auto* child : root->getChildIterator())
        tags.add (child->getTagName());

    // The order counts: the header first, then the pages, then the editing window.
    EXPECT_EQ (tags, juce::StringArray ("KAVREL_HEADER", "PELMOR_PANEL", "EDIT_ATTR"));

    // A folder where the file goes: refused, logged, and no temporary file left beside it.
    const auto folder = juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("export");
    // Creating the inner folder also creates "export" around it, and "design.xml" is now a folder
    // that a file cannot replace.
    ASSERT_TRUE (folder.getChildFile ("design.xml").createDirectory());
    EXPECT_FALSE (rig.device->XexportUniversalControlDesign (folder.getChildFile ("design.xml")));
    EXPECT_TRUE (rig.log.contains ("XPelmorControlDevice::XexportUniversalControlDesign: Error copying temp file"));
    // The one entry is the blocking folder itself; a second would be a temporary file the failed
    // export left behind.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}
