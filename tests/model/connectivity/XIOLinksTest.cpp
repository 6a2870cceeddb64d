/*
 * Tests how points add, remove, create and release links, and what that leaves in the link lists,
 * the connected flag, the log and the undo records. The first test runs a table of cases, each on
 * its own Bench with links that are attached by hand, so that one method can be tried at one end.
 * The later tests mostly let the points create complete links between components of a schematic.
 * Setting the schematic's loading flag turns undo recording off, and several tests use it to
 * compare both modes or to release links at the end. Each test opens an XConnectivityScope before
 * anything else, as points and links come from the factory.
 */
#include "XConnectivityTestSupport.h"

#include <functional>

namespace
{
    /** One component of the usual points in a schematic that records undo, and
        links made loose for the bookkeeping to take. Whatever no point owns
        and no undo entry keeps at the end is deleted here. */
    struct Bench
    {
        Bench() : schematic (XmakeContainer (1000, 1000)), component (XaddFixture (*schematic, 1, XtwoByTwo()))
        {
            schematic->XclearUndoBuffer();    // the fixture's own addition is not what the cases count
        }

        // Cases often attach a link at one end only, so the cleanup decides link by link who has
        // to delete it. This body runs before the members are destroyed, so the points and the
        // undo records can still be asked.
        ~Bench()
        {
            for (auto* point : component.inputPoints)
            {
                // Incoming ends are forgotten first: they do not own a link, and the one they name
                // may be deleted below, before the points themselves go.
                point->ioInputLink = nullptr;
                point->ioInOutDestLinks.clear();
            }

            for (auto* link : loose)
            {
                // Only the source side counts as an owner: the in-out source list, found on the
                // input points because in-out points stand there, and the output list.
                bool owned = false;

                for (auto* point : component.inputPoints)
                    owned = owned || point->ioInOutSourceLinks.contains (link);

                for (auto* point : component.outputPoints)
                    owned = owned || point->ioOutputLinks.contains (link);

                // A link refused by an input is in no list and is deleted here. One that was added
                // and then removed with undo on has keptForUndo set and is left to its undo entry.
                if (! owned && ! link->keptForUndo)
                    delete link;
            }
        }

        XLink* link (XIO& source)
        {
            // The source becomes the link's owner, but the link is not put into any of its lists;
            // that is left to the call under test.
            auto* made = dynamic_cast<XLink*> (XBaseObject::XcreateObject (source.XgetLinkObjectID(), &source, nullptr));
            loose.push_back (made);
            return made;
        }

        XIO& input()    { return component.in (0); }
        // The in-out point is third among the inputs, which is why the messages expected for it
        // end in 2 and those for the other two points in 0.
        XIO& inOut()    { return component.in (2); }
        XIO& output()   { return component.out (0); }

        std::unique_ptr<XTestContainer> schematic;
        XFixtureComponent& component;   // after the schematic it stands in
        std::vector<XLink*> loose;
    };

    /** Records the creation events it is told of; may leave while told. */
    struct RecordingListener : public XIOListener
    {
        RecordingListener (const char* n, juce::StringArray& l) : name (n), log (l) {}

        void XIONewInputAndOutputSourceLinkCreatedHandler (XBaseObject*, unsigned short s, int si, unsigned short d, int di) override
        {
            // The line reads name, kind of event, source component and point, then destination:
            // "two inout 5:2>6:2".
            log.add (name + " inout " + juce::String (s) + ":" + juce::String (si) + ">" + juce::String (d) + ":" + juce::String (di));
            // Leaving comes after logging, so a listener that goes still has its own event on
            // record.
            leave();
        }

        void XIONewOutputSourceLinkCreatedHandler (XBaseObject*, unsigned short s, int si, unsigned short d, int di) override
        {
            log.add (name + " output " + juce::String (s) + ":" + juce::String (si) + ">" + juce::String (d) + ":" + juce::String (di));
            leave();
        }

