#include "XControlBindings.h"
#include "XControlBaseComponent.h"
#include "XControlValueConverter.h"
#include "XControlValueRules.h"

#include <base/core/XLogger.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPHalvercottParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/modules/XAWDSPModuleDefinition.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <definitions/modules/XParameterDefinition.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/XBaseDevice.h>
#include <model/dsp/XCompilableComponent.h>

namespace
{
    constexpr juce::uint16 schedulerPlaceholder = 65535;
    constexpr juce::uint16 controllerPlaceholder = 65534;
}

XDSPParameterID* XControlBindings::xcreateBindingOfKind (int kind)
{
    switch (kind)
    {
        case 1:  return new XDSPKavrelParameterID();
        case 2:  return new XDSP3rdPartyParameterID();
        case 3:
        case 4:  return new XDSPGenericParameterID();
        case 5:  return new XDSPHalvercottParameterID();
        default: return nullptr;
    }
}

bool XControlBindings::XcloneInto (XControlBindings& target) const
{
    auto& control = target.owner;
    target.xclearBindings();

    for (auto* source : owner.parameterIDs)
    {
        auto* binding = xcreateBindingOfKind (owner.controlKind);

        if (binding == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent::XobjectClone: Invalid Control Type");
            return false;
        }

        binding->XcopyFromIDObject (source);
        binding->XregenerateProxyKey();
        binding->XregenerateParamKey();
        control.parameterIDs.add (binding);
        control.parameterKeys.add (binding->XgenerateParamKey());
    }

    if (! control.parameterIDs.isEmpty())
        target.xobtainDSPParameterCache (control.parameterIDs.getFirst());

    for (size_t slot = 0; slot < owner.graphIDs.size(); ++slot)
    {
        if (owner.graphIDs[slot] != nullptr)
        {
            auto link = std::make_unique<XControlGraphID>();
            *link = *owner.graphIDs[slot];
            control.graphIDs[slot] = std::move (link);
        }
    }

    return true;
}

void XControlBindings::xclearBindings()
{
    owner.thirdPartyParameterCache = nullptr;
    owner.genericParameterCache = nullptr;
    owner.parameterIDs.clear();
    owner.parameterKeys.clear();
}

void XControlBindings::xappendBinding (XDSPParameterID* id)
{
    id->XregenerateProxyKey();
    owner.parameterIDs.add (id);
    owner.parameterKeys.add (id->XgenerateParamKey());
}

void XControlBindings::xrebuildParameterKeys()
{
    owner.parameterKeys.clear();

    for (auto* id : owner.parameterIDs)
        owner.parameterKeys.add (id->XgenerateParamKey());
}

//==============================================================================
XParameterDefinition* XControlBindings::xobtainDSPParameterCache (XDSPParameterID* id)
{
    if (id == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->xobtainDSPParameterCache: Error obtaining parameter definition");
        owner.parameterDefinition = nullptr;
        return nullptr;
    }

    switch (owner.controlKind)
    {
        case 2:
        {
            owner.thirdPartyParameterCache = dynamic_cast<XDSP3rdPartyParameterID*> (id);

            if (owner.thirdPartyParameterCache == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->xobtainDSPParameterCache: Error obtaining 3rd party parameter cache");
                return nullptr;
            }

            converter.XupdateFromDisplayRaw (owner.displayRawValue);
            return nullptr;
        }

        case 3:
        case 4:
        {
            owner.genericParameterCache = dynamic_cast<XDSPGenericParameterID*> (id);

            if (owner.genericParameterCache == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->xobtainDSPParameterCache: Error obtaining 3rd party parameter cache");
                return nullptr;
            }

            converter.XupdateFromDisplayRaw (owner.displayRawValue);
            return nullptr;
        }

        case 5:
        {
            auto* module = dynamic_cast<XAWDSPModuleDefinition*> (XDefinitionLibraryManager::XgetDefinition (id->XgetModuleDefinitionName()));
            auto* binding = dynamic_cast<XDSPHalvercottParameterID*> (id);
            auto* found = module != nullptr && binding != nullptr ? module->XgetParameterByHandle (binding->handleName) : nullptr;

            if (found == nullptr)
            {
                owner.parameterDefinition = nullptr;
                XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->xobtainDSPParameterCache: Error obtaining Halvercott parameter cache");
                return nullptr;
            }

            owner.parameterDefinition = found;
            converter.XupdateFromDSPValue (found->XgetDefaultValue());
            return found;
        }

        default:
        {
            owner.periodicBroadcast = id->XisPeriodicBroadcastFromNetwork();
            auto* module = dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::XgetDefinition (id->XgetModuleDefinitionName()));

            if (module == nullptr)
                return nullptr;

            auto* found = module->XgetParameter ((int) (juce::int8) id->XgetDSPParamID());
            owner.parameterDefinition = found;

            if (found == nullptr)
                return nullptr;

            converter.XupdateFromDSPValue (found->XgetDefaultValue());
            return found;
        }
    }
}

