// Taking a project online and back from its panel, against project devices
// and boxes whose state the tests set: every state of the road, the checks,
// the dialog's choices reaching the loads, and the backup archive.

#include "XWireTestSupport.h"

#include <XFakeDeviceSeam.h>
#include "../XScriptedDialogPresenter.h"

#include "KavrelTestSupport.h"

#include <base/settings/XSystemSetting.h>
#include <base/utilities/XBackupArchive.h>
#include <base/utilities/XUtility.h>
#include <gui/dialogs/devices/XConsoleGoOnlineDialog.h>
#include <gui/editor/XProjectEditor.h>
#include <gui/panels/XGoOnlineServices.h>
#include <gui/panels/XObjectPropertyDisplay.h>
#include <gui/panels/XProjectEditorPanel.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/devices/XGenericDevice.h>
#include <model/devices/XPelmorBaseDevice.h>
#include <model/devices/ostrevin/XOstrevinBaseDevice.h>
#include <model/devices/ostrevin/XQevConsoleDevice.h>

namespace
{
    //==============================================================================
    /** What the road asks of the services above the GUI. */
    struct XRecordingGoOnlineServices : public XGoOnlineServices
    {
        XRecordingGoOnlineServices()            { XGoOnlineServices::XsetServices (this); }
        ~XRecordingGoOnlineServices() override  { XGoOnlineServices::XsetServices (nullptr); }

        void XsetDSPPeriodicRead (bool on, int countdownMs) override
        {
            calls.add (juce::String ("read ") + (on ? "on " : "off ") + juce::String (countdownMs));
        }

        void XdeactivateThirdPartyConnections() override    { calls.add ("tcp inactive"); }
        void XclearAllGenericProtocolProcessing() override  { calls.add ("clear generic"); }
        void XclearAllLuaDeviceDriverProcessing() override  { calls.add ("clear lua"); }

        juce::StringArray calls;
    };

    /** A box that also answers the go-online queries. */
    struct XGoOnlineBox : public XFakePhysicalDevice
    {
        bool XisMakerFamilyDevice() const override              { return family; }
        bool XisDantePhysicalDevice() const override            { return plainDante; }
        bool XhasDeviceIdentity() const override                { return proxy; }
        juce::uint32 XgetIdentityStatusFlags() const override   { return statusFlags; }
        juce::uint32 XgetIdentityLocalStatusFlags() const override { return localFlags; }
        double XgetIdentityLocalProgress() const override       { return localProgress; }
        bool XisLoadInProgress() const override                 { return loading; }
        bool XisDeviceHasPassword() const override              { return hasPassword; }
        bool XisDevicePasswordValid() const override            { return passwordValid; }
        juce::uint64 XgetDanteDeviceSRate() const override      { return rate; }
        int XgetPhysicalDeviceActivePreset() const override     { return activePreset; }

        /** The proxy reports status: listeners hear it as the manager delivers it. */
        void report (int status)
        {
            proxyReadyStatus = status;

            for (int i = statusListeners.size(); --i >= 0;)
                if (i < statusListeners.size())
                    statusListeners[i]->XdeviceReadyStatusChangedHandler (this, status);
        }

        bool family = true, plainDante = false, hasPassword = false, passwordValid = true;
        juce::uint32 statusFlags = 0, localFlags = 0;
        double localProgress = 0.0;
        bool loading = false;
        juce::uint64 rate = 0;
        int activePreset = -1;      // a box that does not say
    };

    /** One load as the device received it. */
    struct XLoad
    {
        bool force, skipDante;
    };

    /** A project device of any class whose compile, loads, read-back and
        post-processing answer as scripted. */
    template <class Base>
    struct XGoOnlineDevice : public Base
    {
        XGoOnlineDevice() : Base (nullptr) {}

        bool XisSupportConfigMapping() override     { return true; }
        bool XisOnline() override                   { return box != nullptr && online; }

        /** A processor that runs the project's scheduler takes the backup. */
        bool XisPelmorDSPDevice() override          { return scheduler || Base::XisPelmorDSPDevice(); }

        bool XgetProjectRole (KavrelProjectOptionComponent role) override
        {
            return (scheduler && role == XPROJECT_OPTION_SCHEDULER) || Base::XgetProjectRole (role);
        }
        juce::String XgetDeviceListName() override  { return listName; }

        bool XcompileDevice (XDeviceIDMap&, XDeviceIDMap&, XDeviceParameterMap&, XDeviceDSPTypeMap&, bool& selected,
                             juce::String& targetName, bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                             juce::String&, KavrelResultStatus&) override
        {
            selected = box != nullptr || kind == XNETLIST_CONTROL_IP;
            targetName = box != nullptr ? box->name : juce::String ("0F0000000A000009");
            targetOnline = XisOnline();
            modifiedType = kind;
            return true;
        }

        bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool force, bool skipDante,
                                           juce::String& message) override
        {
            loads.push_back ({ force, skipDante });

            if (! pushAccepted)
            {
                message << "\n" << listName << " refused the load";
                return false;
            }

            if (box != nullptr && awaitBox)
                devices.addIfNotAlreadyThere (box);

            return true;
        }

