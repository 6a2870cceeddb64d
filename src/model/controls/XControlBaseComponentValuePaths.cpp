/*
 * Moves values between a control and its source: a module's current values when valuePathMode is
 * 0, or device proxies when it is 1. Incoming changes arrive through XcurrentValueUpdatedHandler
 * or changeListenerCallback and meet in xupdateObjectDSPValue, which drops equal values before the
 * cache and views are touched. Outgoing edits enter through XupdateNetworkDSPValue, update the
 * cache and then go through xdispatchValue to the module or the proxies. Around this, the attach
 * and detach methods keep listeners, user counts and subscription counts in balance, and
 * onlineReady tells whether the online value can be used.
 */
#include "XControlBaseComponent.h"
#include "XControlValueRules.h"

#include <base/core/XLogger.h>
#include <base/utilities/XByteBlocks.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/modules/XParameterDefinition.h>
#include <model/container/XProjectContainer.h>
#include <model/dsp/XCompilableComponent.h>
#include <model/dsp/XModulePreset.h>

using ControlBaseComponentValuePathsRules = XControlValueRules;

namespace
{
    // Live updates exist for the Pelmor family's meter-like module types.
    bool isSubscribableParameter (XDSPParameterID* id)
    {
        auto* kavrel = dynamic_cast<XDSPKavrelParameterID*> (id);

        // Two module types of device type 1 qualify; a binding of another class, or null, fails
        // the cast and is refused.
        if (kavrel == nullptr || kavrel->dspType != 1)
            return false;

        const auto moduleType = kavrel->XgetDSPModType();
        return moduleType == 1 || moduleType == 9;
    }

    // var's == compares two byte streams with memcmp even when they hold no buffer.
    bool controlBaseComponentValuePathsSameValue (const juce::var& a, const juce::var& b)
    {
        const auto* x = a.getBinaryData();
        const auto* y = b.getBinaryData();

        if (x != nullptr && y != nullptr)
            return XByteBlocks::XsameBytes (*x, *y);

        return a == b;
    }
}

//==============================================================================
void XControlBaseComponent::xattachOfflineDSPModule (XCompilableComponent* module)
{
    // Other control kinds have no module to listen to, so attaching is only a flag and a change
    // message for them.
    if (controlKind != 1)
    {
        offlineAttached = true;
        sendChangeMessage();
        return;
    }

    // The module is chosen in order: the one passed in, the last one used, then the one the
    // binding's ids point to. Passing null therefore means "find it again" and not "detach".
    auto* target = module != nullptr ? module : lastOfflineModule != nullptr ? lastOfflineModule : xfindBoundModule();

    // Attaching to the same module again would repeat the listener registration, so it ends here.
    if (target == offlineModule)
        return;

    // The old module has to drop this control as a listener before the pointer is replaced, or it
    // would go on sending its changes here.
    if (offlineModule != nullptr)
        xdetachOfflineDSPModule();

    if (target == nullptr)
        return;

    offlineModule = target;
    lastOfflineModule = target;
    target->XaddDestroyedListener (this);
    target->XaddModuleListener (this);
}

void XControlBaseComponent::xdetachOfflineDSPModule()
{
    if (controlKind != 1)
    {
        offlineAttached = false;
        sendChangeMessage();
        return;
    }

    if (offlineModule == nullptr)
        return;

    // Undoes the two registrations made in xattachOfflineDSPModule; keep the two methods matched.
    offlineModule->XremoveDestroyedListener (this);
    offlineModule->XremoveModuleListener (this);
    offlineModule = nullptr;
}

bool XControlBaseComponent::XshowDesignValue()
{
    if (controlKind != 1)
        return false;

    // The mode has to be 0 before the handler below runs, because XcurrentValueUpdatedHandler
    // refuses updates in any other mode.
    valuePathMode = 0;
    xattachOfflineDSPModule (nullptr);

    if (offlineModule == nullptr)
        return false;

    // With the second argument true the key is not looked at, so 0 is just a filler.
    XcurrentValueUpdatedHandler (0, true);
    return true;
}