        // The tests count creation events only; the rest of the interface is answered with
        // nothing.
        void XIOInputAndOutputSourceLinkDeletedHandler (XBaseObject*) override   {}
        void XIOOutputSourceLinkDeletedHandler (XBaseObject*) override           {}
        void XIOClearDanteConnectionName() override                              {}
        void XIOAddDanteConnectionName (const juce::String&) override            {}

        void leave()
        {
            // This changes the point's listener list while the point is still going through it,
            // which is the situation the listener test needs.
            if (point != nullptr)
                point->XremoveIOListener (this);
        }

        juce::String name;
        // A reference, so that several listeners write into one list and their order can be
        // compared.
        juce::StringArray& log;
        XIO* point = nullptr;      ///< set: leaves the point when told
    };
}

//==============================================================================
TEST (XIOLinks, AddingAndRemovingFollowTheDirectionRules)
{
    XConnectivityScope scope;

    // One row of the table: act runs on a new bench, and the other members describe the result and
    // the state it must leave. act may fold further conditions into its result, such as the size
    // of a list after a repeated add.
    struct Case
    {
        const char* name;
        std::function<bool (Bench&)> act;
        bool result;
        const char* logged;          ///< the line expected, level included; empty: nothing logged
        // Chooses the point whose connected flag is compared, which is the one that act called.
        std::function<XIO& (Bench&)> point;
        bool connected;
        int adds, deletes;           ///< undo entries at the schematic
    };

    // The return type has to be written out: without it the lambdas would return a copy of the
    // point, and the flag would be read from that copy.
    auto input = [] (Bench& b) -> XIO& { return b.input(); };
    auto inOut = [] (Bench& b) -> XIO& { return b.inOut(); };
    auto output = [] (Bench& b) -> XIO& { return b.output(); };

    // In these rows a refused call adds no undo entry, and a repeated add succeeds with a single
    // one, as only the first call changes anything. Changes at the receiving end, the incoming
    // link and the in-out destinations, are expected to record nothing, so a complete link gives
    // one entry, from its source. Repeating an incoming link is the one repeat that logs nothing,
    // while repeated output, in-out source and in-out destination links give a warning.
    const Case cases[] = {
        { "same output link twice",
          [] (Bench& b) { auto* l = b.link (b.output()); return b.output().XaddOutputLink (l) && b.output().XaddOutputLink (l)
                                                                 && b.output().ioOutputLinks.size() == 1; },
          true, "*WARNING* XIO::XaddOutputLink: IO point already has the link added to point: 0", output, true, 1, 0 },
        { "output link on an input",
          [] (Bench& b) { return b.input().XaddOutputLink (b.link (b.output())); },
          false, "*ERROR  * XIO::XaddOutputLink: Wrong point type cannot add output to input point: 0", input, false, 0, 0 },
        { "output link on an in-out point",
          [] (Bench& b) { return b.inOut().XaddOutputLink (b.link (b.output())); },
          false, "*ERROR  * XIO::XaddOutputLink: Wrong point type cannot add output to input point: 2", inOut, false, 0, 0 },
        { "in-out link on an output",
          [] (Bench& b) { return b.output().XaddInOutSourceLink (b.link (b.inOut())); },
          false, "*ERROR  * XIO::XaddInOutSourceLink: Wrong point type cannot add INOUT link to point: 0", output, false, 0, 0 },
        { "same in-out link twice",
          [] (Bench& b) { auto* l = b.link (b.inOut()); return b.inOut().XaddInOutSourceLink (l) && b.inOut().XaddInOutSourceLink (l); },
          true, "*WARNING* XIO::XaddInOutSourceLink: IO point already has the link added to point: 2", inOut, true, 1, 0 },
        { "in-out destination twice: no undo entry",
          [] (Bench& b) { auto* l = b.link (b.inOut()); return b.inOut().XaddInOutDestLink (l) && b.inOut().XaddInOutDestLink (l); },
          true, "*WARNING* XIO::XaddInOutDestLink: IO point already has the link added to point: 2", inOut, true, 0, 0 },
        { "in-out destination on an input",
          [] (Bench& b) { return b.input().XaddInOutDestLink (b.link (b.inOut())); },
          false, "*ERROR  * XIO::XaddInOutDestLink: Wrong point type cannot add INOUT link to point: 0", input, false, 0, 0 },
        { "incoming link again",
          [] (Bench& b) { auto* l = b.link (b.output()); return b.input().XaddInputLink (l) && b.input().XaddInputLink (l); },
          true, "", input, true, 0, 0 },
        { "second incoming link",
          [] (Bench& b) { auto* first = b.link (b.output()); b.input().XaddInputLink (first);
                          // The condition is turned round because the row expects false: it would
                          // be true if the second link were accepted or if the first had been
                          // displaced.
                          return b.input().XaddInputLink (b.link (b.output())) || b.input().ioInputLink != first; },
          false, "*ERROR  * XIO::XaddInputLink: Input alrady connected, cannot add link: 0", input, true, 0, 0 },
        { "incoming link on an output",
          [] (Bench& b) { return b.output().XaddInputLink (b.link (b.output())); },
          false, "*ERROR  * XIO::XaddInputLink: Wrong point type cannot add input link pointer to point: 0", output, false, 0, 0 },
        { "incoming link on an in-out point",
          [] (Bench& b) { return b.inOut().XaddInputLink (b.link (b.output())); },
          true, "", inOut, true, 0, 0 },
        { "null link",
          [] (Bench& b) { return b.output().XaddOutputLink (nullptr); },
          false, "*ERROR  * XIO::XaddOutputLink: Null link for point: 0", output, false, 0, 0 },
        { "removing a link not listed",
          [] (Bench& b) { return b.output().XremoveOutputLink (b.link (b.output())); },
          false, "*ERROR  * XIO::XremoveOutputLink: Cannot remove output link for point: 0", output, false, 0, 0 },
        { "removing one of two output links",
          [] (Bench& b) { auto* l = b.link (b.output()); b.output().XaddOutputLink (l); b.output().XaddOutputLink (b.link (b.output()));
                          // Two adds and one delete are recorded. The point stays connected
                          // through the second link, and the removed one must be marked as held by
                          // undo.
                          return b.output().XremoveOutputLink (l) && l->keptForUndo; },
          true, "", output, true, 2, 1 },
        { "removing the last output link",
          [] (Bench& b) { auto* l = b.link (b.output()); b.output().XaddOutputLink (l); return b.output().XremoveOutputLink (l); },
          true, "", output, false, 1, 1 },
        { "removing an output link from an input",
          [] (Bench& b) { return b.input().XremoveOutputLink (b.link (b.output())); },
          false, "*ERROR  * XIO::XremoveOutputLink: Wrong point type cannot remote output to input point: 0", input, false, 0, 0 },
        { "removing the last in-out link",
          [] (Bench& b) { auto* l = b.link (b.inOut()); b.inOut().XaddInOutSourceLink (l); return b.inOut().XremoveInOutSourceLink (l); },
          true, "", inOut, false, 1, 1 },
        { "removing an in-out link not listed",
          [] (Bench& b) { return b.inOut().XremoveInOutSourceLink (b.link (b.inOut())); },
          false, "*ERROR  * XIO::XremoveInOutSourceLink: Cannot remove output link for point: 2", inOut, false, 0, 0 },
        { "removing an in-out link from an output",
          [] (Bench& b) { return b.output().XremoveInOutSourceLink (b.link (b.inOut())); },
          false, "*ERROR  * XIO::XremoveInOutSourceLink: Wrong point type cannot remote output to input point: 0", output, false, 0, 0 },
        { "removing an in-out destination: no undo entry",
          [] (Bench& b) { auto* l = b.link (b.inOut()); b.inOut().XaddInOutDestLink (l); return b.inOut().XremoveInOutDestLink (l); },
          true, "", inOut, false, 0, 0 },
        { "removing an in-out destination not listed",
          [] (Bench& b) { return b.inOut().XremoveInOutDestLink (b.link (b.inOut())); },
          false, "*ERROR  * XIO::XremoveInOutDestLink: Cannot remove output link for point: 2", inOut, false, 0, 0 },
        { "removing another incoming link",
          [] (Bench& b) { b.input().XaddInputLink (b.link (b.output())); return b.input().XremoveInputLink (b.link (b.output())); },
          false, "*WARNING* XIO::XremoveInputLink: Cannot remove input link for point : 0", input, true, 0, 0 },
        { "removing the incoming link",
          [] (Bench& b) { auto* l = b.link (b.output()); b.input().XaddInputLink (l); return b.input().XremoveInputLink (l); },
          true, "", input, false, 0, 0 },
        { "removing an incoming link from an output",
          [] (Bench& b) { return b.output().XremoveInputLink (b.link (b.output())); },
          false, "*ERROR  * XIO::XremoveInputLink: Wrong point type cannot remove input to output point: 0", output, false, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Capture and bench are new for each row, so messages and undo counts start from nothing.
        // The capture is opened first and therefore outlives the bench.
        XLogCapture log;
        Bench bench;

        // This has to come first, as the expectations below read the state that act leaves behind.
        EXPECT_EQ (c.act (bench), c.result);
        EXPECT_EQ (c.point (bench).ioConnected, c.connected);
        EXPECT_EQ (XcountUndo (*bench.schematic, XUNDO_ADD), c.adds);
        EXPECT_EQ (XcountUndo (*bench.schematic, XUNDO_DELETE), c.deletes);

        // Each recorded change is a group of its own.
        EXPECT_EQ (XcountUndo (*bench.schematic, XUNDO_GROUP_START), c.adds + c.deletes);

        // Only messages that name XIO:: are ruled out here, so a row without an expected line
        // still passes if some other class logs.
        if (juce::String (c.logged).isEmpty())
            EXPECT_FALSE (log.contains ("XIO::")) << log.text();
        else
            EXPECT_TRUE (log.contains (c.logged)) << log.text();

        // A row that expects an error must not give a warning as well. A row that expects a
        // warning, or nothing, must not give an error.
        const auto otherLevel = juce::String (c.logged).startsWith ("*ERROR") ? "*WARNING* XIO::" : "*ERROR  * XIO::";
        EXPECT_FALSE (log.contains (otherLevel)) << log.text();
    }
}

TEST (XIOLinks, NothingIsRecordedWithoutAnUndoContainerOrWhileLoading)
{
    XConnectivityScope scope;

    // This container is not an undoable one, so there is nowhere for a change to be recorded.
    auto plain = XmakeComponent<XPlainSchematic>();
    auto& component = XaddFixture (*plain, 1, XtwoByTwo());
    auto* link = dynamic_cast<XLink*> (XBaseObject::XcreateObject (290000, &component.out (0), nullptr));
    EXPECT_TRUE (component.out (0).XaddOutputLink (link));
    EXPECT_TRUE (component.out (0).XremoveOutputLink (link));
    // No undo entry holds the removed link and no list has it any more, so the test has to delete
    // it itself.
    EXPECT_FALSE (link->keptForUndo);
    delete link;

    Bench bench;
    // The same add and remove on a schematic that does record, but is loading. The bench emptied
    // the undo records when it was built, so the check for an empty list speaks for these two
    // calls alone.
    bench.schematic->loading = true;
    auto* loaded = bench.link (bench.output());
    EXPECT_TRUE (bench.output().XaddOutputLink (loaded));
    // Once removed, the link is neither listed nor kept for undo, and the bench's destructor
    // deletes it.
    EXPECT_TRUE (bench.output().XremoveOutputLink (loaded));
    EXPECT_TRUE (bench.schematic->XgetUndoRecords().empty());
    bench.schematic->loading = false;
}

TEST (XIOLinks, ExistingLinksAreFoundOnlyAtTheirSource)
{
    XConnectivityScope scope;
    XLogCapture log;
    auto schematic = XmakeContainer (1000, 1000);
    auto& a = XaddFixture (*schematic, 5, XtwoByTwo());
    auto& b = XaddFixture (*schematic, 6, XtwoByTwo());

    // The arguments are source component and point, then destination component and point: output 1
    // of component 5 to input 0 of component 6.
    ASSERT_NE (a.out (1).XcreateNewOutputLink (5, 1, 6, 0), nullptr);
    EXPECT_TRUE (a.out (1).XcheckLinkAlreadyExists (5, 1, 6, 0));
    // The same source with another destination point is an ordinary "no" and must not log
    // anything.
    EXPECT_FALSE (a.out (1).XcheckLinkAlreadyExists (5, 1, 6, 1));
    EXPECT_FALSE (log.contains ("XcheckLinkAlreadyExists"));

    // The question names component 6 as the source but is put to a point of component 5. That is
    // answered with false and an error, not with a search elsewhere.
    EXPECT_FALSE (a.out (1).XcheckLinkAlreadyExists (6, 1, 6, 0));
    EXPECT_TRUE (log.contains ("*ERROR  * XIO::XcheckLinkAlreadyExists: Cannot Add link. Expected Comp ID : 6"));
    b.XdisconnectComponent();
}

TEST (XIOLinks, CreationConnectsBothEndsOrLeavesNoTrace)
{
    XConnectivityScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    auto& a = XaddFixture (*schematic, 5, XtwoByTwo());
    auto& b = XaddFixture (*schematic, 6, XtwoByTwo());
    // Adding the two fixtures may have been recorded; clearing here lets the later count of one
    // stand for the link alone.
    schematic->XclearUndoBuffer();

    juce::StringArray told;
    RecordingListener first ("first", told), second ("second", told);
    a.out (0).XaddIOListener (&first);
    a.out (0).XaddIOListener (&second);
    // If this call added the listener again, it would be told twice and the comparison of told
    // below would fail.
    a.out (0).XaddIOListener (&first);     // once only

    // A new output link: listed at both ends, the views told last first,
    // the point marked and one undo entry.
    auto* made = dynamic_cast<XLink*> (a.out (0).XcreateNewOutputLink (5, 0, 6, 1));
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->objectID, 290000);
    EXPECT_EQ (made->owner, &a.out (0));
    EXPECT_EQ (made->linkBehavior, XLINK_OUTPUT_TO_INPUT);
    EXPECT_EQ (made->linkType, 0);
    EXPECT_EQ (made->sourceComponent, &a);
    EXPECT_EQ (made->destComponent, &b);
    // The same link object must be found at both ends: as the input's only incoming link and in
    // the output's list.
    EXPECT_EQ (b.in (1).ioInputLink, made);
    EXPECT_TRUE (a.out (0).ioOutputLinks.contains (made));
    EXPECT_EQ (told, juce::StringArray ({ "second output 5:0>6:1", "first output 5:0>6:1" }));
    EXPECT_TRUE (a.out (0).modified);
    EXPECT_TRUE (a.modified);
    EXPECT_EQ (XcountUndo (*schematic, XUNDO_ADD), 1);

    // An in-out link ends among the destination links of an in-out point.
    auto* bus = dynamic_cast<XLink*> (a.in (2).XcreateNewInputAndOutputSourceLink (5, 2, 6, 2));
    ASSERT_NE (bus, nullptr);
    // Both ends are at index 2 of the input lists, where the in-out points stand.
    EXPECT_EQ (bus->linkBehavior, XLINK_INOUT);
    EXPECT_TRUE (a.in (2).ioInOutSourceLinks.contains (bus));
    EXPECT_TRUE (b.in (2).ioInOutDestLinks.contains (bus));

    struct Refusal { const char* name; std::function<XBaseObject* ()> create; const char* logged; };
    // The rows fail at different depths. The first two are turned down by the creating method
    // itself, before anything is connected. The next two fail while the link is being connected,
    // at an input that is taken and at a point 9 that does not exist. The last is refused by the
    // source point's own list, since an output cannot start an in-out link.
    const Refusal refusals[] = {
        { "another component's id", [&] { return a.out (1).XcreateNewOutputLink (6, 1, 6, 0); },
          "*ERROR  * XIO::XcreateNewOutputLink: Cannot Add link. Expected Comp ID : 6" },
        { "another point's number", [&] { return a.out (1).XcreateNewOutputLink (5, 0, 6, 0); },
          "*ERROR  * XIO::XcreateNewOutputLink: Cannot Add link. Expected point index : 0 on point: 1" },
        { "an input that has its link", [&] { return a.out (1).XcreateNewOutputLink (5, 1, 6, 1); },
          "*ERROR  * XLink::XinitializeNewLink: Error connecting link! Abourt link add" },
        { "a destination point that is not there", [&] { return a.out (1).XcreateNewOutputLink (5, 1, 6, 9); },
          "*ERROR  * XLink::XreConnectLinks: Cannot get point. Error connecting inputs for destination object :6" },
        { "an in-out link from an output", [&] { return a.out (1).XcreateNewInputAndOutputSourceLink (5, 1, 6, 2); },
          "*ERROR  * XIO::XaddInOutSourceLink: Wrong point type cannot add INOUT link to point: 1" },
    };

    for (const auto& r : refusals)
    {
        SCOPED_TRACE (r.name);
        XLogCapture log;
        // Counted afresh for each row, because the links made above are already on record; a
        // refusal must leave the number as it was.
        const auto adds = XcountUndo (*schematic, XUNDO_ADD);

        EXPECT_EQ (r.create(), nullptr);
        EXPECT_TRUE (log.contains (r.logged)) << log.text();
        // Output 1 has had no link so far, so any remainder of a failed creation would show in its
        // list or in its connected flag.
        EXPECT_TRUE (a.out (1).ioOutputLinks.isEmpty());
        EXPECT_FALSE (a.out (1).ioConnected);
        // The input that was already taken must keep its first link, and the in-out point must
        // still have just the one made above.
        EXPECT_EQ (b.in (1).ioInputLink, made);
        EXPECT_TRUE (b.in (2).ioInOutDestLinks.size() == 1);
        EXPECT_EQ (XcountUndo (*schematic, XUNDO_ADD), adds);
    }

    // The listeners were declared after the schematic and are destroyed before it, so they have to
    // leave while the point can still take them off.
    a.out (0).XremoveIOListener (&first);
    a.out (0).XremoveIOListener (&second);
    schematic->loading = true;     // let the links go with the components
    // Both links start at this component, so disconnecting it releases them at both ends.
    a.XdisconnectComponent();
}

