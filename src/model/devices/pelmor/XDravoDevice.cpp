#include "XDravoDevice.h"
#include "XPelmorNumberList.h"

#include <model/component/XComponentPrompt.h>
#include <model/component/XComponentXML.h>
#include <model/container/XContainerEditors.h>
#include <model/panel/XControlPanelPages.h>

#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/utilities/XUtility.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

const juce::String XDravoDevice::C_allowedXMLNode[1] = { "DRAVO_PANEL" };
const juce::String XDravoDevice::C_elementName ("DRAVO_DEVICE");
const juce::String XDravoDevice::C_passwordTag (XComponentXML::XmakeTag ("PASSWORD"));
const juce::String XDravoDevice::C_ctrlPasswordTag (XComponentXML::XmakeTag ("CTRL_PASSWORD"));
const juce::String XDravoDevice::C_znbLogoNameTag (XComponentXML::XmakeTag ("LOGO"));
const juce::String XDravoDevice::C_znbLogoDataTag (XComponentXML::XmakeTag ("LOGO_DATA"));
const juce::String XDravoDevice::C_installedDriversTag (XComponentXML::XmakeTag ("INSTALLED_DRIVERS"));

const juce::String XZNBQuiloDevice::C_allowedXMLNode[1] = { "DRAVO_PANEL" };

namespace
{
    constexpr KavrelObjectID panelEditorID = 220018;
    constexpr int dravoDeviceLabelWarningTitle = 341, dravoDeviceLabelOk = 79, dravoDeviceLabelCancel = 80, messagePasswordDigits = 424;

    XBaseObject* panelEditor (XBaseObject* owner, DravoPanelContainer* panel)
    {
        return XContainerEditors::XcreateEditor (panelEditorID, owner, panel, "XDravoDevice::XcreateObjectEditor");
    }
}

//==============================================================================
XDravoDevice::XDravoDevice (XPhysicalDevice* device)
    : XPelmorBaseDevice (device)
{
    compWidth = C_blockWidth;
    compHeight = C_blockHeight;
    XsetAllowedTags (C_allowedXMLNode, 1);
}

XDravoDevice::~XDravoDevice()
{
    panelConfig = nullptr;
}

void XDravoDevice::XobjectInitialize()
{
    devicePassword.clear();
    controlPassword.clear();
    logoName.clear();
    logoData.reset();
    XPelmorBaseDevice::XobjectInitialize();
    XsetContainerSize (C_containerWidth, C_containerHeight);
}

void XDravoDevice::XobjectClone (XBaseObject* target, bool deep)
{
    XPelmorBaseDevice::XobjectClone (target, deep);
    auto* other = XBaseObject::XcloneTarget<XDravoDevice> (target, "XDravoDevice::XobjectClone: Invalid object type!");

    if (other == nullptr)
        return;

    other->devicePassword = devicePassword;
    other->controlPassword = controlPassword;
    other->logoName = logoName;

    if (other != this)
        other->logoData = logoData;
}

//==============================================================================
bool XDravoDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    XPelmorBaseDevice::XloadXMLAttribute (element);

    devicePassword = XComponentXML::XreadText (element, C_passwordTag, {});
    controlPassword = XComponentXML::XreadText (element, C_ctrlPasswordTag, {});
    logoName = XComponentXML::XreadText (element, C_znbLogoNameTag, {});

    // A value that is no base-64 block (no full stop) leaves the logo as it was.
    if (const auto* data = XComponentXML::XfindValue (element, C_znbLogoDataTag); data != nullptr && data->containsChar ('.'))
    {
        juce::MemoryBlock decoded;

        if (decoded.fromBase64Encoding (*data))
            logoData = std::move (decoded);
        else
            XLogger::Xlog (XLOG_WARNING, "XDravoDevice::XloadXMLAttribute: LOGO_DATA is no base-64 block, logo kept");
    }

    installedDrivers = XPelmorNumberList::XreadInts (XComponentXML::XreadText (element, C_installedDriversTag, {}));
    return true;
}

bool XDravoDevice::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xwriteDeviceElement (stream, C_elementName, full, second, third, nullptr);
}

