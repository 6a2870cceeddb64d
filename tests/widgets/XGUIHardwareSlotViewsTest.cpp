/*
 * Tests the views of wall-panel and CAN slots and of Dravo items: which view the factory builds,
 * how it is painted, what its popup menu offers, which drops it takes and what a drop changes in
 * the model. The first fixture builds the drag data, by making views of bound controls or presets,
 * and keeps the objects behind it until the test ends. A test then passes the data to
 * xcheckDropOkay and xperformDrop and looks at the slot's model. The second fixture adds one Dravo
 * item in edit mode and a scratch folder, for the tests of label bitmaps, picture files and item
 * types.
 */
#include "XWidgetViewTestSupport.h"

#include <base/core/KavrelPropertyID.h>
#include <base/parameters/XPropertyDataList.h>
#include <definitions/modules/XParameterDefinition.h>
#include <gui/controls/XGUIControlDravoComponent.h>
#include <gui/controls/XGUIControlMiniControlComponent.h>
#include <gui/controls/XGUIDravoLabelBitmap.h>
#include <model/project/XProjectPreset.h>
#include <model/widgets/XControlCANControlComponent.h>
#include <model/widgets/XControlDravoControlComponent.h>
#include <model/widgets/XControlMiniControlComponent.h>
#include <model/widgets/XControlWidgetRules.h>

namespace
{
    // Searches sub-menus too, because the iterator is created with true. The result points into
    // menu, so it must not be used once that menu is changed or gone; nullptr means that no item
    // has this id.
    const juce::PopupMenu::Item* xHardwareSlotTestFind (const juce::PopupMenu& menu, int id)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().itemID == id)
                return &it.getItem();

        return nullptr;
    }

    /** The device a CAN panel belongs to. */
    struct XHardwareSlotTestDevice : public XComponent
    {
        // The same number as the default device of dragged(), so that a CAN key inside this device
        // accepts those parameters and refuses one of device 3.
        unsigned short XgetAssociatedDeviceProjectID() override   { return 2; }
    };

    juce::MemoryBlock xHardwareSlotTestPNG (int w, int h, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, w, h, false);
        image.clear (image.getBounds(), colour);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    /** The pixel at (x, y) of a label bitmap is ink. */
    bool xHardwareSlotTestInk (const juce::MemoryBlock& bits, int x, int y)
    {
        // A row of the bitmap is 16 bytes for 128 pixels, and the leftmost pixel is the highest
        // bit of its byte. Pixel (10, 2) lies in byte 2 * 16 + 1 = 33 under the mask 0x80 >> 2 =
        // 0x20. There is no range check, so callers keep x below 128 and y below 24 and check the
        // size of the block first.
        return (static_cast<const juce::uint8*> (bits.getData())[y * 16 + x / 8] & (0x80 >> (x % 8))) != 0;
    }

    /** The premultiplied pixel of image at (x, y) equals colour's. */
    void xHardwareSlotTestExpectColour (const juce::Image& image, int x, int y, juce::uint32 expected)
    {
        // Compares the stored premultiplied values, because turning a translucent pixel back into
        // a plain colour loses precision. The cast needs an image in ARGB format. For 0x80008000
        // the stored green is about half of 0x80, that is 0x40.
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        const auto* pixel = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
        EXPECT_EQ (pixel->getNativeARGB(), juce::Colour (expected).getPixelARGB().getNativeARGB());
    }

    // Shared by the slot tests and, through XGUIDravoViewTest, by the item tests. Its arrays own
    // what the drags and controls refer to by address, so a test can build drag data inside a
    // single expression.
    struct XGUIHardwareSlotViewsTest : public XWidgetViewFixture
    {
        /** A definition saying what wall-panel control a parameter is. */
        XDSPParameterDefinition& definitionOf (const char* miniType)
        {
            // The type goes into an XML attribute, so that the definition is filled by its own
            // loading code; an empty miniType gives an empty attribute.
            auto element = juce::parseXML ("<DSP_PARAMETER NAME=\"Gain\" MINI_CONTROL_TYPE=\"" + juce::String (miniType) + "\"/>");
            auto* d = definitions.add (new XDSPParameterDefinition());
            d->XloadXML (element.get());
            return *d;
        }

        /** The view of a dial bound to parameter p (DSP type dspType, project
            device device) whose definition says miniType. */
        XGUIControlComponent* dragged (const char* miniType, int p = 1, int dspType = 0, juce::uint16 device = 2,
                                       KavrelObjectID kind = 112000)
        {
            auto* control = makeModel<XControlBaseComponent> (kind, 80, 60);
            auto* id = XmakeKavrelBinding (p, device);
            id->dspType = dspType;
            // dspType has been changed since the binding was made, so the key is rebuilt before
            // the parameter is added to the control.
            id->XregenerateParamKey();
            EXPECT_TRUE (control->XaddDSPParameter (id));
            control->parameterDefinition = &definitionOf (miniType);
            return makeView (*control);
        }

        XDragAndDropData* drag (std::initializer_list<XBaseObject*> items)
        {
            // The array holds the var that keeps the drag data alive; the caller gets a plain
            // pointer, which it must not delete and may use until the test ends.
            drags.add (dragOf (items));
            return XDragAndDropData::XfromVar (drags.getReference (drags.size() - 1));
        }

        XDragAndDropData* presetDrag (int number)
        {
            // Ownership of the preset passes from the released pointer to the presets array, while
            // the drag data receives its address as the payload.
            auto* preset = presets.add (XmakeComponent<XProjectPreset>().release());
            preset->presetID = (uint16_t) number;
            auto* data = new XDragAndDropData (DRAG_TYPE_PRESET);
            data->payload = preset;
            // The drag data is reference counted, and this var holds the reference that keeps it
            // alive after the function returns.
            drags.add (juce::var (data));
            return data;
        }

        juce::OwnedArray<XDSPParameterDefinition> definitions;
        juce::OwnedArray<XProjectPreset> presets;
        juce::Array<juce::var> drags;
        XHardwareSlotTestDevice device;
    };
}

