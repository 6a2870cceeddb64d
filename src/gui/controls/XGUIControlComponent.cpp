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
