/*
 * Links a control to one proxy per binding and keeps its ready flag, value and live-update share
 * in step with them. XattachAll looks the proxies up, makes the control their listener and works
 * out readiness; later change messages reach XproxyChanged, which works it out again and passes a
 * value to the control. Both ask for missing values and report through XnotifyOnlineStatus. Most
 * state lives in the control's own fields, while user and subscription counts sit in the proxies,
 * which several controls can share. XdetachAll has to run before the list is rebuilt, so that
 * those counts stay balanced.
 */
#include "XControlOnlinePath.h"

#include <base/core/XLogger.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/modules/XParameterDefinition.h>

namespace
{
    // Live updates exist for the Pelmor family's meter-like module types.
    bool isSubscribableParameter (XDSPParameterID* id)
    {
        auto* kavrel = dynamic_cast<XDSPKavrelParameterID*> (id);

        // The cast also gives null for a null id, so the caller needs no test of its own.
        if (kavrel == nullptr || kavrel->dspType != 1)
            return false;

        const auto moduleType = kavrel->XgetDSPModType();
        return moduleType == 1 || moduleType == 9;
    }
}

//==============================================================================
bool XControlOnlinePath::XawaitsDeviceValue() const
{
    // Judged by the first proxy alone; an empty list or a null first entry counts as not waiting.
    auto* proxy = owner.proxies.isEmpty() ? nullptr : owner.proxies.getFirst();
    return owner.valuePathMode == 1 && proxy != nullptr && proxy->XisProxyOnline() && ! proxy->XisValueReceived();
}

bool XControlOnlinePath::xisProxySettled (XDSPProxyHandle* proxy) const
{
    return proxy != nullptr && proxy->XisProxyOnline() && proxy->XisValueReceived();
}

// A value comes with the device-wide read of its current values, with the
// device's own reports and after a write; a proxy made after the read, or a
// parameter the read did not cover, would wait for ever. Each proxy that
// answers without a value is asked once while it stays online.
void XControlOnlinePath::xaskForMissingValues()
{
    // Forgets proxies that left the list or went offline, so one that comes back is asked again.
    // The contains test stands first: a pointer no longer in the list is dropped without being
    // dereferenced.
    valueAsked.removeIf ([this] (XDSPProxyHandle* asked)
    {
        return ! owner.proxies.contains (asked) || asked == nullptr || ! asked->XisProxyOnline();
    });

    for (auto* proxy : owner.proxies)
    {
        if (proxy == nullptr || ! proxy->XisProxyOnline() || proxy->XisValueReceived() || valueAsked.contains (proxy))
            continue;

        // Recorded before the read starts, so a nested call would find the proxy already asked.
        valueAsked.add (proxy);
        proxy->XreadProxyDSPValueFromNetwork();
    }
}

XControlBaseComponent::XUnavailability XControlOnlinePath::XgetUnavailability() const
{
    if (owner.valuePathMode == 0 || (owner.onlineReady && ! owner.onlineDisabled))
        return XControlBaseComponent::XCONTROL_AVAILABLE;

    // Tested before the empty list: XattachAll attaches no proxy for such a parameter, and the
    // reason would otherwise come out as device offline.
    if (owner.parameterDefinition != nullptr && owner.parameterDefinition->XisNonCurrentValue())
        return XControlBaseComponent::XCONTROL_NO_VALUE;

    if (owner.proxies.isEmpty())
        return XControlBaseComponent::XCONTROL_DEVICE_OFFLINE;

    bool refused = false, failed = false, pending = false;

    for (auto* proxy : owner.proxies)
    {
        // One offline or null entry decides the answer at once, whatever the proxies before it
        // reported.
        if (proxy == nullptr || ! proxy->XisProxyOnline())
            return XControlBaseComponent::XCONTROL_DEVICE_OFFLINE;

        if (proxy->XisValueReceived())
            continue;

        if (proxy->XisValueRefused())
            refused = true;
        else if (proxy->XisValueReadFailed())
            failed = true;
        else
            pending = true;
    }

    // Refusal outranks failure and failure outranks pending: one refused and two pending proxies
    // give XCONTROL_REFUSED.
    return refused ? XControlBaseComponent::XCONTROL_REFUSED : failed ? XControlBaseComponent::XCONTROL_NO_VALUE : pending ? XControlBaseComponent::XCONTROL_VALUE_PENDING : XControlBaseComponent::XCONTROL_AVAILABLE;
}