//==============================================================================
TEST_F (XGUIHardwareSlotViewsTest, TheFactoryBuildsTheSlotAndItemViews)
{
    // A row pairs a model's object id with the id of the view it must name and a check of the
    // class that makeView really builds. Both are needed: the id is a field of the model, the
    // class is what the factory made of it.
    struct Row { KavrelObjectID model; KavrelObjectID view; std::function<bool (XBaseObject*)> isKind; };
    const Row rows[] =
    {
        { 113000, 501312, [] (XBaseObject* v) { return dynamic_cast<XGUIControlMiniButtonComponent*> (v) != nullptr; } },
        { 113001, 501313, [] (XBaseObject* v) { return dynamic_cast<XGUIControlMiniDialComponent*> (v) != nullptr; } },
        { 113003, 501319, [] (XBaseObject* v) { return dynamic_cast<XGUIControlDravoComponent*> (v) != nullptr; } },
        { 113004, 501320, [] (XBaseObject* v) { return dynamic_cast<XGUIControlCANButtonComponent*> (v) != nullptr; } },
        { 113005, 501321, [] (XBaseObject* v) { return dynamic_cast<XGUIControlCANDialComponent*> (v) != nullptr; } },
    };

    for (const auto& row : rows)
    {
        auto* model = makeModel<XControlBaseComponent> (row.model, 80, 60);
        ASSERT_NE (model, nullptr) << row.model;
        EXPECT_EQ (model->guiObjectID, row.view) << row.model;
        EXPECT_TRUE (row.isKind (makeView (*model, XGUI_MODE_EDIT))) << row.model;
    }
}

TEST_F (XGUIHardwareSlotViewsTest, SlotsShowWhetherAParameterIsAssigned)
{
    auto* key = makeModel<XControlMiniButtonComponent> (113000, 40, 30);
    // The label is emptied so that no text covers the pixel sampled at (20, 15), the centre of the
    // 40 by 30 slot.
    key->label = {};
    auto* view = makeView (*key);
    // Translucent pink marks a slot without a parameter; translucent green, below, marks one that
    // has it.
    xHardwareSlotTestExpectColour (paintView (*view), 20, 15, 0x4CFFC0CBu);

    ASSERT_TRUE (key->XaddDSPParameter (binding (1)));
    // The same view is painted again after the model has changed, so the colour has to follow the
    // binding and cannot be fixed when the view is made.
    xHardwareSlotTestExpectColour (paintView (*view), 20, 15, 0x80008000u);

    // A CAN dial without a parameter shows the same pink as the wall-panel key.
    auto* can = makeModel<XControlCANDialComponent> (113005, 40, 30);
    auto* canView = makeView (*can);
    xHardwareSlotTestExpectColour (paintView (*canView), 20, 15, 0x4CFFC0CBu);
}

