// The third-party string dialog and its test dialog, against the scripted
// loopback peers of tools/tp-peer on 127.0.0.1.

#include "../../XScopedLanguage.h"
#include "../../XScriptedDialogPresenter.h"
#include "../../XScriptedPeer.h"
#include "../../XWidgetTestSupport.h"

#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <gui/dialogs/thirdparty/XConsole3rdPartyDialog.h>
#include <gui/dialogs/thirdparty/XConsole3rdPartyTestDialog.h>
#include <gui/twins/XGUIConstant.h>
#include <model/controls/XControlBaseComponent.h>
#include <network/services/X3rdPartyService.h>
#include <proxy/generic/XDSP3rdPartyProxy.h>

#include <gtest/gtest.h>

namespace
{
    juce::MemoryBlock xBytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;

        for (auto v : values)
        {
            const auto b = (juce::uint8) v;
            block.append (&b, 1);
        }

        return block;
    }

    struct XResultRecorder3rdParty : public XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int dialogId, int result) override   { results.push_back ({ dialogId, result }); }
        std::vector<std::pair<int, int>> results;
    };

    bool xWaitFor (const std::function<bool()>& condition, int ms = 8000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

        while (juce::Time::getMillisecondCounter() < end)
        {
            XpumpMessages();

            if (condition())
                return true;

            juce::Thread::sleep (20);
        }

        return condition();
    }

    //==============================================================================
    struct X3rdPartyStringFixture : public ::testing::Test
    {
        X3rdPartyStringFixture()
        {
            XGUIConstant::XinitializeConstant();
            X3rdPartyService::XgetInstance()->XstartService();
            dialog = XConsole3rdPartyDialog::XgetInstance();
            screen = XConsole3rdPartyDialog::C_3rdPartyScreen;
            dialog->resultListeners.add (&recorder);
            dialog->dialogId = 4;
            control.controlKind = 2;
            binding = new XDSP3rdPartyParameterID();
            binding->ipAddress = "127.0.0.1";
            binding->port = 1;
            control.parameterIDs.add (binding);
        }

        ~X3rdPartyStringFixture() override
        {
            XConsole3rdPartyTestDialog::XdeleteInstance();
            XConsole3rdPartyDialog::XdeleteInstance();
            X3rdPartyService::XgetInstance()->XstopService();
            XGUIConstant::XreleaseConstant();
        }

        void open (bool write = true, bool read = true)
        {
            dialog->XsetupDialog (&control, binding, write, read, false);
        }

        void commit (juce::TextEditor& editor, const juce::String& text)
        {
            editor.setText (text, false);
            screen->textEditorReturnKeyPressed (editor);
        }

        void choose (juce::ComboBox& box, int id)
        {
            box.setSelectedId (id, juce::sendNotificationSync);
        }

        juce::ScopedJuceInitialiser_GUI gui;
        XScopedLanguage language { 0 };
        XScriptedDialogPresenter presenter;
        XResultRecorder3rdParty recorder;
        XControlBaseComponent control;
        XDSP3rdPartyParameterID* binding = nullptr;   // owned by control
        XConsole3rdPartyDialog* dialog = nullptr;
        XConsole3rdPartyScreen* screen = nullptr;
    };
}

//==============================================================================
TEST_F (X3rdPartyStringFixture, OkCopiesTheBindingAndFillsTheUnsetRange)
{
    open();
    EXPECT_EQ (screen->getHeight(), 965);
    commit (screen->portEditor, "65535");
    EXPECT_TRUE (screen->connectionTestButton.isVisible()) << "every port from 1 up can be tested";
    commit (screen->portEditor, "0");
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "Invalid TCP/UDP port: must be between 1 - 65535. Please retry.");
    EXPECT_EQ (screen->portEditor.getText(), "65535");

    choose (screen->formatBox, 2);   // String Decimal Value
    choose (screen->decimalBox, 3);  // 2 decimals
    commit (screen->maxEditor, "1.5");
    EXPECT_EQ (screen->workingCopy.dspMax, 150);
    EXPECT_EQ (screen->maxEditor.getText(), "1.50");

    EXPECT_EQ (binding->dspMax, 1) << "nothing written before Ok";
    dialog->okButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (binding->port, 65535);
    EXPECT_EQ (binding->dspMax, 150);
    EXPECT_EQ (control.uiMax, 150);
    EXPECT_EQ (control.uiMin, 0);
    EXPECT_EQ (control.uiStep, 1);
    EXPECT_TRUE (control.modified);
    ASSERT_EQ (recorder.results.size(), 1u);
    EXPECT_EQ (recorder.results[0], std::make_pair (4, 0));

    open();
    commit (screen->portEditor, "80");
    dialog->cancelButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (binding->port, 65535) << "Cancel writes nothing";
    ASSERT_EQ (recorder.results.size(), 2u);
    EXPECT_EQ (recorder.results[1].second, 1);
}

