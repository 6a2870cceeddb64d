// The card-conflict warning: which slot pairs it marks, how its sections
// stack, that it never reaches a discovered device that went away, and the
// path that opens it: a processor block mapped to a discovered box whose
// cards differ from the design.

#include "XCanvasTestSupport.h"
#include "XScopedManagerLibraries.h"
#include "XWireTestSupport.h"

#include <XMessagePump.h>

#include <base/identities/XPelmorDeviceID.h>
#include <gui/devices/XOstrevinDeviceGUIComponent.h>
#include <gui/dialogs/devices/XDeviceCardConfigWarningDialog.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>
#include <proxy/physical/XPelmorPhysicalDevice.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/core/XProxyDeviceSeam.h>

namespace
{
    // These numbers must agree with the ID attributes in the XML below. B's AFFELIATES attribute
    // holds A's number, which is what makes the two partners; sharing a CARD_MODULE_ID is not
    // enough, as D and E share 65525 and are still different cards.
    constexpr int xConflictCardA = 600101, xConflictCardB = 600102, xConflictCardC = 600103;
    constexpr int xConflictDanteD = 600104, xConflictDanteE = 600105;
    constexpr int xConflictLongCard = 600106, xConflictLongDante = 600107;
    // Four shapes of device: Full has 4 card slots and a Dante option, Bare has neither, TwoSlots
    // has 2 slots and no Dante option, and TooMany asks for 30 slots, more than the screen has
    // rows for.
    constexpr KavrelObjectID xConflictFull = 700700, xConflictBare = 950402, xConflictTwoSlots = 950403,
                             xConflictTooMany = 950404;

    // B is a newer A: a box reporting B where the design holds A is no conflict.
    const char* const xConflictBoards =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"600101\" NAME=\"CW_A\" DESC=\"Analog In 4\" CARD_MODULE_ID=\"65505\"><IO G_3_T_4_IN=\"4\"/></DEFINITION>"
        "<DEFINITION ID=\"600102\" NAME=\"CW_B\" DESC=\"Analog In 4 Rev B\" CARD_MODULE_ID=\"65505\" AFFELIATES=\"600101\">"
        "<IO G_3_T_4_IN=\"4\"/></DEFINITION>"
        "<DEFINITION ID=\"600103\" NAME=\"CW_C\" DESC=\"Analog Out 4\" CARD_MODULE_ID=\"65506\"><IO G_3_T_4_OUT=\"4\"/></DEFINITION>"
        "<DEFINITION ID=\"600104\" NAME=\"CW_D\" DESC=\"Dante 64\" CARD_MODULE_ID=\"65525\"><IO G_3_T_2_IN=\"64\" G_3_T_2_OUT=\"64\"/></DEFINITION>"
        "<DEFINITION ID=\"600105\" NAME=\"CW_E\" DESC=\"Dante 32\" CARD_MODULE_ID=\"65525\"><IO G_3_T_2_IN=\"32\" G_3_T_2_OUT=\"32\"/></DEFINITION>"
        // The longest names of the shipped cards.
        "<DEFINITION ID=\"600106\" NAME=\"CW_F\" DESC=\"16 Ch Control Voltage Input\" CARD_MODULE_ID=\"65507\"><IO G_3_T_4_IN=\"16\"/></DEFINITION>"
        "<DEFINITION ID=\"600107\" NAME=\"CW_G\" DESC=\"Dante 2 Ch Analog Output Interface IO\" CARD_MODULE_ID=\"65525\">"
        "<IO G_3_T_2_IN=\"2\" G_3_T_2_OUT=\"2\"/></DEFINITION>"
        "</LIBRARY></KAVREL>";

    // SLOT_TYPE and DANTE_TYPE list cards by their NAME, not by ID, so a card renamed in
    // xConflictBoards has to be renamed here too. PHYSICAL_MODEL is the model name a discovered
    // box reports; discover uses CW-8 unless told otherwise.
    const char* const xConflictDevices =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"700700\" NAME=\"CW_PROC\" DESC=\"Card processor\" PHYSICAL_MODEL=\"CW-8\" CONF_MAP=\"TRUE\""
        " IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"4\" SLOT_TYPE=\"CW_A CW_B CW_C CW_F\" DANTE_OPTION_AVAILABLE=\"TRUE\""
        " DANTE_TYPE=\"CW_D CW_E CW_G\"/>"
        "<DEFINITION ID=\"950402\" NAME=\"CW_BARE\" DESC=\"Bare processor\" PHYSICAL_MODEL=\"CW-0\"/>"
        "<DEFINITION ID=\"950403\" NAME=\"CW_TWO\" DESC=\"Two slots\" IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"2\""
        " SLOT_TYPE=\"CW_A CW_B CW_C\"/>"
        "<DEFINITION ID=\"950404\" NAME=\"CW_MANY\" DESC=\"Too many slots\" IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"30\""
        " SLOT_TYPE=\"CW_A\"/>"
        "</LIBRARY></KAVREL>";

