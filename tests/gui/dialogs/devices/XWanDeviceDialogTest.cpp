// The remote-device dialog without a network: which addresses Search
// refuses, what the screen shows when the probe answers or finds nothing,
// and what Connect and Cancel hand back.

#include "../../XScopedLanguage.h"
#include "../../XScriptedDialogPresenter.h"
#include "../../XWidgetTestSupport.h"
#include "KavrelTestSupport.h"
#include "XScopedObjectFactory.h"

#include <base/identities/XDeviceID.h>
#include <gui/dialogs/devices/XConsoleWanDeviceDialog.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/core/XProxyProcessorPool.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>

#include <gtest/gtest.h>

#include <atomic>

namespace
{
    struct XWanResults : public XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int, int result) override   { results.push_back (result); }
        std::vector<int> results;
    };

    struct XWanDeviceDialogTest : public ::testing::Test
    {
        XWanDeviceDialogTest()
        {
            XGUIConstant::XinitializeConstant();
            XPelmorProxyRegistration::XregisterClasses();
            dialog = XConsoleWanDeviceDialog::XgetInstance();
            screen = XConsoleWanDeviceDialog::C_wanScreen;
            dialog->resultListeners.add (&heard);
            screen->XprepareScreen();
        }

        ~XWanDeviceDialogTest() override
        {
            XConsoleWanDeviceDialog::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }

        /** Presses Search for text; the probe's answer, if any, is not yet delivered. */
        void search (const juce::String& text)
        {
            screen->ipAddressEntry.setText (text, false);
            screen->buttonClicked (&screen->searchButton);
        }

        /** The probe's identity filled as a device's answer would fill it,
            and its change message delivered. */
        void answer (const juce::String& name, const juce::String& model)
        {
            auto* identity = screen->probe->XgetDeviceID();
            const juce::uint8 mac[6] = { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E };
            std::copy (std::begin (mac), std::end (mac), identity->deviceMAC);
            identity->deviceName = name;
            identity->deviceModelName = model;
            screen->changeListenerCallback (screen->probe);
        }

        juce::ScopedJuceInitialiser_GUI gui;
        XScopedLanguage language { 0 };
        XScopedObjectFactory factory;
        XScriptedDialogPresenter presenter;
        XWanResults heard;
        XConsoleWanDeviceDialog* dialog = nullptr;
        XConsoleWanDeviceScreen* screen = nullptr;
    };
}

TEST_F (XWanDeviceDialogTest, AddressesThatAreNotFourNumbersUpTo255AreRefused)
{
    const auto refusal = XTextTables::XlookupMessage (394) + XTextTables::XlookupMessage (235);

    for (auto* text : { "10.0.0.256", "10.0.0", "ten.0.0.1", "" })
    {
        SCOPED_TRACE (text);
        presenter.boxes.clear();
        search (text);
        ASSERT_EQ (presenter.boxes.size(), 1u);
        EXPECT_EQ (presenter.boxes[0].message, refusal);
        EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
        EXPECT_TRUE (screen->ipAddressEntry.isEmpty());
        EXPECT_TRUE (screen->searchButton.isEnabled());
        EXPECT_EQ (screen->probe, nullptr);
    }
}

