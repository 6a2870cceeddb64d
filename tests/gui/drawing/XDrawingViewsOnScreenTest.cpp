// A real window on the test's own X server, worked through xdotool: a page
// button in operate mode opening a page named in other letter case, a label
// edited over two lines by double-click and typing, and drags onto a mini
// panel key and a wall-controller item in edit mode.

#include "XWidgetViewTestSupport.h"

#include "XOnScreenSteps.h"
#include "XScreenCapture.h"

#include <gui/controls/XGUIControlDravoComponent.h>
#include <gui/controls/XGUIControlMiniControlComponent.h>
#include <gui/controls/XGUIDrawingPageButtonComponent.h>
#include <gui/drawing/XGUIDrawingLabelComponent.h>
#include <model/drawing/XDrawingLabelComponent.h>
#include <model/drawing/XDrawingPageButtonComponent.h>
#include <model/project/XProjectPreset.h>
#include <model/widgets/XControlDravoControlComponent.h>
#include <model/widgets/XControlMiniControlComponent.h>

#include <definitions/modules/XParameterDefinition.h>

#include <cstdlib>

namespace
{
    /** Opens pages by name, ignoring case, as a multi-page panel does. */
    struct XDrawingOnScreenPages : public XGUIDrawingPageButtonListener
    {
        // The second argument of indexOf turns on ignoring case. An unknown name gives -1 and
        // leaves the current page as it was.
        void XpageButtonPressedHandler (const juce::String& name) override
        {
            const int index = pages.indexOf (name, true);

            if (index >= 0)
                current = index;
        }

        void XpageLogoutPressedHandler() override {}
        void XpanelLogoutPressedHandler() override {}

        juce::StringArray pages { "Main", "Mixer", "Zones" };
        int current = 0;
    };

    /** Starts a drag of kind DRAG_TYPE_PRESET, as the palette's preset list does. */
    struct XDrawingOnScreenPresetSource : public juce::Component
    {
        void paint (juce::Graphics& g) override     { g.fillAll (juce::Colours::orange); }

        void mouseDrag (const juce::MouseEvent&) override
        {
            // The container is looked up among the parents, so this source can start a drag only
            // while it sits inside a component such as Host.
            if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
            {
                // Mouse drag events keep arriving while the pointer moves, and without this check
                // each of them would try to start another drag.
                if (container->isDragAndDropActive())
                    return;

                auto* data = new XDragAndDropData (DRAG_TYPE_PRESET);
                data->payload = preset;
                container->startDragging (juce::var (data), this);
            }
        }

        // Not owned: the test keeps the preset and sets this pointer before dragging, and the
        // preset must outlive the drag that carries it.
        XProjectPreset* preset = nullptr;
    };

    struct XDrawingViewsOnScreen : public XWidgetViewFixture, public XOnScreenSteps
    {
        // Runs once before the first test of the suite, so it is in effect before any of these
        // tests opens its window.
        static void SetUpTestSuite()
        {
            XignoreXErrorsAsAnApplication();
        }

        XDrawingViewsOnScreen()
        {
            // An opaque component has to cover its whole area when painting, which Host does with
            // fillAll. Its size of 620 x 330 bounds the positions the tests use: the widest view
            // ends at x = 500.
            host.setOpaque (true);
            host.setBounds (40, 40, 620, 330);
        }

        // The window closes first, then the children are detached, and only then are the views
        // deleted. This body runs before the base fixture is destroyed, so the views go while
        // everything the base holds still exists.
        ~XDrawingViewsOnScreen() override
        {
            host.removeFromDesktop();
            host.removeAllChildren();
            placed.clear (true);
        }

        // Being a DragAndDropContainer is what lets views inside it take part in drags; it also
        // paints the plain background.
        struct Host : public juce::Component,
                      public juce::DragAndDropContainer
        {
            void paint (juce::Graphics& g) override     { g.fillAll (juce::Colours::lightgrey); }
        };

        template <class View>
        View& place (XBaseObject& model, KavrelGUIOperatingMode mode, juce::Rectangle<int> bounds)
        {
            // Refreshes put a view where its model says.
            if (auto* sizable = dynamic_cast<XSizableComponent*> (&model))
            {
                sizable->compX = bounds.getX();
                sizable->compY = bounds.getY();
            }

            auto* view = makeView<View> (model, mode);
            // Takes the view out of the fixture's list without deleting it, because placed owns it
            // from the next line on. With both lists owning it, it would be deleted twice.
            views.removeObject (view, false);
            placed.add (view);
            host.addAndMakeVisible (view);
            view->setBounds (bounds);
            return *view;
        }

