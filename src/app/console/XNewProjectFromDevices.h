#pragma once

#include <juce_core/juce_core.h>

class XPhysicalDeviceManager;
class XProjectContainer;
class XPelmorDSPDevice;

//==============================================================================
/**
    Builds the devices of a new project from devices found on the network:
    each box becomes the project device of its class (a Pelmor DSP processor
    with its cards, another processor of the families the proxy managers take,
    or a Dante device with its channel names), bound to the box and placed in
    a row on the canvas. Message thread only.
*/
class XNewProjectFromDevices
{
public:
    /** manager: where the boxes are looked up; must outlive this. */
    explicit XNewProjectFromDevices (XPhysicalDeviceManager& manager);

    /** Adds a project device to project for each id of deviceIds the manager
        knows; a box of a model no library defines, or of an unknown class,
        adds nothing. Returns the DSP processor when exactly one was added (it
        may be offered a design template), else null. */
    XPelmorDSPDevice* XaddDevices (XProjectContainer& project, const juce::Array<long long>& deviceIds) const;

private:
    XPhysicalDeviceManager& manager;

    JUCE_DECLARE_NON_COPYABLE (XNewProjectFromDevices)
};
