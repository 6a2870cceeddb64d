/*
 * Tests two device setup pages without the dialog around them: one shows a processor's resource
 * figures, the other its sampling rate, IO cards and Dante card. A test makes a device through the
 * fixture, writes the wanted state straight into its identity record, activates a page on it and
 * reads the page's texts, bounds or pixels. Later edits of that record reach an active page
 * through a status-flag report or a change message, which the test sends itself. What the page
 * asks of the device is read from the commands recorded for it. Each test deactivates its page
 * while the device still exists.
 */
#include "XDeviceSetupPagesTestSupport.h"

#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <gui/setup/device/XDeviceSetupCardConfigScreen.h>
#include <gui/setup/device/XDeviceSetupResourceScreen.h>
#include <gui/text/XTextTables.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>

namespace
{
    using XResource = XDeviceSetupResourceScreen;
    using XCards = XDeviceSetupCardConfigScreen;

    /** A screen at the width the dialog gives it. */
    template <class Screen>
    std::unique_ptr<Screen> xOptionPagesScreen (int width = 480)
    {
        auto screen = std::make_unique<Screen>();
        screen->setSize (width, 10);
        return screen;
    }

    /** Whether image holds a pixel of colour inside area. */
    bool xOptionPagesHasColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        // The match is exact, so the blended edge pixels of antialiased text do not count, and one
        // fully covered pixel is enough. Right and bottom are exclusive: { 55, 22, 400, 15 } scans
        // x 55 to 454 and y 22 to 36. Outside the image getPixelAt gives transparent black, so an
        // expected absence means something just where the area overlaps the picture.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y) == colour)
                    return true;

        return false;
    }
}

//==============================================================================
TEST_F (XDeviceSetupPagesTest, ResourcePageShowsTheProcessorsFiguresInTwoCoreColumns)
{
    auto& dsp = make ("PELMOR_BRASK");
    auto& id = identityOf (dsp);
    // The figures include a negative temperature, zero, -1 and the largest int. They must come out
    // as plain decimal text, neither clamped nor left blank.
    id.deviceTemperature = -5;
    id.deviceDSPWriteErrors = 0;
    id.deviceDMDAUsed1 = 41;
    id.deviceDMDAUsed2 = 7;
    id.devicePMDAUsed1 = -1;
    id.devicePMDAUsed2 = 2147483647;
    id.deviceExtMemUsed1 = 12;
    id.deviceExtMemUsed2 = 0;

    auto screen = xOptionPagesScreen<XResource>();
    screen->XactivateScreen (&dsp);

    EXPECT_EQ (screen->getHeight(), XResource::C_height);
    // The second column starts halfway across the space right of 245. At a width of 480 that is
    // 245 + (480 - 245) / 2 = 245 + 117 = 362, the half pixel being dropped. Temperature and error
    // count have a single value each and stand in the first column.
    const struct { XResource::XFigure figure; const char* text; juce::Rectangle<int> bounds; } rows[] =
    {
        { XResource::XFIGURE_TEMPERATURE, u8"-5 \u00b0C",        { 245, 30, 100, 18 } },
        { XResource::XFIGURE_DSP_ERRORS,  "0",          { 245, 95, 100, 18 } },
        { XResource::XFIGURE_DATA_1,      "41",         { 245, 185, 100, 18 } },
        { XResource::XFIGURE_DATA_2,      "7",          { 362, 185, 100, 18 } },
        { XResource::XFIGURE_PROGRAM_1,   "-1",         { 245, 210, 100, 18 } },
        { XResource::XFIGURE_PROGRAM_2,   "2147483647", { 362, 210, 100, 18 } },
        { XResource::XFIGURE_EXTERNAL_1,  "12",         { 245, 235, 100, 18 } },
        { XResource::XFIGURE_EXTERNAL_2,  "0",          { 362, 235, 100, 18 } },
    };

    for (const auto& row : rows)
    {
        const auto& label = screen->values[row.figure];
        EXPECT_EQ (label.getText(), juce::String::fromUTF8 (row.text)) << row.figure;
        EXPECT_EQ (label.getBounds(), row.bounds) << row.figure;
        EXPECT_TRUE (label.isVisible());
        EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), XGUIConstant::C_fieldDisabledColour);
    }

    // The second column moves with the width: halfway across the space right of 245.
    screen->setSize (600, screen->getHeight());
    // Here that is 245 + 177 = 422, and it has to come from the resize alone, as the page is not
    // activated again.
    EXPECT_EQ (screen->values[XResource::XFIGURE_DATA_2].getX(), 245 + (600 - 245) / 2);

    // A finished read reaches the page through the device's status-flag report.
    id.deviceTemperature = 48;
    // The refill hangs on this report, not on the write above, so the label is read after the
    // pump. The cast relies on make having given the device a recording proxy.
    dynamic_cast<XRecordingPelmorDSPProxy*> (dsp.XgetDeviceProxy())->XsendActionLetter (XPROXY_ACTION_STATUS_FLAGS);
    pump (10);
    EXPECT_EQ (screen->values[XResource::XFIGURE_TEMPERATURE].getText(), juce::String::fromUTF8 (u8"48 \u00b0C"));

    screen->XdeActivateScreen();
}