    /** The block, the physical-device manager with its proxies and the
        warning dialog; the libraries are the test's. */
    struct XCardConflictSite : public ::testing::Test
    {
        // The derived fixtures load their libraries after this constructor, so the dialog and its
        // screen are built while no card or device definition has been loaded by them. Definitions
        // therefore matter only from XactivateScreen on.
        XCardConflictSite()
        {
            // The tests compare English texts such as "Empty Slot", and one of them switches to
            // language 6. Setting the language here keeps a test from inheriting what an earlier
            // one left behind when it stopped halfway.
            XTextTables::XsetCurrentLanguage (0);
            XModelRegistration::XregisterClasses();
            XGUITwinRegistration::XregisterClasses();
            XGUIConstant::XinitializeConstant();
            XProxyDeviceSeam::XinstallSeam();
            // Switched off before any test calls discover, so that the made-up boxes do not end up
            // in a saved device list.
            XPhysicalDeviceManager::XgetInstance()->XsetDeviceListSaving (false);
            dialog = XDeviceCardConfigWarningDialog::XgetInstance();
            screen = XDeviceCardConfigWarningDialog::C_warningScreen;
        }

        // The order matters. The dialog goes first because its screen still points at a design
        // device, then the editor, then the project the editor was built on. The proxies are only
        // reported as removed here; the vector destroys them after this body has run, when the
        // manager is already gone.
        ~XCardConflictSite() override
        {
            XDeviceCardConfigWarningDialog::XdeleteInstance();
            view.reset();
            project.reset();

            // A test may already have reported a proxy as removed, and that proxy stays in the
            // vector, so the handler can be given the same one a second time here.
            for (auto& proxy : proxies)
                XPhysicalDeviceManager::XgetInstance()->XproxyRemovedHandler (proxy.get());

            // Whatever the removals have posted is delivered now, while the manager still exists
            // to receive it.
            XdeliverPostedMessages();
            XPhysicalDeviceManager::XdeleteInstance();
            XDeviceSeam::XsetSeam (nullptr);
            XGUIConstant::XreleaseConstant();
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            // The filter runs a timer, so it must go before gui, the last member destroyed, shuts
            // JUCE down. Clearing the pointer afterwards keeps the next test from finding a
            // deleted filter.
            delete XMouseMoveEventFilter::C_Singleton;
            XMouseMoveEventFilter::C_Singleton = nullptr;
        }

        /** A design processor of kind holding cards (0: empty) in its slots and dante as its Dante card. */
        std::unique_ptr<XPelmorDSPDevice> design (KavrelObjectID kind, std::initializer_list<int> cards, int dante = 0)
        {
            // This device is made directly and not through XcreateObject, so its kind is set by
            // hand. It must be set before XobjectInitialize runs, and the cards go in last. The
            // device belongs to no project; the caller owns it and must keep it alive while the
            // screen shows it.
            auto device = std::make_unique<XPelmorDSPDevice> (nullptr);
            device->objectID = kind;
            device->XobjectInitialize();
            fillDesign (*device, cards, dante);
            return device;
        }

        static void fillDesign (XPelmorDSPDevice& device, std::initializer_list<int> cards, int dante)
        {
            // Cards go into the slots in list order from slot 0, so { A, C } sets slots 0 and 1.
            // Slots past the end of the list are not touched and keep what the device started
            // with. The Dante card is set in every case, also when it is 0.
            int slot = 0;

            for (auto card : cards)
                device.XupdateSlotFromCardID (slot++, card);

            device.XupdateDanteSlotFromCardID (dante);
        }

