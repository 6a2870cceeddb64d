#include "XDanteDevice.h"
#include "XDevicePanelFile.h"

#include <model/cards/KavrelCardTypes.h>

#include <base/core/XLogger.h>
#include <base/parameters/XDeviceGenericParameterID.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/BinaryData.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/thirdparty/XGenericProtocolDefinition.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

const juce::String XDanteDevice::C_elementName ("DANTE_DEVICE");
const juce::String XDanteDevice::C_danteKnownVendorLogo[C_numKnownVendorLogos] = {
    "device_kavrel_png", "device_ashley_png", "device_yamaha_png", "device_bose_png", "device_rdl_png",
    "device_ashley_png", "device_powersoft_png", "device_atterotech_png", "device_karray_png"
};

namespace
{
    constexpr int danteDeviceBlockWidth = 250;
    constexpr int danteDeviceBlockHeight = 120;
}

//==============================================================================
XDanteDevice::XDanteDevice (XPhysicalDevice* device)
    : XPelmorBaseDevice (device)
{
    compWidth = danteDeviceBlockWidth;
    compHeight = danteDeviceBlockHeight;
}

void XDanteDevice::XobjectInitialize()
{
    XPelmorBaseDevice::XobjectInitialize();
    danteOnMasterCard = true;
}

bool XDanteDevice::XloadXML (juce::XmlElement* element)
{
    if (! XPelmorBaseDevice::XloadXML (element))
        return false;

    if (auto* parameter = XgetGenericControlDeviceParameter())
        parameter->XloadDeviceParamXMLAttribute (element);

    return true;
}

bool XDanteDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    XPelmorBaseDevice::XloadXMLAttribute (element);
    return true;
}

bool XDanteDevice::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xwriteDeviceElement (stream, C_elementName, full, second, third, genericControlParameter.get());
}

//==============================================================================
void XDanteDevice::XsetNumOfDanteInputOutput (int interfaces, int inputs, int outputs)
{
    if (interfaces < 0)
        interfaces = mappedPhysicalDevice != nullptr ? mappedPhysicalDevice->XgetDanteNumOfInterface() : 0;

    int in[XDeviceIOCard::C_numCardIOTypes] {}, inOut[XDeviceIOCard::C_numCardIOTypes] {},
        out[XDeviceIOCard::C_numCardIOTypes] {};
    in[XCARD_IO_DANTE] = inputs;
    out[XCARD_IO_DANTE] = outputs;
    in[XCARD_IO_ETHERNET] = interfaces;
    XsetCustomMasterCardConfig (in, inOut, out);
}

void XDanteDevice::XdeviceDanteNumberIOChangedHandler (int inputs, int outputs)
{
    XsetNumOfDanteInputOutput (-1, inputs, outputs);
    sendChangeMessage();
}

bool XDanteDevice::XisOnline()
{
    // Lacking configuration mapping says nothing about the box being there.
    return XBaseDevice::XisOnline();
}

//==============================================================================
XDeviceGenericParameterID* XDanteDevice::XgetGenericControlDeviceParameter()
{
    if (genericControlParameter != nullptr)
        return genericControlParameter.get();

    const auto* device = XgetDeviceDefinition();

    if (device == nullptr || device->XgetControlProtocol() == C_noProtocol)
        return nullptr;

    auto parameter = std::make_unique<XDeviceGenericParameterID>();
    const int protocol = device->XgetControlProtocol();

    if (device->XgetControlDriverType() == C_luaDriver)
    {
        const auto* driver = XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition ((juce::uint32) protocol);

        if (driver == nullptr || driver->XgetDeviceParameters().isEmpty())
            return nullptr;

        driver->XinitializeDeviceParameterIDData (parameter.get());
    }
    else if (device->XgetControlDriverType() == C_genericProtocolDriver)
    {
        auto* seam = XDeviceSeam::XgetSeam();

        if (seam == nullptr || ! seam->XinitializeGenericProtocolParameter (protocol, *parameter))
            return nullptr;
    }
    else
    {
        return nullptr;
    }

    genericControlParameter = std::move (parameter);
    return genericControlParameter.get();
}

juce::Array<XLuaDeviceDriverDefinition::XDeviceParameter> XDanteDevice::XgetGenericControlDeviceParamDescription()
{
    const auto* device = XgetDeviceDefinition();

    if (device == nullptr || device->XgetControlProtocol() == C_noProtocol)
        return {};

    if (device->XgetControlDriverType() == C_luaDriver)
    {
        const auto* driver = XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition ((juce::uint32) device->XgetControlProtocol());
        return driver != nullptr ? driver->XgetDeviceParameters() : juce::Array<XLuaDeviceDriverDefinition::XDeviceParameter>();
    }

    juce::Array<XLuaDeviceDriverDefinition::XDeviceParameter> described;

    if (const auto* protocol = xgenericProtocol())
        for (const auto* parameter : protocol->deviceParameterIDs)
            described.add ({ parameter->id, parameter->dataType, parameter->name, parameter->defaultValue });

    return described;
}

int XDanteDevice::XgetGenericControlDeviceSecretIndex()
{
    const auto* protocol = xgenericProtocol();
    return protocol != nullptr ? protocol->XgetAuthenticationAttributeIndex() : -1;
}

const XGenericProtocolDescription* XDanteDevice::xgenericProtocol()
{
    const auto* device = XgetDeviceDefinition();

    if (device == nullptr || device->XgetControlProtocol() == C_noProtocol || device->XgetControlDriverType() != C_genericProtocolDriver)
        return nullptr;

    const auto* definition = dynamic_cast<const XGenericProtocolDefinition*> (
        XDefinitionLibraryManager::XgetDefinition ((juce::uint32) device->XgetControlProtocol()));
    return definition != nullptr ? &definition->XgetProtocolDescription() : nullptr;
}

