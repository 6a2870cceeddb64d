// The heartbeat monitor and the network message capture as the Troubleshooting
// menu starts and stops them, with the files they leave behind.

#include "../XAppTestSupport.h"

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <gui/text/XLiteral.h>
#include <proxy/core/XDeviceProxyManager.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

#include <regex>

namespace
{
    // Every record starts with the local time as "%4d-%02d-%02d %02d:%02d:%02d.%03d".
    juce::String withoutTimeStamps (const juce::String& text)
    {
        // The pattern has no multiline mode, so a record start is matched as the text start or a
        // newline, and $1 puts that newline back. The year also accepts spaces because %4d pads
        // with them.
        static const std::regex stamp ("(^|\n)[ 0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}");
        return juce::String (std::regex_replace (text.toStdString(), stamp, "$1<T>"));
    }

    // Only pointers to the bytes are passed on, without lengths, so mac must hold six bytes and ip
    // four.
    std::unique_ptr<XDeviceProxy> makeProxy (const char* name, std::initializer_list<juce::uint8> mac,
                                             std::initializer_list<juce::uint8> ip, bool online)
    {
        auto* identity = new XDeviceID();
        identity->deviceName = name;
        auto proxy = std::make_unique<XDeviceProxy> (identity);
        proxy->XsetDeviceAddresses (std::data (mac), std::data (ip));
        proxy->XsetDeviceOnlineStatus (online);
        return proxy;
    }

    struct CaptureFixture : public ::testing::Test
    {
        CaptureFixture()
        {
            // The lambda reads target when the chooser is called, so a test can change the answer
            // by assigning target, even to an empty file.
            test.environment.chooseSaveFile = XrecordingChooser (choosers, [this] { return target; });

            // The tests supply the button themselves, hidden at first, because they check that
            // starting a capture shows it and that stopping hides it.
            console.stopCaptureButton = std::make_unique<juce::TextButton> ("Stop Network Message Capture");
            console.stopCaptureButton->setVisible (false);
            folder.createDirectory();
        }

        ~CaptureFixture() override
        {
            // The recorders and the proxy managers are static state that outlives the fixture.
            // Left alone, a running recorder or a registered device would show up in the next
            // test, such as the one that expects no device online.
            XLogger::XheartbeatMonitorStop();
            XLogger::XnetworkCaptureStop();
            XOstrevinDeviceProxyManager::XdeleteInstance();
            XPelmorDeviceProxyManager::XdeleteInstance();
            XDanteDeviceProxyManager::XdeleteInstance();
        }

        void perform (int id)
        {
            console.perform (juce::ApplicationCommandTarget::InvocationInfo (id));
        }

        juce::String fileText() const
        {
            return withoutTimeStamps (target.loadFileAsString());
        }

        // The order matters: folder is derived from settings and target from folder, so each must
        // be declared after the one it uses.
        XScopedSettings settings;
        XScriptedPresenter presenter;
        XTestEnvironment test;
        Console console { test.environment };
        juce::File folder { settings.dataFolder().getChildFile ("logs") };
        juce::File target { folder.getChildFile ("heartbeat.txt") };
        juce::StringArray choosers;
    };
}

//==============================================================================
TEST_F (CaptureFixture, HeartbeatMonitorListsTheDevicesOnlineAtItsStart)
{
    // The device numbers are 2 and 3 here and 1 in the other two managers, yet the expected list
    // begins with this manager's device: the order goes by manager, not by number.
    XOstrevinDeviceProxyManager::XgetInstance()->XaddDeviceProxy (2, makeProxy ("Amp 1", { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E }, { 192, 168, 1, 20 }, true));
    XOstrevinDeviceProxyManager::XgetInstance()->XaddDeviceProxy (3, makeProxy ("Later", { 0, 0, 0, 0, 0, 3 }, { 10, 0, 0, 3 }, false));
    XPelmorDeviceProxyManager::XgetInstance()->XaddDeviceProxy (1, makeProxy ("", { 0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x03 }, { 10, 0, 0, 1 }, true));
    XDanteDeviceProxyManager::XgetInstance()->XaddDeviceProxy (1, makeProxy ("Dante", { 1, 2, 3, 4, 5, 6 }, { 10, 0, 0, 9 }, true));
    target.replaceWithText ("an older log that must go");

    // The same command starts the monitor when it is off and stops it when it is on.
    perform (0x2120);

    ASSERT_TRUE (XLogger::C_heartbeatMonitor);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].title, "Please Select");
    EXPECT_EQ (presenter.boxes[0].message, XLiteral::XgetText (339));
    EXPECT_EQ (presenter.boxes[0].firstButton, "Yes");
    EXPECT_EQ (presenter.boxes[0].secondButton, "Cancel");
    // The recorded entry joins the prompt, the starting folder and the pattern with bars. The
    // starting folder is the home directory, and the choice then makes the file's own folder the
    // last one browsed.
    EXPECT_EQ (choosers, juce::StringArray ({ "Please select the file to save the debug log|"
                                              + juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName() + "|*" }));
    EXPECT_EQ (XSystemSetting::C_Singleton.lastBrowseFolder, folder);

    // Ostrevin, then Pelmor, then Dante; a device that reported no name shows none.
    EXPECT_EQ (fileText(), "<T> Starting heartbeat monitor\r\n\r\n"
                           "<T> ONLINE  Amp 1 - 00-1A-2B-3C-4D-5E 192.168.1.20\r\n"
                           "<T> ONLINE   - AB-CD-EF-01-02-03 10.0.0.1\r\n"
                           "<T> ONLINE  Dante - 01-02-03-04-05-06 10.0.0.9\r\n");

    // A device offline at the start appears when it comes online; the menu stops the monitor.
    XOstrevinDeviceProxyManager::XgetInstance()->XforEachDeviceProxy ([] (XDeviceProxy& proxy) { proxy.XsetDeviceOnlineStatus (proxy.XgetDeviceName() != "Amp 1"); });
    // The loop above puts a proxy online unless it is named Amp 1, so Amp 1 goes offline and Later
    // comes online. Both records must be in the file ahead of the stop record.
    perform (0x2120);

    EXPECT_FALSE (XLogger::C_heartbeatMonitor);
    // Starting the expected ending with the last record of the first list proves that nothing else
    // was written between the two stages.
    EXPECT_TRUE (fileText().endsWith ("<T> ONLINE  Dante - 01-02-03-04-05-06 10.0.0.9\r\n"
                                      "<T> OFFLINE Amp 1 - 00-1A-2B-3C-4D-5E 192.168.1.20\r\n"
                                      "<T> ONLINE  Later - 00-00-00-00-00-03 10.0.0.3\r\n"
                                      "<T> Stopping heartbeat monitor\r\n\r\n"));
}