bool XDravoDevice::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XPelmorBaseDevice::XupdateXMLAttribute (stream, second, third)
        && (devicePassword.isEmpty() || XComponentXML::XwriteText (stream, C_passwordTag, devicePassword))
        && (controlPassword.isEmpty() || XComponentXML::XwriteText (stream, C_ctrlPasswordTag, controlPassword))
        && (logoName.isEmpty() || XComponentXML::XwriteText (stream, C_znbLogoNameTag, logoName))
        && (logoData.isEmpty() || XComponentXML::XwriteRaw (stream, C_znbLogoDataTag, logoData.toBase64Encoding()))
        && (installedDrivers.isEmpty()
            || XComponentXML::XwriteRaw (stream, C_installedDriversTag, XPelmorNumberList::XjoinUnsigned (installedDrivers)));
}

//==============================================================================
bool XDravoDevice::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XPelmorBaseDevice::XloadPropertyAttributes (list, editing, dragAndDrop);
    const bool readOnly = ! (editing && dragAndDrop) || nonEditable;
    list.XaddPropertyData (KPROP_PANEL_SETTINGS_PASSWORD, readOnly, juce::var (devicePassword));
    list.XaddPropertyData (KPROP_CONTROL_INTERFACE_PASSWORD, readOnly, juce::var (controlPassword));
    return true;
}

bool XDravoDevice::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (XCardConnectivityComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id != KPROP_PANEL_SETTINGS_PASSWORD && id != KPROP_CONTROL_INTERFACE_PASSWORD)
        return false;

    const auto text = value.toString();

    if (! XUtility::XisValidSimplePassword (text))
    {
        XComponentPromptBox box;
        box.kind = XComponentPromptBox::XWARNING;
        box.titleRow = dravoDeviceLabelWarningTitle;
        box.firstButtonRow = dravoDeviceLabelOk;
        box.secondButtonRow = dravoDeviceLabelCancel;
        box.messageRow = messagePasswordDigits;
        XComponentPrompt::XshowBox (box);
        return false;
    }

    (id == KPROP_PANEL_SETTINGS_PASSWORD ? devicePassword : controlPassword) = text;
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
XBaseObject* XDravoDevice::XcreateDefaultChild()
{
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (DravoPanelContainer::C_objectID, this, nullptr));
    auto* panel = dynamic_cast<DravoPanelContainer*> (made.get());
    const auto* device = XgetDeviceDefinition();

    if (panel == nullptr || device == nullptr || device->XgetChild().isEmpty()
        || ! panel->XloadContainerXMLFromResource (device->XgetChild().toRawUTF8()))
    {
        XLogger::Xlog (XLOG_ERROR, "XDravoDevice::XcreateDefaultChild: Error creating child Dravo panel");
        return nullptr;
    }

    XaddChild (made.release());
    return panel;
}

bool XDravoDevice::XvalidateDeviceForSave (KavrelResultStatus& status, juce::String&)
{
    status = XRESULT_OK;
    return true;
}

bool XDravoDevice::XcreateObjectEditor (XBaseObject* editorOwner, KavrelEditingPanelType& panelType,
                                        juce::Array<XBaseObject*>& editors)
{
    panelType = XEDITING_PANEL_SINGLE;
    auto* panel = children.isEmpty() ? nullptr : dynamic_cast<DravoPanelContainer*> (children.getFirst());

    if (panel == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDravoDevice::XcreateObjectEditor: Not able to obtain Dravo panel for device");
        return false;
    }

    if (auto* editor = panelEditor (editorOwner, panel))
        editors.add (editor);

    return true;
}

XBaseObject* XDravoDevice::XcreateObjectEditorForChild (XBaseObject* editorOwner, XBaseObject* child)
{
    auto* panel = dynamic_cast<DravoPanelContainer*> (child);

    if (panel == nullptr || ! children.contains (child))
    {
        XLogger::Xlog (XLOG_ERROR, "XDravoDevice->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }

    return panelEditor (editorOwner, panel);
}

//==============================================================================
XZNBQuiloDevice::XZNBQuiloDevice (XPhysicalDevice* device)
    : XDravoDevice (device)
{
    XsetAllowedTags (C_allowedXMLNode, 1);
}