        /** A discovered, offline box of model kind with MAC 00-1D-C1-00-01-n, reporting cards and dante. */
        XPelmorPhysicalDevice* discover (int n, KavrelObjectID kind, std::initializer_list<int> cards, int dante = 0,
                                         const juce::String& modelName = "CW-8")
        {
            auto* identity = new XPelmorDeviceID();
            // n must be different for each box of a test and below 256. It is added to the device
            // ID and is also the last MAC byte: n = 5 gives 0x001DC1000105 and 00-1D-C1-00-01-05.
            // From 256 on the byte would wrap and the two would no longer agree.
            identity->deviceID = 0x001DC1000100ull + (juce::uint64) n;
            identity->deviceName = "Rack-" + juce::String (n);
            identity->deviceModelName = modelName;
            int slot = 0;

            for (auto card : cards)
                identity->deviceCardID[slot++] = card;

            identity->deviceDanteCardID = dante;
            auto proxy = std::make_unique<XPelmorDeviceProxy> (identity);
            // The definition and the addresses are put in place before the manager hears of the
            // proxy, so the physical device it makes starts from a complete one.
            proxy->XsetDeviceDefinitionCache (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) kind));
            const juce::uint8 mac[6] { 0x00, 0x1D, 0xC1, 0x00, 0x01, (juce::uint8) n };
            proxy->XsetDeviceAddresses (mac, nullptr);
            auto* manager = XPhysicalDeviceManager::XgetInstance();
            manager->XproxyAddedHandler (proxy.get());
            // The manager was given a plain pointer, so the vector has to keep the proxy alive
            // until it is reported as removed. Moving the unique_ptr does not move the proxy
            // itself, which is why nothing held by pointer changes here.
            proxies.push_back (std::move (proxy));
            // The result is null when the manager has no such device or it is of another type. The
            // manager owns it, and callers must not use the pointer once the proxy has been
            // reported as removed.
            return dynamic_cast<XPelmorPhysicalDevice*> (manager->XgetDevice (identity->deviceID));
        }

        /** device added to the project, and the project shown; the device's block. */
        XOstrevinDeviceGUIComponent* showInProject (XPelmorDSPDevice* device)
        {
            // The project must have been set by the test. After this call it holds the device,
            // which is why device is a plain pointer. The block can be looked up only once the
            // editor has built its twins, and the result is null if the twin is of another kind.
            project->XaddChild (device);
            view = std::make_unique<XBaseEditor> (project.get());
            view->setBounds (0, 0, 1000, 700);
            view->XinstantiateContainerGUIComponent();
            return dynamic_cast<XOstrevinDeviceGUIComponent*> (view->XgetTwinOf (device->componentID));
        }

        // Calls the screen's own paint and not that of its children, so the image holds the
        // frames, captions and red notices but none of the text fields. The height is kept at 1 or
        // more because JUCE cannot make an image without pixels.
        juce::Image paintScreen() const
        {
            juce::Image image (juce::Image::ARGB, screen->getWidth(), juce::jmax (1, screen->getHeight()), true);
            juce::Graphics g (image);
            screen->paint (g);
            return image;
        }

        // Counts strongly red pixels. Pink (255, 192, 203) is not counted, as its green and blue
        // are far above 90, and the paler edge pixels of smoothed text drop out too, so tests ask
        // for a minimum and not an exact number. The area is cut at the image's right and bottom
        // edges only; it must not start at a negative position.
        static int countRed (const juce::Image& image, juce::Rectangle<int> area)
        {
            int n = 0;

            for (int y = area.getY(); y < juce::jmin (area.getBottom(), image.getHeight()); ++y)
            {
                for (int x = area.getX(); x < juce::jmin (area.getRight(), image.getWidth()); ++x)
                {
                    const auto p = image.getPixelAt (x, y);
                    n += p.getRed() > 180 && p.getGreen() < 90 && p.getBlue() < 90 ? 1 : 0;
                }
            }

            return n;
        }

        juce::Colour fieldColour (const juce::TextEditor& editor) const
        {
            return editor.findColour (juce::TextEditor::backgroundColourId);
        }

        // Members are destroyed from the last to the first, so gui stays at the top: JUCE has to
        // outlive the editor, the project and the proxies below it.
        juce::ScopedJuceInitialiser_GUI gui;
        XScopedObjectFactory factory;
        XScopedManagerLibraries libraries;
        XScriptedDialogPresenter presenter;
        std::vector<std::unique_ptr<XDeviceProxy>> proxies;
        std::unique_ptr<XProjectContainer> project;
        std::unique_ptr<XBaseEditor> view;
        XDeviceCardConfigWarningDialog* dialog = nullptr;
        XDeviceCardConfigWarningScreen* screen = nullptr;
    };

    struct XCardConflictWarningTest : public XCardConflictSite
    {
        XCardConflictWarningTest()
        {
            // A failed load does not stop the test, since EXPECT only records it; the checks that
            // follow then fail as well, so look at this one first.
            EXPECT_TRUE (libraries.manager.ioBoardLibrary.XloadLibraryText (xConflictBoards));
            EXPECT_TRUE (libraries.manager.pelmorDeviceLibrary.XloadLibraryText (xConflictDevices));
        }
    };
}

