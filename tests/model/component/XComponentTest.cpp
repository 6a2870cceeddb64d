/*
 * Covers the base component: its attributes in XML, its library definition and properties,
 * cloning, and the way it talks to the objects around it. Modified flags and requests climb the
 * chain of owner pointers, while destroyed listeners are told from the component's destructor.
 * Change messages arrive asynchronously, so tests that count them first set up a JUCE message
 * thread. The helpers at the top gather several answers or calls into one string, so that results
 * and their order are checked together.
 */
#include "XModelTestSupport.h"
#include "XScopedManagerLibraries.h"

#include <base/parameters/XPropertyDataList.h>
#include <model/component/XBOMData.h>

namespace
{
    /** Every request once from component; what came back, in order. */
    juce::String askEverything (XComponent& component)
    {
        juce::String name ("Cfg"), config ("on"), ip ("10.0.0.1"), ipName ("A"), label ("L"), message;
        juce::String answers;
        // The answers are run together as digits. Booleans are cast to 0 or 1, while the second
        // call returns a count and is added as it is.
        answers << (int) component.XpropagateParentCheck3rdPartyControlConfigNameRequest (3, name)
                << component.XpropagateParentCheck3rdPartyControlConfigCountRequest (3)
                << (int) component.XpropagateParentSet3rdPartyControlConfigRequest (1, 3, 4, config)
                << (int) component.XpropagateParentRemove3rdPartyControlConfigRequest (1, 3, 4)
                << (int) component.XpropagateParentCheckConfigIPUsedRequest (ip, ipName)
                << (int) component.XtriggerConnectivityComponentCheckLabelName (true, &component, &component, label, message)
                << (int) component.XtriggerConnectivityComponentLabelChange (true, &component, &component, true, label)
                << (int) component.XtriggerConnectivityComponentPostLabelChangeProcessing (true, &component, &component, label);
        // This one returns nothing, so it leaves no digit; it shows only in what the answering
        // owner recorded.
        component.XtriggerSizableComponentDataModelUpdatedCallback();
        return answers;
    }

    /** Records the components it was told of and may take listeners off the
        list while it is told. */
    struct XRecordingDestroyedListener : public XComponentDestroyedListener
    {
        XRecordingDestroyedListener (const char* n, juce::StringArray& l) : name (n), log (l) {}

        void XcomponentDestroyedHandler (XBaseObject* destroyed) override
        {
            log.add (name);
            // Compares addresses only. The component is already being destroyed at this point.
            EXPECT_EQ (destroyed, expected);

            // Runs after the name is logged, so a listener that removes itself has still been told
            // once.
            for (auto* other : removeOnCall)
                list->XremoveDestroyedListener (other);
        }

        juce::String name;
        // Shared by the listeners of one test, which is how the order of calls across them is
        // seen.
        juce::StringArray& log;
        // Filled in by the test once the component exists; a listener left at null fails when it
        // is told.
        XBaseObject* expected = nullptr;
        XComponent* list = nullptr;
        std::vector<XComponentDestroyedListener*> removeOnCall;
    };
}

//==============================================================================
TEST (XComponent, BareComponentWritesOnlyItsKindAndReadsBackTheSame)
{
    auto component = XmakeComponent<XComponent> (nullptr, 12345);
    // Fields at their defaults add nothing, so the kind is the only attribute.
    EXPECT_EQ (XattributesOf (*component), " DEF_ID=\"12345\"");

    auto reread = XexpectRoundTrip (*component);
    EXPECT_EQ (reread->componentID, 0);
    // -1 stands for no display order, because 0 is a real position that has to be written.
    EXPECT_EQ (reread->displayOrder, -1);
    EXPECT_FALSE (reread->nonEditable);
    EXPECT_TRUE (reread->overrideModel.isEmpty());
    EXPECT_TRUE (reread->overrideManufacturer.isEmpty());
}