        // Call this after the views are placed. The pump at the end gives the X server time to
        // show and paint the window before real pointer input is sent to it.
        void show()
        {
            host.addToDesktop (0);
            host.setVisible (true);
            host.toFront (true);
            pump (500);
        }

        // Pictures are optional: with no folder set, or when the screen can't be captured, this
        // returns quietly and the test result is unaffected.
        void save (const juce::String& name)
        {
            const auto dir = juce::SystemStats::getEnvironmentVariable ("KAVREL_GALLERY_DIR", {});

            if (dir.isEmpty())
                return;

            auto screen = XScreenCapture::XcaptureScreen();

            if (! screen.isValid())
                return;

            juce::File (dir).createDirectory();
            auto file = juce::File (dir).getChildFile (name);
            file.deleteFile();
            juce::FileOutputStream out (file);

            // The capture covers the whole screen, so it is cut down to the window's own
            // rectangle.
            if (out.openedOk())
                juce::PNGImageFormat().writeImageToStream (screen.getClippedImage (host.getScreenBounds()), out);
        }

        /** Drags from one screen point to another in small steps. */
        static void dragFrom (const juce::String& from, juce::Component& to, int x, int y)
        {
            // Presses at the start point and never releases. The caller sends the mouseup itself,
            // which leaves time to save a picture while the item hovers over its target.
            xdo ("mousemove " + from + " mousedown 1", 150);
            const auto target = to.localPointToGlobal (juce::Point<int> (x, y));
            // The start point arrives as text such as "340 215", so it is split at the space to
            // get numbers for the steps: 340 and 215.
            const auto start = juce::Point<int> (from.upToFirstOccurrenceOf (" ", false, false).getIntValue(),
                                                 from.fromFirstOccurrenceOf (" ", false, false).getIntValue());

            for (int step = 1; step <= 10; ++step)
            {
                // Multiplies before dividing, so step 10 lands exactly on the target. For the
                // preset drag the distance is 340 across and 13 down: step 1 moves 34 and 1, step
                // 5 moves 170 and 6. Dividing 13 by 10 first would lose 3 pixels by the end.
                const auto p = start + (target - start) * step / 10;
                xdo ("mousemove " + juce::String (p.x) + " " + juce::String (p.y), 60);
            }

            xdo ("mousemove " + juce::String (target.x) + " " + juce::String (target.y), 300);
        }

        XScreenCapture::XWindowManagerAtoms atoms;
        Host host;
        // Owns the views on the host and also the preset source, which is added directly and does
        // not go through place.
        juce::OwnedArray<juce::Component> placed;
    };
}

TEST_F (XDrawingViewsOnScreen, APageButtonOpensThePageNamedInOtherCase)
{
    auto* button = makeModel<XDrawingPageButtonComponent> (112016, 100, 40);
    button->pageName = "MIXER";
    button->compColourName = "darkslategrey";
    button->compTextColourName = "white";
    auto& view = place<XGUIDrawingPageButtonComponent> (*button, XGUI_MODE_OPERATE, { 20, 20, 100, 40 });
    XDrawingOnScreenPages pages;
    view.XaddPageButtonListener (&pages);
    show();

    // Press and release are sent as separate commands so that the pressed state can be checked and
    // pictured in between.
    xdo ("mousemove " + at (view, 50, 20) + " mousedown 1", 200);
    EXPECT_TRUE (view.XisPressed());
    save ("onscreen_page_button_pressed.png");
    xdo ("mouseup 1", 200);
    EXPECT_FALSE (view.XisPressed());
    // The index rises from 0 to 1 because MIXER matches Mixer once case is ignored.
    EXPECT_EQ (pages.current, 1);
    // The listener is a local variable while the view lives until the fixture is destroyed, so it
    // has to be taken off before the test returns.
    view.XremovePageButtonListener (&pages);
}

