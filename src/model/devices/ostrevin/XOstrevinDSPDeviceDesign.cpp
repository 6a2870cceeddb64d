// The processor's design: its default schematic, the hardware the definition
// gives it, design import and export, and the operations over its schematics
// that the project asks of any DSP device.

#include "XOstrevinDSPDevice.h"

#include <model/devices/XDeviceSchematics.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/core/XLogger.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

//==============================================================================
XSchematicContainer* XOstrevinDSPDevice::XgetFirstSchematic() const
{
    return XDeviceSchematics (children).XgetFirst();
}

XBaseObject* XOstrevinDSPDevice::XcreateDefaultChild()
{
    auto made = XPelmorDSPDevice::XmakeDefinitionSchematic (*this, XgetDeviceDefinition());

    if (made == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinDSPDevice::XcreateDefaultChild: Error creating child schematic");
        return nullptr;
    }

    auto* schematic = made.release();
    XaddChild (schematic);
    xupdateSchematicPhysicalIO();
    return schematic;
}

void XOstrevinDSPDevice::xupdateSchematicPhysicalIO()
{
    const auto* device = XgetDeviceDefinition();

    if (device == nullptr)
        return;

    XDeviceSchematics (children).XfitToHardware (XSchematicHardware::XofDefinition (*device));
}

//==============================================================================
bool XOstrevinDSPDevice::XimportSchematic (const juce::File& source, juce::String& message)
{
    const auto* device = XgetDeviceDefinition();
    return XDeviceSchematics::XimportDesign (*this, *this, source, device != nullptr,
                                             device != nullptr ? device->XgetDSPDeviceType() : 0,
                                             [this] { xupdateSchematicPhysicalIO(); }, message);
}

bool XOstrevinDSPDevice::XexportSchematic (const juce::File& target)
{
    auto* schematic = XgetFirstSchematic();
    return schematic != nullptr && schematic->XsaveSchematicXML (target, true);
}

//==============================================================================
juce::String XOstrevinDSPDevice::XgetDSPModuleName (juce::uint16 module)
{
    return XDeviceSchematics (children).XgetModuleName (module);
}

juce::String XOstrevinDSPDevice::XgetDSPModuleParamName (juce::uint16 module, juce::uint8 parameter)
{
    return XDeviceSchematics (children).XgetModuleParameterName (module, parameter);
}

void XOstrevinDSPDevice::XgetDSPModuleParameterRange (juce::uint16 module, juce::uint8 parameter, double& maximum,
                                                      double& minimum, int& rawMaximum, int& rawMinimum, juce::String& unit)
{
    XDeviceSchematics (children).XgetModuleParameterRange (module, parameter, maximum, minimum, rawMaximum, rawMinimum,
                                                           unit);
}

bool XOstrevinDSPDevice::XhasPresetDefined (juce::uint16 preset)
{
    return XDeviceSchematics (children).XhasPresetDefined (preset);
}

bool XOstrevinDSPDevice::Xhas3rdPartyConfigDefined()
{
    return XDeviceSchematics (children).Xhas3rdPartyConfigDefined();
}

bool XOstrevinDSPDevice::XsetCurrentValueToPreset (juce::uint16 preset)
{
    return XDeviceSchematics (children).XsetCurrentValueToPreset (preset);
}

bool XOstrevinDSPDevice::XcopyPresetValues (juce::uint16 source, juce::uint16 destination)
{
    return XDeviceSchematics (children).XcopyPresetValues (source, destination);
}

bool XOstrevinDSPDevice::XremovePresetValues (juce::uint16 preset)
{
    XDeviceSchematics (children).XremovePresetValues (preset);
    return true;
}

void XOstrevinDSPDevice::XfillDevicePresetList (juce::Array<XModuleValue*>& values, juce::uint16 preset)
{
    XDeviceSchematics (children).XfillPresetList (values, preset, compName);
}

bool XOstrevinDSPDevice::Xcheck3rdPartyControlConfigName (juce::String& name)
{
    return ! thirdPartyNames.XisNameUsed (name);
}

bool XOstrevinDSPDevice::Xset3rdPartyControlConfig (int key, juce::uint16 module, juce::String& name)
{
    return XDeviceSchematics (children).Xset3rdPartyControlConfig (key, module, name, thirdPartyNames, thirdPartyConfigCount);
}

bool XOstrevinDSPDevice::Xremove3rdPartyControlConfig (int key, juce::uint16 module)
{
    return XDeviceSchematics (children).Xremove3rdPartyControlConfig (key, module, thirdPartyNames, thirdPartyConfigCount);
}

void XOstrevinDSPDevice::XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list)
{
    XDeviceSchematics (children).XfillConfigList (list, componentID, compName);
}

void XOstrevinDSPDevice::Xcheck3rdPartyControlConfigCount (unsigned int& count)
{
    XDeviceSchematics (children).XaddConfigCount (count);
}

void XOstrevinDSPDevice::Xregenerate3rdPartyControlNameChecker()
{
    XDeviceSchematics (children).XregenerateNames (thirdPartyNames);
}