TEST (XComponent, EveryAttributeWrittenInOrderEscapedAndReadBack)
{
    auto component = XmakeComponent<XComponent> (nullptr, 75000);
    // The largest number that fits in the 16 bits of a component number.
    component->componentID = 65535;
    // Zero is the edge case here: it must appear in the text, unlike the default of -1.
    component->displayOrder = 0;
    component->nonEditable = true;
    // Between them the two names hold all five characters that XML needs escaped: ampersand, both
    // angle brackets, quote and apostrophe.
    component->overrideModel = "A&B <\"x\">";
    component->overrideManufacturer = "Kav'rel";

    EXPECT_EQ (XattributesOf (*component),
               " DEF_ID=\"75000\" COMP_ID=\"65535\" DISPLAY_ORDER=\"0\" NON_EDITABLE=\"TRUE\""
               " O_MODEL=\"A&amp;B &lt;&quot;x&quot;&gt;\" O_MANUFACTURER=\"Kav&apos;rel\"");

    auto reread = XexpectRoundTrip (*component);
    EXPECT_EQ (reread->componentID, 65535);
    EXPECT_EQ (reread->displayOrder, 0);
    EXPECT_TRUE (reread->nonEditable);
    EXPECT_EQ (reread->overrideModel, "A&B <\"x\">");
    EXPECT_EQ (reread->overrideManufacturer, "Kav'rel");
}

TEST (XComponent, ReadsAttributesAsTheFileHasThem)
{
    struct Case { const char* attributes; int componentID; int displayOrder; bool nonEditable; const char* model; };
    // Component numbers wrap at 65536: 70000 - 65536 = 4464, and -1 becomes 65535. Display order
    // is not cut, so -3 stays -3.
    const Case cases[] = {
        { "", 0, -1, false, "" },
        { " COMP_ID=\"70000\"", 4464, -1, false, "" },                  // cut to 16 bits
        { " COMP_ID=\"12abc\" DISPLAY_ORDER=\"7x\"", 12, 7, false, "" },   // leading digits
        { " COMP_ID=\"-1\"", 65535, -1, false, "" },
        { " DISPLAY_ORDER=\"-3\"", 0, -3, false, "" },
        { " NON_EDITABLE=\"true\"", 0, -1, false, "" },                 // only "TRUE" locks
        { " NON_EDITABLE=\"TRUE\"", 0, -1, true, "" },
        { " comp_id=\"5\" O_MODEL=\"first\" O_MODEL2=\"x\"", 0, -1, false, "first" },   // names exact
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto component = XmakeComponent<XComponent>();
        // Old values are put in first, to show that a missing attribute resets its field and does
        // not leave it as it was.
        component->componentID = 99;
        component->overrideModel = "old";
        auto element = XelementWith (c.attributes);
        EXPECT_TRUE (component->XloadXML (element.get()));
        EXPECT_EQ (component->componentID, c.componentID);
        EXPECT_EQ (component->displayOrder, c.displayOrder);
        EXPECT_EQ (component->nonEditable, c.nonEditable);
        EXPECT_EQ (component->overrideModel, c.model);
    }
}

TEST (XComponent, NullElementIsRefused)
{
    XLogCapture log;
    auto component = XmakeComponent<XComponent>();
    EXPECT_FALSE (component->XloadXML (nullptr));
    EXPECT_TRUE (log.contains ("XComponent::XloadXML: Null element"));
}

TEST (XComponent, UpdateXMLClosesTheStartTagAndStopsAtTheFirstFailedWrite)
{
    // All optional fields are set, so that each attribute's write has its turn to fail in the
    // check at the end.
    auto component = XmakeComponent<XComponent> (nullptr, 4);
    component->componentID = 2;
    component->displayOrder = 1;
    component->nonEditable = true;
    component->overrideModel = "m";
    component->overrideManufacturer = "n";

    XRecordingOutputStream out;
    ASSERT_TRUE (component->XupdateXML (&out, true, false, false));
    // Only the start tag is closed here. No end tag follows, which leaves room for child elements.
    EXPECT_TRUE (out.text().endsWith ("O_MANUFACTURER=\"n\">"));

    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return component->XupdateXML (&s, true, false, false); });
}

