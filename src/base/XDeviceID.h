#pragma once

//==============================================================================
/**
    The identity of one physical device: the base of the per-family identity
    classes. The settings own one, the computer's own device.
*/
class XDeviceID
{
public:
    virtual ~XDeviceID() = default;
};
