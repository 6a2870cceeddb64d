#include "XControlBaseComponent.h"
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

//==============================================================================
XParameterDefinition* XControlBaseComponent::xobtainDSPParameterCache (XDSPParameterID* id)
{
    if (id == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->xobtainDSPParameterCache: Error obtaining parameter definition");
        parameterDefinition = nullptr;
        return nullptr;
    }

    switch (controlKind)
    {
        case 2:
        {
            thirdPartyParameterCache = dynamic_cast<XDSP3rdPartyParameterID*> (id);

            if (thirdPartyParameterCache == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->xobtainDSPParameterCache: Error obtaining 3rd party parameter cache");
                return nullptr;
            }

            xupdateCacheFromDisplayRaw (displayRawValue);
            return nullptr;
        }

        case 3:
        case 4:
        {
            genericParameterCache = dynamic_cast<XDSPGenericParameterID*> (id);

            if (genericParameterCache == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->xobtainDSPParameterCache: Error obtaining 3rd party parameter cache");
                return nullptr;
            }

            xupdateCacheFromDisplayRaw (displayRawValue);
            return nullptr;
        }

        case 5:
        {
            auto* module = dynamic_cast<XAWDSPModuleDefinition*> (XDefinitionLibraryManager::XgetDefinition (id->XgetModuleDefinitionName()));
            auto* binding = dynamic_cast<XDSPHalvercottParameterID*> (id);
            auto* found = module != nullptr && binding != nullptr ? module->XgetParameterByHandle (binding->handleName) : nullptr;

            if (found == nullptr)
            {
                parameterDefinition = nullptr;
                XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->xobtainDSPParameterCache: Error obtaining Halvercott parameter cache");
                return nullptr;
            }

            parameterDefinition = found;
            xupdateCacheFromDSPValue (found->XgetDefaultValue());
            return found;
        }

        default:
        {
            periodicBroadcast = id->XisPeriodicBroadcastFromNetwork();
            auto* module = dynamic_cast<XDSPModuleDefinition*> (XDefinitionLibraryManager::XgetDefinition (id->XgetModuleDefinitionName()));

            if (module == nullptr)
                return nullptr;

            auto* found = module->XgetParameter ((int) (juce::int8) id->XgetDSPParamID());
            parameterDefinition = found;

            if (found == nullptr)
                return nullptr;

            xupdateCacheFromDSPValue (found->XgetDefaultValue());
            return found;
        }
    }
}

void XControlBaseComponent::XupdateDSPParameterCache()
{
    if (parameterIDs.isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent::XupdateDSPParameterCache: Parameter ID not found");
        return;
    }

    xobtainDSPParameterCache (parameterIDs.getFirst());
}

//==============================================================================
bool XControlBaseComponent::XaddDSPParameter (XDSPParameterID* id)
{
    if (id == nullptr || (controlKind != 1 && controlKind != 5))
        return false;

    id->XregenerateParamKey();
    parameterIDs.add (id);
    parameterKeys.add (id->XgenerateParamKey());
    xobtainDSPParameterCache (parameterIDs.getFirst());
    XpropagateParentModifiedState (true);
    return true;
}

bool XControlBaseComponent::XremoveDSPParameter (XDSPParameterID* id)
{
    if (controlKind == 2 || id == nullptr || ! parameterIDs.contains (id))
        return false;

    const bool primary = parameterIDs.getFirst() == id;

    if (primary)
    {
        thirdPartyParameterCache = nullptr;
        genericParameterCache = nullptr;
    }

    id->XregenerateParamKey();

    while (parameterIDs.contains (id))
        parameterIDs.removeObject (id, false);

    delete id;

    // A key another binding still uses stays, so module notifications keep
    // reaching the control.
    xrebuildParameterKeys();

    if (primary && ! parameterIDs.isEmpty())
        xobtainDSPParameterCache (parameterIDs.getFirst());

    XpropagateParentModifiedState (true);
    return true;
}

void XControlBaseComponent::XclearAllDSPControlParameters()
{
    xdetachAllDSPProxy();
    xdetachOfflineDSPModule();
    lastOfflineModule = nullptr;
    xclearBindings();
    toAllDevices = false;
    allDeviceIDs.clear();
    allDSPTypes.clear();
    XpropagateParentModifiedState (true);
}

void XControlBaseComponent::XcreateInitialGenericControlParameter()
{
    controlKind = 3;
    auto* id = new XDSPGenericParameterID();
    xappendBinding (id);
    xobtainDSPParameterCache (id);
}

void XControlBaseComponent::XcreateInitialLuaDriverControlParameter()
{
    controlKind = 4;
    auto* id = new XDSPGenericParameterID();
    XLuaDeviceDriverDefinition::XinitializeLuaDriverParameterIDData (id);
    xappendBinding (id);
    xobtainDSPParameterCache (id);
    xupdateLuaControlParameterMaxMinFromUI();
}