TEST (XComponent, DefinitionGivesTheDescriptionAndFollowsARemap)
{
    // Set up before the component is made, because its definition is looked up by kind in these
    // libraries.
    XScopedManagerLibraries libraries;
    ASSERT_TRUE (libraries.manager.controlLibrary.XloadLibraryText (
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"501\" NAME=\"Dial\" DESC=\"A dial\"/>"
        "<DEFINITION ID=\"502\" NAME=\"Fader\" DESC=\"A fader\"/>"
        "</LIBRARY></KAVREL>"));

    auto component = XmakeComponent<XComponent> (nullptr, 501);
    ASSERT_NE (component->definition, nullptr);
    component->componentID = 9;

    // Type and number are both offered as read-only: the type shows the definition's description,
    // not its name, and the number is the component's own.
    XPropertyDataList list;
    EXPECT_TRUE (component->XloadPropertyAttributes (list, true, true));
    EXPECT_EQ (list.entries[KPROP_TYPE].value.toString(), "A dial");
    EXPECT_TRUE (list.entries[KPROP_TYPE].readOnly);
    EXPECT_EQ ((int) list.entries[KPROP_ID].value, 9);
    EXPECT_TRUE (list.entries[KPROP_ID].readOnly);

    // The remap changes the kind and looks up the definition again; without the second step the
    // component would still describe itself as a dial.
    component->XreMapObjectID (502);
    EXPECT_EQ (component->objectID, 502);
    ASSERT_NE (component->definition, nullptr);
    EXPECT_EQ (component->definition->XgetName(), "Fader");

    auto clone = XmakeComponent<XComponent>();
    component->XobjectClone (clone.get(), true);
    // The same pointer, not an equal copy: clone and source share the library's definition.
    EXPECT_EQ (clone->definition, component->definition);
}

TEST (XComponent, PropertyEntriesWithoutDefinition)
{
    // The libraries stay empty, so kind 777 is certain to have no definition.
    XScopedManagerLibraries libraries;
    auto component = XmakeComponent<XComponent> (nullptr, 777);
    EXPECT_EQ (component->definition, nullptr);

    XPropertyDataList list;
    component->XloadPropertyAttributes (list, true, true);

    // Walks over all property numbers, so an entry that turns up unasked fails as well as one that
    // is missing.
    for (int id = 0; id < KPROP_COUNT; ++id)
        EXPECT_EQ (list.entries[id].present, id == KPROP_ID || id == KPROP_TYPE) << id;

    EXPECT_EQ (list.entries[KPROP_TYPE].value.toString(), "Unknown");
}

TEST (XComponent, ModelAndManufacturerEditsMarkOnlyAChange)
{
    // Change messages are delivered through the message thread, so one has to exist before a
    // change can be counted.
    juce::ScopedJuceInitialiser_GUI messageThread;

    // Pairs a property number with the field it edits, as a pointer to member, so one loop body
    // serves both.
    struct Case { KavrelPropertyID id; juce::String XComponent::* field; };
    const Case cases[] = { { KPROP_MANUFACTURER, &XComponent::overrideManufacturer },
                           { KPROP_MODEL_PART, &XComponent::overrideModel } };

    for (const auto& c : cases)
    {
        auto component = XmakeComponent<XComponent>();
        XChangeCounter changes (*component);

        juce::var text ("Kavrel");
        EXPECT_TRUE (component->XupdatePropertyAttributes (c.id, text));
        EXPECT_EQ ((*component).*(c.field), "Kavrel");
        EXPECT_TRUE (component->modified);
        EXPECT_EQ (changes.delivered(), 1);

        // Cleared by hand, so that if the same text marked the component again it would show. The
        // count stays at 1 because it runs on from the first edit.
        component->modified = false;
        EXPECT_FALSE (component->XupdatePropertyAttributes (c.id, text));
        EXPECT_FALSE (component->modified);
        EXPECT_EQ (changes.delivered(), 1);
    }

    auto component = XmakeComponent<XComponent>();
    juce::var value (5);
    // Position and name are not properties of the base component, so it reports them as unchanged.
    EXPECT_FALSE (component->XupdatePropertyAttributes (KPROP_X, value));
    EXPECT_FALSE (component->XupdatePropertyAttributes (KPROP_NAME, value));
}

