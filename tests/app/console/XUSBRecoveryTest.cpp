/*
 * Runs the console's USB recovery procedure, and the port listing it depends on, without hardware.
 * Pseudo-terminals are linked into miniature device folders, a lister reads those folders, and a
 * scope object installs that lister in XSerialPort. The recovery tests then send a command id to
 * the console, while the presenter answers and records its dialogs and boxes and the file chooser
 * returns a prepared file. Definition libraries, lister and dialog listener list are static state,
 * so fixture and scope clear them when a test ends.
 */
#include "../XAppTestSupport.h"

#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/text/XLiteral.h>
#include <network/serial/XSerialPort.h>
#include <network/native/XLinuxSerialPortLister.h>
#include <proxy/physical/XPelmorZNBIOPhysicalDevice.h>
#include <base/settings/XSerialPortFolderSetting.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace
{
    //==============================================================================
    // A pseudo-terminal stands in for the device's USB serial port.
    struct PseudoTerminal
    {
        PseudoTerminal()
        {
            // The path is filled in only after all three steps succeeded, so an empty path is the
            // sign of failure the tests assert on. ptsname returns static storage, which the
            // assignment copies before a second terminal overwrites it.
            master = posix_openpt (O_RDWR | O_NOCTTY);

            if (master >= 0 && grantpt (master) == 0 && unlockpt (master) == 0)
                path = ptsname (master);
        }

        ~PseudoTerminal()
        {
            if (master >= 0)
                close (master);
        }

        int master = -1;
        juce::String path;
    };

    // /dev and /dev/serial/by-id in miniature: the port entries link to the
    // pseudo-terminals, the by-id entries to the port entries.
    struct PortFolders
    {
        PortFolders()
        {
            devices.createDirectory();
            byId.createDirectory();
        }

        // Returns the entry in the device folder, which is the path the lister is expected to
        // report. Without idName no by-id link is made, which gives a port known by its device
        // name alone.
        juce::File addPort (const juce::String& portName, const juce::String& target, const juce::String& idName = {})
        {
            auto port = devices.getChildFile (portName);
            juce::File (target).createSymbolicLink (port, true);

            if (idName.isNotEmpty())
                port.createSymbolicLink (byId.getChildFile (idName), true);

            return port;
        }

        // Must stay the first member: devices and byId are initialised from it, in declaration
        // order.
        XTestFolder root;
        juce::File devices { root.file ("dev") }, byId { root.file ("by-id") };
    };

    // Declare it after the lister it takes, so that it is destroyed first and the static pointer
    // is cleared while the lister still exists. It resets to null and not to the previous lister,
    // so two scopes cannot be nested.
    struct ListerScope
    {
        explicit ListerScope (XSerialPortLister& lister)   { XSerialPort::XsetLister (&lister); }
        ~ListerScope()                                     { XSerialPort::XsetLister (nullptr); }
    };

    juce::String usbRecoveryLibraryText (const juce::String& definitions)
    {
        return "<KAVREL><LIBRARY>" + definitions + "</LIBRARY></KAVREL>";
    }

    struct RecoveryFixture : public ::testing::Test
    {
        RecoveryFixture()
        {
            // The libraries belong to a singleton shared by the whole test program, so definitions
            // left by an earlier test are dropped before these are loaded.
            XDefinitionLibraryManager::XcleanupLibraries();
            auto& m = XDefinitionLibraryManager::C_Singleton;
            m.deviceModelLibrary.XloadLibraryText (usbRecoveryLibraryText (
                "<DEFINITION ID=\"120001\" NAME=\"VEK XLR\" BOOT_ID=\"0x6123\" T_1=\"VEK_XLR_MODEL\"/>"));
            m.ioLibrary.XloadLibraryText (usbRecoveryLibraryText ("<DEFINITION ID=\"7\" NAME=\"VEK_XLR_MODEL\"/>"));

            // The file exists and can be chosen, but this text is no firmware image, so loading it
            // is expected to leave the device's image slot empty.
            firmware.replaceWithText ("image");
            test.environment.chooseFile = [this] (const juce::String&, const juce::File&, const juce::String& pattern)
            {
                patterns.add (pattern);
                return firmware;
            };
        }

        ~RecoveryFixture() override
        {
            XModalDialog::C_callbackListener.remove (&console);
            XDefinitionLibraryManager::XcleanupLibraries();
        }

        // The order matters: firmware takes its path from settings, and console is built on the
        // environment inside test, so both must be declared earlier.
        XScopedSettings settings;
        XScriptedPresenter presenter;
        XTestEnvironment test;
        Console console { test.environment };
        juce::File firmware { settings.dataFolder().getChildFile ("vek.xfw") };
        juce::StringArray patterns;
    };
}

