/*
 * Connects a control to the module object that holds its values while no device is involved.
 * Attaching registers the control as a listener of the module; from then on XcurrentValueUpdated
 * brings stored values to the control, and XstoreValue writes an edit into the module and tells
 * its listeners, the attached control among them. Controls of a kind other than 1 have no module
 * here: they just flip a flag, send a change message and show zero.
 */
#include "XControlOfflinePath.h"
#include "XControlBaseComponent.h"
#include "XControlBindings.h"

#include <base/core/XLogger.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <model/container/XProjectContainer.h>
#include <model/dsp/XCompilableComponent.h>
#include <model/dsp/XModulePreset.h>

//==============================================================================
void XControlOfflinePath::xattachOfflineDSPModule (XCompilableComponent* module)
{
    if (owner.controlKind != 1)
    {
        owner.offlineAttached = true;
        owner.sendChangeMessage();
        return;
    }

    // The module passed in comes first, then the one used last, and only then a lookup by the
    // binding's ids.
    auto* target = module != nullptr ? module : owner.lastOfflineModule != nullptr ? owner.lastOfflineModule : xfindBoundModule();

    // Leaving here keeps the control from registering twice with the same module; it also covers
    // having no module before and after.
    if (target == owner.offlineModule)
        return;

    if (owner.offlineModule != nullptr)
        xdetachOfflineDSPModule();

    if (target == nullptr)
        return;

    owner.offlineModule = target;
    owner.lastOfflineModule = target;
    target->XaddDestroyedListener (&owner);
    target->XaddModuleListener (&owner);
}

void XControlOfflinePath::xdetachOfflineDSPModule()
{
    if (owner.controlKind != 1)
    {
        owner.offlineAttached = false;
        owner.sendChangeMessage();
        return;
    }

    if (owner.offlineModule == nullptr)
        return;

    // Both removals go through the pointer, so it is cleared last.
    owner.offlineModule->XremoveDestroyedListener (&owner);
    owner.offlineModule->XremoveModuleListener (&owner);
    owner.offlineModule = nullptr;
}

bool XControlOfflinePath::XshowDesignValue()
{
    if (owner.controlKind != 1)
        return false;

    // XcurrentValueUpdated refuses other modes, so the mode is set before the value is requested.
    // It stays at 0 even if no module is found and false is returned.
    owner.valuePathMode = 0;
    xattachOfflineDSPModule (nullptr);

    if (owner.offlineModule == nullptr)
        return false;

    // With all set to true the key is not looked at, so 0 is just a filler.
    owner.XcurrentValueUpdatedHandler (0, true);
    return true;
}

// A control placed on a page away from its module's panel (a copy dropped,
// or one loaded with the project) knows its module only by the ids its
// binding carries.
XCompilableComponent* XControlOfflinePath::xfindBoundModule()
{
    auto* project = owner.xgetProject();
    auto* binding = dynamic_cast<XDSPKavrelParameterID*> (owner.parameterIDs.getFirst());

    // An empty binding list ends here too, as getFirst then gives null. A control addressed to all
    // devices has no single module to find.
    if (project == nullptr || binding == nullptr || owner.toAllDevices)
        return nullptr;

    // The scheduler and controller placeholders must become a real device id before the module can
    // be looked up.
    return project->XgetProjectDeviceModule (bindings.xresolveRoleDevice (binding->XgetDeviceProjectPermID()), binding->XgetModulePermID());
}

void XControlOfflinePath::XobjectDestroyed (XBaseObject* object)
{
    if (object == nullptr)
        return;

    // The object is only compared by address, not called. Both pointers may name it, so both are
    // tested.
    if (owner.offlineModule == object)
        owner.offlineModule = nullptr;

    if (owner.lastOfflineModule == object)
        owner.lastOfflineModule = nullptr;
}

void XControlOfflinePath::XcurrentValueUpdated (unsigned int key, bool all)
{
    if (owner.valuePathMode != 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent::XcurrentValueUpdatedHandler: Received data update while NOT in offline mode!");
        return;
    }

    if (owner.controlKind != 1)
    {
        juce::var zero (0);
        owner.xupdateObjectDSPValue (zero);
        return;
    }

    if (! all && ! owner.parameterKeys.contains ((int) key))
        return;

    // Whichever key matched, the value shown is that of the first binding.
    auto* values = owner.offlineModule != nullptr ? owner.offlineModule->XgetCurrentValues() : nullptr;
    auto* stored = values != nullptr && ! owner.parameterIDs.isEmpty() ? values->XgetValue (owner.parameterIDs.getFirst()->XgenerateParamKey())
                                                                : nullptr;

    if (stored == nullptr)
    {
        XLogger::Xlog (XLOG_WARNING, "XControlBaseComponent::XcurrentValueUpdatedHandler: Not able to obtain DSP value from module object");
        return;
    }

    // The update gets a local copy and not the var stored in the module.
    auto value = stored->value;
    owner.xupdateObjectDSPValue (value);
}

//==============================================================================
void XControlOfflinePath::XstoreValue (const juce::var& value)
{
    if (owner.offlineModule == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XupdateNetworkDSPValue: Error DSP module object null under offline edit mode");
        return;
    }

    // The module and every widget bound to it may react to the notification;
    // keep the bindings' keys first so a listener that rebinds cannot pull them away.
    juce::Array<int> keys;

    for (auto* binding : owner.parameterIDs)
        keys.add (binding->XgenerateParamKey());

    // Held locally because a listener may detach the control and so null its module pointer before
    // the remaining keys are written.
    auto* module = owner.offlineModule;

    for (int key : keys)
    {
        auto* values = module->XgetCurrentValues();

        // A key that cannot be set is skipped with no notification and no modified mark; the other
        // keys still go on.
        if (values == nullptr || ! values->XsetValue (key, value))
            continue;

        auto& moduleListeners = module->moduleListeners;

        // The index is checked again because a call may remove several listeners. With three, if
        // the call at index 2 removes two, index 1 is skipped and index 0 is still called.
        for (int i = moduleListeners.size(); --i >= 0;)
            if (i < moduleListeners.size())
                moduleListeners.getUnchecked (i)->XcurrentValueUpdatedHandler ((unsigned int) key, false);

        module->XpropagateParentModifiedState (true);
    }
}
