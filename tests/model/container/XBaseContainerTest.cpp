/*
 * Checks how a container manages its children: it issues ids and unique names on adding, closes
 * gaps in the display orders on removal, tells listeners, and loads, writes, clones and draws the
 * whole set. Ids, names and orders are state that adding, removing and loading share, so several
 * tests run a sequence of steps and compare that state, written out in child order, with an
 * expected text. Tables of cases put the input beside the expected result. Null children, failed
 * loads, used-up ids and failed writes are covered beside the normal paths.
 */
#include "XContainerTestSupport.h"

#include "connectivity/XConnectivityTestSupport.h"

#include <model/component/XComponentEditingAttributes.h>

namespace
{
    /** An item that says when it is gone. */
    class BaseContainerXWatchedItem : public XTestItem
    {
    public:
        // The flag belongs to the test and must outlive the item, since the destructor writes to
        // it. The constructor clears it, so true afterwards means that this item was deleted.
        explicit BaseContainerXWatchedItem (bool& goneFlag) : gone (goneFlag)    { gone = false; }
        ~BaseContainerXWatchedItem() override                                    { gone = true; }
        bool& gone;
    };

    // Parses the text, loads it into a new container and returns that container even when loading
    // was expected to fail, so a test can look at what was built up to then. EXPECT is used
    // because ASSERT needs a function returning void; the null check below stands in for it.
    std::unique_ptr<XTestContainer> baseContainerLoaded (const juce::String& document, bool expectLoads = true)
    {
        auto element = juce::parseXML (document);
        EXPECT_NE (element, nullptr) << document;
        auto container = XmakeContainer (0, 0);

        if (element != nullptr)
            EXPECT_EQ (container->XloadXML (element.get()), expectLoads) << document;

        return container;
    }
}

//==============================================================================
TEST (XBaseContainer, ComponentIDsAreIssuedReleasedAndReused)
{
    const XContainerTestKinds kinds;

    // Each step adds (a name) or removes (a "-" and the name); ids after it.
    struct Step { const char* action; const char* ids; };
    // Child order is not id order: C reuses id 1 but stands behind B. After D and B are removed, 2
    // and 3 are free, so E takes 2, F takes 3, and only G needs the new id 4.
    const Step steps[] = {
        { "A",  "1" },
        { "B",  "1 2" },
        { "-A", "2" },
        { "C",  "2 1" },      // the released 1 before a new one
        { "D",  "2 1 3" },
        { "-D", "2 1" },
        { "-B", "1" },
        { "E",  "1 2" },      // of the released 2 and 3, the lowest
        { "F",  "1 2 3" },
        { "G",  "1 2 3 4" },
    };

    auto container = XmakeContainer (0, 0);

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.action);
        const juce::String action (step.action);

        if (action.startsWith ("-"))
        {
            const auto index = juce::StringArray::fromTokens (XnamesOf (*container), " ", "").indexOf (action.substring (1));
            ASSERT_GE (index, 0);
            container->XremoveChild (container->children[index]);
        }
        else
        {
            container->XaddChild (XnewItem (action));
        }

        EXPECT_EQ (XidsOf (*container), step.ids);
    }
}

TEST (XBaseContainer, LoadedIDsRaiseTheNextOneAndDuplicatesStayFindableFirst)
{
    const XContainerTestKinds kinds;
    XLogCapture log;

    // The second 5 is refused as an id, not as a child: all three children are loaded, and lookups
    // by id lead to the first holder.
    auto container = baseContainerLoaded ("<PAGE><COMPONENT DEF_ID=\"1\" COMP_ID=\"5\" NAME=\"Five\"/>"
                             "<COMPONENT DEF_ID=\"1\" COMP_ID=\"1000\" NAME=\"Thousand\"/>"
                             "<COMPONENT DEF_ID=\"1\" COMP_ID=\"5\" NAME=\"Again\"/></PAGE>");
    ASSERT_EQ (container->children.size(), 3);
    EXPECT_TRUE (log.contains ("*ERROR  * XBaseContainer::XaddChild: duplicate child compID. Cannot add to ID list :5"));
    EXPECT_TRUE (log.contains ("*ERROR  * XBaseContainer::XaddChild: duplicate child compID :5"));
    EXPECT_EQ (container->XgetChildComponent (5), container->children[0]);
    EXPECT_EQ (container->XgetChildComponentName (5), "Five");
    EXPECT_EQ (container->XgetChildComponentName (1000), "Thousand");
    EXPECT_EQ (container->XgetChildComponentName (77), "");

    container->XaddChild (XnewItem ("New"));
    EXPECT_EQ (container->children.getLast()->componentID, 1001);

    // The refused duplicate goes without freeing the id the first child holds.
    container->XremoveChild (container->children[2]);
    // Had the removal released 5, the next child would have received it, because released ids go
    // out before new ones. It gets 1002 instead.
    EXPECT_EQ (container->XgetComponentIDPool().XgetOwner (5), container->children[0]);
    EXPECT_EQ (container->XgetChildComponent (5), container->children[0]);
    container->XaddChild (XnewItem ("Next"));
    EXPECT_EQ (container->children.getLast()->componentID, 1002);
}