TEST_F (XGUIHardwareSlotViewsTest, ClearControlIsOfferedInEditModeAndEnabledOnlyWithAParameter)
{
    // One key is followed through its popup: unbound, then bound, then cleared by the menu action.
    // A second key, whose view is not made in edit mode, must not offer the entry at all.
    auto* key = makeModel<XControlMiniButtonComponent> (113000, 40, 30);
    auto* view = makeView (*key, XGUI_MODE_EDIT);

    juce::PopupMenu empty;
    EXPECT_TRUE (view->XpreparePopup (&empty));
    auto* entry = xHardwareSlotTestFind (empty, 90);
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->text, "Clear Control");
    // The entry has to be present but disabled, so its absence and its being greyed out are
    // checked separately.
    EXPECT_FALSE (entry->isEnabled);
    EXPECT_NE (xHardwareSlotTestFind (empty, 41), nullptr);

    // Set to true beforehand, so that the check after the action proves that clearing resets it
    // and does not just find a default.
    key->toAllDevices = true;
    ASSERT_TRUE (key->XaddDSPParameter (binding (1)));
    juce::PopupMenu bound;
    view->XpreparePopup (&bound);
    EXPECT_TRUE (xHardwareSlotTestFind (bound, 90)->isEnabled);
    // Runs the action by the same id, 90, by which the entry was found in the menu.
    view->XperformPopupAction (90);
    EXPECT_TRUE (key->parameterIDs.isEmpty());
    EXPECT_FALSE (key->toAllDevices);

    auto* operateKey = makeModel<XControlMiniButtonComponent> (113000, 40, 30);
    juce::PopupMenu operate;
    makeView (*operateKey)->XpreparePopup (&operate);
    EXPECT_EQ (xHardwareSlotTestFind (operate, 90), nullptr);
}

TEST_F (XGUIHardwareSlotViewsTest, SlotsTakeOnlyWhatTheirHardwareDrives)
{
    auto* dial = makeView (*makeModel<XControlMiniDialComponent> (113001, 40, 30), XGUI_MODE_EDIT);
    auto* key = makeView (*makeModel<XControlMiniButtonComponent> (113000, 40, 30), XGUI_MODE_EDIT);
    auto* canKey = makeModel<XControlCANButtonComponent> (113004, 40, 30);
    // Places the key inside device 2; the CAN rows of the table depend on it, since they differ in
    // the device a parameter belongs to.
    canKey->XupdateParentContainer (&device);
    auto* canView = makeView (*canKey, XGUI_MODE_EDIT);

    // A row is one drop on one slot. The wall-panel slots take DSP type 0 with a fitting control
    // type: the dial takes DIAL and DIAL_BUTTON, the key takes BUTTON. The CAN key takes DSP type
    // 1, and only from its own device. The refused rows mostly change one value of an accepted
    // one, so that a failure points at a single rule.
    struct Row { XGUIControlComponent* slot; const char* miniType; int dspType; juce::uint16 device; bool accepted; };
    const Row rows[] =
    {
        { dial,    "MINI_CONTROL_BUTTON",      0, 2, false },
        { dial,    "MINI_CONTROL_DIAL_BUTTON", 0, 2, true },
        { dial,    "MINI_CONTROL_DIAL",        0, 2, true },
        { dial,    "MINI_CONTROL_DIAL",        1, 2, false },
        { dial,    "",                         0, 2, false },
        { key,     "MINI_CONTROL_BUTTON",      0, 2, true },
        { key,     "MINI_CONTROL_DIAL",        0, 2, false },
        { canView, "MINI_CONTROL_BUTTON",      1, 2, true },
        { canView, "MINI_CONTROL_BUTTON",      1, 3, false },     // another device of the project
        { canView, "MINI_CONTROL_BUTTON",      0, 2, false },
    };

    // The rows only ask whether a drop would be accepted; nothing is dropped, so the slots stay
    // empty from one row to the next.
    for (const auto& row : rows)
        EXPECT_EQ (row.slot->xcheckDropOkay (drag ({ dragged (row.miniType, 1, row.dspType, row.device) })), row.accepted)
            << row.miniType << " " << row.dspType << " " << row.device;

    // Two at once onto an empty slot: the second must be like the first.
    EXPECT_TRUE (dial->xcheckDropOkay (drag ({ dragged ("MINI_CONTROL_DIAL", 1), dragged ("MINI_CONTROL_DIAL", 1) })));
    // Parameter 3 differs from the first item's parameter 1, so the whole drag is refused although
    // either item alone would fit.
    EXPECT_FALSE (dial->xcheckDropOkay (drag ({ dragged ("MINI_CONTROL_DIAL", 1), dragged ("MINI_CONTROL_DIAL", 3) })));
    // A drag without items breaks no rule and is accepted.
    EXPECT_TRUE (dial->xcheckDropOkay (drag ({})));
    // A preset is refused by the dial; the next test shows that an empty mini key takes it.
    EXPECT_FALSE (dial->xcheckDropOkay (presetDrag (3)));
}

