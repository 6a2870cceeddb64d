#pragma once

#include <model/component/XComponentEditingAttributes.h>

#include <base/core/XBaseObject.h>
#include <base/core/XObjectFactory.h>
#include <base/parameters/XUniqueID.h>
#include <base/parameters/XUniqueName.h>

#include <map>
#include <memory>

//==============================================================================
/**
    What every container is besides being a component: the children it owns in
    order, the map from their 16-bit component ids, its own width and height,
    the set of its children's names, its editing window, and the loops that
    load, save and draw the children.

    A container component (a schematic, a panel page, a device holding a
    schematic) derives from a component class and from this one; the component
    classes find it with a cast and then save CONTAINER_WIDTH and
    CONTAINER_HEIGHT and walk the children.

    This is the part of the container core the component model builds on; the
    rest (paste rules, the project) comes with the containers themselves.

    Ownership: children are deleted with the container, except those the undo
    buffer keeps (XBaseObject::keptForUndo). Message thread only.
*/
class XBaseContainer : public XObjectContainerExtras
{
public:
    XBaseContainer() = default;

    /** Deletes the editing attributes and every child not kept for undo. */
    ~XBaseContainer() override;

    //==============================================================================
    /** Writes each child (XupdateXML with the same flags) in order, then the
        editing attributes when there are any; false at the first failure. */
    bool XupdateContainerXML (juce::OutputStream* stream, bool full, bool second, bool third);

    /** Reads the child elements of element: EDIT_ATTR (any letter case) as the
        editing attributes, every other element as a child created by the
        factory from its DEF_ID with this container as owner and loaded by its
        XloadXML. A kind the factory refuses, editing attributes under another
        tag, or a child that fails to load, is logged and deleted, and fails the
        whole load (the children read so far stay). */
    bool XloadContainerXML (juce::XmlElement* element);

    /** Sets the drawing origin of the DXF writer to extent's x and y, then
        draws the children in display order through their XprintDXF, leaving
        out child containers that draw their own children. False when a child
        fails. */
    bool XprintContainerDXF (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle);

    /** The child with that component id, or null. */
    XBaseObject* XgetChildComponent (unsigned short componentID) const;

    /** Takes ownership of child and makes this container its owner. A named
        child whose name is in use gets a free one; its name joins the set. */
    void XaddChild (XBaseObject* child);

    /** After a file was read: every point of every connectivity child attaches
        the links it owns at their destinations. False when one could not be
        attached (each is logged); every link is tried. */
    bool XreConnectChildComponentLinks();

    //==============================================================================
    void XsetUniqueNameSet (std::unique_ptr<XUniqueName> names) override;
    void XsetUnique32BitIDPool (std::unique_ptr<XUnique32BitID> pool) override;

    //==============================================================================
    juce::Array<XBaseObject*> children;                     ///< owned, in order
    std::map<unsigned short, XBaseObject*> componentIDMap;  ///< into children
    int containerWidth = 0;                                 ///< CONTAINER_WIDTH
    int containerHeight = 0;                                ///< CONTAINER_HEIGHT
    bool childDrawing = false;                              ///< draws its own children in a DXF drawing
    std::unique_ptr<XUniqueName> uniqueNames;               ///< may be null: names need not be unique
    std::unique_ptr<XUnique32BitID> idPool;                 ///< may be null
    std::unique_ptr<XContainerEditingAttributes> editingAttributes;   ///< may be null

    static const juce::String C_containerWidthTag;   ///< " CONTAINER_WIDTH=\""
    static const juce::String C_containerHeightTag;  ///< " CONTAINER_HEIGHT=\""
    static const juce::String C_endQuoteTag;         ///< "\""

protected:
    /** This container as the object that owns its children. */
    XBaseObject* xgetContainerObject();

private:
    JUCE_DECLARE_NON_COPYABLE (XBaseContainer)
};
