// Every expanded module panel painted as the module window shows it, for one
// and for four channels, into "panel-gallery" beside the test program: one PNG
// per panel and count, to be looked at. The test itself checks what a picture
// cannot hide, at those counts and at the most channels the module allows:
// every control and label of the expanded page has its view, at the model's
// place, inside the page, shows its captions whole in the typeface the
// application draws them with, and (when painted) paints something other than
// the page's background.

#include "XModulePanelTestSupport.h"

#include <gui/controls/XGUIControlDialComponent.h>
#include <gui/controls/XGUIControlGraphComponent.h>
#include <gui/controls/XGUIControlMeterComponent.h>
#include <gui/controls/XControlComboBox.h>
#include <gui/controls/XValueTextFit.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/twins/XGUIComponent.h>
#include <gui/windows/XScrollWindow.h>
#include <model/component/XSizableComponent.h>
#include <model/widgets/XControlButtonComponent.h>
#include <model/widgets/XControlDialComponent.h>
#include <model/widgets/XControlGraphComponent.h>

#include <algorithm>

namespace
{
    using namespace XModulePanelCatalogue;

    /** Whether area of the picture holds a pixel that differs from background.
        The pixels are read through one view of the picture: a view per pixel
        (Image::getPixelAt) made the scans of the 400 pictures a good part of
        the test's time. */
    bool galleryPaintsSomething (const juce::Image::BitmapData& pixels, juce::Rectangle<int> area, juce::Colour background)
    {
        area = area.getIntersection ({ pixels.width, pixels.height });

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (pixels.getPixelColour (x, y) != background)
                    return true;

        return false;
    }
}

namespace
{
    /** The most channels any module of the panel allows. */
    int galleryMostChannels (const std::vector<KavrelObjectID>& members, const juce::String& name)
    {
        Modules one (members, 1, bandsOf (name));
        int most = 1;

        for (auto* module : one.handed)
            most = juce::jmax (most, maximumChannels (*module));

        return most;
    }

    /** The texts of a view that its box cuts, as the report names them. */
    juce::StringArray galleryCutTexts (const XGUISizableComponent& view)
    {
        juce::StringArray cut;

        for (const auto& drawn : view.XgetDrawnTexts())
            if (! drawn.XfitsWhole())
                cut.add ("\"" + drawn.text + "\" (" + juce::String (drawn.font.getStringWidthFloat (drawn.text), 1) + " px at "
                         + juce::String (drawn.font.getHeight(), 1) + ") is cut in " + drawn.box.toString());

        return cut;
    }

    /** The choices of the view's option boxes that their boxes would cut. */
    juce::StringArray galleryCutChoices (const juce::Component& view)
    {
        juce::StringArray cut;

        for (auto* child : view.getChildren())
        {
            auto* box = dynamic_cast<XControlComboBox*> (child);

            if (box == nullptr)
            {
                cut.addArray (galleryCutChoices (*child));
                continue;
            }

            for (auto* part : box->getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (part))
                    for (int i = 0; i < box->getNumItems(); ++i)
                        if (label->getFont().getStringWidthFloat (box->getItemText (i)) > XValueTextFit::XtextWidthOf (*label) + 0.5f)
                            cut.add ("choice \"" + box->getItemText (i) + "\" is cut in " + label->getBounds().toString());
        }

        return cut;
    }
}

namespace
{
    /** The least font height a panel's text is read at: below it a value or a
        choice, fitted to its box, reads as a smudge 5 px high. */
    constexpr float C_galleryLeastReadable = 9.0f;

    /** The labels (value boxes, option boxes) and drawn texts of the view
        that show a text below the readable height. */
    juce::StringArray gallerySmallTexts (const juce::Component& view)
    {
        juce::StringArray small;

        if (auto* sizable = dynamic_cast<const XGUISizableComponent*> (&view))
            for (const auto& drawn : sizable->XgetDrawnTexts())
                if (drawn.text.trim().isNotEmpty() && drawn.font.getHeight() < C_galleryLeastReadable)
                    small.add ("\"" + drawn.text + "\" is drawn " + juce::String (drawn.font.getHeight(), 1) + " px high");

        for (auto* child : view.getChildren())
        {
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->isVisible())
            {
                if (label->getText().trim().isNotEmpty() && label->getFont().getHeight() < C_galleryLeastReadable)
                    small.add ("\"" + label->getText() + "\" is shown " + juce::String (label->getFont().getHeight(), 1) + " px high");

                continue;
            }

            small.addArray (gallerySmallTexts (*child));
        }

