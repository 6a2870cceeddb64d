/*
 * Follows a control's value from user input to the DSP proxies or to an offline module, and back
 * to the control's views. Online, xremapAllDSPProxy attaches proxies, XupdateNetworkDSPValue hands
 * them values, and change messages pumped with deliver() bring device values and state back. With
 * valuePathMode 0 the value goes into a module's currentValues instead, and controls attached to
 * that module pick it up. Further tests cover readiness, user counts, subscriptions and remapping
 * to other devices. The XControlScope comes first in each test, and an XFakeProxySeam must be in
 * place before a remap.
 */
#include "XControlTestSupport.h"
#include "dsp/XDSPTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    /** Values handed to the proxy, in order. */
    std::vector<int> writtenValues (const XFakeDSPProxy& proxy)
    {
        std::vector<int> values;

        for (const auto& w : proxy.writes)
            values.push_back ((int) w.value);

        return values;
    }

    /** A module of CTLW_TEST holding the value of each binding key. */
    std::unique_ptr<XTestDSPModule> makeModuleFor (std::initializer_list<XDSPParameterID*> bindings, int value)
    {
        // 830 is the ID of CTLW_TEST in the fixture library. Values are filed by parameter key, so
        // a control finds its value through its own binding even though the module was filled from
        // a different binding object.
        auto module = XmakeComponent<XTestDSPModule> (nullptr, 830);
        module->currentValues = std::make_unique<XModulePreset>();

        for (auto* binding : bindings)
            module->currentValues->XsetValue (binding->XgenerateParamKey(), juce::var (value));

        return module;
    }

    // Switches the control to mode 0 before attaching it. The control does not own the module, so
    // the caller has to keep the module for as long as the test needs it.
    std::unique_ptr<XControlBaseComponent> offlineControl (int p, XCompilableComponent& module)
    {
        auto control = XmakeBoundControl (p);
        control->valuePathMode = 0;
        control->xattachOfflineDSPModule (&module);
        return control;
    }
}

//==============================================================================
TEST (XControlValuePath, UserValuesSnapToTheEffectiveStepBeforeTheyReachTheProxies)
{
    XControlScope scope;

    struct Case
    {
        int uiStep;
        std::vector<int> typed;
        std::vector<int> handedOver;
    };

    // Parameter 2 has D_STEP 5 and D_MAX 100. Values snap down and not to the nearest step: 99
    // becomes 95, and with uiStep 10, 27 becomes 20. A uiStep of 3, 0 or 2147483647 leaves the
    // step at 5, while 10 replaces it. 104 lies above the maximum and passes through unchanged.
    const std::vector<Case> cases = {
        { 2147483647, { 12, 99, 100, 0, 104 }, { 10, 95, 100, 0, 104 } },
        { 3, { 12, 99 }, { 10, 95 } },
        { 10, { 12, 99, 27 }, { 10, 90, 20 } },
        { 0, { 12, 99 }, { 10, 95 } },
    };

    for (const auto& c : cases)
    {
        // A new seam for each case keeps the writes of one case out of the next. It is declared
        // before the control, so the control is destroyed first and can still release its proxy.
        XFakeProxySeam seam;
        auto control = XmakeBoundControl (2);
        control->uiStep = c.uiStep;
        control->networkDelay = 150;
        ASSERT_TRUE (control->xremapAllDSPProxy());
        auto* proxy = seam.proxyFor (0, *control->parameterIDs[0]);
        ASSERT_NE (proxy, nullptr);

        for (int v : c.typed)
            control->XupdateNetworkDSPValue (v);

        EXPECT_EQ (writtenValues (*proxy), c.handedOver) << "uiStep " << c.uiStep;
        ASSERT_FALSE (proxy->writes.empty());
        // The control's networkDelay arrives as the gap of the write, and a value that has changed
        // is handed over without force.
        EXPECT_EQ (proxy->writes.back().gap, 150);
        EXPECT_FALSE (proxy->writes.back().force);
    }
}