//==============================================================================
TEST_F (XCardConflictWarningTest, EachSlotPairIsMarkedByTheCardRules)
{
    // Slot 1: A designed, B found (B lists A); slot 2: C against B; slot 3:
    // empty against A; slot 4: empty on both sides; Dante: D on both sides.
    auto device = design (xConflictFull, { xConflictCardA, xConflictCardC, 0, 0 }, xConflictDanteD);
    // Only slots 2 and 3 differ. B in slot 1 passes as a partner of A, although the two fields
    // show different texts, so equal text is not what decides a match.
    auto* box = discover (1, xConflictFull, { xConflictCardB, xConflictCardB, xConflictCardA, 0 }, xConflictDanteD);
    ASSERT_NE (box, nullptr);
    screen->XactivateScreen (device.get(), box);

    // Index 24 is the Dante row, which has a fixed place behind the 24 card rows however many
    // slots the model has.
    struct Row { int index; bool match; const char* found; const char* designed; };
    const Row rows[] = {
        { 0, true,  "Analog In 4 Rev B", "Analog In 4" },
        { 1, false, "Analog In 4 Rev B", "Analog Out 4" },
        { 2, false, "Analog In 4",       "Empty Slot" },
        { 3, true,  "Empty Slot",        "Empty Slot" },
        { 24, true, "Dante 64",          "Dante 64" },
    };

    const auto pink = juce::Colours::pink;
    const auto plain = XGUIConstant::C_fieldDisabledColour;
    const auto image = paintScreen();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.index);
        EXPECT_EQ (screen->matches[row.index], row.match);
        EXPECT_EQ (screen->physicalEditors[row.index].getText(), row.found);
        EXPECT_EQ (screen->designEditors[row.index].getText(), row.designed);
        EXPECT_EQ (fieldColour (screen->physicalEditors[row.index]), row.match ? plain : pink);
        EXPECT_EQ (fieldColour (screen->designEditors[row.index]), row.match ? plain : pink);
        EXPECT_FALSE (screen->designEditors[row.index].isEnabled());
        EXPECT_TRUE (screen->physicalEditors[row.index].isVisible());

        // The caption is red exactly when the pair differs.
        const int y = row.index < 24 ? screen->cardTop + 50 + 25 * row.index : screen->danteTop + 50;
        // The strip runs from x = 75 to 195, where the fields begin. For index 2 it starts at 10 +
        // 50 + 2 x 25 = 110, for the Dante row at 195 + 50 = 245. It is 20 high against a row step
        // of 25, so a red caption in the next row is not counted.
        EXPECT_EQ (countRed (image, { 75, y, 120, 20 }) > 0, ! row.match);
    }

    // Four rows and a Dante option: the Dante box at 4 x 25 + 95, the screen 305 high.
    EXPECT_EQ (screen->slotCount, 4);
    EXPECT_EQ (screen->cardTop, 10);
    // 175 is 4 rows x 25 + 75. With a gap of 10 the Dante section starts at 10 + 175 + 10 = 195,
    // and 195 + 100 + 10 gives the 305. Without a Dante section the same sum is 25 x rows + 95.
    EXPECT_EQ (screen->cardHeight, 175);
    EXPECT_EQ (screen->danteTop, 195);
    EXPECT_EQ (screen->danteHeight, 100);
    EXPECT_EQ (screen->getHeight(), 305);
    // The two columns share what the captions and margins leave: (600 - 265) / 2 = 167 in whole
    // numbers. The found card's field runs from 195 to 362, and the designed card's starts 10
    // further on, at 372.
    EXPECT_EQ (screen->physicalEditors[2].getBounds(), juce::Rectangle<int> (195, 110, (600 - 265) / 2, 20));
    EXPECT_EQ (screen->designEditors[2].getBounds().getX(), (600 - 265) / 2 + 205);
    EXPECT_EQ (screen->physicalEditors[24].getBounds().getY(), 245);
    EXPECT_FALSE (screen->physicalEditors[4].isVisible());
    // Rows beyond the slot count are taken out of the screen altogether, not just hidden.
    EXPECT_EQ (screen->physicalEditors[4].getParentComponent(), nullptr);

    // The dialog: the red notice and Ok at the foot.
    EXPECT_EQ (dialog->getWidth(), 600);
    // 460 is the scroll area of 360, the notice of 60 and 40 for the button. The scroll area keeps
    // its 360 although the screen inside it is only 305 high. Ok is centred: (600 - 70) / 2 = 265.
    EXPECT_EQ (dialog->getHeight(), 460);
    EXPECT_EQ (dialog->message.getText(), XTextTables::XlookupMessage (263));
    EXPECT_EQ (dialog->message.getBounds(), juce::Rectangle<int> (20, 360, 560, 60));
    EXPECT_EQ (dialog->okButton.getBounds(), juce::Rectangle<int> (265, 420, 70, 30));
    EXPECT_EQ (XDeviceCardConfigWarningDialog::C_warningScroll->getHeight(), 360);
    XsaveTestSnapshot (*dialog, "Dialog_CardConflictWarning.png");

    // Opened again for a smaller model: the rows beyond its slots go again.
    auto two = design (xConflictTwoSlots, { xConflictCardA, xConflictCardA });
    auto* smaller = discover (2, xConflictTwoSlots, { xConflictCardA, xConflictCardC });
    screen->XactivateScreen (two.get(), smaller);
    EXPECT_EQ (screen->slotCount, 2);
    EXPECT_FALSE (screen->danteShown);
    EXPECT_EQ (screen->getHeight(), 2 * 25 + 95);
    EXPECT_FALSE (screen->physicalEditors[2].isVisible());
    EXPECT_FALSE (screen->physicalEditors[24].isVisible());
    EXPECT_TRUE (screen->matches[0]);
    EXPECT_FALSE (screen->matches[1]);
    // Row 2 was a mismatch in the first activation and lies beyond the two slots of this model. It
    // must be back to true, or an old conflict would live on in a row nobody sees.
    EXPECT_TRUE (screen->matches[2]);
}

