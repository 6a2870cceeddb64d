// The start-up registration of the application for test programs that start
// the shell itself: the model classes, the twins of the canvases and the
// Pelmor proxies.

#include <gui/editor/XEditorRegistration.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <model/container/XModelRegistration.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>

void XregisterStartUpClassesForTests()
{
    XModelRegistration::XregisterClasses();
    XGUITwinRegistration::XregisterClasses();
    XEditorRegistration::XregisterClasses();
    XPelmorProxyRegistration::XregisterClasses();
}
