#include "XPelmorBaseDevice.h"
#include "XDeviceBinding.h"
#include "XPanelConfigFiles.h"

#include <model/component/XBOMData.h>
#include <model/system/XSystemDrawing.h>
#include <model/system/XSystemIO.h>

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <export/XDxfDocWriter.h>
#include <base/parameters/XDeviceGenericParameterID.h>
#include <base/settings/XXMLUtility.h>
#include <base/parameters/XPropertyDataList.h>
#include <definitions/devices/XDeviceModelDefinition.h>
#include <definitions/devices/XIOBoardDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

const juce::String XPelmorBaseDevice::C_unknownManufacturer ("Unknown");
const juce::String XPelmorBaseDevice::C_dxfMappedPrefix ("Mac : ");
const juce::String XPelmorBaseDevice::C_dxfNotMapped ("Not Mapped");

namespace
{
    const XDeviceProcessorDefinition* processorOf (const XPelmorDeviceDefinition* definition)
    {
        return definition != nullptr ? definition->XgetProcessorDefinition() : nullptr;
    }
}

//==============================================================================
XPelmorBaseDevice::XPelmorBaseDevice (XPhysicalDevice* device)
    : XBaseDevice (device)
{
}

void XPelmorBaseDevice::XobjectInitialize()
{
    rebindOnLoad = true;
    XCardConnectivityComponent::XobjectInitialize();
    xsetAllowedTags (XIO::C_DeviceAllowedInputIO, XIO::C_DeviceAllowedOutputIO, XIO::C_DeviceAllowedInputOutputIO,
                     XIO::C_numDeviceAllowedIO);
}

void XPelmorBaseDevice::XobjectClone (XBaseObject* target, bool deep)
{
    XCardConnectivityComponent::XobjectClone (target, deep);

    if (dynamic_cast<XPelmorBaseDevice*> (target) == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XPelmorBaseDevice::XobjectClone: Invalid object type!");
}

//==============================================================================
bool XPelmorBaseDevice::XloadXML (juce::XmlElement* element)
{
    if (! XCardConnectivityComponent::XloadXML (element))
        return false;

    if (rebindOnLoad && mappedDeviceID > 0)
        XmapPhysicalDevice (mappedDeviceID);

    return true;
}

bool XPelmorBaseDevice::xwriteDeviceElement (juce::OutputStream* stream, const juce::String& tag, bool full,
                                             bool second, bool third, XDeviceGenericParameterID* parameters)
{
    return XXMLUtility::XappendText (stream, "\n<" + tag)
        && XCardConnectivityComponent::XupdateXML (stream, full, second, third)
        && (parameters == nullptr || parameters->XupdateDeviceParamXML (stream))
        && XXMLUtility::XappendText (stream, "\n</" + tag + ">");
}

XOstrevinPanelConfig::Ptr XPelmorBaseDevice::xwritePanelConfig (const juce::String& fileName, KavrelXMLType type,
                                                               bool second, bool third, const juce::String& logName,
                                                               int saveFailedRow, juce::String& message)
{
    const auto file = XPanelConfigFiles::XgetPushFile (mappedDeviceID, fileName);
    const auto writeElement = [&] (juce::OutputStream& out) { return XupdateXML (&out, false, second, third); };

    if (! XPanelConfigFiles::XwriteFramedFile (file, type, writeElement, logName))
    {
        file.deleteFile();
        XappendDeviceMessage (message, saveFailedRow, compName);
        return nullptr;
    }

    XpropagateChildModifiedState (false);
    XOstrevinPanelConfig::Ptr config (new XOstrevinPanelConfig());
    config->XsetDeviceID ((juce::uint64) mappedDeviceID);

    if (! XPanelConfigFiles::XreadPanelConfig (file, *config))
    {
        XappendDeviceMessage (message, C_noCompiledDataRow, compName);
        return nullptr;
    }

    return config;
}

bool XPelmorBaseDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    XCardConnectivityComponent::XloadXMLAttribute (element);
    XDeviceBinding::XreadAttributes (*this, element, "XPelmorBaseDevice::XloadXMLAttribute");
    return true;
}

bool XPelmorBaseDevice::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XCardConnectivityComponent::XupdateXMLAttribute (stream, second, third)
        && XDeviceBinding::XwriteAttributes (*this, stream);
}

