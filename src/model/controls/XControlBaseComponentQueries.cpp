#include "XControlBaseComponent.h"

#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPHalvercottParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/utilities/XUtility.h>
#include <definitions/modules/XParameterDefinition.h>
#include <model/container/XProjectContainer.h>
#include <model/dsp/XCompilableComponent.h>
#include <model/dsp/XDSPModuleComponent.h>

namespace
{
    constexpr int unknownLabelRow = 60;

    juce::String unknownText()
    {
        return XUtility::XgetLabel (unknownLabelRow, "Unknown");
    }
}

//==============================================================================
juce::String XControlBaseComponent::XgetDisplayString()
{
    return displayString;
}

const juce::StringArray& XControlBaseComponent::XgetParameterStringList()
{
    return parameterDefinition != nullptr ? parameterDefinition->XgetValueTexts() : C_emptyStringArray;
}

int XControlBaseComponent::XgetDSPMaxValue()
{
    if (parameterDefinition != nullptr)
        return parameterDefinition->XgetMaximum();

    if (controlKind == 2 && thirdPartyParameterCache != nullptr)
        return thirdPartyParameterCache->dspMax;

    if ((controlKind == 3 || controlKind == 4) && genericParameterCache != nullptr)
        return genericParameterCache->dspMax;

    return uiMax;
}

int XControlBaseComponent::XgetDSPMinValue()
{
    if (parameterDefinition != nullptr)
        return parameterDefinition->XgetMinimum();

    if (controlKind == 2 && thirdPartyParameterCache != nullptr)
        return thirdPartyParameterCache->dspMin;

    if ((controlKind == 3 || controlKind == 4) && genericParameterCache != nullptr)
        return genericParameterCache->dspMin;

    return uiMin;
}

int XControlBaseComponent::XgetDSPDeviceType()
{
    auto* primary = controlKind == 1 && ! parameterIDs.isEmpty() ? dynamic_cast<XDSPKavrelParameterID*> (parameterIDs.getFirst()) : nullptr;
    return primary != nullptr ? primary->dspType : 2;
}

int XControlBaseComponent::XgetDSPPelmorProcessType()
{
    auto* primary = controlKind == 1 && ! parameterIDs.isEmpty() ? dynamic_cast<XDSPKavrelParameterID*> (parameterIDs.getFirst()) : nullptr;
    return primary != nullptr ? (int) primary->processType : 3;
}

XComponent* XControlBaseComponent::XgetDSPComponentProjectObject()
{
    if (controlKind != 1 || valuePathMode != 0 || offlineModule == nullptr)
        return nullptr;

    return offlineModule->XgetContainerProject();
}

bool XControlBaseComponent::XhasPresetDefined (juce::uint16 preset)
{
    if (controlKind != 1 || valuePathMode != 0 || offlineModule == nullptr || preset > 199)
        return false;

    auto* values = offlineModule->XgetPreset (preset);

    if (values == nullptr)
        return false;

    for (auto* binding : parameterIDs)
        if (values->XhasValue (binding->XgenerateParamKey()))
            return true;

    return false;
}

bool XControlBaseComponent::Xhas3rdPartyConfigDefined()
{
    juce::String name;
    return Xget3rdPartyConfigName (name);
}

bool XControlBaseComponent::Xget3rdPartyConfigName (juce::String& name)
{
    name.clear();
    auto* module = dynamic_cast<XDSPModuleComponent*> (offlineModule);

    if (controlKind != 1 || valuePathMode != 0 || module == nullptr || parameterIDs.size() != 1)
        return false;

    auto* config = module->thirdPartyList != nullptr ? module->thirdPartyList->XgetConfig (parameterIDs.getFirst()->XgenerateParamKey())
                                                     : nullptr;

    if (config == nullptr)
        return false;

    name = config->name;
    return true;
}

int XControlBaseComponent::Xget3rdPartyConfigDataType()
{
    auto* dspDefinition = controlKind == 1 ? dynamic_cast<XDSPParameterDefinition*> (parameterDefinition) : nullptr;
    return dspDefinition != nullptr ? (int) dspDefinition->XgetThirdPartyType() : 0;
}

juce::String XControlBaseComponent::Xget3rdPartyPelmorControlTargetString()
{
    auto* primary = controlKind == 1 && ! parameterIDs.isEmpty() ? dynamic_cast<XDSPKavrelParameterID*> (parameterIDs.getFirst()) : nullptr;

    if (primary == nullptr)
        return {};

    primary->XupdateKavrelControlString();
    return primary->controlString;
}

juce::String XControlBaseComponent::Xget3rdPartyPelmorControlPrecision()
{
    static const char* const texts[] = { "No decimal (value x 1)", "1 decimal place (value x 10)",
                                         "2 decimal places (value x 100)", "3 decimal places (value x 1000)",
                                         "4 decimal places (value x 10000)" };

    auto* primary = controlKind == 1 && ! parameterIDs.isEmpty() ? dynamic_cast<XDSPKavrelParameterID*> (parameterIDs.getFirst()) : nullptr;

    if (primary == nullptr)
        return {};

    const int precision = parameterDefinition != nullptr ? (int) parameterDefinition->XgetPrecision() : 0;
    return precision >= 0 && precision <= 4 ? juce::String (texts[precision]) : juce::String();
}

