// The start-up registration of the application for test programs that start
// the shell itself: the model classes and the twins of the canvases.

#include <gui/editor/XEditorRegistration.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <model/container/XModelRegistration.h>

void XregisterStartUpClassesForTests()
{
    XModelRegistration::XregisterClasses();
    XGUITwinRegistration::XregisterClasses();
    XEditorRegistration::XregisterClasses();
}
