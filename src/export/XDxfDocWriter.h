#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The DXF drawing writer's state. There is one object, C_SingletonDXF; its
    members are public and read and assigned directly by the drawing export and
    by the print methods of the objects being drawn.

    Starts empty, with the handle at 50; a save sets the handle back to 50.
    Changed only during an export, on the message thread.
*/
class XDxfDocWriter
{
public:
    //==============================================================================
    /** One raster image registered for the drawing being saved. */
    struct ImageInfo
    {
        juce::String name;                  ///< image file name part, or embedded resource name
        unsigned int handle = 0;            ///< handle of the image's definition object
        juce::MemoryBlock* data = nullptr;  ///< encoded image bytes, not owned; null for a resource
    };

    XDxfDocWriter() = default;

    //==============================================================================
    juce::String targetFolder;              ///< the target's folder, ending with "/"; empty without one
    juce::String targetBaseName;            ///< the target's file name without extension
    int entityHandle = 50;                  ///< the running entity handle
    int originX = 0;                        ///< origin of the container being drawn; links add it
    int originY = 0;                        ///< to their coordinates
    juce::String outputFolder;
    juce::OwnedArray<ImageInfo> imageList;  ///< images registered during the current save

    //==============================================================================
    static XDxfDocWriter C_SingletonDXF;
    static bool C_classDXFInitialized;      ///< false at load; set by the drawing export

private:
    JUCE_DECLARE_NON_COPYABLE (XDxfDocWriter)
};
