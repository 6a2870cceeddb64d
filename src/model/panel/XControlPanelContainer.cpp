#include "XControlPanelContainer.h"

#include <model/component/XComponentXML.h>
#include <model/drawing/XDrawingPicture.h>

#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/BinaryData.h>

const juce::String XControlPanelContainer::C_allowedXMLNode[1] = { "COMPONENT" };
const juce::String XControlPanelContainer::C_allowSizeNames[C_numPageSizes] = { "800 x 600", "1000 x 750", "1200 x 900" };
const int XControlPanelContainer::C_allowWidthList[C_numPageSizes] = { 800, 1000, 1200 };
const int XControlPanelContainer::C_allowHeightList[C_numPageSizes] = { 600, 750, 900 };

const juce::String XControlPanelContainer::C_passwordTag (XComponentXML::XmakeTag ("PASSWORD"));
const juce::String XControlPanelContainer::C_autoLogoutTag (XComponentXML::XmakeTag ("AUTO_LOGOUT"));
const juce::String XControlPanelContainer::C_timeoutLogoutTag (XComponentXML::XmakeTag ("TIMEOUT_LOGOUT"));
const juce::String XControlPanelContainer::C_timeoutHomeTag (XComponentXML::XmakeTag ("TIMEOUT_HOME"));
const juce::String XControlPanelContainer::C_timeoutTimeTag (XComponentXML::XmakeTag ("TIMEOUT_TIME"));
const juce::String XControlPanelContainer::C_bgColorTag (XComponentXML::XmakeTag ("BG_COLOR"));
const juce::String XControlPanelContainer::C_imgNameTag (XComponentXML::XmakeTag ("BG_IMAGE"));
const juce::String XControlPanelContainer::C_imgDataTag (XComponentXML::XmakeTag ("BG_IMAGE_DATA"));
const juce::String XControlPanelContainer::C_imgLocationTag (XComponentXML::XmakeTag ("SYS"));

namespace
{
    constexpr int pageWidth = 800, pageHeight = 600;

    /** Suspends the undo recording while a page reads itself; the flag is
        down again on every way out. */
    struct ControlPanelContainerScopedLoading
    {
        explicit ControlPanelContainerScopedLoading (XUndoableContainer& c) : container (c)   { container.loading = true; }
        ~ControlPanelContainerScopedLoading()                                                 { container.loading = false; }

        XUndoableContainer& container;
    };
}

//==============================================================================
XControlPanelContainer::XControlPanelContainer()
{
    XsetAllowedTags (C_allowedXMLNode, 1);
    containerWidth = pageWidth;
    containerHeight = pageHeight;
    numPageSizes = C_numPageSizes;
    pageSizeNames = C_allowSizeNames;
    pageSizeWidths = C_allowWidthList;
    pageSizeHeights = C_allowHeightList;
    allowCustomPageSize = true;
    containerKind = XSELECTION_CONTROL_PANEL;
}

XControlPanelContainer::~XControlPanelContainer()
{
    XclearUndoBuffer();
}

void XControlPanelContainer::XobjectInitialize()
{
    backgroundColour = C_transparentBlackName;
    backgroundImageName.clear();
    backgroundSystemImage = true;
    backgroundReloadPending = false;
    XUndoableContainer::XobjectInitialize();
}

void XControlPanelContainer::XobjectClone (XBaseObject* target, bool)
{
    XNamedComponent::XobjectClone (target, false);

    auto* page = XBaseObject::XcloneTarget<XControlPanelContainer> (target, "XControlPanelContainer::XobjectClone: Invalid object type!");

    if (page == nullptr)
        return;

    page->password = password;
    page->autoLogout = autoLogout;
    page->timeoutLogout = timeoutLogout;
    page->timeoutHome = timeoutHome;
    page->timeoutTime = timeoutTime;
    page->backgroundColour = backgroundColour;

    // An empty block holds no data pointer, and copying it would hand memcpy
    // a null source.
    if (page != this)
    {
        if (backgroundImageData.getSize() > 0)
            page->backgroundImageData = backgroundImageData;
        else
            page->backgroundImageData.reset();
    }

    page->backgroundImageName = backgroundImageName;
    page->backgroundSystemImage = backgroundSystemImage;
    page->backgroundReloadPending = backgroundReloadPending;
}

bool XControlPanelContainer::XloadXML (juce::XmlElement* element)
{
    const ControlPanelContainerScopedLoading suspended (*this);
    return XloadXMLAttribute (element) && XloadContainerXML (element);
}

