#pragma once

#include "KavrelContainerTypes.h"
#include "XContainerListener.h"
#include "XUnique16BitID.h"

#include <model/component/XComponentEditingAttributes.h>

#include <base/core/XBaseObject.h>
#include <base/core/XObjectFactory.h>
#include <base/parameters/XUniqueID.h>
#include <base/parameters/XUniqueName.h>

#include <memory>
#include <unordered_map>

//==============================================================================
/**
    The owner of child objects every document stands on: the project, the
    schematics, the panel pages, the project's preset, schedule, third-party
    control, web-server and CAN-controller containers.

    It keeps the children in the order they were added, gives each a component
    id unique within the container (XUnique16BitID) and, with a name set, a
    name unique within it; it keeps their display orders 0 to n-1, tells its
    listeners of every addition and removal, reads its children from an XML
    element through the object factory (only the element names its class
    allows, case-sensitive), writes them back, reconnects the links between
    them, copies itself into another container and draws its children into a
    DXF drawing.

    It has no base of its own: a container class combines it with a component
    class (XNamedContainer). Its own element name, attributes and end tag are
    written by that class; this part writes only the children and EDIT_ATTR.

    @code
    // A container class names the child elements its loop may build:
    const juce::String XProjectPresetContainer::C_allowedXMLNode[] = { "PROJECT_PRESET" };
    XProjectPresetContainer::XProjectPresetContainer()   { XsetAllowedTags (C_allowedXMLNode, 1); }
    @endcode

    Ownership: the children are deleted when they are removed, unless their
    keep flag (XBaseObject::keptForUndo) says an undo buffer holds them, and
    all of them with the container.

    Message thread only.
*/
class XBaseContainer : public XObjectContainerExtras
{
public:
    XBaseContainer();

    /** Deletes every child in child order, whatever its keep flag (an undo
        buffer frees what it keeps before this runs), then the editing
        attributes, the 32-bit pool and the name set. */
    ~XBaseContainer() override;

    //==============================================================================
    /** Copies the children into destination (see the .cpp); the copies keep
        the component ids and their links are reconnected. Nothing happens for
        a null destination or one that is not an object. */
    virtual void XcontainerClone (XBaseContainer* destination);

    /** The XML child loop: every child element whose name the class allows
        and that carries a DEF_ID (other than 9999999) is built by the factory
        with this container as owner, read by its own XloadXML and added; the
        last EDIT_ATTR element (any letter case) becomes the editing window;
        then the links are reconnected. False, logged, when the factory
        refuses a kind, builds something that is not a component, or a child
        or the editing window fails to read, or a link cannot be connected.
        Children read before a failure stay. The container is not emptied
        first. */
    virtual bool XloadContainerXML (juce::XmlElement* element);

    /** One child of that loop, for readers that meet the children one at a
        time (the project file is read so): an allowed element with a DEF_ID
        is built, read and added; any other element is left alone (true).
        False, logged, as in the loop. */
    bool XloadContainerChildXML (juce::XmlElement& childElement);

    /** The editing-window step of the loop: nothing (true) unless
        childElement is an EDIT_ATTR element; false, logged, when it does not
        read. */
    bool XloadContainerEditingXML (juce::XmlElement& childElement);

    /** Writes each child (its XupdateXML with the same flags) in child order,
        then the editing attributes when there are any. False at the first
        null entry or failed write. */
    virtual bool XupdateContainerXML (juce::OutputStream* stream, bool full, bool second, bool third);

    /** Pages and schematics read a template this way; here it is logged and false. */
    virtual bool XloadContainerXMLFromResource (const char* resourceName);

    /** Logged and false here. */
    virtual bool XloadContainerXMLFromDataBuffer (unsigned char* data, unsigned int size);

    /** Creates the editors of this container, appended to editors, owned by
        owner; panelType says which panel shows them. None here: logged, false. */
    virtual bool XcreateObjectEditor (XBaseObject* owner, KavrelEditingPanelType& panelType,
                                      juce::Array<XBaseObject*>& editors);

    /** None here: logged, false. */
    virtual bool XcreateObjectControlPanel (XBaseObject* owner, juce::Array<XBaseObject*>& panels,
                                            juce::StringArray& names);