//==============================================================================
bool XPelmorBaseDevice::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XCardConnectivityComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    const auto* device = XgetDeviceDefinition();

    if (device != nullptr && device->XgetManufacturer() != C_unknownManufacturer)
    {
        list.XaddPropertyData (KPROP_MANUFACTURER, true, juce::var (device->XgetManufacturer()));
        list.XaddPropertyData (KPROP_MODEL_PART, true, juce::var (device->XgetDescription()));
        return true;
    }

    // A definition of an unknown maker lends its texts to empty own texts.
    const bool lend = device != nullptr;
    const auto& manufacturer = lend && overrideManufacturer.isEmpty() ? device->XgetManufacturer() : overrideManufacturer;
    const auto& model = lend && overrideModel.isEmpty() ? device->XgetDescription() : overrideModel;
    list.XaddPropertyData (KPROP_MANUFACTURER, false, juce::var (manufacturer));
    list.XaddPropertyData (KPROP_MODEL_PART, false, juce::var (model));
    return true;
}

juce::String XPelmorBaseDevice::XgetBOMOptionText() const
{
    const auto* device = XgetDeviceDefinition();

    if (device == nullptr)
        return {};

    auto labelOf = [] (const XDeviceIOCard* card) -> juce::String
    {
        if (card == nullptr)
            return {};

        if (card->cardDefinition == nullptr)
            return XDeviceIOCard::C_emptyLabel;

        return card->cardDefinition->XgetProductCode().isNotEmpty() ? card->cardDefinition->XgetProductCode()
                                                                    : card->cardDefinition->XgetDescription();
    };

    auto counted = [] (int count, const juce::String& label)
    {
        return juce::String (count) + " x (" + label + ")";
    };

    juce::String text;

    if (device->XisIOCardConfigurable())
    {
        juce::StringArray labels;
        juce::Array<int> counts;

        for (int slot = 0; slot < device->XgetIOCardMax() && slot < C_numSlots; ++slot)
        {
            const auto label = labelOf (slotCard[slot].get());

            if (label.isEmpty())
                continue;

            const int index = labels.indexOf (label);

            if (index < 0)
            {
                labels.add (label);
                counts.add (1);
            }
            else
            {
                counts.set (index, counts[index] + 1);
            }
        }

        for (int i = 0; i < labels.size(); ++i)
            text << (i > 0 ? ", " : "") << counted (counts[i], labels[i]);
    }

    // An empty Dante position is no option the installer has to order.
    if (const auto danteLabel = device->XisDanteOptionAvailable() ? labelOf (danteCard.get()) : juce::String();
        danteLabel.isNotEmpty())
        text << (text.isNotEmpty() ? ", " : "") << counted (1, danteLabel);

    return text;
}

void XPelmorBaseDevice::XfillBOMList (XBOMData* bom, bool addToList, bool& added, juce::Array<XBOMData*>& list,
                                      bool newItem, int& itemCounter, int& subCounter)
{
    if (bom == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorBaseDevice::XfillBOMList: null bomData");
        added = false;
        return;
    }

    const auto* device = XgetDeviceDefinition();
    bom->manufacturer = overrideManufacturer;
    bom->model = overrideModel;

    if (device != nullptr)
    {
        if (overrideManufacturer.isEmpty())
            bom->manufacturer = device->XgetManufacturer();

        if (overrideModel.isEmpty())
            bom->model = device->XgetDescription();

        bom->modelOptions = XgetBOMOptionText();
    }

    XCardConnectivityComponent::XfillBOMList (bom, addToList, added, list, newItem, itemCounter, subCounter);
}

//==============================================================================
bool XPelmorBaseDevice::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                            juce::Point<int>* extent, unsigned int& handle, unsigned int colour)
{
    XCardConnectivityComponent::XprintDXFAttribute (stream, origin, extent, handle, colour);

    if (origin == nullptr)
        return true;

    XSystemDrawing::XwriteImage (stream, handle, XgetDeviceImageName(),
                                 { origin->x + compX + 3, origin->y - compY - 19 }, compWidth - 4);

    if (! XisSupportConfigMapping())
        return true;

    // The label names the MAC address, as the block on screen shows it: the
    // IP address may change with DHCP, the MAC is printed on the box.
    const bool bound = mappedDeviceID != 0 && mappedPhysicalDevice != nullptr;
    const auto* mac = bound ? mappedPhysicalDevice->XgetDeviceMacAddress() : nullptr;
    const auto text = ! bound ? C_dxfNotMapped : (mac != nullptr ? XUtility::XconvertMacAddressToString (mac) : juce::String());

    const juce::Point<int> corner (origin->x + compX + 3, origin->y - (compY + compHeight) + 12);
    XDxfDocWriter::XwriteString (stream, handle, C_dxfMappedPrefix + text, corner, compWidth - 6, 10, 5.0f,
                                 XDXF_ALIGN_MIDDLE_CENTRE, bound ? C_dxfMappedColour : C_dxfNotMappedColour);
    return true;
}