// A control placed on a page away from its module's panel (a copy dropped,
// or one loaded with the project) knows its module only by the ids its
// binding carries.
XCompilableComponent* XControlBaseComponent::xfindBoundModule()
{
    auto* project = xgetProject();
    auto* binding = dynamic_cast<XDSPKavrelParameterID*> (parameterIDs.getFirst());

    // A control that addresses all devices has no single module to find.
    if (project == nullptr || binding == nullptr || toAllDevices)
        return nullptr;

    // The device id in the binding may stand for a role, so it is resolved to a device before the
    // project is asked.
    return project->XgetProjectDeviceModule (xresolveRoleDevice (binding->XgetDeviceProjectPermID()), binding->XgetModulePermID());
}

void XControlBaseComponent::XcomponentDestroyedHandler (XBaseObject* object)
{
    if (object == nullptr)
        return;

    if (offlineModule == object)
        offlineModule = nullptr;

    if (lastOfflineModule == object)
        lastOfflineModule = nullptr;
}

//==============================================================================
bool XControlBaseComponent::XawaitsDeviceValue() const
{
    // Looks at the first proxy only: true while it is online and no value has arrived from it yet.
    auto* proxy = proxies.isEmpty() ? nullptr : proxies.getFirst();
    return valuePathMode == 1 && proxy != nullptr && proxy->XisProxyOnline() && ! proxy->XisValueReceived();
}

bool XControlBaseComponent::xisProxySettled (XDSPProxyHandle* proxy) const
{
    // Settled means online and with a value received; either one alone is not enough for the
    // control to be ready.
    return proxy != nullptr && proxy->XisProxyOnline() && proxy->XisValueReceived();
}

// A value comes with the device-wide read of its current values, with the
// device's own reports and after a write; a proxy made after the read, or a
// parameter the read did not cover, would wait for ever. Each proxy that
// answers without a value is asked once while it stays online.
void XControlBaseComponent::xaskForMissingValues()
{
    // Proxies that went offline or were detached are forgotten, so one that comes back online is
    // asked again. The null test stands before the online test, which would otherwise use a null
    // pointer.
    valueAsked.removeIf ([this] (XDSPProxyHandle* asked)
    {
        return ! proxies.contains (asked) || asked == nullptr || ! asked->XisProxyOnline();
    });

    for (auto* proxy : proxies)
    {
        if (proxy == nullptr || ! proxy->XisProxyOnline() || proxy->XisValueReceived() || valueAsked.contains (proxy))
            continue;

        // Noted before the read starts, so a callback that leads back here during the read does
        // not ask a second time.
        valueAsked.add (proxy);
        proxy->XreadProxyDSPValueFromNetwork();
    }
}

XControlBaseComponent::XUnavailability XControlBaseComponent::XgetUnavailability() const
{
    // The offline mode has no device to wait for, so the control counts as available there.
    if (valuePathMode == 0 || (onlineReady && ! onlineDisabled))
        return XCONTROL_AVAILABLE;

    // Checked before the proxy list: xattachAllProxies attaches no proxies for such a parameter,
    // and the empty list would otherwise be reported as an offline device.
    if (parameterDefinition != nullptr && parameterDefinition->XisNonCurrentValue())
        return XCONTROL_NO_VALUE;

    if (proxies.isEmpty())
        return XCONTROL_DEVICE_OFFLINE;

    bool refused = false, failed = false, pending = false;

    for (auto* proxy : proxies)
    {
        // One missing or offline proxy decides the answer at once, whatever the earlier ones
        // reported.
        if (proxy == nullptr || ! proxy->XisProxyOnline())
            return XCONTROL_DEVICE_OFFLINE;

        if (proxy->XisValueReceived())
            continue;

        if (proxy->XisValueRefused())
            refused = true;
        else if (proxy->XisValueReadFailed())
            failed = true;
        else
            pending = true;
    }

    // The strongest reason wins: refused, then failed, then pending. With one proxy pending and
    // another refused the result is XCONTROL_REFUSED. If all values have arrived, the result is
    // XCONTROL_AVAILABLE.
    return refused ? XCONTROL_REFUSED : failed ? XCONTROL_NO_VALUE : pending ? XCONTROL_VALUE_PENDING : XCONTROL_AVAILABLE;
}

bool XControlBaseComponent::xattachProxy (XDSPProxyHandle* proxy)
{
    // The proxy must not be null. It joins the list before the synchronisation, which takes its
    // value from the first entry of that list. The user count raised here is lowered again in
    // xdetachAllDSPProxy.
    proxy->addChangeListener (this);
    proxy->addActionListener (this);
    ++proxy->userCount;
    proxies.add (proxy);
    XsynchronizeWithProxyDSPValue();
    return true;
}

