/*
 * Exercises the system canvas: blocks, ports and cables are made as model objects on a sheet, an
 * editor builds views for them, and the tests compare state, geometry and painted pixels with
 * fixed expectations. Most tests add their models first, call makeEditor(), then find a view with
 * block() or wireView(). A change written straight into a model field is usually followed by
 * XobtainDataFromModel() on the view before the result is read. The painting tests render the
 * canvas with XCanvasPainting::C_shortcutsEnabled on and off and demand identical rows. That flag
 * and the current text language are shared by the whole process, so a test that changes them puts
 * them back.
 */
#include "XSystemCanvasTestSupport.h"

#include <gui/devices/XDeviceGUIComponent.h>
#include <gui/devices/XDanteDeviceGUIComponent.h>
#include <gui/devices/XDanteConnectionDetailDeviceGUIComponent.h>
#include <gui/devices/XDravoDeviceGUIComponent.h>
#include <gui/devices/XOtherDeviceGUIComponents.h>
#include <gui/devices/XPelmorDeviceGUIComponent.h>
#include <gui/system/XGUISystemComponent.h>
#include <gui/system/XGUISystemIO.h>
#include <gui/system/XGUISystemLink.h>
#include <gui/twins/XCanvasPainting.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <model/devices/XPelmorControlDevice.h>
#include <model/devices/pelmor/XDravoDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/devices/XDanteConnectionDetailDevice.h>
#include <model/system/XSystemIO.h>
#include <model/system/XSystemLink.h>
#include <functional>

//==============================================================================
TEST_F (XSystemCanvasTest, TheFactoryBuildsAViewForEverySystemCanvasKind)
{
    // The check is a stored function because dynamic_cast needs its target type at compile time,
    // while the target differs from row to row.
    struct Row { KavrelObjectID id; std::function<bool (XBaseObject*)> kind; };

    const auto is = [] (auto* typed) { return typed != nullptr; };
    // A row passes for the named class and for anything derived from it, so rows naming a base
    // class are the looser checks. Two ids may share one view class: 400008 and 400014 both expect
    // XPelmorDSPDeviceGUIComponent.
    const Row rows[] =
    {
        { 400000, [&] (XBaseObject* o) { return is (dynamic_cast<XDeviceGUIComponent*> (o)); } },
        { 400001, [&] (XBaseObject* o) { return is (dynamic_cast<XOstrevinDeviceGUIComponent*> (o)); } },
        { 400002, [&] (XBaseObject* o) { return is (dynamic_cast<XOstrevinDSPDeviceGUIComponent*> (o)); } },
        { 400003, [&] (XBaseObject* o) { return is (dynamic_cast<XOstrevinMiniDeviceGUIComponent*> (o)); } },
        { 400004, [&] (XBaseObject* o) { return is (dynamic_cast<XOstrevinTouchDeviceGUIComponent*> (o)); } },
        { 400005, [&] (XBaseObject* o) { return is (dynamic_cast<XOstrevinPCDeviceGUIComponent*> (o)); } },
        { 400006, [&] (XBaseObject* o) { return is (dynamic_cast<XOstrevinSMDeviceGUIComponent*> (o)); } },
        { 400007, [&] (XBaseObject* o) { return is (dynamic_cast<XDanteDeviceGUIComponent*> (o)); } },
        { 400008, [&] (XBaseObject* o) { return is (dynamic_cast<XPelmorDSPDeviceGUIComponent*> (o)); } },
        { 400009, [&] (XBaseObject* o) { return is (dynamic_cast<XPelmorControlDeviceGUIComponent*> (o)); } },
        { 400010, [&] (XBaseObject* o) { return is (dynamic_cast<X3rdPartyDeviceGUIComponent*> (o)); } },
        { 400011, [&] (XBaseObject* o) { return is (dynamic_cast<XQB770DeviceGUIComponent*> (o)); } },
        { 400012, [&] (XBaseObject* o) { return is (dynamic_cast<XGenericDeviceGUIComponent*> (o)); } },
        { 400013, [&] (XBaseObject* o) { return is (dynamic_cast<XDravoDeviceGUIComponent*> (o)); } },
        { 400014, [&] (XBaseObject* o) { return is (dynamic_cast<XPelmorDSPDeviceGUIComponent*> (o)); } },
        { 400015, [&] (XBaseObject* o) { return is (dynamic_cast<XHalvercottDSPDeviceGUIComponent*> (o)); } },
        { 501000, [&] (XBaseObject* o) { return is (dynamic_cast<XGUISystemComponent*> (o)); } },
        { 501101, [&] (XBaseObject* o) { return is (dynamic_cast<XGUISystemIO*> (o)); } },
        { 501102, [&] (XBaseObject* o) { return is (dynamic_cast<XGUISystemAudioIO*> (o)); } },
        { 501103, [&] (XBaseObject* o) { return is (dynamic_cast<XGUISystemLogicIO*> (o)); } },
        { 501104, [&] (XBaseObject* o) { return is (dynamic_cast<XGUISystemControlIO*> (o)); } },
        { 501105, [&] (XBaseObject* o) { return is (dynamic_cast<XGUISystemNetworkAudioIO*> (o)); } },
        { 501106, [&] (XBaseObject* o) { return is (dynamic_cast<XGUISystemNetworkLogicIO*> (o)); } },
        { 501107, [&] (XBaseObject* o) { return is (dynamic_cast<XGUISystemNetworkControlIO*> (o)); } },
        { 501108, [&] (XBaseObject* o) { return is (dynamic_cast<XGUISystemRS232IO*> (o)); } },
        { 501109, [&] (XBaseObject* o) { return is (dynamic_cast<XGUISystemRS485IO*> (o)); } },
        { 501110, [&] (XBaseObject* o) { return is (dynamic_cast<XGUISystemPotIO*> (o)); } },
        { 501111, [&] (XBaseObject* o) { return is (dynamic_cast<XGUISystemEthernetIO*> (o)); } },
        { 501116, [&] (XBaseObject* o) { return is (dynamic_cast<XGUISystemUSBIO*> (o)); } },
    };

    for (const auto& row : rows)
    {
        // Parent and model are both null here, so a view class has to survive construction without
        // a model. The unique_ptr destroys each view before the next one is made.
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (row.id, nullptr, nullptr));
        EXPECT_TRUE (made != nullptr && row.kind (made.get())) << row.id;
    }

    // The cable ids are consecutive, so a loop replaces a table. With 501212 passed over, twelve
    // ids are tried.
    for (KavrelObjectID id = 501201; id <= 501213; ++id)
    {
        if (id == 501212)
            continue;

        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, nullptr));
        auto* cable = dynamic_cast<XGUISystemLink*> (made.get());
        // This must be the fatal form, because the cable is dereferenced just below. The
        // expectation on the network class can stay non-fatal.
        ASSERT_NE (cable, nullptr) << id;
        const bool network = id >= 501205 && id <= 501207;
        // Comparing two booleans checks both directions at once: 501205 to 501207 must be network
        // links, and the remaining ids must not be.
        EXPECT_EQ (network, dynamic_cast<XGUISystemNetworkLink*> (cable) != nullptr) << id;
        EXPECT_EQ (cable->cableColour, network ? juce::Colour (0xFF202020u) : juce::Colour (0xFF2020A0u)) << id;
    }
}

TEST_F (XSystemCanvasTest, ASavedSystemShowsItsBlocksWithPicturesLimitsAndColours)
{
    auto& speaker = addComponent (70001, 400, 100);
    auto& player = addComponent (70003, 100, 100);
    auto& device = addDevice (100, 300);
    // The blocks are put on the sheet before the editor is made, so that it finds them when it
    // builds its views. A block added later needs XinstantiateContainerGUIComponent() before
    // block() can be used on it.
    makeEditor();

    // The casts to the concrete view classes also check that a component and a device on the same
    // sheet get different kinds of block.
    auto* speakerBlock = dynamic_cast<XGUISystemComponent*> (block (speaker));
    auto* playerBlock = dynamic_cast<XGUISystemComponent*> (block (player));
    auto* deviceBlock = dynamic_cast<XGenericDeviceGUIComponent*> (block (device));
    ASSERT_NE (speakerBlock, nullptr);
    ASSERT_NE (playerBlock, nullptr);
    ASSERT_NE (deviceBlock, nullptr);

    // The speaker's definition names its picture; colours and limits of a system block.
    EXPECT_TRUE (speakerBlock->iconImage.isValid());
    EXPECT_EQ (speakerBlock->baseColour, juce::Colour (0xFF808080u));
    EXPECT_EQ (speakerBlock->labelColour, juce::Colours::white);
    EXPECT_EQ (speakerBlock->baseMinimumWidth, 80);
    EXPECT_EQ (speakerBlock->baseMinimumHeight, 60);
    EXPECT_EQ (speakerBlock->maximumWidth, 300);
    EXPECT_EQ (speakerBlock->maximumHeight, 500);

    // Device blocks: 100 x 70 to 300 x 800, light grey, black labels.
    EXPECT_EQ (deviceBlock->baseMinimumWidth, 100);
    EXPECT_EQ (deviceBlock->baseMinimumHeight, 70);
    EXPECT_EQ (deviceBlock->maximumWidth, 300);
    EXPECT_EQ (deviceBlock->maximumHeight, 800);
    EXPECT_EQ (deviceBlock->baseColour, juce::Colour (0xFFC0C0C0u));
    EXPECT_EQ (deviceBlock->labelColour, juce::Colours::black);
    EXPECT_TRUE (deviceBlock->mappableHighlight);

    // The player's two outputs are audio ports on its right edge.
    ASSERT_EQ (playerBlock->outputCount, 2);
    EXPECT_NE (dynamic_cast<XGUISystemAudioIO*> (playerBlock->XgetOutputPoint (0)), nullptr);
    EXPECT_NE (dynamic_cast<XGUISystemAudioIO*> (speakerBlock->XgetInputPoint (0)), nullptr);

    // An unknown picture name leaves the block without a picture.
    XGUISystemComponent stray (nullptr);
    EXPECT_FALSE (XGUISystemComponent::XloadBlockPicture (stray, "No_Such_Picture_png"));
    EXPECT_FALSE (stray.iconImage.isValid());

    XsaveTestSnapshot (*editor, "SystemCanvasBlocks.png");
}