// The comparison is made on the snapped value: 12 and 13 both become 10, so the proxy sees one
// write. With sendUnchanged the repeated 2 is handed over as well, and that second write carries
// force.
TEST (XControlValuePath, UnchangedValuesAreHandedOverOnlyWhenSendUnchanged)
{
    XControlScope scope;
    XFakeProxySeam seam;

    auto dial = XmakeBoundControl (2);
    dial->xremapAllDSPProxy();
    dial->XupdateNetworkDSPValue (12);
    dial->XupdateNetworkDSPValue (13);   // snaps onto 10 again
    auto* proxy = seam.proxyFor (0, *dial->parameterIDs[0]);
    EXPECT_EQ (writtenValues (*proxy), std::vector<int> ({ 10 }));

    auto button = XmakeBoundControl (3);
    button->sendUnchanged = true;
    button->xremapAllDSPProxy();
    button->XupdateNetworkDSPValue (2);
    button->XupdateNetworkDSPValue (2);
    auto* buttonProxy = seam.proxyFor (0, *button->parameterIDs[0]);
    ASSERT_EQ (buttonProxy->writes.size(), 2u);
    EXPECT_TRUE (buttonProxy->writes[1].force);
}

TEST (XControlValuePath, EveryBindingGetsTheValueOnline)
{
    XControlScope scope;
    XFakeProxySeam seam;
    auto control = XmakeBoundControl (1);
    // The second binding differs from the first in its physical device alone, so the seam files it
    // under device 41 and the control ends up with two proxies for one parameter.
    control->XaddDSPParameter (XmakeKavrelBinding (1, 2, 41));
    control->xremapAllDSPProxy();
    control->XupdateNetworkDSPValue (-55);

    EXPECT_EQ (writtenValues (*seam.proxyFor (0, *control->parameterIDs[0])), std::vector<int> ({ -55 }));
    EXPECT_EQ (writtenValues (*seam.proxyFor (41, *control->parameterIDs[1])), std::vector<int> ({ -55 }));
}

//==============================================================================
TEST (XControlValuePath, OfflineASecondControlFollowsThroughTheModule)
{
    XControlScope scope;
    // These two bindings stay with the test and serve to compute keys; each control gets a binding
    // of its own with the same fields.
    std::unique_ptr<XDSPKavrelParameterID> gain (XmakeKavrelBinding (2)), mode (XmakeKavrelBinding (3));
    auto module = makeModuleFor ({ gain.get(), mode.get() }, 0);

    auto first = offlineControl (2, *module);
    auto second = offlineControl (2, *module);
    auto other = offlineControl (3, *module);
    XRecordingControlListener secondView, otherView;
    second->XaddControlComponentListener (&secondView);
    other->XaddControlComponentListener (&otherView);
    // Remembered after the attach, so the check below shows that writing parameter 2 leaves the
    // control on parameter 3 as it was, whatever it displayed before.
    const int otherBefore = other->displayRawValue;

    // 40 is a multiple of the step 5, so it reaches the module unsnapped. The second control
    // learns of it through the module, with one event for its view.
    first->XupdateNetworkDSPValue (40);
    EXPECT_EQ ((int) module->currentValues->XgetValue (gain->XgenerateParamKey())->value, 40);
    EXPECT_EQ (second->displayRawValue, 40);
    EXPECT_EQ (secondView.valueEvents, 1);
    EXPECT_EQ (other->displayRawValue, otherBefore);
    EXPECT_EQ (otherView.valueEvents, 0);
    EXPECT_TRUE (module->modified);

    // A notification for all values reaches every widget.
    module->currentValues->XsetValue (mode->XgenerateParamKey(), juce::var (3));
    // The 3 was put straight into currentValues, and this call makes the control read it. It
    // selects STR_3, hence the text High.
    other->XcurrentValueUpdatedHandler (0, true);
    EXPECT_EQ (other->displayString, "High");
}

