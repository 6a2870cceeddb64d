/*
 * Covers the editing side of a Lua driver held in memory: which children count as its pages, which
 * editors open for them, and how header edits reach the definition. The pages are the inherited
 * children while the driver's own data sits in the definition member, so cloning has to copy both.
 * The header setters share one helper that compares, stores and then marks the container modified.
 * Tying the page controls to the definition id is a separate step, which saving runs before it
 * writes.
 */
#include "XLuaDriverContainer.h"

#include <model/container/XContainerEditors.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/panel/XControlPanelContainer.h>

#include <base/core/XLogger.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/utilities/XUtility.h>

const juce::String XLuaDriverContainer::C_allowedXMLNode[1] = { "LUA_PANEL" };
const juce::String XLuaDriverContainer::C_interfaceDefTag ("LUA_INTERFACE_DEF");
const juce::String XLuaDriverContainer::C_rootTag ("KAVREL");
const juce::String XLuaDriverContainer::C_firstPageName ("Page 1");

namespace
{
    // The pages a driver shows are Lua pages; a page of another kind read
    // under LUA_PANEL would not be one.
    bool isLuaPage (XBaseObject* child)
    {
        // The null test has to come first, as the id is read through the pointer. The id singles
        // out the Lua kind, and the cast makes sure that the object really is a panel page.
        return child != nullptr && child->objectID == XLuaDriverContainer::C_pageObjectID
            && dynamic_cast<XControlPanelContainer*> (child) != nullptr;
    }
}

//==============================================================================
XLuaDriverContainer::XLuaDriverContainer()
{
    XsetAllowedTags (C_allowedXMLNode, 1);
}

void XLuaDriverContainer::XcontainerClone (XBaseContainer* destination)
{
    // This call runs for every destination. One that is no Lua driver container gets nothing more,
    // and cloning onto itself skips the definition.
    XBaseContainer::XcontainerClone (destination);

    // A plain copy: the definition's own clone leaves the installed state of
    // the target alone, which a container being edited does not have.
    if (auto* other = dynamic_cast<XLuaDriverContainer*> (destination); other != nullptr && other != this)
        definition.XcloneObject (&other->definition);
}

bool XLuaDriverContainer::XcreateObjectEditor (XBaseObject* parent, KavrelEditingPanelType& panelType,
                                               juce::Array<XBaseObject*>& editors)
{
    panelType = XEDITING_PANEL_PAGES;
    // Emptying an array of plain pointers deletes none of the objects, so the caller must not
    // leave the last pointer to an editor in it.
    editors.clear();

    // An editor that cannot be made is left out and the later ones move up, while the result is
    // still true. With two pages and no failure the array holds four: header, script, page, page.
    for (auto id : { C_driverEditorObjectID, C_scriptEditorObjectID })
        if (auto* editor = XContainerEditors::XcreateEditor (id, parent, static_cast<XBaseObject*> (this),
                                                             "XLuaDriverContainer::XcreateObjectEditor"))
            editors.add (editor);

    for (auto* child : children)
        if (dynamic_cast<XControlPanelContainer*> (child) != nullptr)
            if (auto* editor = XContainerEditors::XcreateEditor (C_pageEditorObjectID, parent, child,
                                                                 "XLuaDriverContainer::XcreateObjectEditor"))
                editors.add (editor);

    return true;
}

XBaseObject* XLuaDriverContainer::XcreateObjectEditorForChild (XBaseObject* parent, XBaseObject* child)
{
    // The membership test compares pointers and runs first, so a stranger to this container is
    // turned down without being read through.
    if (! children.contains (child) || ! isLuaPage (child))
    {
        XLogger::Xlog (XLOG_ERROR, "XLuaDriverContainer::XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }

    return XContainerEditors::XcreateEditor (C_pageEditorObjectID, parent, child,
                                             "XLuaDriverContainer::XcreateObjectEditorForChild");
}

bool XLuaDriverContainer::XacceptsChild (XBaseObject* child) const
{
    return isLuaPage (child);
}

XBaseObject* XLuaDriverContainer::XcreateDefaultChild()
{
    auto* page = XBaseObject::XcreateObject (C_pageObjectID, this, nullptr);

    if (page == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XLuaDriverContainer::XcreateDefaultChild: Error creating Lua panel page");
        return nullptr;
    }

    page->guiObjectID = C_guiObjectID;

    if (auto* named = dynamic_cast<XNamedComponent*> (page))
        named->XsetName (XUtility::XgetLabel (C_firstPageNameRow, C_firstPageName));

    // Id and name are set by now, so the page is complete when it becomes a child. The caller gets
    // a page that is already added and must not add it again.
    XaddChild (page);
    return page;
}

bool XLuaDriverContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XNamedComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    list.XaddPropertyData (KPROP_AVAILABLE_UI_NAMES, true, availableUINames);

    // Has to follow the base call: it takes out again what that call may have listed under these
    // ids.
    for (auto id : { KPROP_NAME, KPROP_X, KPROP_Y, KPROP_WIDTH, KPROP_HEIGHT, KPROP_OBJECT_COLOR,
                     KPROP_BORDER_COLOR, KPROP_TEXT_COLOR, KPROP_FONT_SIZE })
        list.XremovePropertyData (id);

    return true;
}

//==============================================================================
template <typename Setter>
void XLuaDriverContainer::xsetHeaderText (const juce::String& current, const juce::String& text, Setter&& set)
{
    // Without this test, writing back an unchanged text would mark the driver modified. The
    // comparison is exact, so a change of letter case alone counts.
    if (current == text)
        return;

    // current may refer to the very string that set replaces, so it must not be read after this
    // call.
    set (text);
    XpropagateParentModifiedState (true);
}

void XLuaDriverContainer::XsetDriverDescription (const juce::String& text)
{
    xsetHeaderText (definition.XgetDescription(), text, [this] (const juce::String& t) { definition.XsetDescription (t); });
}

void XLuaDriverContainer::XsetDriverVersion (const juce::String& text)
{
    xsetHeaderText (definition.XgetVersion(), text, [this] (const juce::String& t) { definition.XsetVersion (t); });
}

void XLuaDriverContainer::XsetDriverCat2 (const juce::String& text)
{
    xsetHeaderText (definition.XgetCategory2(), text, [this] (const juce::String& t) { definition.XsetCategory2 (t); });
}

void XLuaDriverContainer::XsetDriverAuthor (const juce::String& text)
{
    xsetHeaderText (definition.XgetAuthor(), text, [this] (const juce::String& t) { definition.XsetAuthor (t); });
}

//==============================================================================
void XLuaDriverContainer::xbindPageControlsToDriver()
{
    const auto driverID = definition.XgetDefinitionID();

    for (auto* page : children)
    {
        auto* panel = dynamic_cast<XControlPanelContainer*> (page);

        if (panel == nullptr)
            continue;

        for (auto* item : panel->children)
        {
            auto* control = dynamic_cast<XControlBaseComponent*> (item);

            if (control == nullptr || control->parameterIDs.isEmpty())
                continue;

            // The first parameter alone decides: when it is of another class, the control keeps
            // both its kind and its protocol. With driver id 7, a first parameter on protocol 3
            // moves to 7, and one already on 7 is not written, though its control still gets the
            // kind.
            if (auto* parameter = dynamic_cast<XDSPGenericParameterID*> (control->parameterIDs.getFirst()))
            {
                control->controlKind = C_luaDriverControlKind;

                if (parameter->protocolID != driverID)
                    parameter->protocolID = driverID;
            }
        }
    }
}
