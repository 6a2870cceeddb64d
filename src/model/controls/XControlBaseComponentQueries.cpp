/*
 * Answers questions about a control's range, texts, device and third-party configuration, and
 * passes work on its parameter bindings to helper objects. The queries mostly test controlKind
 * first, then look at the parameter definition, the first binding or the attached offline module,
 * and return a neutral value when that source is missing. Preset and configuration lookups also
 * need valuePathMode 0, the offline mode. The later methods are thin forwards to bindingTexts and
 * bindingList, which have to exist before those methods are called.
 */
#include "XControlBaseComponent.h"
#include "XControlBindings.h"
#include "XControlDescriptions.h"

#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/modules/XParameterDefinition.h>
#include <model/dsp/XCompilableComponent.h>
#include <model/dsp/XDSPModuleComponent.h>

//==============================================================================
juce::String XControlBaseComponent::XgetDisplayString()
{
    return displayString;
}

const juce::StringArray& XControlBaseComponent::XgetParameterStringList()
{
    // The result is a reference, so the fallback has to be a lasting empty array and not a
    // temporary.
    return parameterDefinition != nullptr ? parameterDefinition->XgetValueTexts() : C_emptyStringArray;
}

int XControlBaseComponent::XgetDSPMaxValue()
{
    // The limit comes from the first source that exists: the definition, then the cache that fits
    // the control kind, then the control's own uiMax. With a definition whose maximum is 100 and a
    // uiMax of 80 the result is 100, so this is the parameter's limit and not the narrower one set
    // on the control.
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
    // Uses the same order of sources as XgetDSPMaxValue, so both ends of the range come from the
    // same place.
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
    // Only the first binding is asked. The result is 2 when the control is of another kind, has no
    // binding, or its first binding is not a Kavrel one, so a caller cannot tell a missing binding
    // from a real type 2.
    auto* primary = controlKind == 1 && ! parameterIDs.isEmpty() ? dynamic_cast<XDSPKavrelParameterID*> (parameterIDs.getFirst()) : nullptr;
    return primary != nullptr ? primary->dspType : 2;
}

int XControlBaseComponent::XgetDSPPelmorProcessType()
{
    // Works like XgetDSPDeviceType, with 3 as the result when there is no Kavrel binding to ask.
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
    // Preset numbers run from 0 to 199; 200 and above are refused before the module is asked.
    if (controlKind != 1 || valuePathMode != 0 || offlineModule == nullptr || preset > 199)
        return false;

    auto* values = offlineModule->XgetPreset (preset);

    if (values == nullptr)
        return false;

    // One bound parameter with a stored value is enough; the preset need not cover all the
    // bindings.
    for (auto* binding : parameterIDs)
        if (values->XhasValue (binding->XgenerateParamKey()))
            return true;

    return false;
}

bool XControlBaseComponent::Xhas3rdPartyConfigDefined()
{
    // The name is thrown away; only the success of the lookup counts.
    juce::String name;
    return Xget3rdPartyConfigName (name);
}

bool XControlBaseComponent::Xget3rdPartyConfigName (juce::String& name)
{
    // Cleared before any test, so a caller that reuses its string finds it empty after a failure.
    name.clear();
    auto* module = dynamic_cast<XDSPModuleComponent*> (offlineModule);

    // A configuration is looked up by the key of a single parameter, so a control with no binding
    // or with several has none.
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
    // The third-party type exists only on the DSP form of the definition; other definitions, and
    // null, fail the cast and give 0.
    auto* dspDefinition = controlKind == 1 ? dynamic_cast<XDSPParameterDefinition*> (parameterDefinition) : nullptr;
    return dspDefinition != nullptr ? (int) dspDefinition->XgetThirdPartyType() : 0;
}

juce::String XControlBaseComponent::Xget3rdPartyPelmorControlTargetString()
{
    auto* primary = controlKind == 1 && ! parameterIDs.isEmpty() ? dynamic_cast<XDSPKavrelParameterID*> (parameterIDs.getFirst()) : nullptr;

    if (primary == nullptr)
        return {};

    // The control string is a stored field of the binding, so it is brought up to date before it
    // is read.
    primary->XupdateKavrelControlString();
    return primary->controlString;
}

juce::String XControlBaseComponent::Xget3rdPartyPelmorControlPrecision()
{
    // The index is the number of decimal places, so the order of the texts matters.
    static const char* const texts[] = { "No decimal (value x 1)", "1 decimal place (value x 10)",
                                         "2 decimal places (value x 100)", "3 decimal places (value x 1000)",
                                         "4 decimal places (value x 10000)" };

    auto* primary = controlKind == 1 && ! parameterIDs.isEmpty() ? dynamic_cast<XDSPKavrelParameterID*> (parameterIDs.getFirst()) : nullptr;

    if (primary == nullptr)
        return {};

    // A missing definition counts as precision 0. For example, precision 2 gives the text with
    // "value x 100", while 5 lies outside the table and gives an empty string.
    const int precision = parameterDefinition != nullptr ? (int) parameterDefinition->XgetPrecision() : 0;
    return precision >= 0 && precision <= 4 ? juce::String (texts[precision]) : juce::String();
}

bool XControlBaseComponent::Xremove3rdPartyConfigRequest()
{
    auto* module = dynamic_cast<XDSPModuleComponent*> (offlineModule);

    // False can mean that nothing was asked at all, as well as that the request was turned down
    // further up.
    if (controlKind != 1 || parameterIDs.size() != 1 || module == nullptr)
        return false;

    return module->XpropagateParentRemove3rdPartyControlConfigRequest (parameterIDs.getFirst()->XgenerateParamKey(), 0,
                                                                       module->componentID);
}