TEST_F (XCardConflictWarningTest, LongCardNamesCaptionsAndNoticesShowWhole)
{
    const juce::Font large (XLookAndFeel::C_fontSizeLarge);
    // Takes the text width in the large font, so the check holds only as long as the fields use
    // that font.
    const auto fits = [&large] (const juce::TextEditor& field)
    {
        // The field's border and indents take 10 of its pixels.
        return large.getStringWidthFloat (field.getText()) <= (float) (field.getWidth() - 10);
    };

    // English, and Spanish whose captions and notice are the longest.
    for (const int language : { 0, 6 })
    {
        SCOPED_TRACE (language);
        XTextTables::XsetCurrentLanguage (language);
        // The long card is designed in slot 1 and found in slot 2, so both columns have to hold
        // the longest name. The long Dante name is on the design's side only.
        auto device = design (xConflictFull, { xConflictLongCard, xConflictCardA, 0, 0 }, xConflictLongDante);
        // Adding the language gives the boxes numbers 20 and 26. The first box is still registered
        // in the second pass, so a fixed number would give two boxes the same ID.
        auto* box = discover (20 + language, xConflictFull, { xConflictCardC, xConflictLongCard, 0, 0 }, xConflictDanteD);
        ASSERT_NE (box, nullptr);
        screen->XactivateScreen (device.get(), box);

        for (const int i : { 0, 1, 2, 3, 24 })
        {
            SCOPED_TRACE (i);
            EXPECT_TRUE (fits (screen->physicalEditors[i])) << screen->physicalEditors[i].getText();
            EXPECT_TRUE (fits (screen->designEditors[i])) << screen->designEditors[i].getText();
            EXPECT_LT (screen->physicalEditors[i].getRight(), screen->designEditors[i].getX());
            EXPECT_LE (screen->designEditors[i].getRight(), screen->getWidth() - 50);   // inside the section's frame
        }

        // Each caption fits its column, which ends before the fields begin.
        const int captionEnd = XDeviceCardConfigWarningScreen::C_captionX + screen->captionWidth;
        EXPECT_LE (captionEnd, screen->physicalEditors[0].getX());
        // The slot caption is measured together with its number, here that of the last of the four
        // slots, because that is the text that has to fit.
        EXPECT_LE (large.getStringWidthFloat (XTextTables::XlookupLabel (338) + "4"), (float) screen->captionWidth);
        EXPECT_LE (large.getStringWidthFloat (XTextTables::XlookupLabel (657)), (float) screen->captionWidth);

        // The dialog widens with its screen.
        EXPECT_GT (dialog->getWidth(), XDeviceCardConfigWarningDialog::C_width);
        // The screen must follow the dialog's width, or the columns would be laid out for one
        // width and shown in another.
        EXPECT_EQ (screen->getWidth(), dialog->getWidth());

        if (language == 6)
            XsaveTestSnapshot (*dialog, "Dialog_CardConflictWarningLongTexts.png");

        // A device without options: the red notice fits the screen.
        screen->XactivateScreen (device.get(), discover (30 + language, xConflictBare, {}));
        EXPECT_LE (large.getStringWidthFloat (XTextTables::XlookupLabel (677)), (float) (screen->getWidth() - 110));
    }

    // Short names again: the dialog returns to its own width and columns.
    XTextTables::XsetCurrentLanguage (0);
    auto device = design (xConflictFull, { xConflictCardA });
    screen->XactivateScreen (device.get(), discover (40, xConflictFull, { xConflictCardA }));
    // The width must be worked out anew at each activation. If it could only grow, the dialog
    // would stay wide after one long name, and the first field would not be back at x = 195 with a
    // width of 167.
    EXPECT_EQ (dialog->getWidth(), XDeviceCardConfigWarningDialog::C_width);
    EXPECT_EQ (screen->physicalEditors[0].getBounds(), juce::Rectangle<int> (195, 60, (600 - 265) / 2, 20));
}

