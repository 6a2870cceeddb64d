#pragma once

#include "KavrelTypes.h"
#include "KavrelPropertyID.h"
#include "XObjectExtra.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

class XPropertyDataList;

//==============================================================================
/**
    The root of every object the system creates by kind: model components, IO
    points and links, containers, project devices, presets, GUI twins, editors,
    proxies and physical devices.

    Objects read from files, pasted, cloned or made by the network side come
    only from the factory (XcreateObject), which is the one place that sets the
    object id, the owner and the GUI object id of a new object.

    Persistence follows one shape in every subclass: XloadXML reads children,
    XloadXMLAttribute reads own attributes, XupdateXML/XupdateXMLAttribute
    stream XML text; a subclass writes its base's attributes first, so DEF_ID
    always comes first. The caller writes "<" and the tag before XupdateXML;
    the root closes the start tag with ">".
*/
class XBaseObject
{
public:
    XBaseObject() = default;
    virtual ~XBaseObject() = default;

    XBaseObject (const XBaseObject&) = delete;
    XBaseObject& operator= (const XBaseObject&) = delete;

    //==============================================================================
    /** Resets display order, GUI object id and the kept-for-undo flag. The object
        id, owner and component id are left alone. */
    virtual void XobjectInitialize();

    /** Copies component id, display order and GUI object id into target; the
        target keeps its own object id and owner. */
    virtual void XobjectClone (XBaseObject* target, bool copy);

    /** Loads the element's children (subclasses) and attributes. */
    virtual bool XloadXML (juce::XmlElement* element);

    /** Loads own attributes. DEF_ID is not read here: the reader took it to ask
        the factory for this object. */
    virtual bool XloadXMLAttribute (juce::XmlElement* element);

    /** Writes the attributes, then ">" to close the start tag. False as soon as a
        write fails; nothing more is written then. */
    virtual bool XupdateXML (juce::OutputStream* stream, bool first, bool second, bool third);

    /** Writes " DEF_ID=\"<id>\"" in one write. */
    virtual bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third);

    /** Adds property 0 (the component id), editable. */
    virtual bool XloadPropertyAttributes (XPropertyDataList& list, bool first, bool second);

    /** Applies an edited property; the root takes none. */
    virtual bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value);

    /** Draws the object into a DXF file in opaque black. @see XprintDXFAttribute */
    virtual bool XprintDXF (juce::OutputStream* stream, juce::Point<int>* origin,
                            juce::Point<int>* extent, unsigned int& handle);

    /** Draws the object in the given ARGB colour; handle is the running DXF
        entity-handle counter that each written entity advances. */
    virtual bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                     juce::Point<int>* extent, unsigned int& handle,
                                     unsigned int colour);

    /** Changes the object's kind; nothing else. */
    virtual void XreMapObjectID (KavrelObjectID newID);

    //==============================================================================
    /** The one object factory: builds the class registered for id, or returns
        null (and logs) for an id that is refused. The caller owns the result.
        extra is what the class's family takes at construction (see XObjectExtra).
        @see XObjectFactory */
    static XBaseObject* XcreateObject (KavrelObjectID id, XBaseObject* owner, XObjectExtra extra);

    /** A clone's target as a T, or null after logging text at ERROR: every
        class copies its own fields only into its own kind. */
    template <class T>
    static T* XcloneTarget (XBaseObject* target, const char* text)
    {
        auto* typed = dynamic_cast<T*> (target);

        if (typed == nullptr)
            xlogRefusedCloneTarget (text);

        return typed;
    }

    /** object itself when it is a T, else the nearest of its owners that is
        one; null when none is (or object is null). */
    template <class T>
    static T* XfindSelfOrOwner (XBaseObject* object)
    {
        for (; object != nullptr; object = object->owner)
            if (auto* typed = dynamic_cast<T*> (object))
                return typed;

        return nullptr;
    }

    /** The same for a const object. */
    template <class T>
    static const T* XfindSelfOrOwner (const XBaseObject* object)
    {
        return XfindSelfOrOwner<T> (const_cast<XBaseObject*> (object));
    }

    //==============================================================================
    KavrelObjectID objectID = XOBJECT_ID_NONE;
    XBaseObject* owner = nullptr;           ///< not owned; components call up to it
    uint16_t componentID = 0;               ///< number within the container (COMP_ID)
    int32_t displayOrder = -1;              ///< drawing order within the container
    KavrelObjectID guiObjectID = XOBJECT_ID_NONE;
    bool keptForUndo = false;               ///< the undo buffer holds it; the container must not delete it

    //==============================================================================
    static const juce::String C_space;       ///< " "
    static const juce::String C_equalQuote;  ///< "=\""
    static const juce::String C_endQuote;    ///< "\""
    static const juce::String C_objectIDTag; ///< " DEF_ID=\""

private:
    static void xlogRefusedCloneTarget (const char* text);
};