// A preset number cannot be driven as a parameter of its own, so the drop binds the key to one
// fixed parameter and stores the number as the key's action value. The test checks every part of
// that binding, then that a bound key refuses a further preset.
TEST_F (XGUIHardwareSlotViewsTest, APresetOnAnEmptyMiniKeyMakesItARecallKey)
{
    auto* key = makeModel<XControlMiniButtonComponent> (113000, 40, 30);
    auto* view = makeView (*key, XGUI_MODE_EDIT);
    auto* preset = presetDrag (12);
    ASSERT_TRUE (view->xcheckDropOkay (preset));
    ASSERT_TRUE (view->xperformDrop (preset));

    // Asserted before the first parameter is used below; the null check after the cast serves the
    // same purpose.
    ASSERT_EQ (key->parameterIDs.size(), 1);
    auto* id = dynamic_cast<XDSPKavrelParameterID*> (key->parameterIDs.getFirst());
    ASSERT_NE (id, nullptr);
    EXPECT_EQ (id->XgetModuleDefinitionName(), "CPU____0");
    EXPECT_EQ (id->XgetModulePermID(), 1);
    EXPECT_EQ (id->XgetDSPModType(), 7);
    EXPECT_EQ (id->XgetDSPChannelID(), 255);
    EXPECT_EQ (id->XgetDeviceProjectPermID(), 0);
    EXPECT_TRUE (key->toAllDevices);
    EXPECT_TRUE (key->asAction);
    // The number given to presetDrag comes back here as the value the key sends.
    EXPECT_EQ (key->actionValue, 12);

    // Once bound, another preset changes nothing.
    EXPECT_FALSE (view->xcheckDropOkay (presetDrag (5)));
    // xperformDrop is called although the check has just said no, so it must refuse by itself and
    // leave the action value at 12.
    EXPECT_FALSE (view->xperformDrop (presetDrag (5)));
    EXPECT_EQ (key->actionValue, 12);
    EXPECT_EQ (key->parameterIDs.size(), 1);
}

TEST_F (XGUIHardwareSlotViewsTest, ADroppedControlSetsTheKeysActionBeforeTheMerge)
{
    auto* toggleKey = makeModel<XControlMiniButtonComponent> (113000, 40, 30);
    // The key starts with an action and the value 9, so that the later false and -1 can only come
    // from the drop.
    toggleKey->asAction = true;
    toggleKey->actionValue = 9;
    auto* toggleView = makeView (*toggleKey, XGUI_MODE_EDIT);
    // Kind 112005 makes a button control, which the unchecked cast on the next line relies on; the
    // default kind of dragged() is a dial.
    auto* toggle = dragged ("MINI_CONTROL_BUTTON", 1, 0, 2, 112005);
    dynamic_cast<XControlButtonComponent*> (toggle->xgetControlModel())->buttonType = 4;
    EXPECT_TRUE (toggleView->xperformDrop (drag ({ toggle })));
    // A source with button type 4 leaves the key without an action: the flag is off and the value
    // is -1, but the parameter is still taken over.
    EXPECT_FALSE (toggleKey->asAction);
    EXPECT_EQ (toggleKey->actionValue, -1);
    EXPECT_EQ (toggleKey->parameterIDs.size(), 1);

    auto* pushKey = makeModel<XControlMiniButtonComponent> (113000, 40, 30);
    auto* pushView = makeView (*pushKey, XGUI_MODE_EDIT);
    auto* push = dragged ("MINI_CONTROL_BUTTON", 1, 0, 2, 112005);
    // Gives the source a minimum of its own. The button type keeps its default here, and the drop
    // turns the key into one that sends the source's effective minimum.
    push->xgetControlModel()->uiMin = 3;
    EXPECT_TRUE (pushView->xperformDrop (drag ({ push })));
    EXPECT_TRUE (pushKey->asAction);
    EXPECT_EQ (pushKey->actionValue, XControlWidgetRules::XeffectiveMinimum (*push->xgetControlModel()));
}