bool XPelmorBaseDevice::XpropagateChildModifiedState (bool modifiedState)
{
    XCardConnectivityComponent::XpropagateChildModifiedState (modifiedState);

    XpropagateToParts (children, modifiedState);

    return true;
}

bool XPelmorBaseDevice::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* source,
                                                                    XComponent* requester, juce::String& newLabel,
                                                                    juce::String& message)
{
    if (XDeviceBinding::XrefusesDanteOutputLabel (outputPoints, source, newLabel, message))
        return false;

    return XCardConnectivityComponent::XtriggerConnectivityComponentCheckLabelName (propagate, source, requester,
                                                                                   newLabel, message);
}

//==============================================================================
juce::String XPelmorBaseDevice::XgetDeviceModel()
{
    if (const auto* device = XgetDeviceDefinition())
        return device->XgetName();

    return XBaseDevice::XgetDeviceModel();
}

juce::String XPelmorBaseDevice::XgetDevicePhysicalModelName()
{
    const auto* device = XgetDeviceDefinition();
    return device != nullptr ? device->XgetPhysicalModel() : juce::String();
}

juce::String XPelmorBaseDevice::XgetDevicePhysicalProcessorName()
{
    const auto* device = XgetDeviceDefinition();
    return device != nullptr ? device->XgetProcessorName() : juce::String();
}

bool XPelmorBaseDevice::XisDeviceFixedArchitecture()
{
    const auto* device = XgetDeviceDefinition();
    return device == nullptr || device->XgetCheckFlag (XPelmorDeviceDefinition::XCHECK_FIXED_ARCHI);
}

bool XPelmorBaseDevice::XisDeviceFixedModules()
{
    const auto* device = XgetDeviceDefinition();
    return device != nullptr && device->XgetCheckFlag (XPelmorDeviceDefinition::XCHECK_FIXED_MODS);
}

bool XPelmorBaseDevice::XisSupportImportDesign()
{
    const auto* device = XgetDeviceDefinition();
    return device != nullptr && device->XhasCapability (XPelmorDeviceDefinition::XCAP_IMPORT_DSG);
}

bool XPelmorBaseDevice::XisSupportExportDesign()
{
    const auto* device = XgetDeviceDefinition();
    return device != nullptr && device->XhasCapability (XPelmorDeviceDefinition::XCAP_EXPORT_DSG);
}

bool XPelmorBaseDevice::XisSupportConfigMapping()
{
    const auto* device = XgetDeviceDefinition();
    return device != nullptr
        && (device->XhasConfigurationMap() || (device->XisDanteOptionAvailable() && danteCard != nullptr));
}

bool XPelmorBaseDevice::XisSupportControlMapping()
{
    const auto* device = XgetDeviceDefinition();
    return device != nullptr && device->XhasControlMap();
}

int XPelmorBaseDevice::XgetDSPDeviceType()
{
    const auto* device = XgetDeviceDefinition();
    return device != nullptr ? device->XgetDSPDeviceType() : 0;
}

juce::uint16 XPelmorBaseDevice::XgetDeviceMaxHWChannel()
{
    const auto* device = XgetDeviceDefinition();
    return device != nullptr ? device->XgetCount (XPelmorDeviceDefinition::XCOUNT_MAX_HW) : 0;
}

juce::uint16 XPelmorBaseDevice::XgetDeviceMaxSysChannel()
{
    const auto* device = XgetDeviceDefinition();
    return device != nullptr ? device->XgetCount (XPelmorDeviceDefinition::XCOUNT_MAX_SYS) : 0;
}

juce::uint16 XPelmorBaseDevice::XgetDeviceMaxCPUChannel()
{
    const auto* device = XgetDeviceDefinition();
    return device != nullptr ? device->XgetCount (XPelmorDeviceDefinition::XCOUNT_MAX_CPU) : 0;
}

juce::uint16 XPelmorBaseDevice::XgetDeviceMaxAudioIO()
{
    const auto* processor = processorOf (XgetDeviceDefinition());
    return processor != nullptr ? processor->XgetMaxAudioIO() : 0;
}

juce::uint16 XPelmorBaseDevice::XgetDeviceMaxNetworkAudioIO()
{
    const auto* processor = processorOf (XgetDeviceDefinition());
    return processor != nullptr ? processor->XgetMaxNetworkIO() : 0;
}