        bool XretreveDataFromPhysicalDevice (KavrelResultStatus&, juce::String& message) override
        {
            ++readBacks;

            if (! readBackWorks)
                message << "\n" << listName << " read back nothing";

            return readBackWorks;
        }

        bool XpushProjectPostProcessing (KavrelResultStatus&, juce::String& message) override
        {
            ++postProcessed;

            if (! postWorks)
                message << "\n" << listName << " post-processing failed";

            return postWorks;
        }

        void bind (XGoOnlineBox& b)
        {
            box = &b;
            this->mappedDeviceID = b.id;
            this->mappedPhysicalDevice = &b;
        }

        XGoOnlineBox* box = nullptr;
        bool online = true, pushAccepted = true, awaitBox = true, readBackWorks = true, postWorks = true, scheduler = false;
        KavrelDSPNetlistModifiedType kind = XNETLIST_DIFFERENT;
        juce::String listName;
        std::vector<XLoad> loads;
        int readBacks = 0, postProcessed = 0;
    };

    using XPlainDevice = XGoOnlineDevice<XGenericDevice>;
    using XPelmorDevice = XGoOnlineDevice<XPelmorBaseDevice>;
    using XConsoleDevice = XGoOnlineDevice<XOstrevinBaseDevice>;

    /** A processor of the main family. */
    struct XPelmorProcessor : public XPelmorDevice
    {
        bool XisDSPDevice() override    { return true; }
    };

    /** A console with a processor inside, whatever its model says. */
    struct XProcessorConsole : public XGoOnlineDevice<XQevConsoleDevice>
    {
        bool XisDSPDevice() override    { return true; }
    };

    //==============================================================================
    struct XGoOnlineTest : public XCanvasFixture
    {
        XGoOnlineTest()
        {
            auto& s = XSystemSetting::XgetSettings();
            s.skipDante = false;
            s.thirdPartyPeriodicRead = 2;

            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            project->presetContainer.reset (dynamic_cast<XProjectPresetContainer*> (
                XBaseObject::XcreateObject (78100, project.get(), nullptr)));
            projectEditor = std::make_unique<XProjectEditor> (project.get());
            panel = std::make_unique<XProjectEditorPanel>();
            panel->XsetSizeAndPosition (0, 0, 1000, 700);
            panel->XsetEditor (projectEditor.get());
            project->modified = false;
        }

        ~XGoOnlineTest() override
        {
            panel.reset();
            projectEditor.reset();
            project.reset();
            XConsoleGoOnlineDialog::XdeleteInstance();
        }

        template <class Device>
        Device& addDevice (const juce::String& name, XGoOnlineBox* box, KavrelDSPNetlistModifiedType kind = XNETLIST_DIFFERENT)
        {
            auto* device = new Device();
            device->listName = name;
            device->kind = kind;

            if (box != nullptr)
                device->bind (*box);

            project->XaddChild (device);
            project->modified = false;      // saved, as far as going online asks
            return *device;
        }

        XGoOnlineBox& addBox (juce::int64 id, const juce::String& name)
        {
            auto& box = boxes.emplace_back (std::make_unique<XGoOnlineBox>());
            box->id = id;
            box->name = name;
            box->dante = false;
            return *box;
        }

        /** Lets the message loop run for ms (the 200 ms step among others). */
        static void pump (int ms = 250)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
        }

        /** Toggles online and runs the preparation step: 250 ms, longer while
            a loaded machine has not run the 200 ms step yet. */
        void toggleAndPrepare()
        {
            panel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);
            finishPreparing();
        }

        /** Runs the message loop for 250 ms and on until the 200 ms step has run. */
        void finishPreparing()
        {
            pump();
            EXPECT_TRUE (XrunMessagesUntil ([this] { return ! panel->XisPreparing(); })) << "the preparation step never ran";
        }

        XConsoleGoOnlineScreen& screen()   { return *XConsoleGoOnlineDialog::C_onlineScreen; }

        /** Ends the shown go-online dialog with Ok (its own button). */
        void pressOk()
        {
            XConsoleGoOnlineDialog::XgetInstance()->buttonClicked (&XConsoleGoOnlineDialog::XgetInstance()->XgetOkButton());
            presenter.XendLastDialog (XConsoleGoOnlineDialog::C_okResult);
        }

        juce::String lastBoxMessage() const
        {
            return presenter.boxes.empty() ? juce::String() : presenter.boxes.back().message;
        }

        XScopedSettings settings;
        XProbingPresenter presenter;
        XRecordingGoOnlineServices services;
        std::vector<std::unique_ptr<XGoOnlineBox>> boxes;
        std::unique_ptr<XProjectContainer> project;
        std::unique_ptr<XProjectEditor> projectEditor;
        std::unique_ptr<XProjectEditorPanel> panel;
    };

    enum class XRoad { offline, preparing, choosing, loading, live };

    XRoad xstateOf (const XProjectEditorPanel& p, const XScriptedDialogPresenter& presenter, size_t dialogsBefore)
    {
        if (! p.XisOnline())
            return XRoad::offline;

        if (p.XisOnlineReady())
            return XRoad::live;

        if (p.XisMonitoring())
            return XRoad::loading;

        return presenter.dialogs.size() > dialogsBefore ? XRoad::choosing : XRoad::preparing;
    }
}

