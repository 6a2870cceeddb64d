#include "XWidgetRegistration.h"

#include "XControlButtonComponent.h"
#include "XControlCANControlComponent.h"
#include "XControlDialComponent.h"
#include "XControlDravoControlComponent.h"
#include "XControlGraphComponent.h"
#include "XControlLedComponent.h"
#include "XControlMeterComponent.h"
#include "XControlMiniControlComponent.h"
#include "XControlPresetButtonComponent.h"
#include "XControlTextBoxComponent.h"

#include <base/core/XObjectFactory.h>

namespace
{
    template <class T>
    void widgetRegistrationRegisterClass (const char* name)
    {
        XObjectFactory::XgetInstance().XregisterClass (name, [] (const XObjectExtra&) -> XBaseObject* { return new T(); });
    }
}

void XWidgetRegistration::XregisterClasses()
{
    widgetRegistrationRegisterClass<XControlButtonComponent> ("XControlButtonComponent");
    widgetRegistrationRegisterClass<XControlDialComponent> ("XControlDialComponent");
    widgetRegistrationRegisterClass<XControlGraphComponent> ("XControlGraphComponent");
    widgetRegistrationRegisterClass<XControlLedComponent> ("XControlLedComponent");
    widgetRegistrationRegisterClass<XControlMeterComponent> ("XControlMeterComponent");
    widgetRegistrationRegisterClass<XControlDravoControlComponent> ("XControlDravoControlComponent");
    widgetRegistrationRegisterClass<XControlMiniButtonComponent> ("XControlMiniButtonComponent");
    widgetRegistrationRegisterClass<XControlMiniDialComponent> ("XControlMiniDialComponent");
    widgetRegistrationRegisterClass<XControlCANButtonComponent> ("XControlCANButtonComponent");
    widgetRegistrationRegisterClass<XControlCANDialComponent> ("XControlCANDialComponent");
    widgetRegistrationRegisterClass<XControlPresetButtonComponent> ("XControlPresetButtonComponent");
    widgetRegistrationRegisterClass<XControlPresetUpdateComponent> ("XControlPresetUpdateComponent");
    widgetRegistrationRegisterClass<XControlTextBoxComponent> ("XControlTextBoxComponent");
    widgetRegistrationRegisterClass<XControlCTLTextBoxComponent> ("XControlCTLTextBoxComponent");
    widgetRegistrationRegisterClass<XControlCTLTextEditorComponent> ("XControlCTLTextEditorComponent");
}
