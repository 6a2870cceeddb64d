// The factory's constructors for the container classes and the entries they
// hold, and for what DSP modules keep beside their parameters (editing window
// and graph view, third-party control list). The panel pages a device keeps (web pages, CAN-controller pages) are
// built here too, since only these containers read them.

#include "XBaseContainer.h"
#include "XCANControllerContainer.h"
#include "XProjectPresetContainer.h"
#include "XProjectScheduleContainer.h"
#include "XProjectThirdPartyControlContainer.h"
#include "XProjectWebServerContainer.h"

#include <model/compilable/XDSP3rdPartyControlList.h>
#include <model/compilable/XDSPComponentEditingAttributes.h>
#include <model/dsp/XCompilableComponent.h>
#include <model/logic/XCTLBlockKinds.h>
#include <model/lua/XLuaDriverContainer.h>
#include <model/component/XComponentEditingAttributes.h>
#include <model/panel/XControlPanelPages.h>
#include <model/project/XProjectPreset.h>
#include <model/project/XProjectScheduleComponent.h>
#include <model/project/XProjectThirdPartyControlComponent.h>
#include <model/schematic/XSchematicContainer.h>

namespace
{
    // Registers T under name with a function that ignores the extra pointers. T therefore needs a
    // constructor without arguments and must derive from XBaseObject.
    template <class T>
    void containerRegistrationRegisterClass (XObjectFactory& factory, const char* name)
    {
        // The lambda captures nothing, since T is fixed at compile time. Each call makes a new
        // object that belongs to whoever asked for it, as the unique_ptr in XloadContainerChildXML
        // shows.
        factory.XregisterClass (name, [] (const XObjectExtra&) -> XBaseObject* { return new T(); });
    }
}

// Has to run before a project is loaded or a container cloned: loading fails when the factory
// returns no object for a child, and cloning leaves that child out.
void XBaseContainer::XregisterClasses()
{
    auto& factory = XObjectFactory::XgetInstance();

    // The compiler does not check the text against the template argument, so a class that is
    // renamed or added needs both kept in step by hand.
    containerRegistrationRegisterClass<XProjectPresetContainer> (factory, "XProjectPresetContainer");
    containerRegistrationRegisterClass<XProjectPreset> (factory, "XProjectPreset");
    containerRegistrationRegisterClass<XProjectScheduleContainer> (factory, "XProjectScheduleContainer");
    containerRegistrationRegisterClass<XProjectScheduleComponent> (factory, "XProjectScheduleComponent");
    containerRegistrationRegisterClass<XProjectThirdPartyControlContainer> (factory, "XProjectThirdPartyControlContainer");
    containerRegistrationRegisterClass<XProjectThirdPartyControlComponent> (factory, "XProjectThirdPartyControlComponent");
    containerRegistrationRegisterClass<XProjectWebServerContainer> (factory, "XProjectWebServerContainer");
    containerRegistrationRegisterClass<XCANControllerContainer> (factory, "XCANControllerContainer");
    containerRegistrationRegisterClass<XSchematicContainer> (factory, "XSchematicContainer");
    containerRegistrationRegisterClass<XLuaDriverContainer> (factory, "XLuaDriverContainer");

    // Classes with an XregisterClasses of their own enter themselves; the helper serves those for
    // which a plain constructor call is enough.
    XControlPanelContainer::XregisterClasses();
    XComponentEditingAttributes::XregisterClasses();
    containerRegistrationRegisterClass<XDSPComponentEditingAttributes> (factory, "XDSPComponentEditingAttributes");
    containerRegistrationRegisterClass<XDSP3rdPartyControlList> (factory, "XDSP3rdPartyControlList");
    XCompilableComponent::XregisterClasses();
    XCTLBlockKinds::XregisterClasses();
}