void XControlBaseComponent::xreleaseSubscriptions()
{
    // Leaving the proxies ends this widget's share of their live updates.
    if (subscribed)
        xwalkSubscriptions (false);

    subscribed = false;
}

void XControlBaseComponent::xdetachAllDSPProxy()
{
    // Has to come first, because the walk that gives back the subscriptions needs the proxy list
    // that is cleared below.
    xreleaseSubscriptions();

    for (auto* proxy : proxies)
    {
        if (proxy == nullptr)
            continue;

        proxy->removeChangeListener (this);
        proxy->removeActionListener (this);

        // fetch_sub returns the count before the subtraction, so 1 means this was the last user.
        // The count is then set to 0, which also corrects a value that fell below it, and the
        // proxy cleanup is requested.
        if (proxy->userCount.fetch_sub (1) <= 1)
        {
            proxy->userCount = 0;
            XDSPProxyHandle::C_needDSPProxyCleanup = true;
        }
    }

    proxies.clear();
    valueAsked.clear();
}

bool XControlBaseComponent::xremapAllDSPProxy()
{
    return xattachAllProxies (false, 0, nullptr);
}

bool XControlBaseComponent::xremapAllDSPProxyToNewDevice (juce::int64 device, XDeviceGenericParameterID* attributes)
{
    return xattachAllProxies (true, device, attributes);
}

bool XControlBaseComponent::xattachAllProxies (bool retarget, juce::int64 device, XDeviceGenericParameterID* attributes)
{
    // Starts from an empty list, so mapping twice does not register this control twice with the
    // same proxy or count it twice as a user.
    xdetachAllDSPProxy();

    if (parameterIDs.isEmpty())
        return true;

    // A parameter without a current value gets no proxies; the views are told it is not online,
    // and the call still counts as a success.
    if (parameterDefinition != nullptr && parameterDefinition->XisNonCurrentValue())
    {
        onlineReady = false;
        xnotifyOnlineStatus (false);
        return true;
    }

    auto* seam = XDSPProxySeam::XgetSeam();

    if (seam == nullptr)
        return true;

    // The start value fits the rule used in the loop. A control for all devices starts at false
    // and needs one proxy online; any other starts at true and loses it at the first unsettled
    // proxy, unless alwaysOnline is set.
    bool ready = ! toAllDevices;

    for (int i = 0; i < parameterIDs.size(); ++i)
    {
        auto* binding = parameterIDs[i];

        if (retarget)
        {
            if (binding == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent::xremapAllDSPProxyToNewDevice: Cannot obtain DSP Parameter");
                return false;
            }

            if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (binding))
                generic->XcopyFromDeviceIDObject (attributes);

            // The new device has to be in the binding before its proxy key is made again, and both
            // have to be done before the proxy is fetched below.
            binding->XsetDevicePhysicalID ((juce::uint64) device);
            binding->XregenerateProxyKey();
        }

        auto* proxy = seam->XgetDSPProxyObject (retarget ? device : (juce::int64) binding->XgetDevicePhysicalID(), binding);

        if (proxy == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, retarget ? "XControlBaseComponent::xremapAllDSPProxyToNewDevice: Cannot obtain DSP Proxy"
                                                : "XControlBaseComponent::xremapAllDSPProxy: Cannot obtain DSP Proxy");
            return false;
        }

        xattachProxy (proxy);

        if (toAllDevices)
            ready = ready || proxy->XisProxyOnline();
        else if (! alwaysOnline && ! xisProxySettled (proxy))
            ready = false;
    }

    // Each xattachProxy call has already run changeListenerCallback on a partly filled list. This
    // assignment replaces that interim state with the result for the complete set.
    onlineReady = ready;

    // Runs after the loop so that the list is complete. Controls for all devices and those marked
    // alwaysOnline do not depend on each value having arrived, so they ask for nothing here.
    if (! ready && ! toAllDevices && ! alwaysOnline)
        xaskForMissingValues();

    xnotifyOnlineStatus (ready && ! onlineDisabled);
    return true;
}