//==============================================================================
TEST_F (XGoOnlineTest, EveryStateOfTheRoadAndEachWayBack)
{
    auto& box = addBox (7, "Box 7");
    box.proxyReadyStatus = XDEVICE_LOADING;
    auto& device = addDevice<XPelmorDevice> ("Main DSP", &box);

    // Offline design: the editor only.
    EXPECT_EQ (xstateOf (*panel, presenter, 0), XRoad::offline);
    EXPECT_FALSE (panel->XgetPreparationLabel().isShowing() || panel->XgetPreparationLabel().getParentComponent() != nullptr);

    // The mode label, the title bar and the side panels say "online" only
    // once the loads start.
    const auto looksOnline = [this]
    {
        const auto& bar = panel->XgetProjectTitleBar();
        const bool label = const_cast<XProjectTitleBar&> (bar).XgetModeLabel().getText() == "Online Control";
        EXPECT_EQ (bar.XisOnline(), label);
        EXPECT_EQ (XComponentSelectionPanel::XgetInstance()->XisOnline(), label);
        EXPECT_EQ (XObjectPropertyPanel::XgetInstance()->XisOnline(), label);
        return label;
    };

    // Preparing: online, label and bar at 0, the timer running; it still looks as in design.
    panel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);
    EXPECT_EQ (xstateOf (*panel, presenter, 0), XRoad::preparing);
    EXPECT_TRUE (panel->XisPreparing());
    EXPECT_EQ (panel->XgetPreparationLabel().getParentComponent(), panel.get());
    EXPECT_EQ (panel->XgetProgressValue(), 0.0);
    EXPECT_FALSE (looksOnline());

    // A second toggle while preparing changes nothing.
    panel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);
    EXPECT_TRUE (panel->XisOnline());

    // Choosing: the dialog, titled "Load Design to Device(s)", Escape not closing it.
    finishPreparing();

    ASSERT_EQ (presenter.dialogs.size(), 1u) << lastBoxMessage() << " online " << panel->XisOnline();
    EXPECT_EQ (presenter.dialogs[0].title, "Load Design to Device(s)");
    EXPECT_FALSE (presenter.dialogs[0].escapeKeyCloses);
    EXPECT_EQ (xstateOf (*panel, presenter, 0), XRoad::choosing);
    EXPECT_FALSE (looksOnline());
    panel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);        // ignored while choosing
    EXPECT_TRUE (panel->XisOnline());

    // Loading: Ok, the load started, the box awaited; now it looks online.
    pressOk();
    EXPECT_EQ (xstateOf (*panel, presenter, 0), XRoad::loading);
    EXPECT_TRUE (looksOnline());
    ASSERT_EQ (device.loads.size(), 1u);
    EXPECT_TRUE (device.loads[0].force);
    EXPECT_EQ (panel->XgetMonitoredDevices(), juce::Array<XPhysicalDevice*> { &box });
    EXPECT_TRUE (box.statusListeners.contains (panel.get()));
    EXPECT_EQ (panel->XgetOperatingMode(), XGUI_MODE_OPERATE);

    // Live: the box reports ready; post-processing, periodic read on at 2000 ms.
    box.report (XDEVICE_READY);
    EXPECT_EQ (xstateOf (*panel, presenter, 0), XRoad::live);
    EXPECT_EQ (device.postProcessed, 1);
    EXPECT_TRUE (services.calls.contains ("read on 2000"));
    EXPECT_FALSE (box.statusListeners.contains (panel.get()));
    EXPECT_EQ (panel->XgetPreparationLabel().getParentComponent(), nullptr);

    // Back with Cancel: stays live, nothing read.
    presenter.answers = { { false, {}, 2 } };
    panel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);
    EXPECT_EQ (xstateOf (*panel, presenter, 0), XRoad::live);
    EXPECT_EQ (presenter.boxes.back().thirdButton, "Cancel");
    EXPECT_EQ (presenter.boxes.back().firstButton, "Save");
    EXPECT_EQ (presenter.boxes.back().secondButton, "Discard");

    // Back with Discard: offline, nothing read, the services stopped.
    services.calls.clear();
    presenter.answers = { { false, {}, 1 } };
    panel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);
    EXPECT_EQ (xstateOf (*panel, presenter, 0), XRoad::offline);
    EXPECT_EQ (device.readBacks, 0);
    EXPECT_EQ (services.calls, juce::StringArray ({ "clear generic", "clear lua", "read off 2000", "tcp inactive" }));
    EXPECT_EQ (panel->XgetOperatingMode(), XGUI_MODE_EDIT);
    EXPECT_FALSE (looksOnline());

    // Online again and back with Save: read back, the project marked modified.
    box.proxyReadyStatus = XDEVICE_READY;
    toggleAndPrepare();
    pressOk();
    EXPECT_EQ (xstateOf (*panel, presenter, 0), XRoad::live);       // ready at once
    project->modified = false;
    presenter.answers = { { true, {}, 0 } };
    panel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);
    EXPECT_EQ (xstateOf (*panel, presenter, 0), XRoad::offline);
    EXPECT_EQ (device.readBacks, 1);
    EXPECT_TRUE (project->modified);
}