TEST_F (XDrawingViewsOnScreen, ALabelIsEditedOverTwoLines)
{
    auto* label = makeModel<XDrawingLabelComponent> (112100, 200, 80);
    label->labelText = "Old";
    label->compColourName = "navy";
    label->compBorderColourName = "orange";
    label->compTextColourName = "white";
    auto& view = place<XGUIDrawingLabelComponent> (*label, XGUI_MODE_EDIT, { 20, 20, 200, 80 });
    show();

    xdo ("mousemove " + at (view, 100, 40) + " click --repeat 2 --delay 80 1", 400);
    // If the double-click opened no editor, the keystrokes that follow would go nowhere and later
    // failures would mislead, so the test stops here.
    ASSERT_NE (view.label.getCurrentTextEditor(), nullptr);
    // Selects the existing text so that typing replaces it; otherwise Old would remain part of the
    // result.
    xdo ("key ctrl+a", 100);
    xdo ("type --delay 30 Stage", 200);
    // Shift with Return inserts a line break and keeps the editor open, which the check after the
    // picture confirms. Plain Return, used near the end, closes it.
    xdo ("key shift+Return", 100);
    xdo ("type --delay 30 Left", 300);
    save ("onscreen_label_editing.png");
    ASSERT_NE (view.label.getCurrentTextEditor(), nullptr);

    // A click elsewhere ends the edit and commits it.
    xdo ("mousemove " + at (host, 500, 300) + " click 1", 400);
    // The model is read here, not the view, so this shows that the commit reached labelText with
    // the line break stored as a newline.
    EXPECT_EQ (label->labelText, "Stage\nLeft");
    EXPECT_EQ (view.label.getCurrentTextEditor(), nullptr);

    // Return ends the edit and keeps the text, as in every other field.
    xdo ("mousemove " + at (view, 100, 40) + " click --repeat 2 --delay 80 1", 400);
    ASSERT_NE (view.label.getCurrentTextEditor(), nullptr);
    xdo ("key ctrl+a", 100);
    xdo ("type --delay 30 Right", 200);
    xdo ("key Return", 300);
    EXPECT_EQ (view.label.getCurrentTextEditor(), nullptr);
    EXPECT_EQ (label->labelText, "Right");
}

TEST_F (XDrawingViewsOnScreen, ToggleAndPresetDropsOntoPanelItems)
{
    // A toggle button of the mini panel's family, in operate mode, Ctrl-dragged onto a mini key.
    auto element = juce::parseXML ("<DSP_PARAMETER NAME=\"Mute\" MINI_CONTROL_TYPE=\"MINI_CONTROL_BUTTON\"/>");
    XDSPParameterDefinition definition;
    definition.XloadXML (element.get());
    auto* toggle = makeModel<XControlButtonComponent> (112005, 80, 40);
    toggle->buttonType = 4;
    putOffline (*toggle, 1, 0);    // an online control without its device is covered
    toggle->parameterDefinition = &definition;
    auto& source = place<XGUIControlComponent> (*toggle, XGUI_MODE_OPERATE, { 20, 20, 80, 40 });

    auto* key = makeModel<XControlMiniButtonComponent> (113000, 80, 60);
    key->label = "Key 1";
    auto& keyView = place<XGUIControlComponent> (*key, XGUI_MODE_EDIT, { 300, 20, 80, 60 });

    // A project preset from a list, dragged onto an empty wall-controller item.
    auto preset = XmakeComponent<XProjectPreset>();
    // This number is the one to follow: after the drop it is expected as the item's actionValue.
    preset->presetID = 4;
    auto* presetSource = new XDrawingOnScreenPresetSource();
    presetSource->preset = preset.get();
    // The source is created with new and has no model, so it is handed to placed here to be
    // deleted with the views.
    placed.add (presetSource);
    host.addAndMakeVisible (presetSource);
    presetSource->setBounds (20, 200, 80, 30);
    auto* item = makeModel<XControlDravoControlComponent> (113003, 200, 56);
    item->label = "Item 1";
    auto& itemView = place<XGUIControlComponent> (*item, XGUI_MODE_EDIT, { 300, 200, 200, 56 });
    show();

    dragFrom (at (*presetSource, 40, 15), itemView, 100, 28);
    save ("onscreen_preset_over_item.png");
    xdo ("mouseup 1", 400);
    // The drop sets both fields together: the control type becomes 2 and the action value becomes
    // the preset's ID, 4.
    EXPECT_EQ (item->controlType, 2);
    EXPECT_EQ (item->actionValue, 4);

    // Ctrl goes down before the mouse button and comes up after it, so the modifier is held for
    // the whole drag, including the drop.
    xdo ("keydown ctrl", 50);
    dragFrom (at (source, 40, 20), keyView, 40, 30);
    save ("onscreen_toggle_over_key.png");
    xdo ("mouseup 1 keyup ctrl", 400);
    // The key receives the toggle's parameter as a binding and not as an action: one parameter ID
    // is added, asAction stays false and the action value is -1.
    EXPECT_EQ (key->parameterIDs.size(), 1);
    EXPECT_FALSE (key->asAction);
    EXPECT_EQ (key->actionValue, -1);
    XScreenCapture::XparkPointer();
}
