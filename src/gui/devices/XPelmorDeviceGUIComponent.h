#pragma once

#include "XOstrevinDeviceGUIComponent.h"

//==============================================================================
/**
    The blocks of the main processor family: processors, control devices and
    wall controllers. They map like the second family's blocks.

    Message thread only.
*/
class XPelmorDeviceGUIComponent : public XOstrevinDeviceGUIComponent
{
public:
    using XOstrevinDeviceGUIComponent::XOstrevinDeviceGUIComponent;
};

class XPelmorDSPDeviceGUIComponent : public XPelmorDeviceGUIComponent
{
public:
    using XPelmorDeviceGUIComponent::XPelmorDeviceGUIComponent;
};

class XPelmorControlDeviceGUIComponent : public XPelmorDeviceGUIComponent
{
public:
    using XPelmorDeviceGUIComponent::XPelmorDeviceGUIComponent;
};

/** The wall controller's block. */
class XDravoDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    using XDeviceGUIComponent::XDeviceGUIComponent;
};