TEST (XBaseContainer, AFirstIDKeepsLowerOnesAndExhaustedIDsGiveZero)
{
    const XContainerTestKinds kinds;

    auto keeping = XmakeContainer (0, 0);
    keeping->XsetFirstComponentID (5);
    keeping->XaddChild (XnewItem ("A"));
    keeping->XaddChild (XnewItem ("B", 2));     // below the first: kept as given
    keeping->XaddChild (XnewItem ("C"));
    // C gets 6: issuing goes on from 5 and neither falls back to 1 nor follows the given 2.
    EXPECT_EQ (XidsOf (*keeping), "5 2 6");

    auto full = XmakeContainer (0, 0);
    full->XsetFirstComponentID (65533);
    full->XaddChild (XnewItem ("A"));
    full->XaddChild (XnewItem ("B"));
    full->XaddChild (XnewItem ("C"));            // 65535 is never issued
    // Ids are 16 bits wide. After 65534 nothing is left to issue, and the child is still added,
    // with id 0.
    EXPECT_EQ (XidsOf (*full), "65533 65534 0");
}

TEST (XBaseContainer, NamesAreMadeUniqueAndReleased)
{
    const XContainerTestKinds kinds;
    auto container = XmakeContainer (0, 0);

    container->XaddChild (XnewItem ("Gain"));
    container->XaddChild (XnewItem ("Gain"));
    container->XaddChild (XnewItem ("gain"));     // the set ignores letter case
    // The given spelling is kept and only the comparison ignores case. By the time gain is added,
    // Gain and Gain-1 are both taken, so it becomes gain-2.
    EXPECT_EQ (XnamesOf (*container), "Gain Gain-1 gain-2");
    EXPECT_EQ (container->XobtainAvailableName ("Gain"), "Gain-3");

    container->XremoveChild (container->children[0]);
    EXPECT_EQ (container->XobtainAvailableName ("Gain"), "Gain");

    // The last argument turns name management off: names may repeat, and asking for a free one
    // returns the wish unchanged.
    auto unmanaged = XmakeContainer (0, 0, false);
    unmanaged->XaddChild (XnewItem ("Gain"));
    unmanaged->XaddChild (XnewItem ("Gain"));
    EXPECT_EQ (XnamesOf (*unmanaged), "Gain Gain");
    EXPECT_EQ (unmanaged->XobtainAvailableName ("Gain"), "Gain");
}

//==============================================================================
TEST (XBaseContainer, DisplayOrdersAreRenumberedInTheirPreviousOrder)
{
    const XContainerTestKinds kinds;

    struct Case { const char* before; const char* after; };
    // Each value is replaced by its rank. For 9 3 7 the sorted orders are 3, 7, 9, so the children
    // get 2, 0 and 1.
    const Case cases[] = {
        { "3 7 9", "0 1 2" },
        { "9 3 7", "2 0 1" },
        { "5 5 1", "1 2 0" },     // ties keep child order
        { "0 0 0", "0 1 2" },
        { "",      ""      },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.before);
        auto container = XmakeContainer (0, 0);

        for (auto& order : juce::StringArray::fromTokens (c.before, " ", ""))
            if (order.isNotEmpty())
                container->XaddChild (XnewItem ("I", 0, order.getIntValue()));

        container->XreArrangeChildDisplayOrder();
        EXPECT_EQ (XordersOf (*container), c.after);
        // Orders count from 0, so the highest is one below the number of children, and -1 in an
        // empty container.
        EXPECT_EQ (container->highestDisplayOrder, container->children.size() - 1);
    }

    // Unplaced children go behind the highest; a removal closes the gap.
    auto container = XmakeContainer (0, 0);
    container->XaddChild (XnewItem ("A", 0, 4));
    container->XaddChild (XnewItem ("B"));
    container->XaddChild (XnewItem ("C", 0, 2));
    EXPECT_EQ (XordersOf (*container), "4 5 2");
    container->XremoveChild (container->children[1]);
    // B had been placed at 5, one behind the highest order 4. With B gone, A's 4 and C's 2 remain,
    // and their ranks are 1 and 0.
    EXPECT_EQ (XordersOf (*container), "1 0");
    EXPECT_EQ (container->highestDisplayOrder, 1);
}