bool XControlOnlinePath::xattachProxy (XDSPProxyHandle* proxy)
{
    // The proxy joins the list before the sync, so even the first one is there to be read. The
    // userCount raised here is taken down again in XdetachAll.
    proxy->addChangeListener (&owner);
    proxy->addActionListener (&owner);
    ++proxy->userCount;
    owner.proxies.add (proxy);
    owner.XsynchronizeWithProxyDSPValue();
    return true;
}

// Calls the walk directly, past the mode and periodicBroadcast tests of Xsubscribe, so a share is
// given back even after those settings changed.
void XControlOnlinePath::xreleaseSubscriptions()
{
    // Leaving the proxies ends this widget's share of their live updates.
    if (owner.subscribed)
        xwalkSubscriptions (false);

    owner.subscribed = false;
}

void XControlOnlinePath::XdetachAll()
{
    // Has to come first: the walk goes through owner.proxies, which is emptied below.
    xreleaseSubscriptions();

    for (auto* proxy : owner.proxies)
    {
        if (proxy == nullptr)
            continue;

        proxy->removeChangeListener (&owner);
        proxy->removeActionListener (&owner);

        // fetch_sub returns the count before the subtraction, so 1 means the last user has left.
        // An old count of 0 also lands here and is put back from -1 to 0.
        if (proxy->userCount.fetch_sub (1) <= 1)
        {
            proxy->userCount = 0;
            XDSPProxyHandle::C_needDSPProxyCleanup = true;
        }
    }

    owner.proxies.clear();
    valueAsked.clear();
}



bool XControlOnlinePath::XattachAll (bool retarget, juce::int64 device, XDeviceGenericParameterID* attributes)
{
    // Drops the listeners and user counts of the previous attachment; without this a second call
    // would count this control twice.
    owner.xdetachAllDSPProxy();

    if (owner.parameterIDs.isEmpty())
        return true;

    if (owner.parameterDefinition != nullptr && owner.parameterDefinition->XisNonCurrentValue())
    {
        owner.onlineReady = false;
        XnotifyOnlineStatus (false);
        return true;
    }

    auto* seam = XDSPProxySeam::XgetSeam();

    if (seam == nullptr)
        return true;

    // Start value for the loop. With toAllDevices one online proxy turns false into true;
    // otherwise one unsettled proxy turns true into false, unless alwaysOnline is set.
    bool ready = ! owner.toAllDevices;

    for (int i = 0; i < owner.parameterIDs.size(); ++i)
    {
        auto* binding = owner.parameterIDs[i];

        if (retarget)
        {
            if (binding == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent::xremapAllDSPProxyToNewDevice: Cannot obtain DSP Parameter");
                return false;
            }

            if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (binding))
                generic->XcopyFromDeviceIDObject (attributes);

            binding->XsetDevicePhysicalID ((juce::uint64) device);
            // The key is rebuilt once attributes and device id are in place, and before the lookup
            // below receives the binding.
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

        if (owner.toAllDevices)
            ready = ready || proxy->XisProxyOnline();
        else if (! owner.alwaysOnline && ! xisProxySettled (proxy))
            ready = false;
    }

    // Stored before the views are told, because XgetUnavailability reads it to find the reason. It
    // keeps the plain readiness; onlineDisabled is applied just to what the views hear.
    owner.onlineReady = ready;

    if (! ready && ! owner.toAllDevices && ! owner.alwaysOnline)
        xaskForMissingValues();

    XnotifyOnlineStatus (ready && ! owner.onlineDisabled);
    return true;
}

