/*
 * Fills the object factory with the views that can be made by class name. Each table row pairs a
 * name with an instance of XmakeGUITwin, which builds that class over the component held in the
 * extra. XregisterClasses hands the rows to the shared factory one by one, then lets the device
 * and drawing classes register themselves. XcreateGUITwinAs asks the factory for a view by id, so
 * registration has to come before such requests.
 */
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
#include <gui/twins/XGUITwinMaker.h>
#include <model/component/XComponent.h>

namespace
{
    // One table entry: the name to register and the function that makes the object. Both are plain
    // pointers, so a row owns nothing.
    struct XGUITwinRegistrationRow
    {
        const char* className;
        XObjectFactory::Constructor constructor;
    };
}

// The single entry point for this set of views: one call covers the table and the three further
// registrations at the end.
void XGUITwinRegistration::XregisterClasses()
{
    // To add a view, include its header, since the template needs the complete type, and add a
    // row. The class must derive from XBaseObject and have a constructor taking an XComponent
    // pointer, which may be null. The compiler checks those points but not the string: a misspelt
    // name still builds and registers the class under the wrong name. For example, the XGUILink
    // row makes a new XGUILink over the extra's object when that is an XComponent, and over null
    // otherwise.
    const XGUITwinRegistrationRow rows[] =
    {
        { "XGUIDSPModuleComponent",         &XmakeGUITwin<XGUIDSPModuleComponent> },
        { "XGUIDSPIOModuleComponent",       &XmakeGUITwin<XGUIDSPIOModuleComponent> },
        { "XGUIDSPPhysicalIOCardComponent", &XmakeGUITwin<XGUIDSPPhysicalIOCardComponent> },
        { "XGUICTLModuleComponent",         &XmakeGUITwin<XGUICTLModuleComponent> },
        { "XGUICTLIOModuleComponent",       &XmakeGUITwin<XGUICTLIOModuleComponent> },
        { "XGUICTLFeedbackModuleComponent", &XmakeGUITwin<XGUICTLFeedbackModuleComponent> },
        { "XGUIDSPFeedbackModuleComponent", &XmakeGUITwin<XGUIDSPFeedbackModuleComponent> },
        { "XGUIAWDSPModuleComponent",       &XmakeGUITwin<XGUIAWDSPModuleComponent> },
        { "XGUIControlDialComponent",               &XmakeGUITwin<XGUIControlDialComponent> },
        { "XGUIControlGraphComponent",              &XmakeGUITwin<XGUIControlGraphComponent> },
        { "XGUIControlTextBoxComponent",            &XmakeGUITwin<XGUIControlTextBoxComponent> },
        { "XGUIControlCTLTextBoxComponent",         &XmakeGUITwin<XGUIControlCTLTextBoxComponent> },
        { "XGUIControlCTLTextEditorComponent",      &XmakeGUITwin<XGUIControlCTLTextEditorComponent> },
        { "XGUIControlMeterComponent",              &XmakeGUITwin<XGUIControlMeterComponent> },
        { "XGUIControlButtonComponent",             &XmakeGUITwin<XGUIControlButtonComponent> },
        { "XGUIControlLedComponent",                &XmakeGUITwin<XGUIControlLedComponent> },
        { "XGUIControlPresetButtonComponent",       &XmakeGUITwin<XGUIControlPresetButtonComponent> },
        { "XGUIControlPresetUpdateComponent",       &XmakeGUITwin<XGUIControlPresetUpdateComponent> },
        { "XGUIDrawingPageButtonComponent",         &XmakeGUITwin<XGUIDrawingPageButtonComponent> },
        { "XGUIDrawingPageLogoutButtonComponent",   &XmakeGUITwin<XGUIDrawingPageLogoutButtonComponent> },
        { "XGUIDrawingPanelLogoutButtonComponent",  &XmakeGUITwin<XGUIDrawingPanelLogoutButtonComponent> },
        { "XGUIIO",                     &XmakeGUITwin<XGUIIO> },
        { "XGUIDSPIO",                  &XmakeGUITwin<XGUIDSPIO> },
        { "XGUIDSPLocalAudioIO",        &XmakeGUITwin<XGUIDSPLocalAudioIO> },
        { "XGUIDSPLocalLogicIO",        &XmakeGUITwin<XGUIDSPLocalLogicIO> },
        { "XGUIDSPLocalControlIO",      &XmakeGUITwin<XGUIDSPLocalControlIO> },
        { "XGUIDSPPhysicalAudioIO",     &XmakeGUITwin<XGUIDSPPhysicalAudioIO> },
        { "XGUIDSPPhysicalLogicIO",     &XmakeGUITwin<XGUIDSPPhysicalLogicIO> },
        { "XGUIDSPPhysicalControlIO",   &XmakeGUITwin<XGUIDSPPhysicalControlIO> },
        { "XGUICTLIO",                  &XmakeGUITwin<XGUICTLIO> },
        { "XGUICTLLogicIO",             &XmakeGUITwin<XGUICTLLogicIO> },
        { "XGUICTLNumericIO",           &XmakeGUITwin<XGUICTLNumericIO> },
        { "XGUICTLByteStreamIO",        &XmakeGUITwin<XGUICTLByteStreamIO> },
        { "XGUILink",                   &XmakeGUITwin<XGUILink> },
        { "XGUIDSPLink",                &XmakeGUITwin<XGUIDSPLink> },
        { "XGUIDSPLocalAudioLink",      &XmakeGUITwin<XGUIDSPLocalAudioLink> },
        { "XGUIDSPLocalLogicLink",      &XmakeGUITwin<XGUIDSPLocalLogicLink> },
        { "XGUIDSPLocalControlLink",    &XmakeGUITwin<XGUIDSPLocalControlLink> },
        { "XGUICTLLink",                &XmakeGUITwin<XGUICTLLink> },
        { "XGUICTLLogicLink",           &XmakeGUITwin<XGUICTLLogicLink> },
        { "XGUICTLNumericLink",         &XmakeGUITwin<XGUICTLNumericLink> },
        { "XGUICTLByteStreamLink",      &XmakeGUITwin<XGUICTLByteStreamLink> },
    };

    auto& factory = XObjectFactory::XgetInstance();

    // The table is gone when this function returns, but what is passed on outlasts it: string
    // literals and function addresses stay valid for the whole run of the program.
    for (const auto& row : rows)
        factory.XregisterClass (row.className, row.constructor);

    // XNVDeviceGUIComponent and XDeviceGUIComponent have no row above, because their registration
    // is left to their own XregisterClasses. Dropping one of these calls would leave out whatever
    // it registers, with no compile error to show it.
    XNVDeviceGUIComponent::XregisterClasses();
    XDeviceGUIComponent::XregisterClasses();
    XGUIDrawingRegistration::XregisterClasses();
}