TEST_F (XCardConflictWarningTest, PartnerCardsAreEquivalentEitherWayAndAFittedCardInAnEmptySlotWarns)
{
    // B lists A among its partners; nothing lists C.
    struct Case { int designed; int found; bool conflict; };
    const Case cases[] = {
        { xConflictCardA, xConflictCardA, false },
        { xConflictCardA, xConflictCardB, false },   // the device's card names the design's
        { xConflictCardB, xConflictCardA, false },   // the design's card names the device's
        { xConflictCardA, xConflictCardC, true },
        { xConflictCardC, xConflictCardB, true },
        { 0,              xConflictCardA, true },    // fitted where the design has none
        { xConflictCardA, 0,              false },   // an empty slot on the box
    };

    // The boxes get the numbers 10 to 16. None is removed before the end of the test, so each case
    // needs its own.
    int n = 10;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.designed) + " designed, " + juce::String (c.found) + " found");
        auto device = design (xConflictFull, { c.designed });
        auto* box = discover (n++, xConflictFull, { c.found });
        ASSERT_NE (box, nullptr);

        // The check is static and gets the box by its ID, so it needs neither a block on a canvas
        // nor a project.
        EXPECT_EQ (XOstrevinDeviceGUIComponent::XhasCardConflict (device.get(), (juce::int64) box->XgetIdentityID()), c.conflict);

        // The warning marks the same fitted cards the menu warns of.
        screen->XactivateScreen (device.get(), box);

        // A slot that is empty on the box is left out because the two need not agree there: the
        // menu does not warn of a card that is missing, while the screen compares the slot with
        // the design.
        if (c.found != 0)
            EXPECT_EQ (screen->matches[0], ! c.conflict);
    }
}

TEST_F (XCardConflictWarningTest, WithoutOptionsOrDeviceOnlyTheRedLineShows)
{
    auto device = design (xConflictFull, { xConflictCardA });
    auto* bare = discover (3, xConflictBare, {});
    ASSERT_NE (bare, nullptr);

    // The strip at y = 22 to 37 must hold the notice, and nothing red may stand above y = 21. More
    // than 30 red pixels are asked for so that a few stray ones do not pass as a line of text.
    const auto onlyRedLine = [this]
    {
        EXPECT_EQ (screen->getHeight(), 45);
        const auto image = paintScreen();
        EXPECT_GT (countRed (image, { 55, 22, 400, 15 }), 30);
        EXPECT_EQ (countRed (image, { 0, 0, image.getWidth(), 21 }), 0);
    };

    screen->XactivateScreen (device.get(), bare);
    onlyRedLine();
    screen->XactivateScreen (device.get(), nullptr);
    onlyRedLine();

    // A model of 30 slots is held to the 24 the lists have.
    auto* many = discover (4, xConflictTooMany, {});
    screen->XactivateScreen (device.get(), many);
    // The limit protects more than the lists' end: card rows use the indexes 0 to 23 and the Dante
    // row is 24, so a 25th slot would land on the Dante row. The height follows the limited count:
    // 24 x 25 + 95 = 695.
    EXPECT_EQ (screen->slotCount, 24);
    EXPECT_EQ (screen->getHeight(), 24 * 25 + 95);

    // No design: nothing to compare, no section.
    screen->XactivateScreen (nullptr, many);
    // The box still has its slots, but without a design the section is dropped and the screen
    // shrinks from 695 to the 45 of the bare notice.
    EXPECT_FALSE (screen->cardShown);
    EXPECT_EQ (screen->getHeight(), 45);
}

TEST_F (XCardConflictWarningTest, ADeviceThatGoesAwayWhileShownIsNotTouched)
{
    auto device = design (xConflictFull, { xConflictCardA });
    auto* box = discover (5, xConflictFull, { xConflictCardC });
    screen->XactivateScreen (device.get(), box);
    // The differing card does give a red caption, but in the first row at y = 60, below this
    // strip. Zero here means that the notice is absent, which gives the last check its meaning.
    EXPECT_EQ (countRed (paintScreen(), { 55, 22, 400, 15 }), 0);

    // From here on box must not be used, as the manager drops the device behind it. The proxy
    // itself stays in the vector. The screen keeps the box's ID and not a pointer, so it can look
    // again at each paint and find nothing.
    XPhysicalDeviceManager::XgetInstance()->XproxyRemovedHandler (proxies.back().get());
    XdeliverPostedMessages();
    ASSERT_EQ (XPhysicalDeviceManager::XgetInstance()->XgetDevice (0x001DC1000105ull), nullptr);

    // The next paint finds no device and says so.
    EXPECT_GT (countRed (paintScreen(), { 55, 22, 400, 15 }), 30);
}