//==============================================================================
XBaseObject* XDanteDevice::XcreateDefaultChild()
{
    const auto* device = XgetDeviceDefinition();

    if (device == nullptr)
        return nullptr;

    if (device->XgetControlDriverType() == C_luaDriver)
        return xcreateLuaDriverPages (device->XgetControlProtocol());

    return xcreatePanelFilePages (device->XgetChild());
}

XBaseObject* XDanteDevice::xcreatePanelFilePages (const juce::String& child)
{
    if (child.isEmpty())
        return nullptr;

    std::unique_ptr<juce::XmlElement> root;
    int size = 0;
    const auto resourceName = XUtility::XconvertFileNameToResourceName (child);

    if (const auto* data = BinaryData::getNamedResource (resourceName.toRawUTF8(), size))
    {
        root = XXMLReader::XparseData (data, (size_t) size, resourceName);

        if (root == nullptr)
            return nullptr;
    }
    else
    {
        const auto file = XDevicePanelFile::XresolvePanelFile (child, "XDanteDevice::XcreateDefaultChild");
        root = XDevicePanelFile::XreadPanelFile (file);

        if (root == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XDanteDevice::XcreateDefaultChild: Cannot locate panel config. Aborted!");
            return nullptr;
        }
    }

    return XDevicePanelFile::XaddPages (*this, this,
                                        XDevicePanelFile::XchildrenNamed (root.get(), XDevicePanelFile::C_pageElementName),
                                        "XDanteDevice::XcreateDefaultChild: Error loading panel. Aborted!");
}

XBaseObject* XDanteDevice::xcreateLuaDriverPages (int driverID)
{
    if (driverID < C_firstLuaDriverID || driverID >= C_firstLuaDriverID + C_numLuaDriverIDs)
        return nullptr;

    juce::File file (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName ((unsigned int) driverID));

    if (! file.existsAsFile())
        return nullptr;

    auto root = XXMLReader::XparseFile (file);
    juce::String application, version;
    KavrelOemID edition {};

    if (root == nullptr || ! root->getTagName().equalsIgnoreCase ("KAVREL")
        || XXMLUtility::XretrieverKavrelXMLType (root.get(), application, version, edition) != C_luaDriverXMLType)
        return nullptr;

    juce::Array<juce::XmlElement*> pages;

    for (auto* library : XDevicePanelFile::XchildrenNamed (root.get(), "LIBRARY"))
        for (auto* interface : XDevicePanelFile::XchildrenNamed (library, "LUA_INTERFACE_DEF"))
            pages.addArray (XDevicePanelFile::XchildrenNamed (interface, "LUA_PANEL"));

    return XDevicePanelFile::XaddPages (*this, this, pages,
                                        "XDanteDevice::XcreateDefaultChild: Error loading Lua driver panel. Aborted!");
}

bool XDanteDevice::XcreateObjectControlPanel (XBaseObject* parent, juce::Array<XBaseObject*>& panels,
                                              juce::StringArray& names)
{
    for (int order = 0;; ++order)
    {
        XBaseObject* page = nullptr;

        for (auto* child : children)
        {
            if (child != nullptr && child->displayOrder == order)
            {
                page = child;
                break;
            }
        }

        if (page == nullptr)
            return true;

        if (page->objectID != XDevicePanelFile::C_pageObjectID)
            continue;

        // The display class lives with the operate-mode views; it learns its
        // page through the factory's extra argument.
        if (auto* display = XBaseObject::XcreateObject (C_displayObjectID, parent, page))
        {
            display->guiObjectID = XDevicePanelFile::C_pageGUIObjectID;
            panels.add (display);

            if (auto* named = dynamic_cast<XNamedComponent*> (page))
                names.add (named->compName);
            else
                names.add ({});
        }
    }
}

//==============================================================================
bool XDanteDevice::XpushProjectPreProcessing (KavrelResultStatus& status, juce::String& message)
{
    XPelmorBaseDevice::XpushProjectPreProcessing (status, message);
    return true;
}

bool XDanteDevice::XpushProjectPostProcessing (KavrelResultStatus& status, juce::String& message)
{
    XPelmorBaseDevice::XpushProjectPostProcessing (status, message);
    return true;
}

bool XDanteDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool, bool skipDante,
                                                 juce::String& message)
{
    XPelmorBaseDevice::XpushProjectToPhysicalDevice (devices, false, skipDante, message);

    const auto* device = XgetDeviceDefinition();

    if (! XisSupportControlMapping() || device == nullptr)
        return true;

    const int kind = device->XgetControlDriverType();
    const int protocol = device->XgetControlProtocol();

    if ((kind != C_genericProtocolDriver && kind != C_luaDriver) || controlDeviceIP.isEmpty() || protocol == C_noProtocol)
        return true;

    auto* seam = XDeviceSeam::XgetSeam();

    if (seam == nullptr)
        return true;

    if (kind == C_genericProtocolDriver)
    {
        if (dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) protocol)) == nullptr)
            return true;

        return seam->XregisterGenericProtocolProcessing (controlDeviceIP, protocol, XgetGenericControlDeviceParameter(),
                                                         message);
    }

    if (XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition ((juce::uint32) protocol) == nullptr)
        return true;

    return seam->XregisterLuaDeviceDriverProcessing (controlDeviceIP, protocol, XgetGenericControlDeviceParameter(),
                                                     message);
}
