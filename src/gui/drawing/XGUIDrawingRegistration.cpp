#include "XGUIDrawingRegistration.h"

#include "XGUIDrawingImageComponent.h"
#include "XGUIDrawingLabelComponent.h"
#include "XGUIDrawingShapeComponents.h"
#include "XGUIDrawingWebBrowserComponent.h"

#include <base/core/XObjectFactory.h>
#include <gui/controls/XGUIControlDravoComponent.h>
#include <gui/controls/XGUIControlMiniControlComponent.h>
#include <gui/twins/XGUITwinMaker.h>
#include <model/component/XComponent.h>

namespace
{
    struct XGUIDrawingRegistrationRow
    {
        const char* className;
        XObjectFactory::Constructor constructor;
    };
}

void XGUIDrawingRegistration::XregisterClasses()
{
    const XGUIDrawingRegistrationRow rows[] =
    {
        { "XGUIDrawingLabelComponent",          &XmakeGUITwin<XGUIDrawingLabelComponent> },
        { "XGUIDrawingImageComponent",          &XmakeGUITwin<XGUIDrawingImageComponent> },
        { "XGUIDrawingRectangleComponent",      &XmakeGUITwin<XGUIDrawingRectangleComponent> },
        { "XGUIDrawingLineComponent",           &XmakeGUITwin<XGUIDrawingLineComponent> },
        { "XGUIDrawingEllipseComponent",        &XmakeGUITwin<XGUIDrawingEllipseComponent> },
        { "XGUIDrawingWebBrowserComponent",     &XmakeGUITwin<XGUIDrawingWebBrowserComponent> },
        { "XGUIControlMiniButtonComponent",     &XmakeGUITwin<XGUIControlMiniButtonComponent> },
        { "XGUIControlMiniDialComponent",       &XmakeGUITwin<XGUIControlMiniDialComponent> },
        { "XGUIControlCANButtonComponent",      &XmakeGUITwin<XGUIControlCANButtonComponent> },
        { "XGUIControlCANDialComponent",        &XmakeGUITwin<XGUIControlCANDialComponent> },
        { "XGUIControlDravoComponent",          &XmakeGUITwin<XGUIControlDravoComponent> },
    };

    auto& factory = XObjectFactory::XgetInstance();

    for (const auto& row : rows)
        factory.XregisterClass (row.className, row.constructor);
}