TEST_F (XGoOnlineTest, WaysBackFromPreparingChoosingAndLoading)
{
    auto& box = addBox (7, "Box 7");
    box.proxyReadyStatus = XDEVICE_LOADING;
    auto& device = addDevice<XPelmorDevice> ("Main DSP", &box);

    // Choosing to offline: Cancel, and the window's close button, load nothing.
    for (int result : { XConsoleGoOnlineDialog::C_cancelResult, XModalDialog::C_dismissedResult })
    {
        toggleAndPrepare();
        ASSERT_FALSE (presenter.dialogs.empty()) << lastBoxMessage();
        presenter.XendLastDialog (result);
        EXPECT_FALSE (panel->XisOnline()) << result;
        EXPECT_TRUE (device.loads.empty()) << result;
    }

    // Unsaved changes, "Cancel": back offline before the compile. While the
    // question is open the project still shows design mode.
    project->modified = true;
    const auto dialogs = presenter.dialogs.size();
    presenter.answers = { { false, {} } };
    juce::String labelWhileAsked;
    presenter.probe = [this, &labelWhileAsked]
    {
        labelWhileAsked = panel->XgetProjectTitleBar().XgetModeLabel().getText();
    };
    toggleAndPrepare();
    presenter.probe = nullptr;
    EXPECT_EQ (labelWhileAsked, "Design Mode");
    EXPECT_FALSE (panel->XisOnline());
    EXPECT_EQ (presenter.dialogs.size(), dialogs);
    EXPECT_EQ (lastBoxMessage(), XLiteral::XgetText (XLITERAL_DO_YOU_WISH_TO_SAVE_NEW));
    project->modified = false;

    // Loading to offline: the toggle asks (message 168); "No" keeps loading, "Yes" stops without read-back.
    toggleAndPrepare();
    pressOk();
    ASSERT_TRUE (panel->XisMonitoring());
    presenter.answers = { { false, {} } };
    panel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);
    EXPECT_TRUE (panel->XisMonitoring());
    EXPECT_EQ (lastBoxMessage(), XLiteral::XgetText (XLITERAL_YOU_ARE_TRYING_TO_SWITCH_BACK));
    presenter.answers = { { true, {} } };
    panel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);
    EXPECT_FALSE (panel->XisOnline());
    EXPECT_FALSE (panel->XisMonitoring());
    EXPECT_TRUE (panel->XgetMonitoredDevices().isEmpty());
    EXPECT_FALSE (box.statusListeners.contains (panel.get()));
    EXPECT_EQ (device.readBacks, 0);

    // A way offline during the 200 ms step cancels the step; a double toggle is harmless.
    panel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);
    panel->xgoOnline (false, false);
    panel->xgoOnline (false, false);
    pump();
    EXPECT_FALSE (panel->XisOnline());
    EXPECT_FALSE (panel->XisPreparing());
}

TEST_F (XGoOnlineTest, BackInDesignModeTheSheetsFieldsAreEditableAgain)
{
    auto& box = addBox (7, "Box 7");
    box.proxyReadyStatus = XDEVICE_READY;
    addDevice<XPelmorDevice> ("Main DSP", &box);
    auto* sheet = XObjectPropertyPanel::XgetInstance()->XgetPropertyDisplay();
    ASSERT_NE (sheet, nullptr);
    const auto editable = [sheet]
    {
        auto* widget = sheet->XgetWidget (KPROP_TITLE);
        return widget != nullptr && widget->XgetPropertyUI()->isEnabled();
    };

    // A click on the empty sheet shows the project's own properties.
    projectEditor->XguiEndSelectRequestHandler();
    EXPECT_TRUE (editable());

    // Online, a click shows them read-only.
    toggleAndPrepare();
    pressOk();
    ASSERT_TRUE (panel->XisOnlineReady());
    projectEditor->XguiEndSelectRequestHandler();
    EXPECT_FALSE (editable());

    // Back in design mode they may be edited without a further click.
    presenter.answers = { { false, {}, 1 } };
    panel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);
    ASSERT_FALSE (panel->XisOnline());
    EXPECT_TRUE (editable());
}

