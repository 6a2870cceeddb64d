#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The kind of a drag: each drag source picks one and each drop target tests
    it. The palette gives the leaves of each definition library a kind of its
    own besides the ones named here.
*/
enum XDragAndDropType : int
{
    DRAG_TYPE_NONE        = 0,   ///< a tree leaf that is not draggable
    DRAG_TYPE_COMPONENTS  = 7,   ///< canvas components; payload the shared list of them
    DRAG_TYPE_IO_POINTS   = 8,   ///< IO points; payload the shared list of them
    DRAG_TYPE_DANTE_TILE  = 9,   ///< a Dante overview tile; payload the tile
    DRAG_TYPE_PAGE        = 10   ///< a page of the page list; payload its container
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
    void* payload = nullptr;
};