TEST (XComponent, CloneCopiesItsFieldsButNotItsState)
{
    auto source = XmakeComponent<XComponent> (nullptr, 5);
    source->componentID = 3;
    source->displayOrder = 4;
    source->nonEditable = true;
    source->overrideModel = "m";
    source->overrideManufacturer = "n";
    source->modified = true;

    // The source sits in a container and the target has an owner and a kind of its own, so copying
    // any of these by mistake would show below.
    XComponent owner, sourceContainer;
    source->XupdateParentContainer (&sourceContainer);
    auto target = XmakeComponent<XComponent> (&owner, 6);
    source->XobjectClone (target.get(), false);

    // Identity and place stay with the target: kind, owner, container and modified flag. The
    // number, order, lock and override names are copied.
    EXPECT_EQ (target->objectID, 6);
    EXPECT_EQ (target->owner, &owner);
    EXPECT_EQ (target->containerComponent, nullptr);
    EXPECT_EQ (target->componentID, 3);
    EXPECT_EQ (target->displayOrder, 4);
    EXPECT_TRUE (target->nonEditable);
    EXPECT_EQ (target->overrideModel, "m");
    EXPECT_EQ (target->overrideManufacturer, "n");
    EXPECT_FALSE (target->modified);

    XLogCapture log;
    // A plain base object lacks the component's fields. The base part, such as the number, is
    // still copied before the mismatch is logged.
    XBaseObject plain;
    source->XobjectClone (&plain, true);
    EXPECT_EQ (plain.componentID, 3);
    EXPECT_TRUE (log.contains ("XComponent::XobjectClone: Invalid object type!"));
}

//==============================================================================
TEST (XComponent, ModifiedGoingUpStopsAtTheFirstOwnerAlreadySet)
{
    juce::ScopedJuceInitialiser_GUI messageThread;

    // Declared from the top down, so they are destroyed from the leaf up and no owner goes before
    // the objects that point to it.
    XComponent root, middle, leaf;
    middle.owner = &root;
    leaf.owner = &middle;
    middle.modified = true;

    XChangeCounter rootChanges (root), middleChanges (middle), leafChanges (leaf);
    // The leaf sets its flag and passes the call to middle. Middle is already set, so it sends its
    // change and the climb ends there, leaving root untouched.
    leaf.XpropagateParentModifiedState (true);

    EXPECT_TRUE (leaf.modified);
    EXPECT_TRUE (middle.modified);
    EXPECT_FALSE (root.modified);
    EXPECT_EQ (leafChanges.delivered(), 1);
    EXPECT_EQ (middleChanges.delivered(), 1);    // already set, still refreshes its views
    EXPECT_EQ (rootChanges.delivered(), 0);

    // Every further edit refreshes again, though no flag changes.
    leaf.XpropagateParentModifiedState (true);
    EXPECT_EQ (leafChanges.delivered(), 2);
    // This time the leaf itself is already set, so the climb ends at the leaf and middle gets no
    // second change.
    EXPECT_EQ (middleChanges.delivered(), 1);
}

TEST (XComponent, ModifiedGoingUpReachesTheTopFromAFreshTree)
{
    juce::ScopedJuceInitialiser_GUI messageThread;

    XComponent root, middle, leaf;
    middle.owner = &root;
    leaf.owner = &middle;
    // Only the top is counted: it can receive the change only if both owners below it passed the
    // call on.
    XChangeCounter rootChanges (root);

    leaf.XpropagateParentModifiedState (true);
    EXPECT_TRUE (root.modified);
    EXPECT_EQ (rootChanges.delivered(), 1);
}

