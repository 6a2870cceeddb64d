#pragma once

#include <juce_core/juce_core.h>

class XBaseObject;

//==============================================================================
/** What a network-view tile asks of the display that shows it. Message thread. */
class XNVDeviceGUIComponentListener
{
public:
    virtual ~XNVDeviceGUIComponentListener() = default;

    /** The tile's menu asks to forget the tile's device; tile is the tile. */
    virtual void XnvComponentDeleteRequestHandler (XBaseObject* tile) = 0;

    /** A DSP tile asks for the device's control window at the tile's position. */
    virtual void XnvComponentOpenControlRequestHandler (XBaseObject* device, int x, int y) = 0;

    /** The tile asks to make its device's front panel flash (and every other stop). */
    virtual void XnvComponentLocateDeviceRequestHandler (XBaseObject* device) = 0;

    /** A tile of a fixed-design device asks for its simple control window. */
    virtual void XnvComponentSimpleDeviceOpenControlRequestHandler (XBaseObject* device, int x, int y) = 0;

    /** The name the tile's device reports changed (renamed at the device or
        from the application); device is the physical device. */
    virtual void XnvComponentRenamedHandler (XBaseObject* device) { juce::ignoreUnused (device); }
};