void XControlBindings::XupdateDSPParameterCache()
{
    if (owner.parameterIDs.isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent::XupdateDSPParameterCache: Parameter ID not found");
        return;
    }

    xobtainDSPParameterCache (owner.parameterIDs.getFirst());
}

//==============================================================================
bool XControlBindings::XaddDSPParameter (XDSPParameterID* id)
{
    if (id == nullptr || (owner.controlKind != 1 && owner.controlKind != 5))
        return false;

    id->XregenerateParamKey();
    owner.parameterIDs.add (id);
    owner.parameterKeys.add (id->XgenerateParamKey());
    xobtainDSPParameterCache (owner.parameterIDs.getFirst());
    owner.XpropagateParentModifiedState (true);
    return true;
}

bool XControlBindings::XremoveDSPParameter (XDSPParameterID* id)
{
    if (owner.controlKind == 2 || id == nullptr || ! owner.parameterIDs.contains (id))
        return false;

    const bool primary = owner.parameterIDs.getFirst() == id;

    if (primary)
    {
        owner.thirdPartyParameterCache = nullptr;
        owner.genericParameterCache = nullptr;
    }

    id->XregenerateParamKey();

    while (owner.parameterIDs.contains (id))
        owner.parameterIDs.removeObject (id, false);

    delete id;

    // A key another binding still uses stays, so module notifications keep
    // reaching the control.
    xrebuildParameterKeys();

    if (primary && ! owner.parameterIDs.isEmpty())
        xobtainDSPParameterCache (owner.parameterIDs.getFirst());

    owner.XpropagateParentModifiedState (true);
    return true;
}

void XControlBindings::XclearAllDSPControlParameters()
{
    owner.xdetachAllDSPProxy();
    owner.xdetachOfflineDSPModule();
    owner.lastOfflineModule = nullptr;
    xclearBindings();
    owner.toAllDevices = false;
    owner.allDeviceIDs.clear();
    owner.allDSPTypes.clear();
    owner.XpropagateParentModifiedState (true);
}

void XControlBindings::XcreateInitialGenericControlParameter()
{
    owner.controlKind = 3;
    auto* id = new XDSPGenericParameterID();
    xappendBinding (id);
    xobtainDSPParameterCache (id);
}

void XControlBindings::XcreateInitialLuaDriverControlParameter()
{
    owner.controlKind = 4;
    auto* id = new XDSPGenericParameterID();
    XLuaDeviceDriverDefinition::XinitializeLuaDriverParameterIDData (id);
    xappendBinding (id);
    xobtainDSPParameterCache (id);
    xupdateLuaControlParameterMaxMinFromUI();
}

//==============================================================================
juce::uint16 XControlBindings::xresolveRoleDevice (juce::uint16 projectDeviceID)
{
    if (projectDeviceID != schedulerPlaceholder && projectDeviceID != controllerPlaceholder)
        return projectDeviceID;

    const auto role = projectDeviceID == schedulerPlaceholder ? XPROJECT_OPTION_SCHEDULER : XPROJECT_OPTION_CONTROLLER;

    if (auto* project = owner.xgetProject())
    {
        for (auto* child : project->children)
        {
            auto* device = dynamic_cast<XBaseDevice*> (child);

            if (device != nullptr && device->XisPelmorDSPDevice() && device->XgetProjectRole (role))
                return child->componentID;
        }
    }

    return 0;
}

void XControlBindings::XupdateDSPParameterPhysicalDeviceID (const XDeviceIDMap& projectToPhysical,
                                                                 const XDeviceIDMap& allDevices,
                                                                 const XDeviceParameterMap& genericDevices,
                                                                 const XDeviceDSPTypeMap& deviceTypes)
{
    const bool wasAttached = ! owner.proxies.isEmpty();

    if (owner.toAllDevices)
    {
        owner.allDeviceIDs.clear();
        owner.allDSPTypes.clear();

        for (const auto& [projectID, physicalID] : allDevices)
        {
            owner.allDeviceIDs.add ((juce::uint64) physicalID);
            const auto type = deviceTypes.find (projectID);
            owner.allDSPTypes.add (type != deviceTypes.end() ? type->second : 0);
        }

        if (owner.allDeviceIDs.isEmpty())
            return;

        for (auto* binding : owner.parameterIDs)
        {
            binding->XsetDevicePhysicalID (owner.allDeviceIDs.getFirst());

            if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (binding))
            {
                const auto projectID = generic->XgetDeviceProjectPermID();
                const auto attributes = genericDevices.find (projectID);

                if (projectID != 0 && attributes != genericDevices.end())
                    generic->XcopyFromDeviceIDObject (attributes->second);
            }
        }

        if (auto* primary = dynamic_cast<XDSPKavrelParameterID*> (owner.parameterIDs.getFirst()))
            xexpandToAllDeviceDSPParameterList (primary);
    }
    else
    {
        for (auto* binding : owner.parameterIDs)
        {
            const auto ownProjectID = binding->XgetDeviceProjectPermID();

            if (ownProjectID == 0)
                continue;

            const auto projectID = xresolveRoleDevice (ownProjectID);
            const auto physical = projectToPhysical.find (projectID);
            binding->XsetDevicePhysicalID (physical != projectToPhysical.end() ? (juce::uint64) physical->second : 0);

            if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (binding))
            {
                const auto attributes = genericDevices.find (ownProjectID);

                if (attributes != genericDevices.end())
                    generic->XcopyFromDeviceIDObject (attributes->second);
            }

            binding->XregenerateProxyKey();
        }
    }

    // Saving while a panel runs re-addresses live widgets; they keep working.
    if (wasAttached && owner.valuePathMode == 1)
        owner.xremapAllDSPProxy();
}

