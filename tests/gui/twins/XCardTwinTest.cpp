/*
 * Puts views on two kinds of model, a device with option-card slots and the physical IO cards, and
 * checks what they show. The fixture loads the card and device definitions from text; build() then
 * makes the device, gives it eight audio inputs of its own and sets a connectivity view on it.
 * After that choose() fills slots through the view's property call, so a change takes the same way
 * as an edit in the property list. The slot tests read back point counts, labels, separator pixels
 * and recorded message boxes. The physical card tests need no build(): they create each card by
 * its ID, set its slot and look at the view made on it.
 */
#include "XWireTestSupport.h"
#include "../XScopedLanguage.h"

#include <gui/schematic/XGUIDSPPhysicalIOCardComponent.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTooltips.h>
#include <gui/twins/XGUICardConnectivityComponent.h>
#include <model/cards/XCardConnectivityComponent.h>
#include <model/cards/XDeviceIOCard.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>

namespace
{
    // A slot is filled by the DESC text of a card, "Analog In 4", while the device's SLOT_TYPE
    // lists cards by NAME, AIN4. Change either here and the matching string in the tests or in the
    // device definition has to follow.
    const char* const xCardTwinBoards =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"600000\" NAME=\"CARD_CUSTOM_MASTER\" DESC=\"Custom\"><IO/></DEFINITION>"
        "<DEFINITION ID=\"600002\" NAME=\"AIN4\" DESC=\"Analog In 4\" CARD_MODULE_ID=\"65505\" NUM_OF_POINTS=\"4\">"
        "<IO G_3_T_4_IN=\"4\"/></DEFINITION>"
        "<DEFINITION ID=\"600003\" NAME=\"AOUT4\" DESC=\"Analog Out 4\" CARD_MODULE_ID=\"65506\">"
        "<IO G_3_T_4_OUT=\"4\"/></DEFINITION>"
        "</LIBRARY></KAVREL>";

    // MASTER_IO_CARD and SLOT_TYPE name entries of the board library above. MAX_ANALOG_IN of 8
    // equals two AIN4 cards, 4 + 4, which is why the tests fill two slots and expect a third such
    // card to be turned down.
    const char* const xCardTwinDevices =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"701500\" NAME=\"DEV_SLOTS\" DESC=\"Slots\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\""
        " IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"4\" SLOT_TYPE=\"AIN4 AOUT4\" MAX_ANALOG_IN=\"8\"/>"
        "</LIBRARY></KAVREL>";

    /** A device with option-card slots, as the device classes will be. */
    struct XCardTwinDevice : public XCardConnectivityComponent
    {
        void XobjectInitialize() override
        {
            // The base runs first, so nothing it sets up can replace the tags given below.
            XCardConnectivityComponent::XobjectInitialize();
            xsetAllowedTags (XIO::C_DeviceAllowedInputIO, XIO::C_DeviceAllowedOutputIO, XIO::C_DeviceAllowedInputOutputIO,
                             XIO::C_numDeviceAllowedIO);
        }
    };

    // Creator handed to the object factory for point views. An object in extra that is no
    // XComponent reaches XGUIIO as a null pointer, since the cast is dynamic.
    XBaseObject* xcardTwinPointView (const XObjectExtra& extra)
    {
        return new XGUIIO (dynamic_cast<XComponent*> (extra.XgetObject()));
    }

    struct XCardTwinTest : public XWireFixture
    {
        // gtest's ASSERT macros cannot be used in a constructor, so a library that fails to load
        // is reported here and the test still runs on. The boards go in before the device that
        // names them.
        XCardTwinTest()
        {
            XDeviceIOCard::XregisterClasses();
            EXPECT_TRUE (libraries.manager.ioBoardLibrary.XloadLibraryText (xCardTwinBoards));
            EXPECT_TRUE (libraries.manager.pelmorDeviceLibrary.XloadLibraryText (xCardTwinDevices));
            XObjectFactory::XgetInstance().XregisterClass ("XGUISystemAudioIO", &xcardTwinPointView);
        }

        // Slots count from 1: slot 3 becomes KPROP_CARD_SLOT_1 + 2, which needs the slot property
        // IDs to be consecutive. The result is the view's own answer, false for a refused card.
        // The twin is null until build() has run.
        bool choose (int slot, const juce::String& card)
        {
            juce::var value (card);
            return twin->XupdatePropertyAttributes ((KavrelPropertyID) (KPROP_CARD_SLOT_1 + slot - 1), value);
        }

