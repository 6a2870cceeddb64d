// Pictures of the widget views for a person to look at. Written only when
// KAVREL_GALLERY_DIR names the output folder:
//   KAVREL_GALLERY_DIR=build/test/gallery xvfb-run -a build/test/tests/widgets/test_widgets --gtest_filter='XWidgetGallery.*'

#include "XWidgetViewTestSupport.h"

namespace
{
    struct XWidgetGallery : public XWidgetViewFixture
    {
        juce::File folder() const
        {
            const auto path = juce::SystemStats::getEnvironmentVariable ("KAVREL_GALLERY_DIR", {});
            return path.isEmpty() ? juce::File() : juce::File (path);
        }

        static void write (const juce::Image& image, const juce::File& file)
        {
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            juce::PNGImageFormat().writeImageToStream (image, out);
        }

        /** A sheet of rows x columns cells of w x h on light grey. */
        static juce::Image sheet (int rows, int columns, int w, int h)
        {
            juce::Image image (juce::Image::ARGB, columns * (w + 10) + 10, rows * (h + 10) + 10, true);
            juce::Graphics g (image);
            g.fillAll (juce::Colours::lightgrey);
            return image;
        }

        /** view on the offline value path, as a design without devices has
            it: no offline cover over the picture. */
        template <class View>
        static View* offline (View* view)
        {
            if (view != nullptr)
                view->XconnectOfflineDataValueMode();

            return view;
        }

        static void put (juce::Image& target, const juce::Image& cell, int row, int column, int w, int h)
        {
            juce::Graphics g (target);
            g.drawImageAt (cell, 10 + column * (w + 10), 10 + row * (h + 10));
        }
    };
}

TEST_F (XWidgetGallery, DialsButtonsMetersAndCovers)
{
    const auto dir = folder();

    if (dir == juce::File())
        GTEST_SKIP() << "KAVREL_GALLERY_DIR not set";

    dir.createDirectory();

    // Twelve dial types at the minimum, the middle and the maximum of 0 .. 100.
    {
        const int w = 120, h = 110;
        auto image = sheet (12, 3, w, h);

        for (int type = 1; type <= 12; ++type)
        {
            auto* dial = makeModel<XControlDialComponent> (112000, w, h);
            dial->dialType = type;
            dial->uiMin = 0;
            dial->uiMax = 100;
            dial->uiStep = 1;
            dial->optionLabel = type == 7 ? "Low,Mid,High" : "";
            dial->radioLabel = type == 12 ? "Preset A" : "";
            dial->actionValue = 50;
            dial->compColourName = "slategrey";
            dial->compTextColourName = "white";

            // Bound as in a design, so the value labels have texts to show
            // (the compact dial shows nothing else while not pressed).
            if (type != 12)
                bindWide (*dial);

            auto* view = offline (makeView<XGUIControlDialComponent> (*dial));

            for (int column = 0; column < 3; ++column)
            {
                dial->XupdateNetworkDSPValue (column * 50);
                view->XobtainDataFromModel();
                put (image, paintView (*view), type - 1, column, w, h);
            }
        }

        write (image, dir.getChildFile ("widget_dials.png"));
    }

    // Thirteen button types off, on and pressed.
    {
        const int w = 110, h = 50;
        auto image = sheet (13, 3, w, h);

        for (int type = 1; type <= 13; ++type)
        {
            auto* button = makeModel<XControlButtonComponent> (112005, w, h);
            button->buttonType = type;
            button->uiMin = 0;
            button->uiMax = 1;
            button->actionValue = 1;
            button->offText = "Off";
            button->onText = "On";
            button->compColourName = "royalblue";
            button->offColour = "dimgrey";
            auto* view = offline (makeView<XGUIControlButtonComponent> (*button));

            for (int column = 0; column < 3; ++column)
            {
                button->XupdateNetworkDSPValue (column == 0 ? 0 : 1);
                view->pressed = column == 2;
                view->XobtainDataFromModel();
                put (image, paintView (*view), type - 1, column, w, h);
            }
        }

        write (image, dir.getChildFile ("widget_buttons.png"));
    }

    // Four meter types, each after a peak of 12 fell to 5 of 16 LEDs.
    {
        const int w = 160, h = 200;
        auto image = sheet (1, 4, w, h);

        for (int type = 1; type <= 4; ++type)
        {
            const bool vertical = type == 1 || type == 3;
            auto* meter = makeModel<XControlMeterComponent> (112003, vertical ? 40 : w, vertical ? h : 60);
            meter->meterType = type;
            meter->uiMin = 0;
            meter->uiMax = 160;
            auto* view = offline (makeView<XGUIControlMeterComponent> (*meter));
            meter->XupdateNetworkDSPValue (120);
            view->XcontrolComponentValueChangedHandler (meter);
            paintView (*view);
            meter->XupdateNetworkDSPValue (50);
            view->XcontrolComponentValueChangedHandler (meter);
            view->peak = 12;      // as a peak of 12 LEDs leaves it (the view is off screen here)
            put (image, paintView (*view), 0, type - 1, w, h);
        }

        write (image, dir.getChildFile ("widget_meters.png"));
    }

    // The offline cover over a knob, and an LED lit and unlit.
    {
        auto* dial = makeModel<XControlDialComponent> (112000, 80, 100);
        dial->dialType = 1;
        dial->uiMin = 0;
        dial->uiMax = 100;
        dial->valuePathMode = 1;
        dial->onlineReady = false;
        auto* view = makeView<XGUIControlDialComponent> (*dial);
        auto image = sheet (1, 3, 80, 100);
        put (image, paintView (*view), 0, 0, 80, 100);

        for (int lit = 0; lit < 2; ++lit)
        {
            auto* led = makeModel<XControlLedComponent> (112006, 80, 30);
            led->threshold = 5;
            led->uiMin = 0;
            led->uiMax = 10;
            auto* ledView = offline (makeView<XGUIControlLedComponent> (*led));
            led->XupdateNetworkDSPValue (lit * 10);
            ledView->XcontrolComponentValueChangedHandler (led);
            put (image, paintView (*ledView), 0, 1 + lit, 80, 100);
        }

        write (image, dir.getChildFile ("widget_offline_and_leds.png"));
    }
}
