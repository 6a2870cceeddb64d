/*
 * Checks which requests an editor passes to its registered listeners when the user acts on the
 * canvas. A recording listener turns a request into a short text line, and a table pairs each
 * gesture with the exact lines it must produce, which for two of them is none. Two twins, built on
 * a module and on a plain block, stand for what is clicked, and the block is owned by a project so
 * that the project-wide actions find their target. The end removes the listener and adds it again,
 * to show that the answer about an open child editor comes from it.
 */
#include "XCanvasTestSupport.h"

#include <model/container/XProjectContainer.h>
#include <model/container/XProjectScheduleContainer.h>
#include <model/container/XControlSchematicContainer.h>
#include <model/dsp/XDSPModuleComponent.h>

namespace
{
    /** Records every request as one line. */
    struct XRecordingEditorListener : public XEditorListener
    {
        // The id is written in hexadecimal, kind and flag in decimal: id 65535 with kind 0 and
        // flag 0 reads "container ffff 0 0". The other requests print their id in decimal.
        void XeditContainerRequest (unsigned short id, KavrelContainerComponentType kind, XBaseContainer*, int flag) override
        { calls.add ("container " + juce::String::toHexString ((int) id) + " " + juce::String ((int) kind) + " " + juce::String (flag)); }
        void XdestroyContainerEditorRequest (unsigned short id, XBaseContainer*) override   { calls.add ("close container " + juce::String (id)); }
        void XeditDSPParameterRequest (unsigned short id, XDSPModuleComponent*) override     { calls.add ("dsp " + juce::String (id)); }
        void XeditAWDSPParameterRequest (unsigned short id, XAWDSPModuleComponent*) override { calls.add ("aw " + juce::String (id)); }
        void XeditSimpleDSPDeviceParameterRequest (unsigned short id, XBaseDevice*, juce::String&, XDSPModuleComponent*) override
        { calls.add ("simple " + juce::String (id)); }
        void XeditDSPMicPreParameterRequest (unsigned short id, juce::String&, XDSPModuleComponent*, XDSPModuleComponent*, XDSPModuleComponent*) override
        { calls.add ("micpre " + juce::String (id)); }
        void XeditSystemMIPsRequest (unsigned short, XDSPModuleComponent*, XDSPModuleComponent*) override {}
        void XdestroyDSPCTLParameterEditorRequest (unsigned short id) override              { calls.add ("close module " + juce::String (id)); }
        // Answers through the reference and records nothing, so a query leaves no line among the
        // requests.
        void XcheckDSPCTLParameterEditorOpenedRequest (unsigned short, bool& opened) override { opened = open; }
        void XeditCTLParameterRequest (unsigned short id, XCTLModuleComponent*) override     { calls.add ("ctl " + juce::String (id)); }
        void XeditDeviceControlContainerRequest (unsigned short id, XBaseDevice*) override   { calls.add ("device " + juce::String (id)); }
        void XdestroyDeviceControlContainerRequest (unsigned short id, XBaseDevice*) override { calls.add ("close device " + juce::String (id)); }
        void XeditComponentRemoveRequest (unsigned short id) override                        { calls.add ("removed " + juce::String (id)); }
        void XeditorResized (int w, int h) override                                          { calls.add ("resized " + juce::String (w) + "x" + juce::String (h)); }
        void XeditorDragAndDropMousePosition (int, int) override {}

        juce::StringArray calls;
        bool open = false;
    };
}

using XHostRequests = XCanvasFixture;

TEST_F (XHostRequests, EachGestureAsksTheHostsOnce)
{
    // The smart pointers own the project and the module. They are declared before the twins, so
    // they are destroyed after them and no twin outlives its object.
    std::unique_ptr<XBaseObject> projectObject (XBaseObject::XcreateObject (130001, nullptr, nullptr));
    auto* project = dynamic_cast<XProjectContainer*> (projectObject.get());
    ASSERT_NE (project, nullptr);
    ASSERT_NE (project->scheduleContainer, nullptr);
    ASSERT_NE (project->controlSchematic, nullptr);

    std::unique_ptr<XBaseObject> moduleObject (XBaseObject::XcreateObject (1, nullptr, nullptr));
    auto* module = dynamic_cast<XDSPModuleComponent*> (moduleObject.get());
    ASSERT_NE (module, nullptr);
    module->componentID = 42;

    auto* block = addBlock (100, 100);
    block->owner = project;         // the search for the project walks the owners
    makeEditor();
    XRecordingEditorListener host;
    editor->XaddEditorListener (&host);

    XGUISizableComponent moduleTwin (module);
    XGUISizableComponent blockTwin (block);
    // Taken as text before any row runs, so the expected line of the delete row does not read the
    // block after it was deleted.
    const auto blockID = juce::String (block->componentID);

    // The rows share one editor and run in order. Delete stands behind the rows that use
    // blockTwin, as it takes the block away. It selects the editor's own twin first, because the
    // delete handler has no argument and works on the selection.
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
        // Without this, a row would also be compared with the lines of the rows before it.
        host.calls.clear();
        row.act();
        EXPECT_EQ (host.calls, row.expected);
    }

    // Starts as true so that the false below proves the handler writes the value even when no
    // listener is there to answer.
    bool opened = true;
    editor->XremoveEditorListener (&host);
    editor->XguiComponentCheckChildEditorOpenedHandler (&moduleTwin, opened);
    EXPECT_FALSE (opened);
    editor->XaddEditorListener (&host);
    host.open = true;
    editor->XguiComponentCheckChildEditorOpenedHandler (&moduleTwin, opened);
    EXPECT_TRUE (opened);
}