TEST (XIOLinks, AListenerLeavingWhileToldMakesNoOtherSkippedOrRepeated)
{
    XConnectivityScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    auto& a = XaddFixture (*schematic, 5, XtwoByTwo());
    XaddFixture (*schematic, 6, XtwoByTwo());

    juce::StringArray told;
    RecordingListener one ("one", told), two ("two", told), three ("three", told);
    a.in (2).XaddIOListener (&one);
    a.in (2).XaddIOListener (&two);
    a.in (2).XaddIOListener (&three);
    // Only the middle listener leaves. Its place is the telling one, with one neighbour already
    // told and one still waiting.
    two.point = &a.in (2);

    ASSERT_NE (a.in (2).XcreateNewInputAndOutputSourceLink (5, 2, 6, 2), nullptr);
    // Listeners are told from the last added to the first. When "two" goes, the list shrinks from
    // three to two entries; "one" must still get its turn and "three" must not get a second.
    EXPECT_EQ (told, juce::StringArray ({ "three inout 5:2>6:2", "two inout 5:2>6:2", "one inout 5:2>6:2" }));
    // Being told must not cost the other two their registration.
    EXPECT_EQ (a.in (2).ioListeners.size(), 2);
    a.in (2).XremoveIOListener (&one);
    a.in (2).XremoveIOListener (&three);
    schematic->loading = true;
    a.XdisconnectComponent();
}

