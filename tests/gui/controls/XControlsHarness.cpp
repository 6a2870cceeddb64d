// Control-panel windows in a window of their own: an editor panel hosting a
// small schematic, with a single control window (a page with a dial, a fader
// and a coloured background) and a two-page control window (a picture page and
// a coloured page, each with a page button naming the other) as its child
// windows. For a person to try by hand and for the on-screen test, which
// drives it with xdotool and reads its state through standard input and output.

#include <base/core/XObjectFactory.h>
#include <gui/controls/XGUIControlComponent.h>
#include <gui/controls/XGUIDrawingPageButtonComponent.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/editor/XControlDisplay.h>
#include <gui/editor/XEditorRegistration.h>
#include <gui/panels/XControlPanel.h>
#include <gui/panels/XEditorPanel.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <gui/windows/XDesktopWatcher.h>
#include <model/container/XModelRegistration.h>
#include <model/container/XUndoableContainer.h>
#include <model/devices/XBaseDevice.h>
#include <model/drawing/XDrawingPageButtonComponent.h>
#include <model/panel/XControlPanelContainer.h>

#include "XHarnessMain.h"
#include "../XHarnessSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // The command list here is written apart from the branches in perform(), so a command added,
    // renamed or dropped there needs the same change in this text.
    const char* const xControlsHarnessHelp =
        "kavrel_controls: control-panel windows inside an editor panel: a single\n"
        "control window and a two-page control window over a small schematic.\n"
        "\n"
        "Start it by hand from the build folder:\n"
        "    xvfb-run -a -s '-screen 0 1400x900x24' build/test/tests/gui/controls/kavrel_controls --control\n"
        "\n"
        "Press a page button to switch the paged window's page; close a control\n"
        "window with its title-bar button.\n"
        "\n"
        "Options:\n"
        "    --help      this text\n"
        "    --control   read commands from standard input, one a line:\n"
        "                  dump          the state as one line of JSON\n"
        "                  shot FILE     a picture of the window, as PNG\n"
        "                  online 0|1    the panel in design mode or online with a device\n"
        "                  zoom F        the paged window zoomed to F\n"
        "                  hide | show   the editor panel hidden or shown\n"
        "                  quit          end\n"
        "                each answered by one line on standard output.\n";

    // One value serves three uses: both ids of the device object and the id that "online 1" gives
    // the panel. The top byte is 0x0F, so the signed number is positive and the cast to an
    // unsigned id leaves it unchanged.
    constexpr long long xControlsHarnessDevice = 0x0F000000C0A8010ALL;     // 192.168.1.10

    /** A widget view that draws its control as a knob, so the page shows something. */
    class XControlsHarnessWidget : public XGUIControlComponent
    {
    public:
        using XGUIControlComponent::XGUIControlComponent;

        // The 4 pixel margin keeps the 2 pixel outline inside the bounds. At 80 by 80 the ellipse
        // spans 4 to 76 and the pointer runs from the centre (40, 40) up to y = 8.
        void paint (juce::Graphics& g) override
        {
            const auto area = getLocalBounds().toFloat().reduced (4.0f);
            // The fill shows the mode on a screenshot: dark slate grey when operating, plain grey
            // in every other mode. The outline below shows the preset highlight in the same way.
            g.setColour (operatingMode == XGUI_MODE_OPERATE ? juce::Colours::darkslategrey : juce::Colours::grey);
            g.fillEllipse (area);
            g.setColour (presetHighlight ? juce::Colours::orange : juce::Colours::white);
            g.drawEllipse (area, 2.0f);
            g.drawLine (area.getCentreX(), area.getCentreY(), area.getCentreX(), area.getY() + 4.0f, 3.0f);
        }
    };

    // Factory function handed to XObjectFactory in the run function below. The model object
    // travels in extra; if it is not an XComponent the cast gives null, and the widget is
    // constructed with that null.
    XBaseObject* xControlsHarnessMakeWidget (const XObjectExtra& extra)
    {
        return new XControlsHarnessWidget (dynamic_cast<XComponent*> (extra.XgetObject()));
    }

    /** A 200 x 150 picture: a sky over a field, as PNG bytes. */
    juce::MemoryBlock xControlsHarnessPicture()
    {
        juce::Image image (juce::Image::ARGB, 200, 150, true);
        juce::Graphics g (image);
        // Both ends of the gradient have x = 0, so it runs straight down, and it reaches white at
        // y = 100, exactly where the field begins.
        g.setGradientFill (juce::ColourGradient (juce::Colours::skyblue, 0.0f, 0.0f, juce::Colours::white, 0.0f, 100.0f, false));
        g.fillRect (0, 0, 200, 100);
        g.setColour (juce::Colours::seagreen);
        g.fillRect (0, 100, 200, 50);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    class XControlsHarnessWindow : public juce::DocumentWindow
    {
    public:
        XControlsHarnessWindow() : DocumentWindow ("Controls", juce::Colours::lightgrey, DocumentWindow::closeButton, true) {}
        // Closing only stops the message loop. The window is a member of the harness and is
        // destroyed with it, so it must not delete itself here.
        void closeButtonPressed() override   { juce::MessageManager::getInstance()->stopDispatchLoop(); }
    };

    // Registered on the desktop rather than on one component, so it counts presses on any
    // component of the program. The dump reports the total, which lets a test tell whether a click
    // arrived at all.
    struct XControlsHarnessPressCounter : public juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent&) override   { ++presses; }
        int presses = 0;
    };

    //==============================================================================
    class XControlsHarness : public juce::Component
    {
    public:
        // The order matters: first the model pages and the device, then the panel with its child
        // windows, then the sizes, and the desktop window last, so that nothing is shown half
        // built.
        XControlsHarness()
        {
            sheet.containerWidth = 1000;
            sheet.containerHeight = 700;

            // Three widgets, each 80 wide, at x = 30, 130 and 230 leave gaps of 20 and end at 310,
            // inside the page width of 340.
            single.reset (xmakePage (340, 220, "lightyellow"));
            xaddWidget (*single, 112000, 30, 40);
            xaddWidget (*single, 112000, 130, 40);
            xaddWidget (*single, 112000, 230, 40);

            // The array owns both pages; home and mixer are plain pointers into it, good for as
            // long as the array lives. This page gets no colour because a picture is its
            // background.
            home = pages.add (xmakePage (320, 240, {}));
            home->backgroundImageName = "field.png";
            // The picture is drawn in memory and handed over as bytes, so the harness needs no
            // image file on disk; the name above is only a label set beside them.
            home->backgroundImageData = xControlsHarnessPicture();
            xaddButton (*home, "mixer", 20, 180);
            xaddWidget (*home, 112000, 200, 30);

            mixer = pages.add (xmakePage (320, 240, "lavender"));
            xaddButton (*mixer, "Home", 20, 180);
            xaddWidget (*mixer, 112000, 40, 30);
            xaddWidget (*mixer, 112000, 140, 30);

            device.mappedDeviceID = xControlsHarnessDevice;
            device.controlDeviceID = (juce::uint64) xControlsHarnessDevice;

            panel = std::make_unique<XEditorPanel> (nullptr, TITLE_BAR_PLAIN);
            panel->XsetPanelName ("Schematic");
            addAndMakeVisible (*panel);
            // The editor is given the address of the sheet, which is a member of the harness and
            // so has to outlive the panel.
            panel->XsetEditor (new XBaseEditor (&sheet));

            control = new XControlPanel (panel.get());
            control->XsetPanelName ("Control window");
            panel->XgetContentComponent()->addAndMakeVisible (control);
            // The display is made from the page while the unique_ptr still holds it. The release()
            // a few lines down leaves that pointer null, so this call cannot be moved below it.
            control->XsetDisplay (dynamic_cast<XControlDisplay*> (single->XcreateControlDisplay (nullptr)));
            control->XaddPanelListener (panel.get());
            // Key 5 ties together the entries for one window: the panel, its page and its device.
            // The paged window uses key 6 in the same way, and the two keys must differ.
            panel->childControlWindows.set (5, control);
            panel->childControlContainers.set (5, single.release());
            // The device is stored by address and shared by both windows. It stays a member of the
            // harness, so the panel has to go before it does.
            panel->childControlDevices.set (5, &device);

            paged = new XMultiPageControlPanel (panel.get());
            paged->XsetPanelName ("Paged window");
            panel->XgetContentComponent()->addAndMakeVisible (paged);

            // The order of this list sets the page indexes: home is added first and becomes page
            // 0, mixer becomes page 1.
            for (auto* page : { home, mixer })
            {
                auto* display = dynamic_cast<XControlDisplay*> (page->XcreateControlDisplay (nullptr));
                paged->XaddPage (page == home ? "Home" : "Mixer", display);
                display->XinstantiateContainerGUIComponent();
            }

            // Called after the loop, since page 0 exists only once it has been added. The window
            // therefore starts on Home.
            paged->xchangePage (0);
            paged->XaddPanelListener (panel.get());
            panel->childPagedControlWindows.set (6, paged);
            panel->childPagedControlDevices.set (6, &device);
            // Set by hand because the windows are put straight into the panel's maps: one single
            // and one paged window make 2. The dump reports it as openWindows.
            panel->openChildWindowCount = 2;

            // Inside xvfb-run's default 1280 x 1024 screen, which ctest's display has.
            setSize (1000, 700);
            // Each window is 20 wider and 42 taller than its page: 340 x 220 becomes 360 x 262,
            // and below 320 x 240 becomes 340 x 282. This one ends at x = 380 and the other starts
            // at 420, so they do not overlap.
            control->XsetSizeAndPosition (20, 40, 360, 262);
            control->XsetContentZoomScale (1.0f);
            paged->XsetSizeAndPosition (420, 40, 340, 282);
            paged->XsetContentZoomScale (1.0f);

            juce::Desktop::getInstance().addGlobalMouseListener (&pressCounter);
            window.setUsingNativeTitleBar (true);
            // Non-owned, because the harness owns the window and not the other way round; an
            // owning window would delete the harness. The true makes the window take its size from
            // the 1000 x 700 set above.
            window.setContentNonOwned (this, true);
            window.setTopLeftPosition (0, 0);
            window.setVisible (true);
            // As the application does: input that Xlib queued while the framework
            // waited for a reply would otherwise wait for the next input event.
            XDesktopWatcher::XstartWatching();
        }

        ~XControlsHarness() override
        {
            // Taken off before the counter is destroyed, or the desktop would keep a pointer to a
            // dead listener.
            juce::Desktop::getInstance().removeGlobalMouseListener (&pressCounter);
            window.clearContentComponent();
            // Reset by hand while the sheet, the pages and the device it points to are still
            // alive, and ahead of the two shared panels deleted next.
            panel.reset();
            XComponentSelectionPanel::XdeleteInstance();
            XObjectPropertyPanel::XdeleteInstance();
        }

        void resized() override
        {
            // Uses the panel without a null check, which holds because the constructor calls
            // setSize() only after creating it.
            panel->setBounds (getLocalBounds());
        }

        //==============================================================================
        static juce::var xwindowState (XControlPanel& w)
        {
            // The var returned at the end takes a counted reference to this object, so it needs no
            // delete.
            auto* entry = new juce::DynamicObject();
            auto* display = w.XgetDisplay();
            // These bounds are relative to the parent of the window, while those under "content"
            // are relative to the window itself.
            entry->setProperty ("bounds", XHarnessSupport::rect (w.getBounds()));
            entry->setProperty ("hidden", w.XisHidden());
            entry->setProperty ("mode", (int) w.XgetOperatingMode());
            // Written as hex text because an id of this size is above 2^53, and a JSON reader that
            // keeps numbers as doubles would round it. The harness device reads "f000000c0a8010a".
            entry->setProperty ("device", juce::String::toHexString (w.XgetAssociatedDeviceId()));
            entry->setProperty ("subscribed", display != nullptr && display->subscribed);
            entry->setProperty ("close", XHarnessSupport::screen (w.XgetTitleBar()->XgetButton (TITLE_BUTTON_CLOSE)));
            entry->setProperty ("content", XHarnessSupport::rect (w.XgetContentComponent()->getBounds()));

            juce::Array<juce::var> buttons;

            // Other children are passed over by the cast. Without a display the list stays empty,
            // but the property is still written, so a reader can count on finding it.
            if (display != nullptr)
                for (auto* child : display->children)
                    if (auto* button = dynamic_cast<XGUIDrawingPageButtonComponent*> (child))
                        buttons.add (XHarnessSupport::screen (button));

            entry->setProperty ("pageButtons", buttons);
            return juce::var (entry);
        }

        juce::String dump() const
        {
            auto* state = new juce::DynamicObject();
            auto pagedState = xwindowState (*paged);
            // The var shares the object it refers to, so the page number set here appears in the
            // same object that is added as "paged" below.
            pagedState.getDynamicObject()->setProperty ("page", paged->XgetCurrentPage());
            state->setProperty ("control", xwindowState (*control));
            state->setProperty ("paged", pagedState);
            state->setProperty ("openWindows", panel->openChildWindowCount);
            state->setProperty ("panelMode", (int) panel->XgetOperatingMode());
            state->setProperty ("canvas", XHarnessSupport::screen (panel->XgetEditor()));
            state->setProperty ("presses", pressCounter.presses);
            state->setProperty ("shown", window.isShowing());
            // The true asks for JSON without line breaks, which the protocol of one line per
            // answer depends on.
            return juce::JSON::toString (juce::var (state), true);
        }

        // Returns false for quit alone, which tells the caller to end. Every other line, even an
        // unknown command, gets exactly one answer here, so a script can wait for it.
        bool perform (const juce::String& line)
        {
            // Without a space the command is the whole line and the argument is empty. Only the
            // first space splits: "shot my view.png" gives "shot" and "my view.png".
            const auto command = line.upToFirstOccurrenceOf (" ", false, false).trim();
            const auto argument = line.fromFirstOccurrenceOf (" ", false, false).trim();

            if (command == "dump")
                XHarnessSupport::answer (dump());
            else if (command == "shot")
                XHarnessSupport::answer (XHarnessSupport::savePicture (*this, argument) ? "ok " + argument : "failed " + argument);
            else if (command == "online")
            {
                // Only the exact text "1" means online. Anything else, an empty argument included,
                // selects design mode with device id 0.
                const bool online = argument == "1";
                panel->XsetPanelOperatingMode (online ? XGUI_MODE_OPERATE : XGUI_MODE_EDIT, online ? xControlsHarnessDevice : 0, nullptr);
                XHarnessSupport::answer ("ok");
            }
            else if (command == "zoom")
            {
                // Scales the paged window alone; the single one keeps the 1.0 set in the
                // constructor, which gives a picture something to compare with.
                paged->XsetContentZoomScale ((float) argument.getDoubleValue());
                XHarnessSupport::answer ("ok");
            }
            else if (command == "hide" || command == "show")
            {
                // Acts on the editor panel and what lies inside it. The desktop window is left as
                // it is, and "shown" in the dump speaks of that window.
                if (command == "hide")
                    panel->XhidePanel();
                else
                    panel->XshowPanel();

                XHarnessSupport::answer ("ok");
            }
            else if (command == "quit")
                return false;
            else
                XHarnessSupport::answer ("unknown " + command);

            return true;
        }

    private:
        // Creates the page by class id, so the model classes must be registered first. The caller
        // takes over the raw pointer: the unique_ptr for the single page, the array for the two
        // others.
        static XControlPanelContainer* xmakePage (int w, int h, const juce::String& colour)
        {
            auto* page = dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (130003, nullptr, nullptr));
            page->containerWidth = w;
            page->containerHeight = h;
            page->backgroundColour = colour;
            return page;
        }

        // Position is in page coordinates and the size is fixed at 80 x 80, so callers space their
        // widgets by that.
        static void xaddWidget (XControlPanelContainer& page, KavrelObjectID id, int x, int y)
        {
            auto* widget = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (id, nullptr, nullptr));
            widget->compX = x;
            widget->compY = y;
            widget->compWidth = 80;
            widget->compHeight = 80;
            page.XaddChild (widget);
        }

        // The target is kept as a name and not as a pointer. That lets the button on the first
        // page point to the second before the second has been created.
        static void xaddButton (XControlPanelContainer& page, const juce::String& target, int x, int y)
        {
            auto* button = dynamic_cast<XDrawingPageButtonComponent*> (XBaseObject::XcreateObject (112016, nullptr, nullptr));
            button->pageName = target;
            button->buttonLabel = "To " + target;
            button->compX = x;
            button->compY = y;
            button->compWidth = 100;
            button->compHeight = 40;
            page.XaddChild (button);
        }

        // Members are destroyed in reverse order, so the models and the device are declared above
        // the panel that points to them, and the window comes last so that it goes first.
        XUndoableContainer sheet;
        // Holds the page only during construction; afterwards it is null, as the page has been
        // handed to the panel's map.
        std::unique_ptr<XControlPanelContainer> single;
        juce::OwnedArray<XControlPanelContainer> pages;
        XControlPanelContainer* home = nullptr;
        XControlPanelContainer* mixer = nullptr;
        XBaseDevice device { nullptr };
        std::unique_ptr<XEditorPanel> panel;
        // Plain pointers for the commands and the dump; the harness itself does not delete these
        // two windows.
        XControlPanel* control = nullptr;
        XMultiPageControlPanel* paged = nullptr;
        XControlsHarnessPressCounter pressCounter;
        XControlsHarnessWindow window;
    };
}

XHarnessProgram XdescribeHarnessProgram()
{
    XHarnessProgram program;
    program.name = "kavrel_controls";
    program.help = xControlsHarnessHelp;
    program.run = [] (bool control)
    {
        // All registration has to be finished before the harness is constructed, since its
        // constructor already creates pages, widgets and buttons by class id.
        XModelRegistration::XregisterClasses();
        XGUITwinRegistration::XregisterClasses();
        XEditorRegistration::XregisterClasses();
        // Ties this class name to the knob widget above, in time for the displays that the harness
        // constructor creates.
        XObjectFactory::XgetInstance().XregisterClass ("XGUIControlDialComponent", &xControlsHarnessMakeWidget);
        XGUIConstant::XinitializeConstant();

        {
            // The inner block destroys the harness, and with it the windows, before
            // XreleaseHarnessGUI() runs.
            XControlsHarness harness;
            XrunHarnessLoop (harness, control);
        }

        XreleaseHarnessGUI();
        return 0;
    };
    return program;
}