TEST (XBaseContainer, RemovingManyChildrenRenumbersTheRestOnceAsRemovingEachDoes)
{
    const XContainerTestKinds kinds;

    // Children A to F with orders out of child order; the indices removed,
    // in the order given.
    struct Case { std::vector<int> gone; const char* after; };
    // The orders of A to F are 4 2 5 0 3 1. Removing B, D and F leaves 4, 5 and 3, whose ranks are
    // 1, 2 and 0. With nothing removed the orders stay as they were.
    const Case cases[] = {
        { { 1, 3, 5 }, "1 2 0" },
        { { 5, 0 },    "1 3 0 2" },
        { {},          "4 2 5 0 3 1" },
        { { 0, 1, 2, 3, 4, 5 }, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.after);
        std::unique_ptr<XTestContainer> containers[2] = { XmakeContainer (0, 0), XmakeContainer (0, 0) };
        XRecordingContainerListener told[2];

        for (int k = 0; k < 2; ++k)
        {
            // The letter picks the digit that becomes the child's display order: C is index 2 of
            // the text, so it gets 5.
            for (const auto* name : { "A", "B", "C", "D", "E", "F" })
                containers[k]->XaddChild (XnewItem (name, 0, (int) "425031"[name[0] - 'A'] - '0'));

            containers[k]->XaddRemovalListener (&told[k]);
            // Pointers are collected first, because indices shift as soon as the first child is
            // gone.
            juce::Array<XBaseObject*> gone;

            for (int index : c.gone)
                gone.add (containers[k]->children[index]);

            if (k == 0)
                for (auto* child : gone)
                    containers[k]->XremoveChild (child);
            else
                containers[k]->XremoveChildren (gone);

            // The listeners are declared after the containers and so destroyed before them; a
            // container must not be left holding a pointer to one.
            containers[k]->XremoveRemovalListener (&told[k]);
        }

        EXPECT_EQ (XordersOf (*containers[1]), c.after);
        EXPECT_EQ (XordersOf (*containers[1]), XordersOf (*containers[0]));
        EXPECT_EQ (containers[1]->highestDisplayOrder, containers[1]->children.size() - 1);
        // One call for many children still tells listeners about each child, in the order given.
        EXPECT_EQ (told[1].told, told[0].told);
        EXPECT_EQ (told[1].told.size(), (int) c.gone.size());
    }
}

TEST (XBaseContainer, AChildAfterTheLargestDisplayOrderStillComesLast)
{
    const XContainerTestKinds kinds;

    // From a file: the orders close up and the child without one goes behind.
    auto loaded = baseContainerLoaded ("<PAGE><COMPONENT DEF_ID=\"1\" COMP_ID=\"3\" DISPLAY_ORDER=\"2147483647\"/>"
                                       "<COMPONENT DEF_ID=\"1\" COMP_ID=\"4\"/></PAGE>");
    EXPECT_EQ (XidsOf (*loaded), "3 4");
    // The largest int leaves no room for highest plus one. The orders are closed up, so 2147483647
    // becomes 0 and the child without an order gets 1.
    EXPECT_EQ (XordersOf (*loaded), "0 1");
    EXPECT_EQ (loaded->highestDisplayOrder, 1);

    // Added in code, behind two children that keep their order.
    auto container = XmakeContainer (0, 0);
    container->XaddChild (XnewItem ("A", 0, std::numeric_limits<int>::max()));
    container->XaddChild (XnewItem ("B", 0, 7));
    container->XaddChild (XnewItem ("C"));
    // B had 7 and A the largest int, so closing up gives B 0 and A 1, and C follows with 2.
    EXPECT_EQ (XordersOf (*container), "1 0 2");
    EXPECT_EQ (container->highestDisplayOrder, 2);
}

