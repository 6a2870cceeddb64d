// A real window on the test's own X server, worked through xdotool as a user
// would: a slider dragged past its end, a fine double-click drag, a Ctrl press
// on a value label, the preset menu of a selected offline control and a
// Ctrl-drag of a control onto a control of a page in edit mode.

#include "XWidgetViewTestSupport.h"

#include "XOnScreenSteps.h"
#include "XScreenCapture.h"

#include <cstdlib>

namespace
{
    struct XWidgetViewsOnScreen : public XWidgetViewFixture, public XOnScreenSteps
    {
        static void SetUpTestSuite()
        {
            XignoreXErrorsAsAnApplication();
        }

        XWidgetViewsOnScreen()
        {
            host.setOpaque (true);
            host.setBounds (40, 40, 620, 330);
        }

        ~XWidgetViewsOnScreen() override
        {
            host.removeFromDesktop();
            host.deleteAllChildren();
        }

        struct Host : public juce::Component
        {
            void paint (juce::Graphics& g) override     { g.fillAll (juce::Colours::lightgrey); }
        };

        /** view placed on the host (which takes it over). */
        template <class View>
        View& place (XBaseObject& model, KavrelGUIOperatingMode mode, juce::Rectangle<int> bounds)
        {
            auto* view = makeView<View> (model, mode);
            views.removeObject (view, false);
            host.addAndMakeVisible (view);
            view->setBounds (bounds);
            return *view;
        }

        void show()
        {
            host.addToDesktop (0);
            host.setVisible (true);
            host.toFront (true);
            pump (500);
        }

        static void save (const juce::Image& image, const juce::String& name)
        {
            const auto dir = juce::SystemStats::getEnvironmentVariable ("KAVREL_GALLERY_DIR", {});
            const auto folder = dir.isNotEmpty() ? juce::File (dir) : juce::File::getSpecialLocation (juce::File::tempDirectory);
            folder.createDirectory();
            juce::FileOutputStream out (folder.getChildFile (name));

            if (out.openedOk())
            {
                out.setPosition (0);
                out.truncate();
                juce::PNGImageFormat().writeImageToStream (image, out);
            }
        }

        XScreenCapture::XWindowManagerAtoms atoms;
        Host host;
    };
}

TEST_F (XWidgetViewsOnScreen, SliderDragsAndCtrlClicks)
{
    auto* model = makeModel<XControlDialComponent> (112000, 80, 300);
    model->dialType = 2;
    putOffline (*model, 1, 0);
    auto& slider = place<XGUIControlDialComponent> (*model, XGUI_MODE_OPERATE, { 20, 10, 80, 300 });
    show();

    auto& thumb = *slider.mainThumb;
    const auto centre = at (thumb, thumb.getWidth() / 2, thumb.getHeight() / 2);

    // Past the end of the track: exactly the minimum.
    xdo ("mousemove " + centre + " mousedown 1");
    xdo ("mousemove_relative -- 0 300");
    xdo ("mouseup 1", 300);
    EXPECT_EQ (model->displayRawValue, -1000);

    // Ctrl held on the value label acts on the view (a selection), not on the text.
    auto& label = *slider.valueLabel;
    display.log.clear();
    xdo ("mousemove " + at (label, 10, label.getHeight() / 2) + " keydown ctrl mousedown 1", 100);
    xdo ("mouseup 1 keyup ctrl", 200);
    EXPECT_TRUE (display.log.contains ("start move")) << display.log.joinIntoString (",");
    EXPECT_FALSE (label.isBeingEdited());
}

