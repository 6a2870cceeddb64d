/*
 * Creates, edits and saves CAN pages held as children. XacceptsChild lets XloadContainerXML add
 * only XControlPanelCANContainer objects, while XcreateSpecificChild builds such a page from a
 * resource and adds it once it is complete. Both editor methods work on the same child list and
 * get their editors from XContainerEditors under one editor id.
 */
#include "XCANControllerContainer.h"

#include "XContainerEditors.h"

#include <model/panel/XControlPanelPages.h>

#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>

#include <memory>

const juce::String XCANControllerContainer::C_allowedXMLNode[1] = { "CAN_PANEL" };
const juce::String XCANControllerContainer::C_elementName ("CAN_CONTROLLER");

XCANControllerContainer::XCANControllerContainer()
{
    XsetAllowedTags (C_allowedXMLNode, 1);
}

// The chain stops at the first write that fails. The container's own part is written with full as
// false whatever the caller passes; only the children receive the caller's value.
bool XCANControllerContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return XXMLUtility::XappendText (stream, "\n<" + C_elementName)
        && XBaseObject::XupdateXML (stream, false, second, third)
        && XupdateContainerXML (stream, full, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XCANControllerContainer::XcreateObjectEditor (XBaseObject* editorOwner, KavrelEditingPanelType& panelType,
                                                   juce::Array<XBaseObject*>& editors)
{
    panelType = XEDITING_PANEL_PAGES;

    for (auto* child : children)
    {
        if (child == nullptr)
            break;

        // A page whose editor cannot be created is logged by XcreateEditor and left out, and the
        // pages after it still get theirs.
        if (dynamic_cast<XControlPanelCANContainer*> (child) != nullptr)
            if (auto* editor = XContainerEditors::XcreateEditor (C_pageEditorObjectID, editorOwner, child,
                                                                 "XCANControllerContainer->XcreateObjectEditor"))
                editors.add (editor);
    }

    return true;
}

XBaseObject* XCANControllerContainer::XcreateObjectEditorForChild (XBaseObject* editorOwner, XBaseObject* child)
{
    // The class test alone would let in a CAN page of another container, so membership is checked
    // too.
    if (child == nullptr || ! children.contains (child) || dynamic_cast<XControlPanelCANContainer*> (child) == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCANControllerContainer->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }

    return XContainerEditors::XcreateEditor (C_pageEditorObjectID, editorOwner, child,
                                             "XCANControllerContainer->XcreateObjectEditorForChild");
}

XBaseObject* XCANControllerContainer::XcreateDefaultChild()
{
    XLogger::Xlog (XLOG_ERROR, "XCANControllerContainer::XcreateDefaultChild: CAN Controller does not support create default child");
    return nullptr;
}

XBaseObject* XCANControllerContainer::XcreateSpecificChild (const juce::String& resourceName, const juce::String& pageName,
                                                           juce::uint8 busId)
{
    // The id is unsigned, so an upper bound is enough: 15 passes, 16 goes to the log line at the
    // end.
    if (busId <= C_maximumBusID)
    {
        std::unique_ptr<XBaseObject> created (XBaseObject::XcreateObject (XControlPanelCANContainer::C_objectID,
                                                                          xgetContainerObject(), nullptr));

        // page only borrows the object; created still owns it and deletes it if the template
        // cannot be read.
        if (auto* page = dynamic_cast<XControlPanelCANContainer*> (created.get());
            page != nullptr && page->XloadContainerXMLFromResource (resourceName.toRawUTF8()))
        {
            // Set after the template is read, so that these values replace any it brought along,
            // and before XaddChild, so that the page joins the container complete.
            page->guiObjectID = XOBJECT_ID_NONE;
            page->XsetName (pageName);
            page->XsetCANBusID (busId);
            page->panelResource = resourceName;
            XaddChild (created.release());
            // Still valid after the release, because the container now holds the page.
            return page;
        }
    }

    XLogger::Xlog (XLOG_ERROR, "XCANControllerContainer::XcreateSpecificChild: Error creating child web panel :"
                                   + resourceName + " ID :" + juce::String ((int) busId));
    return nullptr;
}

bool XCANControllerContainer::XacceptsChild (XBaseObject* child) const
{
    return dynamic_cast<XControlPanelCANContainer*> (child) != nullptr;
}