TEST (XComponent, ClearingFromAChildReachesEveryOwnerSet)
{
    juce::ScopedJuceInitialiser_GUI messageThread;

    XComponent root, middle, leaf, sibling;
    middle.owner = &root;
    leaf.owner = &middle;
    sibling.owner = &middle;

    for (auto* c : { &root, &middle, &leaf, &sibling })
        c->modified = true;

    XChangeCounter rootChanges (root);
    leaf.XpropagateParentModifiedState (false);

    EXPECT_FALSE (leaf.modified);
    EXPECT_FALSE (middle.modified);
    EXPECT_FALSE (root.modified);
    EXPECT_TRUE (sibling.modified);               // other children are not asked
    EXPECT_EQ (rootChanges.delivered(), 0);       // clearing sends nothing
}

TEST (XComponent, ModifiedGoingDownTellsOnlyItself)
{
    juce::ScopedJuceInitialiser_GUI messageThread;

    XComponent root, leaf;
    leaf.owner = &root;
    XChangeCounter leafChanges (leaf);

    // The result tells whether the flag changed: setting it twice gives true, then false, and
    // clearing it behaves the same way.
    EXPECT_TRUE (leaf.XpropagateChildModifiedState (true));
    EXPECT_FALSE (leaf.XpropagateChildModifiedState (true));
    EXPECT_FALSE (root.modified);
    EXPECT_EQ (leafChanges.delivered(), 1);       // two sends before delivery merge

    EXPECT_TRUE (leaf.XpropagateChildModifiedState (false));
    EXPECT_FALSE (leaf.XpropagateChildModifiedState (false));
    EXPECT_FALSE (leaf.modified);
}

TEST (XComponent, AViewsChangeMarksTheComponentAndTellsItsViews)
{
    juce::ScopedJuceInitialiser_GUI messageThread;

    XComponent owner, component;
    component.owner = &owner;
    XChangeCounter changes (component);

    // The source may be null because it plays no part. Unlike an edit that climbs, this marks only
    // the component itself and leaves the owner unset.
    component.changeListenerCallback (nullptr);
    EXPECT_TRUE (component.modified);
    EXPECT_FALSE (owner.modified);
    EXPECT_EQ (changes.delivered(), 1);
}

TEST (XComponent, UnhandledActionIsLogged)
{
    XLogCapture log;
    XComponent component;
    component.actionListenerCallback ("Blink");
    EXPECT_TRUE (log.contains ("XComponent::actionListenerCallback: Unhandled Action:Blink"));
}

//==============================================================================
TEST (XComponent, RequestsTravelUpToTheOwnerThatAnswers)
{
    // Declared first so that it outlives middle and leaf, which hold plain pointers up the chain.
    // Neither of them answers by itself, so each request passes through both to the device.
    XAnsweringOwner device;
    device.componentID = 42;
    auto middle = XmakeComponent<XComponent> (&device);
    auto leaf = XmakeComponent<XComponent> (middle.get());

    // 1 for the name, 7 for the count, then 1 for set, remove and address; 1 and 1 for the label
    // check and change; 0 for the step after the change. This owner's 0 differs from the 1 given
    // when nobody answers.
    EXPECT_EQ (askEverything (*leaf), "17111" "11" "0");
    // The record shows that the arguments arrive unchanged and that each request reaches the
    // device once.
    EXPECT_EQ (device.asked, "name 3 Cfg;count 3;set 1 3 4 on;remove 1 3 4;ip 10.0.0.1 A;check L;change L;post L;updated;");
}

TEST (XComponent, RequestsWithoutAComponentOwnerAnswerNo)
{
    // An owner that is not a component cannot take the requests, so it has to count the same as
    // having no owner.
    XBaseObject plainOwner;
    auto underPlain = XmakeComponent<XComponent> (&plainOwner);
    auto ownerless = XmakeComponent<XComponent>();

    for (auto* component : { underPlain.get(), ownerless.get() })
        EXPECT_EQ (askEverything (*component), "00000" "00" "1");   // post-label-change answers yes
}