TEST_F (XWidgetViewsOnScreen, ADoubleClickDragIsEightTimesFiner)
{
    auto* model = makeModel<XControlDialComponent> (112000, 80, 300);
    model->dialType = 2;
    putOffline (*model, 1, 0);
    auto& slider = place<XGUIControlDialComponent> (*model, XGUI_MODE_OPERATE, { 20, 10, 80, 300 });
    show();

    // 48 pixels down (from 0 of -1000 .. 100) after press: how far the value went.
    auto drag = [&slider, model] (const juce::String& press)
    {
        const int before = model->displayRawValue;
        auto& thumb = *slider.mainThumb;
        xdo ("mousemove " + at (thumb, thumb.getWidth() / 2, thumb.getHeight() / 2) + " " + press, 100);

        for (int step = 0; step < 4; ++step)
            xdo ("mousemove_relative -- 0 12", 60);

        pump (300);
        xdo ("mouseup 1", 300);
        return (double) (before - model->displayRawValue);
    };

    const double coarse = drag ("mousedown 1");
    const double finer = drag ("click 1 mousedown 1");
    ASSERT_GT (coarse, 80.0);

    // The thumb starts from a whole pixel: one pixel's worth of value either way.
    EXPECT_NEAR (finer, coarse / 8.0, coarse / 48.0 + 2.0) << coarse << " " << finer;
}

TEST_F (XWidgetViewsOnScreen, RightClickSavesToAPreset)
{
    EXPECT_TRUE (project->presetContainer->XaddProjectPresetData (0, "Morning", false));
    auto* offline = makeModel<XControlDialComponent> (112000, 80, 100);
    offline->dialType = 1;
    putOffline (*offline, 1, 0);
    auto& source = place<XGUIControlDialComponent> (*offline, XGUI_MODE_OPERATE, { 20, 20, 80, 100 });
    show();

    // Right-click the selected control, open the preset sub-menu and take "(1) - Morning".
    source.XsetSelectState (true);
    display.log.clear();
    xdo ("mousemove " + at (source, 40, 40) + " click 3", 500);
    XScreenCapture::XtypeKey ("Down");
    pump (150);
    XScreenCapture::XtypeKey ("Right");
    pump (300);
    XScreenCapture::XtypeKey ("Return");
    pump (300);
    EXPECT_TRUE (display.log.contains ("copy to 0")) << display.log.joinIntoString (",");
    source.XsetSelectState (false);
}

TEST_F (XWidgetViewsOnScreen, CtrlDragOntoAnEditPageMerges)
{
    auto* offline = makeModel<XControlDialComponent> (112000, 80, 100);
    offline->dialType = 1;
    putOffline (*offline, 1, 0);
    auto* target = makeModel<XControlDialComponent> (112000, 80, 100);
    ASSERT_TRUE (target->XaddDSPParameter (binding (1, 5)));
    auto& source = place<XGUIControlDialComponent> (*offline, XGUI_MODE_OPERATE, { 20, 20, 80, 100 });
    auto& page = place<XGUIControlDialComponent> (*target, XGUI_MODE_EDIT, { 400, 20, 80, 100 });
    show();

    // Ctrl-drag the operate control onto the edit page's control: the cover turns green, then merges.
    xdo ("mousemove " + at (source, 40, 40) + " keydown ctrl mousedown 1", 100);

    for (int step = 1; step <= 8; ++step)
        xdo ("mousemove " + at (page, 40 - (8 - step) * 45, 50), 60);

    xdo ("mousemove " + at (page, 40, 50), 300);
    auto screen = XScreenCapture::XcaptureScreen();
    ASSERT_TRUE (screen.isValid());
    // The drag's picture (opaque without a compositor) hangs from the pointer
    // over the page's lower part: the cover shows above it.
    const auto probe = page.localPointToGlobal (juce::Point<int> (40, 4));
    const auto colour = screen.getPixelAt (probe.x, probe.y);
    save (screen.getClippedImage (host.getScreenBounds()), "widget_drop_hover.png");
    EXPECT_GT (colour.getGreen(), colour.getRed() + 40) << colour.toDisplayString (true);
    EXPECT_GT (colour.getGreen(), colour.getBlue() + 40) << colour.toDisplayString (true);

    xdo ("mouseup 1 keyup ctrl", 400);
    EXPECT_EQ (target->parameterIDs.size(), 2);
}