        return small;
    }

    /** What the gallery found in its share of the panels. */
    struct XGalleryShare
    {
        juce::StringArray faults;
        int pictures = 0, largest = 0;
    };

    /** Paints and checks every part-th of parts panels (by name order), so
        that the gallery can run as shards of one size. */
    XGalleryShare galleryPanels (int part, int parts)
    {
        XGalleryShare share;
        auto& faults = share.faults;
        auto& pictures = share.pictures;
        auto& largest = share.largest;

        // The texts are measured in the typeface the application draws with.
        XLookAndFeel look;
        look.XpickPerferredFonts();
        juce::LookAndFeel::setDefaultLookAndFeel (&look);

        const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("panel-gallery");
        folder.createDirectory();
        const auto kinds = catalogueKinds();
        int index = 0;

        for (const auto& name : panelNames (kinds))
        {
            if (index++ % parts != part)
                continue;

            const auto members = membersOf (name, kinds);

            if (members.empty())
                continue;

            const int most = galleryMostChannels (members, name);
            largest = juce::jmax (largest, most);

            for (const int channels : { 1, 4, most })
            {
                // Painted at one and four channels; the most is checked for its
                // layout only, its pages being many strips long.
                const bool painted = channels <= 4;

                if (! painted && most <= 4)
                    continue;

                Modules modules (members, channels, bandsOf (name));
                auto page = std::unique_ptr<XExpandableControlPanelContainer> (dynamic_cast<XExpandableControlPanelContainer*> (
                    XBaseObject::XcreateObject (XExpandableControlPanelContainer::C_objectID, nullptr, nullptr)));
                const auto resource = XExpandableControlPanelContainer::C_templatePrefix + name + XExpandableControlPanelContainer::C_templateSuffix;

                if (page == nullptr || ! page->XloadContainerXMLFromResource (resource.toRawUTF8()))
                {
                    faults.add (name + ": no panel");
                    break;
                }

                expandFor (*page, modules.handed);
                std::unique_ptr<XControlDisplay> display (dynamic_cast<XControlDisplay*> (page->XcreateControlDisplay (nullptr)));

                if (display == nullptr)
                {
                    faults.add (name + ": no display");
                    break;
                }

                display->setBounds (0, 0, page->containerWidth, page->containerHeight);
                display->XinstantiateContainerGUIComponent();
                juce::Image image;
                std::unique_ptr<juce::Image::BitmapData> pixels;
                juce::Colour background;

                if (painted)
                {
                    image = display->createComponentSnapshot (display->getLocalBounds(), false);
                    pixels = std::make_unique<juce::Image::BitmapData> (image, juce::Image::BitmapData::readOnly);
                    background = pixels->getPixelColour (1, 1);
                }

                for (auto* child : page->children)
                {
                    auto* placed = dynamic_cast<XSizableComponent*> (child);
                    auto* twin = dynamic_cast<XGUISizableComponent*> (display->XgetTwinOf (child->componentID));
                    const auto what = name + " (" + juce::String (channels) + "): " + describe (*child) + " ";

                    if (twin == nullptr)
                    {
                        faults.add (what + "has no view");
                        continue;
                    }

                    const juce::Rectangle<int> area (placed->compX, placed->compY, placed->compWidth, placed->compHeight);

                    if (twin->getBounds() != area)
                        faults.add (what + "is drawn at " + twin->getBounds().toString() + ", not " + area.toString());

                    if (! display->getLocalBounds().contains (area))
                        faults.add (what + "lies outside the page");

                    for (const auto& cut : galleryCutTexts (*twin))
                        faults.add (what + cut);

                    for (const auto& cut : galleryCutChoices (*twin))
                        faults.add (what + cut);

                    for (const auto& small : gallerySmallTexts (*twin))
                        faults.add (what + small);

                    if (painted && ! galleryPaintsSomething (*pixels, area, background))
                        faults.add (what + "paints nothing");
                }

                if (! painted)
                    continue;

                pixels.reset();
                auto file = folder.getChildFile (name + "_" + juce::String (channels) + ".png");
                file.deleteFile();
                juce::FileOutputStream out (file);

                if (out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out))
                    ++pictures;
            }
        }

        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        return share;
    }
}

// Two halves of the panels, every other one, so that the shards share the work.
TEST (XModulePanelGallery, EveryPanelShowsEachOfItsControlsAndTextsWholeForOneFourAndTheMostChannels)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);
    const auto share = galleryPanels (0, 2);
    EXPECT_GT (share.pictures, 200);
    EXPECT_GE (share.largest, 32);
    EXPECT_EQ (share.faults.joinIntoString ("\n"), juce::String());
}

TEST (XModulePanelGallery, EveryOtherPanelShowsEachOfItsControlsAndTextsWholeForOneFourAndTheMostChannels)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);
    const auto share = galleryPanels (1, 2);
    EXPECT_GT (share.pictures, 200);
    EXPECT_GE (share.largest, 32);
    EXPECT_EQ (share.faults.joinIntoString ("\n"), juce::String());
}

TEST (XModulePanelGallery, TheCrossoversTheWholeMatrixAndAnEightChannelEqualizerOpenAsWideAsAFullHDWorkspaceHoldsAndA31BandEqualizerAsTheScreen)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    // A 1920 px screen less its two side panels (250 px each, as the console
    // lays them out) holds the schematic's window maximised, 4 px inside it;
    // a module's window keeps 4 px inside that and is its page 4 px wider,
    // and a scroll bar's wider still where the page is taller than the 900 px
    // the room has below the bars.
    constexpr int room = 1920 - 2 * 250 - 4 - 4, frame = 4, roomHeight = 900;
    struct Case { const char* code; int channels, bands; };
    const Case cases[] = { { "XOVER2_0", 1, 0 }, { "XOVER3_0", 1, 0 }, { "XOVER4_0", 1, 0 },
                           { "MatrixM0", 16, 0 }, { "PEQ____0", 8, 8 }, { "DEQ____0", 8, 4 } };

    for (const auto& c : cases)
    {
        XGraphPanel panel (c.code, c.bands, c.channels);
        ASSERT_NE (panel.display, nullptr) << c.code;
        const auto& page = panel.page;

        const int bar = page->containerHeight > roomHeight ? XScrollWindow::C_scrollBarThickness : 0;
        EXPECT_LE (page->containerWidth + frame + bar, room) << c.code << " at " << c.channels << " channels";

        // An equalizer's channel is one strip of its band controls with its
        // graph beside them, 330 px under the title: not a graph over the
        // bands, 600 px a channel and two thirds of its width empty.
        if (c.bands > 0)
            EXPECT_LE (page->containerHeight, 44 + c.channels * 330 + 10) << c.code;
    }

    // A graphic equalizer's 31 bands, a fader each under its graph, fit the
    // screen's own width with the window's frame and scroll bar.
    for (const char* code : { "GEQ____0", "AGEQ___0", "AGEQCAL0" })
    {
        XGraphPanel panel (code, 31, 4);
        ASSERT_NE (panel.display, nullptr) << code;
        EXPECT_LE (panel.page->containerWidth + frame + XScrollWindow::C_scrollBarThickness, 1920 - 2 * frame) << code;
    }
}