TEST_F (XSystemCanvasTest, StatusLinesAndTheMappableHighlightFollowTheDevice)
{
    auto& device = addDevice (100, 100, 180, 140);
    makeEditor();
    auto* twin = dynamic_cast<XDeviceGUIComponent*> (block (device));
    ASSERT_NE (twin, nullptr);
    // Alpha 0x99 is 153 of 255, or 60 per cent. The translucent fill can be compared exactly
    // because paintAlone() renders the block by itself, with no canvas colour mixed in.
    const juce::Colour unbound (0x99A0A0A0u);
    // The sample point lies 8 pixels inside the right edge at half height, clear of the status
    // lines, which are looked for in the bottom 25 rows.
    const auto middle = juce::Point<int> (twin->getWidth() - 8, twin->getHeight() / 2);

    // brownRows counts the text bands that hold brown text, not rows of pixels, so it runs from 0
    // to 2.
    struct Case { bool config, control; int extraHeight; bool translucent; int brownRows; };
    const Case cases[] =
    {
        { false, false, 0,  false, 0 },     // no lines, normal fill
        { true,  false, 0,  true,  1 },     // "Mac : Not Mapped"
        { false, true,  0,  false, 1 },     // "Control IP : Not Defined"
        { true,  true,  10, true,  2 },     // both, 10 pixels more room
    };

    for (const auto& c : cases)
    {
        // The flags are plain model fields. XobtainDataFromModel() is what carries them into
        // extraMinimumHeight, so it has to run before the height is checked and the block painted.
        device.configMapping = c.config;
        device.controlMapping = c.control;
        twin->XobtainDataFromModel();
        EXPECT_EQ (twin->extraMinimumHeight, c.extraHeight);

        const auto image = paintAlone (*twin);
        // The fill follows configMapping alone: the third case, with only controlMapping set,
        // keeps the opaque grey.
        EXPECT_EQ (image.getPixelAt (middle.x, middle.y), c.translucent ? unbound : juce::Colour (0xFFC0C0C0u));

        // The foot is read as two bands, the lowest 15 rows and the 10 rows above them. A single
        // line scores 1 whichever band it falls in, and two lines must fill both.
        const int h = twin->getHeight();
        const bool lowLine = countText (image, { 0, h - 15, twin->getWidth(), 15 }, true) > 0;
        const bool highLine = countText (image, { 0, h - 25, twin->getWidth(), 10 }, true) > 0;
        EXPECT_EQ ((lowLine ? 1 : 0) + (highLine ? 1 : 0), c.brownRows) << c.config << c.control;
    }

    // A defined control IP is grey, not brown; while moving, no lines at all.
    device.controlDeviceIP = "192.168.10.20";
    auto image = paintAlone (*twin);
    // The last argument of countText() picks the text colour: true looks for brown, false for
    // grey. Testing both proves that the line changed colour and did not simply vanish.
    EXPECT_EQ (countText (image, { 0, twin->getHeight() - 25, twin->getWidth(), 10 }, true), 0);
    EXPECT_GT (countText (image, { 0, twin->getHeight() - 25, twin->getWidth(), 10 }, false), 0);

    // configMapping is still true here, so the opaque fill read below shows that a move suspends
    // the highlight as well as the text.
    twin->moveInProgress = true;
    image = paintAlone (*twin);
    EXPECT_EQ (countText (image, { 0, twin->getHeight() - 25, twin->getWidth(), 25 }, true), 0);
    EXPECT_EQ (image.getPixelAt (middle.x, middle.y), juce::Colour (0xFFC0C0C0u));
    twin->moveInProgress = false;

    // A tile that paints its own way clears the highlight.
    twin->mappableHighlight = false;
    EXPECT_EQ (paintAlone (*twin).getPixelAt (middle.x, middle.y), juce::Colour (0xFFC0C0C0u));
    twin->mappableHighlight = true;

    XsaveTestSnapshot (*twin, "SystemCanvasDeviceUnmapped.png");

    // The foot speaks the interface's language: "Mac : Not Mapped" and
    // "Control IP : Not Defined" are rows of the label table.
    EXPECT_EQ (XLabelText::XgetText (XLABEL_NOT_MAPPED), "Not Mapped");
    const juce::Rectangle<int> foot (0, twin->getHeight() - 15, twin->getWidth(), 15);

    // Exactly one of the two flags is on in each pass, so the block has a single line and that
    // line sits in the bottom 15 rows, the only part compared.
    for (const bool config : { true, false })
    {
        device.configMapping = config;
        device.controlMapping = ! config;
        twin->XobtainDataFromModel();
        const auto english = paintAlone (*twin).getClippedImage (foot);
        // The language is a process-wide setting. The checks up to the switch back are non-fatal,
        // so a failed one cannot leave the function with the second language still active.
        XTextTables::XsetCurrentLanguage (1);
        EXPECT_EQ (XLabelText::XgetText (XLABEL_NOT_MAPPED), XTextTables::XlookupLabel (1001));
        EXPECT_NE (XLabelText::XgetText (XLABEL_NOT_MAPPED), "Not Mapped");
        const auto chinese = paintAlone (*twin).getClippedImage (foot);
        XTextTables::XsetCurrentLanguage (0);
        // Any differing pixel inside the foot is enough. The same block is painted twice with
        // nothing changed but the language, so a difference can only come from the text.
        int differing = 0;

        for (int y = 0; y < foot.getHeight(); ++y)
            for (int x = 0; x < foot.getWidth(); ++x)
                differing += english.getPixelAt (x, y) != chinese.getPixelAt (x, y) ? 1 : 0;

        EXPECT_GT (differing, 0) << (config ? "the MAC" : "the control") << " line reads the same in Simplified Chinese";
    }
}

TEST_F (XSystemCanvasTest, CommonMenuEntriesOnlyWhileEditing)
{
    auto& speaker = addComponent (70001, 400, 100);
    auto& device = addDevice (100, 100);
    makeEditor();
    auto* speakerBlock = block (speaker);
    auto* deviceBlock = block (device);

    juce::PopupMenu deviceMenu, speakerMenu;
    EXPECT_TRUE (deviceBlock->XpreparePopup (&deviceMenu));
    EXPECT_TRUE (speakerBlock->XpreparePopup (&speakerMenu));
    // In these lists -1 stands for a separator. The order matters as much as the ids, since the
    // arrays are compared element by element.
    EXPECT_EQ (menuIds (deviceMenu), juce::Array<int> ({ 41, 40, -1, 42, 43 }));
    // The system block opens with a separator, which an empty menu drops.
    EXPECT_EQ (menuIds (speakerMenu), juce::Array<int> ({ 41, 40, -1, 42, 43 }));

    for (auto* twin : { deviceBlock, speakerBlock })
    {
        // The entries need both conditions, edit mode and editing switched on. Each pair breaks
        // one of them. XpreparePopup() still returns true, so a caller learns that there is
        // nothing to offer only from the item count.
        for (const auto& [mode, editing] : { std::pair { XGUI_MODE_OPERATE, true }, std::pair { XGUI_MODE_EDIT, false } })
        {
            twin->XsetGUIOperatingMode (mode, editing);
            juce::PopupMenu menu;
            EXPECT_TRUE (twin->XpreparePopup (&menu));
            EXPECT_EQ (menu.getNumItems(), 0);
        }
    }

    // The entries reach the display, which acts on its selection; other ids change nothing.
    deviceBlock->XsetGUIOperatingMode (XGUI_MODE_EDIT, true);
    // The delete action works on the display's selection and not on the block that received the
    // call, so the block has to be selected first.
    editor->XguiComponentSingleSelectRequestHandler (deviceBlock);
    const int before = sheet.children.size();
    // Neither 44 nor 0 is among the ids the menu offered, so both must pass through without
    // touching the sheet.
    deviceBlock->XperformPopupAction (44);
    deviceBlock->XperformPopupAction (0);
    EXPECT_EQ (sheet.children.size(), before);
    // Deleting comes last, because the child that leaves the sheet is the device the earlier steps
    // worked with.
    deviceBlock->XperformPopupAction (40);
    EXPECT_EQ (sheet.children.size(), before - 1);
}

