#pragma once

#include <base/core/XBaseObject.h>

//==============================================================================
/**
    How a view follows a container: children added and removed, the drawing
    area resized, the background changed, and an undo replay running.

    A container keeps two lists: the notification list (everything but
    removals) and the removal list. Each list is told from the last registered
    listener to the first; a listener may take itself or others off during its
    call. Listeners are not owned and take themselves off before they go.

    Message thread only.
*/
class XContainerListener
{
public:
    virtual ~XContainerListener() = default;

    /** child has joined the container (notification list). */
    virtual void XchildAddedHandler (XBaseObject* child) = 0;

    /** child has left the container; it may be deleted right after this call
        (removal list). */
    virtual void XchildRemovedHandler (XBaseObject* child) = 0;

    /** The drawing area is now width by height (notification list). */
    virtual void XcontainerSizeChangedHandler (int width, int height) = 0;

    /** A page's background colour name or picture name changed (notification list). */
    virtual void XcontainerBackgroundChangedHandler (juce::String& colour, juce::String& image) = 0;

    /** An undo replay is about to change the container (notification list). */
    virtual void XcontainerUndoOperationStart() = 0;

    /** The undo replay has finished (notification list). */
    virtual void XcontainerUndoOperationEnd() = 0;
};
