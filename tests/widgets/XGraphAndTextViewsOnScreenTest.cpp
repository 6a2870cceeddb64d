// A graph, a text box, a control-logic text box and a script editor in a
// real window on the test's own X server, worked through xdotool: a band
// thumb and its bandwidth handle dragged, text typed into both text boxes and
// a script typed and submitted online. The screenshots go to
// KAVREL_GALLERY_DIR (or the temporary folder); so do the gallery pictures
// of the last test, painted without a window.

#include "XGraphViewTestSupport.h"

#include "XOnScreenSteps.h"
#include "XScreenCapture.h"

#include <gui/controls/XGUIControlCTLTextBoxComponent.h>
#include <gui/controls/XGUIControlCTLTextEditorComponent.h>
#include <gui/controls/XGUIControlTextBoxComponent.h>
#include <model/widgets/XControlTextBoxComponent.h>

#include <cstdlib>

namespace
{
    struct XGraphAndTextViewsOnScreen : public XGraphViewFixture, public XOnScreenSteps
    {
        static void SetUpTestSuite()
        {
            XignoreXErrorsAsAnApplication();
        }

        XGraphAndTextViewsOnScreen()
        {
            host.setOpaque (true);
            host.setBounds (30, 30, 900, 620);
        }

        ~XGraphAndTextViewsOnScreen() override
        {
            host.removeFromDesktop();
            host.deleteAllChildren();
        }

        struct Host : public juce::Component
        {
            void paint (juce::Graphics& g) override     { g.fillAll (juce::Colours::darkslategrey); }
        };

        template <class View>
        View& place (XBaseObject& model, juce::Rectangle<int> bounds)
        {
            auto* view = makeView<View> (model);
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
            xdo ("mousemove 5 5", 500);
        }

        static juce::File pictures()
        {
            const auto dir = juce::SystemStats::getEnvironmentVariable ("KAVREL_GALLERY_DIR", {});
            auto folder = dir.isNotEmpty() ? juce::File (dir) : juce::File::getSpecialLocation (juce::File::tempDirectory);
            folder.createDirectory();
            return folder;
        }

        static void save (const juce::Image& image, const juce::String& name)
        {
            if (! image.isValid())
                return;

            const auto file = pictures().getChildFile (name);
            file.deleteFile();
            juce::FileOutputStream out (file);

            if (out.openedOk())
                juce::PNGImageFormat().writeImageToStream (image, out);
        }

        /** The host's area of the screen. */
        juce::Image screenshot()
        {
            const auto screen = XScreenCapture::XcaptureScreen();
            return screen.isValid() ? screen.getClippedImage (host.getScreenBounds()) : screen;
        }

        XScreenCapture::XWindowManagerAtoms atoms;
        Host host;
    };
}

TEST_F (XGraphAndTextViewsOnScreen, DragABandAndTypeIntoTextBoxes)
{
    auto& g = graph ({ 0 }, 3);
    peq (g, 0, 0.0, 100, 1.0);
    peq (g, 1, 0.0, 1000, 1.0);
    peq (g, 2, 0.0, 8000, 1.0);
    offline (g);
    auto& graphView = place<XGUIControlGraphComponent> (g, { 10, 10, 600, 300 });

    auto* box = makeModel<XControlTextBoxComponent> (116004, 160, 30);
    putOffline (*box, 2, 0);
    auto& textView = place<XGUIControlTextBoxComponent> (*box, { 640, 20, 160, 30 });

    auto* ctl = makeModel<XControlCTLTextBoxComponent> (116005, 200, 30);
    ctl->valueType = 4;
    ctl->hexOption = 1;
    putOffline (*ctl, 3, 0);
    auto& ctlView = place<XGUIControlCTLTextBoxComponent> (*ctl, { 640, 70, 200, 30 });
    show();

    // The middle band's knob dragged up: the gain rises and the curve follows.
    auto* thumb = graphView.xgetThumb (0, 1);
    ASSERT_NE (thumb, nullptr);
    const double before = graphView.xgetFinalMagnitude()[254];
    xdo ("mousemove " + at (*thumb, 20, 20) + " mousedown 1", 150);
    xdo ("mousemove_relative -- 0 -20", 150);
    xdo ("mousemove_relative -- 0 -20", 150);
    xdo ("mousemove_relative -- 0 -20", 150);
    xdo ("mouseup 1", 300);
    EXPECT_GT (raw (g, 0, XControlGraphID::XGRAPH_PARAM_GAIN, 1), 100);
    EXPECT_GT (graphView.xgetFinalMagnitude()[254], before + 5.0);
    EXPECT_TRUE (thumb->selected);

    // The right handle dragged outwards widens the band: its Q falls.
    const int bandBefore = raw (g, 0, XControlGraphID::XGRAPH_PARAM_BAND, 1);
    xdo ("mousemove " + at (*thumb, thumb->getWidth() / 2 + thumb->sliderOffset, 20) + " mousedown 1", 150);
    xdo ("mousemove_relative -- 15 0", 150);
    xdo ("mousemove_relative -- 15 0", 150);
    xdo ("mouseup 1", 300);
    EXPECT_LT (raw (g, 0, XControlGraphID::XGRAPH_PARAM_BAND, 1), bandBefore);
    save (screenshot(), "graph_onscreen_drag.png");

    // Typing into the text box: double click, text, Return.
    xdo ("mousemove " + at (textView, 80, 15) + " click --repeat 2 --delay 80 1", 300);
    xdo ("key ctrl+a", 100);
    xdo ("type --delay 30 Lobby", 300);
    xdo ("key Return", 300);
    EXPECT_EQ (box->dspValue.toString(), "Lobby");

    // Hex bytes into the control-logic box.
    xdo ("mousemove " + at (ctlView.xgetTextField(), 60, 15) + " click --repeat 2 --delay 80 1", 300);
    xdo ("key ctrl+a", 100);
    xdo ("type --delay 30 '0a:1b ff'", 300);
    xdo ("key Return", 300);
    ASSERT_NE (ctl->dspValue.getBinaryData(), nullptr);
    EXPECT_EQ (*ctl->dspValue.getBinaryData(), juce::MemoryBlock ("\x0a\x1b\xff", 3));
    EXPECT_EQ (ctlView.xgetTextField().getText(), "0a 1b ff");
    save (screenshot(), "textboxes_onscreen.png");
}