TEST_F (XSystemCanvasTest, PortsAreColouredByKindAndState)
{
    auto& player = addComponent (70003, 100, 100);
    auto& speaker = addComponent (70001, 400, 100);
    makeEditor();
    auto* output = block (player)->XgetOutputPoint (0);
    auto* input = block (speaker)->XgetInputPoint (0);
    ASSERT_NE (output, nullptr);
    ASSERT_NE (input, nullptr);

    // A single point is painted alone, so neither its block nor the canvas shines through and
    // translucent colours can be read directly.
    const auto colourAt = [] (XGUIIO& point, int x, int y) { return paintAlone (point).getPixelAt (x, y); };

    // The output is rounded on the left, flat on the right.
    EXPECT_EQ (colourAt (*output, 10, 4), juce::Colour (0x662020A0u));
    // Alpha 0 in the corner pixel is the evidence for the rounded side: nothing is painted there,
    // while the pixel at 10, 4 is filled.
    EXPECT_EQ (colourAt (*output, 0, 0).getAlpha(), 0);
    output->XsetSelectState (true);
    EXPECT_EQ (colourAt (*output, 10, 4), juce::Colour (0xFFC6802Fu));
    // Selection is taken off before the drop highlight goes on, so each state is seen alone and
    // the test does not depend on which of them wins.
    output->XsetSelectState (false);
    output->dropHighlight = true;
    EXPECT_EQ (colourAt (*output, 10, 4), juce::Colour (0xFFFF0000u));
    output->dropHighlight = false;

    // Wired, both ends turn solid.
    ASSERT_TRUE (connect (*output, *input));
    // Deselecting first keeps the selection colour from covering the wired colour, whatever state
    // the connecting drop left the output in.
    output->XsetSelectState (false);
    EXPECT_EQ (colourAt (*output, 10, 4), juce::Colour (0xFF2020A0u));
    EXPECT_EQ (colourAt (*input, 4, 4), juce::Colour (0xFF2020A0u));

    // The plate kinds and the plain point, on a free-standing view per model kind.
    struct PlateCase { KavrelObjectID model; juce::uint32 plain; int x, y; };
    for (const auto& c : { PlateCase { 280009, 0x66FFC0CBu, 1, 5 }, PlateCase { 280002, 0x66202020u, 10, 4 } })
    {
        std::unique_ptr<XBaseObject> port (XBaseObject::XcreateObject (c.model, nullptr, nullptr));
        auto* io = dynamic_cast<XIO*> (port.get());
        ASSERT_NE (io, nullptr);
        // The direction is set on the model before the view is made, so the view sees an output
        // from the start.
        io->ioInOut = XIO_OUTPUT;
        // The model names its own view class through guiObjectID, the same way round as on a real
        // canvas. The view is declared after the port it points to, so it is destroyed first.
        std::unique_ptr<XBaseObject> view (XBaseObject::XcreateObject (port->guiObjectID, nullptr, port.get()));
        auto* point = dynamic_cast<XGUISystemIO*> (view.get());
        ASSERT_NE (point, nullptr);
        // Nothing lays out a view without a parent, and at size zero there would be no pixel to
        // read.
        point->setSize (15, 10);
        // Translucent pixels come back from premultiplied storage, a step or two off.
        const auto seen = colourAt (*point, c.x, c.y);
        const juce::Colour wanted (c.plain);
        EXPECT_EQ (seen.getAlpha(), wanted.getAlpha()) << c.model;
        // Alpha must match exactly, while the three colour errors together may reach 6. For
        // example, blue 203 at alpha 102 is stored as about 81, which scales back to about 202.
        EXPECT_LE (std::abs (seen.getRed() - wanted.getRed()) + std::abs (seen.getGreen() - wanted.getGreen())
                   + std::abs (seen.getBlue() - wanted.getBlue()), 6) << c.model;
    }

    // The base class with no model has a look of its own, white and red when selected, with no
    // kind colour and no transparency.
    XGUISystemIO plain (nullptr);
    plain.setSize (15, 10);
    EXPECT_EQ (colourAt (plain, 7, 5), juce::Colours::white);
    plain.selected = true;
    EXPECT_EQ (colourAt (plain, 7, 5), juce::Colour (0xFFFF0000u));
}

TEST_F (XSystemCanvasTest, TwoSelectedOutputsDroppedOnAnInputWireBoth)
{
    auto& player = addComponent (70003, 100, 100);
    auto& amp = addComponent (70002, 400, 100);
    auto& speaker = addComponent (70001, 400, 300);
    makeEditor();

    // The amplifier has one input: two outputs cannot land on it.
    auto* a = block (player)->XgetOutputPoint (0);
    auto* b = block (player)->XgetOutputPoint (1);
    // The first call makes the output the only selected one and the second adds its neighbour, so
    // a drop now carries two wires.
    editor->XguiIOSingleSelectRequestHandler (a);
    editor->XguiIOToggleSelectRequestHandler (b);
    // The drop is refused as a whole. If it had wired the first output before finding no room for
    // the second, the single drop two steps further on would meet an occupied input and fail.
    EXPECT_FALSE (XdropWire (*a, *block (amp)->XgetInputPoint (0)));

    // One at a time they go, and an input takes only one cable.
    editor->XguiIOToggleSelectRequestHandler (b);
    EXPECT_TRUE (XdropWire (*a, *block (amp)->XgetInputPoint (0)));
    EXPECT_FALSE (connect (*b, *block (amp)->XgetInputPoint (0)));
    EXPECT_TRUE (connect (*b, *block (speaker)->XgetInputPoint (0)));

    auto* cable = dynamic_cast<XGUISystemLink*> (wireView (player, 0));
    ASSERT_NE (cable, nullptr);
    // The cable view must be backed by a system link. The label and colour tests rely on the same
    // cast to reach cableType and cableColour.
    EXPECT_NE (dynamic_cast<XSystemLink*> (cable->model), nullptr);

    // A block with four inputs takes both, on inputs 3 and 4, in one drop.
    auto& player2 = addComponent (70003, 100, 500);
    auto& mixer = addComponent (70000, 400, 500, 100, 120, 4);
    // These two blocks joined the sheet after the editor was made, so their views have to be
    // instantiated before block() is asked for them.
    editor->XinstantiateContainerGUIComponent();
    ASSERT_EQ (block (mixer)->inputCount, 4);
    auto* c = block (player2)->XgetOutputPoint (0);
    auto* d = block (player2)->XgetOutputPoint (1);
    editor->XguiIOSingleSelectRequestHandler (c);
    editor->XguiIOToggleSelectRequestHandler (d);
    // Port indices count from 0. Dropping on index 2 fills indices 2 and 3 and leaves index 1
    // free, so the wires spread from the target towards higher inputs.
    EXPECT_TRUE (XdropWire (*c, *block (mixer)->XgetInputPoint (2)));
    EXPECT_TRUE (block (mixer)->XgetInputPoint (2)->XgetIOModel()->ioConnected);
    EXPECT_TRUE (block (mixer)->XgetInputPoint (3)->XgetIOModel()->ioConnected);
    EXPECT_FALSE (block (mixer)->XgetInputPoint (1)->XgetIOModel()->ioConnected);
}

TEST_F (XSystemCanvasTest, CableLabelsTextWidthAndPlace)
{
    struct TextCase { const char* type; const char* id; const char* text; };
    for (const auto& c : { TextCase { "XLR", "12", "XLR ID:12" }, TextCase { "XLR", "", "XLR" },
                           TextCase { "", "7", "ID:7" }, TextCase { "", "", "" } })
        EXPECT_EQ (XGUISystemLink::XcableLabelText (c.type, c.id), juce::String (c.text));

    EXPECT_EQ (XGUISystemLink::XcableLabelWidth ("CAT6 ID:12"), 58);
    // The width goes by UTF-8 bytes and not by characters. Both figures fit 5 pixels a byte plus
    // 8: the ten bytes of CAT6 ID:12 give 58, and the single letter here, two bytes long, gives
    // 18.
    EXPECT_EQ (XGUISystemLink::XcableLabelWidth (juce::String::fromUTF8 ("\xc3\xa9")), 18);

    // corner says whether the cable has a bend to respect, and cornerX is where it lies. x is the
    // expected left edge of the label.
    struct PlaceCase { int start, width; bool corner; int cornerX, x; };
    // The label starts 3 pixels right of the start, 100 + 3 = 103, unless there is a corner at or
    // left of the start. Then it ends 3 pixels left of it, 100 - 58 - 3 = 39. A negative result is
    // held at 0, as with 40 - 58 - 3 = -21.
    for (const auto& c : { PlaceCase { 100, 58, false, 0, 103 }, PlaceCase { 100, 58, true, 150, 103 },
                           PlaceCase { 100, 58, true, 100, 39 }, PlaceCase { 100, 58, true, 40, 39 },
                           PlaceCase { 40, 58, true, 20, 0 } })
        EXPECT_EQ (XGUISystemLink::XcableLabelX (c.start, c.width, c.corner, c.cornerX), c.x);
}

