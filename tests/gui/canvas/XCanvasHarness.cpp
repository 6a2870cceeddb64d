// The design canvas in a window of its own: an editor on a seeded sheet of
// 1280 x 800, for a person to try by hand and for the on-screen test, which
// drives it with xdotool and reads its state through standard input and output.

#include <base/core/XObjectFactory.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/library/BinaryData.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/dialogs/project/XConsoleDocumentDataDialog.h>
#include <gui/editor/XDocumentEditor.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/twins/XGUIConnectivityComponent.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUIIO.h>
#include <gui/twins/XGUILink.h>
#include <gui/twins/XGUISizableComponent.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <gui/widgets/XMouseMoveEventFilter.h>
#include <gui/windows/XDesktopWatcher.h>
#include <model/component/XSizableComponent.h>
#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XIO.h>
#include <model/connectivity/XLink.h>
#include <model/connectivity/XModuleConnectivityComponent.h>
#include <model/container/XModelRegistration.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XUndoableContainer.h>

#include "XHarnessMain.h"
#include "XScreenCapture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace
{
    const char* const xCanvasHarnessHelp =
        "kavrel_canvas: the design canvas on a seeded sheet of 1280 x 800.\n"
        "\n"
        "Start it by hand from the build folder:\n"
        "    build/test/tests/gui/canvas/kavrel_canvas\n"
        "on a desktop, or without one under a virtual display:\n"
        "    xvfb-run -a -s '-screen 0 1400x900x24' build/test/tests/gui/canvas/kavrel_canvas --control\n"
        "Close the window (or, with --control, type quit) to end it.\n"
        "\n"
        "On the canvas: click a block to select it, Ctrl-click to add or remove it,\n"
        "drag on the empty canvas for a band (drawn downwards it takes the blocks it\n"
        "encloses, upwards also those it touches), drag blocks to move them on the\n"
        "10-pixel grid, drag a selected block's red corner thumbs to resize it,\n"
        "arrows step the selection by 10, Delete removes it, Ctrl+C, Ctrl+V, Ctrl+X\n"
        "and Ctrl+Z copy, paste, cut and undo, Escape unselects, the right button on\n"
        "the empty canvas opens its menu (Paste, Undo), on a block or wire its own.\n"
        "\n"
        "Options:\n"
        "    --help              this text\n"
        "    --title-block       a document editor on a project sheet, title block shown\n"
        "    --dsp               a DSP schematic instead: three Level modules, a gate,\n"
        "                        a control module and an analog input card, no wires\n"
        "                        (drag from an output to an input to wire them)\n"
        "    --logic             a control-logic schematic: input, gate, feedback and\n"
        "                        numeric blocks, two wires\n"
        "    --simplify-count N  moves of more than N blocks show outlines (0: never)\n"
        "    --control           read commands from standard input, one a line:\n"
        "                          dump        the state as one line of JSON (blocks,\n"
        "                                      their point centres, wires, menus, windows)\n"
        "                          shot FILE   the window as the X server shows it, as PNG\n"
        "                          quit        end\n"
        "                        each answered by one line on standard output.\n";

    /** The seeded blocks: a row of three, two below, a wide one to the right. */
    const juce::Rectangle<int> xCanvasHarnessSeed[] =
    {
        { 100, 100, 120, 60 }, { 300, 100, 120, 60 }, { 500, 100, 120, 60 },
        { 100, 300, 120, 60 }, { 300, 300, 120, 60 }, { 800, 400, 200, 100 },
    };

    constexpr KavrelObjectID xCanvasHarnessBlockID = 70011;     // a drawing rectangle

    /** A schematic block: kind, inputs and outputs asked for, bounds. */
    struct XCanvasHarnessModule
    {
        KavrelObjectID kind;
        // Written to the module's numInGroups and numOutGroups before its points are built.
        int inputs, outputs;
        juce::Rectangle<int> bounds;
    };

    /** Every point shape: audio (the Level modules), logic (the gate),
        control (the control module) and a physical card's point. */
    const XCanvasHarnessModule xCanvasHarnessDSPSeed[] =
    {
        { 28, 4, 4, { 100, 100, 140, 90 } }, { 28, 4, 4, { 400, 100, 140, 90 } }, { 28, 4, 4, { 400, 350, 140, 90 } },
        { 75, 2, 1, { 750, 100, 120, 90 } }, { 525, 1, 1, { 750, 350, 120, 90 } }, { 65527, 1, 0, { 100, 350, 160, 130 } },
    };

    /** Logic input, gate, feedback and numeric blocks; wires input to gate and gate to feedback. */
    const XCanvasHarnessModule xCanvasHarnessLogicSeed[] =
    {
        { 800000, 1, 1, { 100, 100, 130, 100 } }, { 800100, 2, 1, { 400, 100, 120, 80 } },
        { 800600, 1, 1, { 400, 320, 100, 60 } }, { 800001, 1, 1, { 700, 100, 130, 100 } },
    };

    // Chosen on the command line. The dsp and logic modes also make run register the real twins
    // and load the catalogues before the harness is built.
    enum class XCanvasHarnessMode { blocks, titleBlock, dsp, logic };
    constexpr int xCanvasHarnessWidth = 1280;
    constexpr int xCanvasHarnessHeight = 800;

    /** The drawing rectangle's twin kind stands for any block twin: a plain
        sizable twin on its model. */
    XBaseObject* xCanvasHarnessMakeTwin (const XObjectExtra& extra)
    {
        // The factory calls this with the model wrapped in extra; the new twin is returned as a
        // bare pointer for the caller to keep.
        auto* child = extra.XgetObject();
        return new XGUISizableComponent (dynamic_cast<XComponent*> (child));
    }

    /** A sheet that takes pastes of every kind. */
    class XCanvasHarnessSheet : public XUndoableContainer
    {
    public:
        XCanvasHarnessSheet()
        {
            containerWidth = xCanvasHarnessWidth;
            containerHeight = xCanvasHarnessHeight;
        }

        // The undo records are dropped here, before the destructors of the base classes take the
        // container apart.
        ~XCanvasHarnessSheet() override   { XclearUndoBuffer(); }

        bool XallowComponentPaste (unsigned int) override   { return true; }
    };

    /** Remembers the canvas menu it last offered and counts its paints, for
        the state dump. */
    template <typename Editor>
    class XCanvasHarnessEditor : public Editor
    {
    public:
        using Editor::Editor;

        bool XprepareDisplayPopup (juce::PopupMenu* menu) override
        {
            // The base class fills the menu, so it has to run before the items are read. The list
            // is emptied at each call, so a menu that was refused leaves no items of an earlier
            // one in the dump. Separators are skipped, and an item reads as its id and text, as in
            // "3 Paste (off)" for a disabled one.
            const bool show = Editor::XprepareDisplayPopup (menu);
            lastMenu = juce::var (juce::Array<juce::var>());

            if (show && menu != nullptr)
                for (juce::PopupMenu::MenuItemIterator it (*menu); it.next();)
                    if (const auto& item = it.getItem(); ! item.isSeparator)
                        lastMenu.append (juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " (off)"));

            return show;
        }

        void paint (juce::Graphics& g) override
        {
            Editor::paint (g);
            ++paints;
        }

        juce::var lastMenu { juce::Array<juce::var>() };
        int paints = 0;
    };

    /** Counts the presses that reach any component, for the state dump. */
    struct XCanvasHarnessPressCounter : public juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent&) override   { ++presses; }

        int presses = 0;
    };

    //==============================================================================
    class XCanvasHarnessWindow : public juce::DocumentWindow
    {
    public:
        XCanvasHarnessWindow() : DocumentWindow ("Canvas", juce::Colours::lightgrey, DocumentWindow::closeButton, true) {}

        void closeButtonPressed() override
        {
            // Only ends the message loop. The window is a member of the harness and is destroyed
            // with it, not here.
            juce::MessageManager::getInstance()->stopDispatchLoop();
        }
    };

    class XCanvasHarness
    {
    public:
        // Builds from the model outwards: the container and its seed, the editor on it, the views,
        // and last the window. The object and twin classes must be registered before this runs,
        // because the seed is created by kind number.
        explicit XCanvasHarness (XCanvasHarnessMode mode)
        {
            auto addBlocks = [] (XBaseContainer& container)
            {
                for (auto r : xCanvasHarnessSeed)
                {
                    // Created by number through the object factory; the cast gives access to the
                    // geometry, which is set before the container gets the block.
                    auto* block = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (xCanvasHarnessBlockID, nullptr, nullptr));
                    block->compX = r.getX();
                    block->compY = r.getY();
                    block->compWidth = r.getWidth();
                    block->compHeight = r.getHeight();
                    container.XaddChild (block);
                }
            };

            if (mode == XCanvasHarnessMode::titleBlock)
            {
                // projectObject owns the project; container and the pointer project are further
                // views of the same object. In this mode sheet stays empty.
                projectObject.reset (XBaseObject::XcreateObject (130001, nullptr, nullptr));
                auto* project = dynamic_cast<XProjectContainer*> (projectObject.get());
                project->compName = "Riverside Hall";
                project->companyAddress = "12 Quay Street\nPortbridge";
                project->author = "J. Ames";
                project->documentTitle = "System overview";
                project->documentNumber = "RH-001";
                project->documentDate = "15 Dec 2026";
                project->XsetContainerSize (xCanvasHarnessWidth, xCanvasHarnessHeight);
                addBlocks (*project);
                container = project;
                auto document = std::make_unique<XCanvasHarnessEditor<XDocumentEditor>> (project);
                document->titleBlockShown = true;
                // Taken while the editor's full type is known, since XBaseEditor has neither
                // field. Moving the unique_ptr below does not move the editor itself, so both
                // pointers stay good until the editor is deleted.
                lastMenu = &document->lastMenu;
                paints = &document->paints;
                editor = std::move (document);
            }
            else
            {
                // The wiring further down goes by position: child 0 to child 1, then child 1 to
                // child 2. The fourth block of the logic seed stays unwired, and a pair without
                // the needed points is passed over.
                sheet = std::make_unique<XCanvasHarnessSheet>();

                if (mode == XCanvasHarnessMode::dsp)
                    xaddModules (*sheet, xCanvasHarnessDSPSeed, std::size (xCanvasHarnessDSPSeed));
                else if (mode == XCanvasHarnessMode::logic)
                    xaddModules (*sheet, xCanvasHarnessLogicSeed, std::size (xCanvasHarnessLogicSeed));
                else
                    addBlocks (*sheet);

                // The logic sheet starts wired: input to gate, gate to feedback.
                if (mode == XCanvasHarnessMode::logic)
                    for (int i : { 0, 1 })
                        if (auto* from = dynamic_cast<XConnectivityComponent*> (sheet->children[i]))
                            if (auto* to = dynamic_cast<XConnectivityComponent*> (sheet->children[i + 1]))
                                if (! from->outputPoints.isEmpty() && ! to->inputPoints.isEmpty())
                                    from->outputPoints[0]->XcreateNewOutputLink ((unsigned short) from->componentID, 0,
                                                                                 (unsigned short) to->componentID, 0);

                container = sheet.get();
                auto plain = std::make_unique<XCanvasHarnessEditor<XBaseEditor>> (sheet.get());
                lastMenu = &plain->lastMenu;
                paints = &plain->paints;
                editor = std::move (plain);
            }

            // The seed is where the user starts, not something to undo.
            if (auto* undoable = dynamic_cast<XUndoableContainer*> (container))
                undoable->XclearUndoBuffer();

            editor->setBounds (0, 0, xCanvasHarnessWidth, xCanvasHarnessHeight);
            // Comes after the seeding and the sizing, so the views are made from a filled
            // container in an editor that has its final bounds.
            editor->XinstantiateContainerGUIComponent();

            juce::Desktop::getInstance().addGlobalMouseListener (&pressCounter);
            window.setUsingNativeTitleBar (true);
            // The window takes its size from the editor but does not own it; the unique_ptr does,
            // and the destructor parts the two before deleting the editor.
            window.setContentNonOwned (editor.get(), true);
            window.setTopLeftPosition (0, 0);
            window.setVisible (true);
            // As the application does: input that Xlib queued while the framework
            // waited for a reply would otherwise wait for the next input event.
            XDesktopWatcher::XstartWatching();
            // A component can take the keyboard only while it is showing, so this has to follow
            // setVisible.
            editor->grabKeyboardFocus();
        }

        // Creates the seeded modules one by one and adds them to target in the order of the seed.
        // An entry that cannot be made is reported on the error output and left out, so the
        // modules after it move up one place.
        static void xaddModules (XBaseContainer& target, const XCanvasHarnessModule* seed, size_t count)
        {
            for (size_t i = 0; i < count; ++i)
            {
                // target is passed along as a base object when it is one. The cast on the outside
                // gives null both for a kind that was not created and for an object that is no
                // module.
                auto* module = dynamic_cast<XModuleConnectivityComponent*> (XBaseObject::XcreateObject (seed[i].kind, dynamic_cast<XBaseObject*> (&target), nullptr));

                if (module == nullptr)
                {
                    std::fprintf (stderr, "kavrel_canvas: no module of kind %d\n", (int) seed[i].kind);
                    continue;
                }

                module->numInGroups = seed[i].inputs;
                module->numOutGroups = seed[i].outputs;
                // Builds the points, so the two counts must be in place first. The bounds are
                // written after it, so the seed's geometry is what the module has when it is
                // added.
                module->XreConstructIOPointsFromDefinition();
                module->compX = seed[i].bounds.getX();
                module->compY = seed[i].bounds.getY();
                module->compWidth = seed[i].bounds.getWidth();
                module->compHeight = seed[i].bounds.getHeight();
                target.XaddChild (module);
            }
        }

        ~XCanvasHarness()
        {
            // The order matters from here on. The listener and the window let go of what they
            // point to, then the editor goes, and the models its twins refer to go last.
            juce::Desktop::getInstance().removeGlobalMouseListener (&pressCounter);
            window.clearContentComponent();
            editor.reset();
            // The copy buffer is static and would otherwise keep what was copied beyond the life
            // of this harness.
            XBaseEditor::C_globalCopyBuffer.clear (true);
            projectObject.reset();
            sheet.reset();
            XConsoleDocumentDataDialog::XdeleteInstance();
        }

        /** What the on-screen test compares: the blocks in the container's
            order with their geometry and selection, the steps to undo, the
            copy buffer, the canvas menu last offered, the move outlines, the
            band, how often the canvas painted and was pressed, where it is,
            and the windows on screen (name and content area, the canvas's
            first). */
        juce::String dump() const
        {
            juce::Array<juce::var> blocks;

            for (auto* child : container->children)
            {
                auto* block = dynamic_cast<XSizableComponent*> (child);

                if (block == nullptr)
                    continue;

                // A DynamicObject is reference counted: the var made of it at the end of the loop
                // takes it over, so it needs no delete.
                auto* entry = new juce::DynamicObject();
                entry->setProperty ("id", block->componentID);
                entry->setProperty ("x", block->compX);
                entry->setProperty ("y", block->compY);
                entry->setProperty ("w", block->compWidth);
                entry->setProperty ("h", block->compHeight);

                // The selection is a list of twins, so a block counts as selected when one of them
                // has it as its model.
                bool selected = false;

                for (auto* twin : editor->selectedComponents)
                    selected = selected || twin->model == block;

                entry->setProperty ("selected", selected);

                // Plain sizable twins have no points, so entries of drawing rectangles lack "ins"
                // and "outs" altogether.
                if (auto* twin = dynamic_cast<XGUIConnectivityComponent*> (editor->XgetTwinOf ((uint16_t) block->componentID)))
                {
                    entry->setProperty ("ins", xpointCentres (*twin, true));
                    entry->setProperty ("outs", xpointCentres (*twin, false));
                }

                blocks.add (juce::var (entry));
            }

            // Steps the user can undo: group starts with something recorded
            // after them (an undo leaves its group start for the next to drop).
            int steps = 0;

            if (auto* undoable = dynamic_cast<XUndoableContainer*> (container))
            {
                const auto& records = undoable->XgetUndoRecords();

                // Records of start, move, move, start count as one step: the first start has
                // something after it and the last has no follower. Comparing i + 1 with the size
                // also keeps an empty list out of the loop, where size() - 1 would wrap round.
                for (size_t i = 0; i + 1 < records.size(); ++i)
                    steps += records[i]->action == XUNDO_GROUP_START && records[i + 1]->action != XUNDO_GROUP_START ? 1 : 0;
            }

            const auto origin = editor->getScreenPosition();
            auto* state = new juce::DynamicObject();
            state->setProperty ("blocks", blocks);
            state->setProperty ("twins", editor->children.size());
            state->setProperty ("undoSteps", steps);
            state->setProperty ("copied", XBaseEditor::C_globalCopyBuffer.size());
            // lastMenu points into the editor, so this is the list as of the latest call of
            // XprepareDisplayPopup.
            state->setProperty ("menu", *lastMenu);
            state->setProperty ("outlines", (int) editor->moveOutlines.size());
            // The band is a child of the editor only while it is being drawn, so its parent tells
            // whether it is there.
            state->setProperty ("band", editor->rubberBand.getParentComponent() == editor.get());
            state->setProperty ("paints", *paints);
            state->setProperty ("presses", pressCounter.presses);

            // What the window system has handed over so far, and a gesture step
            // still held back by the filter: the test waits on these before it
            // compares (a loaded X server delivers late).
            const auto pointer = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
            state->setProperty ("pointer", juce::Array<juce::var> { pointer.x, pointer.y });
            state->setProperty ("buttonDown", juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown());
            auto* filter = XMouseMoveEventFilter::C_Singleton;
            state->setProperty ("gesturePending", filter != nullptr && filter->isTimerRunning());
            // Positions of points and menu items are relative to the canvas, so this origin is
            // what turns them into screen positions: a centre at (240, 145) on a canvas at (10,
            // 40) is (250, 185) on the screen.
            state->setProperty ("canvas", juce::Array<juce::var> { origin.x, origin.y, editor->getWidth(), editor->getHeight() });

            juce::Array<juce::var> windows;
            auto& desktop = juce::Desktop::getInstance();

            for (int i = 0; i < desktop.getNumComponents(); ++i)
            {
                auto* w = desktop.getComponent (i);
                // For a resizable window the content is measured, which leaves out its title bar;
                // other desktop components, such as menus, are measured whole. A resizable window
                // without content is skipped.
                auto* content = dynamic_cast<juce::ResizableWindow*> (w) != nullptr
                                    ? dynamic_cast<juce::ResizableWindow*> (w)->getContentComponent() : w;

                if (w->isVisible() && content != nullptr)
                {
                    const auto area = content->getScreenBounds();
                    windows.add (juce::Array<juce::var> { w->getName(), area.getX(), area.getY(), area.getWidth(), area.getHeight() });
                }
            }

            state->setProperty ("windows", windows);
            state->setProperty ("links", xlinks());
            state->setProperty ("selectedPoints", editor->selectedIOs.size());
            state->setProperty ("wireDrag", editor->isDragAndDropActive());
            state->setProperty ("dropHighlights", xdropHighlights());
            state->setProperty ("popup", xpopupItems());
            // The true asks for a single line, since a command is answered by one line and the
            // reader would take a line break for the end of the answer.
            return juce::JSON::toString (juce::var (state), true);
        }

        /** The centres of a block's input (output) point views on the canvas;
            null for a point without a view. */
        juce::var xpointCentres (XGUIConnectivityComponent& twin, bool inputs) const
        {
            juce::Array<juce::var> centres;
            const auto& points = inputs ? twin.inputPoints : twin.outputPoints;
            const int count = inputs ? twin.inputCount : twin.outputCount;

            // Bounded by the twin's count as well as by the list, so neither a longer list nor a
            // larger count gives extra entries.
            for (int i = 0; i < count && i < points.size(); ++i)
            {
                if (auto* point = points.getUnchecked (i))
                {
                    const auto c = editor->getLocalPoint (point, point->getLocalBounds().getCentre());
                    centres.add (juce::Array<juce::var> { c.x, c.y });
                }
                else
                {
                    // A null keeps the place, so position i in the result is still point i.
                    centres.add (juce::var());
                }
            }

            return centres;
        }

        /** Every wire of the sheet from its model (ends, route type, tag) with
            its view's path and look (selected, stroke width and colour). */
        juce::var xlinks() const
        {
            juce::Array<juce::var> links;

            // Wires are gathered from the output side alone. A wire held by its source point is
            // thus listed once, and not again at the block where it ends.
            for (auto* child : container->children)
            {
                auto* block = dynamic_cast<XConnectivityComponent*> (child);

                if (block == nullptr)
                    continue;

                for (auto* point : block->outputPoints)
                {
                    if (point == nullptr)
                        continue;

                    for (auto* entry : point->ioOutputLinks)
                    {
                        auto* link = dynamic_cast<XLink*> (entry);

                        if (link == nullptr)
                            continue;

                        auto* wire = new juce::DynamicObject();
                        wire->setProperty ("from", link->linkSourceCompID);
                        wire->setProperty ("out", link->linkSourceOutIndex);
                        wire->setProperty ("to", link->linkDestCompID);
                        wire->setProperty ("in", link->linkDestInIndex);
                        wire->setProperty ("tag", link->linkIsTag);
                        wire->setProperty ("tagName", link->linkTagName);

                        // A wire without a view keeps its model entries, while the type, path and
                        // look are missing from its object.
                        if (auto* view = xviewOf (*link))
                        {
                            // Not brace-initialised from the first pair: compilers disagree whether
                            // that copies the pair or wraps it.
                            juce::Array<juce::var> path;
                            path.add (juce::var (juce::Array<juce::var> { view->startX, view->startY }));

                            // The path runs from the start over the corners in use to the end, so
                            // two corners make four points. cornerCount sets the limit, not the
                            // size of the corner arrays.
                            for (int i = 0; i < view->cornerCount; ++i)
                                path.add (juce::Array<juce::var> { view->cornerX[i], view->cornerY[i] });

                            path.add (juce::Array<juce::var> { view->endX, view->endY });
                            wire->setProperty ("type", view->routeType);
                            wire->setProperty ("path", path);
                            wire->setProperty ("selected", view->selected);
                            wire->setProperty ("width", view->strokeThickness);
                            // Six hex digits without the alpha, so opaque and half transparent red
                            // both read "FF0000".
                            wire->setProperty ("colour", view->getStrokeFill().colour.toDisplayString (false));
                            // The texts of both end labels, or an empty list unless both exist.
                            wire->setProperty ("labels", view->startLabel != nullptr && view->endLabel != nullptr
                                                             ? juce::Array<juce::var> { view->startLabel->getText(), view->endLabel->getText() }
                                                             : juce::Array<juce::var>());
                        }

                        links.add (juce::var (wire));
                    }
                }
            }

            return links;
        }

        /** How many point views show a drop highlight. */
        int xdropHighlights() const
        {
            int count = 0;

            // Looks at the input and the output points of the connectivity twins; other children
            // of the editor and places without a point view add nothing.
            for (auto* child : editor->children)
                if (auto* twin = dynamic_cast<XGUIConnectivityComponent*> (child))
                    for (auto* list : { &twin->inputPoints, &twin->outputPoints })
                        for (auto* point : *list)
                            count += point != nullptr && point->dropHighlight ? 1 : 0;

            return count;
        }

        // Finds a wire's view by way of its source: the twin of the source block, that twin's
        // output point, then the view there whose model is this very link. Gives null as soon as
        // one of these is missing, which xlinks takes as a wire without a view.
        XGUILink* xviewOf (XLink& link) const
        {
            auto* twin = dynamic_cast<XGUIConnectivityComponent*> (editor->XgetTwinOf (link.linkSourceCompID));
            auto* point = twin != nullptr ? twin->XgetOutputPoint (link.linkSourceOutIndex) : nullptr;

            if (point != nullptr)
                for (auto* view : point->outputLinks)
                    if (view != nullptr && view->model == &link)
                        return dynamic_cast<XGUILink*> (view);

            return nullptr;
        }

        /** The items of the pop-up menus on screen, as their accessibility
            handlers name them ("(off)" marks an item that cannot be chosen),
            each with its centre on the canvas, where a click chooses it. */
        juce::var xpopupItems() const
        {
            juce::Array<juce::var> items;
            // A std::function, since the lambda calls itself for the children and needs a name to
            // do so. It goes through a component's whole tree, so menu items are found however
            // deep they are nested.
            std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
            {
                if (auto* handler = c.getAccessibilityHandler(); handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
                {
                    // A null source means screen coordinates, which are turned into canvas ones
                    // even though the menu is in a window of its own.
                    const auto at = editor->getLocalPoint (nullptr, c.getScreenBounds().getCentre());
                    // An item that offers no press action cannot be chosen, which is what "(off)"
                    // reports.
                    const bool on = handler->getActions().contains (juce::AccessibilityActionType::press);
                    items.add (juce::Array<juce::var> { handler->getTitle() + (on ? "" : " (off)"), at.x, at.y });
                }

                for (auto* child : c.getChildren())
                    walk (*child);
            };

            auto& desktop = juce::Desktop::getInstance();

            // Pop-up menus are desktop components beside the canvas window, so the search starts
            // from the desktop and not from the editor.
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* w = desktop.getComponent (i); w != nullptr && w->isVisible())
                    walk (*w);

            return items;
        }

        /** The canvas as the X server shows it. */
        bool shot (const juce::String& path) const
        {
            // The whole screen is taken and then cut to the canvas, so whatever lies over the
            // canvas, such as an open menu, is in the picture.
            const auto screen = XScreenCapture::XcaptureScreen();

            if (! screen.isValid())
                return false;

            // A part of the canvas beyond the screen's edge is cut off, so the picture can be
            // smaller than the canvas.
            const auto area = editor->getScreenBounds().getIntersection (screen.getBounds());
            const auto image = screen.getClippedImage (area);
            juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (path));
            // The output stream appends to a file that exists, so an earlier picture has to go
            // first or the new one would be written behind it.
            file.deleteFile();
            juce::FileOutputStream stream (file);
            return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
        }

        /** One command of the control input; false ends the program. */
        bool perform (const juce::String& line)
        {
            // Split at the first space only, so a file name may contain spaces: "shot my view.png"
            // gives "shot" and "my view.png". A line without a space is all command and has an
            // empty argument.
            const auto command = line.upToFirstOccurrenceOf (" ", false, false).trim();
            const auto argument = line.fromFirstOccurrenceOf (" ", false, false).trim();

            if (command == "dump")
                xanswer (dump());
            else if (command == "shot")
                xanswer (shot (argument) ? "ok " + argument : "failed " + argument);
            else if (command == "quit")
                return false;
            else
                xanswer ("unknown " + command);

            return true;
        }

    private:
        static void xanswer (const juce::String& text)
        {
            // endl also flushes; without that, a program reading through a pipe could wait for an
            // answer still held in the buffer.
            std::cout << text.toStdString() << std::endl;
        }

        // Either this or sheet is set, depending on the mode, and owns the model tree; container
        // points to whichever it is and owns nothing.
        std::unique_ptr<XBaseObject> projectObject;
        std::unique_ptr<XCanvasHarnessSheet> sheet;
        XBaseContainer* container = nullptr;
        std::unique_ptr<XBaseEditor> editor;
        const juce::var* lastMenu = nullptr;
        const int* paints = nullptr;
        XCanvasHarnessPressCounter pressCounter;
        XCanvasHarnessWindow window;
    };

}

