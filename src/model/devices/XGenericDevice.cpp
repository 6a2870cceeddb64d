#include "XGenericDevice.h"
#include "XDevicePanelFile.h"

#include <definitions/devices/XPelmorDeviceDefinition.h>

const juce::String X3rdPartyDevice::C_elementName ("THIRD_PARTY_DEVICE");
const juce::String XGenericDevice::C_elementName ("GENERIC_DEVICE");

namespace
{
    constexpr int genericDeviceBlockWidth = 250;
    constexpr int genericDeviceBlockHeight = 120;
}

//==============================================================================
X3rdPartyDevice::X3rdPartyDevice (XPhysicalDevice* device)
    : XPelmorBaseDevice (device)
{
    compWidth = genericDeviceBlockWidth;
    compHeight = genericDeviceBlockHeight;
}

bool X3rdPartyDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    XPelmorBaseDevice::XloadXMLAttribute (element);
    return true;
}

bool X3rdPartyDevice::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xwriteDeviceElement (stream, C_elementName, full, second, third, nullptr);
}

//==============================================================================
XGenericDevice::XGenericDevice (XPhysicalDevice* device)
    : XPelmorBaseDevice (device)
{
    compWidth = genericDeviceBlockWidth;
    compHeight = genericDeviceBlockHeight;
}

bool XGenericDevice::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xwriteDeviceElement (stream, C_elementName, full, second, third, nullptr);
}

XBaseObject* XGenericDevice::XcreateDefaultChild()
{
    const auto* device = XgetDeviceDefinition();

    if (device == nullptr || device->XgetChild().isEmpty())
        return nullptr;

    const auto file = XDevicePanelFile::XresolvePanelFile (device->XgetChild(), "XGenericDevice::XcreateDefaultChild");
    const auto root = XDevicePanelFile::XreadPanelFile (file);

    if (root == nullptr)
        return nullptr;

    return XDevicePanelFile::XaddPages (*this, this,
                                        XDevicePanelFile::XchildrenNamed (root.get(), XDevicePanelFile::C_pageElementName),
                                        "XGenericDevice::XcreateDefaultChild: Error loading panel. Aborted!");
}

bool XGenericDevice::XcreateObjectControlPanel (XBaseObject*, juce::Array<XBaseObject*>&, juce::StringArray&)
{
    return true;
}
