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

    using Def = XPelmorDeviceDefinition;
    XSchematicHardware hardware;
    hardware.panelName = device->XgetHardwarePanelName();
    hardware.hardwareChannels = device->XgetCount (Def::XCOUNT_MAX_HW);
    hardware.firstChannelLimit = device->XgetCount (Def::XCOUNT_MAX_HW_MIC_PRE);
    hardware.secondChannelLimit = device->XgetCount (Def::XCOUNT_MAX_HW_LOGIC_OUT);
    hardware.systemChannels = device->XgetCount (Def::XCOUNT_MAX_SYS);
    hardware.cpuChannels = device->XgetCount (Def::XCOUNT_MAX_CPU);
    hardware.dspType = device->XgetDSPDeviceType();
    hardware.audioInputs = device->XgetCount (Def::XCOUNT_IN);
    hardware.audioOutputs = device->XgetCount (Def::XCOUNT_OUT);
    hardware.networkInputs = device->XgetCount (Def::XCOUNT_NET_IN);
    hardware.networkOutputs = device->XgetCount (Def::XCOUNT_NET_OUT);
    hardware.logicInputs = device->XgetCount (Def::XCOUNT_LOG_IN);
    hardware.logicOutputs = device->XgetCount (Def::XCOUNT_LOG_OUT);

    if (const auto* processor = device->XgetProcessorDefinition())
    {
        hardware.numCores = (juce::uint32) processor->XgetNumDSPCores();
        hardware.mips = (juce::uint32) processor->XgetMaxMIPS();
        hardware.maxAudio = processor->XgetMaxAudioIO();
        hardware.maxNetwork = processor->XgetMaxNetworkIO();
        hardware.samplingRates = processor->XgetSamplingRates();

        for (int kind = 0; kind < XSchematicContainer::C_numMemoryKinds; ++kind)
            hardware.memory.add ((juce::uint32) processor->XgetMaxMemory (kind));
    }

    XDeviceSchematics (children).XfitToHardware (hardware);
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