// The exact match proves two things: the old text is gone, and no device from another test is
// still registered. The monitor is left running for the fixture's destructor to stop.
TEST_F (CaptureFixture, HeartbeatMonitorWithNoDeviceOnlineHoldsOnlyTheStartRecord)
{
    target.replaceWithText ("old");
    perform (0x2120);
    EXPECT_EQ (fileText(), "<T> Starting heartbeat monitor\r\n\r\n");
}

TEST_F (CaptureFixture, CancelOrDismissLeavesTheRecordersOff)
{
    for (int id : { 0x2120, 0x2121 })
    {
        presenter.boxes.clear();
        // The single refusal is used up by the first perform, which must end before a file is
        // asked for. The second perform is confirmed and does reach the chooser.
        presenter.boxAnswers = { false };
        choosers.clear();
        perform (id);
        EXPECT_TRUE (choosers.isEmpty());

        const auto chosen = target;
        // An empty file stands for a dismissed chooser. The real target is put back afterwards
        // because the next pass and the final exists check need it.
        target = juce::File();
        perform (id);
        target = chosen;
        EXPECT_EQ (choosers.size(), 1);
    }

    EXPECT_FALSE (XLogger::C_heartbeatMonitor);
    EXPECT_FALSE (XLogger::C_networkCapture);
    EXPECT_FALSE (target.exists());
    EXPECT_FALSE (console.stopCaptureButton->isVisible());
}

TEST_F (CaptureFixture, CaptureStoppedByTheButtonStartsAnewFromTheMenu)
{
    const unsigned char message[] = { 0x01, 0x02, 0xff };
    target.replaceWithText ("old");

    perform (0x2121);

    ASSERT_TRUE (XLogger::C_networkCapture);
    EXPECT_EQ (presenter.boxes[0].message, XLiteral::XgetText (337));
    EXPECT_TRUE (console.stopCaptureButton->isVisible());
    // Unlike the heartbeat monitor, a capture writes no start record, so the old file is simply
    // emptied.
    EXPECT_EQ (target.getSize(), 0);

    // The last argument sets how many bytes are printed: 3 gives 01 02 ff, while 1 from the same
    // array gives just 01. The counter, address, port and length are padded to fixed widths, which
    // the expected text must match space for space.
    XLogger::XnetworkCapture ("192.168.1.20", 5000, XCAPTURE_SEND, message, 3);
    XLogger::XnetworkCapture ("10.0.0.1", 80, XCAPTURE_RECEIVE, message, 1);
    EXPECT_EQ (fileText(), "<T>->[       1]Send    192.168.1.20:  5000 [         3] 01 02 ff \r\n"
                           "<T>->[       2]Recv        10.0.0.1:    80: [         1] 01 \r\n");

    // The button only switches capture off: nothing more is written.
    console.buttonClicked (console.stopCaptureButton.get());
    EXPECT_FALSE (XLogger::C_networkCapture);
    EXPECT_FALSE (console.stopCaptureButton->isVisible());
    const auto before = fileText();
    XLogger::XnetworkCapture ("10.0.0.1", 80, XCAPTURE_IGNORE, message, 1);
    EXPECT_EQ (fileText(), before);

    // Starting again empties the file and restarts the counter, so the next record is numbered 1
    // and not 3.
    perform (0x2121);
    EXPECT_EQ (target.getSize(), 0);
    XLogger::XnetworkCapture ("10.0.0.2", 81, XCAPTURE_RESEND, message, 2);
    EXPECT_EQ (fileText(), "<T>->[       1]Re-S        10.0.0.2:    81 [         2] 01 02 \r\n");

    // The menu stops it and hides the button.
    perform (0x2121);
    // This perform found the capture running, so it took the stop path and must leave the same
    // state as the button did.
    EXPECT_FALSE (XLogger::C_networkCapture);
    EXPECT_FALSE (console.stopCaptureButton->isVisible());
}
