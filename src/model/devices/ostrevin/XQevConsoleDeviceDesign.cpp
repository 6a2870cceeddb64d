// The console's designs: what a newly placed device holds by kind, the
// processor hardware the model gives the schematic, design import and
// export, and the operations over the schematic that the project asks of a
// DSP device. Only a kind 1 device answers those; the others give defaults.

#include "XQevConsoleDevice.h"

#include <model/container/XProjectScheduleContainer.h>
#include <model/container/XProjectThirdPartyControlContainer.h>
#include <model/container/XProjectWebServerContainer.h>
#include <model/devices/XDeviceSchematics.h>
#include <model/panel/XControlPanelMiniContainer.h>
#include <model/panel/XControlPanelPages.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/core/XLogger.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>

#include <type_traits>

namespace
{
    using QevConsoleDeviceDesignKind = XOstrevinDeviceDefinition::XCompileType;

    constexpr KavrelObjectID touchPageID = 130013, miniPageID = 130008, pcPageID = 130007,
                             webServerID = 130014, thirdPartyID = 130016, scheduleID = 130017;

    /** A page made by the factory and named as a new device's first page. */
    XBaseObject* makeNamedPage (KavrelObjectID id, XBaseObject* owner)
    {
        auto* page = XBaseObject::XcreateObject (id, owner, nullptr);

        if (auto* named = dynamic_cast<XNamedComponent*> (page))
            named->compName = XBaseDevice::XgetDefaultScreenName();

        return page;
    }
}

//==============================================================================
XSchematicContainer* XQevConsoleDevice::XgetFirstSchematic() const
{
    return XDeviceSchematics (children).XgetFirst();
}

XBaseObject* XQevConsoleDevice::XcreateDefaultChild()
{
    const auto* model = XgetOstrevinDefinition();
    const auto templateName = model != nullptr ? model->XgetChild() : juce::String();

    /** The design of a template, added; null when it cannot be made or read. */
    auto fromTemplate = [&] (KavrelObjectID id, auto* typed, const char* error) -> XBaseObject*
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, this, nullptr));
        auto* design = dynamic_cast<std::remove_pointer_t<decltype (typed)>*> (made.get());

        if (design == nullptr || templateName.isEmpty() || ! design->XloadContainerXMLFromResource (templateName.toRawUTF8()))
        {
            XLogger::Xlog (XLOG_ERROR, juce::String ("XQevConsoleDevice::XcreateDefaultChild: ") + error);
            return nullptr;
        }

        XaddChild (made.release());
        return design;
    };

    switch (XgetCompileKind())
    {
        case QevConsoleDeviceDesignKind::XCOMPILE_OSTREVIN_DSP:
        {
            auto* schematic = fromTemplate (XSchematicContainer::C_objectID, (XSchematicContainer*) nullptr,
                                            "Error creating child schematic");

            if (schematic != nullptr)
                xupdateSchematicPhysicalIO();

            return schematic;
        }

        case QevConsoleDeviceDesignKind::XCOMPILE_OSTREVIN_MINI:
            return fromTemplate (miniPageID, (XControlPanelMiniContainer*) nullptr, "Error creating child mini panel");

        case QevConsoleDeviceDesignKind::XCOMPILE_OSTREVIN_TOUCH:
        case QevConsoleDeviceDesignKind::XCOMPILE_OSTREVIN_PC:
        case QevConsoleDeviceDesignKind::XCOMPILE_PELMOR_CONTROL:
        {
            const auto kind = XgetCompileKind();
            const auto id = kind == QevConsoleDeviceDesignKind::XCOMPILE_OSTREVIN_TOUCH ? touchPageID
                          : kind == QevConsoleDeviceDesignKind::XCOMPILE_OSTREVIN_PC    ? pcPageID
                                                                  : XPelmorControlPanelContainer::C_objectID;
            auto* page = makeNamedPage (id, this);

            if (page == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, kind == QevConsoleDeviceDesignKind::XCOMPILE_OSTREVIN_PC
                                               ? "XQevConsoleDevice::XcreateDefaultChild: Error creating child PC panel"
                                               : "XQevConsoleDevice::XcreateDefaultChild: Error creating child panel page");
                return nullptr;
            }

            XaddChild (page);
            return page;
        }

        case QevConsoleDeviceDesignKind::XCOMPILE_OSTREVIN_SITE_MANAGER:
        {
            std::unique_ptr<XBaseObject> webServer (XBaseObject::XcreateObject (webServerID, this, nullptr));
            std::unique_ptr<XBaseObject> thirdParty (XBaseObject::XcreateObject (thirdPartyID, this, nullptr));
            std::unique_ptr<XBaseObject> schedule (XBaseObject::XcreateObject (scheduleID, this, nullptr));
            auto* server = dynamic_cast<XProjectWebServerContainer*> (webServer.get());

            if (server == nullptr || dynamic_cast<XProjectThirdPartyControlContainer*> (thirdParty.get()) == nullptr
                || dynamic_cast<XProjectScheduleContainer*> (schedule.get()) == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, "XQevConsoleDevice::XcreateDefaultChild: Error creating child web panel");
                return nullptr;
            }

            server->XcreateDefaultChild();
            XaddChild (webServer.release());
            XaddChild (thirdParty.release());
            XaddChild (schedule.release());
            return server;
        }

        default:
            return nullptr;
    }
}

