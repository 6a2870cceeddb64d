// The work area of the main window in a window of its own: the component
// library at the left, a framed schematic panel with two child windows over its
// editor in the middle, the property sheet at the right. For a person to try by
// hand and for the on-screen test, which drives it with xdotool and reads its
// state through standard input and output.

#include <base/core/XObjectFactory.h>
#include <definitions/library/BinaryData.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/editor/XSchematicEditor.h>
#include <gui/palette/XComponentSelectionDisplay.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <model/schematic/XSchematicContainer.h>
#include <gui/panels/XBaseTitleBarPanel.h>
#include <gui/panels/XObjectPropertyDisplay.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUISizableComponent.h>
#include <gui/widgets/XBaseInputTextBox.h>
#include <gui/windows/XDesktopWatcher.h>
#include <model/component/XComponentEditingAttributes.h>
#include <model/component/XNamedComponent.h>
#include <model/container/XModelRegistration.h>
#include <model/container/XUndoableContainer.h>

#include "XHarnessMain.h"
#include "XScreenCapture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <map>
#include <memory>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace
{
    // The command list describes what XPanelsHarness::perform accepts, and --schematic is handled
    // by readOption at the end, so a change there has to be repeated in this text.
    const char* const xPanelsHarnessHelp =
        "kavrel_panels: the main window's work area: the component library, a framed\n"
        "schematic with two child windows, and the property sheet.\n"
        "\n"
        "Start it by hand from the build folder:\n"
        "    xvfb-run -a -s '-screen 0 1400x900x24' build/test/tests/gui/panels/kavrel_panels --control\n"
        "\n"
        "Click a block to show its properties, Ctrl-click to add blocks, type into a\n"
        "property and press Return or Tab to change every selected block, Ctrl+Z on the\n"
        "canvas takes the change back. Drag a child window by its title bar, resize it\n"
        "at its edge, maximise and restore it with its title-bar button. Fold a side\n"
        "panel with its arrow, unfold it with a click on the strip.\n"
        "\n"
        "Options:\n"
        "    --help      this text\n"
        "    --schematic the framed editor is a processor's DSP schematic and the\n"
        "                library shows the shipped DSP modules: drag a leaf onto it\n"
        "    --control   read commands from standard input, one a line:\n"
        "                  dump          the state as one line of JSON\n"
        "                  shot FILE [sheet|library|window]   a picture, as PNG\n"
        "                  width N       the property panel N pixels wide\n"
        "                  online 0|1    the side panels offline or online\n"
        "                  demo          the sheet shows a pair of sample objects\n"
        "                  quit          end\n"
        "                each answered by one line on standard output.\n";

    // Position and size of each block as x, y, width, height. The constructor pairs them with the
    // names below by index, so both lists need the same length.
    const juce::Rectangle<int> xPanelsHarnessSeed[] = { { 60, 80, 140, 70 }, { 280, 80, 140, 70 }, { 60, 260, 140, 70 } };
    const char* const xPanelsHarnessNames[] = { "Mixer", "Limiter", "Router" };
    constexpr KavrelObjectID xPanelsHarnessBlockID = 70011;     // a drawing rectangle

    /** Set by --schematic: a DSP schematic editor fed by the palette. */
    bool xPanelsHarnessSchematic = false;

    /** The harness's blocks carry a name, so they stand in for the rectangle
        kind (its twin kind draws them). */
    class XPanelsHarnessBlock : public XNamedComponent
    {
    public:
        XPanelsHarnessBlock() = default;
    };

    // Registered in run under the class name XDrawingRectangleComponent. The harness constructor
    // casts what it creates to XNamedComponent and uses it at once, so this function has to return
    // a named kind.
    XBaseObject* xPanelsHarnessMakeBlock (const XObjectExtra&)
    {
        return new XPanelsHarnessBlock();
    }

    // The model object arrives as the extra argument, and the view is built on it.
    XBaseObject* xPanelsHarnessMakeTwin (const XObjectExtra& extra)
    {
        auto* child = extra.XgetObject();
        return new XGUISizableComponent (dynamic_cast<XComponent*> (child));
    }

    class XPanelsHarnessSheet : public XUndoableContainer
    {
    public:
        // The same size is given to the schematic, the editor and the frame's content in the
        // harness constructor, so a change here has to be made there too.
        XPanelsHarnessSheet()
        {
            containerWidth = 900;
            containerHeight = 600;
        }

        // The undo records go before the base class destructors run, while the container and its
        // children are still whole.
        ~XPanelsHarnessSheet() override   { XclearUndoBuffer(); }
    };

    /** What a DSP block reports that the rectangles do not: resource usage,
        a control list, a sampling rate. */
    class XPanelsHarnessSample : public XBaseObject,
                                 public juce::Component
    {
    public:
        XPanelsHarnessSample (const juce::String& n, double load) : name (n), usage (load) {}

        // The load given to the constructor drives the colour, the core figures and the unit flag.
        // The two samples made by demo lie on either side of 50, so a selection of both mixes
        // equal and differing values.
        bool XloadPropertyAttributes (XPropertyDataList& list, bool, bool) override
        {
            list.XaddPropertyData (KPROP_NAME, false, name);
            list.XaddPropertyData (KPROP_OBJECT_COLOR, false, usage > 50 ? "DarkRed" : "SteelBlue");
            list.XaddPropertyData (KPROP_CONTROL_LIST, false, juce::Array<juce::var> { "Gain 1", "Gain 2", "Mute 1" });

            // Sixteen rising figures, reaching the load itself at the eighth: a load of 80 gives
            // 10 for the first core, 80 for the eighth and 160 for the sixteenth.
            for (int id = KPROP_MIPS_CORE1; id <= KPROP_MIPS_CORE1 + 15; ++id)
                list.XaddPropertyData ((KavrelPropertyID) id, true, usage * (id - KPROP_MIPS_CORE1 + 1) / 8.0);

            list.XaddPropertyData (KPROP_SHOW_VALUE_UNIT, false, usage > 50);
            return true;
        }

        // A new name is stored. Other edits are accepted with true but not kept, so the next load
        // reports the built-in values again.
        bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override
        {
            if (id == KPROP_NAME)
                name = value.toString();

            return true;
        }

        juce::String name;
        double usage;
    };

    /** Counts the presses that reach any component. */
    struct XPanelsHarnessPressCounter : public juce::MouseListener
    {
        // Registered with the desktop as a global listener, so presses on child components count
        // too. The number goes out in the dump.
        void mouseDown (const juce::MouseEvent&) override   { ++presses; }
        int presses = 0;
    };

    /** The framed schematic: keeps its child windows inside its room. */
    class XPanelsHarnessFrame : public XBaseTitleBarPanel
    {
    public:
        XPanelsHarnessFrame() : XBaseTitleBarPanel (nullptr, TITLE_BAR_PLAIN) {}

        void resized() override
        {
            XBaseTitleBarPanel::resized();

            // The base class has to lay out the frame first, since the room each child window may
            // fill follows from it. Then every window is told to take its new maximum.
            for (auto* child : windows)
                child->XupdateMaximumPanelSize();
        }

        // Not owned: the harness owns the windows in its children array and adds each one here.
        juce::Array<XBaseTitleBarPanel*> windows;
    };

    class XPanelsHarnessWindow : public juce::DocumentWindow
    {
    public:
        XPanelsHarnessWindow() : DocumentWindow ("Panels", juce::Colours::lightgrey, DocumentWindow::closeButton, true) {}
        // Closing the window ends the message loop instead of deleting anything; the harness takes
        // the window down in its own destructor.
        void closeButtonPressed() override   { juce::MessageManager::getInstance()->stopDispatchLoop(); }
    };

    //==============================================================================
    class XPanelsHarness : public juce::Component,
                           public XTopLevelPanelResizeListener,
                           public XPanelListener
    {
    public:
        // Builds in order of dependence: model objects, the editor on them, the frame with its
        // windows, the two side panels, and last the desktop window that shows it all. The class
        // registrations in run must have been made before.
        XPanelsHarness()
        {
            int i = 0;

            for (auto r : xPanelsHarnessSeed)
            {
                auto* block = dynamic_cast<XNamedComponent*> (XBaseObject::XcreateObject (xPanelsHarnessBlockID, nullptr, nullptr));
                block->compX = r.getX();
                block->compY = r.getY();
                block->compWidth = r.getWidth();
                block->compHeight = r.getHeight();
                block->compName = xPanelsHarnessNames[i++];
                sheet.XaddChild (block);
            }

            // Adding the blocks is not something to take back, so the undo count starts at 0 for
            // the person or test at the keyboard.
            sheet.XclearUndoBuffer();

            if (xPanelsHarnessSchematic)
            {
                // In this mode the editor works on a schematic of its own. The sheet with the
                // three blocks still exists, and the dump goes on listing its blocks.
                schematic.reset (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr, nullptr)));
                schematic->containerWidth = 900;
                schematic->containerHeight = 600;
                schematic->dspType = 1;
                schematic->numCores = 2;
                // Held as an XSchematicEditor until the device model is set, then moved into the
                // member, whose type is the common base editor.
                auto dsp = std::make_unique<XSchematicEditor> (schematic.get());
                dsp->XsetEditingDeviceModelName ("", "PELMOR_DSP");
                editor = std::move (dsp);
            }
            else
            {
                editor = std::make_unique<XBaseEditor> (&sheet);
            }

            editor->setBounds (0, 0, 900, 600);
            editor->XinstantiateContainerGUIComponent();
            frame.XsetPanelName ("Schematic");
            frame.XgetContentComponent()->setSize (900, 600);
            // The frame shows the editor but does not own it; the editor member does, and the
            // destructor resets it.
            frame.XgetContentComponent()->addAndMakeVisible (*editor);
            addAndMakeVisible (frame);

            for (auto name : { "Window A", "Window B" })
            {
                // Owned by the children array. The frame is passed as the parent panel, and
                // listening for its events lets the close button be handled in XpanelCloseHandler.
                auto* child = children.add (new XBaseTitleBarPanel (&frame));
                child->XsetPanelName (name);
                child->XaddPanelListener (this);
                frame.windows.add (child);
                frame.addAndMakeVisible (child);
            }

            // Both side panels are shared instances. The pointers are borrowed and end with the
            // XdeleteInstance calls in the destructor.
            library = XComponentSelectionPanel::XgetInstance();
            properties = XObjectPropertyPanel::XgetInstance();

            for (auto* side : std::initializer_list<XTopLevelSidePanel*> { library, properties })
            {
                side->XaddResizeListener (this);
                addAndMakeVisible (side);
            }

            // Inside xvfb-run's default 1280 x 1024 screen, which ctest's display has.
            setSize (1260, 760);
            // Placed after setSize, because that runs resized and gives the frame its real room;
            // before it, the windows would have no area to sit in.
            children[0]->XsetSizeAndPosition (500, 80, 300, 200);
            children[1]->XsetSizeAndPosition (520, 320, 280, 180);
            // Window A gets a geometry record, and the dump reports that record as "stored".
            // Window B has none.
            children[0]->XsetEditingAttributes (&windowGeometry);

            juce::Desktop::getInstance().addGlobalMouseListener (&pressCounter);
            window.setUsingNativeTitleBar (true);
            // The window is a member of the very component it shows, so it must not take
            // ownership. The true makes the window follow the size of its content.
            window.setContentNonOwned (this, true);
            window.setTopLeftPosition (0, 0);
            window.setVisible (true);
            // As the application does: input that Xlib queued while the framework
            // waited for a reply would otherwise wait for the next input event.
            XDesktopWatcher::XstartWatching();
            // Comes after setVisible, as JUCE gives the keyboard focus to components that are
            // showing.
            editor->grabKeyboardFocus();
        }

        ~XPanelsHarness() override
        {
            juce::Desktop::getInstance().removeGlobalMouseListener (&pressCounter);
            // The window member is still there when this body runs, so its link to the harness is
            // cut before the parts of the harness go.
            window.clearContentComponent();

            for (auto* side : std::initializer_list<XTopLevelSidePanel*> { library, properties })
            {
                // The panels do not belong to this component. They stop reporting to it and leave
                // its child list before they are deleted further down.
                side->XremoveResizeListener (this);
                removeChildComponent (side);
            }

            // The sheet must not keep pointers to the objects going now.
            properties->XgetPropertyDisplay()->XsetSelection ({}, {}, {}, nullptr, nullptr, false, false);
            children.clear();
            // The editor goes before the schematic it was built on. In the other mode it works on
            // the sheet, a member that outlives this body.
            editor.reset();
            schematic.reset();
            XComponentSelectionPanel::XdeleteInstance();
            XObjectPropertyPanel::XdeleteInstance();
        }

        // Side panels take their remembered width or the folded width, and the frame gets the
        // rest. At 1260 wide with both unfolded, that is 1260 - 180 - 280 = 800, starting at x =
        // 180.
        void resized() override
        {
            const int w = getWidth(), h = getHeight();
            const int left = library->XisCollapsed() ? XTopLevelSidePanel::C_foldedWidth : leftWidth;
            const int right = properties->XisCollapsed() ? XTopLevelSidePanel::C_foldedWidth : rightWidth;
            // Setting a panel's bounds can call XtopLevelPanelResizedHandler, which calls resized
            // again. The flag makes the handler return at once, so the layout does not re-enter
            // itself.
            placing = true;
            library->setBounds (0, 0, left, h);
            properties->setBounds (w - right, 0, right, h);
            placing = false;
            frame.setBounds (left, 0, w - left - right, h);
        }

        void XtopLevelPanelResizedHandler (KavrelTopLevelPanelType type) override
        {
            if (placing)
                return;

            auto* side = type == KAVREL_TOP_LEVEL_PANEL_COMPONENT_SELECTION ? (XTopLevelSidePanel*) library
                                                                             : (XTopLevelSidePanel*) properties;
            auto& width = type == KAVREL_TOP_LEVEL_PANEL_COMPONENT_SELECTION ? leftWidth : rightWidth;

            // The width of a folded panel is not remembered, so leftWidth or rightWidth keeps the
            // last open width and unfolding returns to it.
            if (! side->XisCollapsed() && side->getWidth() > XTopLevelSidePanel::C_foldedWidth)
                width = side->getWidth();

            resized();
        }

        void XpanelSaveHandler (juce::Component*) override {}
        void XpanelCloseHandler (juce::Component* panel) override
        {
            // The window is hidden and not deleted. It stays in children, and the dump can still
            // report it as hidden.
            if (auto* child = dynamic_cast<XBaseTitleBarPanel*> (panel))
                child->XhidePanel();
        }
        void XpanelSelectedRequestHandler (juce::Component*) override {}
        void XpanelPresetModifiedRequestHandler (unsigned short) override {}

        //==============================================================================
        static juce::var xrect (juce::Rectangle<int> r)
        {
            return juce::Array<juce::var> { r.getX(), r.getY(), r.getWidth(), r.getHeight() };
        }

        // Gives null for a component that is missing or not showing, so a test reading the dump
        // can tell "not on screen" from a position and will not click at a stale place.
        static juce::var xscreen (const juce::Component* c)
        {
            return c != nullptr && c->isShowing() ? xrect (c->getScreenBounds()) : juce::var();
        }

        // Collects the state into one JSON object. Places meant for clicking are screen
        // coordinates from xscreen, while "bounds" entries are relative to the parent component.
        juce::String dump() const
        {
            juce::Array<juce::var> blocks;

            for (auto* child : sheet.children)
            {
                auto* block = dynamic_cast<XNamedComponent*> (child);

                if (block == nullptr)
                    continue;

                bool selected = false;

                // Selection is a matter of the editor's views, so a block counts as selected when
                // one of the selected twins has it as its model.
                for (auto* twin : editor->selectedComponents)
                    selected = selected || twin->model == block;

                auto* entry = new juce::DynamicObject();
                entry->setProperty ("name", block->compName);
                entry->setProperty ("colour", block->compColourName);
                entry->setProperty ("selected", selected);
                entry->setProperty ("screen", xscreen (editor->XgetTwinOf (block->componentID) != nullptr
                                                           ? dynamic_cast<juce::Component*> (editor->XgetTwinOf (block->componentID)) : nullptr));
                blocks.add (juce::var (entry));
            }

            int steps = 0;
            const auto& records = sheet.XgetUndoRecords();

            // Counts the groups that hold something: a start record counts if the next record is
            // not another start. Start, edit, edit, start, start, edit gives 2. Comparing i + 1
            // with the size, not i with size - 1, keeps an empty list from wrapping around the
            // unsigned size.
            for (size_t i = 0; i + 1 < records.size(); ++i)
                steps += records[i]->action == XUNDO_GROUP_START && records[i + 1]->action != XUNDO_GROUP_START ? 1 : 0;

            auto* display = properties->XgetPropertyDisplay();
            auto* sheetState = new juce::DynamicObject();
            auto* nameBox = display->XgetWidget (KPROP_NAME);
            sheetState->setProperty ("name", static_cast<XBaseInputTextBox*> (nameBox)->XgetEditorText());
            // The name widget exists even when the current selection does not show it, so the box
            // is reported as null unless the property is shown.
            sheetState->setProperty ("nameBox", display->XisPropertyShown (KPROP_NAME) ? xscreen (nameBox->XgetPropertyUI()) : juce::var());
            sheetState->setProperty ("colourBox", display->XisPropertyShown (KPROP_OBJECT_COLOR)
                                                      ? xscreen (display->XgetWidget (KPROP_OBJECT_COLOR)->XgetPropertyUI()) : juce::var());
            sheetState->setProperty ("selected", display->XgetSelection (0).size());
            sheetState->setProperty ("size", juce::Array<juce::var> { display->getWidth(), display->getHeight() });
            sheetState->setProperty ("labelWidth", display->XgetLabelWidth());

            juce::Array<juce::var> windows;

            for (auto* child : children)
            {
                auto* entry = new juce::DynamicObject();
                auto* bar = child->XgetTitleBar();
                entry->setProperty ("bounds", xrect (child->getBounds()));
                entry->setProperty ("screen", xscreen (child));
                entry->setProperty ("title", xscreen (bar));
                entry->setProperty ("maximised", child->XisMaximized());
                entry->setProperty ("hidden", child->XisHidden());
                // A button that is not showing comes out as null, so these two entries also tell
                // which of them can be clicked at the moment.
                entry->setProperty ("maximise", xscreen (bar->XgetButton (TITLE_BUTTON_MAXIMIZE)));
                entry->setProperty ("restore", xscreen (bar->XgetButton (TITLE_BUTTON_RESUME)));
                windows.add (juce::var (entry));
            }

            auto side = [] (XTopLevelSidePanel* p)
            {
                auto* entry = new juce::DynamicObject();
                entry->setProperty ("bounds", xrect (p->getBounds()));
                entry->setProperty ("folded", p->XisCollapsed());
                entry->setProperty ("online", p->XisOnline());
                entry->setProperty ("fold", xscreen (&p->XgetMinimiseButton()));
                entry->setProperty ("strip", xscreen (&p->XgetStrip()));
                return juce::var (entry);
            };

            auto* state = new juce::DynamicObject();
            state->setProperty ("blocks", blocks);
            state->setProperty ("undoSteps", steps);
            state->setProperty ("sheet", juce::var (sheetState));
            state->setProperty ("windows", windows);
            // The values in Window A's geometry record, which can be compared with the actual
            // bounds listed above.
            state->setProperty ("stored", juce::Array<juce::var> { windowGeometry.editorX, windowGeometry.editorY,
                                                                   windowGeometry.editorWidth, windowGeometry.editorHeight });
            state->setProperty ("library", side (library));
            state->setProperty ("properties", side (properties));
            state->setProperty ("canvas", xscreen (editor.get()));
            state->setProperty ("presses", pressCounter.presses);
            state->setProperty ("shown", window.isShowing());
            // Whether a key typed now reaches the canvas: a walk waits for it
            // rather than for time after a click that moves the focus.
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            state->setProperty ("canvasFocused", focused != nullptr && editor != nullptr
                                                     && (focused == editor.get() || editor->isParentOf (focused)));
            state->setProperty ("palette", xpaletteState());

            if (schematic != nullptr)
            {
                juce::Array<juce::var> modules;

                // Each module becomes an array of object ID, x, y and name; children that carry no
                // name are skipped. The list is present with --schematic alone.
                for (auto* child : schematic->children)
                    if (auto* module = dynamic_cast<XNamedComponent*> (child))
                        modules.add (juce::Array<juce::var> { (int) module->objectID, module->compX, module->compY, module->compName });

                state->setProperty ("modules", modules);
            }

            // The second argument asks for JSON on a single line, which the control protocol
            // depends on: one command, one line of answer.
            return juce::JSON::toString (juce::var (state), true);
        }

        /** The tree the palette shows, whether it searches, its search box and
            its visible rows (text and place on screen). */
        juce::var xpaletteState() const
        {
            auto* palette = library->XgetPalette();
            auto& tree = palette->XgetTreeView();
            juce::Array<juce::var> rows;

            for (int i = 0; i < tree.getNumRowsInTree(); ++i)
            {
                auto* item = tree.getItemOnRow (i);
                juce::String text;

                if (auto* leaf = dynamic_cast<XTreeLeafItem*> (item))
                    text = leaf->name;
                else if (auto* branch = dynamic_cast<XTreeBranchItem*> (item))
                    text = branch->name;

                // The item's position is relative to the top left of the tree view, so adding the
                // view's screen position gives a place where the pointer can go.
                const auto r = item->getItemPosition (true) + tree.getScreenPosition();
                rows.add (juce::Array<juce::var> { text, r.getX(), r.getY(), r.getWidth(), r.getHeight() });
            }

            auto* entry = new juce::DynamicObject();
            entry->setProperty ("tree", (int) palette->XgetCurrentTreeKind());
            // Drag state is kept by the nearest parent that is a drag container. There may be
            // none, hence the null check.
            auto* container = juce::DragAndDropContainer::findParentDragContainerFor (&tree);
            entry->setProperty ("dragging", container != nullptr && container->isDragAndDropActive());
            entry->setProperty ("searching", palette->XisSearchActive());
            entry->setProperty ("search", xscreen (&palette->XgetSearchBox()));
            entry->setProperty ("rows", rows);
            return juce::var (entry);
        }

        bool shot (const juce::String& path, const juce::String& what) const
        {
            // Takes a picture of the screen itself, so the result shows what is visible, with
            // overlapping windows included, and not a fresh painting of the component.
            const auto screen = XScreenCapture::XcaptureScreen();

            if (! screen.isValid())
                return false;

            const juce::Component* part = this;

            // Any other word, "window" and an empty one included, leaves the choice at the whole
            // work area.
            if (what == "sheet")
                part = properties;
            else if (what == "library")
                part = library;

            const auto image = screen.getClippedImage (part->getScreenBounds().getIntersection (screen.getBounds()));
            juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (path));
            // juce::FileOutputStream appends to an existing file, so without the delete a second
            // picture would land behind the first one's data.
            file.deleteFile();
            juce::FileOutputStream stream (file);
            return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
        }

        void demo()
        {
            samples.clear();
            // Loads of 30 and 80 fall below and above the threshold of 50 in the sample class, so
            // the pair differs in colour and in the unit flag.
            samples.add (new XPanelsHarnessSample ("Core A", 30.0));
            samples.add (new XPanelsHarnessSample ("Core B", 80.0));
            properties->XgetPropertyDisplay()->XsetSelection ({ samples[0], samples[1] }, {}, {}, nullptr, nullptr, true, true);
            properties->XgetPropertyDisplay()->XloadSelection();
        }

        // Runs one command and returns false for quit, which is how the caller learns to stop. The
        // other branches, an unknown command included, write exactly one line, so a driver waiting
        // for its answer does not hang.
        bool perform (const juce::String& line)
        {
            // Without a space, the command is the whole line and the argument is empty. "shot
            // a.png sheet" splits into "shot" and "a.png sheet".
            const auto command = line.upToFirstOccurrenceOf (" ", false, false).trim();
            const auto argument = line.fromFirstOccurrenceOf (" ", false, false).trim();

            if (command == "dump")
            {
                xanswer (dump());
            }
            else if (command == "shot")
            {
                // The argument is split once more at its first space, so a file name cannot
                // contain one.
                const auto file = argument.upToFirstOccurrenceOf (" ", false, false);
                const auto part = argument.fromFirstOccurrenceOf (" ", false, false);
                xanswer (shot (file, part) ? "ok " + file : "failed " + file);
            }
            else if (command == "width")
            {
                // Sets the remembered width and lays out again. With 320 the frame becomes 1260 -
                // 180 - 320 = 760 wide; while the panel is folded, the number shows after
                // unfolding.
                rightWidth = argument.getIntValue();
                resized();
                xanswer ("ok");
            }
            else if (command == "online")
            {
                for (auto* side : std::initializer_list<XTopLevelSidePanel*> { library, properties })
                    side->XsetOnlineState (argument == "1");
                xanswer ("ok");
            }
            else if (command == "demo")
            {
                demo();
                xanswer ("ok");
            }
            else if (command == "quit")
            {
                return false;
            }
            else
            {
                xanswer ("unknown " + command);
            }

            return true;
        }

    private:
        // std::endl also flushes, which matters on a pipe: the reader would otherwise wait for an
        // answer still sitting in the buffer.
        static void xanswer (const juce::String& text)   { std::cout << text.toStdString() << std::endl; }

        // Members are destroyed from the bottom up, so the window goes first and the sheet last,
        // after the editor that may refer to it.
        XPanelsHarnessSheet sheet;
        std::unique_ptr<XSchematicContainer> schematic;
        std::unique_ptr<XBaseEditor> editor;
        XPanelsHarnessFrame frame;
        juce::OwnedArray<XBaseTitleBarPanel> children;
        juce::OwnedArray<XPanelsHarnessSample> samples;
        XComponentEditingAttributes windowGeometry;
        XComponentSelectionPanel* library = nullptr;
        XObjectPropertyPanel* properties = nullptr;
        int leftWidth = 180, rightWidth = 280;
        bool placing = false;
        XPanelsHarnessPressCounter pressCounter;
        XPanelsHarnessWindow window;
    };

}