        // The order matters: the ID selects the definition before the device initialises, the
        // master card's points are set next, and the view is made last, on a finished device.
        void build()
        {
            device.objectID = 701500;
            device.XobjectInitialize();
            int inputs[XDeviceIOCard::C_numCardIOTypes] {}, inOuts[XDeviceIOCard::C_numCardIOTypes] {},
                outputs[XDeviceIOCard::C_numCardIOTypes] {};
            // The only non-zero count. These eight points come before those of the slots, so slot
            // 1 starts at row 8 and two four-input cards bring the total to 8 + 4 + 4 = 16.
            inputs[XCARD_IO_AUDIO] = 8;
            device.XsetCustomMasterCardConfig (inputs, inOuts, outputs);
            device.compWidth = 200;
            device.compHeight = 250;
            twin = std::make_unique<XGUICardConnectivityComponent> (&device);
            twin->XobjectInitialize();
        }

        // Declared before the twin, so it is destroyed after it: the view holds a plain pointer to
        // this device.
        XCardTwinDevice device;
        std::unique_ptr<XGUICardConnectivityComponent> twin;
    };
}

TEST_F (XCardTwinTest, SlotRunsGetLabelsTooltipsAndSeparators)
{
    build();
    XScriptedDialogPresenter presenter;
    ASSERT_TRUE (choose (1, "Analog In 4"));
    ASSERT_TRUE (choose (2, "Analog In 4"));
    // Eight points of the master card and four from each slot.
    ASSERT_EQ (device.numInPoints, 16);
    twin->setBounds (0, 0, 200, 250);
    twin->XobtainDataFromModel();
    twin->xreConstructSlotLabels();

    ASSERT_EQ (twin->inputSlotLabels.size(), 2u);
    // Both references are used up to the end of the test, so they are taken only once
    // xreConstructSlotLabels() has filled the list.
    auto& s1 = *twin->inputSlotLabels[0];
    auto& s2 = *twin->inputSlotLabels[1];
    EXPECT_EQ (s1.getText(), "S1");
    // The label ends just left of the middle: x is 100 - 29 = 71 and the width 28, so 98 is its
    // last column. Its top is below eight rows of 10 px and the 35 px above the first row, at 115;
    // four rows less one pixel make the height 39.
    EXPECT_EQ (s1.getBounds(), juce::Rectangle<int> (200 / 2 - 29, 8 * 10 + 35, 28, 39));
    EXPECT_EQ (s2.getText(), "S2");
    EXPECT_EQ (s2.getY(), s1.getY() + 40);
    EXPECT_EQ (s2.getTooltip(), "Option Card Slot 2: Analog In 4");
    EXPECT_EQ (twin->labelColour, juce::Colour (0xFF000000u));

    // The separators: above S1, between the two (drawn once), below S2.
    twin->baseColour = juce::Colour (0x00000000u);
    const auto image = twin->createComponentSnapshot (twin->getLocalBounds(), false);
    // Column 99 is the first one right of the labels, so neither their text nor their background
    // can pass for a line. S1's run starts at 115, S2's at 155 and ends at 195; 135 lies in the
    // middle of S1 and must stay bare.
    auto lineAt = [&image] (int y) { return image.getPixelAt (99, y).getBlue() > 0x80 && image.getPixelAt (99, y).getAlpha() > 0; };
    EXPECT_TRUE (lineAt (115));
    EXPECT_TRUE (lineAt (155));
    EXPECT_TRUE (lineAt (195));
    EXPECT_FALSE (lineAt (135));

    // While the block moves the labels hide with the points.
    twin->XstartMoveResize();
    EXPECT_FALSE (s1.isVisible());
    twin->XendMoveResize();
    EXPECT_TRUE (s1.isVisible());
}

