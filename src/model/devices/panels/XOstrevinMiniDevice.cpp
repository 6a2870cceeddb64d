/*
 * Carries a mini panel from its pages to the box in two stages that share a pair of
 * reference-counted images. The compile has the pages write into the control table and leaves the
 * design image without bytes; the push saves the device to a file, reads that file back into the
 * design image, hashes it and queues both images. A null image is how the push recognises that no
 * compile succeeded since the images were last dropped. The static compile and push functions take
 * everything as arguments and check the box's class themselves, so they do not depend on a
 * device's own fields.
 */
#include "XOstrevinMiniDevice.h"

#include <model/container/XContainerEditors.h>
#include <model/panel/XControlPanelMiniContainer.h>

#include <base/core/XLogger.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

#include <cstring>

const juce::String XOstrevinMiniDevice::C_allowedXMLNode[1] = { "MINI_PANEL" };
const juce::String XOstrevinMiniDevice::C_elementName ("QEVPANEL_MINI_DEVICE");
const juce::String XOstrevinMiniDevice::C_designFileName ("PanelSchematic.xml");

namespace
{
    const char* const childEditorWhat = "XOstrevinMiniDevice->XcreateObjectEditorForChild";

    // Null gives false, as dynamic_cast of a null pointer yields null. The function also serves as
    // the page test handed to xcreateChildEditor.
    bool isMiniPage (XBaseObject* object)
    {
        return dynamic_cast<XControlPanelMiniContainer*> (object) != nullptr;
    }
}

XOstrevinMiniDevice::XOstrevinMiniDevice (XPhysicalDevice* device)
    : XOstrevinPanelDevice (device, C_allowedXMLNode)
{
}

XOstrevinMiniDevice::~XOstrevinMiniDevice()
{
    panelDesign = nullptr;
    miniPanelConfig = nullptr;
}

// Gives up only this device's references. Both images go together, so a table from one compile
// never meets a design from another.
void XOstrevinMiniDevice::xdropImages()
{
    panelDesign = nullptr;
    miniPanelConfig = nullptr;
}

//==============================================================================
XBaseObject* XOstrevinMiniDevice::XcreateDefaultChild()
{
    // The unique_ptr owns the new page until it is added, so every early way out destroys it and
    // leaves no half-loaded page behind.
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (C_pageObjectID, this, nullptr));
    auto* page = dynamic_cast<XControlPanelMiniContainer*> (made.get());
    const auto* model = XgetDeviceDefinition();
    // A missing definition becomes an empty name, which the test below treats like a definition
    // that names no template.
    const auto templateName = model != nullptr ? model->XgetChild() : juce::String();

    // The order matters: the page pointer and the name are checked before the template is loaded
    // through them.
    if (page != nullptr && templateName.isNotEmpty() && page->XloadContainerXMLFromResource (templateName.toRawUTF8()))
    {
        // Ownership leaves the unique_ptr here; page still points to the same object and stays
        // valid for the return.
        XaddChild (made.release());
        return page;
    }

    XLogger::Xlog (XLOG_ERROR, "XOstrevinMiniDevice::XcreateDefaultChild: Error creating child mini panel");
    return nullptr;
}

bool XOstrevinMiniDevice::XcreateObjectEditor (XBaseObject* editorOwner, KavrelEditingPanelType& panelType,
                                               juce::Array<XBaseObject*>& editors)
{
    panelType = XEDITING_PANEL_SINGLE;
    // getFirst answers null for an empty array, so a device without pages reaches the log line
    // below. Only the first child counts: a mini page in second place is not opened from here.
    auto* page = children.getFirst();

    if (page != nullptr && isMiniPage (page))
    {
        if (auto* editor = XContainerEditors::XcreateEditor (C_editorObjectID, editorOwner, page,
                                                             "XOstrevinMiniDevice::XcreateObjectEditor"))
        {
            editors.add (editor);
            return true;
        }

        // The page was fine but no editor was made, so editors is left as it came.
        return false;
    }

    XLogger::Xlog (XLOG_ERROR, "XOstrevinMiniDevice::XcreateObjectEditor: Not able to obtain mini panel for device");
    return false;
}

XBaseObject* XOstrevinMiniDevice::XcreateObjectEditorForChild (XBaseObject* editorOwner, XBaseObject* child)
{
    return xcreateChildEditor (editorOwner, child, C_editorObjectID, isMiniPage, childEditorWhat);
}

//==============================================================================
bool XOstrevinMiniDevice::xcompileDeviceSteps (XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                               XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                               KavrelDSPNetlistModifiedType& modifiedType, juce::String& message,
                                               KavrelResultStatus& status)
{
    // Fresh images replace those of an earlier compile, so controls of pages removed since then
    // cannot linger in the table.
    miniPanelConfig = new XOstrevinMiniPanelConfig();
    miniPanelConfig->XsetDeviceID ((juce::uint64) mappedDeviceID);

    panelDesign = new XDSPKavrelSchematic();
    panelDesign->XsetDeviceID ((juce::uint64) mappedDeviceID, {}, XDSPKavrelSchematic::C_defaultPowerOnPreset);

    // Set before the pages run, so the caller gets this value even when a page fails.
    modifiedType = XNETLIST_NOT_COMPARED;

    if (XgenericCompileMiniDevice (ids, dspIds, genericParameters, dspTypes, children, compName, mappedPhysicalDevice,
                                   miniPanelConfig.get(), status, message))
        return true;

    // A failing page may follow others that already compiled into the table; dropping it keeps the
    // push from sending a partial one.
    xdropImages();
    return false;
}