//==============================================================================
namespace
{
    // Adds a Dravo item of 200 by 60 with an image label, its view in edit mode, and a folder for
    // the picture files. The folder has a random name, so that test programs running at the same
    // time do not share it.
    struct XGUIDravoViewTest : public XGUIHardwareSlotViewsTest
    {
        XGUIDravoViewTest()
        {
            item = makeModel<XControlDravoControlComponent> (113003, 200, 60);
            item->labelAsImage = true;
            view = dynamic_cast<XGUIControlDravoComponent*> (makeView (*item, XGUI_MODE_EDIT));
            scratch.createDirectory();
        }

        ~XGUIDravoViewTest() override   { scratch.deleteRecursively(); }

        // Sends a text to the view as the property panel's value would arrive, and returns whether
        // the view accepted it. The var is a named local because the view receives it by name and
        // may write to it.
        bool edit (KavrelPropertyID id, const juce::String& text)
        {
            juce::var value (text);
            return view->XupdatePropertyAttributes (id, value);
        }

        juce::File write (const juce::String& name, const juce::MemoryBlock& bytes)
        {
            auto file = scratch.getChildFile (name);
            // Used for valid and broken pictures alike, so it takes raw bytes; a failed write is
            // reported here, before the view is asked to load the file.
            EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
            return file;
        }

        XControlDravoControlComponent* item = nullptr;
        XGUIControlDravoComponent* view = nullptr;
        juce::File scratch { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("XGUIDravoViewTest_" + juce::String (juce::Random::getSystemRandom().nextInt64())) };
    };
}

// Ten characters is the last accepted length: "0123456789" passes, and one more character fails. A
// refusal leaves the earlier label in place and tells the user why.
TEST_F (XGUIDravoViewTest, BitmapLabelsKeepToTenCharacters)
{
    EXPECT_TRUE (edit (KPROP_BITMAP_LABEL, "0123456789"));
    EXPECT_EQ (item->label, "0123456789");
    // A bitmap is 128 by 24 pixels at one bit each: 128 * 24 / 8 = 384 bytes.
    EXPECT_EQ (item->imageData.getSize(), 384u);

    EXPECT_FALSE (edit (KPROP_BITMAP_LABEL, "0123456789A"));
    EXPECT_FALSE (edit (KPROP_BITMAP_LABEL, ""));
    // The whole list is compared, so the accepted edit must have shown no message and the two
    // refused ones exactly one each, in this order.
    EXPECT_EQ (presenter.messages, juce::StringArray ({ "Number of characters in control object label is over display limit of : 10",
                                                        "Control object label cannot be empty." }));
    EXPECT_EQ (item->label, "0123456789");
}