TEST (XBaseContainer, ListenersAreToldLastFirstAndMayLeaveWhileTold)
{
    const XContainerTestKinds kinds;
    auto container = XmakeContainer (0, 0);

    XRecordingContainerListener first, second;
    container->XaddNotificationListener (&first);
    container->XaddNotificationListener (&second);
    container->XaddNotificationListener (&first);       // once only
    container->XaddRemovalListener (&second);

    juce::StringArray order;

    // Takes itself off the list from inside the callback. The walk that is under way must still
    // reach the listeners not yet told.
    struct Leaving : public XRecordingContainerListener
    {
        Leaving (XBaseContainer& c, juce::StringArray& o) : container (c), order (o) {}
        void XchildAddedHandler (XBaseObject*) override   { order.add ("leaving"); container.XremoveNotificationListener (this); }
        XBaseContainer& container;
        juce::StringArray& order;
    } leaving (*container, order);

    struct Staying : public XRecordingContainerListener
    {
        explicit Staying (juce::StringArray& o) : order (o) {}
        void XchildAddedHandler (XBaseObject*) override   { order.add ("staying"); }
        juce::StringArray& order;
    } staying (order);

    container->XaddNotificationListener (&staying);
    container->XaddNotificationListener (&leaving);

    container->XaddChild (XnewItem ("A"));
    // The listener leaving was added last and is told first; staying comes next although the list
    // shrank in between.
    EXPECT_EQ (order, juce::StringArray ({ "leaving", "staying" }));
    EXPECT_EQ (first.told, juce::StringArray ({ "add A" }));

    container->XsetContainerSize (0, 0);                // unchanged: nobody told
    container->XsetContainerSize (640, 0);
    container->XremoveChild (container->children[0]);
    container->XremoveChild (nullptr);
    container->XaddChild (nullptr);

    // This listener was registered for notifications only, so it does not hear of the removal, and
    // adding it twice gave it no second message. The calls with null reach nobody.
    EXPECT_EQ (first.told, juce::StringArray ({ "add A", "size 640x0" }));
    EXPECT_EQ (second.told, juce::StringArray ({ "add A", "size 640x0", "remove A" }));
    EXPECT_EQ (container->containerWidth, 640);
    EXPECT_TRUE (container->children.isEmpty());

    // Locals declared after the container are destroyed before it, so the listeners are taken off
    // by hand; leaving has already gone.
    container->XremoveNotificationListener (&first);
    container->XremoveNotificationListener (&second);
    container->XremoveNotificationListener (&staying);
    container->XremoveRemovalListener (&second);
}

TEST (XBaseContainer, RemovalDeletesUnlessKeptAndClearingEmpties)
{
    const XContainerTestKinds kinds;
    XLogCapture log;

    // A plain container (no undo) so that only the keep flag decides.
    auto container = XmakeComponent<XPlainSchematic>();
    bool goneA = false, goneB = false;
    auto* a = new BaseContainerXWatchedItem (goneA);
    auto* b = new BaseContainerXWatchedItem (goneB);
    a->XobjectInitialize();
    b->XobjectInitialize();
    container->XaddChild (a);
    container->XaddChild (b);

    // The flag says that someone else holds the object: removal takes b out of the child list and
    // the id lookup but does not delete it, so the test has to.
    b->keptForUndo = true;
    container->XremoveChild (b);
    EXPECT_FALSE (goneB);
    EXPECT_EQ (container->XgetChildComponent (2), nullptr);
    EXPECT_EQ (container->children.size(), 1);
    b->keptForUndo = false;
    delete b;

    container->XremoveChild ((uint16_t) 77);           // no such id: nothing
    EXPECT_EQ (container->children.size(), 1);
    // The cast selects the overload that takes an id. The item a was added first and has id 1, and
    // without the keep flag it is deleted at once.
    container->XremoveChild ((uint16_t) 1);
    EXPECT_TRUE (goneA);

    for (int i = 0; i < 5; ++i)
        container->XaddChild (XnewItem ("I"));

    container->XclearContainer();
    EXPECT_TRUE (container->children.isEmpty());
    EXPECT_TRUE (container->componentIDMap.empty());
    EXPECT_EQ (container->highestDisplayOrder, -1);

    container->XremoveChild (nullptr);
    container->XaddChild (nullptr);
    EXPECT_TRUE (log.contains ("*ERROR  * XBaseContainer::XremoveChild: trying to remove null child"));
    EXPECT_TRUE (log.contains ("*ERROR  * XBaseContainer::XaddChild: trying to add null child"));
}

