#include "XControlPanelMiniContainer.h"

#include <model/controls/XControlBaseComponent.h>
#include <model/controls/XControlMiniControlSettings.h>

#include <base/images/XOstrevinMiniPanelConfig.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/utilities/XUtility.h>
#include <definitions/modules/XParameterDefinition.h>

#include <vector>

const juce::String XControlPanelMiniContainer::C_allowedXMLNode[1] = { "COMPONENT" };
const juce::String XControlPanelMiniContainer::C_elementName ("MINI_PANEL");
const juce::String XControlPanelMiniContainer::C_noConfigCode ("MINI0001");

namespace
{
    constexpr int noStep = 2147483647;

    /** The range the panel enforces: the control's own, narrowed to the
        parameter's description when there is one. */
    void fillRange (const XControlBaseComponent& control, XOstrevinMiniPanelConfig::Entry& entry)
    {
        entry.maximum = control.uiMax;
        entry.minimum = control.uiMin;
        entry.step = control.uiStep;
        entry.controlValue = control.actionValue;

        if (const auto* described = control.parameterDefinition)
        {
            entry.maximum = juce::jmin (control.uiMax, described->XgetMaximum());
            entry.minimum = juce::jmax (control.uiMin, described->XgetMinimum());
            entry.step = control.uiStep == noStep ? described->XgetStep()
                                                  : juce::jmax (control.uiStep, described->XgetStep());
        }
    }
}

//==============================================================================
XControlPanelMiniContainer::XControlPanelMiniContainer()
{
    XsetAllowedTags (C_allowedXMLNode, 1);
}

bool XControlPanelMiniContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xupdatePageXML (C_elementName, stream, full, second, third);
}

bool XControlPanelMiniContainer::XallowComponentPaste (unsigned int mask)
{
    return (mask & (1u << C_pasteBit)) != 0;
}

bool XControlPanelMiniContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XControlPanelContainer::XloadPropertyAttributes (list, editing, dragAndDrop);
    list.XremovePropertyData (KPROP_CONTROL_INTERFACE_PASSWORD);
    return true;
}

bool XControlPanelMiniContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    return xloadPageFromResource (resourceName, C_elementName, "XControlPanelMiniContainer");
}

bool XControlPanelMiniContainer::XcompileMiniPanel (const XDeviceIDMap& projectToPhysical, const XDeviceIDMap& allDevices,
                                                    const XDeviceParameterMap& genericDevices,
                                                    const XDeviceDSPTypeMap& deviceTypes, XOstrevinMiniPanelConfig* config,
                                                    KavrelResultStatus& status, juce::String& message)
{
    if (config == nullptr)
    {
        status = XRESULT_ERROR;
        message << XUtility::XgetMessage (C_internalErrorRow, "Internal Error. Code=") << C_noConfigCode << "\n";
        return false;
    }

    juce::Array<juce::int64> devices;

    for (const auto& [projectID, physicalID] : allDevices)
        devices.addIfNotAlreadyThere (physicalID);

    config->XresetTable();

    const auto full = [&]
    {
        status = XRESULT_ERROR;
        message << XUtility::XgetMessage (C_miniBufferFullRow, "Error Loading Mini Control object into buffer") << "\n";
        return false;
    };

    for (auto* child : children)
    {
        auto* control = dynamic_cast<XControlBaseComponent*> (child);
        auto* mini = dynamic_cast<XControlMiniControlSettings*> (child);

        if (control == nullptr || mini == nullptr)
            continue;

        // A control that reaches all devices comes back from the re-addressing
        // with its bindings replaced by one per device, so its records are
        // taken from the bindings as the page holds them, once per device.
        std::vector<XOstrevinMiniPanelConfig::Entry> records;

        for (auto* parameter : control->parameterIDs)
        {
            XOstrevinMiniPanelConfig::Entry entry;
            entry.modulePermID = parameter->XgetModulePermID();
            entry.moduleType = parameter->XgetDSPModType();
            entry.moduleDefinitionName = parameter->XgetModuleDefinitionName();
            entry.channel = parameter->XgetDSPChannelID();
            entry.aux = parameter->XgetDSPAuxID();
            entry.parameterNumber = parameter->XgetDSPParamID();
            fillRange (*control, entry);
            entry.controlSetting[0] = mini->XgetControllerID();
            entry.controlSetting[1] = mini->XgetReverseFlag();
            records.push_back (entry);
        }

        const bool toAll = control->toAllDevices;
        control->XupdateDSPParameterPhysicalDeviceID (projectToPhysical, allDevices, genericDevices, deviceTypes);

        if (records.empty())
        {
            if (! config->XaddBlankEntry())
                return full();

            continue;
        }

        const int passes = toAll ? devices.size() : 1;

        for (int pass = 0; pass < passes; ++pass)
        {
            for (size_t i = 0; i < records.size(); ++i)
            {
                auto entry = records[i];

                if (toAll)
                    entry.devicePhysicalID = (juce::uint64) devices[pass];
                else if (auto* parameter = control->parameterIDs[(int) i])
                    entry.devicePhysicalID = parameter->XgetDevicePhysicalID();

                if (! config->XaddEntry (entry))
                    return full();
            }
        }
    }

    return true;
}