TEST_F (XGoOnlineTest, RefusalsSendTheProjectBackOffline)
{
    struct Case
    {
        const char* what;
        std::function<void (XGoOnlineTest&)> setUp;
        juce::String expected;
    };

    const Case cases[] = {
        { "firmware", [] (XGoOnlineTest& t) { auto& b = t.addBox (1, "Old"); b.statusFlags = 8; t.addDevice<XPelmorDevice> ("P", &b); },
          XLiteral::XgetText (XLITERAL_DEVICE) + "Old" + XLiteral::XgetText (XLITERAL_HAS_DETECTED_A_FIRMWARE_MISMATCH_PLEASE) },
        { "password", [] (XGoOnlineTest& t) { auto& b = t.addBox (1, "Locked"); b.hasPassword = true; b.passwordValid = false; t.addDevice<XConsoleDevice> ("C", &b); },
          XLiteral::XgetText (XLITERAL_DEVICE) + "Locked" + XLiteral::XgetText (XLITERAL_IS_PASSWORD_PROTECTED_BEFORE_LOADING_THE) },
        { "console on a plain Dante box", [] (XGoOnlineTest& t) { auto& b = t.addBox (1, "Dante"); b.family = false; b.plainDante = true; t.addDevice<XConsoleDevice> ("C", &b); },
          XLiteral::XgetText (XLITERAL_HAS_DETECTED_A_FIRMWARE_MISMATCH_PLEASE) },
        { "48000, 0, 96000", [] (XGoOnlineTest& t)
          {
              for (auto rate : { 48000, 0, 96000 })
              {
                  auto& b = t.addBox (rate + 1, "R" + juce::String (rate));
                  b.dante = true;
                  b.rate = (juce::uint64) rate;
                  t.addDevice<XPelmorDevice> ("D" + juce::String (rate), &b);
              }
          },
          XLiteral::XgetText (XLITERAL_DANTE_SYSTEM_SAMPLING_RATE_NOT_MATCH) + "\nR48000" + XLiteral::XgetText (XLITERAL_SAMPLING_RATE) + "48000"
              + "\nR0" + XLiteral::XgetText (XLITERAL_SAMPLING_RATE) + "0\nR96000" + XLiteral::XgetText (XLITERAL_SAMPLING_RATE) + "96000" },
    };

    for (const auto& c : cases)
    {
        project->XclearContainer();
        c.setUp (*this);
        const auto dialogs = presenter.dialogs.size();
        toggleAndPrepare();
        EXPECT_FALSE (panel->XisOnline()) << c.what;
        EXPECT_EQ (presenter.dialogs.size(), dialogs) << c.what;
        EXPECT_TRUE (lastBoxMessage().contains (c.expected)) << c.what << ": " << lastBoxMessage();
        // The heading first, then the error it asks to fix.
        EXPECT_TRUE (lastBoxMessage().startsWith ("Error Setting Project ONLINE:\n\nPlease fix the following error and retry.\n\n"))
            << c.what << ": " << lastBoxMessage();
        EXPECT_TRUE (lastBoxMessage().endsWith (c.expected)) << c.what << ": " << lastBoxMessage();
    }

    // A Dante device of the main line on a plain Dante box passes; so do equal rates.
    project->XclearContainer();
    auto& dante = addBox (9, "Dante");
    dante.family = false;
    dante.plainDante = true;
    dante.dante = true;
    dante.rate = 48000;
    addDevice<XPelmorDevice> ("D", &dante);
    auto& other = addBox (10, "Other");
    other.dante = true;
    other.rate = 48000;
    addDevice<XPelmorDevice> ("E", &other);
    toggleAndPrepare();
    EXPECT_TRUE (panel->XisOnline());
    presenter.XendLastDialog (XConsoleGoOnlineDialog::C_cancelResult);
}

TEST_F (XGoOnlineTest, LoadsGetTheDialogsChoicesAndSkipDante)
{
    XSystemSetting::XgetSettings().skipDante = true;
    auto& a = addBox (1, "A");
    auto& b = addBox (2, "B");
    auto& first = addDevice<XPelmorDevice> ("First", &a, XNETLIST_SAME);
    auto& second = addDevice<XPelmorDevice> ("Second", &b, XNETLIST_DIFFERENT);
    auto& offline = addDevice<XPlainDevice> ("Offline", nullptr, XNETLIST_DIFFERENT);
    auto& control = addDevice<XPlainDevice> ("Control", nullptr, XNETLIST_CONTROL_IP);

    toggleAndPrepare();
    EXPECT_TRUE (screen().XgetSkipDanteBox().getToggleState());

    // Untick the second row (initial load set: asked, "Yes").
    presenter.answers = { { true, {} } };
    screen().XgetTickBox (1)->setToggleState (false, juce::sendNotificationSync);
    pressOk();

    ASSERT_EQ (first.loads.size(), 1u);
    EXPECT_FALSE (first.loads[0].force);                // kind 1 proposes no load
    EXPECT_TRUE (first.loads[0].skipDante);
    EXPECT_TRUE (second.loads.empty());
    EXPECT_TRUE (offline.loads.empty());                // offline, not kind 3
    ASSERT_EQ (control.loads.size(), 1u);               // connect only, though offline
    EXPECT_TRUE (control.loads[0].skipDante);
    EXPECT_TRUE (panel->XisOnlineReady());
    XSystemSetting::XgetSettings().skipDante = false;
}

TEST_F (XGoOnlineTest, AFailedLoadOrReadBackOrPostProcessingIsShownAndNeverLive)
{
    auto& box = addBox (7, "Box 7");
    auto& device = addDevice<XPelmorDevice> ("Main DSP", &box);

    device.pushAccepted = false;
    toggleAndPrepare();
    pressOk();
    EXPECT_FALSE (panel->XisOnline());
    EXPECT_TRUE (lastBoxMessage().contains ("Main DSP refused the load"));

    device.pushAccepted = true;
    device.postWorks = false;
    toggleAndPrepare();
    pressOk();
    EXPECT_FALSE (panel->XisOnlineReady());
    EXPECT_FALSE (panel->XisOnline());
    EXPECT_TRUE (lastBoxMessage().contains ("post-processing failed"));
    EXPECT_FALSE (services.calls.contains ("read on 2000"));

    device.postWorks = true;
    toggleAndPrepare();
    pressOk();
    ASSERT_TRUE (panel->XisOnlineReady());
    device.readBackWorks = false;
    services.calls.clear();
    presenter.answers = { { true, {}, 0 } };
    panel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);
    EXPECT_TRUE (panel->XisOnline());
    EXPECT_TRUE (panel->XisOnlineReady());
    EXPECT_TRUE (lastBoxMessage().startsWith (XLiteral::XgetText (XLITERAL_ERROR_SETTING_PROJECT_OFFLINE_PLEASE_FIX)));
    EXPECT_TRUE (lastBoxMessage().contains ("read back nothing"));
    EXPECT_TRUE (services.calls.isEmpty());             // nothing stopped while still live
}

