/*
 * Checks what control views have in common: the view class built for a model, the covers laid over
 * it, its popup menus, preset actions, parameter drops and the switch between offline and online
 * values. The tests call the views directly, without a real mouse or menu. Effects are then read
 * from the models, from the calls noted in display.log and from the dialogs and messages noted by
 * presenter. Several tests reuse one view through a series of states, so the order of their steps
 * matters.
 */
#include "XWidgetViewTestSupport.h"

#include <base/parameters/XDSPGenericParameterID.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/text/XTextTables.h>
#include <base/parameters/XUniqueName.h>
#include <definitions/modules/XParameterDefinition.h>

namespace
{
    // Searches submenus as well, so a test need not know where an entry sits. The result points
    // into menu and is valid only while that menu lives and is not changed; null means that no
    // entry has the id.
    const juce::PopupMenu::Item* xGUIControlComponentTestFind (const juce::PopupMenu& menu, int id)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().itemID == id)
                return &it.getItem();

        return nullptr;
    }

    /** The premultiplied pixel of image at (x, y) equals colour's. */
    void xGUIControlComponentTestExpectColour (const juce::Image& image, int x, int y, juce::uint32 expected)
    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        // Compares the stored premultiplied values, because reading a translucent colour back
        // loses precision. In 0x4CFFA500 the green of 165 at alpha 76 is stored as 49 and would
        // read back as 164. The cast requires an ARGB image.
        const auto* pixel = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
        EXPECT_EQ (pixel->getNativeARGB(), juce::Colour (expected).getPixelARGB().getNativeARGB())
            << juce::String::toHexString ((int) image.getPixelAt (x, y).getARGB());
    }

    struct XGUIControlComponentTest : public XWidgetViewFixture
    {
        // The dial comes with a bound parameter, which the preset and naming tests use as their
        // key through parameterIDs.getFirst(). dspType decides how many preset slots the menu
        // offers.
        XControlDialComponent& offlineDial (int dspType = 0)
        {
            auto* dial = makeModel<XControlDialComponent> (112000, 80, 100);
            putOffline (*dial, 1, 0, dspType);
            return *dial;
        }

        // Slots count from 0 here, while the menu text counts from 1: slot 0 shows as "(1) -
        // Morning".
        void name (int slot, const juce::String& text)
        {
            EXPECT_TRUE (project->presetContainer->XaddProjectPresetData ((uint16_t) slot, text, false));
        }
    };
}

TEST_F (XGUIControlComponentTest, TheFactoryBuildsTheViewOfEachModelKind)
{
    struct Row { KavrelObjectID model; KavrelObjectID view; std::function<bool (XBaseObject*)> isKind; };
    // The view id held by the model and the class that is really built are checked separately, so
    // a right id that leads to the wrong class still fails.
    const Row rows[] =
    {
        { 112000, 501301, [] (XBaseObject* v) { return dynamic_cast<XGUIControlDialComponent*> (v) != nullptr; } },
        { 112003, 501302, [] (XBaseObject* v) { return dynamic_cast<XGUIControlMeterComponent*> (v) != nullptr; } },
        { 112005, 501303, [] (XBaseObject* v) { return dynamic_cast<XGUIControlButtonComponent*> (v) != nullptr; } },
        { 112006, 501306, [] (XBaseObject* v) { return dynamic_cast<XGUIControlLedComponent*> (v) != nullptr; } },
        { 112012, 501308, [] (XBaseObject* v) { return dynamic_cast<XGUIControlPresetButtonComponent*> (v) != nullptr; } },
        { 112015, 501310, [] (XBaseObject* v) { return dynamic_cast<XGUIControlPresetUpdateComponent*> (v) != nullptr; } },
    };

    for (const auto& row : rows)
    {
        auto* model = makeModel<XControlBaseComponent> (row.model, 80, 60);
        ASSERT_NE (model, nullptr) << row.model;
        EXPECT_EQ (model->guiObjectID, row.view) << row.model;
        auto* view = makeView (*model);
        EXPECT_TRUE (row.isKind (view)) << row.model;
        EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (0, 0, 80, 60)) << row.model;
    }
}

