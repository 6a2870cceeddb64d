#include "XDeviceGUIComponent.h"
#include "XDanteDeviceGUIComponent.h"
#include "XDravoDeviceGUIComponent.h"
#include "XOtherDeviceGUIComponents.h"
#include "XPelmorDeviceGUIComponent.h"

#include <base/core/XObjectFactory.h>
#include <gui/system/XGUISystemComponent.h>
#include <gui/system/XGUISystemIO.h>
#include <gui/system/XGUISystemLink.h>
#include <model/component/XComponent.h>

namespace
{
    template <class Block>
    XBaseObject* xDeviceGUIRegistrationMake (const XObjectExtra& extra)
    {
        auto* model = extra.XgetObject();
        return new Block (dynamic_cast<XComponent*> (model));
    }
}

//==============================================================================
bool XHalvercottDSPDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu != nullptr && operatingMode != XGUI_MODE_OPERATE)
        xaddModelMapGroup (*menu, "XHalvercottDSPDeviceGUIComponent");

    return XDeviceGUIComponent::XpreparePopup (menu);
}

void XHalvercottDSPDeviceGUIComponent::XperformPopupAction (int id)
{
    if (! xperformModelMapAction (id, "XHalvercottDSPDeviceGUIComponent"))
        XDeviceGUIComponent::XperformPopupAction (id);
}

//==============================================================================
void XDeviceGUIComponent::XregisterClasses()
{
    const std::pair<const char*, XObjectFactory::Constructor> rows[] =
    {
        { "XDeviceGUIComponent",                &xDeviceGUIRegistrationMake<XDeviceGUIComponent> },
        { "XOstrevinDeviceGUIComponent",        &xDeviceGUIRegistrationMake<XOstrevinDeviceGUIComponent> },
        { "XOstrevinDSPDeviceGUIComponent",     &xDeviceGUIRegistrationMake<XOstrevinDSPDeviceGUIComponent> },
        { "XOstrevinMiniDeviceGUIComponent",    &xDeviceGUIRegistrationMake<XOstrevinMiniDeviceGUIComponent> },
        { "XOstrevinTouchDeviceGUIComponent",   &xDeviceGUIRegistrationMake<XOstrevinTouchDeviceGUIComponent> },
        { "XOstrevinPCDeviceGUIComponent",      &xDeviceGUIRegistrationMake<XOstrevinPCDeviceGUIComponent> },
        { "XOstrevinSMDeviceGUIComponent",      &xDeviceGUIRegistrationMake<XOstrevinSMDeviceGUIComponent> },
        { "XDanteDeviceGUIComponent",           &xDeviceGUIRegistrationMake<XDanteDeviceGUIComponent> },
        { "XPelmorDSPDeviceGUIComponent",       &xDeviceGUIRegistrationMake<XPelmorDSPDeviceGUIComponent> },
        { "XPelmorControlDeviceGUIComponent",   &xDeviceGUIRegistrationMake<XPelmorControlDeviceGUIComponent> },
        { "X3rdPartyDeviceGUIComponent",        &xDeviceGUIRegistrationMake<X3rdPartyDeviceGUIComponent> },
        { "XQB770DeviceGUIComponent",           &xDeviceGUIRegistrationMake<XQB770DeviceGUIComponent> },
        { "XGenericDeviceGUIComponent",         &xDeviceGUIRegistrationMake<XGenericDeviceGUIComponent> },
        { "XDravoDeviceGUIComponent",           &xDeviceGUIRegistrationMake<XDravoDeviceGUIComponent> },
        { "XHalvercottDSPDeviceGUIComponent",   &xDeviceGUIRegistrationMake<XHalvercottDSPDeviceGUIComponent> },
        { "XGUISystemComponent",                &xDeviceGUIRegistrationMake<XGUISystemComponent> },
        { "XGUISystemIO",                       &xDeviceGUIRegistrationMake<XGUISystemIO> },
        { "XGUISystemAudioIO",                  &xDeviceGUIRegistrationMake<XGUISystemAudioIO> },
        { "XGUISystemLogicIO",                  &xDeviceGUIRegistrationMake<XGUISystemLogicIO> },
        { "XGUISystemControlIO",                &xDeviceGUIRegistrationMake<XGUISystemControlIO> },
        { "XGUISystemNetworkAudioIO",           &xDeviceGUIRegistrationMake<XGUISystemNetworkAudioIO> },
        { "XGUISystemNetworkLogicIO",           &xDeviceGUIRegistrationMake<XGUISystemNetworkLogicIO> },
        { "XGUISystemNetworkControlIO",         &xDeviceGUIRegistrationMake<XGUISystemNetworkControlIO> },
        { "XGUISystemRS232IO",                  &xDeviceGUIRegistrationMake<XGUISystemRS232IO> },
        { "XGUISystemRS485IO",                  &xDeviceGUIRegistrationMake<XGUISystemRS485IO> },
        { "XGUISystemPotIO",                    &xDeviceGUIRegistrationMake<XGUISystemPotIO> },
        { "XGUISystemEthernetIO",               &xDeviceGUIRegistrationMake<XGUISystemEthernetIO> },
        { "XGUISystemUSBIO",                    &xDeviceGUIRegistrationMake<XGUISystemUSBIO> },
        { "XGUISystemLink",                     &xDeviceGUIRegistrationMake<XGUISystemLink> },
        { "XGUISystemNetworkLink",              &xDeviceGUIRegistrationMake<XGUISystemNetworkLink> },
    };

    auto& factory = XObjectFactory::XgetInstance();

    for (const auto& row : rows)
        factory.XregisterClass (row.first, row.second);
}
