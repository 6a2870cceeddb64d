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
    void registerClass (const char* name)
    {
        XObjectFactory::XgetInstance().XregisterClass (name, [] (const void*) -> XBaseObject* { return new T(); });
    }
}

void XWidgetRegistration::XregisterClasses()
{
    registerClass<XControlButtonComponent> ("XControlButtonComponent");
    registerClass<XControlDialComponent> ("XControlDialComponent");
    registerClass<XControlGraphComponent> ("XControlGraphComponent");
    registerClass<XControlLedComponent> ("XControlLedComponent");
    registerClass<XControlMeterComponent> ("XControlMeterComponent");
    registerClass<XControlDravoControlComponent> ("XControlDravoControlComponent");
    registerClass<XControlMiniButtonComponent> ("XControlMiniButtonComponent");
    registerClass<XControlMiniDialComponent> ("XControlMiniDialComponent");
    registerClass<XControlCANButtonComponent> ("XControlCANButtonComponent");
    registerClass<XControlCANDialComponent> ("XControlCANDialComponent");
    registerClass<XControlPresetButtonComponent> ("XControlPresetButtonComponent");
    registerClass<XControlPresetUpdateComponent> ("XControlPresetUpdateComponent");
    registerClass<XControlTextBoxComponent> ("XControlTextBoxComponent");
    registerClass<XControlCTLTextBoxComponent> ("XControlCTLTextBoxComponent");
    registerClass<XControlCTLTextEditorComponent> ("XControlCTLTextEditorComponent");
}