//==============================================================================
TEST (XLinuxSerialPortLister, NamesPortsByTheirIdLinks)
{
    PseudoTerminal a, b;
    ASSERT_TRUE (a.path.isNotEmpty() && b.path.isNotEmpty());

    PortFolders folders;
    // ttyUSB0 has a by-id link and is keyed by that link's name; ttyACM1 has none and keeps its
    // own. In both cases the value is the path in the device folder, neither the by-id path nor
    // the pseudo-terminal.
    auto usb = folders.addPort ("ttyUSB0", a.path, "usb-Kavrel_VEK_1234-if00-port0");
    auto acm = folders.addPort ("ttyACM1", b.path);
    folders.devices.getChildFile ("ttyS0").create();     // not a USB port

    XLinuxSerialPortLister lister (folders.byId, folders.devices);
    const auto ports = lister.XlistPorts();

    ASSERT_EQ (ports.size(), 2);
    EXPECT_EQ (ports.getAllKeys(), juce::StringArray ({ "ttyACM1", "usb-Kavrel_VEK_1234-if00-port0" }));
    EXPECT_EQ (ports.getValue ("usb-Kavrel_VEK_1234-if00-port0", {}), usb.getFullPathName());
    EXPECT_EQ (ports.getValue ("ttyACM1", {}), acm.getFullPathName());
}

TEST (XLinuxSerialPortLister, ListsTheLinksOfTheSerialPortFolderBesideTheSystemsPorts)
{
    PseudoTerminal a, b;
    ASSERT_TRUE (a.path.isNotEmpty() && b.path.isNotEmpty());

    PortFolders folders;
    folders.addPort ("ttyUSB0", a.path);
    auto links = folders.root.file ("SerialPorts");
    ASSERT_TRUE (links.createDirectory());
    juce::File (b.path).createSymbolicLink (links.getChildFile ("ttyUSB-devsim0"), true);
    // The target is never created, so this link dangles and must be missing from the list, as must
    // the plain text file below.
    folders.root.file ("gone").createSymbolicLink (links.getChildFile ("ttyACM-gone"), true);   // its simulator has ended
    links.getChildFile ("notes.txt").replaceWithText ("not a port");

    XLinuxSerialPortLister lister (folders.byId, folders.devices, links);
    const auto ports = lister.XlistPorts();
    EXPECT_EQ (ports.getAllKeys(), juce::StringArray ({ "ttyUSB0", "ttyUSB-devsim0" }));
    EXPECT_EQ (ports.getValue ("ttyUSB-devsim0", {}), links.getChildFile ("ttyUSB-devsim0").getFullPathName());

    // The setting: an absolute folder, nothing for a relative one, else the data folder's.
    XSerialPortFolderSetting::XsetText (links.getFullPathName());
    EXPECT_EQ (XSerialPortFolderSetting::XgetFolder ("/data"), links);
    XSerialPortFolderSetting::XsetText ("relative/ports");
    EXPECT_EQ (XSerialPortFolderSetting::XgetFolder ("/data"), juce::File());
    XSerialPortFolderSetting::XsetText ({});
    EXPECT_EQ (XSerialPortFolderSetting::XgetFolder ("/data"), juce::File ("/data/SerialPorts"));

    // "Settings.xml" keeps a folder other than the default, and only such a one.
    XScopedSettings settings;
    auto& system = XSystemSetting::XgetSettings();
    XSerialPortFolderSetting::XsetText (links.getFullPathName());
    ASSERT_TRUE (system.XsaveSystemXML());
    const auto file = settings.dataFolder().getChildFile (XSystemSetting::C_settingsFileName);
    EXPECT_TRUE (file.loadFileAsString().contains ("SERIAL_PORT_FOLDER=\"" + links.getFullPathName() + "\""));
    // Emptying the text first proves that the load brings the folder back from the file and not
    // from memory.
    XSerialPortFolderSetting::XsetText ({});
    ASSERT_TRUE (system.XloadSystemXML());
    EXPECT_EQ (XSerialPortFolderSetting::XgetText(), links.getFullPathName());

    // An empty text means the default folder, so saving drops the attribute. It also leaves the
    // static setting empty for later tests.
    XSerialPortFolderSetting::XsetText ({});
    ASSERT_TRUE (system.XsaveSystemXML());
    EXPECT_FALSE (file.loadFileAsString().contains ("SERIAL_PORT_FOLDER"));
}