TEST_F (XSystemCanvasTest, ACableShowsItsLabelColourAndSelection)
{
    auto& player = addComponent (70003, 100, 100);
    auto& speaker = addComponent (70001, 400, 300);
    makeEditor();
    ASSERT_TRUE (connect (*block (player)->XgetOutputPoint (0), *block (speaker)->XgetInputPoint (0)));
    auto* cable = dynamic_cast<XGUISystemLink*> (wireView (player, 0));
    ASSERT_NE (cable, nullptr);
    auto* model = dynamic_cast<XSystemLink*> (cable->model);
    ASSERT_NE (model, nullptr);
    // A cable without texts has no label component at all, rather than an empty one.
    EXPECT_EQ (cable->cableLabel, nullptr);

    model->cableType = "CAT6";
    model->cableID = "12";
    // Two steps are needed: the first reads the new texts from the model, the second places the
    // label along the path. The label can be dereferenced only after the check that follows.
    cable->XobtainDataFromModel();
    cable->XupdatePathPosition();
    ASSERT_NE (cable->cableLabel, nullptr);
    // The label is a child of the canvas, not of the cable. The cable therefore has to take it
    // away itself once the texts are gone, which the end of this test checks.
    EXPECT_EQ (cable->cableLabel->getParentComponent(), editor.get());
    EXPECT_EQ (cable->cableLabel->getText(), "CAT6 ID:12");
    EXPECT_EQ (cable->cableLabel->getWidth(), 58);
    EXPECT_EQ (cable->cableLabel->getHeight(), 9);
    EXPECT_EQ (cable->cableLabel->getY(), cable->startY);
    EXPECT_EQ (cable->cableLabel->findColour (juce::Label::backgroundColourId), juce::Colours::yellow);

    // A named colour; an unknown name keeps the cable visible in its kind's colour.
    model->cableColour = "green";
    // Assigning the field does not notify the view, so the colour changes only with this call.
    cable->XobtainDataFromModel();
    EXPECT_EQ (cable->cableColour, juce::Colours::green);
    model->cableColour = "no such colour";
    cable->XobtainDataFromModel();
    EXPECT_EQ (cable->cableColour, juce::Colour (0xFF2020A0u));

    // Selected: orange and 4 pixels, through a refresh too; deselected: its own colour, 1 pixel.
    cable->XsetSelectState (true);
    EXPECT_EQ (cable->getStrokeFill().colour, juce::Colours::orange);
    EXPECT_EQ (cable->getStrokeType().getStrokeThickness(), 4.0f);
    // A refresh reads the colour from the model again. This guards against it painting over the
    // selection while the cable is still selected.
    cable->XobtainDataFromModel();
    EXPECT_EQ (cable->getStrokeFill().colour, juce::Colours::orange);
    cable->XsetSelectState (false);
    EXPECT_EQ (cable->getStrokeFill().colour, juce::Colour (0xFF2020A0u));
    EXPECT_EQ (cable->getStrokeType().getStrokeThickness(), 1.0f);
    // The loop marking is shown after the selection has been dropped, so its red does not compete
    // with the orange.
    cable->XshowLinkLoop (true);
    EXPECT_EQ (cable->getStrokeFill().colour, juce::Colour (0xFFFF0000u));
    cable->XshowLinkLoop (false);

    XsaveTestSnapshot (*editor, "SystemCanvasCable.png");

    // Both texts cleared: the label leaves the canvas.
    model->cableType = model->cableID = {};
    // Both calls are repeated after clearing the texts. The pointer itself must become null,
    // because the next test of cableLabel decides by it whether a label exists.
    cable->XobtainDataFromModel();
    cable->XupdatePathPosition();
    EXPECT_EQ (cable->cableLabel, nullptr);
}

TEST_F (XSystemCanvasTest, DraggingABlockMovesItAndItsCable)
{
    auto& player = addComponent (70003, 100, 100);
    auto& speaker = addComponent (70001, 400, 300);
    makeEditor();
    ASSERT_TRUE (connect (*block (player)->XgetOutputPoint (0), *block (speaker)->XgetInputPoint (0)));
    auto* twin = block (player);
    auto* cable = wireView (player, 0);
    ASSERT_NE (cable, nullptr);
    // Only the starting x is remembered, so the check below is about how far the cable end
    // travelled and not about where the port sits in the block.
    const int startBefore = cable->startX;

    // Builds a mouse event as the block would receive it, with positions relative to the block.
    // The press position is fixed at 50, 40, so the distance dragged is always measured from
    // there.
    const auto event = [&] (juce::Point<float> at, int mods, bool dragged)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto time = juce::Time::getCurrentTime();
        return juce::MouseEvent (source, at, juce::ModifierKeys (mods), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 twin, twin, time, { 50.0f, 40.0f }, time, 1, dragged);
    };

    twin->mouseDown (event ({ 50.0f, 40.0f }, juce::ModifierKeys::leftButtonModifier, false));
    // From 50, 40 to 110, 60 is a drag of 60 to the right and 20 down.
    twin->mouseDrag (event ({ 110.0f, 60.0f }, juce::ModifierKeys::leftButtonModifier, true));
    pump();
    twin->mouseUp (event ({ 110.0f, 60.0f }, 0, true));
    pump();

    // The block began at 100, 100, so the model must end at 160, 120. The release repeats the last
    // drag position and must add nothing.
    EXPECT_EQ (player.compX, 160);
    EXPECT_EQ (player.compY, 120);
    // The wired output belongs to the moved block, so the cable's start has to travel the same 60
    // pixels.
    EXPECT_EQ (cable->startX, startBefore + 60);
}


//==============================================================================
namespace
{
    /** What the whole canvas paints into a fresh image, within clip when it
        is not empty. */
    juce::Image xsystemCanvasTestPaint (juce::Component& canvas, juce::Rectangle<int> clip = {},
                                        juce::Image::PixelFormat format = juce::Image::ARGB,
                                        const std::function<void (juce::Graphics&)>& clipMore = {})
    {
        // The image is cleared first, so unpainted pixels compare equal from one paint to the
        // next. The software image type keeps the pixels in plain memory, where the row comparison
        // can read them.
        juce::Image image (format, canvas.getWidth(), canvas.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);

        // Clips go on before the canvas is painted. The extra clip comes second and can only
        // narrow the rectangle further.
        if (! clip.isEmpty())
            g.reduceClipRegion (clip);

        if (clipMore)
            clipMore (g);

        XpaintCanvasThroughParent (canvas, g);
        return image;
    }

    // Returns the number of rows that differ, not the number of pixels; 0 means identical. Width,
    // height and pixel size are taken from the first image for both, so the two must agree in size
    // and format.
    int xsystemCanvasTestDifferences (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
        int n = 0;

        // The comparison covers width times pixel stride, which leaves out any padding at the end
        // of a row, where the contents mean nothing.
        for (int y = 0; y < a.getHeight(); ++y)
            n += std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0 ? 1 : 0;

        return n;
    }
}