TEST_F (XDeviceSetupPagesTest, ResourcePageAsksForAFreshReadOnlyFromAnOnlineProcessor)
{
    auto& online = make ("PELMOR_BRASK", true);
    auto& offline = make ("PELMOR_BRASK", false);
    identityOf (offline).deviceTemperature = 33;

    auto screen = xOptionPagesScreen<XResource>();
    screen->XactivateScreen (&online);
    EXPECT_EQ (commandsOf (online, XPROXY_CMD_READ_RESOURCES).size(), 1);

    // The page moves straight to the next device without a deactivation between. The move must not
    // ask the online device again: the one further activation below brings its count to exactly 2.
    screen->XactivateScreen (&offline);
    EXPECT_TRUE (commandsOf (offline, XPROXY_CMD_READ_RESOURCES).isEmpty());
    EXPECT_EQ (screen->values[XResource::XFIGURE_TEMPERATURE].getText(), juce::String::fromUTF8 (u8"33 \u00b0C")) << "the figures already held";

    // Deactivated, the page does nothing more; activated again it asks again.
    screen->XdeActivateScreen();
    screen->XactivateScreen (&online);
    EXPECT_EQ (commandsOf (online, XPROXY_CMD_READ_RESOURCES).size(), 2);
    screen->XdeActivateScreen();
}

TEST_F (XDeviceSetupPagesTest, ResourcePageOfAnotherFamilyShowsOnlyTheRedNotice)
{
    XOstrevinPhysicalDevice older (nullptr);
    auto& dsp = make ("PELMOR_BRASK", false);
    auto screen = xOptionPagesScreen<XResource>();

    // Figures such as a processor reports, for the picture kept below.
    auto& id = identityOf (dsp);
    id.deviceTemperature = -5;
    id.deviceDSPWriteErrors = 3;
    id.deviceDMDAUsed1 = 41;
    id.deviceDMDAUsed2 = 37;
    id.devicePMDAUsed1 = 62;
    id.devicePMDAUsed2 = 58;
    id.deviceExtMemUsed1 = 12;
    id.deviceExtMemUsed2 = 9;

    screen->XactivateScreen (&older);
    EXPECT_FALSE (screen->XisDSPDevice());
    EXPECT_EQ (screen->getHeight(), XResource::C_height);

    for (auto& label : screen->values)
        EXPECT_FALSE (label.isVisible());

    auto image = snapshot (*screen);
    EXPECT_TRUE (xOptionPagesHasColour (image, { 55, 22, 400, 15 }, juce::Colours::red));
    // This area spans the page's width from y 40 to 309. The group box colour must be missing from
    // it, so the frames are left out along with the labels.
    EXPECT_FALSE (xOptionPagesHasColour (image, { 0, 40, 480, 270 }, XGUIConstant::C_dialogScreenGroupBoxColour));
    EXPECT_EQ (XTextTables::XlookupLabel (807), "No resource usage information avaialble for this device.");

    screen->XactivateScreen (&dsp);
    EXPECT_TRUE (screen->values[XResource::XFIGURE_TEMPERATURE].isVisible());
    image = snapshot (*screen);
    EXPECT_FALSE (xOptionPagesHasColour (image, { 55, 22, 400, 15 }, juce::Colours::red));
    EXPECT_NE (image.getPixelAt (50, 100), XGUIConstant::C_dialogScreenBackgroundColour) << "the frame's left edge";
    EXPECT_EQ (image.getPixelAt (60, 100), XGUIConstant::C_dialogScreenBackgroundColour);
    keep (image, "setup-resource-usage.png");
    screen->XdeActivateScreen();
}

