/*
 * Enters the device blocks and the system canvas classes in the object factory by name, and holds
 * the menu handling of one block, XHalvercottDSPDeviceGUIComponent. XregisterClasses has to run
 * before the factory is asked for one of these names. The menu handling works in a pair: the
 * mapping entries added when the menu is prepared are offered the chosen id first, and the common
 * device entries come second in both steps.
 */
#include "XDeviceGUIComponent.h"
#include "XDanteDeviceGUIComponent.h"
#include "XDravoDeviceGUIComponent.h"
#include "XOtherDeviceGUIComponents.h"
#include "XPelmorDeviceGUIComponent.h"

#include <base/core/XObjectFactory.h>
#include <gui/system/XGUISystemComponent.h>
#include <gui/system/XGUISystemIO.h>
#include <gui/system/XGUISystemLink.h>
#include <gui/twins/XGUITwinMaker.h>
#include <model/component/XComponent.h>

//==============================================================================
bool XHalvercottDSPDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    // Added before the base call, so the mapping group stands above the common entries. The base
    // also asks for editingEnabled and this test does not: a display that does not edit still gets
    // the mapping group, but no common entries.
    if (menu != nullptr && operatingMode != XGUI_MODE_OPERATE)
        xaddModelMapGroup (*menu, "XHalvercottDSPDeviceGUIComponent");

    return XDeviceGUIComponent::XpreparePopup (menu);
}

void XHalvercottDSPDeviceGUIComponent::XperformPopupAction (int id)
{
    // The id goes to the base only when the mapping code declines it, so one choice is not acted
    // on twice. The name passed is the same as in XpreparePopup.
    if (! xperformModelMapAction (id, "XHalvercottDSPDeviceGUIComponent"))
        XDeviceGUIComponent::XperformPopupAction (id);
}

//==============================================================================
void XDeviceGUIComponent::XregisterClasses()
{
    // The compiler checks the type in each row but not its string, so a misspelt name builds and
    // then registers the class under the wrong key. A new block needs a row here and its header
    // above, since the template needs the complete type.
    const std::pair<const char*, XObjectFactory::Constructor> rows[] =
    {
        { "XDeviceGUIComponent",                &XmakeGUITwin<XDeviceGUIComponent> },
        { "XOstrevinDeviceGUIComponent",        &XmakeGUITwin<XOstrevinDeviceGUIComponent> },
        { "XOstrevinDSPDeviceGUIComponent",     &XmakeGUITwin<XOstrevinDSPDeviceGUIComponent> },
        { "XOstrevinMiniDeviceGUIComponent",    &XmakeGUITwin<XOstrevinMiniDeviceGUIComponent> },
        { "XOstrevinTouchDeviceGUIComponent",   &XmakeGUITwin<XOstrevinTouchDeviceGUIComponent> },
        { "XOstrevinPCDeviceGUIComponent",      &XmakeGUITwin<XOstrevinPCDeviceGUIComponent> },
        { "XOstrevinSMDeviceGUIComponent",      &XmakeGUITwin<XOstrevinSMDeviceGUIComponent> },
        { "XDanteDeviceGUIComponent",           &XmakeGUITwin<XDanteDeviceGUIComponent> },
        { "XPelmorDSPDeviceGUIComponent",       &XmakeGUITwin<XPelmorDSPDeviceGUIComponent> },
        { "XPelmorControlDeviceGUIComponent",   &XmakeGUITwin<XPelmorControlDeviceGUIComponent> },
        { "X3rdPartyDeviceGUIComponent",        &XmakeGUITwin<X3rdPartyDeviceGUIComponent> },
        { "XQB770DeviceGUIComponent",           &XmakeGUITwin<XQB770DeviceGUIComponent> },
        { "XGenericDeviceGUIComponent",         &XmakeGUITwin<XGenericDeviceGUIComponent> },
        { "XDravoDeviceGUIComponent",           &XmakeGUITwin<XDravoDeviceGUIComponent> },
        { "XHalvercottDSPDeviceGUIComponent",   &XmakeGUITwin<XHalvercottDSPDeviceGUIComponent> },
        { "XGUISystemComponent",                &XmakeGUITwin<XGUISystemComponent> },
        { "XGUISystemIO",                       &XmakeGUITwin<XGUISystemIO> },
        { "XGUISystemAudioIO",                  &XmakeGUITwin<XGUISystemAudioIO> },
        { "XGUISystemLogicIO",                  &XmakeGUITwin<XGUISystemLogicIO> },
        { "XGUISystemControlIO",                &XmakeGUITwin<XGUISystemControlIO> },
        { "XGUISystemNetworkAudioIO",           &XmakeGUITwin<XGUISystemNetworkAudioIO> },
        { "XGUISystemNetworkLogicIO",           &XmakeGUITwin<XGUISystemNetworkLogicIO> },
        { "XGUISystemNetworkControlIO",         &XmakeGUITwin<XGUISystemNetworkControlIO> },
        { "XGUISystemRS232IO",                  &XmakeGUITwin<XGUISystemRS232IO> },
        { "XGUISystemRS485IO",                  &XmakeGUITwin<XGUISystemRS485IO> },
        { "XGUISystemPotIO",                    &XmakeGUITwin<XGUISystemPotIO> },
        { "XGUISystemEthernetIO",               &XmakeGUITwin<XGUISystemEthernetIO> },
        { "XGUISystemUSBIO",                    &XmakeGUITwin<XGUISystemUSBIO> },
        { "XGUISystemLink",                     &XmakeGUITwin<XGUISystemLink> },
        { "XGUISystemNetworkLink",              &XmakeGUITwin<XGUISystemNetworkLink> },
    };

    auto& factory = XObjectFactory::XgetInstance();

    // The table ends with this function, but its names are string literals and its constructors
    // plain functions, so both stay valid afterwards.
    for (const auto& row : rows)
        factory.XregisterClass (row.first, row.second);
}