XHarnessProgram XdescribeHarnessProgram()
{
    // Static, so both lambdas can use them without a capture and the values are still there after
    // this function has returned. readOption writes them and run reads them, so the options must
    // be read first.
    static auto mode = XCanvasHarnessMode::blocks;
    static int simplifyCount = 0;

    XHarnessProgram program;
    program.name = "kavrel_canvas";
    program.help = xCanvasHarnessHelp;
    program.readOption = [] (int& i, int argc, char* argv[])
    {
        // Returns true for an option it knows. i is a reference, so a value taken with ++i is
        // skipped by the caller: "--simplify-count 5" uses up two arguments. Without a value
        // behind it the option is refused. If several mode options are given, the last one holds,
        // and a count that is no number reads as 0.
        const juce::String arg (argv[i]);

        if (arg == "--title-block")
            mode = XCanvasHarnessMode::titleBlock;
        else if (arg == "--dsp")
            mode = XCanvasHarnessMode::dsp;
        else if (arg == "--logic")
            mode = XCanvasHarnessMode::logic;
        else if (arg == "--simplify-count" && i + 1 < argc)
            simplifyCount = juce::String (argv[++i]).getIntValue();
        else
            return false;

        return true;
    };
    program.run = [] (bool control)
    {
        // The seed is created by kind number, so the model classes are registered before the
        // harness is built.
        XModelRegistration::XregisterClasses();

        // Schematics show the real block, point and wire views, from the shipped catalogues.
        if (mode == XCanvasHarnessMode::dsp || mode == XCanvasHarnessMode::logic)
        {
            XGUITwinRegistration::XregisterClasses();

            auto load = [] (const char* resource, auto& library)
            {
                int size = 0;

                // A name that is not among the built-in resources gives null and leaves that
                // library as it was. The length comes back through size and is passed on as the
                // number of bytes to read.
                if (const char* shipped = BinaryData::getNamedResource (resource, size))
                    library.XloadLibraryText (juce::String::fromUTF8 (shipped, size));
            };

            load ("KavrelDSPComponentConf_xml", XDefinitionLibraryManager::C_Singleton.dspLibrary);
            load ("KavrelCTLComponentConf_xml", XDefinitionLibraryManager::C_Singleton.ctlLibrary);
        }

        // The editor makes its views while the harness is being built, so this twin must be known
        // by then; the same goes for the constants and the setting below.
        XObjectFactory::XgetInstance().XregisterClass ("XGUIDrawingRectangleComponent", &xCanvasHarnessMakeTwin);
        XGUIConstant::XinitializeConstant();
        XSystemSetting::XgetSettings().editingSimplifyCount = simplifyCount;

        {
            // The inner scope ends the harness, with its editor and models, before the panels and
            // libraries below are taken down.
            XCanvasHarness harness (mode);
            XrunHarnessLoop (harness, control);
        }

        // The editors' property feed makes the side panels on first use.
        XObjectPropertyPanel::XdeleteInstance();
        XComponentSelectionPanel::XdeleteInstance();
        // After the harness and both panels, so the definitions are still there while blocks and
        // views are being destroyed.
        XDefinitionLibraryManager::XcleanupLibraries();

        XreleaseHarnessGUI();
        return 0;
    };
    return program;
}