XHarnessProgram XdescribeHarnessProgram()
{
    XHarnessProgram program;
    program.name = "kavrel_panels";
    program.help = xPanelsHarnessHelp;
    // Returns true when the argument was recognised. The option has no value of its own, so the
    // index i is left where it is.
    program.readOption = [] (int& i, int, char* argv[])
    {
        if (juce::String (argv[i]) != "--schematic")
            return false;

        xPanelsHarnessSchematic = true;
        return true;
    };
    // The flag from readOption must be set by now, since both this function and the harness
    // constructor choose their mode by it.
    program.run = [] (bool control)
    {
        XModelRegistration::XregisterClasses();
        XObjectFactory::XgetInstance().XregisterClass ("XGUIDrawingRectangleComponent", &xPanelsHarnessMakeTwin);
        XObjectFactory::XgetInstance().XregisterClass ("XDrawingRectangleComponent", &xPanelsHarnessMakeBlock);
        XGUIConstant::XinitializeConstant();

        // The real module views, and the palette's DSP tree from the shipped catalogue.
        if (xPanelsHarnessSchematic)
        {
            XGUITwinRegistration::XregisterClasses();
            int size = 0;

            // getNamedResource returns null for an unknown name, in which case nothing is loaded.
            // The text is built with the reported size, so it does not rely on a terminating zero.
            if (const char* shipped = BinaryData::getNamedResource ("KavrelDSPComponentConf_xml", size))
                XDefinitionLibraryManager::C_Singleton.dspLibrary.XloadLibraryText (juce::String::fromUTF8 (shipped, size));
        }

        {
            // The inner block ends the harness, with its editor and side panels, before the
            // libraries and the GUI they use are released below.
            XPanelsHarness harness;
            XrunHarnessLoop (harness, control);
        }

        XDefinitionLibraryManager::XcleanupLibraries();
        XreleaseHarnessGUI();
        return 0;
    };
    return program;
}