//==============================================================================
void XControlBaseComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (valuePathMode == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent::changeListenerCallback: Received DSP proxy update while NOT in online mode!");
        return;
    }

    auto* reporter = dynamic_cast<XDSPProxyHandle*> (source);

    if (reporter == nullptr)
        return;

    bool ready = false;
    XDSPProxyHandle* valueSource = reporter;

    // For all devices, the first proxy that is online makes the control ready and supplies the
    // value.
    if (toAllDevices)
    {
        for (auto* proxy : proxies)
        {
            valueSource = proxy;

            if (proxy != nullptr && proxy->XisProxyOnline())
            {
                ready = true;
                break;
            }
        }
    }
    else if (alwaysOnline)
    {
        ready = true;
    }
    else if (! xisProxySettled (reporter))
    {
        // One unsettled proxy is enough to make the control not ready, so the others need no
        // check.
        ready = false;
    }
    else if (onlineReady || proxies.size() < 2)
    {
        // If the control was ready before, or has a single proxy, a settled reporter is enough and
        // the full walk is saved.
        ready = true;
    }
    else
    {
        ready = true;

        // Coming back from not ready takes all the proxies. With three of them and the second
        // unsettled, the walk stops there, ready is false and valueSource is the second.
        for (auto* proxy : proxies)
        {
            valueSource = proxy;

            if (! xisProxySettled (proxy))
            {
                ready = false;
                break;
            }
        }
    }

    // A walk that ended on a missing entry takes the value of the reporter.
    if (valueSource == nullptr)
        valueSource = reporter;

    if (! ready && ! toAllDevices && ! alwaysOnline)
        xaskForMissingValues();

    // A proxy that gave up on its read changes nothing here but what the
    // greyed control says: the views hear the state again.
    const bool reasonChanged = ! ready && XgetUnavailability() != reportedUnavailability;

    // Views are told only when readiness or its reason changes, not for each value that arrives.
    if (ready != onlineReady || reasonChanged)
    {
        onlineReady = ready;
        xnotifyOnlineStatus (ready && ! onlineDisabled);
    }

    // A local copy is needed because xupdateObjectDSPValue takes a non-const reference.
    auto value = valueSource->XcopyProxyValue();
    xupdateObjectDSPValue (value);
}

void XControlBaseComponent::xupdateObjectDSPValue (juce::var& value)
{
    // An equal value ends here, so an edit that comes back from the module or a proxy does not set
    // off another round of notifications.
    if (controlBaseComponentValuePathsSameValue (value, dspValue))
        return;

    if (xupdateCacheFromDSPValue (value))
        xnotifyValueChanged();
}

void XControlBaseComponent::XsynchronizeWithProxyDSPValue()
{
    // Replays the first proxy's state as if it had just reported a change, without a read from the
    // network.
    if (! proxies.isEmpty() && proxies.getFirst() != nullptr)
        changeListenerCallback (proxies.getFirst());
}

void XControlBaseComponent::XsynchronizeWithRemoteDSPValue()
{
    if (proxies.isEmpty() || parameterIDs.isEmpty() || proxies.getFirst() == nullptr)
        return;

    auto* first = parameterIDs.getFirst();

    // Each kind has its own condition for a read: third-party bindings need readEnable, kinds 3
    // and 4 need a read message ID other than 0, and the rest need the proxy to be online. Only
    // the first proxy is read.
    if (controlKind == 2)
    {
        auto* thirdParty = dynamic_cast<XDSP3rdPartyParameterID*> (first);

        if (thirdParty == nullptr || ! thirdParty->readEnable)
            return;
    }
    else if (controlKind == 3 || controlKind == 4)
    {
        auto* generic = dynamic_cast<XDSPGenericParameterID*> (first);

        if (generic == nullptr || generic->readMessageID == 0)
            return;
    }
    else if (! proxies.getFirst()->XisProxyOnline())
    {
        return;
    }

    proxies.getFirst()->XreadProxyDSPValueFromNetwork();
}

//==============================================================================
void XControlBaseComponent::XcurrentValueUpdatedHandler (unsigned int key, bool all)
{
    if (valuePathMode != 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent::XcurrentValueUpdatedHandler: Received data update while NOT in offline mode!");
        return;
    }

    // Other kinds have no module value offline, so they show 0.
    if (controlKind != 1)
    {
        juce::var zero (0);
        xupdateObjectDSPValue (zero);
        return;
    }

    // The module reports each changed key to its listeners, so keys this control is not bound to
    // are ignored unless a full refresh is asked for.
    if (! all && ! parameterKeys.contains ((int) key))
        return;

    // The value shown is that of the first binding, even when the changed key belongs to another
    // one.
    auto* values = offlineModule != nullptr ? offlineModule->XgetCurrentValues() : nullptr;
    auto* stored = values != nullptr && ! parameterIDs.isEmpty() ? values->XgetValue (parameterIDs.getFirst()->XgenerateParamKey())
                                                                : nullptr;

    if (stored == nullptr)
    {
        XLogger::Xlog (XLOG_WARNING, "XControlBaseComponent::XcurrentValueUpdatedHandler: Not able to obtain DSP value from module object");
        return;
    }

    // Copied out of the module's store, so the update works on its own value and cannot alter the
    // stored one.
    auto value = stored->value;
    xupdateObjectDSPValue (value);
}