TEST_F (RecoveryFixture, WallPlateRecoveryReachesTheStartWithKindPortAndBootId)
{
    PseudoTerminal terminal;
    ASSERT_TRUE (terminal.path.isNotEmpty());
    PortFolders folders;
    const auto port = folders.addPort ("ttyUSB0", terminal.path, "usb-Kavrel_VEK-if00");
    XLinuxSerialPortLister lister (folders.byId, folders.devices);
    ListerScope scope (lister);

    // Answers the port selection with index 0, the one port this test offers, and gives no answer
    // to a dialog with another title.
    presenter.answerDialog = [] (juce::Component&, const juce::String& title) -> std::optional<int>
    {
        return title == "Serial Port Selection" ? std::optional<int> (0) : std::nullopt;
    };

    EXPECT_TRUE (console.perform (juce::ApplicationCommandTarget::InvocationInfo (0x2069)));
    // The procedure goes on after perform has returned, so the test runs the message loop until
    // the box it waits for was shown.
    ASSERT_TRUE (XrunMessageLoopUntil ([&] { return presenter.boxShown (XLiteral::XgetText (214)); }));

    EXPECT_EQ (patterns, juce::StringArray ({ "*.xfw" }));
    EXPECT_EQ (presenter.boxes[0].message, XLiteral::XgetText (479));
    EXPECT_EQ (presenter.boxes[1].message, XLiteral::XgetText (215));
    EXPECT_EQ (console.recovery->recoveryKind, 12);
    EXPECT_EQ (console.recovery->recoveryBootId, 0x6123);
    EXPECT_EQ (console.recovery->recoveryDefinitionName, "VEK_XLR_MODEL");
    EXPECT_EQ (XSystemSetting::C_Singleton.lastBrowseFolder, firmware.getParentDirectory());

    auto* device = dynamic_cast<XPelmorZNBIOPhysicalDevice*> (console.recovery->recoveryDevice.get());
    ASSERT_NE (device, nullptr);
    // The file did not load: the slot is empty again.
    EXPECT_EQ (device->XgetFirmwareImage(), nullptr);
}

TEST_F (RecoveryFixture, NoSerialPortIsRefusedWithAMessage)
{
    // Both folders stay empty, so the lister finds nothing. The refusal is the third box, and it
    // is already there when perform returns.
    PortFolders folders;
    XLinuxSerialPortLister lister (folders.byId, folders.devices);
    ListerScope scope (lister);

    console.perform (juce::ApplicationCommandTarget::InvocationInfo (0x2069));

    EXPECT_TRUE (presenter.dialogs.empty());
    ASSERT_EQ (presenter.boxes.size(), 3u);
    EXPECT_EQ (presenter.boxes[2].kind, XMessageBoxRequest::XWARNING);
    EXPECT_TRUE (presenter.boxes[2].message.contains ("serial port"));
}

TEST_F (RecoveryFixture, BoardFirmwareWithoutBootIdIsInvalid)
{
    console.perform (juce::ApplicationCommandTarget::InvocationInfo (0x2062));

    EXPECT_TRUE (presenter.dialogs.empty());
    ASSERT_EQ (presenter.boxes.size(), 3u);
    EXPECT_EQ (presenter.boxes[0].message, XLiteral::XgetText (350));
    EXPECT_EQ (presenter.boxes[2].message, XLiteral::XgetText (298));
}

TEST_F (RecoveryFixture, CancelEndsTheProcedureSilently)
{
    // The first box is answered with false, and the procedure must stop there: the empty patterns
    // show that no file was asked for.
    presenter.boxAnswers = { false };
    console.perform (juce::ApplicationCommandTarget::InvocationInfo (0x2066));

    EXPECT_EQ (presenter.boxes.size(), 1u);
    EXPECT_TRUE (patterns.isEmpty());
    EXPECT_EQ (console.recovery->recoveryDevice, nullptr);
}
