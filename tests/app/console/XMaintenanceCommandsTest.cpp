// The device maintenance commands of the tools menu, driven headless with
// scripted answers: Ostrevin USB recovery, Ostrevin diagnostic firmware and the
// Pelmor recovery boot.

#include "../XAppTestSupport.h"

#include <app/console/XConsoleCommandTable.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/dialogs/common/XAsyncUserSelectionDialog.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <network/serial/XSerialPort.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>
#include <proxy/physical/XPelmorPhysicalDevice.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

namespace
{
    // Serial ports the test lists and changes at will.
    struct FakePorts : public XSerialPortLister
    {
        FakePorts()             { XSerialPort::XsetLister (this); }
        ~FakePorts() override   { XSerialPort::XsetLister (nullptr); }

        juce::StringPairArray XlistPorts() override { return ports; }

        juce::StringPairArray ports;
    };

    juce::String maintenanceCommandsLibraryText (const juce::String& definitions)
    {
        return "<KAVREL><LIBRARY>" + definitions + "</LIBRARY></KAVREL>";
    }

    // An older-line image of size bytes whose 14-character trailer is trailer.
    juce::File writeImage (const juce::File& file, int size, const char* trailer)
    {
        juce::MemoryBlock bytes ((size_t) size, true);
        const auto length = (int) std::strlen (trailer);

        if (size >= length)
            bytes.copyFrom (trailer, size - length, (size_t) length);

        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    // Record count, record length, boot ID 0x0010, kind "00".
    const char* const bootId0010 = "000100020010" "00";
    const char* const bootId4040 = "000100024040" "00";

    struct MaintenanceFixture : public ::testing::Test
    {
        MaintenanceFixture()
        {
            XDefinitionLibraryManager::XcleanupLibraries();
            auto& m = XDefinitionLibraryManager::C_Singleton;
            m.deviceModelLibrary.XloadLibraryText (maintenanceCommandsLibraryText (
                "<DEFINITION ID=\"120001\" NAME=\"BOARD 10\" BOOT_ID=\"0x0010\" T_1=\"OS_A\" T_2=\"OS_B\" T_3=\"OS_C\" T_4=\"OS_D\"/>"));
            m.pelmorDeviceLibrary.XloadLibraryText (maintenanceCommandsLibraryText (
                "<DEFINITION ID=\"200001\" NAME=\"OS_A\" OEM=\"Kavrel\" BOOT_ID=\"0x0010\"/>"
                "<DEFINITION ID=\"200002\" NAME=\"OS_B\" OEM=\"Kavrel,Orvane\" BOOT_ID=\"0x0010\"/>"
                "<DEFINITION ID=\"200003\" NAME=\"OS_C\" OEM=\"Orvane\" BOOT_ID=\"0x0010\"/>"
                "<DEFINITION ID=\"200004\" NAME=\"PELMOR_BRASK\" OEM=\"Orvane\" BOOT_ID=\"0x4001\"/>"
                // "OS_D" itself is unknown: only its "-ND" variant is defined.
                "<DEFINITION ID=\"200005\" NAME=\"OS_D-ND\" OEM=\"Orvane\" BOOT_ID=\"0x0010\"/>"));

            test.environment.chooseFile = XrecordingChooser (choosers, [this] { return chosenFiles.empty() ? juce::File() : takeFirst(); });
        }

        ~MaintenanceFixture() override
        {
            XModalDialog::C_callbackListener.remove (&console);
            XDefinitionLibraryManager::XcleanupLibraries();
        }

        juce::File takeFirst()
        {
            auto file = chosenFiles.front();
            chosenFiles.erase (chosenFiles.begin());
            return file;
        }

        // Answers each dialog by title: the position to choose and the result.
        void answer (std::function<void (const juce::String& title)> beforeAnswer = {})
        {
            presenter.answerDialog = [this, beforeAnswer] (juce::Component&, const juce::String& title) -> std::optional<int>
            {
                titles.add (title);

                if (beforeAnswer)
                    beforeAnswer (title);

                return 0;
            };
        }

        juce::StringArray offered() const
        {
            juce::StringArray items;
            auto& list = XAsyncUserSelectionDialog::XgetInstance()->list;

            for (int i = 0; i < list.getNumItems(); ++i)
                items.add (list.getItemText (i));

            return items;
        }

        XScopedSettings settings;
        XScopedEdition edition { OEM_ORVANE };
        XScriptedPresenter presenter;
        XTestEnvironment test;
        FakePorts ports;
        Console console { test.environment };
        std::vector<juce::File> chosenFiles;
        juce::StringArray choosers, titles;
        juce::File folder { settings.dataFolder().getChildFile ("images") };
    };

    void perform (Console& console, int id)
    {
        console.perform (juce::ApplicationCommandTarget::InvocationInfo (id));
    }
}

//==============================================================================
TEST (XMaintenanceCommands, EnabledOnlyWithoutAProject)
{
    for (int id : { 0x2060, 0x2061, 0x206B })
    {
        auto* command = XConsoleCommandTable::XfindCommand (id);
        ASSERT_NE (command, nullptr);
        SCOPED_TRACE (command->shortName);

        for (int view : { 0, 1, 4 })
        {
            EXPECT_EQ (XConsoleCommandTable::XgetFlags (command->rule, false, view), 0);
            EXPECT_EQ (XConsoleCommandTable::XgetFlags (command->rule, true, view), juce::ApplicationCommandInfo::isDisabled);
        }
    }

    EXPECT_STREQ (XConsoleCommandTable::XfindCommand (0x2060)->shortName, "Ostrevin USB firmware recovery");
    EXPECT_STREQ (XConsoleCommandTable::XfindCommand (0x2061)->shortName, "Ostrevin USB firmware diagnostic");
    EXPECT_STREQ (XConsoleCommandTable::XfindCommand (0x206B)->shortName, "Pelmor recovery boot");
}

TEST_F (MaintenanceFixture, RecoveryOffersThisEditionsModelsAndKeepsThePortShown)
{
    folder.createDirectory();
    chosenFiles = { writeImage (folder.getChildFile ("os.img"), 64, bootId0010) };
    ports.ports.set ("ttyUSB0", "/dev/cu.usb0");
    ports.ports.set ("ttyUSB1", "/dev/cu.usb1");

    answer ([this] (const juce::String& title)
    {
        if (title == "Device Model Selection")
            XAsyncUserSelectionDialog::XgetInstance()->selectedIndex = 0;     // "OS_B"

        if (title == "Serial Port Selection")
        {
            // The first port goes away after the list was shown: the second
            // one, chosen on screen, must still be the one used.
            XAsyncUserSelectionDialog::XgetInstance()->selectedIndex = 1;
            ports.ports.remove ("ttyUSB0");
        }
    });

    perform (console, 0x2060);

    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[0].message, XLiteral::XgetText (244));
    EXPECT_EQ (presenter.boxes[0].title, "Please Select");
    EXPECT_EQ (presenter.boxes[1].message, "Please select the firmware file to upgrade to");
    EXPECT_EQ (choosers, juce::StringArray ({ "Please select the firmware file to upgrade to|"
                                              + juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName() + "|*.img" }));
    EXPECT_EQ (console.recovery->recoveryKind, 0);
    EXPECT_EQ (console.recovery->recoveryBootId, 0x0010);
    EXPECT_EQ (console.recovery->recoveryFirmwarePath, folder.getChildFile ("os.img").getFullPathName());
    EXPECT_EQ (XSystemSetting::C_Singleton.lastBrowseFolder, folder);
    EXPECT_EQ (console.recovery->selectionChoices, juce::StringArray ({ "OS_B", "OS_C" }));
    EXPECT_EQ (offered(), console.recovery->selectionChoices);