TEST_F (XGUIDravoViewTest, PicturesAreCentredInTheBitmapWithinTheLimits)
{
    // The margins are half of what is left over: (128 - 100) / 2 = 14 columns and (24 - 20) / 2 =
    // 2 rows. Ink must therefore fill x from 14 to 113 and y from 2 to 21, and no other pixel.
    const auto png = xHardwareSlotTestPNG (100, 20, juce::Colours::black);
    EXPECT_TRUE (edit (KPROP_BITMAP_IMAGE_FILE_NAME, write ("pic.png", png).getFullPathName()));
    ASSERT_EQ (item->imageData.getSize(), 384u);

    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ (xHardwareSlotTestInk (item->imageData, x, y), x >= 14 && x < 114 && y >= 2 && y < 22) << x << "," << y;

    // A copy of the good bitmap; the four failing edits that follow must leave the item's data
    // equal to it.
    const auto kept = item->imageData;
    presenter.messages.clear();
    // One pixel wider than the bitmap, while the height of 10 would fit, so the width alone causes
    // the refusal.
    EXPECT_FALSE (edit (KPROP_BITMAP_IMAGE_FILE_NAME, write ("wide.png", xHardwareSlotTestPNG (129, 10, juce::Colours::black)).getFullPathName()));
    EXPECT_FALSE (edit (KPROP_BITMAP_IMAGE_FILE_NAME, write ("junk.png", juce::MemoryBlock ("nonsense", 8)).getFullPathName()));
    EXPECT_FALSE (edit (KPROP_BITMAP_IMAGE_FILE_NAME, scratch.getChildFile ("none.png").getFullPathName()));
    EXPECT_FALSE (edit (KPROP_BITMAP_IMAGE_FILE_NAME, "relative.png"));
    // One message for each of the four refused edits. The size is asserted first because the lines
    // below index into the list; for the relative path the wording is left open.
    ASSERT_EQ (presenter.messages.size(), 4);
    EXPECT_EQ (presenter.messages[0], "Image larger than max allow size : 128 X 24");
    EXPECT_EQ (presenter.messages[1], "Error opening image file :" + scratch.getChildFile ("junk.png").getFullPathName());
    EXPECT_EQ (presenter.messages[2], "Image File Not Found:" + scratch.getChildFile ("none.png").getFullPathName());
    EXPECT_EQ (item->imageData, kept);

    // Size limit: exactly 2 MiB loads, a byte more does not.
    juce::MemoryBlock padded (png);
    // The added bytes are zeros after the end of the PNG data, where the decoder no longer reads,
    // so the picture stays valid and the file size alone decides. 2097152 is 2 * 1024 * 1024.
    padded.setSize (2097152, true);
    EXPECT_TRUE (edit (KPROP_BITMAP_IMAGE_FILE_NAME, write ("limit.png", padded).getFullPathName()));
    padded.setSize (2097153, true);
    presenter.messages.clear();
    EXPECT_FALSE (edit (KPROP_BITMAP_IMAGE_FILE_NAME, write ("over.png", padded).getFullPathName()));
    EXPECT_EQ (presenter.messages, juce::StringArray ({ "Image File larger than 2M image size limit, size =2097153" }));

    // An empty name clears the bitmap once a name is set; with none set it is a missing file.
    EXPECT_TRUE (edit (KPROP_BITMAP_IMAGE_FILE_NAME, ""));
    EXPECT_TRUE (item->imageData.isEmpty());
    // The edit before has already cleared the name, so the same empty text now fails.
    EXPECT_FALSE (edit (KPROP_BITMAP_IMAGE_FILE_NAME, ""));
}

TEST_F (XGUIDravoViewTest, ClearControlMakesTheItemPlainAgain)
{
    // The fields are moved away from their plain values first, so that the checks below show what
    // the clear action resets.
    item->controllerID = 3;
    item->controlType = 2;
    item->advancedOnly = true;
    ASSERT_TRUE (item->XaddDSPParameter (binding (1)));
    view->XperformPopupAction (90);
    EXPECT_TRUE (item->parameterIDs.isEmpty());
    // The plain label counts from one: controller id 3 gives "Item 4".
    EXPECT_EQ (item->label, "Item 4");
    EXPECT_EQ (item->controlType, 0);
    EXPECT_FALSE (item->advancedOnly);
    EXPECT_EQ (item->uiMax, 2147483647);
    // The lower limit is the negative of the upper one, which is one above the smallest int.
    EXPECT_EQ (item->uiMin, -2147483647);

    // The plain look: light grey inside a grey frame.
    EXPECT_EQ (paintView (*view).getPixelAt (100, 5).getARGB(), juce::Colours::lightgrey.getARGB());
}