void XControlBaseComponent::XnumOfFrequencyBandUpdatedHandler (unsigned int) {}

void XControlBaseComponent::XmoduleResourceUpdateRequestHandler (XBaseObject*) {}

//==============================================================================
void XControlBaseComponent::xdispatchValue (const juce::var& value)
{
    if (valuePathMode == 1)
    {
        for (auto* proxy : proxies)
        {
            if (proxy != nullptr)
            {
                // Each proxy gets a fresh copy of the cached dspValue and not the argument, so
                // callers have to update the cache before they dispatch.
                auto copy = dspValue;
                proxy->XupdateNetwork (copy, sendUnchanged, networkDelay);
            }
        }

        return;
    }

    if (valuePathMode != 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XupdateNetworkDSPValue: Invalid Data Value Mode");
        return;
    }

    if (offlineModule == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XupdateNetworkDSPValue: Error DSP module object null under offline edit mode");
        return;
    }

    // The module and every widget bound to it may react to the notification;
    // keep the bindings' keys first so a listener that rebinds cannot pull them away.
    juce::Array<int> keys;

    for (auto* binding : parameterIDs)
        keys.add (binding->XgenerateParamKey());

    auto* module = offlineModule;

    for (int key : keys)
    {
        auto* values = module->XgetCurrentValues();

        // A key the module does not accept is skipped without notifying listeners or marking the
        // project as modified.
        if (values == nullptr || ! values->XsetValue (key, value))
            continue;

        auto& moduleListeners = module->moduleListeners;

        // Runs backwards and checks the index again, because a listener may remove itself or
        // others during the call. If the list shrinks from 5 to 2 while entry 4 is handled, index
        // 3 and 2 are skipped and the walk goes on at 1.
        for (int i = moduleListeners.size(); --i >= 0;)
            if (i < moduleListeners.size())
                moduleListeners.getUnchecked (i)->XcurrentValueUpdatedHandler ((unsigned int) key, false);

        module->XpropagateParentModifiedState (true);
    }
}

void XControlBaseComponent::XupdateNetworkDSPValue (int v)
{
    if ((controlKind == 1 || controlKind == 5) && parameterDefinition != nullptr)
    {
        // The allowed range is the overlap of the control's and the parameter's limits. A control
        // range of -10 to 100 and a parameter range of 0 to 80 give 0 to 80. The 64-bit type
        // leaves room for calculations with limits at the edge of int.
        const juce::int64 lower = juce::jmax ((juce::int64) uiMin, (juce::int64) parameterDefinition->XgetMinimum());
        const juce::int64 upper = juce::jmin ((juce::int64) uiMax, (juce::int64) parameterDefinition->XgetMaximum());
        v = ControlBaseComponentValuePathsRules::XsnapToStep (v, lower, upper, ControlBaseComponentValuePathsRules::XeffectiveStep (uiStep, parameterDefinition->XgetStep()));

        // Without an attached module, as can happen in online mode, the last one used still
        // supplies the crossing rule.
        auto* module = offlineModule != nullptr ? offlineModule : lastOfflineModule;

        // Applied after the snapping, so the crossing rule has the last word on the value. An
        // empty binding list gives null from getFirst, which the cast passes on and the test
        // catches.
        if (auto* kavrel = dynamic_cast<XDSPKavrelParameterID*> (parameterIDs.getFirst()); kavrel != nullptr && module != nullptr)
            v = module->XkeepCrossingInOrder (kavrel->XgetDSPModType(), kavrel->XgetDSPChannelID(), kavrel->XgetDSPAuxID(),
                                              (juce::uint8) kavrel->XgetDSPParamID(), v);
    }
    else if ((controlKind == 2 && thirdPartyParameterCache != nullptr)
             || ((controlKind == 3 || controlKind == 4) && genericParameterCache != nullptr))
    {
        // These kinds are snapped only when the control has a step of its own; otherwise the value
        // goes on unchanged.
        if (ControlBaseComponentValuePathsRules::XhasOwnStep (uiStep))
            v = ControlBaseComponentValuePathsRules::XsnapToStep (v, uiMin, uiMax, uiStep);
    }

    // Compared after snapping, so a small drag that lands on the current step sends nothing unless
    // sendUnchanged is set.
    if (v == displayRawValue && ! sendUnchanged)
        return;

    // The cache goes first: the dispatch sends from it, and the followers read their unit from
    // displayRawValue afterwards.
    xupdateCacheFromDisplayRaw (v);
    xdispatchValue (juce::var (displayRawValue));

    // The views of this control are told by the view that sent the value; the
    // controls that read their unit from it are not.
    xnotifyDisplayUnitFollowers();
}

