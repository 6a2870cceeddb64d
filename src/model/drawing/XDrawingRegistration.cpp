/*
 * Hands the object factory one creator function for each drawing class, stored under the class
 * name as text.
 */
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
    // T needs a default constructor and must derive from XBaseObject, otherwise the creator does
    // not compile.
    template <class T>
    void drawingRegistrationRegisterClass (const char* name)
    {
        // The creator ignores the extra argument and returns a bare pointer from new, so whoever
        // asks for the object has to take care of its lifetime.
        XObjectFactory::XgetInstance().XregisterClass (name, [] (const XObjectExtra&) -> XBaseObject* { return new T(); });
    }
}

void XDrawingRegistration::XregisterClasses()
{
    // The compiler does not check the text against the template argument: a misspelt name still
    // builds, but registers the class under the wrong name.
    drawingRegistrationRegisterClass<XDrawingEllipseComponent> ("XDrawingEllipseComponent");
    drawingRegistrationRegisterClass<XDrawingRectangleComponent> ("XDrawingRectangleComponent");
    drawingRegistrationRegisterClass<XDrawingLineComponent> ("XDrawingLineComponent");
    drawingRegistrationRegisterClass<XDrawingLabelComponent> ("XDrawingLabelComponent");
    drawingRegistrationRegisterClass<XDrawingImageComponent> ("XDrawingImageComponent");
    drawingRegistrationRegisterClass<XDrawingPageButtonComponent> ("XDrawingPageButtonComponent");
    drawingRegistrationRegisterClass<XDrawingPageLogoutButtonComponent> ("XDrawingPageLogoutButtonComponent");
    drawingRegistrationRegisterClass<XDrawingPanelLogoutButtonComponent> ("XDrawingPanelLogoutButtonComponent");
    drawingRegistrationRegisterClass<XDrawingWebBrowserComponent> ("XDrawingWebBrowserComponent");
}