void XControlBindings::XupdateKavrelDSPParameterDSPDeviceType (int dspType)
{
    if (owner.controlKind != 1)
        return;

    for (auto* binding : owner.parameterIDs)
    {
        if (auto* kavrel = dynamic_cast<XDSPKavrelParameterID*> (binding))
        {
            if (kavrel->dspType != dspType)
            {
                kavrel->dspType = dspType;
                kavrel->controlStringStale = true;
            }

            kavrel->XregenerateProxyKey();
        }
    }
}

void XControlBindings::XsetDSPParameterDeviceProjectID (juce::uint16 id)
{
    for (auto* binding : owner.parameterIDs)
        binding->XsetDeviceProjectPermID (id);
}

void XControlBindings::XsetDSPParameterModuleID (juce::uint16 id)
{
    for (auto* binding : owner.parameterIDs)
    {
        binding->XsetModulePermID (id);
        binding->XregenerateProxyKey();
    }
}

void XControlBindings::XsetAWDSPParameterOffset (int offset)
{
    for (auto* binding : owner.parameterIDs)
    {
        auto* halvercott = dynamic_cast<XDSPHalvercottParameterID*> (binding);

        if (halvercott == nullptr || halvercott->offset == offset)
            continue;

        halvercott->offset = offset;
        halvercott->targetPath = XDSPHalvercottParameterID::XgenerateProtocolTargetString (halvercott->instance, halvercott->awModuleName,
                                                                                         halvercott->handleName, offset);
    }
}

void XControlBindings::xexpandToAllDeviceDSPParameterList (XDSPKavrelParameterID* id)
{
    if (id == nullptr || ! owner.toAllDevices || owner.allDeviceIDs.isEmpty())
        return;

    auto model = std::make_unique<XDSPKavrelParameterID>();
    model->XcopyFromIDObject (id);
    model->moduleDescription = id->moduleDescription;

    owner.xdetachAllDSPProxy();
    owner.xdetachOfflineDSPModule();
    owner.lastOfflineModule = nullptr;
    xclearBindings();

    for (int i = 0; i < owner.allDeviceIDs.size(); ++i)
    {
        auto binding = std::make_unique<XDSPKavrelParameterID>();
        binding->XcopyFromIDObject (model.get());
        binding->XsetDevicePhysicalID (owner.allDeviceIDs.getUnchecked (i));

        const int type = i < owner.allDSPTypes.size() ? owner.allDSPTypes.getUnchecked (i) : 0;

        if (binding->dspType != type)
        {
            binding->dspType = type;
            binding->controlStringStale = true;
        }

        binding->XregenerateProxyKey();

        const auto& name = binding->XgetModuleDefinitionName();

        if (type == 1 && name == XControlBaseComponent::C_ostrevinPresetModuleDefName)
            binding->XsetModuleDefinitionName (XControlBaseComponent::C_pelmorPresetModuleDefName);
        else if (type == 0 && name == XControlBaseComponent::C_pelmorPresetModuleDefName)
            binding->XsetModuleDefinitionName (XControlBaseComponent::C_ostrevinPresetModuleDefName);

        binding->XregenerateProxyKey();
        binding->XgenerateParamKey();
        xappendBinding (binding.release());
    }
}

void XControlBindings::xupdateLuaControlParameterMaxMinFromUI()
{
    auto* binding = owner.controlKind == 4 && ! owner.parameterIDs.isEmpty()
                      ? dynamic_cast<XDSPGenericParameterID*> (owner.parameterIDs.getFirst()) : nullptr;

    if (binding == nullptr)
        return;

    const int oldMax = binding->dspMax;
    const int oldMin = binding->dspMin;
    bool changed = false;
    int effectiveMax = oldMax;

    if (oldMax == owner.uiMax)
    {
        effectiveMax = owner.uiMax;
    }
    else if (oldMin <= owner.uiMax)
    {
        binding->dspMax = owner.uiMax;
        effectiveMax = owner.uiMax;
        changed = true;
    }

    if (! (effectiveMax < owner.uiMin || oldMin == owner.uiMin))
    {
        binding->dspMin = owner.uiMin;
        changed = true;
    }

    if (changed)
        owner.XpropagateParentModifiedState (true);
}