//==============================================================================
juce::uint16 XControlBaseComponent::xresolveRoleDevice (juce::uint16 projectDeviceID)
{
    if (projectDeviceID != schedulerPlaceholder && projectDeviceID != controllerPlaceholder)
        return projectDeviceID;

    const auto role = projectDeviceID == schedulerPlaceholder ? XPROJECT_OPTION_SCHEDULER : XPROJECT_OPTION_CONTROLLER;

    if (auto* project = xgetProject())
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

void XControlBaseComponent::XupdateDSPParameterPhysicalDeviceID (const XDeviceIDMap& projectToPhysical,
                                                                 const XDeviceIDMap& allDevices,
                                                                 const XDeviceParameterMap& genericDevices,
                                                                 const XDeviceDSPTypeMap& deviceTypes)
{
    const bool wasAttached = ! proxies.isEmpty();

    if (toAllDevices)
    {
        allDeviceIDs.clear();
        allDSPTypes.clear();

        for (const auto& [projectID, physicalID] : allDevices)
        {
            allDeviceIDs.add ((juce::uint64) physicalID);
            const auto type = deviceTypes.find (projectID);
            allDSPTypes.add (type != deviceTypes.end() ? type->second : 0);
        }

        if (allDeviceIDs.isEmpty())
            return;

        for (auto* binding : parameterIDs)
        {
            binding->XsetDevicePhysicalID (allDeviceIDs.getFirst());

            if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (binding))
            {
                const auto projectID = generic->XgetDeviceProjectPermID();
                const auto attributes = genericDevices.find (projectID);

                if (projectID != 0 && attributes != genericDevices.end())
                    generic->XcopyFromDeviceIDObject (attributes->second);
            }
        }

        if (auto* primary = dynamic_cast<XDSPKavrelParameterID*> (parameterIDs.getFirst()))
            xexpandToAllDeviceDSPParameterList (primary);
    }
    else
    {
        for (auto* binding : parameterIDs)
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
    if (wasAttached && valuePathMode == 1)
        xremapAllDSPProxy();
}

void XControlBaseComponent::XupdateKavrelDSPParameterDSPDeviceType (int dspType)
{
    if (controlKind != 1)
        return;

    for (auto* binding : parameterIDs)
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

void XControlBaseComponent::XsetDSPParameterDeviceProjectID (juce::uint16 id)
{
    for (auto* binding : parameterIDs)
        binding->XsetDeviceProjectPermID (id);
}

void XControlBaseComponent::XsetDSPParameterModuleID (juce::uint16 id)
{
    for (auto* binding : parameterIDs)
    {
        binding->XsetModulePermID (id);
        binding->XregenerateProxyKey();
    }
}

void XControlBaseComponent::XsetAWDSPParameterOffset (int offset)
{
    for (auto* binding : parameterIDs)
    {
        auto* halvercott = dynamic_cast<XDSPHalvercottParameterID*> (binding);

        if (halvercott == nullptr || halvercott->offset == offset)
            continue;

        halvercott->offset = offset;
        halvercott->targetPath = XDSPHalvercottParameterID::XgenerateProtocolTargetString (halvercott->instance, halvercott->awModuleName,
                                                                                         halvercott->handleName, offset);
    }
}

void XControlBaseComponent::xexpandToAllDeviceDSPParameterList (XDSPKavrelParameterID* id)
{
    if (id == nullptr || ! toAllDevices || allDeviceIDs.isEmpty())
        return;

    auto model = std::make_unique<XDSPKavrelParameterID>();
    model->XcopyFromIDObject (id);
    model->moduleDescription = id->moduleDescription;

    xdetachAllDSPProxy();
    xdetachOfflineDSPModule();
    lastOfflineModule = nullptr;
    xclearBindings();

    for (int i = 0; i < allDeviceIDs.size(); ++i)
    {
        auto binding = std::make_unique<XDSPKavrelParameterID>();
        binding->XcopyFromIDObject (model.get());
        binding->XsetDevicePhysicalID (allDeviceIDs.getUnchecked (i));

        const int type = i < allDSPTypes.size() ? allDSPTypes.getUnchecked (i) : 0;

        if (binding->dspType != type)
        {
            binding->dspType = type;
            binding->controlStringStale = true;
        }

        binding->XregenerateProxyKey();

        const auto& name = binding->XgetModuleDefinitionName();

        if (type == 1 && name == C_ostrevinPresetModuleDefName)
            binding->XsetModuleDefinitionName (C_pelmorPresetModuleDefName);
        else if (type == 0 && name == C_pelmorPresetModuleDefName)
            binding->XsetModuleDefinitionName (C_ostrevinPresetModuleDefName);

        binding->XregenerateProxyKey();
        binding->XgenerateParamKey();
        xappendBinding (binding.release());
    }
}

void XControlBaseComponent::xupdateLuaControlParameterMaxMinFromUI()
{
    auto* binding = controlKind == 4 && ! parameterIDs.isEmpty()
                      ? dynamic_cast<XDSPGenericParameterID*> (parameterIDs.getFirst()) : nullptr;

    if (binding == nullptr)
        return;

    const int oldMax = binding->dspMax;
    const int oldMin = binding->dspMin;
    bool changed = false;
    int effectiveMax = oldMax;

    if (oldMax == uiMax)
    {
        effectiveMax = uiMax;
    }
    else if (oldMin <= uiMax)
    {
        binding->dspMax = uiMax;
        effectiveMax = uiMax;
        changed = true;
    }

    if (! (effectiveMax < uiMin || oldMin == uiMin))
    {
        binding->dspMin = uiMin;
        changed = true;
    }

    if (changed)
        XpropagateParentModifiedState (true);
}