bool XControlPanelContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    XUndoableContainer::XloadXMLAttribute (element);

    password = XComponentXML::XreadText (element, C_passwordTag, {});
    autoLogout = XComponentXML::XreadFlag (element, C_autoLogoutTag);
    timeoutLogout = XComponentXML::XreadFlag (element, C_timeoutLogoutTag);
    timeoutHome = XComponentXML::XreadFlag (element, C_timeoutHomeTag);
    timeoutTime = XComponentXML::XreadInt (element, C_timeoutTimeTag, C_defaultTimeout);
    backgroundColour = XComponentXML::XreadText (element, C_bgColorTag, C_transparentBlackName);
    backgroundImageName = XComponentXML::XreadText (element, C_imgNameTag, {});
    // The decoder refuses a stated size above the picture limit, so a file
    // cannot make the reader allocate what it likes.
    backgroundImageData = XDrawingPicture::XreadPictureText (element, C_imgDataTag);

    backgroundSystemImage = XComponentXML::XreadFlag (element, C_imgLocationTag);

    if (password.isEmpty())
        autoLogout = timeoutLogout = false;

    return true;
}

bool XControlPanelContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return XBaseObject::XupdateXML (stream, false, second, third)
        && XupdateContainerXML (stream, full, second, third);
}

bool XControlPanelContainer::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    const bool locked = password.isNotEmpty();

    // Every text is escaped, the colour name included, so that nothing read
    // from a file can break the next save; a picture that is an embedded
    // resource is found again by its name and carries no bytes.
    return XUndoableContainer::XupdateXMLAttribute (stream, second, third)
        && (! locked || XComponentXML::XwriteText (stream, C_passwordTag, password))
        && (! (locked && autoLogout) || XComponentXML::XwriteFlag (stream, C_autoLogoutTag))
        && (! (locked && timeoutLogout) || XComponentXML::XwriteFlag (stream, C_timeoutLogoutTag))
        && (! timeoutHome || XComponentXML::XwriteFlag (stream, C_timeoutHomeTag))
        && (timeoutTime == C_defaultTimeout || XComponentXML::XwriteInt (stream, C_timeoutTimeTag, timeoutTime))
        && (backgroundColour.isEmpty() || XComponentXML::XwriteText (stream, C_bgColorTag, backgroundColour))
        && (backgroundImageName.isEmpty() || XComponentXML::XwriteText (stream, C_imgNameTag, backgroundImageName))
        && (XDrawingPicture::XisEmbeddedResource (backgroundImageName) || backgroundImageData.isEmpty()
            || XComponentXML::XwriteRaw (stream, C_imgDataTag, backgroundImageData.toBase64Encoding()))
        && (! backgroundSystemImage || XComponentXML::XwriteFlag (stream, C_imgLocationTag));
}

bool XControlPanelContainer::xupdatePageXML (const juce::String& elementName, juce::OutputStream* stream,
                                             bool full, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + elementName)
        && XControlPanelContainer::XupdateXML (stream, full, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + elementName + ">");
}

bool XControlPanelContainer::xloadPageFromResource (const char* resourceName, const juce::String& elementName,
                                                    const juce::String& className)
{
    const juce::String name (resourceName != nullptr ? resourceName : "");
    int size = 0;
    const auto* data = name.isNotEmpty() ? BinaryData::getNamedResource (name.toRawUTF8(), size) : nullptr;
    juce::String error;
    std::unique_ptr<juce::XmlElement> root;

    if (data != nullptr)
        root = XXMLReader::XparseData (data, (size_t) size, name, &error);
    else
        error = "no such resource";

    if (root == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, className + "->XloadContainerXMLFromResource: Cannot Parse XML from resource:"
                                       + name + " *** Error : " + error);
        return false;
    }

    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (elementName))
            return XloadXML (child);

    XLogger::Xlog (XLOG_ERROR, className + "->XloadContainerXMLFromResource: Node NOT found:" + name);
    return false;
}

//==============================================================================
bool XControlPanelContainer::xrowsReadOnly (bool editing, bool dragAndDrop) const
{
    return ! (editing && dragAndDrop) || nonEditable;
}