    // The load was queued on the proxy: no warning follows the request.
    ASSERT_TRUE (XrunMessageLoopUntil ([&] { return console.recovery->recoveryDevice != nullptr
                                                    && console.recovery->recoveryDevice->XgetFirmwareImage() != nullptr
                                                    && console.recovery->recoveryDevice->XgetFirmwareImage()->serialPortName.isNotEmpty(); }));
    const auto boxes = presenter.boxes.size();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_EQ (presenter.boxes.size(), boxes);
    // The queued load opens the USB upgrade dialog.
    EXPECT_EQ (titles, juce::StringArray ({ "Device Model Selection", "Serial Port Selection", "Device USB Firmware Recovery" }));
    EXPECT_EQ (console.recovery->recoveryDefinitionName, "OS_B");

    auto* device = console.recovery->recoveryDevice.get();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (console.recovery->recoveryKind, 0);
    EXPECT_EQ (device->XgetFirmwareImage()->serialPortName, "/dev/cu.usb1");
    EXPECT_EQ (console.recovery->recoveryProxy->XgetDeviceDefinitionCache(),
               XDefinitionLibraryManager::XgetDefinition (juce::String ("OS_B")));
}

TEST_F (MaintenanceFixture, ImageSizeAndTrailerDecideWhetherModelsAreOffered)
{
    folder.createDirectory();

    struct Case { int size; const char* trailer; bool offered; };
    const Case cases[] = {
        { 13, "00020010" "00", false },
        { 14, bootId0010, true },
        { 2101262, bootId0010, true },
        { 2101263, bootId0010, false },
        { 64, "00010002" "0G1Z" "00", true },     // not hex digits count as 0: boot ID 0x0010
        { 64, "00010002" "0011" "00", false },    // no device model for 0x0011
        { 0, "", false }
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        presenter.dialogs.clear();
        presenter.boxes.clear();
        XModalDialog::C_callbackListener.remove (&console);
        chosenFiles = { writeImage (folder.getChildFile ("case.img"), c.size, c.trailer) };

        perform (console, 0x2060);

        EXPECT_EQ (presenter.dialogs.size(), c.offered ? 1u : 0u);
        EXPECT_EQ (presenter.boxes.size(), 2u);       // no message for a bad file
    }

    // A folder and a missing file end the command the same way.
    for (auto file : { folder, folder.getChildFile ("missing.img") })
    {
        presenter.dialogs.clear();
        chosenFiles = { file };
        perform (console, 0x2060);
        EXPECT_TRUE (presenter.dialogs.empty());
    }
}