TEST_F (XGUIControlComponentTest, CoversShowTheirColoursAndModes)
{
    EXPECT_EQ (XGUIConstant::C_controlOffLineColour.getARGB(), 0xB2FFFFFFu);
    EXPECT_EQ (XGUIConstant::C_controlSelectedColour.getARGB(), 0x4CFFA500u);
    EXPECT_EQ (XGUIConstant::C_controlAllowDropColour.getARGB(), 0xB2008000u);

    // An online control whose device does not answer is covered in operate mode only.
    auto* dial = makeModel<XControlDialComponent> (112000, 80, 100);
    // Both fields are set before the view is built, since the cover is expected as soon as the
    // view exists. Mode 1 is the online path; a dial left in mode 0 would not need a device.
    dial->valuePathMode = 1;
    dial->onlineReady = false;
    auto* view = makeView (*dial);
    ASSERT_NE (view->offlineCover, nullptr);
    EXPECT_EQ (view->offlineCover->getParentComponent(), view);
    EXPECT_EQ (view->offlineCover->getBounds(), view->getLocalBounds());
    xGUIControlComponentTestExpectColour (paintView (*view->offlineCover), 40, 50, 0xB2FFFFFF);

    view->XsetSelectState (true);
    ASSERT_NE (view->selectionCover, nullptr);
    EXPECT_EQ (view->selectionCover->getBounds(), view->getLocalBounds());
    xGUIControlComponentTestExpectColour (paintView (*view->selectionCover), 10, 10, 0x4CFFA500);
    view->XsetSelectState (false);
    // Taking a cover away detaches it but keeps the object. Whether a cover shows is therefore
    // tested by its parent, not by a null pointer.
    EXPECT_EQ (view->selectionCover->getParentComponent(), nullptr);

    view->XsetGUIOperatingMode (XGUI_MODE_EDIT, true);
    EXPECT_EQ (view->offlineCover->getParentComponent(), nullptr);
    ASSERT_NE (view->editingCover, nullptr);
    EXPECT_EQ (view->editingCover->getParentComponent(), view);
    // The editing cover is attached but fully transparent: it lies over the control to receive
    // drags without changing its look.
    EXPECT_EQ (argbAt (paintView (*view->editingCover), 10, 10), 0u);

    // The same mode again changes nothing, not even the editing flag.
    view->XsetGUIOperatingMode (XGUI_MODE_EDIT, false);
    EXPECT_TRUE (view->editingEnabled);

    // An acceptable drag turns the editing cover green.
    auto* other = makeModel<XControlDialComponent> (112000, 80, 100);
    auto* dragged = makeView (*other);
    const juce::DragAndDropTarget::SourceDetails details (dragOf ({ dragged }), dragged, {});
    // This query has a side effect: accepting the drag also colours the cover, which stays green
    // until itemDragExit is called.
    EXPECT_TRUE (view->editingCover->isInterestedInDragSource (details));
    EXPECT_EQ (view->editingCover->getBounds(), view->getLocalBounds());
    xGUIControlComponentTestExpectColour (paintView (*view->editingCover), 10, 10, 0xB2008000);
    view->editingCover->itemDragExit (details);
    EXPECT_EQ (argbAt (paintView (*view->editingCover), 10, 10), 0u);

    // The device answering takes the cover away.
    view->XsetGUIOperatingMode (XGUI_MODE_OPERATE, false);
    // onlineReady is still false, so the return to operate mode attaches the offline cover again.
    // The handler below is called directly, in place of a device that starts to answer.
    EXPECT_EQ (view->offlineCover->getParentComponent(), view);
    view->XcontrolComponentOnlineStatusChangedHandler (dial, true);
    EXPECT_EQ (view->offlineCover->getParentComponent(), nullptr);
}

TEST_F (XGUIControlComponentTest, EditMenuHasTheCommonEntriesOnly)
{
    auto& dial = offlineDial();
    auto* view = makeView (dial, XGUI_MODE_EDIT);

    juce::PopupMenu menu;
    EXPECT_TRUE (view->XpreparePopup (&menu));

    for (int id : { 40, 41, 42, 43 })
        EXPECT_NE (xGUIControlComponentTestFind (menu, id), nullptr) << id;

    EXPECT_EQ (xGUIControlComponentTestFind (menu, 41)->text, "Copy");
    EXPECT_EQ (xGUIControlComponentTestFind (menu, 95), nullptr);

    // The menu is prepared anew on each call, so a flag changed after the view was built takes
    // effect in the next menu.
    dial.nonEditable = true;
    juce::PopupMenu locked;
    view->XpreparePopup (&locked);
    EXPECT_EQ (xGUIControlComponentTestFind (locked, 41), nullptr);

    auto& other = offlineDial();
    auto* operate = makeView (other);
    juce::PopupMenu operateMenu;
    operate->XpreparePopup (&operateMenu);

    for (int id : { 40, 41, 42, 43 })
        EXPECT_EQ (xGUIControlComponentTestFind (operateMenu, id), nullptr) << id;

    // The actions run whether or not a menu offered them. The log shows the pairing: 40 deletes,
    // 41 copies, 42 brings to the top and 43 sends to the back. The display only notes the delete
    // here, so the view can go on to the next action.
    for (int id : { 40, 41, 42, 43 })
    {
        view->XperformPopupAction (id);
    }

    EXPECT_EQ (display.log, juce::StringArray ({ "delete", "copy", "top", "back" }));
}

