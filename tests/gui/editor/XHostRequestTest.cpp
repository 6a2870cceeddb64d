/*
 * Checks which requests the canvas editor passes to its listeners when a gesture arrives from the
 * on-canvas twin of a model object. A recording listener turns the calls into lines of text, so
 * comparing the whole list also catches a request that is doubled or unexpected. The first test
 * varies the gesture, while the second repeats double-click and close over a table of model kinds.
 * In both, the editor must exist before the listener is added, and the recorded lines are cleared
 * before a gesture is compared.
 */
#include "XCanvasTestSupport.h"

#include <model/container/XProjectContainer.h>
#include <model/container/XProjectScheduleContainer.h>
#include <model/container/XControlSchematicContainer.h>
#include <model/dsp/XDSPCompilableComponent.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>
#include <model/schematic/XSchematicContainer.h>

namespace
{
    /** Records every request as one line. */
    struct XRecordingEditorListener : public XEditorListener
    {
        // The id is written in hexadecimal, unlike in the other lines: 65535 reads "ffff" and
        // component 16 reads "10".
        void XeditContainerRequest (unsigned short id, KavrelContainerComponentType kind, XBaseContainer*, int flag) override
        { calls.add ("container " + juce::String::toHexString ((int) id) + " " + juce::String ((int) kind) + " " + juce::String (flag)); }
        // Decimal here, so the container that opens as "container 10 0 0" closes as "close
        // container 16".
        void XdestroyContainerEditorRequest (unsigned short id, XBaseContainer*) override   { calls.add ("close container " + juce::String (id)); }
        void XeditDSPParameterRequest (unsigned short id, XDSPModuleComponent*) override     { calls.add ("dsp " + juce::String (id)); }
        void XeditAWDSPParameterRequest (unsigned short id, XAWDSPModuleComponent*) override { calls.add ("aw " + juce::String (id)); }
        void XeditSimpleDSPDeviceParameterRequest (unsigned short id, XBaseDevice*, juce::String&, XDSPModuleComponent*) override
        { calls.add ("simple " + juce::String (id)); }
        // Both modules are read through their pointers, so a request must carry two real ones.
        // Their ids are kept in the order of the arguments, which lets a test see which module
        // came first.
        void XeditDSPMicPreParameterRequest (unsigned short id, juce::String&, XDSPModuleComponent*, XDSPModuleComponent* first, XDSPModuleComponent* second) override
        { calls.add ("micpre " + juce::String (id) + " " + juce::String (first->componentID) + " " + juce::String (second->componentID)); }
        // Left out of the list, so the tests would not notice this request.
        void XeditSystemMIPsRequest (unsigned short, XDSPModuleComponent*, XDSPModuleComponent*) override {}
        void XdestroyDSPCTLParameterEditorRequest (unsigned short id) override              { calls.add ("close module " + juce::String (id)); }
        // Answers through the reference and records nothing, so asking does not disturb a list
        // under comparison.
        void XcheckDSPCTLParameterEditorOpenedRequest (unsigned short, bool& opened) override { opened = open; }
        void XeditCTLParameterRequest (unsigned short id, XCTLModuleComponent*) override     { calls.add ("ctl " + juce::String (id)); }
        void XeditDeviceControlContainerRequest (unsigned short id, XBaseDevice*) override   { calls.add ("device " + juce::String (id)); }
        void XdestroyDeviceControlContainerRequest (unsigned short id, XBaseDevice*) override { calls.add ("close device " + juce::String (id)); }
        void XeditComponentRemoveRequest (unsigned short id) override                        { calls.add ("removed " + juce::String (id)); }
        void XeditorResized (int w, int h) override                                          { calls.add ("resized " + juce::String (w) + "x" + juce::String (h)); }
        void XeditorDragAndDropMousePosition (int, int) override {}

        juce::StringArray calls;
        // The answer this host gives when asked whether a child editor is open.
        bool open = false;
    };
}

using XHostRequests = XCanvasFixture;