TEST (XModulePanelGallery, AMeterShowsItsReadingWholeWhereItHasTheRoomAndNoneWhereItHasNot)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    // The XLR wall plate's 50 px level meter reads its minimum whole; a peak
    // meter's 20 px shows its LEDs alone, not "-..." or a 6 px smudge.
    struct Case { const char* code; bool reads; };

    for (const auto& c : { Case { "VEK_XLR0", true }, Case { "PKMtr__0", false } })
    {
        XGraphPanel panel (c.code, 0, 1);
        ASSERT_NE (panel.display, nullptr) << c.code;
        int meters = 0;

        for (auto* child : panel.page->children)
        {
            auto* meter = dynamic_cast<XGUIControlMeterComponent*> (panel.display->XgetTwinOf (child->componentID));

            if (meter == nullptr)
                continue;

            ++meters;
            const auto texts = meter->XgetDrawnTexts();
            ASSERT_EQ (texts.size(), 1u) << c.code;
            EXPECT_EQ (texts[0].text.isNotEmpty(), c.reads) << c.code << ": \"" << texts[0].text << "\"";
            EXPECT_TRUE (texts[0].XfitsWhole()) << c.code;

            if (c.reads)
                EXPECT_GE (texts[0].font.getHeight(), XValueTextFit::C_readableHeight) << c.code;
        }

        EXPECT_GT (meters, 0) << c.code;
    }
}

TEST (XModulePanelGallery, AWallPlatesSwitchesSayWhetherTheyAreOnOrOff)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    // Phantom power and the logic output of each channel of the three wall
    // plates, switched as a user clicks them: the off and the on button are
    // drawn otherwise, as every other switch of the panels says its state.
    for (const char* code : { "VEK_XLR0", "VEK_BT_0", "VEK_USB0" })
    {
        XGraphPanel panel (code, 0, 2);
        ASSERT_NE (panel.display, nullptr) << code;
        int switches = 0;

        for (auto* child : panel.page->children)
        {
            auto* button = dynamic_cast<XControlButtonComponent*> (child);
            auto* view = button != nullptr ? dynamic_cast<juce::Component*> (panel.display->XgetTwinOf (child->componentID)) : nullptr;

            if (view == nullptr || button->buttonType < 4 || button->buttonType == 7 || button->buttonType == 9)
                continue;

            ++switches;
            button->XupdateNetworkDSPValue (0);
            const auto off = view->createComponentSnapshot (view->getLocalBounds(), false);
            button->XupdateNetworkDSPValue (1);
            const auto on = view->createComponentSnapshot (view->getLocalBounds(), false);
            button->XupdateNetworkDSPValue (0);

            EXPECT_GT (differingPixels (off, on), 40) << code << ": \"" << button->offText << "\" looks the same on and off";
            EXPECT_NE (button->offText, button->onText) << code;

            if (switches == 1 && juce::String (code) == "VEK_XLR0")
            {
                EXPECT_TRUE (saveGalleryPicture ("VEK_XLR0_phantom_off.png", off));
                EXPECT_TRUE (saveGalleryPicture ("VEK_XLR0_phantom_on.png", on));
            }
        }

        EXPECT_EQ (switches, 4) << code;
    }
}

TEST (XModulePanelGallery, TheEqualizersGraphFollowsTheBandGainSetOnItsFader)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    Modules modules (membersOf ("PEQ____0", catalogueKinds()), 1, 1);
    ASSERT_FALSE (modules.handed.isEmpty());
    auto page = std::unique_ptr<XExpandableControlPanelContainer> (dynamic_cast<XExpandableControlPanelContainer*> (
        XBaseObject::XcreateObject (XExpandableControlPanelContainer::C_objectID, nullptr, nullptr)));
    ASSERT_NE (page, nullptr);
    ASSERT_TRUE (page->XloadContainerXMLFromResource ("Kavrel_PEQ____0_xml"));
    expandFor (*page, modules.handed);

    XControlGraphComponent* graph = nullptr;
    XControlBaseComponent* fader = nullptr;

    for (auto* child : page->children)
    {
        if (auto* found = dynamic_cast<XControlGraphComponent*> (child))
            graph = found;
        else if (auto* control = dynamic_cast<XControlBaseComponent*> (child);
                 control != nullptr && fader == nullptr && ! control->parameterIDs.isEmpty())
            if (auto* binding = dynamic_cast<XDSPKavrelParameterID*> (control->parameterIDs.getFirst());
                binding != nullptr && binding->XgetDSPParamID() == 0 && binding->XgetDSPAuxID() == 0)
                fader = control;
    }

    ASSERT_NE (graph, nullptr);
    ASSERT_NE (fader, nullptr);

    std::unique_ptr<XControlDisplay> display (dynamic_cast<XControlDisplay*> (page->XcreateControlDisplay (nullptr)));
    ASSERT_NE (display, nullptr);
    display->setBounds (0, 0, page->containerWidth, page->containerHeight);
    display->XinstantiateContainerGUIComponent();
    auto* view = dynamic_cast<juce::Component*> (display->XgetTwinOf (graph->componentID));
    ASSERT_NE (view, nullptr);
    const auto flat = view->createComponentSnapshot (view->getLocalBounds(), false);

    // Band 1's gain to 12.0 dB on its control, as a user sets it offline.
    fader->XupdateNetworkDSPValue (120);
    EXPECT_EQ (graph->XgetGraphRole (0, 0).bands.at (0).value, 120);
    const auto raised = view->createComponentSnapshot (view->getLocalBounds(), false);

    // The curve left the 0 dB line: the plot is painted otherwise.
    const juce::Image::BitmapData before (flat, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData after (raised, juce::Image::BitmapData::readOnly);
    int changed = 0;

    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x)
            if (before.getPixelColour (x, y) != after.getPixelColour (x, y))
                ++changed;

    EXPECT_GT (changed, 100);

    EXPECT_TRUE (saveGalleryPicture ("PEQ____0_band_gain.png", raised));
}