juce::uint16 XPelmorBaseDevice::XgetDeviceMaxReservedIO()
{
    const auto* processor = processorOf (XgetDeviceDefinition());
    return processor != nullptr ? processor->XgetMaxReservedIO() : 0;
}

juce::uint16 XPelmorBaseDevice::XgetDeviceMaxLogicIO()
{
    const auto* processor = processorOf (XgetDeviceDefinition());
    return processor != nullptr ? processor->XgetMaxLogicIO() : 0;
}

juce::uint16 XPelmorBaseDevice::XgetDeviceMaxControlIO()
{
    const auto* processor = processorOf (XgetDeviceDefinition());
    return processor != nullptr ? processor->XgetMaxControlIO() : 0;
}

juce::uint16 XPelmorBaseDevice::XgetDeviceMaxTriggerIO()
{
    const auto* processor = processorOf (XgetDeviceDefinition());
    return processor != nullptr ? processor->XgetMaxTriggerIO() : 0;
}

juce::uint16 XPelmorBaseDevice::XgetDeviceHWModuleID()
{
    const auto* processor = processorOf (XgetDeviceDefinition());
    return processor != nullptr ? processor->XgetHardwareModuleID() : 0;
}

juce::uint16 XPelmorBaseDevice::XgetDeviceSysModuleID()
{
    const auto* processor = processorOf (XgetDeviceDefinition());
    return processor != nullptr ? processor->XgetSystemModuleID() : 0;
}

juce::uint16 XPelmorBaseDevice::XgetDeviceCPUModuleID()
{
    const auto* processor = processorOf (XgetDeviceDefinition());
    return processor != nullptr ? processor->XgetCPUModuleID() : 0;
}

KavrelObjectID XPelmorBaseDevice::XgetNetworkViewGUIObjectID()
{
    const auto* device = XgetDeviceDefinition();

    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_WARNING, "XPelmorBaseDevice::XgetNetworkViewGUIObjectID: Cannot obtain Network View Object ID! "
                                     "Trying Generic Object");
        return C_genericNetworkViewID;
    }

    const auto* model = device->XgetDeviceModelDefinition();
    return model != nullptr ? (KavrelObjectID) model->XgetNetworkViewID() : C_genericNetworkViewID;
}

juce::String XPelmorBaseDevice::XgetDeviceImageName()
{
    if (mappedPhysicalDevice != nullptr)
        return mappedPhysicalDevice->XgetDeviceImageName();

    const auto* device = XgetDeviceDefinition();
    return device != nullptr ? device->XgetImage() : C_deviceDefaultImageName;
}

int XPelmorBaseDevice::XgetNumIOPoints (int kind, int behaviour)
{
    if (! juce::isPositiveAndBelow (kind, XIO::C_numIOTypes) || ! juce::isPositiveAndBelow (behaviour, 3))
        return 0;

    return pointCountByType[kind][behaviour];
}

//==============================================================================
bool XPelmorBaseDevice::XcheckConfigIPUsed (const juce::String& ip, juce::String& message)
{
    return XDeviceBinding::XcheckControlIPUsed (*this, ip, compName, message);
}

//==============================================================================
bool XPelmorBaseDevice::XcompileDevice (XDeviceIDMap&, XDeviceIDMap&, XDeviceParameterMap&, XDeviceDSPTypeMap&,
                                        bool& selected, juce::String& targetName, bool& targetOnline,
                                        KavrelDSPNetlistModifiedType& modifiedType, juce::String&,
                                        KavrelResultStatus& status)
{
    const bool configMapping = XisSupportConfigMapping();

    if (configMapping && (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr))
    {
        selected = false;
        status = XRESULT_WARNING;
        return true;
    }

    if (XisSupportControlMapping() && controlDeviceID == 0)
    {
        selected = false;
        modifiedType = XNETLIST_CONTROL_IP;
        status = XRESULT_WARNING;
        return true;
    }

    selected = true;

    if (configMapping && mappedPhysicalDevice != nullptr)
    {
        modifiedType = XNETLIST_NOT_COMPARED;
        targetOnline = mappedPhysicalDevice->XhasProxy() ? mappedPhysicalDevice->XisProxyOnline()
                                                         : mappedPhysicalDevice->XisDeviceOnline();
        targetName = mappedPhysicalDevice->XgetIdentityName();
        return true;
    }

    if (controlDeviceID == 0)
        return true;

    modifiedType = XNETLIST_CONTROL_IP;
    targetOnline = false;
    targetName = controlDeviceIP;
    return true;
}
