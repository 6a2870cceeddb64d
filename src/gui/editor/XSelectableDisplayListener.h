#pragma once

#include <juce_core/juce_core.h>

class XBaseContainer;

/** The directions of a swipe on an empty canvas. */
enum KavrelSwipeType : int
{
    XSWIPE_UP    = 0,
    XSWIPE_DOWN  = 1,
    XSWIPE_LEFT  = 2,
    XSWIPE_RIGHT = 3
};

//==============================================================================
/**
    What a display tells the panels that host it. A display calls every
    listener, the last registered first; a listener may leave during its call.

    Message thread only.
*/
class XSelectableDisplayListener
{
public:
    virtual ~XSelectableDisplayListener() = default;

    /** The display (given as container) became the active one. */
    virtual void XdisplaySelectedRequest (XBaseContainer* display) = 0;

    /** Preset values were copied into or removed from preset. */
    virtual void XdisplayPresetModifiedRequest (unsigned short preset) = 0;

    /** A swipe on the empty canvas ended. */
    virtual void XdisplaySwipeRequest (KavrelSwipeType type) = 0;

    /** The wheel asked for a zoom step of +0.01 or -0.01. */
    virtual void XdisplayZoomChangeRequest (float step) = 0;
};
