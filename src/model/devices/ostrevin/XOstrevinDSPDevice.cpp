#include "XOstrevinDSPDevice.h"

#include <model/container/XContainerEditors.h>
#include <model/devices/XDSPDeviceDesignFile.h>
#include <model/devices/XDeviceSchematics.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/core/XLogger.h>

const juce::String XOstrevinDSPDevice::C_allowedXMLNode[1] = { "SCHEMATIC" };
const juce::String XOstrevinDSPDevice::C_elementName ("OSTREVIN_DEVICE");
const juce::String XOstrevinDSPDevice::C_temporaryDesignName ("temp_Schematic.xml");

XOstrevinDSPDevice::XOstrevinDSPDevice (XPhysicalDevice* device)
    : XOstrevinDevice (device)
{
    compWidth = C_blockWidth;
    compHeight = C_blockHeight;
    XsetAllowedTags (C_allowedXMLNode, 1);
}

XOstrevinDSPDevice::~XOstrevinDSPDevice()
{
    XreleaseImages();
}

void XOstrevinDSPDevice::XreleaseImages()
{
    netlistImage = nullptr;
    presetImage = nullptr;
    schematicImage = nullptr;
    thirdPartyImage = nullptr;
}

//==============================================================================
bool XOstrevinDSPDevice::XloadXML (juce::XmlElement* element)
{
    // The family's reading binds the stored box as well.
    if (! XOstrevinDevice::XloadXML (element))
        return false;

    xupdateSchematicPhysicalIO();
    thirdPartyConfigCount = 0;
    Xcheck3rdPartyControlConfigCount (thirdPartyConfigCount);
    Xregenerate3rdPartyControlNameChecker();
    return true;
}

bool XOstrevinDSPDevice::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xwriteDeviceElement (stream, C_elementName, full, second, third, nullptr);
}

bool XOstrevinDSPDevice::XvalidateDeviceForSave (KavrelResultStatus& status, juce::String& message)
{
    return XDeviceSchematics (children).Xvalidate (this, status, message);
}

bool XOstrevinDSPDevice::XretreveDataFromPhysicalDevice (KavrelResultStatus&, juce::String&)
{
    XreadCurrentValues (children, mappedPhysicalDevice, mappedDeviceID);
    return true;
}

void XOstrevinDSPDevice::XreadCurrentValues (juce::Array<XBaseObject*>& children, XPhysicalDevice* box, juce::int64 id)
{
    if (box == nullptr || box->XgetPhysicalDeviceClass() != KavrelPhysicalDeviceClass::ostrevinDSP
        || ! XisPhysicalDeviceOnline (*box))
        return;

    for (auto* child : children)
        if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
            schematic->XsetCurrentValueFromPhysicalDevice ((juce::uint64) id);
}

//==============================================================================
bool XOstrevinDSPDevice::XcreateObjectEditor (XBaseObject* editorOwner, KavrelEditingPanelType& panelType,
                                              juce::Array<XBaseObject*>& editors)
{
    return XDSPDeviceDesignFile::XcreateSchematicEditor ("XOstrevinDSPDevice", XgetFirstSchematic(), editorOwner, panelType,
                                                         editors);
}

XBaseObject* XOstrevinDSPDevice::XcreateObjectEditorForChild (XBaseObject* editorOwner, XBaseObject* child)
{
    return XDSPDeviceDesignFile::XcreateSchematicEditorForChild ("XOstrevinDSPDevice", children, editorOwner, child);
}

//==============================================================================
bool XOstrevinDSPDevice::XtriggerConnectivityComponentLabelChange (bool, XComponent* source, XComponent*, bool byKind,
                                                                   juce::String& label)
{
    if (! XDSPDeviceDesignFile::XrelabelPoint (inputPoints, outputPoints, source, byKind, label))
        return false;

    sendChangeMessage();
    return true;
}

bool XOstrevinDSPDevice::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* source, XComponent*,
                                                                                 juce::String& label)
{
    auto* schematic = XgetFirstSchematic();
    auto* point = dynamic_cast<XIO*> (source);

    if (schematic == nullptr || point == nullptr)
        return true;

    schematic->XsetIOModulePointLabel (point->ioPointType, point->ioInOut,
        XDSPDeviceDesignFile::XpositionAmongLikePoints (inputPoints, outputPoints, *point), label);
    return true;
}

//==============================================================================
bool XOstrevinDSPDevice::XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short, juce::String& name)
{
    auto* parent = dynamic_cast<XComponent*> (owner);
    return parent != nullptr && parent->XpropagateParentCheck3rdPartyControlConfigNameRequest (componentID, name);
}

int XOstrevinDSPDevice::XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short)
{
    auto* parent = dynamic_cast<XComponent*> (owner);
    return parent != nullptr ? parent->XpropagateParentCheck3rdPartyControlConfigCountRequest (componentID) : 0;
}

bool XOstrevinDSPDevice::XpropagateParentSet3rdPartyControlConfigRequest (int key, unsigned short, unsigned short moduleID,
                                                                         juce::String& name)
{
    auto* parent = dynamic_cast<XComponent*> (owner);
    return parent != nullptr && parent->XpropagateParentSet3rdPartyControlConfigRequest (key, componentID, moduleID, name);
}

bool XOstrevinDSPDevice::XpropagateParentRemove3rdPartyControlConfigRequest (int key, unsigned short, unsigned short moduleID)
{
    auto* parent = dynamic_cast<XComponent*> (owner);
    return parent != nullptr && parent->XpropagateParentRemove3rdPartyControlConfigRequest (key, componentID, moduleID);
}
