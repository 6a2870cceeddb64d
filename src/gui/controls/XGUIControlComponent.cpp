#include "XGUIControlComponent.h"

#include <model/controls/XControlBaseComponent.h>

void XGUIControlComponent::XconnectOnlineDSPProxyMode (long long deviceId, XDeviceGenericParameterID* genericId)
{
    auto* control = dynamic_cast<XControlBaseComponent*> (model);

    if (control == nullptr)
        return;

    control->xdetachOfflineDSPModule();
    control->xremapAllDSPProxyToNewDevice (deviceId, genericId);
    control->xupdateToolTips();
    setTooltip (control->toolTipText);
}

void XGUIControlComponent::XconnectOfflineDataValueMode()
{
    auto* control = dynamic_cast<XControlBaseComponent*> (model);

    if (control == nullptr)
        return;

    control->xdetachAllDSPProxy();
    control->xattachOfflineDSPModule (control->offlineModule != nullptr ? control->offlineModule : control->lastOfflineModule);
    control->xupdateToolTips();
    setTooltip (control->toolTipText);
}

//==============================================================================
void XGUIControlComponent::XconnectAllWidgets (const juce::Array<XBaseObject*>& twins, long long deviceId,
                                               XDeviceGenericParameterID* genericId)
{
    for (auto* child : twins)
    {
        auto* view = dynamic_cast<XGUIControlComponent*> (child);

        if (view == nullptr || dynamic_cast<XControlBaseComponent*> (view->model) == nullptr)
            continue;

        if (deviceId != 0)
            view->XconnectOnlineDSPProxyMode (deviceId, genericId);
        else
            view->XconnectOfflineDataValueMode();
    }
}

void XGUIControlComponent::XcheckWidgetSubscriptions (const juce::Array<XBaseObject*>& twins, bool& subscribed,
                                                      bool visible, bool online)
{
    const bool want = visible && online;

    if (want == subscribed)
        return;

    subscribed = want;

    for (auto* child : twins)
    {
        auto* view = dynamic_cast<XGUIControlComponent*> (child);
        auto* control = view != nullptr ? dynamic_cast<XControlBaseComponent*> (view->model) : nullptr;

        if (control != nullptr && view->operatingMode == XGUI_MODE_OPERATE)
            control->XsubscribePelmorDSPValueUpdate (want);
    }
}
