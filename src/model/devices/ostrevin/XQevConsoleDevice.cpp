#include "XQevConsoleDevice.h"

#include <model/component/XComponentPrompt.h>
#include <model/devices/XDSPDeviceDesignFile.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>

XQevConsoleDevice::XQevConsoleDevice (XPhysicalDevice* device)
    : XOstrevinBaseDevice (device)
{
    compWidth = C_blockWidth;
    compHeight = C_blockHeight;
}

XQevConsoleDevice::~XQevConsoleDevice()
{
    XreleaseImages();
}

int XQevConsoleDevice::XgetCompileKind() const
{
    const auto* model = XgetOstrevinDefinition();
    return model != nullptr ? model->XgetCompileType() : XOstrevinDeviceDefinition::XCOMPILE_NONE;
}

void XQevConsoleDevice::XreleaseImages()
{
    webFileListConfig = nullptr;
    panelImageConfig = nullptr;
    miniPanelConfig = nullptr;
    panelConfig = nullptr;
    thirdPartyImage = nullptr;
    schematicImage = nullptr;
    presetImage = nullptr;
    netlistImage = nullptr;
}

void XQevConsoleDevice::XappendInternalError (juce::String& message, const juce::String& code)
{
    message << XComponentPrompt::XmessageText (C_internalErrorRow) << code << "\n";
}

//==============================================================================
bool XQevConsoleDevice::XloadXML (juce::XmlElement* element)
{
    if (! XModuleConnectivityComponent::XloadXML (element))
        return false;

    if (mappedDeviceID > 0)
        XmapPhysicalDevice (mappedDeviceID);

    xupdateSchematicPhysicalIO();
    thirdPartyConfigCount = 0;
    Xcheck3rdPartyControlConfigCount (thirdPartyConfigCount);
    Xregenerate3rdPartyControlNameChecker();
    return true;
}

bool XQevConsoleDevice::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XConnectivityComponent::XupdateXML (stream, full, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XQevConsoleDevice::XupdateXMLWithNodeName (juce::OutputStream* stream, const juce::String& nodeName, bool flag)
{
    return XXMLUtility::XappendText (stream, "\n<" + nodeName)
        && XConnectivityComponent::XupdateXML (stream, false, flag, true)
        && XXMLUtility::XappendText (stream, "\n</" + nodeName + ">");
}

bool XQevConsoleDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    return XOstrevinBaseDevice::XloadXMLAttribute (element);
}

bool XQevConsoleDevice::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XOstrevinBaseDevice::XupdateXMLAttribute (stream, second, third);
}

//==============================================================================
bool XQevConsoleDevice::XisDSPDevice()
{
    return XgetCompileKind() == XOstrevinDeviceDefinition::XCOMPILE_OSTREVIN_DSP;
}

bool XQevConsoleDevice::XisSiteManagerDevice()
{
    return XgetCompileKind() == XOstrevinDeviceDefinition::XCOMPILE_OSTREVIN_SITE_MANAGER;
}

juce::String XQevConsoleDevice::XgetDeviceVendor()
{
    const auto* model = XgetOstrevinDefinition();
    return model != nullptr ? model->XgetManufacturer() : C_kavrelVendorName;
}

juce::String XQevConsoleDevice::XgetDeviceImageName()
{
    if (mappedPhysicalDevice != nullptr)
        return mappedPhysicalDevice->XgetDeviceImageName();

    const auto* model = XgetOstrevinDefinition();
    return model != nullptr ? model->XgetImage() : C_deviceDefaultImageName;
}

//==============================================================================
bool XQevConsoleDevice::XtriggerConnectivityComponentLabelChange (bool, XComponent* source, XComponent*, bool byKind,
                                                                  juce::String& label)
{
    if (! XisDSPDevice() || ! XDSPDeviceDesignFile::XrelabelPoint (inputPoints, outputPoints, source, byKind, label))
        return false;

    sendChangeMessage();
    return true;
}

bool XQevConsoleDevice::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* source, XComponent*,
                                                                                juce::String& label)
{
    if (! XisDSPDevice())
        return false;

    auto* schematic = XgetFirstSchematic();
    auto* point = dynamic_cast<XIO*> (source);

    if (schematic == nullptr || point == nullptr || (point->ioInOut != 0 && point->ioInOut != 1))
        return true;

    const auto& list = point->ioInOut == 0 ? inputPoints : outputPoints;

    if (list.contains (point))
        schematic->XsetIOModulePointLabel (point->ioPointType, point->ioInOut,
            XDSPDeviceDesignFile::XpositionAmongLikePoints (inputPoints, outputPoints, *point), label);

    return true;
}

//==============================================================================
// The project answers these by asking the device that owns the module again,
// so each request carries this device's id whatever the module sent.
bool XQevConsoleDevice::XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short, juce::String& name)
{
    auto* parent = XisDSPDevice() ? dynamic_cast<XComponent*> (owner) : nullptr;
    return parent != nullptr && parent->XpropagateParentCheck3rdPartyControlConfigNameRequest (componentID, name);
}

int XQevConsoleDevice::XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short)
{
    auto* parent = XisDSPDevice() ? dynamic_cast<XComponent*> (owner) : nullptr;
    return parent != nullptr ? parent->XpropagateParentCheck3rdPartyControlConfigCountRequest (componentID) : 0;
}

bool XQevConsoleDevice::XpropagateParentSet3rdPartyControlConfigRequest (int key, unsigned short, unsigned short moduleID,
                                                                        juce::String& name)
{
    auto* parent = XisDSPDevice() ? dynamic_cast<XComponent*> (owner) : nullptr;
    return parent != nullptr && parent->XpropagateParentSet3rdPartyControlConfigRequest (key, componentID, moduleID, name);
}

bool XQevConsoleDevice::XpropagateParentRemove3rdPartyControlConfigRequest (int key, unsigned short, unsigned short moduleID)
{
    auto* parent = XisDSPDevice() ? dynamic_cast<XComponent*> (owner) : nullptr;
    return parent != nullptr && parent->XpropagateParentRemove3rdPartyControlConfigRequest (key, componentID, moduleID);
}