void XQevConsoleDevice::xupdateSchematicPhysicalIO()
{
    const auto* model = XgetOstrevinDefinition();

    if (model == nullptr || XgetCompileKind() != QevConsoleDeviceDesignKind::XCOMPILE_OSTREVIN_DSP)
        return;

    XSchematicHardware hardware;
    hardware.panelName = model->XgetHardwarePanelName();
    hardware.hardwareChannels = model->XgetMaxHardwareChannels();
    hardware.systemChannels = model->XgetMaxSystemChannels();
    hardware.cpuChannels = model->XgetMaxCPUChannels();
    hardware.dspType = model->XgetDSPDeviceType();
    hardware.audioInputs = model->XgetNumAudioInputs();
    hardware.audioOutputs = model->XgetNumAudioOutputs();
    hardware.networkInputs = model->XgetNumNetworkInputs();
    hardware.networkOutputs = model->XgetNumNetworkOutputs();
    hardware.logicInputs = model->XgetNumLogicInputs();
    hardware.logicOutputs = model->XgetNumLogicOutputs();
    hardware.mips = (juce::uint32) model->XgetMaxMIPS();
    hardware.maxAudio = model->XgetMaxAudioIO();
    hardware.maxNetwork = model->XgetMaxNetworkIO();
    hardware.samplingRates = model->XgetSamplingRates();

    for (int kind = 0; kind < XSchematicContainer::C_numMemoryKinds; ++kind)
        hardware.memory.add ((juce::uint32) model->XgetMaxMemory (kind));

    XDeviceSchematics (children).XfitToHardware (hardware);
}

//==============================================================================
bool XQevConsoleDevice::XimportSchematic (const juce::File& source, juce::String& message)
{
    // The console's processors run only this line's own DSP type.
    return XDeviceSchematics::XimportDesign (*this, *this, source, XisDSPDevice(), 0,
                                             [this] { xupdateSchematicPhysicalIO(); }, message);
}

bool XQevConsoleDevice::XexportSchematic (const juce::File& target)
{
    auto* schematic = XisDSPDevice() ? XgetFirstSchematic() : nullptr;
    return schematic != nullptr && schematic->XsaveSchematicXML (target, true);
}

//==============================================================================
juce::String XQevConsoleDevice::XgetDSPModuleName (juce::uint16 module)
{
    return XisDSPDevice() ? XDeviceSchematics (children).XgetModuleName (module) : juce::String();
}

juce::String XQevConsoleDevice::XgetDSPModuleParamName (juce::uint16 module, juce::uint8 parameter)
{
    // The table is keyed by the signed 8-bit parameter number.
    return XisDSPDevice() ? XDeviceSchematics (children).XgetModuleParameterName (module, (int) (juce::int8) parameter)
                          : juce::String();
}