TEST (XControlValuePath, OfflineOtherKindsTakeZeroAndFailuresAreLogged)
{
    XControlScope scope;

    auto generic = XmakeControl();
    generic->XcreateInitialGenericControlParameter();
    generic->valuePathMode = 0;
    // Attaching with no module still marks the control as attached offline.
    generic->xattachOfflineDSPModule (nullptr);
    EXPECT_TRUE (generic->offlineAttached);
    juce::var seven (7);
    generic->xupdateObjectDSPValue (seven);
    generic->XcurrentValueUpdatedHandler (0, true);
    // The 7 does not last: without a module to read from, the update sets a generic control to
    // zero.
    EXPECT_EQ ((int) generic->dspValue, 0);

    struct Case
    {
        std::function<void (XControlBaseComponent&)> run;
        juce::String log;
    };

    // The rows are, in order: offline with no module, a mode that is neither 0 nor online, text
    // given to a control of kind 2, a module update while the control is still online, and an
    // offline update with no module to read. Each gets a new control on parameter 1, so no state
    // carries over.
    const std::vector<Case> cases = {
        { [] (auto& c) { c.valuePathMode = 0; c.XupdateNetworkDSPValue (5); },
          "XControlBaseComponent->XupdateNetworkDSPValue: Error DSP module object null under offline edit mode" },
        { [] (auto& c) { c.valuePathMode = 2; c.XupdateNetworkDSPValue (5); },
          "XControlBaseComponent->XupdateNetworkDSPValue: Invalid Data Value Mode" },
        { [] (auto& c) { c.controlKind = 2; juce::String t ("on"); c.XupdateNetworkDSPValue (t); },
          "XControlBaseComponent->XupdateNetworkDSPValue: String type not supported other than Generic parameter" },
        { [] (auto& c) { c.XcurrentValueUpdatedHandler (0, true); },
          "XControlBaseComponent::XcurrentValueUpdatedHandler: Received data update while NOT in offline mode!" },
        { [] (auto& c) { c.valuePathMode = 0; c.XcurrentValueUpdatedHandler (0, true); },
          "XControlBaseComponent::XcurrentValueUpdatedHandler: Not able to obtain DSP value from module object" },
    };

    for (const auto& c : cases)
    {
        XLogCapture log;
        auto control = XmakeBoundControl (1);
        c.run (*control);
        EXPECT_TRUE (log.contains (c.log)) << c.log;
    }
}

TEST (XControlValuePath, TextValuesReachTheModuleAsText)
{
    XControlScope scope;
    std::unique_ptr<XDSPKavrelParameterID> binding (XmakeKavrelBinding (1));
    auto module = makeModuleFor ({ binding.get() }, 0);
    auto control = offlineControl (1, *module);

    juce::String text ("hello");
    control->XupdateNetworkDSPValue (text);
    // The display joins the text and the unit without a blank, while the module stores the text
    // alone.
    EXPECT_EQ (control->displayString, "hellodB");
    EXPECT_EQ (module->currentValues->XgetValue (binding->XgenerateParamKey())->value.toString(), "hello");
}

TEST (XControlValuePath, ModuleDestructionClearsTheAttachment)
{
    XControlScope scope;
    std::unique_ptr<XDSPKavrelParameterID> binding (XmakeKavrelBinding (1));
    auto module = makeModuleFor ({ binding.get() }, 0);
    auto control = offlineControl (1, *module);
    EXPECT_EQ (control->lastOfflineModule, module.get());

    // Both pointers must be cleared when the module goes. If lastOfflineModule stayed behind, a
    // later attach with null would pick up a destroyed module.
    module.reset();
    EXPECT_EQ (control->offlineModule, nullptr);
    EXPECT_EQ (control->lastOfflineModule, nullptr);
}