TEST_F (XSystemCanvasTest, AFullRepaintDrawsWhatTheGeneralRoutinesDraw)
{
    // Blocks of ten ports in rows, every output wired to the next block, the
    // last of a row to the first of the next, so cables run short and long.
    juce::Array<XSystemComponent*> blocks;

    // Six blocks to a row, 195 apart across and 190 down. Block 7, for instance, lands at 40 + 195
    // = 235 and 40 + 190 = 230. The last argument gives each block ten ports.
    for (int i = 0; i < 18; ++i)
        blocks.add (&addComponent (70000, 40 + (i % 6) * 195, 40 + (i / 6) * 190, 100, 150, 10));

    // Eighteen blocks with ten wires each make 180 cables. The remainder closes the ring, so block
    // 17 is wired to block 0. The wires exist before the editor does, so their views are built
    // along with the blocks.
    for (int i = 0; i < blocks.size(); ++i)
        for (int k = 0; k < 10; ++k)
            ASSERT_NE (wire (*blocks[i], k, *blocks[(i + 1) % blocks.size()], k), nullptr);

    auto& device = addDevice (1000, 600);
    // With both flags on, this device brings the translucent fill and two status lines into the
    // painted scene.
    device.configMapping = device.controlMapping = true;
    makeEditor();

    // Three cables get labels, and only the middle one is selected, so plain, labelled and
    // highlighted cables occur in the same picture.
    for (int i = 0; i < 3; ++i)
    {
        auto* cable = dynamic_cast<XGUISystemLink*> (wireView (*blocks[i], i));
        ASSERT_NE (cable, nullptr);
        auto* model = dynamic_cast<XSystemLink*> (cable->model);
        model->cableType = "CAT6";
        model->cableID = juce::String (i + 1);
        cable->XobtainDataFromModel();
        cable->XupdatePathPosition();
        cable->XsetSelectState (i == 1);
    }

    block (*blocks[4])->XsetSelectState (true);

    // Each paint twice: with the canvas's shortcuts, then with JUCE's general
    // routines alone; a second paint with the shortcuts reuses their caches.
    const auto paintBoth = [&] (juce::Rectangle<int> clip, juce::Image::PixelFormat format = juce::Image::ARGB,
                                const std::function<void (juce::Graphics&)>& clipMore = {})
    {
        const auto fast = xsystemCanvasTestPaint (*editor, clip, format, clipMore);
        EXPECT_EQ (xsystemCanvasTestDifferences (fast, xsystemCanvasTestPaint (*editor, clip, format, clipMore)), 0);
        // The switch is static and affects whatever paints next, so it is off for exactly one
        // paint and on again before anything is checked.
        XCanvasPainting::C_shortcutsEnabled = false;
        const auto plain = xsystemCanvasTestPaint (*editor, clip, format, clipMore);
        XCanvasPainting::C_shortcutsEnabled = true;
        EXPECT_EQ (xsystemCanvasTestDifferences (fast, plain), 0) << "rows differ within " << clip.toString();
        return fast;
    };

    const auto canvas = paintBoth ({});

    // The blocks drew kept copies of themselves in the paints compared.
    xsystemCanvasTestPaint (*editor);
    int blitted = 0;

    for (auto* b : blocks)
        if (auto* kept = dynamic_cast<XBlockImageCache*> (block (*b)->getCachedComponentImage()); kept != nullptr && kept->XwasBlitted())
            ++blitted;

    // All eighteen system blocks must have been drawn from their copies. The device is not in the
    // list and is not counted.
    EXPECT_EQ (blitted, blocks.size());
    const auto clipped = paintBoth ({ 13, 7, 333, 221 });
    // The dark background is on for one pair of paints only, so the later targets are painted on
    // the plain one again.
    editor->opaqueBackground = true;
    const auto dark = paintBoth ({ 501, 299, 417, 180 });
    editor->opaqueBackground = false;

    // Every kind of target a kept copy lands on: a window's RGB image, a clip
    // with holes, a clip of a curved shape (which only JUCE's blit follows).
    const auto holes = [] (juce::Graphics& g)
    {
        g.excludeClipRegion ({ 60, 80, 50, 200 });
        g.excludeClipRegion ({ 250, 30, 90, 41 });
    };

    const auto ellipse = [] (juce::Graphics& g)
    {
        juce::Path shape;
        shape.addEllipse (30.0f, 20.0f, 700.0f, 450.0f);
        g.reduceClipRegion (shape);
    };

    for (auto format : { juce::Image::RGB, juce::Image::ARGB })
    {
        // The same three paints run for both formats; this adds the format to a failure message,
        // which otherwise would not tell them apart.
        SCOPED_TRACE (format == juce::Image::RGB ? "RGB" : "ARGB");
        paintBoth ({}, format);
        paintBoth ({ 13, 7, 333, 221 }, format, holes);
        paintBoth ({}, format, ellipse);
    }

    for (auto [image, name] : { std::pair (canvas, "SystemCanvasFullPaint.png"), std::pair (clipped, "SystemCanvasClippedPaint.png"),
                                std::pair (dark, "SystemCanvasDarkPaint.png") })
    {
        auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile (name);
        // JUCE's FileOutputStream continues at the end of an existing file, so a picture from an
        // earlier run has to be deleted first.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }
}

//==============================================================================
namespace
{
    /** A routing-view tile as the Dante view builds them: paints in its own
        way, so it drops the mappable highlight after initialising. */
    struct XSystemCanvasTestDanteTile : public XDanteConnectionDetailDeviceGUIComponent
    {
        explicit XSystemCanvasTestDanteTile (XComponent* m) : XDanteConnectionDetailDeviceGUIComponent (m) {}

        void XobjectInitialize() override
        {
            // The base runs first, so whatever it sets the flag to, the false assigned afterwards
            // stands.
            XDanteConnectionDetailDeviceGUIComponent::XobjectInitialize();
            mappableHighlight = false;
        }

        void XobtainDataFromModel() override
        {
            // The entry is written before the base is called. Calls nested inside the base
            // therefore appear after their caller, and the log shows the order in which the calls
            // began.
            log.add ("obtain");
            XDanteConnectionDetailDeviceGUIComponent::XobtainDataFromModel();
        }

        void XrefreshGUIObject() override
        {
            // Noted on entry for the same reason, so a re-read made by the refresh itself comes
            // after this entry.
            log.add ("refresh");
            XDanteConnectionDetailDeviceGUIComponent::XrefreshGUIObject();
        }

        juce::StringArray log;
    };

    /** A display that notes its repaint requests in a shared log, and can
        leave the tile's list while it handles one. */
    struct XSystemCanvasTestTileDisplay : public XBaseEditor
    {
        // The log is kept by reference and is shared by several displays, so it has to outlive
        // them.
        XSystemCanvasTestTileDisplay (XBaseContainer* c, juce::StringArray& l, juce::String n)
            : XBaseEditor (c), log (l), name (std::move (n)) {}

        // Writes its name first and leaves second, so a display that unregisters during the call
        // is still seen to have been asked once.
        void XguiComponentParentContainerRepaintRequestHandler() override
        {
            log.add (name);

            if (leaveFrom != nullptr)
                leaveFrom->XremoveGUIComponentListener (this);
        }

        juce::StringArray& log;
        juce::String name;
        // Null means the display stays registered. It is not owned and is used only inside the
        // repaint call.
        XGUIComponent* leaveFrom = nullptr;
    };
}

TEST_F (XSystemCanvasTest, ADanteRoutingTileFollowsItsModelAndAsksEveryDisplayToRepaint)
{
    // This model is built directly and not through XcreateObject(), so the test sets both of its
    // ids by hand. The tile that points to it is declared later and so is destroyed earlier.
    XDanteConnectionDetailDevice model (nullptr);
    model.objectID = XDanteConnectionDetailDevice::C_objectID;
    model.XobjectInitialize();
    model.guiObjectID = XDanteConnectionDetailDevice::C_guiObjectID;

    XSystemCanvasTestDanteTile tile (&model);
    tile.XobjectInitialize();
    EXPECT_FALSE (tile.mappableHighlight);

    // It keeps the Dante block's menu.
    juce::PopupMenu menu;
    tile.XpreparePopup (&menu);
    EXPECT_TRUE (menuIds (menu).contains (XGUISystemComponent::C_deleteID));

    juce::StringArray repaints;
    // The log is declared before the displays that refer to it. All three work on the same sheet
    // and differ only in the name they write.
    XSystemCanvasTestTileDisplay first (&sheet, repaints, "first"), second (&sheet, repaints, "second"),
                                 third (&sheet, repaints, "third");

    for (auto* display : { &first, &second, &third })
        tile.XaddGUIComponentListener (display);

    // The last registered first; one that leaves during its call makes the
    // walk neither skip nor repeat another.
    second.leaveFrom = &tile;
    // Initialising the tile may already have logged calls, so the log is emptied to leave only
    // what the change message causes.
    tile.log.clear();
    // The synchronous form calls the listeners before it returns, so both logs can be read
    // straight away without running the message loop.
    model.sendSynchronousChangeMessage();
    // (The refresh re-reads the model once more on its own.)
    EXPECT_TRUE (tile.log.joinIntoString (",").startsWith ("obtain,refresh")) << tile.log.joinIntoString (",");
    // The walk reaches third, then second, which removes itself, and must still reach first
    // exactly once. The list then holds the two that stayed.
    EXPECT_EQ (repaints.joinIntoString (","), "third,second,first");
    EXPECT_EQ (tile.listeners.size(), 2);

    // The system canvas block only refreshes itself.
    XDanteDeviceGUIComponent block (&model);
    // The first display is now registered with both the tile and this block, while both views
    // listen to the same model.
    block.XaddGUIComponentListener (&first);
    repaints.clear();
    model.sendSynchronousChangeMessage();
    // The tile asks third and first. If the block also asked its display to repaint, a second
    // entry for first would appear here.
    EXPECT_EQ (repaints.joinIntoString (","), "third,first");
    block.XremoveGUIComponentListener (&first);
    // The displays are destroyed before the tile, being declared after it, so they leave its list
    // while they still exist.
    tile.XremoveGUIComponentListener (&first);
    tile.XremoveGUIComponentListener (&third);
}

//==============================================================================
TEST_F (XSystemCanvasTest, ASavedProjectOpensWithItsBlocksAndCables)
{
    std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
    ASSERT_NE (project, nullptr);
    project->containerWidth = 1200;
    project->containerHeight = 700;

    // Creates a block inside the project and gives it the ports of its definition. The ports have
    // to be there before wire() can refer to them by index.
    const auto place = [&] (KavrelObjectID id, int x, int y, int w, int h) -> XConnectivityComponent&
    {
        auto* child = dynamic_cast<XConnectivityComponent*> (XBaseObject::XcreateObject (id, project.get(), nullptr));
        EXPECT_NE (child, nullptr);
        child->XreConstructIOPointsFromDefinition();
        child->compX = x;
        child->compY = y;
        child->compWidth = w;
        child->compHeight = h;
        project->XaddChild (child);
        return *child;
    };

    auto& player = place (70003, 80, 120, 100, 80);
    auto& amp = place (70002, 360, 100, 120, 90);
    auto& speaker = place (70001, 640, 100, 100, 80);
    place (700000, 360, 320, 200, 140);         // a processor of the second family
    // The returned link is kept so that a type and an id can be given to it before saving.
    auto* cable = dynamic_cast<XSystemLink*> (wire (player, 0, amp, 0));
    ASSERT_NE (cable, nullptr);
    cable->cableType = "XLR";
    cable->cableID = "1";
    ASSERT_NE (wire (amp, 0, speaker, 0), nullptr);

    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                          .getParentDirectory().getChildFile ("SystemCanvasProject.pjxml");
    ASSERT_TRUE (project->XsaveProjectXML (file));

    // Read back into a new project: every block and both cables come back as views.
    std::unique_ptr<XProjectContainer> reopened (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
    ASSERT_TRUE (reopened->XloadProjectXML (file));
    XBaseEditor view (reopened.get());
    view.setBounds (0, 0, 1200, 700);
    view.XinstantiateContainerGUIComponent();

    int blocks = 0, devices = 0, cables = 0;

    // Twins are found through the component id. A child with no view, or with one of another
    // class, adds nothing, because a cast of a null pointer is null again.
    for (auto* child : reopened->children)
    {
        auto* twin = view.XgetTwinOf (child->componentID);
        blocks += dynamic_cast<XGUISystemComponent*> (twin) != nullptr ? 1 : 0;
        devices += dynamic_cast<XOstrevinDSPDeviceGUIComponent*> (twin) != nullptr ? 1 : 0;

        if (auto* connectivity = dynamic_cast<XGUIConnectivityComponent*> (twin))
            for (auto* point : connectivity->outputPoints)
                for (auto* link : point != nullptr ? point->outputLinks : juce::Array<XGUIComponent*>())
                    if (auto* shown = dynamic_cast<XGUISystemLink*> (link); shown != nullptr && shown->isVisible())
                        ++cables;
    }

    // The player, amplifier and speaker are the three system blocks; the processor of the second
    // family is the one device.
    EXPECT_EQ (blocks, 3);
    EXPECT_EQ (devices, 1);
    EXPECT_EQ (cables, 2);
    XsaveTestSnapshot (view, "SystemCanvasReopened.png");
}

//==============================================================================
TEST_F (XSystemCanvasTest, MainFamilyProcessorButtonsStackUpFromTheBottom)
{
    // The definition is added at run time, before the factory is asked for its id. Its CAN
    // attribute is what makes the CAN button appear.
    ASSERT_TRUE (libraries.manager.pelmorDeviceLibrary.XloadLibraryText (
        "<KAVREL><LIBRARY><DEFINITION ID=\"701001\" NAME=\"CAN_DSP\" DESC=\"Processor with CAN\" CAN=\"TRUE\"/></LIBRARY></KAVREL>"));
    auto* device = dynamic_cast<XPelmorDSPDevice*> (XBaseObject::XcreateObject (701001, &sheet, nullptr));
    ASSERT_NE (device, nullptr);
    device->compX = device->compY = 100;
    device->compWidth = 200;
    device->compHeight = 200;
    sheet.XaddChild (device);
    makeEditor();
    auto* twin = dynamic_cast<XPelmorDSPDeviceGUIComponent*> (block (*device));
    ASSERT_NE (twin, nullptr);
    using B = XPelmorDSPDeviceGUIComponent;

    // The CAN bus of the model: one button, its top 32 above the bottom, centred.
    const int h = twin->getHeight();
    EXPECT_TRUE (twin->shown[B::canButton]);
    EXPECT_FALSE (twin->shown[B::schedulerButton]);
    EXPECT_EQ (twin->reservedHeight, 20);
    // Centred in a width of 200, a button of 90 starts at 55.
    EXPECT_EQ (twin->buttons[B::canButton].getBounds(), juce::Rectangle<int> ((200 - 90) / 2, h - 32, 90, 20));
    EXPECT_EQ (twin->buttons[B::canButton].getButtonText(), "CAN Bus Controller");
    EXPECT_EQ (twin->buttons[B::canButton].findColour (juce::TextButton::buttonColourId), juce::Colour (0xFFBFC6CDu));
    // A button that is not wanted is taken out of the view and not merely hidden, so a null parent
    // is the sign of its absence.
    EXPECT_EQ (twin->buttons[B::schedulerButton].getParentComponent(), nullptr);

    // Both roles: controller lowest, then scheduler, then CAN; 20 more per button.
    const int minimumBefore = twin->minimumHeight;
    device->XsetProjectRole (XPROJECT_OPTION_SCHEDULER, true);
    device->XsetProjectRole (XPROJECT_OPTION_CONTROLLER, true);
    twin->XobtainDataFromModel();
    EXPECT_EQ (twin->reservedHeight, 60);
    EXPECT_EQ (twin->minimumHeight, minimumBefore + 40);
    // The stack is ordered by role and not by when a role was set: the CAN button, first at h -
    // 32, is pushed up to h - 72 by the two that come in below it.
    EXPECT_EQ (twin->buttons[B::controllerButton].getY(), h - 32);
    EXPECT_EQ (twin->buttons[B::schedulerButton].getY(), h - 52);
    EXPECT_EQ (twin->buttons[B::canButton].getY(), h - 72);
    EXPECT_EQ (twin->buttons[B::schedulerButton].getParentComponent(), twin);

    // The role editors lead the menu, in operate mode too.
    for (auto mode : { XGUI_MODE_EDIT, XGUI_MODE_OPERATE })
    {
        twin->XsetGUIOperatingMode (mode, mode == XGUI_MODE_EDIT);
        juce::PopupMenu menu;
        twin->XpreparePopup (&menu);
        const auto ids = menuIds (menu);
        ASSERT_GE (ids.size(), 3);
        EXPECT_EQ (ids[0], 57);
        EXPECT_EQ (ids[1], 58);
        EXPECT_EQ (ids[2], -1);
    }

    // A role switched off takes its button away at the next model change.
    device->XsetProjectRole (XPROJECT_OPTION_SCHEDULER, false);
    twin->XobtainDataFromModel();
    EXPECT_EQ (twin->buttons[B::schedulerButton].getParentComponent(), nullptr);
    // The gap closes: with the scheduler gone, the CAN button drops from h - 72 to h - 52,
    // directly above the controller.
    EXPECT_EQ (twin->buttons[B::canButton].getY(), h - 52);

    // All five: from the top touch panels, web, CAN, scheduler, controller;
    // the three role editors lead the menu as 56, 57, 58.
    auto* panel = dynamic_cast<XPelmorControlDevice*> (XBaseObject::XcreateObject (701003, &sheet, nullptr));
    ASSERT_NE (panel, nullptr);
    sheet.XaddChild (panel);
    device->XaddAssociatedControlDevice (panel);
    device->webRole = true;
    // The scheduler was switched off in the step before, so it has to come back for all five
    // buttons to be due.
    device->XsetProjectRole (XPROJECT_OPTION_SCHEDULER, true);
    twin->XobtainDataFromModel();
    const B::XButton order[] = { B::touchPanelButton, B::webButton, B::canButton, B::schedulerButton, B::controllerButton };

    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ (twin->buttons[order[k]].getParentComponent(), twin) << k;
        // The index k counts from the top, so k = 0 gives h - 112 for the touch panels and k = 4
        // gives h - 32 for the controller.
        EXPECT_EQ (twin->buttons[order[k]].getBounds(), juce::Rectangle<int> ((200 - 90) / 2, h - 32 - 20 * (4 - k), 90, 20)) << k;
    }

    EXPECT_EQ (twin->buttons[B::webButton].getButtonText(), "Project Web Interface");
    // The mode loop above left the view in operate mode.
    twin->XsetGUIOperatingMode (XGUI_MODE_EDIT, true);
    juce::PopupMenu all;
    twin->XpreparePopup (&all);
    const auto ids = menuIds (all);
    ASSERT_GE (ids.size(), 4);
    EXPECT_EQ (ids.getFirst(), 56);
    EXPECT_EQ (ids[1], 57);
    EXPECT_EQ (ids[2], 58);
    EXPECT_EQ (ids[3], -1);

    XsaveTestSnapshot (*twin, "SystemCanvasPelmorButtons.png");
}

//==============================================================================
TEST_F (XSystemCanvasTest, WallControllerLogosBecomeTheOneBitBitmap)
{
    using D = XDravoDeviceGUIComponent;
    // Reads one pixel of the bitmap: 14 bytes to a row of 112 columns, with the leftmost column in
    // the highest bit. Column 28 of row 46 is byte 46 * 14 + 3 = 647, mask 0x80 >> 4 = 0x08.
    const auto bit = [] (const juce::MemoryBlock& b, int column, int row)
    {
        return (static_cast<const juce::uint8*> (b.getData())[row * 14 + column / 8] & (0x80 >> (column % 8))) != 0;
    };

    // A full dark picture fills every byte; a white one leaves all zero.
    juce::Image full (juce::Image::RGB, 112, 112, false);
    full.clear (full.getBounds(), juce::Colours::black);
    auto bitmap = D::XmakeLogoBitmap (full);
    // 112 columns take 14 bytes, and 112 rows of 14 bytes make 1568. Checking the first and the
    // last byte shows that the picture reaches both ends.
    ASSERT_EQ (bitmap.getSize(), 1568u);
    EXPECT_EQ (static_cast<const juce::uint8*> (bitmap.getData())[0], 0xFF);
    EXPECT_EQ (static_cast<const juce::uint8*> (bitmap.getData())[1567], 0xFF);
    full.clear (full.getBounds(), juce::Colours::white);
    bitmap = D::XmakeLogoBitmap (full);
    EXPECT_EQ (bitmap, juce::MemoryBlock (1568, true));

    // 56 x 20 lands at column 28, row 46; grey 127 is dark, 128 light; transparent black dark.
    juce::Image small (juce::Image::ARGB, 56, 20, true);
    small.clear (small.getBounds(), juce::Colours::white);
    small.setPixelAt (0, 0, juce::Colour (127, 127, 127));
    small.setPixelAt (1, 0, juce::Colour (128, 128, 128));
    small.setPixelAt (55, 19, juce::Colour (0x00000000u));
    small.setPixelAt (2, 0, juce::Colour (0xFFFFFFFFu));
    bitmap = D::XmakeLogoBitmap (small);
    EXPECT_TRUE (bit (bitmap, 28, 46));
    EXPECT_FALSE (bit (bitmap, 29, 46));
    EXPECT_FALSE (bit (bitmap, 30, 46));
    // The opposite corner of the small picture, at column 83 and row 65, which guards against an
    // offset that is right only at the top left.
    EXPECT_TRUE (bit (bitmap, 28 + 55, 46 + 19));
    EXPECT_FALSE (bit (bitmap, 27, 46));
    // Byte 46 * 14 + 3 holds columns 24-31: only column 28, the fifth bit from the top.
    EXPECT_EQ (static_cast<const juce::uint8*> (bitmap.getData())[46 * 14 + 3], 0x08);

    // Files: missing, too wide, undecodable, oversized; each refused with its message.
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto dir = folder.getFile();
    juce::String error;
    juce::MemoryBlock out;
    EXPECT_FALSE (D::XreadLogoFile (dir.getChildFile ("none.png").getFullPathName(), out, error));
    // Only the beginning is compared, because the message goes on with further text after the
    // table entry.
    EXPECT_TRUE (error.startsWith (XTextTables::XlookupMessage (80)));

    const auto wide = dir.getChildFile ("wide.png");
    {
        juce::Image picture (juce::Image::RGB, 113, 10, true);
        juce::FileOutputStream stream (wide);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, stream));
    }
    EXPECT_FALSE (D::XreadLogoFile (wide.getFullPathName(), out, error));
    EXPECT_EQ (error, XTextTables::XlookupMessage (476) + "112 X 112");

    const auto junk = dir.getChildFile ("junk.png");
    ASSERT_TRUE (junk.replaceWithText ("not a picture"));
    EXPECT_FALSE (D::XreadLogoFile (junk.getFullPathName(), out, error));
    EXPECT_TRUE (error.startsWith (XTextTables::XlookupMessage (82)));

    const auto huge = dir.getChildFile ("huge.png");
    {
        juce::FileOutputStream stream (huge);
        // One byte more than 2 MiB, all zeros. Zeros are no picture either, yet the size message
        // is expected, so the size has to be judged before any decoding.
        juce::MemoryBlock zeros (2097153, true);
        stream.write (zeros.getData(), zeros.getSize());
    }
    EXPECT_FALSE (D::XreadLogoFile (huge.getFullPathName(), out, error));
    EXPECT_EQ (error, XTextTables::XlookupMessage (81) + "2097153");

    // A good picture through the block: stored, previewed; cleared again.
    const auto logo = dir.getChildFile ("logo.png");
    {
        juce::Image picture (juce::Image::RGB, 56, 20, false);
        picture.clear (picture.getBounds(), juce::Colours::white);
        // The left 28 of the 56 columns are black, which gives a known dark pixel at the picture's
        // own top left corner.
        picture.clear ({ 0, 0, 28, 20 }, juce::Colours::black);
        juce::FileOutputStream stream (logo);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, stream));
    }

    auto* device = dynamic_cast<XDravoDevice*> (XBaseObject::XcreateObject (701021, &sheet, nullptr));

    // The factory gives null when the catalogue lacks this model. The rest of the test is then
    // skipped and not failed, since the conversion and file checks above have already run.
    if (device == nullptr)
        GTEST_SKIP() << "no wall controller model in this catalogue";

    device->compX = device->compY = 100;
    device->compWidth = 160;
    device->compHeight = 180;
    sheet.XaddChild (device);
    makeEditor();
    auto* twin = dynamic_cast<XDravoDeviceGUIComponent*> (block (*device));
    ASSERT_NE (twin, nullptr);

    juce::var path (logo.getFullPathName());
    // Setting the property goes the whole way: the file is read, the name and the bitmap are
    // stored in the model, and the block paints the preview.
    EXPECT_TRUE (twin->XupdatePropertyAttributes (D::C_logoProperty, path));
    EXPECT_EQ (device->logoName, logo.getFullPathName());
    ASSERT_EQ (device->logoData.getSize(), 1568u);
    const auto image = paintAlone (*twin);
    // The 112 wide preview is centred in the 160 wide block, starting at x = 24, y = 18. The
    // picture starts at 28, 46 inside it, so the pixel read is 52, 64.
    EXPECT_EQ (image.getPixelAt ((160 - 112) / 2 + 28, 18 + 46), juce::Colours::black);

    // A drawn mark, for the picture: a ring around a bar, the whole 112 x 112.
    const auto mark = dir.getChildFile ("mark.png");
    {
        juce::Image picture (juce::Image::RGB, 112, 112, false);
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::black);
        g.drawEllipse (10.0f, 10.0f, 92.0f, 92.0f, 9.0f);
        g.fillRect (48, 26, 16, 60);
        juce::FileOutputStream stream (mark);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, stream));
    }

    juce::var markPath (mark.getFullPathName());
    EXPECT_TRUE (twin->XupdatePropertyAttributes (D::C_logoProperty, markPath));
    // The second picture replaces the first: the data is again one full bitmap and has not been
    // appended to.
    ASSERT_EQ (device->logoData.getSize(), 1568u);
    XsaveTestSnapshot (*twin, "SystemCanvasWallControllerLogo.png");

    juce::var none ("");
    EXPECT_TRUE (twin->XupdatePropertyAttributes (D::C_logoProperty, none));
    EXPECT_EQ (device->logoData.getSize(), 0u);
    dir.deleteRecursively();
}

