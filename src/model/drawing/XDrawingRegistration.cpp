#include "XDrawingRegistration.h"

#include "XDrawingEllipseComponent.h"
#include "XDrawingImageComponent.h"
#include "XDrawingLabelComponent.h"
#include "XDrawingLineComponent.h"
#include "XDrawingPageButtonComponent.h"
#include "XDrawingRectangleComponent.h"
#include "XDrawingWebBrowserComponent.h"

#include <base/core/XObjectFactory.h>

namespace
{
    template <class T>
    void registerClass (const char* name)
    {
        XObjectFactory::XgetInstance().XregisterClass (name, [] (const void*) -> XBaseObject* { return new T(); });
    }
}

void XDrawingRegistration::XregisterClasses()
{
    registerClass<XDrawingEllipseComponent> ("XDrawingEllipseComponent");
    registerClass<XDrawingRectangleComponent> ("XDrawingRectangleComponent");
    registerClass<XDrawingLineComponent> ("XDrawingLineComponent");
    registerClass<XDrawingLabelComponent> ("XDrawingLabelComponent");
    registerClass<XDrawingImageComponent> ("XDrawingImageComponent");
    registerClass<XDrawingPageButtonComponent> ("XDrawingPageButtonComponent");
    registerClass<XDrawingPageLogoutButtonComponent> ("XDrawingPageLogoutButtonComponent");
    registerClass<XDrawingPanelLogoutButtonComponent> ("XDrawingPanelLogoutButtonComponent");
    registerClass<XDrawingWebBrowserComponent> ("XDrawingWebBrowserComponent");
}