//==============================================================================
TEST (XBaseContainer, TheChildLoopBuildsOnlyAllowedTagsWithAKind)
{
    const XContainerTestKinds kinds;

    struct Case
    {
        const char* name;
        const char* children;
        bool loads;
        const char* ids;
        KavrelObjectID firstKind;
    };

    // Two outcomes differ here. A foreign tag, a missing DEF_ID or DEF_ID 9999999 is passed over
    // and loading succeeds. DEF_ID 0 or 424242 makes it fail, and the loop ends there: child 4
    // stays and child 5 is not built. The Dante names turn kind 70016 into 70020 and 70015 into
    // 70019, while 70018 keeps its kind under the receiver name. Children without a COMP_ID are
    // issued id 1.
    const Case cases[] = {
        { "a component",                 "<COMPONENT DEF_ID=\"1\" COMP_ID=\"3\"/>",                        true,  "3", 1 },
        { "tags are case-sensitive",     "<Component DEF_ID=\"1\"/>",                                        true,  "",  0 },
        { "another tag",                 "<CHILDREN DEF_ID=\"1\"/>",                                         true,  "",  0 },
        { "no DEF_ID",                   "<COMPONENT COMP_ID=\"3\"/>",                                       true,  "",  0 },
        { "no object",                   "<COMPONENT DEF_ID=\"9999999\"/>",                                  true,  "",  0 },
        { "DEF_ID 0",                    "<COMPONENT DEF_ID=\"0\"/>",                                        false, "",  0 },
        { "a kind no one knows",         "<COMPONENT DEF_ID=\"1\" COMP_ID=\"4\"/><COMPONENT DEF_ID=\"424242\"/>"
                                         "<COMPONENT DEF_ID=\"1\" COMP_ID=\"5\"/>",                          false, "4", 1 },
        { "a Dante receiver",            "<COMPONENT DEF_ID=\"70016\" DEF_NAME=\"SYSTEM_DANTE_IO_RECEIVER\"/>", true, "1", 70020 },
        { "a Dante transmitter",         "<COMPONENT DEF_ID=\"70015\" DEF_NAME=\"SYSTEM_DANTE_IO_TRANSMITTER\"/>", true, "1", 70019 },
        { "a line",                      "<COMPONENT DEF_ID=\"70016\" DEF_NAME=\"Line\"/>",                 true,  "1", 70016 },
        { "a receiver name elsewhere",   "<COMPONENT DEF_ID=\"70018\" DEF_NAME=\"SYSTEM_DANTE_IO_RECEIVER\"/>", true, "1", 70018 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XLogCapture log;
        auto container = baseContainerLoaded (juce::String ("<PAGE>") + c.children + "</PAGE>", c.loads);
        EXPECT_EQ (XidsOf (*container), c.ids);
        // This has to hold after a failed load too: a schematic left in the loading state would
        // record no undo for later edits.
        EXPECT_FALSE (container->loading);
        EXPECT_TRUE (container->XgetUndoRecords().empty());

        if (c.firstKind != 0 && ! container->children.isEmpty())
            EXPECT_EQ (container->children[0]->objectID, c.firstKind);
    }
}

TEST (XBaseContainer, TheLastEditingWindowWinsInAnyLetterCase)
{
    const XContainerTestKinds kinds;

    struct Case { const char* children; int x; int width; };
    // A later element replaces the earlier one as a whole: in the first case the width is 0 and
    // not the 100 of the element before.
    const Case cases[] = {
        { "<EDIT_ATTR X=\"4\" WIDTH=\"100\"/><EDIT_ATTR X=\"8\"/>", 8, 0 },
        { "<edit_attr X=\"5\" WIDTH=\"50\"/>",                      5, 50 },
        { "<EDIT_ATTR X=\"2\"/><Edit_Attr X=\"3\" WIDTH=\"7\"/>",   3, 7 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.children);
        auto container = baseContainerLoaded (juce::String ("<PAGE>") + c.children + "</PAGE>");
        ASSERT_NE (container->editingAttributes, nullptr);
        EXPECT_EQ (container->editingAttributes->objectID, XContainerEditingAttributes::C_objectID);
        EXPECT_EQ (container->editingAttributes->editorX, c.x);
        EXPECT_EQ (container->editingAttributes->editorWidth, c.width);
        EXPECT_TRUE (container->children.isEmpty());
    }
}

TEST (XBaseContainer, SaveLoadSaveIsByteIdenticalAndEveryFailedWriteStops)
{
    const XContainerTestKinds kinds;

    auto container = XmakeContainer (800, 600);
    container->objectID = 130005;
    container->compName = "Page \"<1>\" & more";

    for (auto* name : { "A & B", "<tag>", "say \"hi\"", "it's" })
        container->XaddChild (XnewItem (name));

    container->editingAttributes = std::make_unique<XContainerEditingAttributes>();
    container->editingAttributes->objectID = XContainerEditingAttributes::C_objectID;
    container->editingAttributes->editorX = 12;

    XRecordingOutputStream out;
    ASSERT_TRUE (container->XupdateXML (&out, true, false, false));
    EXPECT_TRUE (out.text().contains (" NAME=\"A &amp; B\"")) << out.text();
    EXPECT_TRUE (out.text().contains (" NAME=\"&lt;tag&gt;\"")) << out.text();
    EXPECT_TRUE (out.text().contains (" NAME=\"say &quot;hi&quot;\"")) << out.text();

    // The written text begins inside the opening tag, with the attributes, and ends after the
    // children. The caller supplies the tag name in front and the closing tag behind.
    auto element = juce::parseXML ("<PAGE" + out.text() + "</PAGE>");
    ASSERT_NE (element, nullptr) << out.text();
    auto reread = XmakeContainer (0, 0);
    reread->objectID = 130005;
    ASSERT_TRUE (reread->XloadXML (element.get()));
    EXPECT_EQ (XnamesOf (*reread), XnamesOf (*container));

    XRecordingOutputStream again;
    ASSERT_TRUE (reread->XupdateXML (&again, true, false, false));
    EXPECT_EQ (again.text(), out.text());

    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return reread->XupdateContainerXML (&s, true, false, false); });
}

