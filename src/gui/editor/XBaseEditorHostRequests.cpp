// What an editor asks its hosts to open and close for the objects on it.

#include "XBaseEditor.h"

#include <definitions/library/XObjectDefinition.h>
#include <gui/twins/XGUISizableComponent.h>
#include <model/container/XCANControllerContainer.h>
#include <model/container/XControlSchematicContainer.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectScheduleContainer.h>
#include <model/devices/XDanteDevice.h>
#include <model/devices/XGenericDevice.h>
#include <model/devices/pelmor/XHalvercottDSPDevice.h>
#include <model/devices/pelmor/XPelmorControlDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <model/devices/pelmor/XPelmorZNBIODevice.h>
#include <model/dsp/XAWDSPModuleComponent.h>
#include <model/dsp/XDSPCompilableComponent.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>
#include <model/logic/XCTLModuleComponent.h>

namespace
{
    // These two values take the place of a component ID in requests for the schedule and the
    // control schematic, which are reached through the project and not through a component on the
    // display.
    constexpr unsigned short xBaseEditorHostScheduleID = 0xFFFF;
    constexpr unsigned short xBaseEditorHostControlSchematicID = 0xFFFE;

    XComponent* xBaseEditorHostModelOf (XBaseObject* twin)
    {
        // Accepts null and objects that are no sizable twins; both give null, so callers need a
        // single test.
        auto* sizable = dynamic_cast<XGUISizableComponent*> (twin);
        return sizable != nullptr ? sizable->model : nullptr;
    }

    /** A Dante or generic device: a container whose hosts open and close a
        control container of its own for it. Null for any other model. */
    XBaseDevice* xBaseEditorHostControlledDevice (XComponent* m)
    {
        if (auto* dante = dynamic_cast<XDanteDevice*> (m))
            return dante;

        if (auto* generic = dynamic_cast<XGenericDevice*> (m))
            return generic;

        return nullptr;
    }

    XProjectContainer* xBaseEditorHostProjectOf (XBaseObject* object)
    {
        // Starts at the object itself and follows the owners upwards, so a project passed in is
        // its own answer. An object outside any project gives null.
        for (auto* o = object; o != nullptr; o = o->owner)
            if (auto* p = dynamic_cast<XProjectContainer*> (o))
                return p;

        return nullptr;
    }
}

void XBaseEditor::XguiComponentDoubleClickRequestHandler (XBaseObject* twin)
{
    // Who fed the panels must be noted before the hosts are called, since an editor they open may
    // feed the panels during the call. If this editor was last before and another one is last
    // afterwards, the panels were handed on; if it was not last before, nothing was handed on.
    const bool fedBefore = xfedSidePanelsLast();
    xopenForDoubleClick (twin);

    // The hosts may have opened an editor that now shows in the side panels.
    sidePanelsHandedOn = fedBefore && ! xfedSidePanelsLast();
}