TEST_F (XGoOnlineTest, ABoxThatTookNoneOfItsLoadIsShownAndNeverLive)
{
    // The site manager's push ends in a failure the box reports; a
    // processor's may come back by itself and is still awaited.
    struct Case { KavrelProxyClass kind; bool final; };
    const Case cases[] = { { KavrelProxyClass::ostrevinSiteManager, true }, { KavrelProxyClass::ostrevinPC, true },
                           { KavrelProxyClass::ostrevinTouch, true }, { KavrelProxyClass::pelmorDSP, false } };
    auto& dsp = addBox (7, "Box 7");
    auto& site = addBox (8, "Box 8");
    addDevice<XPelmorDevice> ("Main DSP", &dsp);
    addDevice<XConsoleDevice> ("Lobby SM", &site).compName = "Lobby SM";

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.kind);
        XLogCapture log;
        site.proxyClass = c.kind;
        dsp.proxyReadyStatus = site.proxyReadyStatus = XDEVICE_LOADING;
        const auto boxesBefore = presenter.boxes.size();
        toggleAndPrepare();
        pressOk();
        ASSERT_TRUE (panel->XisMonitoring());

        site.report (XDEVICE_LOAD_FAILED);
        dsp.report (XDEVICE_READY);

        if (! c.final)
        {
            EXPECT_TRUE (panel->XisMonitoring());
            EXPECT_EQ (presenter.boxes.size(), boxesBefore);
            site.report (XDEVICE_READY);
            EXPECT_TRUE (panel->XisOnlineReady());
            presenter.answers = { { false, {}, 1 } };
            panel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);
            ASSERT_FALSE (panel->XisOnline());
            continue;
        }

        EXPECT_FALSE (panel->XisOnline());
        EXPECT_FALSE (panel->XisOnlineReady());
        EXPECT_FALSE (panel->XisMonitoring());
        EXPECT_FALSE (site.statusListeners.contains (panel.get()));
        EXPECT_EQ (panel->XgetPreparationLabel().getParentComponent(), nullptr);
        ASSERT_EQ (presenter.boxes.size(), boxesBefore + 1);
        EXPECT_EQ (lastBoxMessage(), "Error Loading Panel Config to Device:Lobby SM\n");
        EXPECT_TRUE (log.contains ("XProjectEditorPanel::xcheckMonitoredDeviceReady: the device \"Lobby SM\" did not take its load"));
        EXPECT_FALSE (services.calls.contains ("read on 2000"));
    }
}

TEST_F (XGoOnlineTest, ProgressFollowsTheMonitoredBoxes)
{
    auto& a = addBox (1, "A");
    auto& b = addBox (2, "B");
    a.proxyReadyStatus = b.proxyReadyStatus = XDEVICE_LOADING;
    addDevice<XPelmorDevice> ("A", &a);
    addDevice<XPelmorDevice> ("B", &b);
    toggleAndPrepare();
    pressOk();
    ASSERT_EQ (panel->XgetMonitoredDevices().size(), 2);

    a.localFlags = 1;
    a.loading = true;
    a.localProgress = 0.5;
    b.localFlags = 0;
    panel->XdeviceLocalStatusFlagChangedHandler (&a);
    EXPECT_DOUBLE_EQ (panel->XgetProgressValue(), 0.75);

    // A box that goes away leaves the list; the progress is over the rest.
    panel->XdeviceDestroyedHandler (&b);
    panel->XdeviceLocalStatusFlagChangedHandler (&a);
    EXPECT_DOUBLE_EQ (panel->XgetProgressValue(), 0.5);

    a.report (XDEVICE_READY);
    EXPECT_TRUE (panel->XisOnlineReady());
    panel->XdeviceLocalStatusFlagChangedHandler (nullptr);
    EXPECT_DOUBLE_EQ (panel->XgetProgressValue(), 1.0);            // an empty list is done, never NaN
}

TEST_F (XGoOnlineTest, PeriodicReadCountdownFollowsTheSetting)
{
    EXPECT_EQ (XGoOnlineServices::XperiodicReadCountdown (2), 2000);
    EXPECT_EQ (XGoOnlineServices::XperiodicReadCountdown (0), 5000);
    EXPECT_EQ (XGoOnlineServices::XperiodicReadCountdown (-3), 5000);
}

