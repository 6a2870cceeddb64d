/*
 * Keeps the web panel pages of a web server, writes them out as one XML element and supplies their
 * editors. Pages are told from other children by a dynamic_cast to XControlPanelWebContainer, and
 * both editor methods ask XContainerEditors for the same editor id. XcreateDefaultChild builds a
 * page through the object factory, names it and hands it to XaddChild, after which saving and
 * editing reach it through the child list.
 */
#include "XProjectWebServerContainer.h"

#include "XContainerEditors.h"

#include <model/devices/XBaseDevice.h>
#include <model/panel/XControlPanelPages.h>

#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>

const juce::String XProjectWebServerContainer::C_allowedXMLNode[1] = { "WEB_PANEL" };
const juce::String XProjectWebServerContainer::C_elementName ("WEB_SERVER");

XProjectWebServerContainer::XProjectWebServerContainer()
{
    // The count has to match the length of C_allowedXMLNode.
    XsetAllowedTags (C_allowedXMLNode, 1);
}

bool XProjectWebServerContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    // The start tag is left open so that the attributes can follow it. The && chain fixes the
    // order and stops at the first failed write, so a false result can leave part of the element
    // in the stream.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XBaseObject::XupdateXML (stream, false, second, third)
        && XupdateContainerXML (stream, full, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XProjectWebServerContainer::XcreateObjectEditor (XBaseObject* editorOwner, KavrelEditingPanelType& panelType,
                                                      juce::Array<XBaseObject*>& editors)
{
    panelType = XEDITING_PANEL_PAGES;

    for (auto* child : children)
    {
        if (child == nullptr)
            break;

        // A page whose editor cannot be made is left out, and the result is still true.
        if (dynamic_cast<XControlPanelWebContainer*> (child) != nullptr)
            if (auto* editor = XContainerEditors::XcreateEditor (C_pageEditorObjectID, editorOwner, child,
                                                                 "XProjectWebServerContainer->XcreateObjectEditor"))
                editors.add (editor);
    }

    return true;
}

XBaseObject* XProjectWebServerContainer::XcreateObjectEditorForChild (XBaseObject* editorOwner, XBaseObject* child)
{
    if (child == nullptr || ! children.contains (child) || dynamic_cast<XControlPanelWebContainer*> (child) == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectWebServerContainer->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }

    return XContainerEditors::XcreateEditor (C_pageEditorObjectID, editorOwner, child,
                                             "XProjectWebServerContainer->XcreateObjectEditorForChild");
}

XBaseObject* XProjectWebServerContainer::XcreateDefaultChild()
{
    auto* page = XBaseObject::XcreateObject (XControlPanelWebContainer::C_objectID, xgetContainerObject(), nullptr);

    if (page == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XProjectWebServerContainer::XcreateDefaultChild: Error creating child web panel");
        return nullptr;
    }

    // Named as every other first page is: a page left with the component's
    // initial name "Name" reads as the page list's column header, and goes
    // out as Name.html.
    if (auto* named = dynamic_cast<XNamedComponent*> (page))
        named->compName = XBaseDevice::XgetDefaultScreenName();

    // Added after the naming, so that XaddChild already sees the default screen name.
    XaddChild (page);
    return page;
}

bool XProjectWebServerContainer::XacceptsChild (XBaseObject* child) const
{
    // A null child gives a null cast and is refused.
    return dynamic_cast<XControlPanelWebContainer*> (child) != nullptr;
}