TEST_F (XGUIControlComponentTest, OperateMenuOffersThePresetSlotsOfTheDeviceType)
{
    // A preset entry has the id 200 plus its slot, so these three appear as 200, 269 and 350.
    // Slots 0 and 69 are the two ends of the small type's range of 70, and 150 lies outside it.
    name (0, "Morning");
    name (69, "Late");
    name (150, "High");

    auto& small = offlineDial (0);
    auto& large = offlineDial (1);
    // A slot is ticked when its preset holds a value for the parameter of the control. Only preset
    // 0 gets one, so 200 is ticked, while 350 is offered to the large type without a tick.
    module->presets[0] = std::make_unique<XModulePreset>();
    module->presets[0]->XsetValue (small.parameterIDs.getFirst()->XgenerateParamKey(), juce::var (5));

    auto* view = makeView (small);
    juce::PopupMenu menu;
    ASSERT_TRUE (view->XpreparePopup (&menu));

    const auto* first = xGUIControlComponentTestFind (menu, 200);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->text, "(1) - Morning");
    EXPECT_TRUE (first->isTicked);
    EXPECT_NE (xGUIControlComponentTestFind (menu, 269), nullptr);
    EXPECT_EQ (xGUIControlComponentTestFind (menu, 350), nullptr);     // 70 slots for DSP type 0
    EXPECT_NE (xGUIControlComponentTestFind (menu, 401), nullptr);

    bool titled = false;

    // Without the second argument the iterator stays at the top level, so the titled submenu must
    // hang directly in the main menu.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        titled = titled || (it.getItem().subMenu != nullptr && it.getItem().text == "Save Module Parameters to Preset ...");

    EXPECT_TRUE (titled);

    const auto* remove = xGUIControlComponentTestFind (menu, 95);
    ASSERT_NE (remove, nullptr);
    EXPECT_FALSE (remove->isEnabled);                                   // current preset 1000

    auto* wide = makeView (large);
    juce::PopupMenu other;
    wide->XpreparePopup (&other);
    ASSERT_NE (xGUIControlComponentTestFind (other, 350), nullptr);
    EXPECT_EQ (xGUIControlComponentTestFind (other, 350)->text, "(151) - High");
    EXPECT_FALSE (xGUIControlComponentTestFind (other, 350)->isTicked);

    // With the current preset holding the value, 95 is enabled and removes it.
    project->presetContainer->currentPreset = 0;
    juce::PopupMenu current;
    view->XpreparePopup (&current);
    EXPECT_TRUE (xGUIControlComponentTestFind (current, 95)->isEnabled);
    // Cleared first, so that the flag found at the end must come from these two actions. Id 204
    // stands for slot 4, hence "copy to 4".
    project->modified = false;
    view->XperformPopupAction (95);
    view->XperformPopupAction (204);
    EXPECT_EQ (display.log, juce::StringArray ({ "remove 0", "copy to 4" }));
    EXPECT_TRUE (project->modified);

    // Every one of the first 70 slots named: nothing left to create.
    for (int i = 1; i < 70; ++i)
        if (i != 69)
            name (i, "P" + juce::String (i));

    // The loop named slots 1 to 68; with 0 and 69 from the start that makes 70. The name in slot
    // 150 does not count for this type.
    juce::PopupMenu full;
    view->XpreparePopup (&full);
    EXPECT_EQ (xGUIControlComponentTestFind (full, 401), nullptr);

    // An online control with one parameter offers its native control string alone.
    small.valuePathMode = 1;
    display.selected.add (view);
    juce::PopupMenu online;
    view->XpreparePopup (&online);
    EXPECT_NE (xGUIControlComponentTestFind (online, 99), nullptr);
    EXPECT_EQ (xGUIControlComponentTestFind (online, 200), nullptr);
}