TEST_F (XGoOnlineTest, BackupArchiveHoldsTheProjectAsZipFileZip)
{
    const auto folder = settings.dataFolder();
    const auto projectFile = folder.getChildFile ("Site plan.kvp");
    projectFile.replaceWithText ("<PROJECT>backup me</PROJECT>");
    const auto archive = folder.getChildFile (XProjectEditorPanel::C_backupArchiveName);

    ASSERT_TRUE (XProjectEditorPanel::XwriteBackupArchive (projectFile, archive));
    juce::ZipFile zip (archive);
    ASSERT_EQ (zip.getNumEntries(), 1);
    EXPECT_EQ (zip.getEntry (0)->filename, "zipFile.zip");
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (0));
    ASSERT_NE (in, nullptr);
    EXPECT_EQ (in->readEntireStreamAsString(), "<PROJECT>backup me</PROJECT>");

    // A project that is gone leaves no archive, not the old one.
    EXPECT_FALSE (XProjectEditorPanel::XwriteBackupArchive (folder.getChildFile ("missing.kvp"), archive));
    EXPECT_FALSE (archive.exists());

    // Going online writes it into the data folder, and for the processor
    // that runs the scheduler; the saving is told once it starts, at Ok,
    // not while the devices are being chosen.
    project->filePath = projectFile.getFullPathName();
    auto& box = addBox (7, "Box 7");
    addDevice<XPelmorDevice> ("Main DSP", &box).scheduler = true;
    toggleAndPrepare();
    const auto saving = XLiteral::XgetText (XLITERAL_SAVING_PROJECT_BACKUP_FILE_TO_DEVICE);
    EXPECT_EQ (screen().XgetRemark (0)->getText(), "Load design and parameters to device (Save Project Backup)");
    EXPECT_FALSE (screen().XgetInfoLine().getText().contains (saving)) << screen().XgetInfoLine().getText();
    EXPECT_FALSE (panel->XgetPreparationLabel().getText().contains (saving));
    pressOk();
    EXPECT_EQ (panel->XgetPreparationLabel().getText(),
               XLabelText::XgetText (XLABEL_PREPARING_TO_GO_ONLINE_WITH_HARDWARE) + "\n\n" + saving + "Box 7");
    ASSERT_TRUE (XBackupArchive::XwaitUntilWritten (30000));
    EXPECT_TRUE (XSystemSetting::XgetSettings().XgetDataFile (XProjectEditorPanel::C_backupArchiveName).existsAsFile());
}

TEST_F (XGoOnlineTest, TheProjectFilesAreWrittenWhenTheListIsBuiltNotWhenTheLoadStarts)
{
    // The compile that fills the list writes the schedule and the control
    // schematic, and the list's load flags come from their hashes: a list
    // cancelled leaves them as that compile wrote them, and its Ok sends
    // them as they are.
    auto& box = addBox (7, "Box 7");
    auto& device = addDevice<XPelmorDevice> ("Main DSP", &box);
    const auto folder = settings.dataFolder();
    const juce::File files[] = { folder.getChildFile (XProjectContainer::C_schedulerFileName),
                                 folder.getChildFile (XProjectContainer::C_controlSchematicFileName) };
    // An hour back, in the whole seconds a file's time keeps.
    const auto earlier = juce::Time ((juce::Time::currentTimeMillis() / 1000 - 3600) * 1000);

    for (const auto& file : files)
        ASSERT_TRUE (file.replaceWithText ("what the last load sent"));

    for (const int result : { XConsoleGoOnlineDialog::C_cancelResult, XConsoleGoOnlineDialog::C_okResult })
    {
        toggleAndPrepare();
        ASSERT_FALSE (presenter.dialogs.empty()) << lastBoxMessage();
        juce::StringArray listed;

        for (const auto& file : files)
        {
            listed.add (file.loadFileAsString());
            EXPECT_NE (listed.strings.getLast(), "what the last load sent") << file.getFileName();
            ASSERT_TRUE (file.setLastModificationTime (earlier));
        }

        EXPECT_EQ (project->schedulerHash, XUtility::XgenerateFileHashCode (files[0]));
        EXPECT_EQ (project->controlSchematicHash, XUtility::XgenerateFileHashCode (files[1]));

        if (result == XConsoleGoOnlineDialog::C_okResult)
            pressOk();
        else
            presenter.XendLastDialog (result);

        EXPECT_EQ (device.loads.size(), result == XConsoleGoOnlineDialog::C_okResult ? 1u : 0u);

        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ (files[i].loadFileAsString(), listed[i]) << result;
            EXPECT_EQ (files[i].getLastModificationTime(), earlier) << result;
        }
    }
}