TEST_F (XCardConflictWarningTest, MappingABlockToABoxWithOtherCardsShowsTheWarningAndKeepsTheMapping)
{
    project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
    ASSERT_NE (project, nullptr);
    // The device is created with the project as its parent but added to it only in showInProject,
    // after its position, size and cards have been set.
    auto* device = dynamic_cast<XPelmorDSPDevice*> (XBaseObject::XcreateObject (xConflictFull, project.get(), nullptr));
    ASSERT_NE (device, nullptr);
    device->compX = 100;
    device->compY = 100;
    device->compWidth = 250;
    device->compHeight = 120;
    fillDesign (*device, { xConflictCardA, xConflictCardC }, xConflictDanteD);
    auto* block = showInProject (device);
    ASSERT_NE (block, nullptr);

    // Slot 1 has partners (A and B), slot 2 has C against B, so this box differs by one card.
    const auto differs = (juce::int64) discover (6, xConflictFull, { xConflictCardB, xConflictCardB }, xConflictDanteD)->XgetIdentityID();
    // This box reports no Dante card although the design has D. It still counts as matching: as
    // with a slot, only a fitted card that does not suit the design is a conflict.
    const auto same = (juce::int64) discover (7, xConflictFull, { xConflictCardA, xConflictCardC })->XgetIdentityID();

    juce::PopupMenu menu;
    // Preparing the menu fills two lists side by side, the boxes that can be mapped and a flag for
    // each, 1 where the cards match. A menu ID is the first candidate's ID plus the position in
    // these lists, so this must come before XperformPopupAction.
    block->XpreparePopup (&menu);
    ASSERT_EQ (block->mapCandidates, juce::Array<juce::int64> ({ differs, same }));
    EXPECT_EQ (block->cardMatchFlags, juce::Array<juce::uint8> ({ 0, 1 }));

    // The conflicting box: mapped all the same, then the warning with both sides.
    block->XperformPopupAction (XOstrevinDeviceGUIComponent::C_firstCandidateMenuID);
    // The mapping does not wait for an answer to the warning: it is in place while the dialog is
    // still open.
    EXPECT_EQ (device->mappedDeviceID, differs);
    ASSERT_EQ (presenter.dialogs.size(), 1u);
    EXPECT_EQ (presenter.dialogs[0].title, "Device I/O Config Conflict Warning");
    EXPECT_EQ (presenter.dialogs[0].content, dialog);
    EXPECT_TRUE (presenter.dialogs[0].resizable);
    EXPECT_TRUE (presenter.dialogs[0].escapeKeyCloses);
    EXPECT_EQ (screen->designDevice, device);
    EXPECT_EQ (screen->physicalDeviceId, differs);
    EXPECT_TRUE (screen->matches[0]);
    EXPECT_FALSE (screen->matches[1]);
    EXPECT_EQ (screen->designEditors[1].getText(), "Analog Out 4");
    EXPECT_EQ (screen->physicalEditors[1].getText(), "Analog In 4 Rev B");

    // Ok closes it; the block listens for no result of dialog 0.
    dialog->okButton.triggerClick();
    // triggerClick only posts the click, so the button does nothing until the messages have been
    // delivered.
    XdeliverPostedMessages();
    EXPECT_FALSE (XModalDialog::C_callbackListener.contains (block));

    // A box with the design's cards maps without a word.
    block->XperformPopupAction (XOstrevinDeviceGUIComponent::C_firstCandidateMenuID + 1);
    // Position 1 in the lists is the matching box; they are still those of the one XpreparePopup
    // above. The dialog count stays at 1, the warning from before.
    EXPECT_EQ (device->mappedDeviceID, same);
    EXPECT_EQ (presenter.dialogs.size(), 1u);
}

//==============================================================================
namespace
{
    /** The shipped catalogue, whose Tolk1 takes a Dante option card and whose
        Tolk1 Dante has its Dante interface built in. */
    struct XShippedCardConflictTest : public XCardConflictSite
    {
        // A constructor cannot end the test with an ASSERT, so the result is kept in loaded and
        // the test itself stops on it before it uses any shipped ID.
        XShippedCardConflictTest()
        {
            juce::String luaErrors;
            loaded = XDefinitionLibraryManager::XloadLibraries (luaErrors);
            EXPECT_TRUE (loaded) << luaErrors;
        }

        bool loaded = false;
    };

    constexpr KavrelObjectID xShippedTolk1 = 701008, xShippedTolk1Dante = 701010;
    // These IDs are valid in the shipped catalogue only. 600102 is an output card here but the
    // input card CW_B in the test's own library, so constants of the two sets must not be mixed.
    constexpr int xShippedIn4 = 600100, xShippedOut4 = 600102, xShippedDante64 = 600109, xShippedDante32 = 600108;
}