TEST_F (XGUIControlComponentTest, TheThirdPartyNameEntryQuotesTheNameOnce)
{
    auto& dial = offlineDial();
    XDSPParameterDefinition thirdParty;
    const auto xml = juce::parseXML ("<PARAM NAME=\"Gain\" D_MAX=\"10\" D_MIN=\"-10\" THIRD_TYPE=\"3\"/>");
    thirdParty.XloadXML (xml.get());
    // The dial now points at a local object. The pointer is set back to null at the end of the
    // test, because the dial outlives this body.
    dial.parameterDefinition = &thirdParty;
    auto* view = makeView (dial);
    display.selected.add (view);

    // Unnamed: only the entry that creates a name.
    juce::PopupMenu unnamed;
    view->XpreparePopup (&unnamed);
    EXPECT_NE (xGUIControlComponentTestFind (unnamed, XGUIControlComponent::C_menuCreate3rdPartyName), nullptr);
    EXPECT_EQ (xGUIControlComponentTestFind (unnamed, XGUIControlComponent::C_menuChange3rdPartyName), nullptr);

    XUniqueName names;
    unsigned int count = 0;
    // The name is stored in the module under the parameter's key, not in the dial, so the next
    // menu finds it without the view being rebuilt.
    ASSERT_TRUE (module->Xset3rdPartyConfig (dial.parameterIDs.getFirst()->XgenerateParamKey(), "Lobby Gain", names, count));

    // The label's own ' : "' opens the quote: the name stands in one pair of quotes.
    struct Case { int language; const char* text; };
    // The labels end differently before the name: two have a spaced colon, the third a full-width
    // colon with no space. Code that added its own quote, or looked for one fixed ending, would
    // fail in at least one language.
    const Case cases[] = {
        { 0, "Change 3rd Party Control Object Name : \"Lobby Gain\"" },
        { 3, "Namen des Drittanbieter-Steuerobjekts \u00e4ndern : \"Lobby Gain\"" },
        { 1, "\u66f4\u6539\u7b2c\u4e09\u65b9\u63a7\u5236\u5bf9\u8c61\u540d\u79f0\uff1a\"Lobby Gain\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.language);
        // The language is a global setting. It is put back to 0 after the loop, since other tests
        // compare menu texts in English.
        XTextTables::XsetCurrentLanguage (c.language);
        juce::PopupMenu named;
        view->XpreparePopup (&named);
        const auto* entry = xGUIControlComponentTestFind (named, XGUIControlComponent::C_menuChange3rdPartyName);
        ASSERT_NE (entry, nullptr);
        EXPECT_EQ (entry->text, juce::String (juce::CharPointer_UTF8 (c.text)));
        // The length lost by removing the quote characters is their number, so exactly one opening
        // and one closing quote are allowed.
        EXPECT_EQ (entry->text.length() - entry->text.removeCharacters ("\"").length(), 2);
    }

    XTextTables::XsetCurrentLanguage (0);
    dial.parameterDefinition = nullptr;
}

TEST_F (XGUIControlComponentTest, NewPresetDialogCopiesOnlyIntoAPresetItCreated)
{
    auto& dial = offlineDial();
    auto* view = makeView (dial);

    view->XperformPopupAction (401);
    ASSERT_EQ (presenter.titles, juce::StringArray ({ "Create New Preset" }));
    EXPECT_TRUE (presenter.escapes.back());
    // Dismissing the dialog must copy nothing. The result 3 that follows belongs to no open dialog
    // and is ignored too, although 3 is a slot that works further down.
    presenter.finish (XModalDialog::C_dismissedResult);
    EXPECT_TRUE (display.log.isEmpty());

    // Any later result goes to other listeners only.
    presenter.finish (3);
    EXPECT_TRUE (display.log.isEmpty());

    view->XperformPopupAction (401);
    // 200 lies beyond the 70 slots of this DSP type and leads to no copy, whereas 3 in the next
    // round does.
    presenter.finish (200);
    EXPECT_TRUE (display.log.isEmpty());

    view->XperformPopupAction (401);
    presenter.finish (3);
    EXPECT_EQ (display.log, juce::StringArray ({ "copy to 3" }));

    // A dialog result after the view went away reaches nobody.
    view->XperformPopupAction (401);
    // The view is deleted while its dialog is still open, so the callback must notice that its
    // target has gone. The log keeps the single entry from the round before.
    views.removeObject (view);
    presenter.finish (5);
    EXPECT_EQ (display.log.size(), 1);
}

TEST_F (XGUIControlComponentTest, DropsMergeParametersUpToTheLimit)
{
    auto* target = makeModel<XControlDialComponent> (112000, 80, 100);

    // Channels 0 to 30 give 31 parameters, one short of the limit of 32. Of the two dragged in,
    // channel 40 takes the last place and 41 finds none.
    for (int ch = 0; ch < 31; ++ch)
        ASSERT_TRUE (target->XaddDSPParameter (binding (1, ch)));

    auto* targetView = makeView (*target, XGUI_MODE_EDIT);

    auto* a = makeModel<XControlDialComponent> (112000, 80, 100);
    auto* b = makeModel<XControlDialComponent> (112000, 80, 100);
    ASSERT_TRUE (a->XaddDSPParameter (binding (1, 40)));
    ASSERT_TRUE (b->XaddDSPParameter (binding (1, 41)));
    auto* aView = makeView (*a);
    auto* bView = makeView (*b);

    auto drag = dragOf ({ aView, bView });
    auto* data = XDragAndDropData::XfromVar (drag);
    EXPECT_TRUE (targetView->xcheckDropOkay (data));
    // The drop counts as done because one parameter was added, even though the other was turned
    // away. The user is told once, in a message.
    EXPECT_TRUE (targetView->xperformDrop (data));
    EXPECT_EQ (target->parameterIDs.size(), 32);
    EXPECT_EQ (presenter.messages, juce::StringArray ({ XLiteral::XgetText (XLITERAL_THE_CONTROL_OBJECT_HAS_REACHED_IT) }));
    EXPECT_TRUE (presenter.messages[0].startsWith ("The control object has reached it maximum number of 32"));
    // The keys are kept in step with the parameters; a refused parameter must not leave a key
    // behind.
    EXPECT_EQ (target->parameterKeys.size(), 32);

    // All duplicates: nothing added, refused, yet modified.
    auto* c = makeModel<XControlDialComponent> (112000, 80, 100);
    auto* dupTarget = makeModel<XControlDialComponent> (112000, 80, 100);
    ASSERT_TRUE (dupTarget->XaddDSPParameter (binding (1, 3)));
    ASSERT_TRUE (c->XaddDSPParameter (binding (1, 3)));
    auto* dupView = makeView (*dupTarget, XGUI_MODE_EDIT);
    auto* cView = makeView (*c);
    // Building up the dial may have set the flag already, so it is cleared to show that the
    // refused drop sets it.
    dupTarget->modified = false;
    auto dupDrag = dragOf ({ cView });
    EXPECT_FALSE (dupView->xperformDrop (XDragAndDropData::XfromVar (dupDrag)));
    EXPECT_EQ (dupTarget->parameterIDs.size(), 1);
    EXPECT_TRUE (dupTarget->modified);

    // A new parameter makes the target the single selection.
    display.log.clear();
    auto* d = makeModel<XControlDialComponent> (112000, 80, 100);
    ASSERT_TRUE (d->XaddDSPParameter (binding (1, 9)));
    auto* dView = makeView (*d);
    auto newDrag = dragOf ({ dView });
    EXPECT_TRUE (dupView->xperformDrop (XDragAndDropData::XfromVar (newDrag)));
    EXPECT_EQ (dupTarget->parameterIDs.size(), 2);
    // The calls to the display must come in this order, with the selection itself between start
    // and end.
    EXPECT_EQ (display.log, juce::StringArray ({ "start select", "select", "end select" }));
    EXPECT_EQ (display.lastSelected, dupView);
}

TEST_F (XGUIControlComponentTest, AnEmptyTargetTakesTheKindOfAGenericParameter)
{
    struct Row { juce::uint32 protocol; int kind; };

    // The protocol number of the dropped parameter decides the kind of the target: 4500000 gives
    // 4, 2000001 gives 3 and 9000000 gives 1. The target has no parameter of its own that could
    // settle it first.
    for (const auto& row : { Row { 4500000, 4 }, Row { 2000001, 3 }, Row { 9000000, 1 } })
    {
        auto* target = makeModel<XControlDialComponent> (112000, 80, 100);
        auto* source = makeModel<XControlDialComponent> (112000, 80, 100);
        source->XcreateInitialGenericControlParameter();
        dynamic_cast<XDSPGenericParameterID*> (source->parameterIDs.getFirst())->protocolID = row.protocol;

        auto* targetView = makeView (*target, XGUI_MODE_EDIT);
        auto* sourceView = makeView (*source);
        auto drag = dragOf ({ sourceView });
        EXPECT_TRUE (targetView->xperformDrop (XDragAndDropData::XfromVar (drag))) << (int) row.protocol;
        EXPECT_EQ (target->controlKind, row.kind) << (int) row.protocol;
        ASSERT_EQ (target->parameterIDs.size(), 1);
        // The target must still hold the generic type. A plain parameter in its place would have
        // lost the protocol number.
        EXPECT_NE (dynamic_cast<XDSPGenericParameterID*> (target->parameterIDs.getFirst()), nullptr);
    }
}

TEST_F (XGUIControlComponentTest, DropsRefuseForeignAndDissimilarControls)
{
    auto* target = makeModel<XControlDialComponent> (112000, 80, 100);
    ASSERT_TRUE (target->XaddDSPParameter (binding (1)));
    auto* targetView = makeView (*target, XGUI_MODE_EDIT);

    auto* other = makeModel<XControlDialComponent> (112000, 80, 100);
    ASSERT_TRUE (other->XaddDSPParameter (binding (3)));
    auto* otherView = makeView (*other);

    auto dissimilar = dragOf ({ otherView });
    EXPECT_FALSE (targetView->xcheckDropOkay (XDragAndDropData::XfromVar (dissimilar)));

    // A drag with no controls passes the check, as nothing in it conflicts with the target. A drag
    // of another type is refused by its type alone.
    auto empty = dragOf ({});
    EXPECT_TRUE (targetView->xcheckDropOkay (XDragAndDropData::XfromVar (empty)));

    XDragAndDropData wrongKind (DRAG_TYPE_PRESET);
    EXPECT_FALSE (targetView->xcheckDropOkay (&wrongKind));

    target->nonControllable = true;
    auto same = dragOf ({ otherView });
    EXPECT_FALSE (targetView->xcheckDropOkay (XDragAndDropData::XfromVar (same)));

    // A third-party target takes no parameters.
    target->nonControllable = false;
    target->controlKind = 2;
    EXPECT_FALSE (targetView->xperformDrop (XDragAndDropData::XfromVar (same)));
}

TEST_F (XGUIControlComponentTest, OfflineAndOnlinePathsFollowTheDevice)
{
    XFakeProxySeam seam;
    auto& dial = offlineDial();
    auto* view = makeView (dial);

    // Going online replaces the source of the value: the offline module is let go and one proxy
    // takes its place.
    view->XconnectOnlineDSPProxyMode (77, nullptr);
    EXPECT_EQ (dial.valuePathMode, 1);
    EXPECT_EQ (dial.offlineModule, nullptr);
    EXPECT_EQ (dial.proxies.size(), 1);
    // The cover must be absent exactly when the device is ready. A cover that was never created
    // counts as absent, and testing for null first keeps the parent from being read through a null
    // pointer.
    EXPECT_EQ (view->offlineCover == nullptr || view->offlineCover->getParentComponent() == nullptr, dial.onlineReady);

    // Set before the second dial connects, so that its device does not answer and the cover
    // appears.
    seam.online = false;
    auto& late = offlineDial();
    auto* lateView = makeView (late);
    lateView->XconnectOnlineDSPProxyMode (78, nullptr);
    ASSERT_NE (lateView->offlineCover, nullptr);
    EXPECT_EQ (lateView->offlineCover->getParentComponent(), lateView);

    // Going back offline undoes each part of the switch: the module returns, the proxies are
    // emptied and the cover goes, although the device never answered.
    lateView->XconnectOfflineDataValueMode();
    EXPECT_EQ (late.valuePathMode, 0);
    EXPECT_EQ (late.offlineModule, module.get());
    EXPECT_TRUE (late.proxies.isEmpty());
    EXPECT_EQ (lateView->offlineCover->getParentComponent(), nullptr);

    // The views leave the proxies before the seam takes them away.
    views.clear (true);
    models.clear (true);
}