namespace
{
    /** One value set on the chosen channel: aux (band) and parameter id. */
    struct XGraphValue { int aux, parameter, raw; };

    /** What the channel's graph of type must show at frequency. */
    struct XGraphPoint { double frequency, magnitude, tolerance; bool phase = false; };

    struct XGraphCase
    {
        const char* code;
        int bands;
        int type;
        std::vector<XGraphValue> values;
        std::vector<XGraphPoint> points;
    };

    double graphAt (XGUIControlGraphComponent& view, int type, const XGraphPoint& point)
    {
        double magnitude = 0.0, phase = 0.0;
        view.xresponseAt (type, point.frequency, magnitude, phase);
        return point.phase ? std::abs (phase) : magnitude;
    }

    constexpr double halfTurn = 3.141592653589793;
}

TEST (XModulePanelGallery, EachChannelsGraphShowsTheResponseOfTheValuesSetOnThatChannel)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);
    constexpr int chosen = 2;

    // Values are raw: gains in 0.1 dB, Q in 0.01, phase in 0.1 degree. Filter
    // types are the modules' own numbers (0 Butterworth, 1 Linkwitz-Riley);
    // the band type 1 is a low shelf, 2 a high shelf, 3 a notch.
    const XGraphCase cases[] = {
        { "HSF____0", 8, 1, { { 0, 0, 60 }, { 0, 1, 1000 }, { 0, 2, 71 } },
          { { 20000.0, 6.0, 0.2 }, { 20.0, 0.0, 0.1 } } },
        { "LSF____0", 8, 2, { { 0, 0, -60 }, { 0, 1, 1000 }, { 0, 2, 71 } },
          { { 20.0, -6.0, 0.2 }, { 20000.0, 0.0, 0.1 } } },
        { "HPF24__0", 8, 5, { { 0, 0, 1000 }, { 0, 1, 1 }, { 0, 2, 0 } },
          { { 1000.0, -3.01, 0.1 }, { 20000.0, 0.0, 0.1 }, { 100.0, -40.0, 1.0 } } },
        { "HPF48__0", 8, 5, { { 0, 0, 500 }, { 0, 1, 3 }, { 0, 2, 0 } },
          { { 500.0, -3.01, 0.1 }, { 20000.0, 0.0, 0.1 } } },
        { "LPF24__0", 8, 6, { { 0, 0, 2000 }, { 0, 1, 1 }, { 0, 2, 1 } },
          { { 2000.0, -6.02, 0.1 }, { 20.0, 0.0, 0.1 } } },
        { "LPF48__0", 8, 6, { { 0, 0, 4000 }, { 0, 1, 3 }, { 0, 2, 0 } },
          { { 4000.0, -3.01, 0.1 }, { 20.0, 0.0, 0.1 } } },
        { "APF2___0", 8, 4, { { 0, 0, 2000 }, { 0, 1, 200 } },
          // Its modelled poles lie inside the unit circle: near half a turn at f0.
          { { 2000.0, halfTurn, 0.35, true }, { 200.0, 0.0, 0.35, true }, { 2000.0, 0.0, 0.01 }, { 200.0, 0.0, 0.01 } } },
        { "APF2SP_0", 8, 3, { { 0, 0, 1500 }, { 0, 1, 900 } },
          { { 1500.0, halfTurn / 2.0, 0.02, true }, { 1500.0, 0.0, 0.01 } } },
        { "BPF____0", 8, 4, { { 0, 0, 1000 }, { 0, 1, 200 }, { 0, 2, 60 } },
          { { 1000.0, 6.0, 0.1 }, { 100.0, -20.0, 10.0 }, { 10000.0, -20.0, 10.0 } } },
        { "Notch__0", 8, 4, { { 0, 0, 1000 }, { 0, 1, 1000 }, { 0, 2, 300 } },
          { { 1000.0, -30.0, 0.1 }, { 100.0, 0.0, 0.1 }, { 10000.0, 0.0, 0.1 } } },
        { "PEQ____0", 2, 0, { { 0, 0, 150 }, { 0, 1, 1000 }, { 0, 2, 100 } },
          { { 1000.0, 15.0, 0.1 } } },
        { "PEQ____0", 2, 0, { { 1, 4, 2 }, { 1, 0, 90 }, { 1, 1, 2000 }, { 1, 2, 71 } },
          { { 20000.0, 9.0, 0.2 }, { 20.0, 0.0, 0.1 } } },
        { "PEQ____0", 2, 0, { { 0, 4, 1 }, { 0, 0, -120 }, { 0, 1, 200 }, { 0, 2, 71 } },
          { { 20.0, -12.0, 0.3 }, { 20000.0, 0.0, 0.1 } } },
        { "PEQ____0", 2, 0, { { 0, 4, 3 }, { 0, 1, 3000 }, { 0, 2, 200 } },
          { { 2990.0, -37.5, 1.0 }, { 20.0, 0.0, 0.1 } } },
        // The FIR filter of the longest length (4095 taps): a high pass, whose
        // windowed sinc is half the amplitude at its cut-off.
        { "FIR____0", 10, 8, { { 0, 0, 1 }, { 0, 1, 2000 } },
          { { 2000.0, -6.02, 0.1 }, { 20000.0, 0.0, 0.1 }, { 1000.0, -100.0, 50.0 } } },
        // The FIR filter's level lifts or lowers its whole curve.
        { "FIR____0", 10, 8, { { 0, 0, 1 }, { 0, 1, 2000 }, { 0, 2, -60 } },
          { { 20000.0, -6.0, 0.1 }, { 2000.0, -12.02, 0.1 } } },
        // A crossover's low band (its strip's first graph): the band's gain,
        // its polarity (half a turn far below a 20 kHz crossing) and its mute.
        { "XOVER3_0", 8, 6, { { 0, 0, 500 }, { 0, 6, -60 } },
          { { 20.0, -6.0, 0.1 }, { 500.0, -12.02, 0.1 } } },
        { "XOVER3_0", 8, 6, { { 0, 0, 20000 }, { 0, 7, 1 } },
          { { 20.0, halfTurn, 0.02, true }, { 20.0, 0.0, 0.1 } } },
        { "XOVER3_0", 8, 6, { { 0, 8, 1 } },
          { { 20.0, -200.0, 0.1 }, { 2000.0, -200.0, 0.1 } } },
        { "GEQ____0", 31, 7, { { 17, 0, 120 } },
          { { 1000.0, 12.0, 0.1 }, { 20.0, 0.0, 0.1 } } },
        { "AGEQ___0", 31, 7, { { 17, 0, -90 } },
          { { 1000.0, -9.0, 0.1 }, { 20000.0, 0.0, 0.1 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.code);
        XGraphPanel panel (c.code, c.bands);
        ASSERT_NE (panel.display, nullptr);
        auto* module = panel.modules.handed.getFirst();
        auto* view = panel.viewOf (chosen);
        auto* other = panel.viewOf (0);
        ASSERT_NE (view, nullptr);
        ASSERT_NE (other, nullptr);

        std::vector<double> before;

        for (const auto& point : c.points)
            before.push_back (graphAt (*other, c.type, point));

        // Typed into the channel's controls: the module's values, offline.
        for (const auto& v : c.values)
            ASSERT_TRUE (module->XsetCurrentValue (0, (juce::uint8) chosen, (juce::uint8) v.aux, (juce::uint8) v.parameter, v.raw));

        for (size_t p = 0; p < c.points.size(); ++p)
        {
            const auto& point = c.points[p];
            EXPECT_NEAR (graphAt (*view, c.type, point), point.magnitude, point.tolerance) << point.frequency << " Hz";
            EXPECT_EQ (graphAt (*other, c.type, point), before[p]) << "channel 1 at " << point.frequency << " Hz";
        }
    }
}

TEST (XModulePanelGallery, ACrossoversChannelDrawsEachOfItsBands)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    XGraphPanel panel ("XOVER3_0", 8);
    ASSERT_NE (panel.display, nullptr);

    // Channel c's band graphs, low to high, by their place on the page.
    auto bandsOf = [&panel] (int channel)
    {
        std::vector<XControlGraphComponent*> found;

        for (auto* child : panel.page->children)
            if (auto* graph = dynamic_cast<XControlGraphComponent*> (child))
                if (graph->parameterIDs.getFirst()->XgetDSPChannelID() == channel)
                    found.push_back (graph);

        std::stable_sort (found.begin(), found.end(), [] (auto* a, auto* b) { return a->compX < b->compX; });
        return found;
    };

    auto at = [&panel] (XControlGraphComponent* graph, double frequency)
    {
        auto* view = dynamic_cast<XGUIControlGraphComponent*> (panel.display->XgetTwinOf (graph->componentID));
        double sum = 0.0, magnitude = 0.0, phase = 0.0;

        for (int type : { 5, 6 })
            if (view != nullptr && graph->graphIDs[(size_t) type] != nullptr && view->xresponseAt (type, frequency, magnitude, phase))
                sum += magnitude;

        return sum;
    };

    const auto second = bandsOf (2), first = bandsOf (0);
    ASSERT_EQ (second.size(), 3u);
    ASSERT_EQ (first.size(), 3u);
    const double firstBefore = at (first[0], 500.0);

    // Linkwitz-Riley (the module's default) crossings at 500 Hz and 5 kHz.
    auto* module = panel.modules.handed.getFirst();
    ASSERT_TRUE (module->XsetCurrentValue (0, 2, 0, 0, 500));
    ASSERT_TRUE (module->XsetCurrentValue (0, 2, 0, 3, 5000));

    EXPECT_NEAR (at (second[0], 500.0), -6.02, 0.1);
    EXPECT_NEAR (at (second[0], 20.0), 0.0, 0.1);
    EXPECT_NEAR (at (second[1], 500.0), -6.02, 0.1);
    EXPECT_NEAR (at (second[1], 5000.0), -6.02, 0.1);
    EXPECT_LT (at (second[1], 20.0), -60.0);
    EXPECT_NEAR (at (second[2], 5000.0), -6.02, 0.1);
    EXPECT_NEAR (at (second[2], 20000.0), 0.0, 0.1);
    EXPECT_EQ (at (first[0], 500.0), firstBefore);

    // The middle band's gain counts once, though two filters shape it; the
    // high band's mute silences it.
    const double middle = at (second[1], 1581.0);
    ASSERT_TRUE (module->XsetCurrentValue (0, 2, 0, 9, 30));
    EXPECT_NEAR (at (second[1], 1581.0) - middle, 3.0, 0.001);
    ASSERT_TRUE (module->XsetCurrentValue (0, 2, 0, 14, 1));
    EXPECT_LT (at (second[2], 20000.0), -150.0);
    EXPECT_NEAR (at (second[1], 1581.0) - middle, 3.0, 0.001);
}