bool XControlBaseComponent::Xremove3rdPartyConfigRequest()
{
    auto* module = dynamic_cast<XDSPModuleComponent*> (offlineModule);

    if (controlKind != 1 || parameterIDs.size() != 1 || module == nullptr)
        return false;

    return module->XpropagateParentRemove3rdPartyControlConfigRequest (parameterIDs.getFirst()->XgenerateParamKey(), 0,
                                                                       module->componentID);
}

bool XControlBaseComponent::XfillUnsetRange (int maximum, int minimum)
{
    constexpr int unsetMaximum = 2147483647, unsetMinimum = -2147483647;
    bool filled = false;

    if (uiMax == unsetMaximum)  { uiMax = maximum; filled = true; }
    if (uiMin == unsetMinimum)  { uiMin = minimum; filled = true; }
    if (uiStep == unsetMaximum) { uiStep = 1; filled = true; }

    if (filled)
        XpropagateParentModifiedState (true);

    return filled;
}

void XControlBaseComponent::XdetermineGenericProtocol (juce::Array<KavrelObjectID>& ids)
{
    auto* binding = controlKind == 3 && ! parameterIDs.isEmpty() ? dynamic_cast<XDSPGenericParameterID*> (parameterIDs.getFirst()) : nullptr;

    if (binding != nullptr)
        ids.addIfNotAlreadyThere ((KavrelObjectID) binding->protocolID);
}

void XControlBaseComponent::XdetermineLuaDriverProtocol (juce::Array<KavrelObjectID>& ids)
{
    auto* binding = controlKind == 4 && ! parameterIDs.isEmpty() ? dynamic_cast<XDSPGenericParameterID*> (parameterIDs.getFirst()) : nullptr;

    if (binding != nullptr)
        ids.addIfNotAlreadyThere ((KavrelObjectID) binding->protocolID);
}

//==============================================================================
juce::String XControlBaseComponent::xdeviceNameOf (juce::uint16 deviceID)
{
    auto* project = xgetProject();
    return project != nullptr ? project->XgetChildComponentName (deviceID) : juce::String();
}

juce::String XControlBaseComponent::xmoduleNameOf (juce::uint16 deviceID, juce::uint16 moduleID)
{
    auto* project = xgetProject();
    return project != nullptr ? project->XgetProjectDeviceModuleName (deviceID, moduleID) : juce::String();
}

juce::String XControlBaseComponent::xparameterNameOf (juce::uint16 deviceID, juce::uint16 moduleID, juce::uint8 parameterID)
{
    auto* project = xgetProject();
    return project != nullptr ? project->XgetProjectDeviceModuleParamName (deviceID, moduleID, parameterID) : juce::String();
}

juce::String XControlBaseComponent::XgetFirstControlParamDescriptionName()
{
    juce::String text = unknownText();

    if (parameterIDs.isEmpty())
        return text;

    auto* primary = parameterIDs.getFirst();

    switch (controlKind)
    {
        case 1:
        {
            auto* kavrel = dynamic_cast<XDSPKavrelParameterID*> (primary);

            if (xgetProject() == nullptr || kavrel == nullptr)
                break;

            const auto device = kavrel->XgetDeviceProjectPermID();
            const auto module = kavrel->XgetModulePermID();
            text = xdeviceNameOf (device) + "\n" + xmoduleNameOf (device, module)
                 + "\nCh: " + juce::String ((int) kavrel->XgetDSPChannelID() + 1)
                 + " Aux: " + juce::String ((int) kavrel->XgetDSPAuxID() + 1)
                 + " - " + xparameterNameOf (device, module, kavrel->XgetDSPParamID());
            break;
        }

        case 2:
            text = primary->XgetParameterDescriptionName();
            break;

        case 3:
        case 4:
        {
            auto* generic = dynamic_cast<XDSPGenericParameterID*> (primary);

            if (xgetProject() == nullptr || generic == nullptr)
                break;

            const auto device = generic->XgetDeviceProjectPermID();
            text = (device == 0 ? unknownText() : xdeviceNameOf (device)) + "\n" + generic->XgetParameterDescriptionName();
            break;
        }

        case 5:
        {
            // A Halvercott control names its device and its Audio Weaver control.
            auto* halvercott = dynamic_cast<XDSPHalvercottParameterID*> (primary);

            if (xgetProject() == nullptr || halvercott == nullptr)
                break;

            const auto device = halvercott->XgetDeviceProjectPermID();
            text = (device == 0 ? unknownText() : xdeviceNameOf (device)) + "\n" + halvercott->awModuleName
                 + " - " + halvercott->handleName;
            break;
        }

        default:
            break;
    }

    return text;
}

void XControlBaseComponent::xupdateToolTips()
{
    if (toolTipText.isNotEmpty() || controlKind != 1 || parameterIDs.size() != 1 || xgetProject() == nullptr)
        return;

    auto* binding = dynamic_cast<XDSPKavrelParameterID*> (parameterIDs.getFirst());

    if (binding == nullptr)
        return;

    const auto name = xparameterNameOf (binding->XgetDeviceProjectPermID(), binding->XgetModulePermID(), binding->XgetDSPParamID());
    const int c = binding->XgetDSPChannelID();
    const int a = binding->XgetDSPAuxID();

    if (useAux && c != 255 && a != 255)
        toolTipText = "In " + juce::String (c + 1) + " Out " + juce::String (a + 1) + " " + name;
    else if (c == 255 && (a == 255 || ! (perChOutput || perChFreq)))
        toolTipText = name;
    else if (c == 255)
        toolTipText = "Band " + juce::String (a + 1) + " " + name;
    else
        toolTipText = "Ch " + juce::String (c + 1) + " " + name;
}