//==============================================================================
TEST_F (XSystemCanvasTest, GalleryOfPortsInEveryState)
{
    // Rows: port kinds; columns: input, output, in-out, each plain, wired, selected, drop target.
    const KavrelObjectID kinds[] = { 280004, 280005, 280008, 280002, 280003, 280007, 280009, 280010, 280011, 280012, 280020 };
    // Each cell is 24 pixels square for a port of 15 by 10. The extra 8 pixels in each direction
    // form a margin of 4 on every side.
    constexpr int cell = 24;
    juce::Image gallery (juce::Image::ARGB, 12 * cell + 8, (int) std::size (kinds) * cell + 8, true);
    // A grey ground is laid down because unwired ports are translucent and would be hard to judge
    // on an empty picture.
    gallery.clear (gallery.getBounds(), juce::Colour (0xFFC0C0C0u));
    juce::Graphics g (gallery);
    int row = 0;

    for (auto kind : kinds)
    {
        for (int direction = 0; direction < 3; ++direction)
        {
            for (int state = 0; state < 4; ++state)
            {
                std::unique_ptr<XBaseObject> port (XBaseObject::XcreateObject (kind, nullptr, nullptr));
                auto* io = dynamic_cast<XIO*> (port.get());
                ASSERT_NE (io, nullptr) << kind;
                io->ioInOut = direction;
                // The wired state belongs to the model and is set before the view exists;
                // selection and drop highlight belong to the view and are set on it afterwards.
                io->ioConnected = state == 1;
                std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (port->guiObjectID, nullptr, port.get()));
                auto* view = dynamic_cast<XGUISystemIO*> (made.get());
                ASSERT_NE (view, nullptr) << kind;
                view->setSize (15, 10);
                view->selected = state == 2;
                view->dropHighlight = state == 3;

                // setOrigin() is relative to the current origin, so without restoring it after
                // each port the offsets would add up.
                juce::Graphics::ScopedSaveState saved (g);
                // Columns run through the four states within each direction. An output that is
                // selected is column 1 * 4 + 2 = 6, at x = 4 + 6 * 24 = 148.
                g.setOrigin (4 + (direction * 4 + state) * cell, 4 + row * cell);
                view->paint (g);

                // Every state of every kind draws something in its 15 x 10 box.
                const auto alone = paintAlone (*view);
                int drawn = 0;
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 15; ++x)
                        drawn += alone.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
                EXPECT_GT (drawn, 20) << kind << " " << direction << " " << state;
            }
        }

        ++row;
    }

    auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile ("SystemCanvasPortGallery.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    // Enlarged three times with the lowest resampling quality, so the edges of single pixels stay
    // sharp and are not smoothed away.
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (gallery.rescaled (gallery.getWidth() * 3, gallery.getHeight() * 3,
                                                                              juce::Graphics::lowResamplingQuality), out));
}