TEST (XModulePanelGallery, TheCustomFIRsGraphDrawsTheModulesCoefficients)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    // One graph for the module, whose coefficients all its channels share.
    XGraphPanel panel ("CUSTFIR0", 1);
    ASSERT_NE (panel.display, nullptr);
    auto* view = panel.viewOf (255);
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (panel.viewOf (0), nullptr);

    // Two taps of 0.5, big-endian: an average, 3 dB down at a quarter of 48 kHz.
    const unsigned char half[] = { 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00 };
    ASSERT_TRUE (panel.modules.handed.getFirst()->XsetCurrentValue (0, 255, 0, 6, juce::var (juce::MemoryBlock (half, sizeof (half)))));

    double magnitude = 0.0, phase = 0.0;
    ASSERT_TRUE (view->xresponseAt (9, 12000.0, magnitude, phase));
    EXPECT_NEAR (magnitude, -3.01, 0.01);
    view->xresponseAt (9, 20.0, magnitude, phase);
    EXPECT_NEAR (magnitude, 0.0, 0.01);
}

TEST (XModulePanelGallery, AThumbSitsAtItsChannelsValuesAndWritesThem)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    // The high pass's default 80 Hz, where its thumb sits.
    XGraphPanel filter ("HPF24__0", 8);
    ASSERT_NE (filter.display, nullptr);
    auto* view = filter.viewOf (1);
    ASSERT_NE (view, nullptr);
    ASSERT_NE (view->xgetThumb (5, 0), nullptr);
    EXPECT_EQ (view->xgetThumb (5, 0)->posX, view->xfrequencyToX (80.0));

    // A typed frequency moves it; a dragged one reaches the channel's control.
    ASSERT_TRUE (filter.modules.handed.getFirst()->XsetCurrentValue (0, 1, 0, 0, 2000));
    EXPECT_EQ (view->xgetThumb (5, 0)->posX, view->xfrequencyToX (2000.0));
    filter.graphOf (1)->XupdateGraphNetworkDSPValue (5, XControlGraphID::XGRAPH_PARAM_FREQUENCY, 0, 300);
    juce::var stored;
    ASSERT_TRUE (filter.modules.handed.getFirst()->XgetCurrentValue (0, 1, 0, 0, stored));
    EXPECT_EQ ((int) stored, 300);
    ASSERT_TRUE (filter.modules.handed.getFirst()->XgetCurrentValue (0, 0, 0, 0, stored));
    EXPECT_EQ ((int) stored, 80);

    // The equalizer's band 2 on channel 3: its thumb at the band's gain and
    // frequency, and a raised Q narrows the drawn band.
    XGraphPanel equalizer ("PEQ____0", 2);
    ASSERT_NE (equalizer.display, nullptr);
    auto* module = equalizer.modules.handed.getFirst();
    auto* bands = equalizer.viewOf (3);
    ASSERT_NE (bands, nullptr);
    ASSERT_TRUE (module->XsetCurrentValue (0, 3, 1, 0, 100));
    ASSERT_TRUE (module->XsetCurrentValue (0, 3, 1, 1, 500));
    ASSERT_NE (bands->xgetThumb (0, 1), nullptr);
    EXPECT_EQ (bands->xgetThumb (0, 1)->posX, bands->xfrequencyToX (500.0));
    EXPECT_EQ (bands->xgetThumb (0, 1)->posY, (int) bands->xgainToY (10.0));

    // A notch's thumb sits at the bottom of its notch.
    XGraphPanel notch ("Notch__0", 8);
    ASSERT_NE (notch.display, nullptr);
    ASSERT_TRUE (notch.modules.handed.getFirst()->XsetCurrentValue (0, 1, 0, 2, 200));
    auto* notchView = notch.viewOf (1);
    ASSERT_NE (notchView, nullptr);
    ASSERT_NE (notchView->xgetThumb (4, 0), nullptr);
    EXPECT_EQ (notchView->xgetThumb (4, 0)->posY, (int) notchView->xgainToY (-20.0));

    double wide = 0.0, narrow = 0.0, phase = 0.0;
    ASSERT_TRUE (module->XsetCurrentValue (0, 3, 1, 2, 50));
    bands->xresponseAt (0, 1000.0, wide, phase);
    ASSERT_TRUE (module->XsetCurrentValue (0, 3, 1, 2, 400));
    bands->xresponseAt (0, 1000.0, narrow, phase);
    EXPECT_GT (wide, narrow + 3.0);
}

