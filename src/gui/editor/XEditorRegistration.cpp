/*
 * Hands the object factory one creator function for each editor class, keyed by the class name as
 * text. All the creators come from a single template, so an editor qualifies when it derives from
 * XBaseObject and has a constructor taking an XBaseContainer pointer. No editor is constructed
 * during registration; that happens when a creator is called.
 */
#include "XEditorRegistration.h"

#include "XControlDisplay.h"
#include "XControlPanelEditor.h"
#include "XControlSchematicEditor.h"
#include "XLuaDriverEditor.h"
#include "XLuaDriverScriptEditor.h"
#include "XProjectEditor.h"
#include "XSchematicEditor.h"

#include <gui/sitemanager/XSM3rdPartyControlEditor.h>
#include <gui/sitemanager/XSchedulerEditor.h>

#include <base/core/XObjectFactory.h>
#include <model/container/XBaseContainer.h>

namespace
{
    /** The factory's extra pointer of an editor is the container it shows. */
    template <class Editor>
    XBaseObject* xEditorRegistrationMake (const XObjectExtra& extra)
    {
        // The extra pointer arrives as a plain XBaseObject. If it is null or not a container, the
        // cast gives null and the editor is still built, with a null container. The new editor is
        // returned as a raw pointer, so the caller takes it over.
        auto* shown = extra.XgetObject();
        return new Editor (dynamic_cast<XBaseContainer*> (shown));
    }
}

void XEditorRegistration::XregisterClasses()
{
    auto& factory = XObjectFactory::XgetInstance();
    factory.XregisterClass ("XControlDisplay", &xEditorRegistrationMake<XControlDisplay>);
    factory.XregisterClass ("XControlPanelEditor", &xEditorRegistrationMake<XControlPanelEditor>);
    factory.XregisterClass ("XMiniControlPanelEditor", &xEditorRegistrationMake<XMiniControlPanelEditor>);
    factory.XregisterClass ("DravoControlPanelEditor", &xEditorRegistrationMake<DravoControlPanelEditor>);
    factory.XregisterClass ("XControlSchematicEditor", &xEditorRegistrationMake<XControlSchematicEditor>);
    factory.XregisterClass ("XLuaDriverEditor", &xEditorRegistrationMake<XLuaDriverEditor>);
    factory.XregisterClass ("XLuaDriverScriptEditor", &xEditorRegistrationMake<XLuaDriverScriptEditor>);
    factory.XregisterClass ("XProjectEditor", &xEditorRegistrationMake<XProjectEditor>);
    factory.XregisterClass ("XSchematicEditor", &xEditorRegistrationMake<XSchematicEditor>);
    factory.XregisterClass ("XSM3rdPartyControlEditor", &xEditorRegistrationMake<XSM3rdPartyControlEditor>);
    factory.XregisterClass ("XSchedulerEditor", &xEditorRegistrationMake<XSchedulerEditor>);
}