//==============================================================================
TEST (XControlValuePath, ReadinessFollowsTheProxies)
{
    XControlScope scope;

    struct Case
    {
        juce::String name;
        bool alwaysOnline, toAllDevices, onlineDisabled;
        std::vector<bool> online;   // per device
        bool ready;
        bool reported;
    };

    // Normally one offline device is enough to make the control not ready, unless alwaysOnline is
    // set. With toAllDevices a single online device out of three suffices, but none does not. The
    // last row separates the two results: the control is ready, yet its views are told it is not
    // because of onlineDisabled.
    const std::vector<Case> cases = {
        { "two, one offline", false, false, false, { true, false }, false, false },
        { "two, one offline, always online", true, false, false, { true, false }, true, true },
        { "to all devices, one of three online", false, true, false, { false, true, false }, true, true },
        { "to all devices, none online", false, true, false, { false, false, false }, false, false },
        { "ready but disabled", false, false, true, { true, true }, true, false },
    };

    for (const auto& c : cases)
    {
        XFakeProxySeam seam;
        seam.online = false;
        auto control = XmakeControl();
        control->alwaysOnline = c.alwaysOnline;
        control->onlineDisabled = c.onlineDisabled;

        if (c.toAllDevices)
        {
            control->toAllDevices = true;

            for (size_t i = 0; i < c.online.size(); ++i)
            {
                // The two lists run in parallel, one DSP type for each device ID. The expansion
                // then makes the bindings from the model, which stays owned by the test.
                control->allDeviceIDs.add (500 + i);
                control->allDSPTypes.add (1);
            }

            std::unique_ptr<XDSPKavrelParameterID> model (XmakeKavrelBinding (1));
            control->xexpandToAllDeviceDSPParameterList (model.get());
        }
        else
        {
            for (size_t i = 0; i < c.online.size(); ++i)
                control->XaddDSPParameter (XmakeKavrelBinding (1, 2, 500 + i));
        }

        // Proxies exist before the widget attaches, in the state the devices are in.
        for (int i = 0; i < control->parameterIDs.size(); ++i)
        {
            // Asking the seam here creates the proxy under the device and key that the remap will
            // use, so the control attaches to this very object. Device 500 + i matches the binding
            // at index i.
            auto* proxy = static_cast<XFakeDSPProxy*> (seam.XgetDSPProxyObject ((juce::int64) (500 + i), control->parameterIDs[i]));
            // received is set along with online, because a proxy that is online without a value
            // would leave the control waiting.
            proxy->online = proxy->received = c.online[(size_t) i];
        }

        XRecordingControlListener view;
        control->XaddControlComponentListener (&view);
        ASSERT_TRUE (control->xremapAllDSPProxy()) << c.name;
        EXPECT_EQ (control->onlineReady, c.ready) << c.name;
        ASSERT_FALSE (view.onlineEvents.empty());
        EXPECT_EQ (view.onlineEvents.back(), c.reported) << c.name;
        // The view is declared after the control and so dies before it; taking it off here keeps
        // the control's destructor from calling a dead listener.
        control->XremoveControlComponentListener (&view);
    }
}

TEST (XControlValuePath, ChangeMessagesSettleTwoProxiesOneAfterTheOther)
{
    XControlScope scope;
    XFakeProxySeam seam;
    seam.online = false;
    auto control = XmakeBoundControl (1);
    control->XaddDSPParameter (XmakeKavrelBinding (1, 2, 41));
    control->xremapAllDSPProxy();
    EXPECT_FALSE (control->onlineReady);

    auto* a = seam.proxyFor (0, *control->parameterIDs[0]);
    auto* b = seam.proxyFor (41, *control->parameterIDs[1]);
    XRecordingControlListener view;
    control->XaddControlComponentListener (&view);

    // setOnline and report both post a change before anything is delivered, so the control first
    // looks at this proxy when it is online and has its value. It is still not ready, because the
    // other device is offline.
    a->setOnline (true);
    a->report (-30);
    a->deliver();
    EXPECT_FALSE (control->onlineReady);

    b->setOnline (true);
    b->report (-20);
    b->deliver();
    EXPECT_TRUE (control->onlineReady);
    // The view was added after the remap, so the first thing it hears is the change to ready.
    EXPECT_EQ (view.onlineEvents, std::vector<bool> ({ true }));
    EXPECT_EQ (control->displayRawValue, -20);   // the value of the last proxy the walk looked at

    // deliver() pumps the messages of its own proxy and no others. The control therefore handles
    // -25 from the first proxy while the second one's going offline is still pending, and it turns
    // not ready when that message arrives.
    b->setOnline (false);
    a->report (-25);
    a->deliver();
    EXPECT_TRUE (control->onlineReady);          // once ready, a settled reporter keeps it
    EXPECT_EQ (control->displayRawValue, -25);

    b->deliver();
    EXPECT_FALSE (control->onlineReady);
    EXPECT_EQ (view.onlineEvents, std::vector<bool> ({ true, false }));
    control->XremoveControlComponentListener (&view);
}