TEST (XModulePanelGallery, AChannelsGraphPaintsTheCurveOfItsValues)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    XGraphPanel panel ("GEQ____0", 31);
    ASSERT_NE (panel.display, nullptr);
    auto* view = panel.viewOf (1);
    auto* other = panel.viewOf (0);
    ASSERT_NE (view, nullptr);
    ASSERT_NE (other, nullptr);
    const auto flat = view->createComponentSnapshot (view->getLocalBounds(), false);
    const auto otherFlat = other->createComponentSnapshot (other->getLocalBounds(), false);

    for (int band : { 10, 17, 23 })
        ASSERT_TRUE (panel.modules.handed.getFirst()->XsetCurrentValue (0, 1, (juce::uint8) band, 0, band == 17 ? -120 : 120));

    const auto shaped = view->createComponentSnapshot (view->getLocalBounds(), false);
    const auto otherAfter = other->createComponentSnapshot (other->getLocalBounds(), false);

    auto differing = [] (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
        int count = 0;

        for (int y = 0; y < pa.height; ++y)
            for (int x = 0; x < pa.width; ++x)
                if (pa.getPixelColour (x, y) != pb.getPixelColour (x, y))
                    ++count;

        return count;
    };

    EXPECT_GT (differing (flat, shaped), 300);
    EXPECT_EQ (differing (otherFlat, otherAfter), 0);

    // Above the 0 dB line at 200 Hz and 4 kHz, below it at 1 kHz.
    const auto& curve = view->xgetFinalMagnitude();
    auto at = [view, &curve] (double f) { return curve[(size_t) (view->xfrequencyToX (f) - XGUIControlGraphComponent::C_plotLeft)]; };
    EXPECT_GT (at (200.0), 10.0);
    EXPECT_LT (at (1000.0), -10.0);
    EXPECT_GT (at (4000.0), 10.0);

    EXPECT_TRUE (saveGalleryPicture ("GEQ____0_channel_2_curve.png", shaped));
}