//==============================================================================
TEST_F (XSystemCanvasTest, AKeptBlockImageShowsEveryChangeOfItsBlock)
{
    auto& player = addComponent (70000, 40, 40, 100, 150, 4);
    auto& speaker = addComponent (70000, 260, 40, 100, 150, 4);

    for (int k = 0; k < 4; ++k)
        ASSERT_NE (wire (player, k, speaker, k), nullptr);

    makeEditor();
    auto* twin = block (player);
    ASSERT_NE (twin, nullptr);
    // The block brings its own kept image, installed as its cached component image. The pointer is
    // held throughout, so the same cache object has to serve through every change below.
    auto* kept = dynamic_cast<XBlockImageCache*> (twin->getCachedComponentImage());
    ASSERT_NE (kept, nullptr);

    // The first paint renders the copy, the second blits it.
    xsystemCanvasTestPaint (*editor);
    const auto first = xsystemCanvasTestPaint (*editor);
    EXPECT_TRUE (kept->XwasBlitted());

    struct Change
    {
        const char* name;
        std::function<void()> apply;
        // Whether the block should still be drawn from its kept copy after the change. True unless
        // a row says otherwise.
        bool blits = true;
    };

    // The changes build on one another and their order counts: the move that starts has to end,
    // and the dark background has to go again, before the later checks.
    const Change changes[] =
    {
        { "name", [&] { player.compName = "Renamed player"; twin->XrefreshGUIObject(); } },
        { "port selection", [&] { twin->XgetOutputPoint (1)->XsetSelectState (true); } },
        { "port label", [&] { player.outputPoints[2]->ioLabel = "Left"; twin->XgetOutputPoint (2)->XobtainDataFromModel();
                              twin->XgetOutputPoint (2)->repaint(); } },
        { "block selection", [&] { twin->XsetSelectState (true); } },
        { "move start", [&] { twin->XstartMoveResize(); } },
        { "move end", [&] { twin->XendMoveResize(); } },
        { "size", [&] { twin->XsetComponentSize (140, 190); } },
        { "place", [&] { twin->XsetComponentPosition (47, 53); } },
        // The dark tile is see-through: what lies under the canvas shows.
        { "dark background", [&] { editor->opaqueBackground = true; }, false },
        { "plain background", [&] { editor->opaqueBackground = false; } },
    };

    auto before = first;

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.name);
        change.apply();
        const auto fast = xsystemCanvasTestPaint (*editor);
        // Read right after the paint with shortcuts, since the next paint runs without them. A row
        // marked true expects the altered block to come from its copy within that single paint.
        EXPECT_EQ (kept->XwasBlitted(), change.blits);
        XCanvasPainting::C_shortcutsEnabled = false;
        const auto plain = xsystemCanvasTestPaint (*editor);
        XCanvasPainting::C_shortcutsEnabled = true;
        // Without this check a change that had no visible effect would pass the comparisons below
        // without testing anything.
        EXPECT_GT (xsystemCanvasTestDifferences (before, fast), 0) << "the change does not show";
        EXPECT_EQ (xsystemCanvasTestDifferences (fast, plain), 0);
        // A further paint with nothing changed must repeat the same picture, now that the copy has
        // been renewed.
        EXPECT_EQ (xsystemCanvasTestDifferences (fast, xsystemCanvasTestPaint (*editor)), 0);
        // Every change is measured against the state just before it and not against the first
        // picture.
        before = fast;
    }

    // Zoomed, a block paints directly: the copy holds the unscaled pixels.
    const auto paintZoomed = [&]
    {
        juce::Image image (juce::Image::ARGB, editor->getWidth() * 2, editor->getHeight() * 2, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        XpaintCanvasThroughParent (*editor, g);
        return image;
    };

    const auto zoomed = paintZoomed();
    EXPECT_FALSE (kept->XwasBlitted());
    XCanvasPainting::C_shortcutsEnabled = false;
    EXPECT_EQ (xsystemCanvasTestDifferences (zoomed, paintZoomed()), 0);
    XCanvasPainting::C_shortcutsEnabled = true;

    // A block laid over another that lies beneath it in the stacking order
    // shows that one through its corners, which the copy does not hold.
    auto* under = block (speaker);
    // The order is forced both ways, so the speaker is beneath the player whatever the order was
    // before. The false keeps toFront() from taking the keyboard focus.
    under->toBack();
    twin->toFront (false);
    // The player now stands at 47, 53 and was set to 140 by 190, so a block of 100 by 150 at 60,
    // 70 lies beneath it.
    under->XsetComponentPosition (60, 70);
    const auto overlapped = xsystemCanvasTestPaint (*editor);
    EXPECT_FALSE (kept->XwasBlitted());
    XCanvasPainting::C_shortcutsEnabled = false;
    EXPECT_EQ (xsystemCanvasTestDifferences (overlapped, xsystemCanvasTestPaint (*editor)), 0);
    XCanvasPainting::C_shortcutsEnabled = true;
}