//==============================================================================
TEST (XBaseContainer, ACloneOfNestedContainersKeepsIDsAndReconnectsWires)
{
    XConnectivityScope scope;
    const XContainerTestKinds kinds;
    auto& factory = XObjectFactory::XgetInstance();
    // These registrations make the factory build fixtures and test containers, the types that the
    // casts below ask for, both in the original and in the clone.
    factory.XregisterClass ("XDSPCompilableComponent", [] (const XObjectExtra&) -> XBaseObject* { return new XFixtureComponent (XtwoByTwo()); });
    factory.XregisterClass ("XSchematicContainer", [] (const XObjectExtra&) -> XBaseObject* { return new XTestContainer(); });

    auto outer = XmakeContainer (900, 700);
    auto* inner = dynamic_cast<XTestContainer*> (XBaseObject::XcreateObject (130005, nullptr, nullptr));
    ASSERT_NE (inner, nullptr);
    inner->componentID = 9;
    inner->containerWidth = 400;
    outer->XaddChild (inner);

    auto& a = XaddFixture (*inner, 3, XtwoByTwo(), 1);
    auto& b = XaddFixture (*inner, 7, XtwoByTwo(), 1);
    ASSERT_NE (a.out (1).XcreateNewOutputLink (3, 1, 7, 1), nullptr);
    const auto innerText = XsaveSchematic (*inner);

    auto copy = XmakeContainer (0, 0);
    outer->XcontainerClone (copy.get());
    EXPECT_EQ (copy->containerWidth, 900);
    EXPECT_EQ (copy->containerHeight, 700);
    ASSERT_EQ (copy->children.size(), 1);

    auto* innerCopy = dynamic_cast<XTestContainer*> (copy->children[0]);
    ASSERT_NE (innerCopy, nullptr);
    EXPECT_NE (innerCopy, inner);
    EXPECT_EQ (innerCopy->componentID, 9);
    EXPECT_EQ (innerCopy->containerWidth, 400);
    // The ids must survive, since a wire names its ends by component id. Fixtures numbered anew as
    // 1 and 2 would leave the wire from 3 to 7 without its ends.
    EXPECT_EQ (XidsOf (*innerCopy), "3 7");
    EXPECT_EQ (XsaveSchematic (*innerCopy), innerText);

    auto* copyA = dynamic_cast<XFixtureComponent*> (innerCopy->XgetChildComponent (3));
    auto* copyB = dynamic_cast<XFixtureComponent*> (innerCopy->XgetChildComponent (7));
    ASSERT_NE (copyA, nullptr);
    ASSERT_NE (copyB, nullptr);
    ASSERT_EQ (copyA->out (1).ioOutputLinks.size(), 1);
    auto* wire = dynamic_cast<XLink*> (copyA->out (1).ioOutputLinks[0]);
    ASSERT_NE (wire, nullptr);
    // Equal text cannot show where pointers lead. They must lead to the copied fixtures, and the
    // original wire must still join the original ones.
    EXPECT_EQ (wire->sourceComponent, copyA);
    EXPECT_EQ (wire->destComponent, copyB);
    EXPECT_EQ (copyB->in (1).ioInputLink, wire);
    EXPECT_EQ (b.in (1).ioInputLink, a.out (1).ioOutputLinks[0]);

    outer->XcontainerClone (nullptr);     // nothing happens
}