TEST_F (MaintenanceFixture, CancelAtAnyStepEndsSilently)
{
    folder.createDirectory();

    struct Case { std::vector<bool> answers; bool chooseFile; size_t boxes; };
    const Case cases[] = {
        { { false }, true, 1 },
        { { true, false }, true, 2 },
        { { true, true }, false, 2 },
    };

    for (auto& c : cases)
    {
        presenter.boxes.clear();
        choosers.clear();
        presenter.boxAnswers = c.answers;
        chosenFiles.clear();

        if (c.chooseFile)
            chosenFiles = { writeImage (folder.getChildFile ("os.img"), 64, bootId0010) };

        perform (console, 0x2060);

        EXPECT_EQ (presenter.boxes.size(), c.boxes);
        EXPECT_TRUE (presenter.dialogs.empty());
        EXPECT_EQ (choosers.size(), c.answers.size() == 2 && c.answers[1] ? 1 : 0);
    }
}

TEST_F (MaintenanceFixture, DiagnosticOffersEveryModelAndChecksTheDiagnosticImage)
{
    folder.createDirectory();
    ports.ports.set ("ttyUSB0", "/dev/cu.usb0");
    const auto normal = writeImage (folder.getChildFile ("normal.img"), 64, bootId0010);
    const auto diagnostic = writeImage (folder.getChildFile ("diag.img"), 64, bootId0010);
    chosenFiles = { normal, diagnostic };
    answer ([] (const juce::String& title)
    {
        if (title == "Device Model Selection")
            XAsyncUserSelectionDialog::XgetInstance()->selectedIndex = 3;     // "OS_D"
    });

    perform (console, 0x2061);

    ASSERT_EQ (presenter.boxes.size(), 3u);
    EXPECT_EQ (presenter.boxes[0].message, XLiteral::XgetText (244));
    EXPECT_TRUE (presenter.boxes[1].message.startsWith ("You will need to first select the normal firmware file"));
    EXPECT_TRUE (presenter.boxes[1].message.endsWith ("\n\nPlease select the normal firmware file for the target device."));
    EXPECT_EQ (presenter.boxes[2].message, "Now select the diagnostic firmware file to load to device.");
    EXPECT_EQ (console.recovery->selectionChoices, juce::StringArray ({ "OS_A", "OS_B", "OS_C", "OS_D" }));
    EXPECT_EQ (console.recovery->recoveryKind, 1);
    EXPECT_EQ (console.recovery->recoveryFirmwarePath, diagnostic.getFullPathName());

    // The diagnostic image must carry boot ID 0x4040; this one carries 0x0010.
    const auto refusal = XLiteral::XgetText (213) + "4040->0x0010";
    ASSERT_TRUE (XrunMessageLoopUntil ([&] { return presenter.boxShown (refusal); }));
    EXPECT_EQ (console.recovery->recoveryDefinitionName, "OS_D");
    EXPECT_EQ (console.recovery->recoveryKind, 1);
    EXPECT_EQ (console.recovery->recoveryDevice->XgetFirmwareImage(), nullptr);
    EXPECT_EQ (console.recovery->recoveryProxy->XgetDeviceDefinitionCache(),
               XDefinitionLibraryManager::XgetDefinition (juce::String ("OS_D-ND")));
}