TEST_F (X3rdPartyStringFixture, TheEightBitFormatRoundsAndForcesLengths)
{
    open();
    choose (screen->formatBox, 5);   // 8 bit
    commit (screen->maxEditor, "1.5");
    EXPECT_EQ (screen->workingCopy.dspMax, 2);
    EXPECT_EQ (screen->workingCopy.writeValueLength, 1);
    EXPECT_EQ (screen->workingCopy.readResultValueLength, 1);

    commit (screen->minEditor, "5");
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "Min value cannot be larger than the max value");
}

TEST_F (X3rdPartyStringFixture, UdpTurnsReadingOff)
{
    binding->readEnable = true;
    binding->transport = 0;
    open();
    EXPECT_TRUE (screen->readToggle.getToggleState());
    choose (screen->protocolBox, 2);
    EXPECT_FALSE (screen->workingCopy.readEnable);
    EXPECT_FALSE (screen->keepConnectedToggle.isVisible());
    EXPECT_FALSE (screen->connectionTestButton.isVisible());
    EXPECT_FALSE (screen->readToggle.isEnabled());
}

TEST_F (X3rdPartyStringFixture, TheWritePreviewColoursItsBytes)
{
    open();
    choose (screen->startByteBox, 2);
    choose (screen->sourceFormatBox, 2);   // HEX Values
    choose (screen->endByteBox, 1001);     // CR
    screen->writeEditor.setText ("10 20 30", true);
    XpumpMessages();
    choose (screen->formatBox, 5);         // 8 bit: one data byte
    choose (screen->writeStartBox, 3);

    const juce::MemoryBlock expected = xBytes ({ 0x02, 0x10, 0x20, 0x30, 0x0d });
    EXPECT_EQ (screen->workingCopy.writeBytes, expected);
    EXPECT_EQ (screen->workingCopy.writeValueStart, 3);

    screen->setSize (825, 965);
    auto image = screen->createComponentSnapshot (screen->getLocalBounds(), true, 1.0f);
    const int top = 265 + 195 + 14 + 7;
    EXPECT_EQ (image.getPixelAt (232 + 3, top).getARGB(), 0xFF87A7FFu) << "start byte, one cell further left";
    EXPECT_EQ (image.getPixelAt (262 + 3 * 30 + 3, top).getARGB(), 0xFF87A7FFu) << "end byte";
    EXPECT_EQ (image.getPixelAt (262 + 1 * 30 + 3, top).getARGB(), 0xFF37FFFFu) << "the value byte";

    choose (screen->checkSumBox, 4);       // one checksum byte before the end byte
    image = screen->createComponentSnapshot (screen->getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (262 + 2 * 30 + 3, top).getARGB(), 0xFF3757FFu) << "checksum";
    EXPECT_FALSE (screen->checkSumStartBox.isVisible());

    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kavrel-3rdparty-string-dialog.png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
}

TEST_F (X3rdPartyStringFixture, TheConnectionTestFollowsThePeer)
{
    XScriptedPeer peer ({ "tcp", "silent", "closed" });
    ASSERT_TRUE (peer.isReady()) << peer.error();
    open();
    commit (screen->portEditor, juce::String (peer.port (0)));
    ASSERT_TRUE (screen->connectionTestButton.isVisible());
    // Clicked on the message thread, so the one-second poll cannot have run before the
    // status is read: a pump here raced that poll on a loaded machine.
    screen->buttonClicked (&screen->connectionTestButton);
    EXPECT_EQ (screen->statusLabel.getText(), "Test in Progress ...") << "until the next poll";
    EXPECT_TRUE (xWaitFor ([&] { return screen->statusLabel.getText() == "TCP Connection OK."; }));

    commit (screen->portEditor, juce::String (peer.port (1)));
    const auto start = juce::Time::getMillisecondCounter();
    screen->buttonClicked (&screen->connectionTestButton);
    EXPECT_TRUE (xWaitFor ([&] { return screen->statusLabel.getText() == "Failed. Please check IP or port."; }));
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 2000u) << "a refused connection fails at once";
}

TEST_F (X3rdPartyStringFixture, AnUnansweredConnectionFailsAfterItsTimeOutAndBlocksASecondTest)
{
    XScriptedPeer blackhole ({ "blackhole" });
    ASSERT_TRUE (blackhole.isReady()) << blackhole.error();
    open();
    commit (screen->portEditor, juce::String (blackhole.port()));
    const auto start = juce::Time::getMillisecondCounter();
    screen->buttonClicked (&screen->connectionTestButton);
    EXPECT_EQ (screen->workingCopy.testStatus, 1);

    screen->buttonClicked (&screen->connectionTestButton);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "Previous network test running. Please wait a while before retry.");

    // Not before the time-out; how long after it depends on the machine's
    // load (its timers stall under a full test run), so the bound only ends
    // a test that would wait for ever.
    EXPECT_TRUE (xWaitFor ([&] { return screen->statusLabel.getText() == "Failed. Please check IP or port."; }, 30000));
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 2500u);
}

