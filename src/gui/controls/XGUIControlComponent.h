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

    //==============================================================================
    /** @name What the panel canvases do to all their widgets at once
        Only twins that are control views with a control model take part. */
    /** @{ */
    /** Every widget of twins to the device (deviceId not 0: live proxies) or
        back to the project's modules (0). */
    static void XconnectAllWidgets (const juce::Array<XBaseObject*>& twins, long long deviceId,
                                    XDeviceGenericParameterID* genericId);

    /** Subscribes the operate-mode widgets of twins for pushed values while
        visible and online, else unsubscribes them; subscribed holds the
        canvas's last answer, and a repeated answer does nothing. */
    static void XcheckWidgetSubscriptions (const juce::Array<XBaseObject*>& twins, bool& subscribed,
                                           bool visible, bool online);
    /** @} */
};
