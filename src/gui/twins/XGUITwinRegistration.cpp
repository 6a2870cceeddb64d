#include "XGUITwinRegistration.h"

#include "XGUIConnectivityComponent.h"
#include "XGUIIO.h"
#include "XGUILink.h"

#include <base/core/XObjectFactory.h>
#include <gui/controls/XGUIControlButtonComponent.h>
#include <gui/controls/XGUIControlCTLTextBoxComponent.h>
#include <gui/controls/XGUIControlCTLTextEditorComponent.h>
#include <gui/controls/XGUIControlDialComponent.h>
#include <gui/controls/XGUIControlGraphComponent.h>
#include <gui/controls/XGUIControlLedComponent.h>
#include <gui/controls/XGUIControlMeterComponent.h>
#include <gui/controls/XGUIControlPresetButtonComponent.h>
#include <gui/controls/XGUIControlTextBoxComponent.h>
#include <gui/controls/XGUIDrawingPageButtonComponent.h>
#include <gui/devices/XDeviceGUIComponent.h>
#include <gui/devices/XNVDeviceGUIComponent.h>
#include <gui/drawing/XGUIDrawingRegistration.h>
#include <gui/schematic/XGUICTLModuleComponent.h>
#include <gui/schematic/XGUIDSPModuleComponent.h>
#include <gui/schematic/XGUIDSPPhysicalIOCardComponent.h>
#include <gui/schematic/XGUISchematicPoints.h>
#include <model/component/XComponent.h>

namespace
{
    /** The factory's extra pointer of a twin is its model. */
    template <class Twin>
    XBaseObject* xGUITwinRegistrationMake (const XObjectExtra& extra)
    {
        auto* model = extra.XgetObject();
        return new Twin (dynamic_cast<XComponent*> (model));
    }

    struct XGUITwinRegistrationRow
    {
        const char* className;
        XObjectFactory::Constructor constructor;
    };
}

void XGUITwinRegistration::XregisterClasses()
{
    const XGUITwinRegistrationRow rows[] =
    {
        { "XGUIDSPModuleComponent",         &xGUITwinRegistrationMake<XGUIDSPModuleComponent> },
        { "XGUIDSPIOModuleComponent",       &xGUITwinRegistrationMake<XGUIDSPIOModuleComponent> },
        { "XGUIDSPPhysicalIOCardComponent", &xGUITwinRegistrationMake<XGUIDSPPhysicalIOCardComponent> },
        { "XGUICTLModuleComponent",         &xGUITwinRegistrationMake<XGUICTLModuleComponent> },
        { "XGUICTLIOModuleComponent",       &xGUITwinRegistrationMake<XGUICTLIOModuleComponent> },
        { "XGUICTLFeedbackModuleComponent", &xGUITwinRegistrationMake<XGUICTLFeedbackModuleComponent> },
        { "XGUIDSPFeedbackModuleComponent", &xGUITwinRegistrationMake<XGUIDSPFeedbackModuleComponent> },
        { "XGUIAWDSPModuleComponent",       &xGUITwinRegistrationMake<XGUIAWDSPModuleComponent> },
        { "XGUIControlDialComponent",               &xGUITwinRegistrationMake<XGUIControlDialComponent> },
        { "XGUIControlGraphComponent",              &xGUITwinRegistrationMake<XGUIControlGraphComponent> },
        { "XGUIControlTextBoxComponent",            &xGUITwinRegistrationMake<XGUIControlTextBoxComponent> },
        { "XGUIControlCTLTextBoxComponent",         &xGUITwinRegistrationMake<XGUIControlCTLTextBoxComponent> },
        { "XGUIControlCTLTextEditorComponent",      &xGUITwinRegistrationMake<XGUIControlCTLTextEditorComponent> },
        { "XGUIControlMeterComponent",              &xGUITwinRegistrationMake<XGUIControlMeterComponent> },
        { "XGUIControlButtonComponent",             &xGUITwinRegistrationMake<XGUIControlButtonComponent> },
        { "XGUIControlLedComponent",                &xGUITwinRegistrationMake<XGUIControlLedComponent> },
        { "XGUIControlPresetButtonComponent",       &xGUITwinRegistrationMake<XGUIControlPresetButtonComponent> },
        { "XGUIControlPresetUpdateComponent",       &xGUITwinRegistrationMake<XGUIControlPresetUpdateComponent> },
        { "XGUIDrawingPageButtonComponent",         &xGUITwinRegistrationMake<XGUIDrawingPageButtonComponent> },
        { "XGUIDrawingPageLogoutButtonComponent",   &xGUITwinRegistrationMake<XGUIDrawingPageLogoutButtonComponent> },
        { "XGUIDrawingPanelLogoutButtonComponent",  &xGUITwinRegistrationMake<XGUIDrawingPanelLogoutButtonComponent> },
        { "XGUIIO",                     &xGUITwinRegistrationMake<XGUIIO> },
        { "XGUIDSPIO",                  &xGUITwinRegistrationMake<XGUIDSPIO> },
        { "XGUIDSPLocalAudioIO",        &xGUITwinRegistrationMake<XGUIDSPLocalAudioIO> },
        { "XGUIDSPLocalLogicIO",        &xGUITwinRegistrationMake<XGUIDSPLocalLogicIO> },
        { "XGUIDSPLocalControlIO",      &xGUITwinRegistrationMake<XGUIDSPLocalControlIO> },
        { "XGUIDSPPhysicalAudioIO",     &xGUITwinRegistrationMake<XGUIDSPPhysicalAudioIO> },
        { "XGUIDSPPhysicalLogicIO",     &xGUITwinRegistrationMake<XGUIDSPPhysicalLogicIO> },
        { "XGUIDSPPhysicalControlIO",   &xGUITwinRegistrationMake<XGUIDSPPhysicalControlIO> },
        { "XGUICTLIO",                  &xGUITwinRegistrationMake<XGUICTLIO> },
        { "XGUICTLLogicIO",             &xGUITwinRegistrationMake<XGUICTLLogicIO> },
        { "XGUICTLNumericIO",           &xGUITwinRegistrationMake<XGUICTLNumericIO> },
        { "XGUICTLByteStreamIO",        &xGUITwinRegistrationMake<XGUICTLByteStreamIO> },
        { "XGUILink",                   &xGUITwinRegistrationMake<XGUILink> },
        { "XGUIDSPLink",                &xGUITwinRegistrationMake<XGUIDSPLink> },
        { "XGUIDSPLocalAudioLink",      &xGUITwinRegistrationMake<XGUIDSPLocalAudioLink> },
        { "XGUIDSPLocalLogicLink",      &xGUITwinRegistrationMake<XGUIDSPLocalLogicLink> },
        { "XGUIDSPLocalControlLink",    &xGUITwinRegistrationMake<XGUIDSPLocalControlLink> },
        { "XGUICTLLink",                &xGUITwinRegistrationMake<XGUICTLLink> },
        { "XGUICTLLogicLink",           &xGUITwinRegistrationMake<XGUICTLLogicLink> },
        { "XGUICTLNumericLink",         &xGUITwinRegistrationMake<XGUICTLNumericLink> },
        { "XGUICTLByteStreamLink",      &xGUITwinRegistrationMake<XGUICTLByteStreamLink> },
    };

    auto& factory = XObjectFactory::XgetInstance();

    for (const auto& row : rows)
        factory.XregisterClass (row.className, row.constructor);

    XNVDeviceGUIComponent::XregisterClasses();
    XDeviceGUIComponent::XregisterClasses();
    XGUIDrawingRegistration::XregisterClasses();
}