// Covers first a preset and then four kinds of control. A preset makes the item type 2 with the
// preset number as its value, and a second preset is then refused.
TEST_F (XGUIDravoViewTest, DropsSetTheItemsType)
{
    auto* preset = presetDrag (7);
    EXPECT_TRUE (view->xcheckDropOkay (preset));
    EXPECT_TRUE (view->xperformDrop (preset));
    EXPECT_EQ (item->controlType, 2);
    EXPECT_EQ (item->actionValue, 7);
    EXPECT_TRUE (item->toAllDevices);
    EXPECT_FALSE (view->xcheckDropOkay (presetDrag (8)));

    // The table maps the source's kind and subtype to the item's new type and action value. Button
    // type 4 gives 1, button type 1 gives 2, dial type 7 gives 4 and dial type 2 gives 3.
    struct Row { KavrelObjectID kind; int subtype; int type; int value; };
    const Row rows[] = { { 112005, 4, 1, -1 }, { 112005, 1, 2, 33 }, { 112000, 7, 4, -1 }, { 112000, 2, 3, -1 } };

    for (const auto& row : rows)
    {
        // A fresh item for each row, since the item of the fixture is already taken by the preset.
        auto* target = makeModel<XControlDravoControlComponent> (113003, 200, 60);
        auto* targetView = makeView (*target, XGUI_MODE_EDIT);
        // The empty control type, which the wall-panel dial refuses, is no obstacle for a Dravo
        // item.
        auto* source = dragged ("", 1, 0, 2, row.kind);
        auto* control = source->xgetControlModel();
        // All four sources carry the value 33, but only the row with type 2 keeps it; the others
        // must end with -1.
        control->actionValue = 33;

        // The subtype lives in a different field for buttons and dials, so the class of the
        // control decides where it is stored.
        if (auto* button = dynamic_cast<XControlButtonComponent*> (control))
            button->buttonType = row.subtype;
        else if (auto* dial = dynamic_cast<XControlDialComponent*> (control))
            dial->dialType = row.subtype;

        auto* data = drag ({ source });
        EXPECT_TRUE (targetView->xcheckDropOkay (data));
        EXPECT_TRUE (targetView->xperformDrop (data));
        EXPECT_EQ (target->controlType, row.type) << row.kind << "/" << row.subtype;
        EXPECT_EQ (target->actionValue, row.value) << row.kind << "/" << row.subtype;
        EXPECT_EQ (target->parameterIDs.size(), 1);
    }
}

// The expected text has 64 hex digits per line, which is two rows of 16 bytes; twelve lines make
// the 24 rows. In row 4, for instance, byte 4 is 60, so pixels 33 and 34 are ink. A change of
// typeface, size or position shows up as a difference in the digits.
TEST_F (XGUIDravoViewTest, TheLabelTextIsRenderedInThePinnedTypeface)
{
    // "Item 1" in DejaVu Sans, 24 pixels, two rows of the bitmap per line.
    const char* const golden =
        "0000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000000000000000000000000000000000000000000000000"
        "0000000060000000000001f0000000000000000061800000000003f000000000"
        "0000000061800000000000300000000000000000618010000000003000000000"
        "0000000067f0fe1be7e0003000000000000000006181c61e3c60003000000000"
        "000000006181831c383000300000000000000000618303181830003000000000"
        "000000006183ff181830003000000000000000006183ff181830003000000000"
        "0000000061830018183000300000000000000000618300181830003000000000"
        "000000006181801818300030000000000000000061f1c318183001fe00000000"
        "0000000060f07f18183001fe0000000000000000000000000000000000000000"
        "0000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000000000000000000000000000000000000000000000000";

    juce::MemoryBlock bits;
    XGUIControlDravoComponent::xconvertPNGImageFromLabel ("Item 1", bits);
    ASSERT_EQ (bits.getSize(), 384u);
    // The group size 0 keeps toHexString from putting spaces between the bytes, which the expected
    // text does not have.
    EXPECT_EQ (juce::String::toHexString (bits.getData(), (int) bits.getSize(), 0), golden);

    // The mock-up shows the same bits, one pixel each, from the top left corner.
    item->label = "Item 1";
    // The bitmap is set directly, so the painting is checked against known bits and does not
    // depend on a label edit.
    item->imageData = bits;
    item->controlType = 2;
    const auto painted = paintView (*view);

    // The item is larger than the bitmap, so the comparison covers just its top left part and
    // leaves out the first two rows and columns. Opaque black counts as ink, and any other colour
    // as background.
    for (int y = 2; y < 24; ++y)
        for (int x = 2; x < 128; ++x)
            ASSERT_EQ (painted.getPixelAt (x, y).getARGB() == 0xFF000000u, xHardwareSlotTestInk (bits, x, y)) << x << "," << y;

    // A short stored bitmap is drawn as far as it goes.
    item->imageData.setSize (100);
    // Nothing is compared here; the test asks only that painting gets through a block shorter than
    // 384 bytes.
    paintView (*view);
}