    /** The editor that shows child; none here: logged, null. */
    virtual XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child);

    /** Whether a component of the given paste mask may be pasted here; no. */
    virtual bool XallowComponentPaste (unsigned int pasteKind);

    /** The child registered under id, or null. */
    virtual XBaseObject* XgetChildComponent (uint16_t id) const;

    /** The name of the child under id when it is a named component; empty otherwise. */
    virtual juce::String XgetChildComponentName (uint16_t id) const;

    /** Stores the size and tells the notification list, unless both are unchanged. */
    virtual void XsetContainerSize (int width, int height);

    /** Adds child (see the .cpp): a free name, a component id, a place at the
        end of the child order and of the display order; the notification
        list is told. The container becomes the child's owner. A null child
        is logged and ignored. */
    virtual void XaddChild (XBaseObject* child);

    /** Removes a child of this container: disconnected, its name and id
        released, display orders renumbered, the removal list told, and then
        deleted unless its keep flag is set. A null child is logged. */
    virtual void XremoveChild (XBaseObject* child);

    /** Removes the child registered under id, if any. */
    virtual void XremoveChild (uint16_t id);

    /** Removes each of gone through XremoveChild, in the order given, with
        the display orders renumbered once at the end rather than after each
        (during the removals they keep their order, with gaps): removing
        thousands of children one by one walked all the rest each time. */
    void XremoveChildren (const juce::Array<XBaseObject*>& gone);

    /** Removes every child through XremoveChild, in child order. */
    virtual void XclearContainer();

    /** The child a new container of this kind starts with; none here. */
    virtual XBaseObject* XcreateDefaultChild();

    /** Whether a child read from a file is of a kind this container holds; a
        file naming another kind under an allowed tag fails the load. Any
        component here; the typed lists of a project narrow it. */
    virtual bool XacceptsChild (XBaseObject* child) const;

    //==============================================================================
    /** Renumbers the display orders 0 to n-1 in the order of the previous ones,
        children of equal order in child order. */
    void XreArrangeChildDisplayOrder();

    /** Attaches every link that the points of the connectivity children own at
        its destination; false, logged, when one could not be attached. Every
        child is tried. */
    bool XreConnectChildComponentLinks();

    /** Sets the writer's origin to *origin, then draws the children in display
        order 0, 1, 2... (the first child of each order), up to the first order
        no child holds, leaving out children that are printable documents of
        their own. False when a child's drawing fails. */
    bool XprintContainerDXF (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle);

    /** name, or the first candidate the name set's generator gives that is
        free; name unchanged without a set. Reserves nothing. */
    juce::String XobtainAvailableName (juce::String name) const;

    //==============================================================================
    /** @name Listeners
        Each joins its list once; not owned. */
    /** @{ */
    void XaddNotificationListener (XContainerListener* listener);
    void XremoveNotificationListener (XContainerListener* listener);
    void XaddRemovalListener (XContainerListener* listener);
    void XremoveRemovalListener (XContainerListener* listener);
    /** @} */

    /** Sets the first component id to issue (1 unless the container keeps
        lower ones for objects of its own); the pool starts again. */
    void XsetFirstComponentID (uint16_t firstID);

    /** The pool of component ids. */
    const XUnique16BitID& XgetComponentIDPool() const noexcept     { return componentIDs; }

    void XsetUniqueNameSet (std::unique_ptr<XUniqueName> names) override;
    void XsetUnique32BitIDPool (std::unique_ptr<XUnique32BitID> pool) override;

    //==============================================================================
    /** The element names the XML child loop builds, count entries of a static
        table. The constructor of each container class sets them. */
    void XsetAllowedTags (const juce::String* tags, int count) noexcept     { allowedTags = tags; numAllowedTags = count; }

    /** True when the loop builds an element of this name (exactly, letter case included). */
    bool XisAllowedTag (const juce::String& tagName) const;

    //==============================================================================
    juce::Array<XBaseObject*> children;                         ///< owned, in order of addition
    const juce::String* allowedTags = nullptr;                  ///< static table, not owned
    int numAllowedTags = 0;
    int containerKind = XSELECTION_NONE;                        ///< KavrelSelectionPanelTreeItems
    int highestDisplayOrder = -1;                               ///< -1 while empty
    int containerWidth = C_defaultWidth;                        ///< CONTAINER_WIDTH
    int containerHeight = C_defaultHeight;                      ///< CONTAINER_HEIGHT
    int numPageSizes = 0;                                       ///< page-size choices offered by the editor
    const juce::String* pageSizeNames = nullptr;                ///< static tables, not owned
    const int* pageSizeWidths = nullptr;
    const int* pageSizeHeights = nullptr;
    bool allowCustomPageSize = false;
    juce::Array<XContainerListener*> notificationListeners;     ///< not owned
    bool growToFit = false;                                     ///< the editor enlarges the container for pastes outside it
    bool childDrawing = false;                                  ///< a printable document: draws its children on a sheet of its own
    std::unordered_map<uint16_t, XBaseObject*> componentIDMap;  ///< the id index, into children
    std::unique_ptr<XUniqueName> uniqueNames;                   ///< may be null: names not managed
    std::unique_ptr<XUnique32BitID> idPool;                     ///< may be null
    juce::Array<XContainerListener*> removalListeners;          ///< not owned
    std::unique_ptr<XContainerEditingAttributes> editingAttributes;   ///< may be null

    static constexpr int C_defaultWidth = 3000;
    static constexpr int C_defaultHeight = 2000;

    static const juce::String C_containerWidthTag;   ///< " CONTAINER_WIDTH=\""
    static const juce::String C_containerHeightTag;  ///< " CONTAINER_HEIGHT=\""
    static const juce::String C_endQuoteTag;         ///< "\""
    static const juce::String C_objectIDAttribute;   ///< "DEF_ID"
    static const juce::String C_objectNameAttribute; ///< "DEF_NAME"

    /** Registers every container class of the model, their entries and the
        editing attributes of containers and DSP modules with the factory.
        Message thread, at start-up. */
    static void XregisterClasses();

protected:
    /** This container as the object that owns its children (null only for a
        container that is no object). */
    XBaseObject* xgetContainerObject() const;

    /** Calls fn on every listener of list, from the last to the first; a
        listener may leave the list (or take others off) during its call. */
    template <typename Fn>
    static void xcallListeners (const juce::Array<XContainerListener*>& list, Fn&& fn)
    {
        for (int i = list.size(); --i >= 0;)
        {
            if (auto* listener = list[i])
                fn (*listener);

            i = juce::jmin (i, list.size());
        }
    }

    /** Takes child out of the id index. */
    void xforgetIndexEntries (XBaseObject* child);

    XUnique16BitID componentIDs;

private:
    bool renumberingDeferred = false;    ///< while XremoveChildren runs

    JUCE_DECLARE_NON_COPYABLE (XBaseContainer)
};