TEST (XComponent, AssociatedDeviceIsAskedOfTheContainerComponent)
{
    XAnsweringOwner device;
    device.componentID = 17;
    auto inside = XmakeComponent<XComponent> (&device);
    inside->XupdateParentContainer (&device);
    EXPECT_EQ (inside->XgetAssociatedDeviceProjectID(), 17);

    // The owner is still the device, yet the answer drops to 0: the question goes by the container
    // pointer, not by the owner.
    inside->XupdateParentContainer (nullptr);
    EXPECT_EQ (inside->XgetAssociatedDeviceProjectID(), 0);
}

TEST (XComponent, ContainerProjectIsTheNearestProjectUpTheOwners)
{
    XTestProject project;
    auto middle = XmakeComponent<XComponent> (&project.component());
    auto leaf = XmakeComponent<XComponent> (middle.get());

    EXPECT_EQ (leaf->XgetContainerProject(), &project.component());
    // The search begins with the component itself, so a project finds itself and not one further
    // up.
    EXPECT_EQ (project.component().XgetContainerProject(), &project.component());

    // A plain object breaks the chain.
    XBaseObject plain;
    middle->owner = &plain;
    EXPECT_EQ (leaf->XgetContainerProject(), nullptr);

    middle->owner = nullptr;
    EXPECT_EQ (leaf->XgetContainerProject(), nullptr);
}

//==============================================================================
TEST (XComponent, DestroyedListenersAreToldLastFirstOnceEach)
{
    // One set of removals made while listeners are being told, and the names expected in the order
    // they are told. Listeners 0, 1 and 2 are A, B and C.
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> removals;   // listener i removes listener j when told
        const char* told;
    };

    // Telling runs from the last added to the first. When C removes A, B is still told and the
    // walk ends. When B removes C, C has already been told, so nothing changes. When C removes
    // both others, it is the only name logged.
    const Case cases[] = {
        { "none removed",                   {},                   "C,B,A" },
        { "the last removes the first",     { { 2, 0 } },         "C,B" },
        { "the last removes itself",        { { 2, 2 } },         "C,B,A" },
        { "the middle removes the last",    { { 1, 2 } },         "C,B,A" },
        { "the last removes two",           { { 2, 0 }, { 2, 1 } }, "C" },
        { "the middle removes itself and the first", { { 1, 1 }, { 1, 0 } }, "C,B" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::StringArray told;
        XRecordingDestroyedListener a ("A", told), b ("B", told), c2 ("C", told);
        XRecordingDestroyedListener* listeners[] = { &a, &b, &c2 };

        // Held by pointer so that the destructor, which does the telling, can be run at a chosen
        // moment inside the loop.
        auto component = std::make_unique<XComponent>();

        for (auto* l : listeners)
        {
            component->XaddDestroyedListener (l);
            component->XaddDestroyedListener (l);   // no duplicates
            l->expected = component.get();
            l->list = component.get();
        }

        // Six calls leave three entries. A second entry for a listener would make it be told
        // twice.
        EXPECT_EQ (component->destroyedListeners.size(), 3);

        for (const auto& r : c.removals)
            listeners[r.first]->removeOnCall.push_back (listeners[r.second]);

        // Destroys the component while its listeners are still alive; they are locals of the loop
        // and outlive this call.
        component.reset();
        EXPECT_EQ (told.joinIntoString (","), c.told);
    }
}

TEST (XComponent, ARemovedListenerIsNotTold)
{
    juce::StringArray told;
    XRecordingDestroyedListener a ("A", told), b ("B", told);
    auto component = std::make_unique<XComponent>();
    component->XaddDestroyedListener (&a);
    component->XaddDestroyedListener (&b);
    // Removed before destruction begins, unlike the removals made during the telling in the test
    // above.
    component->XremoveDestroyedListener (&b);
    a.expected = component.get();

    component.reset();
    EXPECT_EQ (told.joinIntoString (","), "A");
}

