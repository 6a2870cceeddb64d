#pragma once

#include <juce_core/juce_core.h>
#include "XDragPayload.h"

//==============================================================================
/**
    The kind of a drag: each drag source picks one and each drop target tests
    it.
*/
enum XDragAndDropType : int
{
    DRAG_TYPE_NONE        = 0,   ///< a tree leaf that is not draggable
    DRAG_TYPE_DEVICE      = 1,   ///< a palette device; payload its XPelmorDeviceDefinition
    DRAG_TYPE_SYSTEM_COMPONENT = 2,  ///< a palette system component; payload its XSystemComponentDefinition
    DRAG_TYPE_DSP_MODULE  = 4,   ///< a palette DSP module; payload its XDSPModuleDefinition
    DRAG_TYPE_CTL_MODULE  = 5,   ///< a palette control-logic block; payload its definition
    DRAG_TYPE_CONTROL     = 6,   ///< a palette panel control; payload its XControlDefinition
    DRAG_TYPE_COMPONENTS  = 7,   ///< canvas components; payload the shared list of them
    DRAG_TYPE_IO_POINTS   = 8,   ///< IO points; payload the shared list of them
    DRAG_TYPE_DANTE_TILE  = 9,   ///< a Dante overview tile; payload the tile
    DRAG_TYPE_PAGE        = 10,  ///< a page of the page list; payload its container
    DRAG_TYPE_3RD_PARTY_CONTROL = 11,  ///< a palette third-party control; payload its definition
    DRAG_TYPE_LUA_CONTROL = 13,  ///< a palette control of a Lua-driven device; payload its definition
    DRAG_TYPE_PRESET      = 14   ///< a palette project preset; payload the XProjectPreset
};

//==============================================================================
/**
    The description of every drag of the application, carried in the juce::var
    of a juce::DragAndDropContainer drag: created on the heap when the drag
    starts, wrapped at once in a var and freed with its last reference. The
    payload is not owned.
*/
class XDragAndDropData  : public juce::ReferenceCountedObject
{
public:
    explicit XDragAndDropData (XDragAndDropType dragKind) noexcept : kind (dragKind) {}

    /** The drag data held by description, or null when it holds none. */
    static XDragAndDropData* XfromVar (const juce::var& description) noexcept
    {
        return dynamic_cast<XDragAndDropData*> (description.getObject());
    }

    const XDragAndDropType kind;
    XDragPayload payload;
};