TEST_F (XGoOnlineTest, BackWithDiscardThePresetListShowsTheDesignsPresetAgain)
{
    project->presetContainer->XaddProjectPresetData (0, "Morning", true);
    project->presetContainer->XaddProjectPresetData (1, "Evening", true);
    panel->XpresetModified (project->presetContainer.get());
    auto& bar = panel->XgetProjectTitleBar();
    auto& box = addBox (7, "Box 7");
    box.proxyReadyStatus = XDEVICE_READY;
    box.activePreset = 1;
    addDevice<XPelmorProcessor> ("DSP", &box);

    // The design's preset (none, then Morning); live, the one the processor runs.
    for (const int design : { 200, 0 })
    {
        project->presetContainer->lastOfflinePreset = (juce::uint16) design;
        toggleAndPrepare();
        pressOk();
        ASSERT_TRUE (panel->XisOnlineReady()) << lastBoxMessage();
        pump();
        EXPECT_EQ (bar.XgetPresetBox().getText(), "(2) - Evening");

        presenter.answers = { { false, {}, 1 } };
        panel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);
        ASSERT_FALSE (panel->XisOnline());
        pump();
        EXPECT_EQ (bar.XgetPresetBox().getText(), design == 0 ? "(1) - Morning" : "Select Preset") << design;
        EXPECT_EQ (bar.XgetPresetCaption(), design == 0 ? "Active Preset :" : "No Active Preset :");
        EXPECT_EQ (project->presetContainer->lastOfflinePreset, design);
        presenter.boxes.clear();
    }
}

TEST_F (XGoOnlineTest, PresetComboRecordsAndLogs)
{
    XLogCapture log (XLOG_ERROR);
    auto& presets = *project->presetContainer;
    presets.lastOfflinePreset = 3;
    project->modified = false;

    panel->XtitleComboBoxActionHandler (201);
    EXPECT_EQ (presets.lastOfflinePreset, 200);
    EXPECT_TRUE (project->modified);
    EXPECT_TRUE (presenter.boxes.empty());

    project->modified = false;
    panel->XtitleComboBoxActionHandler (201);
    EXPECT_FALSE (project->modified);                   // unchanged: not marked

    panel->XtitleComboBoxActionHandler (202);
    EXPECT_TRUE (log.contains ("XProjectEditorPanel::XtitleComboBoxActionHandler: Invalid presetID :201"));
    EXPECT_EQ (presets.lastOfflinePreset, 200);
}

TEST_F (XGoOnlineTest, APresetRecalledOnlineReachesAConsolesProcessor)
{
    auto& box = addBox (7, "Console");
    box.physicalClass = KavrelPhysicalDeviceClass::ostrevinDSP;
    box.proxyClass = KavrelProxyClass::ostrevinDSP;
    addDevice<XProcessorConsole> ("C", &box);

    EXPECT_TRUE (XProjectEditor::XprojectActivatePreset (project.get(), true, 4));
    ASSERT_EQ (box.commands.size(), 1u) << "the console's processor was not asked to recall";
    EXPECT_EQ (box.commands[0].command, 21);
    ASSERT_EQ (box.commands[0].values.size(), 1);
    EXPECT_EQ ((int) box.commands[0].values[0], 4);

    // A console whose box has no processor proxy fails the recall.
    box.proxyClass = KavrelProxyClass::other;
    EXPECT_FALSE (XProjectEditor::XprojectActivatePreset (project.get(), true, 5));
}

TEST_F (XGoOnlineTest, LiveThePresetListShowsThePresetTheProcessorsRun)
{
    struct XCase
    {
        const char* what;
        std::vector<int> running;       // what each processor says it runs; -1 says nothing
        const char* shown;
        int recorded;
    };

    const XCase cases[] = {
        { "one processor running Evening", { 1 }, "(2) - Evening", 1 },
        { "two running Evening, one not telling", { 1, -1, 1 }, "(2) - Evening", 1 },
        { "running none", { 200 }, "Select Preset", 200 },
        { "running different presets", { 0, 1 }, "Select Preset", 200 },
        { "running a preset the project does not have", { 7 }, "Select Preset", 200 },
        { "not telling", { -1 }, "Select Preset", 200 },
    };

    project->presetContainer->XaddProjectPresetData (0, "Morning", true);
    project->presetContainer->XaddProjectPresetData (1, "Evening", true);
    auto& bar = panel->XgetProjectTitleBar();

    std::vector<XPelmorProcessor*> processors;
    juce::int64 nextBox = 7;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // The processors of the case before leave the site.
        for (auto* gone : processors)
        {
            gone->XunMapPhysicalDevice();
            gone->box = nullptr;
        }

        processors.clear();
        boxes.clear();

        for (size_t i = 0; i < c.running.size(); ++i)
        {
            auto& box = addBox (nextBox++, "Box " + juce::String ((int) i));
            box.proxyReadyStatus = XDEVICE_READY;
            box.activePreset = c.running[i];
            processors.push_back (&addDevice<XPelmorProcessor> ("DSP " + juce::String ((int) i), &box));
        }

        toggleAndPrepare();
        pressOk();
        ASSERT_TRUE (panel->XisOnlineReady()) << lastBoxMessage();
        pump();
        EXPECT_EQ (bar.XgetPresetBox().getText(), c.shown);
        EXPECT_EQ (bar.XgetPresetCaption(), c.recorded < 200 ? "Active Preset :" : "No Active Preset :");
        EXPECT_EQ (project->presetContainer->lastOnlinePreset, c.recorded);

        // Shown, not recalled: the processors already run it.
        for (auto& box : boxes)
            EXPECT_TRUE (box->commands.empty());

        EXPECT_TRUE (presenter.boxes.empty()) << lastBoxMessage();

        presenter.answers = { { false, {}, 1 } };
        panel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);
        ASSERT_FALSE (panel->XisOnline());
        presenter.boxes.clear();
    }
}