namespace
{
    struct XValueBox
    {
        XControlDialComponent* model;
        XGUIControlDialComponent* view;
    };

    /** The dials of a panel that show their value in a box of text. */
    std::vector<XValueBox> valueBoxesOf (const XGraphPanel& panel)
    {
        std::vector<XValueBox> found;

        for (auto* child : panel.page->children)
            if (auto* dial = dynamic_cast<XControlDialComponent*> (child))
                if (auto* view = dynamic_cast<XGUIControlDialComponent*> (panel.display->XgetTwinOf (dial->componentID));
                    view != nullptr && view->valueLabel != nullptr)
                    found.push_back ({ dial, view });

        return found;
    }

    /** What is wrong with how box shows its value now, or nothing. */
    juce::String valueBoxFault (const XValueBox& box)
    {
        auto& label = *box.view->valueLabel;
        const auto text = label.getText();
        const float room = XValueTextFit::XtextWidthOf (label);
        const float width = label.getFont().getStringWidthFloat (text);

        if (text.isEmpty())
            return "shows nothing";

        if (width > room)
            return "\"" + text + "\" is " + juce::String (width, 1) + " px wide in a box of " + juce::String (room, 1);

        if (label.getFont().getHeight() < C_galleryLeastReadable)
            return "\"" + text + "\" is drawn " + juce::String (label.getFont().getHeight(), 1) + " px high";

        return {};
    }

    /** Sets the value the first binding of control names, as the module keeps it. */
    bool setModuleValue (XCompilableComponent& module, XControlBaseComponent& control, int raw)
    {
        auto* binding = control.parameterIDs.getFirst();
        return binding != nullptr
                && module.XsetCurrentValue (binding->XgetDSPModType(), binding->XgetDSPChannelID(), binding->XgetDSPAuxID(),
                                            (juce::uint8) binding->XgetDSPParamID(), raw);
    }

    XControlDialComponent* delayUnitSelectorOf (const XGraphPanel& panel)
    {
        for (auto* child : panel.page->children)
            if (auto* dial = dynamic_cast<XControlDialComponent*> (child); dial != nullptr && dial->dialType == 7)
                if (auto* binding = dial->parameterIDs.getFirst(); binding != nullptr && binding->XgetDSPModType() == 6)
                    return dial;

        return nullptr;
    }
}

TEST (XModulePanelGallery, EveryValueBoxShowsTheWidestValueOfItsParameterWhole)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    // Each panel at the ends of each value's range and, for the delays, in
    // each unit its selector offers.
    const std::pair<const char*, int> panels[] = {
        { "D100ms_0", 1 }, { "D2s____0", 1 }, { "LcrMix_0", 1 }, { "Level__0", 1 }, { "PEQ____0", 2 },
        { "GEQ____0", 31 }, { "Comp___0", 1 }, { "MatrixM0", 1 }, { "Limit__0", 1 }, { "HPF24__0", 1 },
    };
    juce::StringArray faults;

    for (const auto& [code, bands] : panels)
    {
        XGraphPanel panel (code, bands);

        if (panel.display == nullptr)
        {
            faults.add (juce::String (code) + ": no panel");
            continue;
        }

        auto* module = panel.modules.handed.getFirst();
        const auto boxes = valueBoxesOf (panel);
        auto* selector = delayUnitSelectorOf (panel);

        if (boxes.empty())
            faults.add (juce::String (code) + ": no value box");

        for (int unit = 0; unit < (selector != nullptr ? 4 : 1); ++unit)
        {
            if (selector != nullptr)
                selector->XupdateNetworkDSPValue (unit);

            for (const auto& box : boxes)
            {
                for (const int raw : { box.view->minimum, box.view->maximum })
                {
                    if (! setModuleValue (*module, *box.model, raw))
                        continue;

                    // Painting writes the value into the box.
                    box.view->createComponentSnapshot (box.view->getLocalBounds(), false);
                    const auto fault = valueBoxFault (box);

                    if (fault.isNotEmpty())
                        faults.add (juce::String (code) + " " + describe (*box.model) + " at " + juce::String (raw) + ": " + fault);
                }
            }
        }

        // The panel at its values' lowest, to be looked at.
        for (const auto& box : boxes)
            setModuleValue (*module, *box.model, box.view->minimum);

        const auto image = panel.display->createComponentSnapshot (panel.display->getLocalBounds(), false);
        EXPECT_TRUE (saveGalleryPicture (juce::String (code) + "_lowest_values.png", image));
    }

    EXPECT_EQ (faults.joinIntoString ("\n"), juce::String());
}