void XControlBaseComponent::XupdateNetworkDSPValue (juce::String& text)
{
    if (dspValue.toString() == text && ! sendUnchanged)
        return;

    // Text is accepted only where a definition or a generic cache exists, since the unit added
    // below is taken from one of them.
    const bool definitionKind = (controlKind == 1 || controlKind == 5) && parameterDefinition != nullptr;
    const bool genericKind = (controlKind == 3 || controlKind == 4) && genericParameterCache != nullptr;

    if (! definitionKind && ! genericKind)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XupdateNetworkDSPValue: String type not supported other than Generic parameter");
        return;
    }

    // Text has no numeric form, so the number fields are reset and no earlier number is left
    // beside the new text.
    displayRawValue = 0;
    dspValue = text;
    displayValue = roundedDisplayValue = 0.0;
    displayString = text;

    // The unit goes only into the shown string; dspValue keeps the plain text that is sent.
    if (showUnit)
        displayString << (definitionKind ? parameterDefinition->XgetUnit() : genericParameterCache->displayUnit);

    xdispatchValue (dspValue);
}

//==============================================================================
void XControlBaseComponent::XsubscribePelmorDSPValueUpdate (bool subscribe)
{
    // Repeating the current state has to do nothing, or this control would be counted twice on its
    // proxies.
    if (! periodicBroadcast || subscribe == subscribed || valuePathMode != 1)
        return;

    xwalkSubscriptions (subscribe);
}

void XControlBaseComponent::xwalkSubscriptions (bool subscribe)
{
    auto* seam = XDSPProxySeam::XgetSeam();
    bool visited = false;

    for (auto* proxy : proxies)
    {
        if (proxy == nullptr || ! proxy->XisKavrelProxy())
            continue;

        visited = true;
        auto* id = proxy->XgetParameterID();

        if (! isSubscribableParameter (id))
            continue;

        auto* kavrel = static_cast<XDSPKavrelParameterID*> (id);
        // Brought up to date first, because the control string is the address used in the messages
        // below.
        kavrel->XupdateKavrelControlString();
        const auto target = kavrel->controlString;
        const int count = proxy->subscriptionCount.load();
        bool due = false;

        if (subscribe)
        {
            // Only the first subscriber sends a message. With two widgets on one proxy the count
            // goes 0, 1, 2 and one message is sent; on leaving it goes 2, 1, 0 and the
            // unsubscription is sent at the step from 1 to 0.
            due = count <= 0;
            proxy->subscriptionCount = due ? 1 : count + 1;

            if (due && seam != nullptr && proxy->XgetDeviceIDCache() != nullptr)
                seam->XsendDSPSubscriptionMessage (proxy->XgetDeviceIDCache(), juce::StringArray (target));
        }
        else
        {
            // Never below 0: a widget that leaves twice must not eat another's share.
            due = count == 1;
            proxy->subscriptionCount = juce::jmax (0, count - 1);

            if (due && seam != nullptr && proxy->XgetDeviceIDCache() != nullptr)
                seam->XsendDSPUnsubscriptionMessage (proxy->XgetDeviceIDCache(), juce::StringArray (target));
        }

        // Observers hear only of the first subscription and the last release, in step with the
        // messages.
        if (due)
            proxy->XnotifySubscriptionStateChanged (kavrel->XgetDevicePhysicalID(), target, subscribe);
    }

    // Without a Kavrel proxy in the list the flag stays as it was, so a later call can try again
    // once proxies are attached.
    if (visited)
        subscribed = subscribe;
}