// The kinds are tested from container to module and the first match decides, so the order of the
// tests matters for a model that fits more than one. At most one kind of request is sent per
// double click, and a model of no known kind sends none.
void XBaseEditor::xopenForDoubleClick (XBaseObject* twin)
{
    auto* m = xBaseEditorHostModelOf (twin);

    if (m == nullptr)
        return;

    const auto id = (unsigned short) m->componentID;

    if (auto* container = dynamic_cast<XBaseContainer*> (m))
    {
        // Must come before the general container case below, which would otherwise send these
        // devices an ordinary container request.
        if (auto* controlled = xBaseEditorHostControlledDevice (m))
            return XcallListenersLastFirst (editorListeners, [id, controlled] (XEditorListener& l) { l.XeditDeviceControlContainerRequest (id, controlled); });

        // The three pointers start as null, so a device that fills in no hardware module opens
        // nothing.
        XDSPCompilableComponent* hardware = nullptr;
        XDSPCompilableComponent* system = nullptr;
        XDSPCompilableComponent* cpu = nullptr;
        XBaseDevice* device = nullptr;

        if (auto* znb = dynamic_cast<XPelmorZNBIODevice*> (m))
        {
            znb->XgetSystemModules (hardware, system, cpu);
            device = znb;
        }
        else if (auto* halvercott = dynamic_cast<XHalvercottDSPDevice*> (m))
        {
            // The qualified name selects this base's version of the method directly, without
            // virtual dispatch.
            halvercott->XHalvercottBasedDevice::XgetSystemModules (hardware, system, cpu);
            device = dynamic_cast<XBaseDevice*> (halvercott);
        }
        else
        {
            return XcallListenersLastFirst (editorListeners, [id, container] (XEditorListener& l)
                                         { l.XeditContainerRequest (id, XCONTAINER_EDITOR_OWN, container, 0); });
        }

        if (hardware != nullptr)
        {
            // A device without a name passes an empty one. The lambda refers to name and the other
            // locals by reference, so it is valid only while this function runs.
            auto name = dynamic_cast<XNamedComponent*> (m) != nullptr ? dynamic_cast<XNamedComponent*> (m)->compName : juce::String();
            XcallListenersLastFirst (editorListeners, [&] (XEditorListener& l) { l.XeditSimpleDSPDeviceParameterRequest (id, device, name, hardware); });
        }

        return;
    }

    if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (m))
    {
        auto* hardware = dynamic_cast<XDSPModuleComponent*> (card->hardwareModule);
        auto* system = dynamic_cast<XDSPModuleComponent*> (card->systemModule);
        auto* cpu = dynamic_cast<XDSPModuleComponent*> (card->cpuModule);

        // All three modules must be present, although only two of them are passed on; an
        // incomplete card opens nothing.
        if (hardware == nullptr || system == nullptr || cpu == nullptr)
            return;

        // A trigger-action card's parameters live on the system module.
        auto* first = dynamic_cast<XDSPTriggerActionIOCardComponent*> (m) != nullptr ? system : hardware;
        // The title comes from the card's definition and is empty when there is none.
        auto name = card->definition != nullptr ? card->definition->XgetName() : juce::String();
        return XcallListenersLastFirst (editorListeners, [&] (XEditorListener& l) { l.XeditDSPMicPreParameterRequest (id, name, card, first, cpu); });
    }

    if (auto* module = dynamic_cast<XDSPModuleComponent*> (m))
        return XcallListenersLastFirst (editorListeners, [id, module] (XEditorListener& l) { l.XeditDSPParameterRequest (id, module); });

    if (auto* ctl = dynamic_cast<XCTLModuleComponent*> (m))
        return XcallListenersLastFirst (editorListeners, [id, ctl] (XEditorListener& l) { l.XeditCTLParameterRequest (id, ctl); });

    if (auto* aw = dynamic_cast<XAWDSPModuleComponent*> (m))
        XcallListenersLastFirst (editorListeners, [id, aw] (XEditorListener& l) { l.XeditAWDSPParameterRequest (id, aw); });
}