TEST (XModulePanelGallery, TheDelayUnitChangesWhatTheDelaysBoxShowsAndTakesButNotTheDelay)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    XGraphPanel panel ("D100ms_0", 1);
    ASSERT_NE (panel.display, nullptr);
    auto* module = panel.modules.handed.getFirst();
    auto* selector = delayUnitSelectorOf (panel);
    ASSERT_NE (selector, nullptr);

    XValueBox delay { nullptr, nullptr };

    for (const auto& box : valueBoxesOf (panel))
        if (box.model->parameterIDs.getFirst()->XgetDSPChannelID() == 1 && box.model->parameterIDs.getFirst()->XgetDSPParamID() == 0)
            delay = box;

    ASSERT_NE (delay.view, nullptr);
    ASSERT_TRUE (module->XsetCurrentValue (0, 1, 0, 0, 480));

    // What the box reads and what typing 10 into it stores, by unit.
    const struct { int unit; const char* shown; int typedTen; } units[] = {
        { 1, "480samples", 10 },
        { 0, "10.00ms", 480 },
        { 3, "3.430m", 1399 },
        { 2, "11.25ft", 427 },
    };

    for (const auto& u : units)
    {
        SCOPED_TRACE (u.shown);
        selector->XupdateNetworkDSPValue (u.unit);
        ASSERT_TRUE (module->XsetCurrentValue (0, 1, 0, 0, 480));
        delay.view->createComponentSnapshot (delay.view->getLocalBounds(), false);
        EXPECT_EQ (delay.view->valueLabel->getText(), juce::String (u.shown));

        juce::var stored;
        ASSERT_TRUE (module->XgetCurrentValue (0, 1, 0, 0, stored));
        EXPECT_EQ ((int) stored, 480);

        delay.view->valueLabel->setText ("10", juce::sendNotificationSync);
        ASSERT_TRUE (module->XgetCurrentValue (0, 1, 0, 0, stored));
        EXPECT_EQ ((int) stored, u.typedTen);
        delay.view->createComponentSnapshot (delay.view->getLocalBounds(), false);
        EXPECT_EQ (delay.view->valueLabel->getText(), delay.model->XgetDisplayString());
    }

    // The other channels and the selector keep their own values.
    juce::var other;
    ASSERT_TRUE (module->XgetCurrentValue (0, 0, 0, 0, other));
    EXPECT_EQ ((int) other, 0);
}

TEST (XModulePanelGallery, DraggingAValueBoxsNumberChangesItsValueByStepsAndAClickLeavesIt)
{
    XGalleryScope scope;
    ASSERT_TRUE (scope.loaded);

    XGraphPanel panel ("Level__0", 1);
    ASSERT_NE (panel.display, nullptr);
    auto* module = panel.modules.handed.getFirst();

    XValueBox box { nullptr, nullptr };

    for (const auto& found : valueBoxesOf (panel))
        if (found.model->dialType == 4 && found.model->parameterIDs.getFirst()->XgetDSPChannelID() == 2)
            box = found;

    ASSERT_NE (box.view, nullptr);
    auto& label = *box.view->valueLabel;
    const auto range = XValueBoxDrag::Range { box.view->minimum, box.view->maximum, box.view->step };
    ASSERT_GT (range.maximum, range.minimum);
    ASSERT_TRUE (setModuleValue (*module, *box.model, 0));

    auto event = [&label] (float y, float downY, juce::ModifierKeys mods)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 20.0f, y }, mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &label, &label, juce::Time(), { 20.0f, downY },
                                 juce::Time(), 1, y != downY);
    };
    auto stored = [&] { juce::var v; module->XgetCurrentValue (0, 2, 0, 0, v); return (int) v; };
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys fine (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);

    // A press that hardly moves is a click: the value stays.
    box.view->numberDrag.mouseDown (event (10.0f, 10.0f, left));
    box.view->numberDrag.mouseDrag (event (8.0f, 10.0f, left));
    box.view->numberDrag.mouseUp (event (8.0f, 10.0f, left));
    EXPECT_EQ (stored(), 0);

    // Dragged 12 px up with Shift: ten steps up (the first pixels tell it from a click).
    box.view->numberDrag.mouseDown (event (30.0f, 30.0f, fine));
    box.view->numberDrag.mouseDrag (event (18.0f, 30.0f, fine));
    EXPECT_EQ (stored(), 10 * range.step);
    box.view->createComponentSnapshot (box.view->getLocalBounds(), false);
    EXPECT_EQ (label.getText(), box.model->XgetDisplayString());
    box.view->numberDrag.mouseUp (event (18.0f, 30.0f, fine));

    // Down a long way without Shift: the range's bottom, not past it.
    box.view->numberDrag.mouseDown (event (10.0f, 10.0f, left));
    box.view->numberDrag.mouseDrag (event (10.0f + 2.0f * XValueBoxDrag::C_rangePixels, 10.0f, left));
    box.view->numberDrag.mouseUp (event (10.0f + 2.0f * XValueBoxDrag::C_rangePixels, 10.0f, left));
    EXPECT_EQ (stored(), (int) range.minimum);

    // The whole range takes at most C_rangePixels pixels, by whole steps.
    EXPECT_EQ (XValueBoxDrag::XdraggedValue (0, XValueBoxDrag::C_rangePixels, { 0, 96000, 1 }, false), 96000);
    EXPECT_EQ (XValueBoxDrag::XdraggedValue (0, 1, { 0, 96000, 1 }, false), 480);
    EXPECT_EQ (XValueBoxDrag::XdraggedValue (0, 1, { 0, 96000, 1 }, true), 1);
    EXPECT_EQ (XValueBoxDrag::XdraggedValue (-50, 3, { -100, 100, 5 }, false), -35);

    // The box still opens its editor on a double click, and a typed value is taken.
    EXPECT_TRUE (label.isEditableOnDoubleClick());
    label.setText ("-6", juce::sendNotificationSync);
    EXPECT_EQ (stored(), -60);
}