TEST (XControlValuePath, AProxyOnlineWithoutAValueIsAskedOnceAndTheControlSaysWhyItWaits)
{
    XControlScope scope;
    XFakeProxySeam seam;
    seam.online = false;
    auto control = XmakeBoundControl (1);
    control->XaddDSPParameter (XmakeKavrelBinding (1, 2, 41));

    // Both devices answer; neither value has come with the device-wide read.
    for (int i = 0; i < control->parameterIDs.size(); ++i)
        static_cast<XFakeDSPProxy*> (seam.XgetDSPProxyObject (i == 0 ? 0 : 41, control->parameterIDs[i]))->online = true;

    XRecordingControlListener view;
    control->XaddControlComponentListener (&view);
    // Both proxies are online with received still false, so the remap itself asks each for one
    // read and the control reports its value as pending.
    ASSERT_TRUE (control->xremapAllDSPProxy());
    auto* a = seam.proxyFor (0, *control->parameterIDs[0]);
    auto* b = seam.proxyFor (41, *control->parameterIDs[1]);

    EXPECT_FALSE (control->onlineReady);
    EXPECT_EQ (a->reads, 1);
    EXPECT_EQ (b->reads, 1);
    EXPECT_EQ (control->XgetUnavailability(), XControlBaseComponent::XCONTROL_VALUE_PENDING);

    // One answers, the other gives up: the control says it has no value, and asks no more.
    a->report (-30);
    a->deliver();
    EXPECT_FALSE (control->onlineReady);
    b->failRead();
    b->deliver();
    EXPECT_FALSE (control->onlineReady);
    // A failed read turns pending into no value. The read count stays at 1, so a failure does not
    // set off another read.
    EXPECT_EQ (control->XgetUnavailability(), XControlBaseComponent::XCONTROL_NO_VALUE);
    EXPECT_EQ (b->reads, 1);
    ASSERT_FALSE (view.onlineEvents.empty());
    EXPECT_FALSE (view.onlineEvents.back());

    // Offline, then online again: asked again; its value un-greys the control.
    b->setOnline (false);
    b->deliver();
    EXPECT_EQ (control->XgetUnavailability(), XControlBaseComponent::XCONTROL_DEVICE_OFFLINE);
    // setOnline leaves readFailed alone, so the test clears it by hand. Otherwise the proxy would
    // come back online still reporting a failed read, since no value has been received.
    b->readFailed = false;
    b->setOnline (true);
    b->deliver();
    EXPECT_EQ (b->reads, 2);
    b->report (-20);
    b->deliver();
    EXPECT_TRUE (control->onlineReady);
    EXPECT_EQ (control->XgetUnavailability(), XControlBaseComponent::XCONTROL_AVAILABLE);
    EXPECT_TRUE (view.onlineEvents.back());
    control->XremoveControlComponentListener (&view);
}

TEST (XControlValuePath, ProxyMessagesOfflineAreIgnoredAndLogged)
{
    XControlScope scope;
    XFakeProxySeam seam;
    auto control = XmakeBoundControl (1);
    control->xremapAllDSPProxy();
    auto* proxy = seam.proxyFor (0, *control->parameterIDs[0]);

    XLogCapture log;
    // The mode changes after the proxy is attached, so the message still reaches the control,
    // which must drop it. -70 lies within the range of parameter 1, so the range cannot be what
    // keeps it out.
    control->valuePathMode = 0;
    proxy->report (-70);
    proxy->deliver();
    EXPECT_TRUE (log.contains ("XControlBaseComponent::changeListenerCallback: Received DSP proxy update while NOT in online mode!"));
    EXPECT_NE (control->displayRawValue, -70);
}

TEST (XControlValuePath, NonCurrentValueParametersAttachNothing)
{
    XControlScope scope;
    XFakeProxySeam seam;
    auto control = XmakeBoundControl (4);
    XRecordingControlListener view;
    control->XaddControlComponentListener (&view);

    // Parameter 4 is marked NON_CURRENT_VALUE_PARAM. The remap counts as successful although the
    // seam is never asked for a proxy, and the view is told once that the control is not online.
    EXPECT_TRUE (control->xremapAllDSPProxy());
    EXPECT_TRUE (control->proxies.isEmpty());
    EXPECT_TRUE (seam.proxies.empty());
    EXPECT_FALSE (control->onlineReady);
    EXPECT_EQ (view.onlineEvents, std::vector<bool> ({ false }));
    control->XremoveControlComponentListener (&view);
}