TEST_F (XHostRequests, EachGestureAsksTheHostsOnce)
{
    // The unique_ptr owns the project; the cast pointer below merely looks at it and is null if
    // the factory made another type.
    std::unique_ptr<XBaseObject> projectObject (XBaseObject::XcreateObject (130001, nullptr, nullptr));
    auto* project = dynamic_cast<XProjectContainer*> (projectObject.get());
    ASSERT_NE (project, nullptr);
    ASSERT_NE (project->scheduleContainer, nullptr);
    ASSERT_NE (project->controlSchematic, nullptr);

    std::unique_ptr<XBaseObject> moduleObject (XBaseObject::XcreateObject (1, nullptr, nullptr));
    auto* module = dynamic_cast<XDSPModuleComponent*> (moduleObject.get());
    ASSERT_NE (module, nullptr);
    // A fixed id makes the expected lines "dsp 42" and "close module 42" predictable.
    module->componentID = 42;

    auto* block = addBlock (100, 100);
    block->owner = project;         // the search for the project walks the owners
    makeEditor();
    XRecordingEditorListener host;
    editor->XaddEditorListener (&host);

    // These twins are built by hand around the models and are not taken from the editor. That lets
    // a module that was never placed on the sheet be double-clicked too.
    XGUISizableComponent moduleTwin (module);
    XGUISizableComponent blockTwin (block);
    // Taken as text before any row runs, so the expected line does not depend on the block once
    // the delete row has removed it.
    const auto blockID = juce::String (block->componentID);

    // The rows run in this order, and the delete stands after the rows that still use the block.
    // An empty expected list means that the gesture must ask for nothing. The actions capture the
    // locals by reference, so the table must not outlive them.
    const struct { const char* name; std::function<void()> act; juce::StringArray expected; } rows[] =
    {
        { "module double-click", [&] { editor->XguiComponentDoubleClickRequestHandler (&moduleTwin); }, { "dsp 42" } },
        { "plain block double-click", [&] { editor->XguiComponentDoubleClickRequestHandler (&blockTwin); }, {} },
        { "schedule", [&] { editor->XguiComponentSpecialActionRequestHandler (&blockTwin, XGUI_ACTION_PROJECT_SCHEDULE); }, { "container ffff 0 0" } },
        { "control schematic", [&] { editor->XguiComponentSpecialActionRequestHandler (&blockTwin, XGUI_ACTION_PROJECT_CONTROL_SCHEMATIC); }, { "container fffe 0 1" } },
        { "action 0", [&] { editor->XguiComponentSpecialActionRequestHandler (&blockTwin, XGUI_ACTION_PROJECT_WEB_INTERFACE); }, {} },
        { "close module editor", [&] { editor->XguiComponentDestroyChildEditorRequestHandler (&moduleTwin); }, { "close module 42" } },
        { "delete", [&] { editor->XguiComponentSingleSelectRequestHandler (twinOf (block)); editor->XguiComponentDeleteRequestHandler(); },
          { "removed " + blockID } },
        { "resize", [&] { sheet.XsetContainerSize (1300, 900); }, { "resized 1300x900" } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        host.calls.clear();
        row.act();
        EXPECT_EQ (host.calls, row.expected);
    }

    // Starts as true so that the false below proves the handler wrote an answer: with no listener
    // left, nothing counts as open. The second half turns it round, starting from false and
    // expecting the host's true.
    bool opened = true;
    editor->XremoveEditorListener (&host);
    editor->XguiComponentCheckChildEditorOpenedHandler (&moduleTwin, opened);
    EXPECT_FALSE (opened);
    editor->XaddEditorListener (&host);
    host.open = true;
    editor->XguiComponentCheckChildEditorOpenedHandler (&moduleTwin, opened);
    EXPECT_TRUE (opened);
}

// The gestures stay the same and the model's kind decides the request. The helpers below build the
// models, and the table pairs them with the expected lines.
TEST_F (XHostRequests, DoubleClickAndCloseFollowTheModelsKind)
{
    makeEditor();
    XRecordingEditorListener host;
    editor->XaddEditorListener (&host);
    // Owns the objects from make until the test ends, because the table, the cards and the twins
    // hold plain pointers to them.
    std::vector<std::unique_ptr<XBaseObject>> made;

    // An object that is no component keeps its id unset, and a failed creation comes back as null.
    // Both are caught by the assertion in the loop.
    auto make = [&made] (KavrelObjectID kind, int componentID) -> XBaseObject*
    {
        made.emplace_back (XBaseObject::XcreateObject (kind, nullptr, nullptr));
        auto* object = made.back().get();

        if (auto* component = dynamic_cast<XComponent*> (object))
            component->componentID = componentID;

        return object;
    };

    // Casts to the type that the module pointers of a card take; null if the kind is something
    // else.
    auto module = [&make] (KavrelObjectID kind, int componentID)
    {
        return dynamic_cast<XDSPCompilableComponent*> (make (kind, componentID));
    };

    /** A device whose first child is a schematic, with or without the
        hardware, system and CPU modules of its fixed design. */
    auto withSchematic = [&make] (KavrelObjectID kind, int componentID, bool modules) -> XBaseObject*
    {
        auto* device = dynamic_cast<XBaseContainer*> (make (kind, componentID));
        // Not put into the owning list, because it is handed to the device as its child below.
        auto* schematic = dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr, nullptr));

        if (device == nullptr || schematic == nullptr)
            return nullptr;

        // Makes new modules for each design, because reset takes the pointer over. The shared
        // modules further down already belong to the owning list and must not be passed here.
        auto systemModule = [] (KavrelObjectID id)
        {
            return dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (id, nullptr, nullptr));
        };

        if (modules)
        {
            schematic->hardwareModule.reset (systemModule (65502));
            schematic->systemModule.reset (systemModule (65518));
            schematic->cpuModule.reset (systemModule (65517));
        }

        device->XaddChild (schematic);
        return dynamic_cast<XBaseObject*> (device);
    };

    // Three different ids show which module a request carried: "micpre 17 72 73" means system then
    // CPU, "micpre 18 71 73" hardware then CPU.
    auto* hardware = module (65502, 71);
    auto* system = module (65518, 72);
    auto* cpu = module (65517, 73);

    // The cards share the three modules above and differ in whether they know the CPU module;
    // without it the double-click is expected to ask for nothing.
    auto card = [&] (KavrelObjectID kind, int componentID, bool withCPU)
    {
        auto* c = dynamic_cast<XDSPPhysicalIOCardComponent*> (make (kind, componentID));

        if (c != nullptr)
        {
            c->hardwareModule = hardware;
            c->systemModule = system;
            c->cpuModule = withCPU ? cpu : nullptr;
        }

        return c;
    };

    // Two expected lists for a model, one per gesture; an empty one means no request.
    const struct
    {
        const char* name;
        XBaseObject* model;
        juce::StringArray doubleClick, close;
    }
    // Kind 701023 stands here twice: a missing design stops the double-click but not the close.
    // The Audio Weaver row is the reverse, with a request to open and none to close.
    rows[] =
    {
        { "Dante device",                 make (701002, 11),                     { "device 11" },          { "close device 11" } },
        { "generic device",               make (701004, 12),                     { "device 12" },          { "close device 12" } },
        { "wall plate with its design",   withSchematic (701023, 13, true),      { "simple 13" },          { "close container 13" } },
        { "wall plate without a design",  withSchematic (701023, 14, false),     {},                       { "close container 14" } },
        { "Halvercott with its design",   withSchematic (701500, 15, true),      { "simple 15" },          { "close container 15" } },
        { "other container",              make (130005, 16),                     { "container 10 0 0" },   { "close container 16" } },
        { "trigger-action card",          card (65520, 17, true),                { "micpre 17 72 73" },    { "close module 17" } },
        { "audio card",                   card (65512, 18, true),                { "micpre 18 71 73" },    { "close module 18" } },
        { "card without its CPU module",  card (65512, 19, false),               {},                       { "close module 19" } },
        { "DSP module",                   make (1, 20),                          { "dsp 20" },             { "close module 20" } },
        { "control-logic block",          make (800002, 21),                     { "ctl 21" },             { "close module 21" } },
        { "Audio Weaver module",          make (2057, 22),                       { "aw 22" },              {} },
        { "drawing",                      make (C_canvasTestBlockID, 23),        {},                       {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Stops at a model that could not be made, before a twin is built around a null pointer.
        ASSERT_NE (dynamic_cast<XComponent*> (row.model), nullptr);
        XGUISizableComponent twin (dynamic_cast<XComponent*> (row.model));

        host.calls.clear();
        editor->XguiComponentDoubleClickRequestHandler (&twin);
        EXPECT_EQ (host.calls, row.doubleClick);

        // The host never reports an open editor in this test, yet the close requests are still
        // expected.
        host.calls.clear();
        editor->XguiComponentDestroyChildEditorRequestHandler (&twin);
        EXPECT_EQ (host.calls, row.close);
    }
}