bool XOstrevinMiniDevice::XgenericCompileMiniDevice (XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                                     XDeviceParameterMap& genericParameters,
                                                     XDeviceDSPTypeMap& dspTypes, juce::Array<XBaseObject*>& pages,
                                                     const juce::String& name, XPhysicalDevice* physicalDevice,
                                                     XOstrevinMiniPanelConfig* config, KavrelResultStatus& status,
                                                     juce::String& message)
{
    // The null test must come first, as the class is read through the pointer.
    if (physicalDevice == nullptr || physicalDevice->XgetPhysicalDeviceClass() != KavrelPhysicalDeviceClass::ostrevinMini)
    {
        XappendNotBoundMessage (message, name);
        return false;
    }

    // Children that are not mini pages are skipped. With three mini pages and a failure in the
    // second, the third is never compiled and config keeps whatever the first put there, so the
    // caller has to discard it.
    for (int i = 0; i < pages.size(); ++i)
        if (auto* page = dynamic_cast<XControlPanelMiniContainer*> (pages[i]))
            if (! page->XcompileMiniPanel (ids, dspIds, genericParameters, dspTypes, config, status, message))
                return false;

    return true;
}

//==============================================================================
bool XOstrevinMiniDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool,
                                                        bool skipDante, juce::String& message)
{
    const auto name = compName;

    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr)
    {
        xdropImages();
        XappendNotBoundMessage (message, name);
        return false;
    }

    const auto designFile = XgetDesignFile (mappedDeviceID, C_designFileName);

    // Tested before any file is written, so a push without a compile leaves the design file on
    // disk untouched.
    if (miniPanelConfig == nullptr || panelDesign == nullptr)
    {
        xdropImages();
        XappendDeviceMessage (message, C_noCompiledDataRow, name);
        return false;
    }

    // The file is removed when the save fails, so no incomplete design stays under that name.
    if (! xsaveDesignFile (designFile, C_designXMLType, false, false, "XOstrevinMiniDevice::XsaveMiniPanelDeviceXML"))
    {
        designFile.deleteFile();
        xdropImages();
        XappendDeviceMessage (message, C_designSaveErrorRow, name);
        return false;
    }

    juce::MemoryBlock design;

    if (! xreadDesignFile (designFile, design))
    {
        xdropImages();
        XappendDeviceMessage (message, C_noCompiledDataRow, name);
        return false;
    }

    // The buffer is created at exactly the size read, so a design of 500 bytes gets a 500-byte
    // buffer and the copy fills it. The hash has to follow the copy, since before it the image
    // does not hold the design.
    std::memcpy (panelDesign->XcreateSchematicBuffer ((juce::uint32) design.getSize()), design.getData(), design.getSize());
    panelDesign->XgenerateHash();

    const bool pushed = XgenericPushProjectToPhysicalDevice (name, mappedPhysicalDevice, miniPanelConfig, panelDesign,
                                                             devices, message);

    // A queued load holds references of its own.
    xdropImages();

    // The base push runs only once the load is queued, and the value returned below reports the
    // queued load alone.
    if (pushed)
        XPelmorBaseDevice::XpushProjectToPhysicalDevice (devices, false, skipDante, message);

    return pushed;
}

bool XOstrevinMiniDevice::XgenericPushProjectToPhysicalDevice (const juce::String& name, XPhysicalDevice* physicalDevice,
                                                               const XOstrevinMiniPanelConfig::Ptr& config,
                                                               const XDSPKavrelSchematic::Ptr& design,
                                                               juce::Array<XPhysicalDevice*>& devices,
                                                               juce::String& message)
{
    // Checked again here because the function is static and can be called without the member push
    // and its binding test.
    if (physicalDevice == nullptr || physicalDevice->XgetPhysicalDeviceClass() != KavrelPhysicalDeviceClass::ostrevinMini)
    {
        XappendNotBoundMessage (message, name);
        return false;
    }

    if (config == nullptr || design == nullptr)
    {
        XappendDeviceMessage (message, C_noCompiledDataRow, name);
        return false;
    }

    // From here on a failure no longer takes the box out of devices. Only config is hashed in this
    // function; design is sent as it arrives, so the caller fills and hashes it beforehand.
    devices.add (physicalDevice);
    config->XgenerateHash();

    // The force flag: the panel loads even when it reports this table and
    // design already.
    return xqueueLoad (physicalDevice, KavrelProxyClass::ostrevinMini, XPROXY_LOAD_MINI_PANEL_CONFIG,
                       { juce::var (config.get()), juce::var (design.get()), juce::var (name), juce::var (true) },
                       C_netlistLoadErrorRow, name, message);
}