//==============================================================================
TEST_F (XSystemCanvasTest, AWireDropThatIsRefusedSaysWhyWhereItWasReleased)
{
    // The blocks used here come from the real catalogue, so the libraries have to load before
    // anything is created. A failure prints the loader's own error text.
    juce::String luaErrors;
    ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraries (luaErrors)) << luaErrors;
    // Collects the message boxes in boxes, so the test can count them and read their texts.
    XScriptedDialogPresenter presenter;

    // An Ostrevin processor beside a Pelmor one with no option card yet: its
    // first inputs are logic inputs.
    auto* ostrevin = addCatalogueBlock (700000, 20, 20, 160, 250);
    auto* pelmor = addCatalogueBlock (701001, 400, 20, 160, 250);
    auto& player = addComponent (70003, 100, 400);
    auto& amp = addComponent (70002, 400, 400);
    ASSERT_TRUE (ostrevin != nullptr && pelmor != nullptr);
    makeEditor();
    editor->setVisible (true);

    // Plays the end of a wire drag. The release point is the centre of the target, converted into
    // the coordinates of the port the drag started from, because that port receives the mouse-up.
    const auto release = [this] (XGUIIO& from, juce::Component& over)
    {
        const auto at = from.getLocalPoint (&over, over.getLocalBounds().getCentre()).toFloat();
        const juce::MouseEvent up (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier,
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                   juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                   juce::MouseInputSource::defaultTiltY, &from, &from, juce::Time(), at, juce::Time(), 1, false);
        // No real drag has happened, so the shared flag that says one is under way is set by hand
        // before the release.
        XGUIIO::C_draggingIO = true;
        from.mouseUp (up);
        pump();
    };

    auto* audioOut = block (*ostrevin)->XgetOutputPoint (0);
    ASSERT_NE (audioOut, nullptr);
    // The first case expects the words Audio and Logic in its message, so the kinds of both ports
    // are made certain beforehand.
    ASSERT_EQ (audioOut->XgetIOModel()->ioPointType, XIOTYPE_SYSTEM_AUDIO);
    XGUIIO* logicIn = nullptr;

    // Stops at the first logic input found and does not rely on a fixed index, since the order of
    // the ports comes from the definition.
    for (int i = 0; i < block (*pelmor)->inputCount && logicIn == nullptr; ++i)
        if (auto* point = block (*pelmor)->XgetInputPoint (i); point != nullptr && point->XgetIOModel()->ioPointType == XIOTYPE_SYSTEM_LOGIC)
            logicIn = point;

    ASSERT_NE (logicIn, nullptr);
    auto* ampIn = block (amp)->XgetInputPoint (0);
    auto* playerOut = block (player)->XgetOutputPoint (0);
    auto* playerOut2 = block (player)->XgetOutputPoint (1);

    // said is the exact text of the box. When it is empty, no box may appear although the drop is
    // refused.
    struct Case { const char* what; XGUIIO* from; XGUIIO* to; bool overTarget; juce::String said; };
    const Case cases[] =
    {
        { "audio onto logic", audioOut, logicIn, true,
          XTextTables::XlookupMessage (503) + "Audio" + XTextTables::XlookupMessage (504) + "Logic" },
        { "released away from the point", audioOut, logicIn, false, {} },
        { "output onto output", playerOut, audioOut, true, XTextTables::XlookupMessage (505) },
        { "onto its own block", playerOut, playerOut2, true, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        presenter.boxes.clear();
        // The port is made the only selected one, so a selection left by the case before cannot
        // add a second wire to the drop.
        editor->XguiIOSingleSelectRequestHandler (c.from);
        EXPECT_FALSE (XdropWire (*c.from, *c.to));
        // The refusal comes from the drop, but the box is due only at the release. Both branches
        // are cast to the common base because the conditional operator needs one type.
        release (*c.from, c.overTarget ? static_cast<juce::Component&> (*c.to) : static_cast<juce::Component&> (*editor));
        // Fatal, because the first box is read next and must exist.
        ASSERT_EQ (presenter.boxes.size(), c.said.isEmpty() ? 0u : 1u);

        if (! c.said.isEmpty())
            EXPECT_EQ (presenter.boxes[0].message, c.said);
    }

    // An input that has its wire takes no second one, and says so.
    ASSERT_TRUE (connect (*playerOut, *ampIn));
    presenter.boxes.clear();
    // The input already holds the wire made just above, so this attempt fails and leaves its
    // reason for the release to report.
    EXPECT_FALSE (connect (*playerOut2, *ampIn));
    release (*playerOut2, *ampIn);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, XTextTables::XlookupMessage (506));

    // A drop that made its wire says nothing at its release.
    auto& speaker = addComponent (70001, 700, 400);
    // The speaker was added after the editor had built its views and has no view, and so no input
    // point, until this call.
    editor->XinstantiateContainerGUIComponent();
    auto* speakerIn = block (speaker)->XgetInputPoint (0);
    ASSERT_NE (speakerIn, nullptr);
    presenter.boxes.clear();
    EXPECT_TRUE (connect (*block (player)->XgetOutputPoint (1), *speakerIn));
    release (*block (player)->XgetOutputPoint (1), *speakerIn);
    // The release after a successful drop is the same call as after a refused one, so the silence
    // has to come from the outcome of the drop. It also shows that the refusal before it has not
    // lingered.
    EXPECT_TRUE (presenter.boxes.empty());
}
