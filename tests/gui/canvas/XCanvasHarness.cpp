// The design canvas in a window of its own: an editor on a seeded sheet of
// 1280 x 800, for a person to try by hand and for the on-screen test, which
// drives it with xdotool and reads its state through standard input and output.

#include <base/core/XObjectFactory.h>
#include <base/settings/XSystemSetting.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/dialogs/XConsoleDocumentDataDialog.h>
#include <gui/editor/XDocumentEditor.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUISizableComponent.h>
#include <gui/widgets/XMouseMoveEventFilter.h>
#include <model/component/XSizableComponent.h>
#include <model/container/XModelRegistration.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XUndoableContainer.h>

#include "XScreenCapture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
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
        "the empty canvas opens its menu (Paste, Undo).\n"
        "\n"
        "Options:\n"
        "    --help              this text\n"
        "    --title-block       a document editor on a project sheet, title block shown\n"
        "    --simplify-count N  moves of more than N blocks show outlines (0: never)\n"
        "    --control           read commands from standard input, one a line:\n"
        "                          dump        the state as one line of JSON\n"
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
    constexpr int xCanvasHarnessWidth = 1280;
    constexpr int xCanvasHarnessHeight = 800;

    /** The drawing rectangle's twin kind stands for any block twin: a plain
        sizable twin on its model. */
    XBaseObject* xCanvasHarnessMakeTwin (const void* extra)
    {
        auto* child = static_cast<XBaseObject*> (const_cast<void*> (extra));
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
            juce::MessageManager::getInstance()->stopDispatchLoop();
        }
    };

    class XCanvasHarness
    {
    public:
        explicit XCanvasHarness (bool titleBlock)
        {
            auto addBlocks = [] (XBaseContainer& container)
            {
                for (auto r : xCanvasHarnessSeed)
                {
                    auto* block = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (xCanvasHarnessBlockID, nullptr, nullptr));
                    block->compX = r.getX();
                    block->compY = r.getY();
                    block->compWidth = r.getWidth();
                    block->compHeight = r.getHeight();
                    container.XaddChild (block);
                }
            };

            if (titleBlock)
            {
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
                lastMenu = &document->lastMenu;
                paints = &document->paints;
                editor = std::move (document);
            }
            else
            {
                sheet = std::make_unique<XCanvasHarnessSheet>();
                addBlocks (*sheet);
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
            editor->XinstantiateContainerGUIComponent();

            juce::Desktop::getInstance().addGlobalMouseListener (&pressCounter);
            window.setUsingNativeTitleBar (true);
            window.setContentNonOwned (editor.get(), true);
            window.setTopLeftPosition (0, 0);
            window.setVisible (true);
            editor->grabKeyboardFocus();
        }

        ~XCanvasHarness()
        {
            juce::Desktop::getInstance().removeGlobalMouseListener (&pressCounter);
            window.clearContentComponent();
            editor.reset();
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

                auto* entry = new juce::DynamicObject();
                entry->setProperty ("id", block->componentID);
                entry->setProperty ("x", block->compX);
                entry->setProperty ("y", block->compY);
                entry->setProperty ("w", block->compWidth);
                entry->setProperty ("h", block->compHeight);

                bool selected = false;

                for (auto* twin : editor->selectedComponents)
                    selected = selected || twin->model == block;

                entry->setProperty ("selected", selected);
                blocks.add (juce::var (entry));
            }

            // Steps the user can undo: group starts with something recorded
            // after them (an undo leaves its group start for the next to drop).
            int steps = 0;

            if (auto* undoable = dynamic_cast<XUndoableContainer*> (container))
            {
                const auto& records = undoable->XgetUndoRecords();

                for (size_t i = 0; i + 1 < records.size(); ++i)
                    steps += records[i]->action == XUNDO_GROUP_START && records[i + 1]->action != XUNDO_GROUP_START ? 1 : 0;
            }

            const auto origin = editor->getScreenPosition();
            auto* state = new juce::DynamicObject();
            state->setProperty ("blocks", blocks);
            state->setProperty ("twins", editor->children.size());
            state->setProperty ("undoSteps", steps);
            state->setProperty ("copied", XBaseEditor::C_globalCopyBuffer.size());
            state->setProperty ("menu", *lastMenu);
            state->setProperty ("outlines", (int) editor->moveOutlines.size());
            state->setProperty ("band", editor->rubberBand.getParentComponent() == editor.get());
            state->setProperty ("paints", *paints);
            state->setProperty ("presses", pressCounter.presses);
            state->setProperty ("canvas", juce::Array<juce::var> { origin.x, origin.y, editor->getWidth(), editor->getHeight() });

            juce::Array<juce::var> windows;
            auto& desktop = juce::Desktop::getInstance();

            for (int i = 0; i < desktop.getNumComponents(); ++i)
            {
                auto* w = desktop.getComponent (i);
                auto* content = dynamic_cast<juce::ResizableWindow*> (w) != nullptr
                                    ? dynamic_cast<juce::ResizableWindow*> (w)->getContentComponent() : w;

                if (w->isVisible() && content != nullptr)
                {
                    const auto area = content->getScreenBounds();
                    windows.add (juce::Array<juce::var> { w->getName(), area.getX(), area.getY(), area.getWidth(), area.getHeight() });
                }
            }

            state->setProperty ("windows", windows);
            return juce::JSON::toString (juce::var (state), true);
        }

        /** The canvas as the X server shows it. */
        bool shot (const juce::String& path) const
        {
            const auto screen = XScreenCapture::XcaptureScreen();

            if (! screen.isValid())
                return false;

            const auto area = editor->getScreenBounds().getIntersection (screen.getBounds());
            const auto image = screen.getClippedImage (area);
            juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (path));
            file.deleteFile();
            juce::FileOutputStream stream (file);
            return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
        }

        /** One command of the control input; false ends the program. */
        bool perform (const juce::String& line)
        {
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
            std::cout << text.toStdString() << std::endl;
        }

        std::unique_ptr<XBaseObject> projectObject;
        std::unique_ptr<XCanvasHarnessSheet> sheet;
        XBaseContainer* container = nullptr;
        std::unique_ptr<XBaseEditor> editor;
        const juce::var* lastMenu = nullptr;
        const int* paints = nullptr;
        XCanvasHarnessPressCounter pressCounter;
        XCanvasHarnessWindow window;
    };

    /** Reads the control input and hands each line to the message thread. */
    class XCanvasHarnessReader : public juce::Thread
    {
    public:
        explicit XCanvasHarnessReader (XCanvasHarness& h) : Thread ("canvas control"), harness (h) {}

        ~XCanvasHarnessReader() override   { stopThread (2000); }

        void run() override
        {
            std::string pending;
            char buffer[256];

            // Polled, so that a window closed by hand also ends the reader.
            while (! threadShouldExit())
            {
                pollfd input { STDIN_FILENO, POLLIN, 0 };

                if (poll (&input, 1, 100) <= 0)
                    continue;

                const auto got = read (STDIN_FILENO, buffer, sizeof (buffer));

                if (got <= 0)
                    break;

                pending.append (buffer, (size_t) got);

                for (auto end = pending.find ('\n'); end != std::string::npos; end = pending.find ('\n'))
                {
                    const auto text = juce::String (pending.substr (0, end)).trim();
                    pending.erase (0, end + 1);
                    auto* target = &harness;
                    juce::MessageManager::callAsync ([target, text]
                    {
                        if (! target->perform (text))
                            juce::MessageManager::getInstance()->stopDispatchLoop();
                    });
                }
            }

            // The end of the input ends the program too.
            if (! threadShouldExit())
                juce::MessageManager::callAsync ([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
        }

    private:
        XCanvasHarness& harness;
    };
}

int main (int argc, char* argv[])
{
    bool control = false, titleBlock = false;
    int simplifyCount = 0;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if (arg == "--help" || arg == "-h")
        {
            std::fputs (xCanvasHarnessHelp, stdout);
            return 0;
        }

        if (arg == "--control")
            control = true;
        else if (arg == "--title-block")
            titleBlock = true;
        else if (arg == "--simplify-count" && i + 1 < argc)
            simplifyCount = juce::String (argv[++i]).getIntValue();
        else
        {
            std::fprintf (stderr, "kavrel_canvas: unknown option %s (see --help)\n", argv[i]);
            return 2;
        }
    }

    // Before JUCE's first window, and kept until the end: there may be no
    // window manager to have made its atoms.
    XScreenCapture::XWindowManagerAtoms atoms;
    juce::ScopedJuceInitialiser_GUI gui;
    XModelRegistration::XregisterClasses();
    XObjectFactory::XgetInstance().XregisterClass ("XGUIDrawingRectangleComponent", &xCanvasHarnessMakeTwin);
    XGUIConstant::XinitializeConstant();
    XSystemSetting::XgetSettings().editingSimplifyCount = simplifyCount;

    {
        XCanvasHarness harness (titleBlock);
        std::unique_ptr<XCanvasHarnessReader> reader;

        if (control)
        {
            reader = std::make_unique<XCanvasHarnessReader> (harness);
            reader->startThread();
        }

        juce::MessageManager::getInstance()->runDispatchLoop();
        reader.reset();
    }

    // The filter's timer must go while the message thread still exists.
    delete XMouseMoveEventFilter::C_Singleton;
    XMouseMoveEventFilter::C_Singleton = nullptr;
    XGUIConstant::XreleaseConstant();
    return 0;
}