TEST (XControlValuePath, AMissingProxyStopsTheRemapAndLeavesTheAttachedOnes)
{
    XControlScope scope;
    XFakeProxySeam seam;
    // The first binding gets its proxy and the second is refused. The remap then returns false but
    // does not undo the first attachment, so callers must expect a partly attached control.
    seam.refuseAfter = 1;
    auto control = XmakeBoundControl (1);
    control->XaddDSPParameter (XmakeKavrelBinding (1, 2, 41));

    XLogCapture log;
    EXPECT_FALSE (control->xremapAllDSPProxy());
    EXPECT_EQ (control->proxies.size(), 1);
    EXPECT_TRUE (log.contains ("XControlBaseComponent::xremapAllDSPProxy: Cannot obtain DSP Proxy"));

    // Starting the count again lets the remap to device 77 obtain one proxy before it is refused.
    seam.handedOut = 0;
    EXPECT_FALSE (control->xremapAllDSPProxyToNewDevice (77, nullptr));
    EXPECT_TRUE (log.contains ("XControlBaseComponent::xremapAllDSPProxyToNewDevice: Cannot obtain DSP Proxy"));
}

TEST (XControlValuePath, LeavingProxiesReleasesUserCountsAndRaisesCleanup)
{
    XControlScope scope;
    XFakeProxySeam seam;
    auto first = XmakeBoundControl (1);
    auto second = XmakeBoundControl (1);
    // Both controls have the same device and the same key, so they share one proxy and its user
    // count is 2.
    first->xremapAllDSPProxy();
    second->xremapAllDSPProxy();
    auto* proxy = seam.proxyFor (0, *first->parameterIDs[0]);
    EXPECT_EQ (proxy->userCount.load(), 2);

    // The flag is static and shared by all proxies, so it is reset here in case something earlier
    // raised it.
    XDSPProxyHandle::C_needDSPProxyCleanup = false;
    first->xdetachAllDSPProxy();
    EXPECT_EQ (proxy->userCount.load(), 1);
    // One user is left, so there is nothing to clean up yet. Destroying the second control
    // releases its proxy just as an explicit detach does, and the count reaching 0 raises the
    // flag.
    EXPECT_FALSE (XDSPProxyHandle::C_needDSPProxyCleanup.load());

    second.reset();
    EXPECT_EQ (proxy->userCount.load(), 0);
    EXPECT_TRUE (XDSPProxyHandle::C_needDSPProxyCleanup.load());
}

TEST (XControlValuePath, RemapToANewDeviceRetargetsEveryBinding)
{
    XControlScope scope;
    XFakeProxySeam seam;
    auto control = XmakeBoundControl (1);
    control->XaddDSPParameter (XmakeKavrelBinding (3, 2, 41));
    // The bindings start on devices 0 and 41 and use parameters 1 and 3. Both move to device 900,
    // where the seam files them separately because their proxy keys differ.
    ASSERT_TRUE (control->xremapAllDSPProxyToNewDevice (900, nullptr));

    for (auto* binding : control->parameterIDs)
        EXPECT_EQ (binding->XgetDevicePhysicalID(), 900u);

    EXPECT_NE (seam.proxyFor (900, *control->parameterIDs[1]), nullptr);
}

TEST (XControlValuePath, ReaddressingAnAttachedControlReattachesIt)
{
    XControlScope scope;
    XFakeProxySeam seam;
    XTestProject project;
    auto control = XmakeControl (&project);
    control->XaddDSPParameter (XmakeKavrelBinding (1, 2, 10));
    control->xremapAllDSPProxy();
    // The pointer stays good after the control has left the proxy, because the seam owns its
    // proxies until it is destroyed.
    auto* before = control->proxies[0];

    // The pair maps project device 2 to physical device 20. The binding was made for project
    // device 2 on physical device 10, so the control has to leave the old proxy, whose count drops
    // to 0, and attach to the one on device 20.
    control->XupdateDSPParameterPhysicalDeviceID ({ { 2, 20 } }, {}, {}, {});
    ASSERT_EQ (control->proxies.size(), 1);
    EXPECT_NE (control->proxies[0], before);
    EXPECT_EQ (control->proxies[0], seam.proxyFor (20, *control->parameterIDs[0]));
    EXPECT_EQ (before->userCount.load(), 0);
}