//==============================================================================
TEST (XComponent, BillOfMaterialsNumbering)
{
    // One call and the numbers expected on its row. The steps share the two counters, so their
    // order matters and each builds on the one before.
    struct Case { bool newItem; bool addToList; int item; int sub; bool listed; };
    // A new item raises the item counter and a related one raises the sub counter. The third row
    // is numbered 1 and 2 though it is not listed. The fourth starts item 2 and still carries sub
    // number 2, as the sub counter runs on across items.
    const Case steps[] = {
        { true, true, 1, 0, true },
        { false, true, 1, 1, true },
        { false, false, 1, 2, false },
        { true, true, 2, 2, true },
    };

    XComponent component;
    // Holds plain pointers to the rows; the owned array below is what deletes them.
    juce::Array<XBOMData*> list;
    juce::OwnedArray<XBOMData> rows;
    int itemCounter = 0, subCounter = 0;

    for (const auto& s : steps)
    {
        auto* row = rows.add (new XBOMData());
        bool added = false;
        component.XfillBOMList (row, s.addToList, added, list, s.newItem, itemCounter, subCounter);

        EXPECT_EQ (row->itemNumber, s.item);
        EXPECT_EQ (row->relatedItemNumber, s.sub);
        EXPECT_EQ (added, s.listed);
        EXPECT_EQ (list.contains (row), s.listed);
        EXPECT_TRUE (row->XgetEquipmentName().isEmpty());
    }

    XLogCapture log;
    // Starts as true, so the call has to clear it itself when there is no row to fill.
    bool added = true;
    component.XfillBOMList (nullptr, true, added, list, true, itemCounter, subCounter);
    EXPECT_FALSE (added);
    // The counter stays where the last step left it, so a call without a row uses up no item
    // number.
    EXPECT_EQ (itemCounter, 2);
    EXPECT_TRUE (log.contains ("XComponent::XfillBOMList: null bomData"));
}

TEST (XComponent, DeleteAndCopyAreAllowed)
{
    XComponent component;
    EXPECT_TRUE (component.XallowDelete());
    EXPECT_TRUE (component.XallowCopy());
}

//==============================================================================
TEST (XComponent, BoxesAreAskedOfThePrompt)
{
    // While this object exists it receives the boxes, so nothing is shown on screen and each box
    // can be inspected afterwards.
    XScriptedPrompt prompt;

    XComponent::xshowWarningMessage ("Careful");
    XComponent::xshowWarningMessage (155);
    // The scripted answer is switched between two identical questions, so the result is seen to
    // come from the prompt and not from a fixed reply.
    prompt.answer = false;
    EXPECT_FALSE (XComponent::xshowYesNoMessage ("Go?"));
    prompt.answer = true;
    EXPECT_TRUE (XComponent::xshowYesNoMessage ("Go?"));

    using Box = XComponentPromptBox;
    // The boxes in the order they were asked for. A warning given as a number carries that number
    // and no text; one given as text carries -1 in its place.
    const Box expected[] = {
        { Box::XWARNING, 341, 79, 80, -1, "Careful" },
        { Box::XWARNING, 341, 79, 80, 155, {} },
        { Box::XQUESTION, 85, 81, 82, -1, "Go?" },
        { Box::XQUESTION, 85, 81, 82, -1, "Go?" },
    };

    // Stops the test on a wrong count, since the loop below indexes the expected list by the
    // recorded boxes.
    ASSERT_EQ (prompt.boxes.size(), std::size (expected));

    for (size_t i = 0; i < prompt.boxes.size(); ++i)
        EXPECT_TRUE (prompt.boxes[i] == expected[i]) << i;
}

TEST (XComponent, WithoutAPromptABoxIsLoggedAndAnsweredNo)
{
    XLogCapture log;
    // No scripted prompt exists in this test, so the question must come back as no at once, with
    // its text left in the log as a warning.
    EXPECT_FALSE (XComponent::xshowYesNoMessage ("Proceed?"));
    EXPECT_TRUE (log.contains ("WARNING") && log.contains ("Proceed?"));
}