TEST_F (XWanDeviceDialogTest, AnAnswerShowsTheDeviceAndConnectEndsWithZero)
{
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 600, 280));
    EXPECT_EQ (screen->getBounds(), juce::Rectangle<int> (0, 0, 596, 276));
    EXPECT_EQ (screen->acceptButton.getBounds(), juce::Rectangle<int> (198, 241, 70, 30));
    EXPECT_EQ (screen->cancelButton.getBounds(), juce::Rectangle<int> (328, 241, 70, 30));

    // Connect without a device does nothing.
    screen->acceptButton.setEnabled (true);
    screen->acceptButton.triggerClick();
    XpumpMessages();
    EXPECT_TRUE (heard.results.empty());

    search ("127.0.0.1");
    ASSERT_NE (screen->probe, nullptr);
    EXPECT_EQ (screen->deviceID, 99u);
    EXPECT_FALSE (screen->searchButton.isEnabled());
    auto* identity = screen->probe->XgetDeviceID();
    ASSERT_NE (identity, nullptr);
    EXPECT_EQ (identity->deviceIPText, "127.0.0.1");

    answer ("Hall Rack", "PX-8");

    EXPECT_EQ (screen->resultLabels[0].getText(), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ (screen->resultLabels[1].getText(), "Hall Rack");
    EXPECT_EQ (screen->resultLabels[2].getText(), "PX-8");
    EXPECT_EQ (screen->promptLabel.getText(), XTextTables::XlookupMessage (454));
    EXPECT_EQ (screen->deviceID, 0x001A2B3C4D5Eull);
    EXPECT_TRUE (screen->acceptButton.isEnabled());
    EXPECT_TRUE (screen->searchButton.isEnabled());

    // A picture of a found device, for a look by eye.
    juce::Image image (juce::Image::ARGB, 600, 280, true);
    {
        juce::Graphics g (image);
        dialog->paintEntireComponent (g, false);
    }
    auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("Dialog_RemoteDevice.png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    EXPECT_TRUE (stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream));

    // Connect asks again under the device's own id and ends with 0.
    auto* first = screen->probe;
    screen->acceptButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (heard.results, std::vector<int> { 0 });
    ASSERT_NE (screen->probe, nullptr);
    EXPECT_NE (screen->probe, first);
    EXPECT_EQ (screen->probe->XgetDeviceID()->deviceID, 0x001A2B3C4D5Eull);
}

TEST_F (XWanDeviceDialogTest, ANewSearchEmptiesThePreviousDeviceAtOnce)
{
    search ("127.0.0.1");
    ASSERT_NE (screen->probe, nullptr);
    answer ("Hall Rack", "PX-8");
    ASSERT_EQ (screen->resultLabels[1].getText(), "Hall Rack");

    // Another address: nothing of the first device stays on screen while
    // the question is out, and Connect cannot reach the first device.
    search ("127.0.0.2");
    ASSERT_NE (screen->probe, nullptr);

    for (auto& label : screen->resultLabels)
        EXPECT_TRUE (label.getText().isEmpty()) << label.getText();

    EXPECT_TRUE (screen->macText.isEmpty());
    EXPECT_EQ (screen->deviceID, XConsoleWanDeviceScreen::C_searchingDeviceID);
    EXPECT_FALSE (screen->acceptButton.isEnabled());

    // A refused address leaves the screen as it was.
    search ("10.0.0.256");
    EXPECT_EQ (screen->probe->XgetDeviceID()->deviceIPText, "127.0.0.2");
}

TEST_F (XWanDeviceDialogTest, NothingAnsweringShowsNotFoundAndCancelEndsWithMinusOne)
{
    // Nothing listens on the loopback address: the real query fails and the
    // probe's change message arrives with an empty identity.
    search ("127.0.0.1");
    ASSERT_NE (screen->probe, nullptr);

    for (int i = 0; i < 100 && screen->promptLabel.getText() != XTextTables::XlookupMessage (455); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_EQ (screen->resultLabels[0].getText(), "00-00-00-00-00-00");
    EXPECT_TRUE (screen->resultLabels[1].getText().isEmpty());
    EXPECT_EQ (screen->promptLabel.getText(), XTextTables::XlookupMessage (455));
    EXPECT_EQ (screen->deviceID, 0u);
    EXPECT_FALSE (screen->acceptButton.isEnabled());
    EXPECT_TRUE (screen->searchButton.isEnabled());

    screen->cancelButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (heard.results, std::vector<int> { -1 });

    // The network view's preparation brings it back to idle.
    screen->XprepareScreen();
    EXPECT_TRUE (screen->resultLabels[0].getText().isEmpty());
    EXPECT_EQ (screen->promptLabel.getText(), "Please enter the IP address of remote device.");
}

namespace
{
    std::atomic<bool> xWanProbeWaiting { false }, xWanProbeDeleted { false };

    /** A probe whose query waits as one for an address that takes the
        connection and never answers: the reply's time-out is far longer than
        anyone waits for a dialog to close. */
    class XUnansweredWanProbe : public XPelmorDeviceProxy
    {
    public:
        using XPelmorDeviceProxy::XPelmorDeviceProxy;
        ~XUnansweredWanProbe() override   { xWanProbeDeleted = true; }

        bool XperformRemoteCommand (XProxyCommandType) override
        {
            xWanProbeWaiting = true;
            return ! XProxyProcessorPool::XpauseUnlessEnding (55000);
        }

        using XPelmorDeviceProxy::XperformRemoteCommand;
    };
}

TEST_F (XWanDeviceDialogTest, ClosingWhileTheAddressNeverAnswersEndsTheQueryAtOnce)
{
    XObjectFactory::XgetInstance().XregisterClass ("XPelmorWanDeviceProxy", [] (const XObjectExtra& extra) -> XBaseObject*
    {
        return new XUnansweredWanProbe (extra.XgetIdentity());
    });
    xWanProbeWaiting = false;
    xWanProbeDeleted = false;
    XLogCapture log (XLOG_ERROR);
    search ("198.18.0.23");

    ASSERT_TRUE (XpumpMessagesUntil ([] { return xWanProbeWaiting.load(); }));

    // Before, the close waited its whole 10 s for the query and then left
    // the probe undeleted.
    const auto started = juce::Time::getMillisecondCounter();
    XConsoleWanDeviceDialog::XdeleteInstance();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 5000u);
    EXPECT_TRUE (xWanProbeDeleted);
    EXPECT_FALSE (log.contains ("did not end"));
}
