#include "XControlPanelContainer.h"

#include <model/component/XComponentXML.h>

#include <base/core/XLogger.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/BinaryData.h>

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

const juce::String XControlPanelWebContainer::C_elementName ("WEB_PANEL");

const juce::String XControlPanelCANContainer::C_allowedXMLNode[1] = { "COMPONENT" };
const juce::String XControlPanelCANContainer::C_elementName ("CAN_PANEL");
const juce::String XControlPanelCANContainer::C_canBusIDTag (XComponentXML::XmakeTag ("BUS_ID"));
const juce::String XControlPanelCANContainer::C_panelResourceTag (XComponentXML::XmakeTag ("RESOURCE"));

namespace
{
    constexpr int pageWidth = 800, pageHeight = 600;

    bool isResourceName (const juce::String& name)
    {
        int size = 0;
        return name.isNotEmpty() && BinaryData::getNamedResource (name.toRawUTF8(), size) != nullptr;
    }

    /** Suspends the undo recording while a page reads itself. */
    struct ScopedLoading
    {
        explicit ScopedLoading (XUndoableContainer& c) : container (c), was (c.loading)   { container.loading = true; }
        ~ScopedLoading()                                                                  { container.loading = was; }

        XUndoableContainer& container;
        const bool was;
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

    auto* page = dynamic_cast<XControlPanelContainer*> (target);

    if (page == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlPanelContainer::XobjectClone: Invalid object type!");
        return;
    }

    page->password = password;
    page->autoLogout = autoLogout;
    page->timeoutLogout = timeoutLogout;
    page->timeoutHome = timeoutHome;
    page->timeoutTime = timeoutTime;
    page->backgroundColour = backgroundColour;

    if (page != this)
        page->backgroundImageData = backgroundImageData;

    page->backgroundImageName = backgroundImageName;
    page->backgroundSystemImage = backgroundSystemImage;
    page->backgroundReloadPending = backgroundReloadPending;
}

bool XControlPanelContainer::XloadXML (juce::XmlElement* element)
{
    const ScopedLoading suspended (*this);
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
    backgroundImageData.reset();

    if (const auto* data = XComponentXML::XfindValue (element, C_imgDataTag))
        backgroundImageData.fromBase64Encoding (*data);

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

    // Every text is escaped, the colour name and template name included, so
    // that nothing read from a file can break the next save; an image that is
    // an embedded resource is found again by its name.
    return XUndoableContainer::XupdateXMLAttribute (stream, second, third)
        && (! locked || XComponentXML::XwriteText (stream, C_passwordTag, password))
        && (! (locked && autoLogout) || XComponentXML::XwriteFlag (stream, C_autoLogoutTag))
        && (! (locked && timeoutLogout) || XComponentXML::XwriteFlag (stream, C_timeoutLogoutTag))
        && (! timeoutHome || XComponentXML::XwriteFlag (stream, C_timeoutHomeTag))
        && (timeoutTime == C_defaultTimeout || XComponentXML::XwriteInt (stream, C_timeoutTimeTag, timeoutTime))
        && (backgroundColour.isEmpty() || XComponentXML::XwriteText (stream, C_bgColorTag, backgroundColour))
        && (backgroundImageName.isEmpty() || XComponentXML::XwriteText (stream, C_imgNameTag, backgroundImageName))
        && (isResourceName (backgroundImageName) || backgroundImageData.isEmpty()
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

//==============================================================================
bool XControlPanelWebContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xupdatePageXML (C_elementName, stream, full, second, third);
}

//==============================================================================
XControlPanelCANContainer::XControlPanelCANContainer()
{
    XsetAllowedTags (C_allowedXMLNode, 1);
}

bool XControlPanelCANContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    XControlPanelContainer::XloadXMLAttribute (element);
    busID = (juce::uint8) XComponentXML::XreadInt (element, C_canBusIDTag, 0);
    panelResource = XComponentXML::XreadText (element, C_panelResourceTag, {});
    return true;
}

bool XControlPanelCANContainer::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XControlPanelContainer::XupdateXMLAttribute (stream, second, third)
        && XComponentXML::XwriteInt (stream, C_canBusIDTag, busID)
        && XComponentXML::XwriteText (stream, C_panelResourceTag, panelResource);
}

bool XControlPanelCANContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xupdatePageXML (C_elementName, stream, full, second, third);
}

bool XControlPanelCANContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    const juce::String name (resourceName != nullptr ? resourceName : "");
    int size = 0;
    const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
    juce::String error;
    std::unique_ptr<juce::XmlElement> root;

    if (data != nullptr)
        root = XXMLReader::XparseData (data, (size_t) size, name, &error);
    else
        error = "no such resource";

    if (root == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlPanelCANContainer->XloadContainerXMLFromResource: Cannot Parse XML from resource:"
                                       + name + " *** Error : " + error);
        return false;
    }

    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (C_elementName))
            return XloadXML (child);

    XLogger::Xlog (XLOG_ERROR, "XControlPanelCANContainer->XloadContainerXMLFromResource: Node NOT found:" + name);
    return false;
}

void XControlPanelCANContainer::XsetCANBusID (juce::uint8 id)
{
    busID = id;
    busIDSuffix = " (ID:" + juce::String ((int) id) + ")";
    compName = compName.replace (busIDSuffix, {}) + busIDSuffix;
}