//==============================================================================
TEST_F (XDeviceSetupPagesTest, OptionPageStacksItsSectionsByClassAndDefinition)
{
    // One screen goes through all rows, so its sections must follow each new device rather than be
    // built once. The heights add up: 75 for the rate, 8 * 25 + 60 = 260 for the cards, which
    // gives 335, and 65 more for the Dante section, which gives 400.
    const struct { juce::String model; bool sampling, cards, dante; int slots, height; } cases[] =
    {
        // Wall plate and amplifier: the sampling rate alone.
        { "ZNB-IO-XLR",     true, false, false, 0, 75 },
        { "TARPA-AMP",      true, false, false, 0, 75 },
        // A processor with 8 slots (75 + 8 * 25 + 60) and a built-in Dante interface.
        { "PELMOR_BRASK_D", true, true,  false, 8, 335 },
        // ... and one that takes a Dante option card.
        { "PELMOR_BRASK",   true, true,  true,  8, 400 },
    };

    auto screen = xOptionPagesScreen<XCards>();

    for (const auto& c : cases)
    {
        auto& device = make (c.model);
        screen->XactivateScreen (&device);
        EXPECT_EQ (screen->XisSectionShown (XCards::XSECTION_SAMPLING), c.sampling) << c.model;
        EXPECT_EQ (screen->XisSectionShown (XCards::XSECTION_CARDS), c.cards) << c.model;
        EXPECT_EQ (screen->XisSectionShown (XCards::XSECTION_DANTE), c.dante) << c.model;
        EXPECT_EQ (screen->XgetSlotCount(), c.slots) << c.model;
        EXPECT_EQ (screen->getHeight(), c.height) << c.model;
        EXPECT_EQ (screen->samplingRateBox.getBounds(), juce::Rectangle<int> (195, 35, 480 - 265, 20)) << c.model;
        EXPECT_TRUE (juce::Rectangle<int> (50, 10, 380, 55).contains (screen->samplingRateBox.getBounds())) << c.model;

        // Fields of slots the device lacks are taken off the page, not merely hidden. The
        // comparison works both ways: a field must be present below the slot count and absent from
        // there on.
        for (int i = 0; i < XCards::C_numberOfSlotFields; ++i)
            EXPECT_EQ (screen->slotFields[i].getParentComponent() == screen.get(), i < c.slots) << c.model << " slot " << i;

        EXPECT_EQ (screen->danteCardField.getParentComponent() == screen.get(), c.dante) << c.model;
    }

    // Another family: the red notice alone, 45 high.
    XOstrevinPhysicalDevice older (nullptr);
    // This device is declared after the screen and so is destroyed before it. The deactivation at
    // the end of the test has to come first.
    screen->XactivateScreen (&older);
    EXPECT_EQ (screen->getHeight(), 45);
    EXPECT_EQ (screen->samplingRateBox.getParentComponent(), nullptr);
    EXPECT_TRUE (xOptionPagesHasColour (snapshot (*screen), { 55, 22, 400, 15 }, juce::Colours::red));
    EXPECT_EQ (XTextTables::XlookupLabel (677), "There are no configuration options available for this device.");
    screen->XdeActivateScreen();
}