TEST_F (XGraphAndTextViewsOnScreen, TypeAndSubmitAScript)
{
    auto* script = makeModel<XControlCTLTextEditorComponent> (116006, 420, 300);
    EXPECT_TRUE (script->XaddDSPParameter (binding (1)));
    auto& view = place<XGUIControlCTLTextEditorComponent> (*script, { 20, 20, 420, 300 });
    auto& proxy = goLive (view);
    script->onlineReady = true;
    view.XobtainDataFromModel();
    show();
    proxy.values.clear();

    xdo ("mousemove " + at (*view.xgetEditor(), 100, 100) + " click 1", 200);
    xdo ("key ctrl+a", 100);
    xdo ("type --delay 30 'print(42)'", 400);
    EXPECT_TRUE (view.pending);
    EXPECT_TRUE (view.xgetSubmitButton().isEnabled());
    EXPECT_TRUE (proxy.values.empty());
    save (screenshot(), "script_editor_pending.png");

    xdo ("mousemove " + at (view.xgetSubmitButton(), 60, 15) + " click 1", 400);
    EXPECT_EQ (proxy.values.size(), 1u);
    EXPECT_EQ (script->dspValue.toString(), "print(42)");
    EXPECT_FALSE (view.xgetSubmitButton().isEnabled());
}

TEST_F (XGraphAndTextViewsOnScreen, GalleryPictures)
{
    // Parametric bands with a Butterworth high pass and a Bessel low pass, slope 3, one band selected.
    {
        auto& g = graph ({ 0, 5, 6 }, 3, 700, 320);
        peq (g, 0, 9.0, 120, 1.5);
        peq (g, 1, -6.0, 1000, 0.7);
        peq (g, 2, 4.0, 6000, 2.0);
        pass (g, 5, 40, 3, 1);
        pass (g, 6, 15000, 3, 3);
        offline (g);
        auto* v = view (g);
        v->xselectControlThumb (0, 1);
        save (paintView (*v), "graph_peq_hp_lp.png");
    }

    // A designed FIR of 4095 taps: band pass 100 Hz to 5 kHz.
    {
        auto& g = graph ({ 8 }, 10, 700, 320);
        set (g, 8, XControlGraphID::XGRAPH_PARAM_FIXED_1, 0, 1);
        set (g, 8, XControlGraphID::XGRAPH_PARAM_FIXED_2, 0, 1);
        set (g, 8, XControlGraphID::XGRAPH_PARAM_FIXED_3, 0, 100);
        set (g, 8, XControlGraphID::XGRAPH_PARAM_FIXED_4, 0, 5000);
        offline (g);
        save (paintView (*view (g)), "graph_fir_4095.png");
    }

    // Control-logic boxes over the same bytes in hex and in ASCII.
    {
        juce::Image sheet (juce::Image::ARGB, 220, 90, true);
        juce::Graphics gs (sheet);
        gs.fillAll (juce::Colours::darkslategrey);
        int y = 10;

        for (int hexOption : { 1, 2 })
        {
            auto* ctl = makeModel<XControlCTLTextBoxComponent> (116005, 200, 30);
            ctl->valueType = 4;
            ctl->hexOption = hexOption;
            ctl->compTextColourName = "white";
            putOffline (*ctl, 3, 0);
            ctl->dspValue = juce::var (juce::MemoryBlock ("Kavrel", 6));
            auto* v = makeView<XGUIControlCTLTextBoxComponent> (*ctl);
            v->XobtainDataFromModel();
            gs.drawImageAt (paintView (*v), 10, y);
            y += 40;
        }

        save (sheet, "ctl_textbox_hex_ascii.png");
    }

    // The script editor online with an edit pending: Submit pink.
    {
        auto* script = makeModel<XControlCTLTextEditorComponent> (116006, 420, 240);
        EXPECT_TRUE (script->XaddDSPParameter (binding (1)));
        auto* v = makeView<XGUIControlCTLTextEditorComponent> (*script);
        goLive (*v);
        v->xgetDocument().replaceAllContent ("-- level follower\r\nlocal level = 0\r\nfunction onValue (v)\r\n  level = v\r\nend\r\n");
        EXPECT_TRUE (v->pending);
        // The editor takes the document's new lines on its next update.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        save (paintView (*v), "script_editor_submit_pink.png");
    }
}