TEST (XIOLinks, DisconnectingAnInOutPointLetsGoOfEveryLink)
{
    XConnectivityScope scope;

    for (const bool undo : { false, true })
    {
        SCOPED_TRACE (undo ? "undo keeps the links" : "no undo");
        auto schematic = XmakeContainer (1000, 1000);
        // Set before the fixtures are added, so that with undo off the whole build goes unrecorded
        // too.
        schematic->loading = ! undo;
        auto& hub = XaddFixture (*schematic, 1, XtwoByTwo());
        std::vector<XFixtureComponent*> others;

        for (unsigned short id = 2; id <= 4; ++id)
        {
            auto& other = XaddFixture (*schematic, id, XtwoByTwo());
            // Components 2, 3 and 4 each start an in-out link that ends at the hub, which gives it
            // three destination links.
            ASSERT_NE (other.in (2).XcreateNewInputAndOutputSourceLink (id, 2, 1, 2), nullptr);
            others.push_back (&other);
        }

        // One link the other way, so that the hub is source and destination at once. Component 2
        // then has a link to the hub and another one from it.
        auto* outgoing = dynamic_cast<XLink*> (hub.in (2).XcreateNewInputAndOutputSourceLink (1, 2, 2, 2));
        ASSERT_NE (outgoing, nullptr);
        ASSERT_EQ (hub.in (2).ioInOutDestLinks.size(), 3);

        // Each released link leaves the lists this call is working through, so with three
        // destination links an entry passed over would show in the checks below.
        hub.in (2).XdisconnectComponent();
        EXPECT_FALSE (hub.in (2).ioConnected);
        EXPECT_TRUE (hub.in (2).ioInOutDestLinks.isEmpty());
        EXPECT_TRUE (hub.in (2).ioInOutSourceLinks.isEmpty());

        for (auto* other : others)
        {
            // The far ends must be clean as well: a link left in a source list there would still
            // lead to the hub.
            EXPECT_TRUE (other->in (2).ioInOutSourceLinks.isEmpty());
            EXPECT_TRUE (other->in (2).ioInOutDestLinks.isEmpty());
        }

        // Three arriving links and one outgoing make four deletions. A link counts once although
        // two points listed it.
        EXPECT_EQ (XcountUndo (*schematic, XUNDO_DELETE), undo ? 4 : 0);
    }
}