TEST_F (XDeviceSetupPagesTest, OptionPageNamesTheFittedCardsAndTheRatesTheProcessorTakes)
{
    auto& device = make ("PELMOR_BRASK");
    auto& id = identityOf (device);
    // The first four slots cover different ways a card id resolves, and the others keep what make
    // gave them. The Dante card has a member of its own and takes none of these slots.
    id.deviceCardID[0] = 600100;
    id.deviceCardVersion[0] = "1.4";
    id.deviceCardID[1] = 600102;                 // no version: the description alone
    id.deviceCardID[2] = 999999;                 // unknown to every library
    id.deviceCardID[3] = 701001;                 // a definition, but no IO board
    id.deviceDanteCardID = 600109;
    // Rates count from 0 but the box's item ids from 1, since JUCE keeps id 0 for no selection.
    // Rate 1 must therefore show as item 2.
    id.deviceSamplingRate = 1;

    auto screen = xOptionPagesScreen<XCards>();
    screen->XactivateScreen (&device);

    const struct { int slot; const char* text; bool fitted; } slots[] =
    {
        { 0, "4 Ch Mic/Line Input ( Version: 1.4)", true },
        { 1, "4 Ch Line Output", true },
        { 2, "Empty Slot", false },
        { 3, "Empty Slot", false },
        { 7, "Empty Slot", false },
    };

    for (const auto& s : slots)
    {
        const auto& field = screen->slotFields[s.slot];
        EXPECT_EQ (field.getText(), s.text) << s.slot;
        EXPECT_FALSE (field.isEnabled()) << s.slot;
        // The colour tells the state, not whether the field can be edited: an empty slot has the
        // enabled colour although its field is disabled like the others.
        EXPECT_EQ (field.findColour (juce::TextEditor::backgroundColourId),
                   s.fitted ? XGUIConstant::C_fieldDisabledColour : XGUIConstant::C_fieldEnabledColour) << s.slot;
        EXPECT_EQ (field.getBounds(), juce::Rectangle<int> (195, 75 + 45 + 25 * s.slot, 215, 20)) << s.slot;
    }

    EXPECT_EQ (screen->danteCardField.getText(), "Dante 64x64 (48 kHz)");
    EXPECT_EQ (screen->danteCardField.getY(), screen->XgetSectionTop (XCards::XSECTION_DANTE) + 25);

    // The Pelmor DSP runs at all three rates; the box shows the device's.
    EXPECT_EQ (screen->samplingRateBox.getSelectedId(), 2);
    EXPECT_EQ (screen->samplingRateBox.getNumItems(), 3);

    for (int itemId = 1; itemId <= 3; ++itemId)
        EXPECT_TRUE (screen->samplingRateBox.isItemEnabled (itemId)) << itemId;

    EXPECT_TRUE (screen->samplingRateBox.isEnabled());

    // The next change message of the device brings its new state.
    id.deviceCardID[1] = 0;
    // The synchronous form calls the listeners before it returns, so the field can be read without
    // a pump.
    device.sendSynchronousChangeMessage();
    EXPECT_EQ (screen->slotFields[1].getText(), "Empty Slot");
    screen->XdeActivateScreen();
}