void XBaseEditor::XguiComponentSpecialActionRequestHandler (XBaseObject* object, KavrelGUIAction action)
{
    // Two kinds of object arrive here: a twin with a model, handled in this block, or a control
    // device passed directly as a model, handled below it. The block returns in any case, so an
    // action that does not match is ignored for a twin.
    if (auto* twin = dynamic_cast<XGUISizableComponent*> (object); twin != nullptr && twin->xgetSizableModel() != nullptr)
    {
        auto* m = twin->xgetSizableModel();
        auto* owningProject = xBaseEditorHostProjectOf (m);

        if (action == XGUI_ACTION_PROJECT_SCHEDULE)
        {
            // The schedule belongs to the project, so any object inside the project can ask for
            // it. Without a project or a schedule the request is dropped.
            if (owningProject != nullptr && owningProject->scheduleContainer != nullptr)
            {
                auto* schedule = owningProject->scheduleContainer.get();
                XcallListenersLastFirst (editorListeners, [schedule] (XEditorListener& l)
                                      { l.XeditContainerRequest (xBaseEditorHostScheduleID, XCONTAINER_EDITOR_OWN, schedule, 0); });
            }
        }
        else if (action == XGUI_ACTION_PROJECT_CONTROL_SCHEMATIC)
        {
            if (owningProject != nullptr && owningProject->controlSchematic != nullptr)
            {
                auto* schematic = owningProject->controlSchematic.get();
                XcallListenersLastFirst (editorListeners, [schematic] (XEditorListener& l)
                                      { l.XeditContainerRequest (xBaseEditorHostControlSchematicID, XCONTAINER_EDITOR_OWN, schematic, 1); });
            }
        }
        else if (action == XGUI_ACTION_CAN_CONTROLLER_CONTAINER)
        {
            // The CAN container is requested as a child under the processor's component ID, and
            // only if the processor has one.
            if (auto* processor = dynamic_cast<XPelmorDSPDevice*> (m); processor != nullptr && processor->canController != nullptr)
            {
                const auto id = (unsigned short) m->componentID;
                auto* can = processor->canController.get();
                XcallListenersLastFirst (editorListeners, [id, can] (XEditorListener& l) { l.XeditContainerRequest (id, XCONTAINER_EDITOR_CHILD, can, 0); });
            }
        }

        return;
    }

    auto* control = dynamic_cast<XPelmorControlDevice*> (object);

    if (control == nullptr)
        return;

    if (action == XGUI_ACTION_CONTROL_DEVICE_UNDER_PROCESSOR)
    {
        if (auto* processor = dynamic_cast<XPelmorDSPDevice*> (control->owner))
        {
            // The request carries the ID of the owning processor, while the case below uses the
            // device's own. For a device with ID 7 owned by a processor with ID 3, this sends 3 as
            // a child editor and the other sends 7 as an own editor.
            const auto id = (unsigned short) processor->componentID;
            XcallListenersLastFirst (editorListeners, [id, control] (XEditorListener& l)
                                  { l.XeditContainerRequest (id, XCONTAINER_EDITOR_CHILD, control, 0); });
        }
    }
    else if (action == XGUI_ACTION_CONTROL_DEVICE_CONTAINER)
    {
        const auto id = (unsigned short) control->componentID;
        XcallListenersLastFirst (editorListeners, [id, control] (XEditorListener& l) { l.XeditContainerRequest (id, XCONTAINER_EDITOR_OWN, control, 0); });
    }
}

void XBaseEditor::XguiComponentDestroyChildEditorRequestHandler (XBaseObject* twin)
{
    auto* m = xBaseEditorHostModelOf (twin);

    if (m == nullptr)
        return;

    const auto id = (unsigned short) m->componentID;

    if (auto* container = dynamic_cast<XBaseContainer*> (m))
    {
        // The same test as on opening, so that a Dante or generic device is closed through the
        // request that matches the one that opened it.
        if (auto* controlled = xBaseEditorHostControlledDevice (m))
            return XcallListenersLastFirst (editorListeners, [id, controlled] (XEditorListener& l) { l.XdestroyDeviceControlContainerRequest (id, controlled); });

        return XcallListenersLastFirst (editorListeners, [id, container] (XEditorListener& l) { l.XdestroyContainerEditorRequest (id, container); });
    }

    // Modules of both kinds share one request, which carries nothing but the ID.
    if (dynamic_cast<XDSPModuleComponent*> (m) != nullptr || dynamic_cast<XCTLModuleComponent*> (m) != nullptr)
        XcallListenersLastFirst (editorListeners, [id] (XEditorListener& l) { l.XdestroyDSPCTLParameterEditorRequest (id); });
}

void XBaseEditor::XguiComponentCheckChildEditorOpenedHandler (XBaseObject* twin, bool& opened)
{
    // Set first, so that the caller gets a definite answer even when the object has no model, is
    // of another kind or no listener replies.
    opened = false;
    auto* m = xBaseEditorHostModelOf (twin);

    // This also covers a missing model, since a cast of null gives null; m can be dereferenced
    // below without a test of its own.
    if (dynamic_cast<XDSPModuleComponent*> (m) == nullptr && dynamic_cast<XCTLModuleComponent*> (m) == nullptr)
        return;

    const auto id = (unsigned short) m->componentID;
    // The listeners answer by writing to opened through the reference, so the result is ready once
    // the call returns.
    XcallListenersLastFirst (editorListeners, [id, &opened] (XEditorListener& l) { l.XcheckDSPCTLParameterEditorOpenedRequest (id, opened); });
}