//==============================================================================
TEST (XBaseContainer, TheDXFWalkStopsAtTheFirstMissingDisplayOrder)
{
    const XContainerTestKinds kinds;

    struct Case { std::vector<int> orders; int drawn; };
    // Drawing asks for order 0, then 1 and so on, and ends where no child has the number. With 0,
    // 1, 3 it draws two and never reaches 3; with 1, 2 it finds no 0 and draws nothing. These
    // additions do not renumber, so the gaps are still there.
    const Case cases[] = {
        { { 0, 1, 3 }, 2 },
        { { 1, 0 },    2 },
        { { 1, 2 },    0 },
        { { 0, 0, 1 }, 2 },   // the first child of an order only
    };

    for (const auto& c : cases)
    {
        auto container = XmakeContainer (0, 0);

        for (int order : c.orders)
            container->XaddChild (XnewItem ("I", 0, order));

        XRecordingOutputStream out;
        juce::Point<int> origin (0, 500), extent;
        unsigned int handle = 100;
        EXPECT_TRUE (container->XprintContainerDXF (&out, &origin, &extent, handle));

        // Each item draws its box (two entities) and its name bar (two more).
        EXPECT_EQ ((int) XparseDxfEntities (out.text()).size(), c.drawn * 4);
    }
}

TEST (XBaseContainer, TheBaseHasNoEditorsResourcesOrPastes)
{
    XLogCapture log;
    auto container = XmakeContainer (0, 0);
    KavrelEditingPanelType panel {};
    juce::Array<XBaseObject*> editors;
    juce::StringArray names;

    // The base class refuses by returning false or null and leaves the caller's arrays empty; a
    // derived container has to override what it offers.
    EXPECT_FALSE (container->XloadContainerXMLFromResource ("Page.xml"));
    EXPECT_FALSE (container->XloadContainerXMLFromDataBuffer (nullptr, 0));
    EXPECT_FALSE (container->XcreateObjectEditor (nullptr, panel, editors));
    EXPECT_FALSE (container->XcreateObjectControlPanel (nullptr, editors, names));
    EXPECT_EQ (container->XcreateObjectEditorForChild (nullptr, nullptr), nullptr);
    EXPECT_FALSE (container->XallowComponentPaste (0xFFFFFFFFu));
    EXPECT_EQ (container->XcreateDefaultChild(), nullptr);
    EXPECT_TRUE (editors.isEmpty());

    // The first five refusals are logged. The paste question and the missing default child are
    // plain answers, for which no message is expected here.
    for (auto* text : { "XBaseContainer->XloadContainerXMLFromResource: Not implemented for resource:Page.xml",
                        "XBaseContainer->XloadContainerXMLFromDataBuffer: Not implemented",
                        "XBaseContainer->XcreateObjectEditor: No Editor defined for object!",
                        "XBaseContainer->XcreateObjectControlPanel: No Control Panel defined for object!",
                        "XBaseContainer->XcreateObjectEditorForChild: No Editor defined for object!" })
        EXPECT_TRUE (log.contains (text)) << text;
}