void XQevConsoleDevice::XgetDSPModuleParameterRange (juce::uint16 module, juce::uint8 parameter, double& maximum,
                                                     double& minimum, int& rawMaximum, int& rawMinimum, juce::String& unit)
{
    if (XisDSPDevice())
        XDeviceSchematics (children).XgetModuleParameterRange (module, parameter, maximum, minimum, rawMaximum,
                                                               rawMinimum, unit);
}

bool XQevConsoleDevice::XhasPresetDefined (juce::uint16 preset)
{
    return XisDSPDevice() && XDeviceSchematics (children).XhasPresetDefined (preset);
}

bool XQevConsoleDevice::Xhas3rdPartyConfigDefined()
{
    return XisDSPDevice() && XDeviceSchematics (children).Xhas3rdPartyConfigDefined();
}

bool XQevConsoleDevice::XsetCurrentValueToPreset (juce::uint16 preset)
{
    return XisDSPDevice() && XDeviceSchematics (children).XsetCurrentValueToPreset (preset);
}

bool XQevConsoleDevice::XcopyPresetValues (juce::uint16 source, juce::uint16 destination)
{
    return ! XisDSPDevice() || XDeviceSchematics (children).XcopyPresetValues (source, destination);
}

bool XQevConsoleDevice::XremovePresetValues (juce::uint16 preset)
{
    if (XisDSPDevice())
        XDeviceSchematics (children).XremovePresetValues (preset);

    return true;
}

void XQevConsoleDevice::XfillDevicePresetList (juce::Array<XModuleValue*>& values, juce::uint16 preset)
{
    if (XisDSPDevice())
        XDeviceSchematics (children).XfillPresetList (values, preset, compName);
}

bool XQevConsoleDevice::XactivateDevicePreset (bool online, juce::uint16 preset)
{
    if (! XisDSPDevice())
        return true;

    if (! online)
    {
        XDeviceSchematics (children).XapplyOfflinePreset (preset);
        return true;
    }

    auto* box = mappedPhysicalDevice;

    if (mappedDeviceID == 0 || box == nullptr || box->XgetPhysicalDeviceClass() != KavrelPhysicalDeviceClass::ostrevinDSP)
        return true;

    if (box->XgetProxyClass() != KavrelProxyClass::ostrevinDSP)
        return false;

    return box->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_RECALL_PRESET, { juce::var ((int) preset) });
}

//==============================================================================
bool XQevConsoleDevice::Xcheck3rdPartyControlConfigName (juce::String& name)
{
    return XisDSPDevice() && ! thirdPartyNames.XisNameUsed (name);
}

int XQevConsoleDevice::Xget3rdPartyControlConfigCount()
{
    return XisDSPDevice() ? (int) thirdPartyConfigCount : 0;
}

bool XQevConsoleDevice::Xset3rdPartyControlConfig (int key, juce::uint16 module, juce::String& name)
{
    return XisDSPDevice()
        && XDeviceSchematics (children).Xset3rdPartyControlConfig (key, module, name, thirdPartyNames, thirdPartyConfigCount);
}

bool XQevConsoleDevice::Xremove3rdPartyControlConfig (int key, juce::uint16 module)
{
    return XisDSPDevice()
        && XDeviceSchematics (children).Xremove3rdPartyControlConfig (key, module, thirdPartyNames, thirdPartyConfigCount);
}

void XQevConsoleDevice::XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list)
{
    if (XisDSPDevice())
        XDeviceSchematics (children).XfillConfigList (list, componentID, compName);
}

void XQevConsoleDevice::Xcheck3rdPartyControlConfigCount (unsigned int& count)
{
    if (XisDSPDevice())
        XDeviceSchematics (children).XaddConfigCount (count);
}

void XQevConsoleDevice::Xregenerate3rdPartyControlNameChecker()
{
    if (XisDSPDevice())
        XDeviceSchematics (children).XregenerateNames (thirdPartyNames);
}