//==============================================================================
TEST (XControlValuePath, TwoWidgetsOnOneMeterShareOneSubscription)
{
    XControlScope scope;
    XFakeProxySeam seam;

    // Parameter 5 has MODTYPE 1 in the library, and the binding is given module type 1 to match.
    // The binding is completed before the control takes it over.
    auto makeMeter = [] {
        auto control = XmakeControl();
        auto* binding = XmakeKavrelBinding (5, 2, 300, 1);
        binding->dspType = 1;
        binding->controlStringStale = true;
        control->XaddDSPParameter (binding);
        control->xremapAllDSPProxy();
        return control;
    };

    auto first = makeMeter();
    auto second = makeMeter();
    ASSERT_TRUE (first->periodicBroadcast);
    ASSERT_EQ (first->proxies[0], second->proxies[0]);

    // One message goes out for three calls. The repeated call by the first control adds no share
    // of its own: if it did, one share would be left at the end and the unsubscribe message would
    // never be sent.
    first->XsubscribePelmorDSPValueUpdate (true);
    first->XsubscribePelmorDSPValueUpdate (true);
    second->XsubscribePelmorDSPValueUpdate (true);
    ASSERT_EQ (seam.messages.size(), 1u);
    // The target is built from the binding: the module name, permanent ID 7, module type 1, zero
    // for both channel and aux, then parameter 5.
    EXPECT_TRUE (seam.messages[0].startsWith ("Subscribe /DSP/CTLW_TEST/7/1/0/0/5"));

    // The first control gives up its share, but the second still holds one, so no message is sent
    // yet.
    first->XsubscribePelmorDSPValueUpdate (false);
    EXPECT_EQ (seam.messages.size(), 1u);
    second.reset();   // leaving releases its share
    ASSERT_EQ (seam.messages.size(), 2u);
    EXPECT_TRUE (seam.messages[1].startsWith ("Unsubscribe "));

    auto* proxy = static_cast<XFakeDSPProxy*> (first->proxies[0]);
    // The proxy is notified of the first subscription and the last release, in step with the two
    // messages, and not of the calls in between.
    ASSERT_EQ (proxy->notifications.size(), 2u);
    EXPECT_EQ (proxy->notifications[0].device, 300u);
    EXPECT_TRUE (proxy->notifications[0].subscribed);
    EXPECT_FALSE (proxy->notifications[1].subscribed);

    // Offline, nothing is sent.
    first->valuePathMode = 0;
    first->XsubscribePelmorDSPValueUpdate (true);
    EXPECT_EQ (seam.messages.size(), 2u);
}

TEST (XControlValuePath, RemoteReadsNeedWhatEachKindReadsWith)
{
    XControlScope scope;

    struct Case
    {
        juce::String name;
        std::function<std::unique_ptr<XControlBaseComponent>()> make;
        bool proxyOnline;
        int reads;
    };

    // This control is put together by hand. The binding goes straight into parameterIDs, past
    // XaddDSPParameter, so the parameter cache has to be updated afterwards.
    auto thirdParty = [] (bool readEnable) {
        auto control = XmakeControl();
        control->controlKind = 2;
        auto* binding = new XDSP3rdPartyParameterID();
        binding->readEnable = readEnable;
        binding->XsetDevicePhysicalID (5);
        control->parameterIDs.add (binding);
        control->XupdateDSPParameterCache();
        return control;
    };

    auto generic = [] (juce::uint32 readMessage) {
        auto control = XmakeControl();
        control->XcreateInitialGenericControlParameter();
        control->genericParameterCache->readMessageID = readMessage;
        return control;
    };

    // The third-party and generic kinds go by their own settings, readEnable and a nonzero
    // readMessageID, and ask for a read even when the proxy is offline. A maker binding has no
    // such setting and goes by the proxy being online.
    const std::vector<Case> cases = {
        { "3rd party without READ_ENABLE", [&] { return thirdParty (false); }, true, 0 },
        { "3rd party with READ_ENABLE, device offline", [&] { return thirdParty (true); }, false, 1 },
        { "generic without a read message", [&] { return generic (0); }, true, 0 },
        { "generic with a read message", [&] { return generic (7); }, false, 1 },
        { "maker, proxy offline", [] { return XmakeBoundControl (1); }, false, 0 },
        { "maker, proxy online", [] { return XmakeBoundControl (1); }, true, 1 },
    };

    for (const auto& c : cases)
    {
        XFakeProxySeam seam;
        // A proxy made online already counts its value as received, and one made offline cannot be
        // asked, so the remap causes no read. The count therefore shows what
        // XsynchronizeWithRemoteDSPValue did.
        seam.online = c.proxyOnline;
        auto control = c.make();
        ASSERT_TRUE (control->xremapAllDSPProxy()) << c.name;
        ASSERT_EQ (control->proxies.size(), 1) << c.name;
        control->XsynchronizeWithRemoteDSPValue();
        EXPECT_EQ (static_cast<XFakeDSPProxy*> (control->proxies[0])->reads, c.reads) << c.name;
    }
}