TEST_F (XShippedCardConflictTest, ATolk1WhoseCardsMatchTheDesignMapsWithoutAWarning)
{
    ASSERT_TRUE (loaded);

    struct Case
    {
        const char* name;
        KavrelObjectID model;
        // The model name the box reports. It has to fit the design's model, or the menu would not
        // offer the box at all.
        const char* physicalModel;
        int designDante, foundDante;
        // An initializer_list only refers to its numbers. They live as long as the cases array; a
        // Case copied out of it must not be used after that.
        std::initializer_list<int> foundCards;
        bool warns;
    };

    // The second and fourth cases report the same cards against a design without a Dante card, yet
    // only the fourth warns: the Tolk1 has a Dante option to compare, while the Tolk1 Dante has
    // its interface built in.
    const Case cases[] = {
        { "the Dante option card on both sides", xShippedTolk1, "PELMOR_TOLK", xShippedDante64, xShippedDante64, { xShippedIn4, xShippedOut4 }, false },
        { "a built-in Dante interface", xShippedTolk1Dante, "PELMOR_TOLK_D", 0, xShippedDante64, { xShippedIn4, xShippedOut4 }, false },
        { "another Dante option card", xShippedTolk1, "PELMOR_TOLK", xShippedDante64, xShippedDante32, { xShippedIn4, xShippedOut4 }, true },
        { "a Dante option card the design lacks", xShippedTolk1, "PELMOR_TOLK", 0, xShippedDante64, { xShippedIn4, xShippedOut4 }, true },
        { "another card in slot 2", xShippedTolk1, "PELMOR_TOLK", xShippedDante64, xShippedDante64, { xShippedIn4, xShippedIn4 }, true },
    };

    int n = 50;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The editor of the case before was built on the old project, so it has to go before the
        // project is replaced.
        view.reset();
        project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
        ASSERT_NE (project, nullptr);
        auto* device = dynamic_cast<XPelmorDSPDevice*> (XBaseObject::XcreateObject (c.model, project.get(), nullptr));
        ASSERT_NE (device, nullptr);
        device->compX = device->compY = 100;
        fillDesign (*device, { xShippedIn4, xShippedOut4 }, 0);

        if (c.designDante != 0)
            device->XupdateDanteSlotFromCardID ((KavrelObjectID) c.designDante);

        auto* block = showInProject (device);
        ASSERT_NE (block, nullptr);
        auto* box = discover (n++, c.model, c.foundCards, c.foundDante, c.physicalModel);
        ASSERT_NE (box, nullptr);
        const auto id = (juce::int64) box->XgetIdentityID();

        // The menu offers the box, with the warning only where the cards differ.
        juce::PopupMenu menu;
        block->XpreparePopup (&menu);
        ASSERT_EQ (block->mapCandidates, juce::Array<juce::int64> ({ id }));
        EXPECT_EQ (block->cardMatchFlags, juce::Array<juce::uint8> ({ (juce::uint8) (c.warns ? 0 : 1) }));

        // The presenter collects the dialogs of all cases, so each case counts from where the last
        // one ended. The number is not taken again before the second choice, so the same sum there
        // shows that unmapping has added no dialog.
        const auto shown = presenter.dialogs.size();
        block->XperformPopupAction (XOstrevinDeviceGUIComponent::C_firstCandidateMenuID);
        EXPECT_EQ (device->mappedDeviceID, id);
        EXPECT_EQ (presenter.dialogs.size(), shown + (c.warns ? 1u : 0u));

        // Chosen again, the box is unmapped, with no warning.
        block->XperformPopupAction (XOstrevinDeviceGUIComponent::C_firstCandidateMenuID);
        EXPECT_NE (device->mappedDeviceID, id);
        EXPECT_EQ (presenter.dialogs.size(), shown + (c.warns ? 1u : 0u));

        // The warning marks a row exactly where the menu warns.
        screen->XactivateScreen (device, box);
        int mismatches = 0;

        // Only the rows the screen shows are counted. For the Tolk1 Dante the Dante row is
        // skipped, since its danteShown is false. In the last case slot 2 alone gives a count of
        // 1.
        for (int i = 0; i < screen->slotCount; ++i)
            mismatches += screen->matches[i] ? 0 : 1;

        if (screen->danteShown)
            mismatches += screen->matches[XDeviceCardConfigWarningScreen::C_danteIndex] ? 0 : 1;

        EXPECT_EQ (mismatches > 0, c.warns) << mismatches;
        EXPECT_EQ (screen->danteShown, c.model == xShippedTolk1);

        // The next case's box is the only one of its model on the network.
        screen->XactivateScreen (nullptr, nullptr);
        // The screen was emptied first, because both the box and, at the top of the next pass, the
        // design device go away. A box left registered would be offered again to a later case of
        // the same model, and mapCandidates would then hold more than the one ID expected.
        XPhysicalDeviceManager::XgetInstance()->XproxyRemovedHandler (proxies.back().get());
        XdeliverPostedMessages();
    }
}
