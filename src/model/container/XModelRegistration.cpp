/*
 * Calls the registration functions of the model's parts one after another, the project and its
 * containers first and the widgets last. It keeps no state and checks no result, so another part's
 * classes become known by adding its call to this list.
 */
#include "XModelRegistration.h"
#include "XBaseContainer.h"
#include "XProjectContainer.h"

#include <model/cards/XDeviceIOCard.h>
#include <model/compilable/XCompilableIO.h>
#include <model/component/XComponentEditingAttributes.h>
#include <model/connectivity/XIO.h>
#include <model/devices/XBaseDevice.h>
#include <model/drawing/XDrawingRegistration.h>
#include <model/system/XSystemIO.h>
#include <model/widgets/XWidgetRegistration.h>

void XModelRegistration::XregisterClasses()
{
    XProjectContainer::XregisterClasses();
    XBaseContainer::XregisterClasses();
    XComponentEditingAttributes::XregisterClasses();
    XIO::XregisterClasses();
    XCompilableIO::XregisterClasses();
    XSystemIO::XregisterClasses();
    XDeviceIOCard::XregisterClasses();
    XBaseDevice::XregisterClasses();
    XDrawingRegistration::XregisterClasses();
    XWidgetRegistration::XregisterClasses();
}