TEST (XIOLinks, ReconnectingAnInputTouchesNothing)
{
    XConnectivityScope scope;
    Bench bench;
    auto* link = bench.link (bench.output());
    // No component has id 99, so an attempt to reconnect this link could not find its destination.
    link->linkDestCompID = 99;
    bench.input().ioOutputLinks.add (link);   // as no reader would: inputs start no links

    // The capture starts after the preparation, so the empty log speaks for the reconnecting call
    // alone.
    XLogCapture log;
    EXPECT_TRUE (bench.input().XreConnectIOLinks());
    EXPECT_EQ (log.text(), juce::String());
    // The bench looks for owners only in the output lists of output points, so it will delete this
    // link. The input must not still list it by then.
    bench.input().ioOutputLinks.clear();
}

TEST (XIOLinks, AnInOutLinkEndingAtItsOwnPointGoesOnce)
{
    XConnectivityScope scope;

    for (const bool undo : { false, true })
    {
        SCOPED_TRACE (undo ? "undo keeps the link" : "no undo");
        auto schematic = XmakeContainer (1000, 1000);
        schematic->loading = ! undo;
        auto& component = XaddFixture (*schematic, 1, XtwoByTwo());

        // Source and destination are both point 2 of component 1, so one link stands in both lists
        // of the same point.
        auto* link = component.in (2).XcreateNewInputAndOutputSourceLink (1, 2, 1, 2);
        ASSERT_NE (link, nullptr);
        // The creating method returns an XBaseObject, while the lists hold XComponent pointers,
        // hence the cast.
        EXPECT_TRUE (component.in (2).ioInOutSourceLinks.contains (dynamic_cast<XComponent*> (link)));
        EXPECT_TRUE (component.in (2).ioInOutDestLinks.contains (dynamic_cast<XComponent*> (link)));

        // The point meets the link twice, as a source and as a destination. Without undo it must
        // be deleted a single time, and with undo it must give one entry, not two.
        component.XdisconnectComponent();
        EXPECT_FALSE (component.in (2).ioConnected);
        EXPECT_EQ (XcountUndo (*schematic, XUNDO_DELETE), undo ? 1 : 0);
    }
}