TEST_F (X3rdPartyStringFixture, AReadTestShowsTheValueReadBack)
{
    XScriptedPeer peer ({ "tcp", "fixed", juce::String::toHexString ("V=12.34", 7) }, true);
    ASSERT_TRUE (peer.isReady()) << peer.error();
    binding->port = peer.port();
    binding->readEnable = true;
    binding->valueFormat = THIRD_PARTY_VALUE_DECIMAL;
    binding->dspDecimals = 2;
    binding->dspMax = 100000;
    binding->dspUnit = "dB";
    binding->readRawString = "GET";
    binding->readResultRawString = "V=00000";
    binding->readResultValueStart = 3;
    binding->readResultValueLength = 5;
    binding->xrebuildByteImages();
    open();
    ASSERT_TRUE (screen->testReadButton.isVisible());
    screen->testReadButton.triggerClick();
    XpumpMessages();
    ASSERT_EQ (presenter.dialogs.size(), 1u);
    EXPECT_EQ (presenter.dialogs[0].title, "Test Read Command");

    auto* testScreen = XConsole3rdPartyTestDialog::C_3rdPartyScreen;
    EXPECT_TRUE (xWaitFor ([&] { testScreen->timerCallback(); return testScreen->received.getSize() == 7; }));
    EXPECT_EQ (testScreen->XgetResultText(), "Read back data value is : 12.34dB");
    EXPECT_TRUE (xWaitFor ([&] { return peer.recorded() == juce::MemoryBlock ("GET", 3); }, 2000)) << peer.recorded().toString();
    EXPECT_EQ (binding->lastTestReply.getSize(), 0u) << "the test runs on the working copy";

    auto image = testScreen->createComponentSnapshot (testScreen->getLocalBounds(), true, 1.0f);
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kavrel-3rdparty-test-dialog.png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
}

TEST_F (X3rdPartyStringFixture, ATcpWriteSendsExactlyTheFramedBytes)
{
    XScriptedPeer peer ({ "tcp", "silent" }, true);
    ASSERT_TRUE (peer.isReady()) << peer.error();
    binding->port = peer.port();
    open();
    choose (screen->startByteBox, 2);
    choose (screen->sourceFormatBox, 2);
    choose (screen->endByteBox, 1001);
    screen->writeEditor.setText ("10 20 30", true);
    XpumpMessages();
    ASSERT_TRUE (screen->testWriteButton.isVisible());
    screen->testWriteButton.triggerClick();
    XpumpMessages();

    const auto expected = xBytes ({ 0x02, 0x10, 0x20, 0x30, 0x0d });
    EXPECT_TRUE (xWaitFor ([&] { return peer.recorded() == expected; }));
    auto* testScreen = XConsole3rdPartyTestDialog::C_3rdPartyScreen;
    EXPECT_TRUE (xWaitFor ([&] { testScreen->timerCallback(); return testScreen->sent == expected; }));
    EXPECT_TRUE (testScreen->replyLabel.isVisible());
}

TEST_F (X3rdPartyStringFixture, AUdpWriteShowsNoReplyArea)
{
    juce::TemporaryFile datagrams (".hex");
    XScriptedPeer receiver ({ "udp", "record", datagrams.getFile().getFullPathName() });
    ASSERT_TRUE (receiver.isReady()) << receiver.error();
    binding->transport = 1;
    binding->port = receiver.port();
    binding->stringFormat = 1;
    binding->writeRawString = "10 20 30";
    binding->xrebuildByteImages();
    open();
    ASSERT_TRUE (screen->testWriteButton.isVisible());
    screen->testWriteButton.triggerClick();
    XpumpMessages();

    auto* testScreen = XConsole3rdPartyTestDialog::C_3rdPartyScreen;
    EXPECT_TRUE (xWaitFor ([&] { testScreen->timerCallback(); return testScreen->sent.getSize() == 3; }));
    EXPECT_FALSE (testScreen->replyLabel.isVisible());

    juce::StringArray lines;
    ASSERT_TRUE (xWaitFor ([&] { lines.clear(); datagrams.getFile().readLines (lines); lines.removeEmptyStrings(); return ! lines.isEmpty(); }, 3000));
    EXPECT_EQ (lines, juce::StringArray ("102030")) << "one datagram of exactly the three bytes";
}

TEST (X3rdPartyTestDestinations, BroadcastAndAnyAreRefused)
{
    juce::ScopedJuceInitialiser_GUI gui;
    X3rdPartyService::XgetInstance()->XstartService();

    for (auto* ip : { "0.0.0.0", "255.255.255.255", "239.1.2.3" })
    {
        XDSP3rdPartyParameterID binding;
        binding.ipAddress = ip;
        binding.port = 9;
        binding.transport = 1;
        binding.stringFormat = 1;
        binding.writeRawString = "01";
        binding.xrebuildByteImages();
        XDSP3rdPartyTestProcessor test (1, &binding);
        test.startThread();
        EXPECT_TRUE (test.waitForThreadToExit (5000));
        EXPECT_EQ (binding.lastTestMessage.getSize(), 0u) << ip;

        XDSP3rdPartyTestProcessor connection (2, &binding);
        connection.startThread();
        EXPECT_TRUE (connection.waitForThreadToExit (5000));
        EXPECT_EQ (binding.testStatus, 3) << ip;
    }

    X3rdPartyService::XgetInstance()->XstopService();
}