TEST (XControlValuePath, AttachingWithoutAModuleReattachesTheLastOne)
{
    XControlScope scope;
    std::unique_ptr<XDSPKavrelParameterID> binding (XmakeKavrelBinding (1));
    auto module = makeModuleFor ({ binding.get() }, 0);
    auto control = offlineControl (1, *module);

    // Detaching clears offlineModule and removes the control from the module's listeners, but
    // lastOfflineModule is kept, which is what lets the attach with null below find the module
    // again.
    control->xdetachOfflineDSPModule();
    EXPECT_EQ (control->offlineModule, nullptr);
    EXPECT_FALSE (module->moduleListeners.contains (control.get()));

    control->xattachOfflineDSPModule (nullptr);
    EXPECT_EQ (control->offlineModule, module.get());
    // Attaching to the module it already has must not register the control twice, or each change
    // would reach it twice.
    control->xattachOfflineDSPModule (module.get());
    EXPECT_EQ (module->moduleListeners.size(), 1);
    EXPECT_EQ (module->destroyedListeners.size(), 1);

    // Presets count when they hold a key of a binding.
    EXPECT_FALSE (control->XhasPresetDefined (3));
    // The slot starts out without a preset; the preset counts once it holds the key of this
    // control's parameter.
    module->presets[3] = std::make_unique<XModulePreset>();
    module->presets[3]->XsetValue (binding->XgenerateParamKey(), juce::var (1));
    EXPECT_TRUE (control->XhasPresetDefined (3));
    EXPECT_EQ (control->XgetDSPComponentProjectObject(), nullptr);

    // Unlike a plain detach, clearing the parameters forgets the last module too, so a later
    // attach with null has nothing to return to.
    control->XclearAllDSPControlParameters();
    EXPECT_EQ (control->offlineModule, nullptr);
    EXPECT_EQ (control->lastOfflineModule, nullptr);
    EXPECT_TRUE (control->parameterIDs.isEmpty());
    EXPECT_NE (control->parameterDefinition, nullptr);   // the definition cache stays
}

TEST (XControlValuePath, AControlOnlineAwaitsItsDevicesValueUntilItArrives)
{
    XControlScope scope;
    XFakeProxySeam seam;
    auto control = XmakeBoundControl (2);
    // Without a proxy there is no device value to wait for, so the answer is false before the
    // remap.
    EXPECT_FALSE (control->XawaitsDeviceValue());

    // Online, its proxy up but nothing read yet: the cache holds no device value.
    ASSERT_TRUE (control->xremapAllDSPProxy());
    auto* proxy = seam.proxyFor (0, *control->parameterIDs[0]);
    ASSERT_NE (proxy, nullptr);
    // The seam creates proxies with value 0 already received. Changing the field directly posts no
    // message, so the next check passes because XawaitsDeviceValue looks at the proxy's state when
    // it is called.
    proxy->received = false;
    EXPECT_TRUE (control->XawaitsDeviceValue());

    proxy->report (40);
    proxy->deliver();
    EXPECT_FALSE (control->XawaitsDeviceValue());
}