TEST_F (MaintenanceFixture, DiagnosticWithAProperImageReachesTheLoad)
{
    folder.createDirectory();
    ports.ports.set ("ttyUSB0", "/dev/cu.usb0");
    chosenFiles = { writeImage (folder.getChildFile ("normal.img"), 64, bootId0010),
                    writeImage (folder.getChildFile ("diag.img"), 64, bootId4040) };
    answer();

    perform (console, 0x2061);

    // The load was queued on the proxy: no warning follows the request.
    ASSERT_TRUE (XrunMessageLoopUntil ([&] { return console.recovery->recoveryDevice != nullptr
                                                    && console.recovery->recoveryDevice->XgetFirmwareImage() != nullptr
                                                    && console.recovery->recoveryDevice->XgetFirmwareImage()->serialPortName.isNotEmpty(); }));
    const auto boxes = presenter.boxes.size();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_EQ (presenter.boxes.size(), boxes);
    EXPECT_EQ (console.recovery->recoveryDefinitionName, "OS_A");
}

TEST_F (MaintenanceFixture, DiagnosticWithAMissingSecondFileKeepsItsPathAndKind)
{
    folder.createDirectory();
    chosenFiles = { writeImage (folder.getChildFile ("normal.img"), 64, bootId0010), folder.getChildFile ("gone.img") };
    console.recovery->recoveryKind = 6;

    perform (console, 0x2061);

    EXPECT_TRUE (presenter.dialogs.empty());
    EXPECT_EQ (console.recovery->recoveryKind, 1);
    EXPECT_EQ (console.recovery->recoveryFirmwarePath, folder.getChildFile ("gone.img").getFullPathName());
}

TEST_F (MaintenanceFixture, RecoveryBootWithoutPortsShowsAnEmptyChoiceAndStartsNothing)
{
    answer();

    perform (console, 0x206B);

    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].title, "Please Select");
    EXPECT_EQ (presenter.boxes[0].firstButton, "Yes");
    EXPECT_EQ (presenter.boxes[0].secondButton, "Cancel");
    EXPECT_EQ (console.recovery->recoveryKind, 6);
    ASSERT_TRUE (XrunMessageLoopUntil ([&] { return titles.size() == 1; }));
    EXPECT_EQ (titles[0], "Serial Port Selection");
    EXPECT_TRUE (offered().isEmpty());

    XrunMessageLoopUntil ([&] { return XModalDialog::C_callbackListener.isEmpty(); });
    EXPECT_EQ (console.recovery->recoveryProxy, nullptr);
    EXPECT_EQ (console.recovery->recoveryDevice, nullptr);
}

TEST_F (MaintenanceFixture, RecoveryBootRefusedShowsNothing)
{
    ports.ports.set ("ttyUSB0", "/dev/cu.usb0");
    answer();

    perform (console, 0x206B);

    ASSERT_TRUE (XrunMessageLoopUntil ([&] { return console.recovery->recoveryProxy != nullptr; }));
    EXPECT_NE (dynamic_cast<XPelmorDeviceProxy*> (console.recovery->recoveryProxy.get()), nullptr);
    EXPECT_EQ (console.recovery->recoveryProxy->XgetDeviceDefinitionCache(),
               XDefinitionLibraryManager::XgetDefinition (juce::String ("PELMOR_BRASK")));

    // The boot was queued: the USB upgrade dialog follows it and reports the
    // refusal (a port that does not open) in its box.
    ASSERT_TRUE (XrunMessageLoopUntil ([&] { return titles.size() == 2 && presenter.boxShown (XLiteral::XgetText (256)); }));
    EXPECT_EQ (titles, juce::StringArray ({ "Serial Port Selection", "Device USB Firmware Recovery" }));
}
