#include "XGUIDrawingRegistration.h"

#include "XGUIDrawingImageComponent.h"
#include "XGUIDrawingLabelComponent.h"
#include "XGUIDrawingShapeComponents.h"
#include "XGUIDrawingWebBrowserComponent.h"

#include <base/core/XObjectFactory.h>
#include <gui/controls/XGUIControlDravoComponent.h>
#include <gui/controls/XGUIControlMiniControlComponent.h>
#include <model/component/XComponent.h>

namespace
{
    /** The factory's extra pointer of a view is its model. */
    template <class View>
    XBaseObject* xGUIDrawingRegistrationMake (const XObjectExtra& extra)
    {
        auto* model = extra.XgetObject();
        return new View (dynamic_cast<XComponent*> (model));
    }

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
        { "XGUIDrawingLabelComponent",          &xGUIDrawingRegistrationMake<XGUIDrawingLabelComponent> },
        { "XGUIDrawingImageComponent",          &xGUIDrawingRegistrationMake<XGUIDrawingImageComponent> },
        { "XGUIDrawingRectangleComponent",      &xGUIDrawingRegistrationMake<XGUIDrawingRectangleComponent> },
        { "XGUIDrawingLineComponent",           &xGUIDrawingRegistrationMake<XGUIDrawingLineComponent> },
        { "XGUIDrawingEllipseComponent",        &xGUIDrawingRegistrationMake<XGUIDrawingEllipseComponent> },
        { "XGUIDrawingWebBrowserComponent",     &xGUIDrawingRegistrationMake<XGUIDrawingWebBrowserComponent> },
        { "XGUIControlMiniButtonComponent",     &xGUIDrawingRegistrationMake<XGUIControlMiniButtonComponent> },
        { "XGUIControlMiniDialComponent",       &xGUIDrawingRegistrationMake<XGUIControlMiniDialComponent> },
        { "XGUIControlCANButtonComponent",      &xGUIDrawingRegistrationMake<XGUIControlCANButtonComponent> },
        { "XGUIControlCANDialComponent",        &xGUIDrawingRegistrationMake<XGUIControlCANDialComponent> },
        { "XGUIControlDravoComponent",          &xGUIDrawingRegistrationMake<XGUIControlDravoComponent> },
    };

    auto& factory = XObjectFactory::XgetInstance();

    for (const auto& row : rows)
        factory.XregisterClass (row.className, row.constructor);
}
