#pragma once

#include <gui/twins/XGUICardConnectivityComponent.h>

//==============================================================================
/**
    The block of a project device on the system canvas (the Ostrevin and
    Pelmor device families, the console). The device blocks come with the
    device views; the editors already tell these twins apart for the preset
    and third-party highlights and the preset values.
*/
class XOstrevinDeviceGUIComponent : public XGUICardConnectivityComponent
{
public:
    using XGUICardConnectivityComponent::XGUICardConnectivityComponent;
};