TEST_F (XCardTwinTest, ARefusedSlotChangeWarnsAndKeepsTheSlot)
{
    build();
    ASSERT_TRUE (choose (1, "Analog In 4"));
    ASSERT_TRUE (choose (2, "Analog In 4"));
    // A copy, taken before the third choice, to compare with afterwards. Index 2 is slot 3, as
    // choose() counts from 1.
    const auto before = device.slotCardName[2];

    // Made after the two accepted choices, so the single box counted below belongs to the refused
    // one.
    XScriptedDialogPresenter presenter;
    // A third card would ask for 4 + 4 + 4 = 12 analog inputs where the definition allows 8.
    EXPECT_FALSE (choose (3, "Analog In 4"));
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes[0].title, "Warning Detected.");
    EXPECT_FALSE (presenter.boxes[0].message.isEmpty());
    EXPECT_EQ (device.slotCardName[2], before);
    EXPECT_EQ (device.numInPoints, 16);
}

//==============================================================================
TEST_F (XCardTwinTest, PhysicalCardViewsTakeCaptionColourAndTooltipByKind)
{
    struct Row
    {
        KavrelObjectID id;
        unsigned int slot;
        const char* nameOverride;
        const char* caption;
        // 50 goes with the short slot captions such as S3, 30 with the longer names. Card 65520
        // shows both: "Action Trigger" at 30 in slot 32, but "S5" at 50 in slot 5.
        float height;
        // 0 stands for no fixed colour: the loop then expects one of two colours, chosen by the
        // card's inputCard flag.
        juce::uint32 colour;
        // Number of the text in XTooltips; -1 means the view must have an empty tooltip.
        int tooltip;
    };

    const Row rows[] =
    {
        { 65527, 3,  "",       "S3",             50.0f, 0xFF60A060u, 180 },     // analog input
        { 65526, 3,  "",       "S3",             50.0f, 0xFF8273FFu, 180 },     // analog output
        { 65515, 1,  "",       "S1",             50.0f, 0xFF808080u, 180 },     // AES/EBU
        { 65513, 1,  "",       "S1",             50.0f, 0xFFC0C0C0u, 180 },     // USB
        { 65524, 31, "",       "Dante",          30.0f, 0xFFC0C0FFu, 181 },
        { 65505, 2,  "",       "S2",             50.0f, 0xFFD06A3Eu, 182 },     // relay output
        { 65507, 2,  "",       "S2",             50.0f, 0xFFE4CD05u, -1  },     // serial
        { 65520, 32, "",       "Action Trigger", 30.0f, 0xFFC0C0FFu, 179 },
        { 65520, 5,  "",       "S5",             50.0f, 0xFF6060FFu, 179 },     // action trigger off its slot
        { 65522, 4,  "Panel",  "Panel",          30.0f, 0,           182 },     // logic card, named: colour by direction
    };

    for (const auto& row : rows)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (row.id, nullptr, nullptr));
        auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (object.get());
        ASSERT_NE (card, nullptr) << row.id;
        // Slot and name are set before the view initialises, because the caption is read straight
        // after XobjectInitialize().
        card->slot = row.slot;
        card->nameOverride = row.nameOverride;

        const auto colour = juce::Colour (row.colour != 0 ? row.colour : (card->inputCard ? 0xFFE0A050u : 0xFFD06A3Eu));
        XGUIDSPPhysicalIOCardComponent view (card);
        view.XobjectInitialize();
        EXPECT_EQ (view.cardCaption.getText(), row.caption) << row.id;
        EXPECT_EQ (view.cardCaption.getFont().getHeight(), row.height) << row.id;
        EXPECT_EQ (view.XgetCardColour(), colour) << row.id << " slot " << row.slot;
        EXPECT_EQ (view.getTooltip(), row.tooltip < 0 ? juce::String() : XTooltips::XgetText (row.tooltip)) << row.id;
        EXPECT_FALSE (view.XallowCopy());
        EXPECT_FALSE (view.XallowDelete());

        view.setBounds (0, 0, 200, 120);
        view.resized();
        // The caption starts further right, at 25, on a card that is not an input card.
        EXPECT_EQ (view.cardCaption.getX(), card->inputCard ? 5 : 25) << row.id;

        // The base colour is taken at every paint: the block shows it.
        view.selected = false;
        // Taken only to make the view paint, which sets the baseColour read next; the pixels are
        // not examined.
        const auto image = view.createComponentSnapshot ({ 0, 0, 200, 120 }, false);
        EXPECT_EQ (view.baseColour, colour);
        juce::ignoreUnused (image);
    }
}