bool XControlPanelContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XUndoableContainer::XloadPropertyAttributes (list, editing, dragAndDrop);

    for (auto id : { KPROP_ID, KPROP_NAME, KPROP_X, KPROP_Y, KPROP_WIDTH, KPROP_HEIGHT,
                     KPROP_OBJECT_COLOR, KPROP_BORDER_COLOR, KPROP_TEXT_COLOR, KPROP_FONT_SIZE })
        list.XremovePropertyData (id);

    const bool readOnly = xrowsReadOnly (editing, dragAndDrop);
    const bool locked = password.isNotEmpty();

    // The sheet shows this row masked (the password is never logged).
    list.XaddPropertyData (KPROP_CONTROL_INTERFACE_PASSWORD, readOnly, password);

    if (locked)
    {
        list.XaddPropertyData (KPROP_AUTO_LOGOUT, readOnly, autoLogout);
        list.XaddPropertyData (KPROP_TIMEOUT_LOGOUT, readOnly, timeoutLogout);
    }

    if ((locked && timeoutLogout) || timeoutHome)
        list.XaddPropertyData (KPROP_TIMEOUT_TIME_S, readOnly, timeoutTime);

    list.XaddPropertyData (KPROP_TIMEOUT_HOME, readOnly, timeoutHome);
    return true;
}

bool XControlPanelContainer::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (XUndoableContainer::XupdatePropertyAttributes (id, value))
        return true;

    if (id == KPROP_CONTROL_INTERFACE_PASSWORD)
    {
        password = value.toString();

        if (password.isEmpty())
            autoLogout = timeoutLogout = false;
    }
    else if (id == KPROP_AUTO_LOGOUT)
    {
        autoLogout = (bool) value;
    }
    else if (id == KPROP_TIMEOUT_LOGOUT)
    {
        timeoutLogout = (bool) value;
    }
    else if (id == KPROP_TIMEOUT_HOME)
    {
        timeoutHome = (bool) value;
    }
    else if (id == KPROP_TIMEOUT_TIME_S)
    {
        timeoutTime = (int) value;

        if (timeoutTime < 1)
            timeoutTime = C_defaultTimeout;
    }
    else
    {
        return false;
    }

    XpropagateParentModifiedState (true);
    return true;
}

void XControlPanelContainer::xaddBackgroundRows (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    const bool readOnly = xrowsReadOnly (editing, dragAndDrop);
    list.XaddPropertyData (KPROP_BG_COLOR, readOnly, backgroundColour);
    list.XaddPropertyData (KPROP_BG_IMAGE, readOnly, backgroundImageName);
}

bool XControlPanelContainer::xupdateBackgroundRows (KavrelPropertyID id, juce::var& value)
{
    if (id == KPROP_BG_COLOR)
    {
        backgroundColour = value.toString();

        if (backgroundColour == XUtility::C_defaultColourName)
            backgroundColour.clear();
    }
    else if (id == KPROP_BG_IMAGE)
    {
        backgroundImageName = value.toString();

        if (backgroundImageName.isEmpty())
        {
            backgroundImageData.reset();
            backgroundReloadPending = false;
        }
        else
        {
            backgroundReloadPending = true;
        }
    }
    else
    {
        return false;
    }

    xcallListeners (notificationListeners, [this] (XContainerListener& listener)
                    { listener.XcontainerBackgroundChangedHandler (backgroundColour, backgroundImageName); });

    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
XBaseObject* XControlPanelContainer::xcreatePageEditor (XBaseObject* holder)
{
    // The editor lives in the user interface; a model without one has no
    // editor class registered and the factory logs the refusal.
    auto* editor = XBaseObject::XcreateObject (C_editorObjectID, holder, this);

    if (editor != nullptr)
        editor->guiObjectID = C_noViewObjectID;

    return editor;
}

bool XControlPanelContainer::XcreateObjectEditor (XBaseObject* holder, KavrelEditingPanelType& kind,
                                                  juce::Array<XBaseObject*>& editors)
{
    kind = XEDITING_PANEL_SINGLE;
    auto* editor = xcreatePageEditor (holder);

    if (editor == nullptr)
        return false;

    editors.add (editor);
    return true;
}

XBaseObject* XControlPanelContainer::XcreateObjectEditorForChild (XBaseObject* holder, XBaseObject* child)
{
    if (child == nullptr || ! children.contains (child))
    {
        XLogger::Xlog (XLOG_ERROR, "XControlPanelContainer->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }

    return xcreatePageEditor (holder);
}

XBaseObject* XControlPanelContainer::XcreateControlDisplay (XBaseObject* holder)
{
    auto* display = XBaseObject::XcreateObject (C_displayObjectID, holder, this);

    if (display != nullptr)
        display->guiObjectID = C_noViewObjectID;

    return display;
}
