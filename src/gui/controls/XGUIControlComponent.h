#pragma once

#include <gui/twins/XGUIDragableComponent.h>

class XDeviceGenericParameterID;

//==============================================================================
/**
    The twin of a control widget (XControlBaseComponent) on a control panel.
    The widget views themselves come with the control-panel widgets; here is
    what the editors already rely on: copying values into presets and taking a
    widget's values from the live device or from the project's module.

    Message thread only.
*/
class XGUIControlComponent : public XGUIDragableComponent
{
public:
    using XGUIDragableComponent::XGUIDragableComponent;

    /** Takes the model off its offline module and remaps its proxies to
        deviceId, then refreshes its tooltip. */
    void XconnectOnlineDSPProxyMode (long long deviceId, XDeviceGenericParameterID* genericId);

    /** Takes the model off its proxies and back to its offline module, then
        refreshes its tooltip. */
    void XconnectOfflineDataValueMode();
};