//==============================================================================
TEST_F (XCardTwinTest, PictureOfASlotDeviceAndEveryPhysicalCardKind)
{
    build();
    XScriptedDialogPresenter presenter;
    ASSERT_TRUE (choose (1, "Analog In 4"));
    ASSERT_TRUE (choose (2, "Analog In 4"));
    device.compX = device.compY = 20;
    twin->XobtainDataFromModel();
    twin->XrefreshGUIObject();
    twin->xreConstructSlotLabels();

    juce::Component sheetView;
    sheetView.setSize (1000, 300);
    sheetView.addAndMakeVisible (*twin);

    // Inputs in the top row, outputs and the rest below; slots as in a device.
    struct Kind
    {
        KavrelObjectID id;
        unsigned int slot;
    };

    // The order gives the place in the picture: the first five fill the top row, the last five the
    // row below.
    const Kind kinds[] = { { 65527, 1 }, { 65515, 2 }, { 65513, 3 }, { 65524, 31 }, { 65520, 32 },
                           { 65526, 1 }, { 65505, 2 }, { 65507, 3 }, { 65522, 4 }, { 65520, 5 } };
    // Declared before the views, so the models outlive the views that point to them.
    std::vector<std::unique_ptr<XBaseObject>> models;
    std::vector<std::unique_ptr<XGUIDSPPhysicalIOCardComponent>> views;

    for (size_t i = 0; i < std::size (kinds); ++i)
    {
        models.emplace_back (XBaseObject::XcreateObject (kinds[i].id, nullptr, nullptr));
        auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (models.back().get());
        ASSERT_NE (card, nullptr) << kinds[i].id;
        card->slot = kinds[i].slot;
        card->numInGroups = card->numOutGroups = 2;
        card->XreConstructIOPointsFromDefinition();
        // Steps of 150 and 140 leave gaps round cards of 140 by 120. Card 7 lands at x 250 + 2 *
        // 150 = 550, y 20 + 140 = 160; the last column ends at 990 and the lower row at 280,
        // inside the 1000 by 300 sheet.
        card->compX = 250 + (int) (i % 5) * 150;
        card->compY = 20 + (int) (i / 5) * 140;
        card->compWidth = 140;
        card->compHeight = 120;
        views.push_back (std::make_unique<XGUIDSPPhysicalIOCardComponent> (card));
        auto& view = *views.back();
        view.XobjectInitialize();
        view.XobtainDataFromModel();
        view.XrefreshGUIObject();
        sheetView.addAndMakeVisible (view);
    }

    XsaveTestSnapshot (sheetView, "wires_cards.png");

    // sheetView does not own its children, so they are taken off it while all of them still exist.
    for (auto& view : views)
        sheetView.removeChildComponent (view.get());

    sheetView.removeChildComponent (twin.get());
}

// The captions of the network cards and of the action trigger read in the
// interface language; the Dante card's names the product.
TEST_F (XCardTwinTest, TheNetworkCardsCaptionsSpeakTheInterfaceLanguage)
{
    // The captions stand in the order of the language numbers, 0 to 2, which index them directly.
    struct Row { juce::int64 id; int slot; const char* captions[3]; };
    const Row rows[] = {
        { 65511, 33, { "Network Logic", u8"网络逻辑", u8"網路邏輯" } },
        { 65509, 34, { "Network Voltage", u8"网络电压", u8"網路電壓" } },
        { 65520, 32, { "Action Trigger", u8"动作触发", u8"動作觸發" } },
        { 65525, 31, { "Dante", "Dante", "Dante" } },
    };

    for (int language : { 0, 1, 2 })
    {
        XScopedLanguage scoped (language);

        for (const auto& row : rows)
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (row.id, nullptr, nullptr));
            auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (object.get());
            ASSERT_NE (card, nullptr) << row.id;
            card->slot = row.slot;
            // A new view for each language, as the caption is set when the view initialises, under
            // the language then in force.
            XGUIDSPPhysicalIOCardComponent view (card);
            view.XobjectInitialize();
            // juce::String's plain char constructor takes ASCII only, so the Chinese captions have
            // to go through fromUTF8.
            EXPECT_EQ (view.cardCaption.getText(), juce::String::fromUTF8 (row.captions[language])) << row.id << " in " << language;
        }
    }
}