void XControlOnlinePath::XproxyChanged (juce::ChangeBroadcaster* source)
{
    if (owner.valuePathMode == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent::changeListenerCallback: Received DSP proxy update while NOT in online mode!");
        return;
    }

    auto* reporter = dynamic_cast<XDSPProxyHandle*> (source);

    if (reporter == nullptr)
        return;

    bool ready = false;
    XDSPProxyHandle* valueSource = reporter;

    if (owner.toAllDevices)
    {
        // The first online proxy makes the control ready and supplies the value. With none online
        // the walk ends on the last entry.
        for (auto* proxy : owner.proxies)
        {
            valueSource = proxy;

            if (proxy != nullptr && proxy->XisProxyOnline())
            {
                ready = true;
                break;
            }
        }
    }
    else if (owner.alwaysOnline)
    {
        ready = true;
    }
    else if (! xisProxySettled (reporter))
    {
        ready = false;
    }
    else if (owner.onlineReady || owner.proxies.size() < 2)
    {
        // The control was ready already or has no second proxy, so a settled reporter is enough
        // without a walk.
        ready = true;
    }
    else
    {
        // Not ready yet with several proxies: each has to be settled. The walk stops at the first
        // that is not, and that one becomes the value source.
        ready = true;

        for (auto* proxy : owner.proxies)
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

    if (! ready && ! owner.toAllDevices && ! owner.alwaysOnline)
        xaskForMissingValues();

    // A proxy that gave up on its read changes nothing here but what the
    // greyed control says: the views hear the state again.
    const bool reasonChanged = ! ready && XgetUnavailability() != reportedUnavailability;

    // When readiness drops, XgetUnavailability above still sees the old onlineReady and may answer
    // available; the first half of this test catches that change.
    if (ready != owner.onlineReady || reasonChanged)
    {
        owner.onlineReady = ready;
        XnotifyOnlineStatus (ready && ! owner.onlineDisabled);
    }

    auto value = valueSource->XcopyProxyValue();
    owner.xupdateObjectDSPValue (value);
}

void XControlOnlinePath::XsynchronizeWithProxyValue()
{
    if (! owner.proxies.isEmpty() && owner.proxies.getFirst() != nullptr)
        owner.changeListenerCallback (owner.proxies.getFirst());
}

void XControlOnlinePath::XsynchronizeWithRemoteValue()
{
    if (owner.proxies.isEmpty() || owner.parameterIDs.isEmpty() || owner.proxies.getFirst() == nullptr)
        return;

    auto* first = owner.parameterIDs.getFirst();

    // A read needs a binding that allows it: readEnable for kind 2, a nonzero readMessageID for
    // kinds 3 and 4. Other kinds need the first proxy online.
    if (owner.controlKind == 2)
    {
        auto* thirdParty = dynamic_cast<XDSP3rdPartyParameterID*> (first);

        if (thirdParty == nullptr || ! thirdParty->readEnable)
            return;
    }
    else if (owner.controlKind == 3 || owner.controlKind == 4)
    {
        auto* generic = dynamic_cast<XDSPGenericParameterID*> (first);

        if (generic == nullptr || generic->readMessageID == 0)
            return;
    }
    else if (! owner.proxies.getFirst()->XisProxyOnline())
    {
        return;
    }

    owner.proxies.getFirst()->XreadProxyDSPValueFromNetwork();
}

void XControlOnlinePath::Xsubscribe (bool subscribe)
{
    // A repeated start is dropped here, so one widget does not take a second share of the same
    // proxy.
    if (! owner.periodicBroadcast || subscribe == owner.subscribed || owner.valuePathMode != 1)
        return;

    xwalkSubscriptions (subscribe);
}

void XControlOnlinePath::xwalkSubscriptions (bool subscribe)
{
    auto* seam = XDSPProxySeam::XgetSeam();
    bool visited = false;

    for (auto* proxy : owner.proxies)
    {
        if (proxy == nullptr || ! proxy->XisKavrelProxy())
            continue;

        visited = true;
        auto* id = proxy->XgetParameterID();

        if (! isSubscribableParameter (id))
            continue;

        auto* kavrel = static_cast<XDSPKavrelParameterID*> (id);
        kavrel->XupdateKavrelControlString();
        const auto target = kavrel->controlString;
        const int count = proxy->subscriptionCount.load();
        bool due = false;

        if (subscribe)
        {
            // The count is shared by the widgets on this proxy. Two widgets starting take it 0 to
            // 1, which sends, then 1 to 2, which does not; leaving takes it 2 to 1 silently, then
            // 1 to 0, which sends.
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

        if (due)
            proxy->XnotifySubscriptionStateChanged (kavrel->XgetDevicePhysicalID(), target, subscribe);
    }

    // Without a matching proxy the flag keeps its value, so a later Xsubscribe walks again.
    if (visited)
        owner.subscribed = subscribe;
}

//==============================================================================
void XControlOnlinePath::XsendValue()
{
    for (auto* proxy : owner.proxies)
    {
        if (proxy != nullptr)
        {
            // Each call gets a fresh local var, so a proxy assigning to its argument changes
            // neither the control's value nor what the next proxy receives.
            auto copy = owner.dspValue;
            proxy->XupdateNetwork (copy, owner.sendUnchanged, owner.networkDelay);
        }
    }
}

void XControlOnlinePath::XnotifyOnlineStatus (bool enabled)
{
    // Kept for XproxyChanged, which compares against it to notice a new reason while readiness
    // stays false.
    reportedUnavailability = enabled ? XControlBaseComponent::XCONTROL_AVAILABLE : XgetUnavailability();

    for (int i = owner.listeners.size(); --i >= 0;)
    {
        // A handler may remove listeners during the walk; testing the index again keeps a
        // shortened list from being read past its end.
        if (i < owner.listeners.size())
            owner.listeners.getUnchecked (i)->XcontrolComponentOnlineStatusChangedHandler (&owner, enabled);
    }
}