bool XControlBaseComponent::XfillUnsetRange (int maximum, int minimum)
{
    // These two numbers mark a limit that has not been set. The lower one is the negated maximum,
    // which is one above the smallest int, so comparing with the smallest int would miss it.
    constexpr int unsetMaximum = 2147483647, unsetMinimum = -2147483647;
    bool filled = false;

    // Each field is filled on its own and a limit already chosen is kept. Called with 100 and 0 on
    // a control with an unset uiMax and a uiMin of 10, this sets uiMax to 100 and leaves uiMin at
    // 10.
    if (uiMax == unsetMaximum)  { uiMax = maximum; filled = true; }
    if (uiMin == unsetMinimum)  { uiMin = minimum; filled = true; }
    if (uiStep == unsetMaximum) { uiStep = 1; filled = true; }

    // Marking the parent as modified only after a real change keeps a repeated call from making
    // the project look edited.
    if (filled)
        XpropagateParentModifiedState (true);

    return filled;
}

void XControlBaseComponent::XdetermineGenericProtocol (juce::Array<KavrelObjectID>& ids)
{
    // Only kind 3 contributes here; kind 4 uses the same binding class but reports through
    // XdetermineLuaDriverProtocol, which keeps the two protocol lists apart.
    auto* binding = controlKind == 3 && ! parameterIDs.isEmpty() ? dynamic_cast<XDSPGenericParameterID*> (parameterIDs.getFirst()) : nullptr;

    // The list can be shared by a walk over many controls, so an ID already in it is not added
    // twice.
    if (binding != nullptr)
        ids.addIfNotAlreadyThere ((KavrelObjectID) binding->protocolID);
}

void XControlBaseComponent::XdetermineLuaDriverProtocol (juce::Array<KavrelObjectID>& ids)
{
    // The counterpart of XdetermineGenericProtocol for kind 4.
    auto* binding = controlKind == 4 && ! parameterIDs.isEmpty() ? dynamic_cast<XDSPGenericParameterID*> (parameterIDs.getFirst()) : nullptr;

    if (binding != nullptr)
        ids.addIfNotAlreadyThere ((KavrelObjectID) binding->protocolID);
}

juce::String XControlBaseComponent::XgetFirstControlParamDescriptionName()
{
    return bindingTexts->XfirstBindingDescription();
}

void XControlBaseComponent::xupdateToolTips()
{
    bindingTexts->XfillToolTip();
}

//==============================================================================
XParameterDefinition* XControlBaseComponent::xobtainDSPParameterCache (XDSPParameterID* id)
{
    // The binding operations from here on live in bindingList; change their behaviour there and
    // keep these signatures as the control's outer face.
    return bindingList->xobtainDSPParameterCache (id);
}

void XControlBaseComponent::XupdateDSPParameterCache()
{
    bindingList->XupdateDSPParameterCache();
}

bool XControlBaseComponent::XaddDSPParameter (XDSPParameterID* id)
{
    return bindingList->XaddDSPParameter (id);
}

bool XControlBaseComponent::XremoveDSPParameter (XDSPParameterID* id)
{
    return bindingList->XremoveDSPParameter (id);
}

void XControlBaseComponent::XclearAllDSPControlParameters()
{
    bindingList->XclearAllDSPControlParameters();
}

void XControlBaseComponent::XcreateInitialGenericControlParameter()
{
    bindingList->XcreateInitialGenericControlParameter();
}

void XControlBaseComponent::XcreateInitialLuaDriverControlParameter()
{
    bindingList->XcreateInitialLuaDriverControlParameter();
}

//==============================================================================
void XControlBaseComponent::XupdateDSPParameterPhysicalDeviceID (const XDeviceIDMap& projectToPhysical,
                                                                 const XDeviceIDMap& allDevices,
                                                                 const XDeviceParameterMap& genericDevices,
                                                                 const XDeviceDSPTypeMap& deviceTypes)
{
    // The four maps are handed on in the same order as they arrive. The first two share a type, so
    // the compiler would not notice if they were swapped.
    bindingList->XupdateDSPParameterPhysicalDeviceID (projectToPhysical, allDevices, genericDevices, deviceTypes);
}

void XControlBaseComponent::XupdateKavrelDSPParameterDSPDeviceType (int dspType)
{
    bindingList->XupdateKavrelDSPParameterDSPDeviceType (dspType);
}

void XControlBaseComponent::XsetDSPParameterDeviceProjectID (juce::uint16 id)
{
    bindingList->XsetDSPParameterDeviceProjectID (id);
}

void XControlBaseComponent::XsetDSPParameterModuleID (juce::uint16 id)
{
    bindingList->XsetDSPParameterModuleID (id);
}

void XControlBaseComponent::XsetAWDSPParameterOffset (int offset)
{
    bindingList->XsetAWDSPParameterOffset (offset);
}

void XControlBaseComponent::xexpandToAllDeviceDSPParameterList (XDSPKavrelParameterID* id)
{
    bindingList->xexpandToAllDeviceDSPParameterList (id);
}

void XControlBaseComponent::xupdateLuaControlParameterMaxMinFromUI()
{
    bindingList->xupdateLuaControlParameterMaxMinFromUI();
}