TEST_F (XDeviceSetupPagesTest, OptionPageRefuses192kWithADanteCardAndConfirmsOtherRates)
{
    auto& device = make ("PELMOR_BRASK");
    auto& id = identityOf (device);
    id.deviceDanteCardID = 600109;
    id.deviceSamplingRate = 0;

    auto screen = xOptionPagesScreen<XCards>();
    screen->XactivateScreen (&device);
    // The presenter records each message box request in boxes and takes the reply to a question
    // from answers, so an answer has to be pushed before the choice that raises the question.
    XNetworkViewPresenter presenter;

    // 192 kHz with a Dante card: message 400, the box back at 48 kHz, nothing sent.
    screen->samplingRateBox.setSelectedId (3, juce::sendNotificationSync);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes[0].message, XTextTables::XlookupMessage (400));
    EXPECT_EQ (screen->samplingRateBox.getSelectedId(), 1);

    // 96 kHz, declined: no command, the box back.
    presenter.answers.push_back ({ false });
    screen->samplingRateBox.setSelectedId (2, juce::sendNotificationSync);
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[1].kind, XMessageBoxRequest::XQUESTION);
    EXPECT_EQ (presenter.boxes[1].message, XTextTables::XlookupMessage (371));
    EXPECT_EQ (presenter.boxes[1].firstButton, XTextTables::XlookupLabel (81));
    EXPECT_EQ (presenter.boxes[1].secondButton, XTextTables::XlookupLabel (80));
    EXPECT_EQ (screen->samplingRateBox.getSelectedId(), 1);

    // 96 kHz, confirmed: command 36 with rate 1; the box keeps the choice.
    presenter.answers.push_back ({ true });
    screen->samplingRateBox.setSelectedId (2, juce::sendNotificationSync);
    // The single entry also proves that the refused 192 kHz and the declined 96 kHz sent nothing.
    // The value is the item id less one, 2 - 1 = 1.
    EXPECT_EQ (commandsOf (device, XPROXY_CMD_SET_SAMPLING_RATE), juce::Array<juce::var> (juce::var (1)));
    EXPECT_EQ (screen->samplingRateBox.getSelectedId(), 2);

    // Without the Dante card 192 kHz is asked for like any rate.
    id.deviceDanteCardID = 0;
    // The confirmed command did not change the identity, whose rate is still 0, so the refill
    // moves the box from item 2 back to item 1.
    device.sendSynchronousChangeMessage();
    EXPECT_EQ (screen->samplingRateBox.getSelectedId(), 1) << "the change message brings the device's rate back";
    presenter.answers.push_back ({ true });
    screen->samplingRateBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (commandsOf (device, XPROXY_CMD_SET_SAMPLING_RATE), juce::Array<juce::var> ({ juce::var (1), juce::var (2) }));

    // The rate it runs at, and any choice while offline, do nothing.
    const auto boxes = presenter.boxes.size();
    id.deviceSamplingRate = 2;
    device.sendSynchronousChangeMessage();
    screen->samplingRateBox.setSelectedId (3, juce::sendNotificationSync);
    // Disabling a combo box stops the user but not setSelectedId called from code. The choice of
    // item 1 below still reaches the page, which has to refuse it by itself.
    device.XgetDeviceProxy()->XsetDeviceOnlineStatus (false);
    pump (5);
    device.sendSynchronousChangeMessage();
    EXPECT_FALSE (screen->samplingRateBox.isEnabled());
    screen->samplingRateBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (presenter.boxes.size(), boxes);
    EXPECT_EQ (commandsOf (device, XPROXY_CMD_SET_SAMPLING_RATE).size(), 2);
    screen->XdeActivateScreen();
}

TEST_F (XDeviceSetupPagesTest, OptionPageOfMoreThan24SlotsLabelsEverySlotButShowsFieldsFor24)
{
    XPelmorDeviceDefinition definition;
    auto element = juce::parseXML ("<DEFINITION ID=\"709990\" NAME=\"TEST-FRAME-30\" DESC=\"Thirty-slot frame\" CAT1=\"Kavrel\""
                                   " CAT2=\"PELMOR\" PROCESSOR=\"PELMOR_DSP\" IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"30\"/>");
    ASSERT_NE (element, nullptr);
    definition.XloadXML (element.get());
    ASSERT_EQ (definition.XgetIOCardMax(), 30);

    auto& device = make ("PELMOR_BRASK", true, &definition);
    auto screen = xOptionPagesScreen<XCards>();
    screen->XactivateScreen (&device);

    // The slot count and the heights follow the definition and not the number of fields: 30 * 25 +
    // 50 = 800 for the section, 75 + 750 + 60 = 885 for the page.
    EXPECT_EQ (screen->XgetSlotCount(), 30);
    EXPECT_EQ (screen->XgetSectionHeight (XCards::XSECTION_CARDS), 30 * 25 + 50);
    EXPECT_EQ (screen->getHeight(), 75 + 30 * 25 + 60);

    for (auto& field : screen->slotFields)
        EXPECT_EQ (field.getParentComponent(), screen.get());

    // The labels run on to "Card Slot 30" below the last field.
    auto image = snapshot (*screen);
    // Field 23 ends at 75 + 45 + 23 * 25 + 20 = 715. The strip five rows further down covers y 840
    // to 859 and meets the row of slot 30, which starts at 75 + 45 + 29 * 25 = 845. It ends at x
    // 194, left of the fields, so text found there belongs to a label.
    const int lastFieldBottom = screen->slotFields[23].getBottom();
    EXPECT_TRUE (xOptionPagesHasColour (image, { 75, lastFieldBottom + 5 * 25, 120, 20 }, XGUIConstant::C_dialogScreenTextColour));
    keep (image, "setup-option-slots.png");

    // Proxies keep the definition they were given: drop it before it goes.
    screen->XdeActivateScreen();
    // The order goes from user to used: the page lets go of its device, then the devices go, then
    // the proxies they refer to.
    devices.clear();
    proxies.clear();
}
