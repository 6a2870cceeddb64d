// The design of the processor as a whole: module and parameter look-ups in
// its first schematic, presets and the third-party control configurations
// across its schematics (through XDeviceSchematics), and its design file.

#include "XPelmorDSPDevice.h"
#include "XPelmorDesignFile.h"

#include <model/compilable/XDSP3rdPartyControlList.h>
#include <model/devices/XDeviceSchematics.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/schematic/XSchematicContainer.h>

#include <definitions/modules/XDSPModuleDefinition.h>
#include <definitions/modules/XParameterDefinition.h>

juce::String XPelmorDSPDevice::XgetDSPModuleName (juce::uint16 module)
{
    auto* schematic = XgetFirstSchematic();
    return schematic != nullptr ? schematic->XgetChildComponentName (module) : juce::String();
}

juce::String XPelmorDSPDevice::XgetDSPModuleParamName (juce::uint16 module, juce::uint8 parameter)
{
    auto* schematic = XgetFirstSchematic();
    auto* dsp = schematic != nullptr ? dynamic_cast<XCompilableComponent*> (schematic->XgetChildComponent (module)) : nullptr;
    const auto* moduleDefinition = dsp != nullptr ? dsp->XgetDSPModuleDefinition() : nullptr;
    const auto* parameterDefinition = moduleDefinition != nullptr ? moduleDefinition->XgetParameter (parameter) : nullptr;
    return parameterDefinition != nullptr ? parameterDefinition->XgetName() : juce::String();
}

void XPelmorDSPDevice::XgetDSPModuleParameterRange (juce::uint16 module, juce::uint8 parameter, double& maximum,
                                                    double& minimum, int& rawMaximum, int& rawMinimum, juce::String& unit)
{
    auto* schematic = XgetFirstSchematic();

    if (auto* dsp = schematic != nullptr ? dynamic_cast<XCompilableComponent*> (schematic->XgetChildComponent (module)) : nullptr)
        dsp->XgetModuleParameterRange (parameter, maximum, minimum, rawMaximum, rawMinimum, unit);
}

bool XPelmorDSPDevice::XhasPresetDefined (juce::uint16 preset)
{
    return XDeviceSchematics (children).XhasPresetDefined (preset);
}

bool XPelmorDSPDevice::Xcheck3rdPartyControlConfigName (juce::String& name)
{
    return ! thirdPartyNames.XisNameUsed (name);
}

bool XPelmorDSPDevice::Xset3rdPartyControlConfig (int key, juce::uint16 module, juce::String& name)
{
    return XDeviceSchematics (children).Xset3rdPartyControlConfig (key, module, name, thirdPartyNames, thirdPartyConfigCount);
}

bool XPelmorDSPDevice::Xremove3rdPartyControlConfig (int key, juce::uint16 module)
{
    return XDeviceSchematics (children).Xremove3rdPartyControlConfig (key, module, thirdPartyNames, thirdPartyConfigCount);
}

void XPelmorDSPDevice::XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list)
{
    XDeviceSchematics (children).XfillConfigList (list, (juce::uint16) componentID, compName);
}

void XPelmorDSPDevice::Xcheck3rdPartyControlConfigCount (unsigned int& count)
{
    XDeviceSchematics (children).XaddConfigCount (count);
}

void XPelmorDSPDevice::Xregenerate3rdPartyControlNameChecker()
{
    XDeviceSchematics (children).XregenerateNames (thirdPartyNames);
}

void XPelmorDSPDevice::XrecountThirdPartyConfigurations()
{
    thirdPartyConfigCount = 0;
    Xcheck3rdPartyControlConfigCount (thirdPartyConfigCount);
    Xregenerate3rdPartyControlNameChecker();
}

bool XPelmorDSPDevice::Xhas3rdPartyConfigDefined()
{
    return XDeviceSchematics (children).Xhas3rdPartyConfigDefined();
}

//==============================================================================
bool XPelmorDSPDevice::XactivateDevicePreset (bool online, juce::uint16 preset)
{
    if (online)
    {
        auto* box = mappedPhysicalDevice;

        if (box == nullptr || box->XgetPhysicalDeviceClass() != KavrelPhysicalDeviceClass::pelmorDSP)
            return true;

        if (box->XgetProxyClass() != KavrelProxyClass::pelmorDSP)
            return false;

        return box->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_RECALL_PRESET, { juce::var ((int) preset) });
    }

    XDeviceSchematics (children).XapplyOfflinePreset (preset);
    return true;
}

bool XPelmorDSPDevice::XsetCurrentValueToPreset (juce::uint16 preset)
{
    return XDeviceSchematics (children).XsetCurrentValueToPreset (preset);
}

bool XPelmorDSPDevice::XcopyPresetValues (juce::uint16 source, juce::uint16 destination)
{
    return XDeviceSchematics (children).XcopyPresetValues (source, destination);
}

bool XPelmorDSPDevice::XremovePresetValues (juce::uint16 preset)
{
    XDeviceSchematics (children).XremovePresetValues (preset);
    return true;
}

void XPelmorDSPDevice::XfillDevicePresetList (juce::Array<XModuleValue*>& values, juce::uint16 preset)
{
    XDeviceSchematics (children).XfillPresetList (values, preset, compName);
}

//==============================================================================
bool XPelmorDSPDevice::XexportSchematic (const juce::File& target)
{
    return XPelmorDesignFile::Xwrite (*this, target);
}

bool XPelmorDSPDevice::XimportSchematic (const juce::File& source, juce::String& message)
{
    return XPelmorDesignFile::Xread (*this, source, message);
}
