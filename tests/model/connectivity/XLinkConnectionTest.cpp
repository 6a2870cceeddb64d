/*
 * Checks how a link ties an output or in-out point of one component to a point of another, and how
 * it lets go again. A link is first listed at its source point, holding only ids and indices;
 * XreConnectLinks then turns those into component pointers and attaches the link at the
 * destination, and XdisconnectComponent undoes both ends. The tests read the result from the
 * link's fields, the points' lists and the captured log. Where a test bends a point out of shape
 * to force an error, it generally puts the point back before the fixture is torn down.
 */
#include "XConnectivityTestSupport.h"

#include <functional>

namespace
{
    /** Three components of the usual points (ids 1 to 3) in a schematic that
        records nothing, and a link made at a point as a reader makes it. */
    struct Wiring
    {
        Wiring()
            : a (XaddFixture (*schematic, 1, XtwoByTwo())),
              b (XaddFixture (*schematic, 2, XtwoByTwo())),
              c (XaddFixture (*schematic, 3, XtwoByTwo()))
        {
        }

        /** A link listed at source, with these ends, not connected yet. */
        XLink& link (XIO& source, unsigned short from, int fromIndex, unsigned short to, int toIndex, int behaviour = 0)
        {
            // The source point names the class to create, so the same helper serves output points
            // and in-out points.
            auto* made = dynamic_cast<XLink*> (XBaseObject::XcreateObject (source.XgetLinkObjectID(), &source, nullptr));
            made->linkSourceCompID = from;
            made->linkSourceOutIndex = fromIndex;
            made->linkDestCompID = to;
            made->linkDestInIndex = toIndex;
            made->linkBehavior = behaviour;
            // A nonzero behaviour lists the link among the in-out source links, zero among the
            // output links. Only the source knows the link after this; the destination point is
            // untouched until XreConnectLinks runs.
            EXPECT_TRUE (behaviour != 0 ? source.XaddInOutSourceLink (made) : source.XaddOutputLink (made));
            return *made;
        }

        // Must stay declared before the three references: members are initialised in declaration
        // order, and the constructor dereferences schematic to add each component.
        std::unique_ptr<XPlainSchematic> schematic = XmakeComponent<XPlainSchematic>();
        XFixtureComponent& a;
        XFixtureComponent& b;
        XFixtureComponent& c;
    };
}

//==============================================================================
TEST (XLinkConnection, ReconnectionFindsItsEndsOrSaysWhy)
{
    XConnectivityScope scope;

    struct Case
    {
        const char* name;
        unsigned short from, to;
        int toIndex;
        std::function<void (Wiring&)> prepare;
        bool result;
        const char* logged;
        // Whether the link should end up pointing at component a as source and b as destination;
        // false means the pointer stays null.
        bool sourceFound, destinationFound;
    };

    // An id that matches no component is not an error: the call returns true and leaves that end
    // null. A component that is found but whose point cannot take the link gives false and a
    // logged error, with the source still resolved. The points listed as inputs are 0 and 1 plus
    // the in-out point 2, so index 3 is the first one past the end.
    const Case cases[] = {
        { "both ends", 1, 2, 1, nullptr, true, "", true, true },
        { "no destination id", 1, 0, 1, nullptr, true, "", true, false },
        { "a destination id no child has", 1, 9, 1, nullptr, true, "", true, false },
        { "a source id no child has", 7, 2, 1, nullptr, true, "", false, true },
        { "index -1", 1, 2, -1, nullptr, false,
          "*ERROR  * XLink::XreConnectLinks: Cannot get point. Error connecting inputs for destination object :2", true, false },
        { "index past the inputs", 1, 2, 3, nullptr, false,
          "*ERROR  * XLink::XreConnectLinks: Cannot get point. Error connecting inputs for destination object :2", true, false },
        { "an output in the input list", 1, 2, 1, [] (Wiring& w) { w.b.in (1).ioInOut = XIO_OUTPUT; }, false,
          "*ERROR  * XLink::XreConnectLinks: Invlid type. Error connecting inputs for destination object :2", true, false },
        { "an input that has its link", 1, 2, 0, [] (Wiring& w) { w.b.in (0).ioInputLink = &w.b; }, false,
          "*ERROR  * XLink::XreConnectLinks: Error connecting inputs for destination object :2", true, false },
        { "an in-out destination", 1, 2, 2, nullptr, true, "", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XLogCapture log;
        // Built anew for each case, so a change made by prepare or a link left at a point cannot
        // reach the next one.
        Wiring wiring;

        if (c.prepare)
            c.prepare (wiring);

        // The link is listed at a's first output in every case, even when the stored source id is
        // 7, so a null source there comes from the id lookup and not from where the link sits.
        auto& link = wiring.link (wiring.a.out (0), c.from, 0, c.to, c.toIndex);
        EXPECT_EQ (link.XreConnectLinks(), c.result);
        EXPECT_EQ (link.sourceComponent, c.sourceFound ? &wiring.a : nullptr);
        EXPECT_EQ (link.destComponent, c.destinationFound ? &wiring.b : nullptr);

        // An empty expectation means no message from XLink itself; lines logged by other classes
        // are let through.
        if (juce::String (c.logged).isEmpty())
            EXPECT_FALSE (log.contains ("XLink::")) << log.text();
        else
            EXPECT_TRUE (log.contains (c.logged)) << log.text();

        if (c.destinationFound)
        {
            EXPECT_TRUE (wiring.b.in (c.toIndex).XlistsLink (&link));
        }

        // Undoes what prepare may have done, before wiring is destroyed: one case leaves a
        // component, not a link, in ioInputLink. Clearing input 0 loses no real link, since the
        // only case aimed at it is the one that fails.
        wiring.b.in (0).ioInputLink = nullptr;
        wiring.b.in (1).ioInOut = XIO_INPUT;
    }
}

TEST (XLinkConnection, ALinkOutsideAContainerIsLeftAlone)
{
    XConnectivityScope scope;
    auto loose = XmakeFixture (XtwoByTwo());
    auto* link = dynamic_cast<XLink*> (XBaseObject::XcreateObject (290000, &loose->out (0), nullptr));
    link->linkSourceCompID = 1;
    link->linkDestCompID = 2;
    loose->out (0).XaddOutputLink (link);

    // Both ids are set, but there is no container to look them up in. The call still reports
    // success, and the link keeps its null ends and its owner.
    EXPECT_TRUE (link->XreConnectLinks());
    EXPECT_EQ (link->sourceComponent, nullptr);
    EXPECT_EQ (link->XreObtainSourceIOObject(), nullptr);
    EXPECT_EQ (link->owner, &loose->out (0));

    juce::String name ("T");
    // Without a source component the tag name counts as not free, while the label calls below
    // answer true.
    EXPECT_FALSE (link->XcheckLinkTagName (name));

    juce::String label ("L"), message;
    EXPECT_TRUE (link->XtriggerConnectivityComponentCheckLabelName (true, link, link, label, message));
    EXPECT_TRUE (link->XtriggerConnectivityComponentLabelChange (true, link, link, false, label));
    EXPECT_TRUE (link->XtriggerConnectivityComponentPostLabelChangeProcessing (true, link, link, label));
}

TEST (XLinkConnection, ANewDestinationTakesTheLinkFromTheOldOne)
{
    XConnectivityScope scope;
    Wiring wiring;
    auto& link = wiring.link (wiring.a.out (0), 1, 0, 2, 1);
    ASSERT_TRUE (link.XreConnectLinks());
    ASSERT_EQ (wiring.b.in (1).ioInputLink, &link);

    XLogCapture log;
    link.linkDestCompID = 3;
    // Only the pointer is falsified; linkSourceCompID is still 1. Reconnecting goes by the stored
    // id, so a comes back as source and the mismatch is logged as a warning.
    link.sourceComponent = &wiring.c;
    EXPECT_TRUE (link.XreConnectLinks());
    EXPECT_TRUE (log.contains ("*WARNING* XLink::XreConnectLinks: Reconnecting with a different destination object"));
    EXPECT_TRUE (log.contains ("*WARNING* XLink::XreConnectLinks: Reconnecting with a different source object"));
    EXPECT_EQ (link.sourceComponent, &wiring.a);
    EXPECT_EQ (link.destComponent, &wiring.c);
    EXPECT_EQ (wiring.c.in (1).ioInputLink, &link);
    EXPECT_EQ (wiring.b.in (1).ioInputLink, nullptr);
    EXPECT_FALSE (wiring.b.in (1).ioConnected);

    // Reconnecting as it stands changes nothing and says nothing.
    XLogCapture again;
    EXPECT_TRUE (link.XreConnectLinks());
    // The whole log must be empty here, not just free of XLink messages.
    EXPECT_EQ (again.text(), juce::String());
    EXPECT_EQ (wiring.c.in (1).ioInputLink, &link);

    // A renumbered destination in the same component: the old point lets go too.
    link.linkDestInIndex = 0;
    EXPECT_TRUE (link.XreConnectLinks());
    EXPECT_EQ (wiring.c.in (0).ioInputLink, &link);
    EXPECT_EQ (wiring.c.in (1).ioInputLink, nullptr);
    wiring.a.XdisconnectComponent();
}

TEST (XLinkConnection, TheSourcePointIsFoundAgainAndBecomesTheOwner)
{
    XConnectivityScope scope;
    Wiring wiring;

    // The behaviour selects the list that the index refers to: index 2 with behaviour 1 is the
    // in-out point among a's inputs, while index 2 with behaviour 0 lies past a's two outputs and
    // finds nothing.
    struct Case { unsigned short from; int index; int behaviour; std::function<XIO* (Wiring&)> expected;
                  bool sourceSet; const char* logged; };
    const Case cases[] = {
        { 1, 1, 0, [] (Wiring& w) { return &w.a.out (1); }, true, "" },
        { 1, 2, 1, [] (Wiring& w) { return &w.a.in (2); }, true, "" },      // in-out: the input list
        { 1, 2, 0, [] (Wiring&) { return (XIO*) nullptr; }, true, "" },      // outside the outputs
        { 0, 0, 0, [] (Wiring&) { return (XIO*) nullptr; }, false, "" },
        { 7, 0, 0, [] (Wiring&) { return (XIO*) nullptr; }, false,
          "*ERROR  * XLink::XreObtainSourceDestintaionIOObject: Source Component Not found for ID :7" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + ":" + juce::String (c.index));
        XLogCapture log;
        // Owned by b's output at first, so a change of owner shows. The link is never added to a
        // point's list, which is why the loop deletes it itself.
        auto* link = dynamic_cast<XLink*> (XBaseObject::XcreateObject (290000, &wiring.b.out (0), nullptr));
        link->linkSourceCompID = c.from;
        link->linkSourceOutIndex = c.index;
        link->linkBehavior = c.behaviour;

        auto* found = link->XreObtainSourceIOObject();
        EXPECT_EQ (found, c.expected (wiring));
        EXPECT_EQ (link->sourceComponent, c.sourceSet ? &wiring.a : nullptr);
        // The owner changes once the source component is found, even if the point is not: index 2
        // with behaviour 0 leaves it null. With id 0 or 7 no component is found and the first
        // owner stays.
        EXPECT_EQ (link->owner, c.from == 0 || c.from == 7 ? (XBaseObject*) &wiring.b.out (0) : (XBaseObject*) found);
        EXPECT_TRUE (juce::String (c.logged).isEmpty() ? ! log.contains ("XLink::") : log.contains (c.logged)) << log.text();
        delete link;
    }
}

TEST (XLinkConnection, DisconnectingLetsGoOfBothEndsOnce)
{
    XConnectivityScope scope;
    Wiring wiring;

    auto& link = wiring.link (wiring.a.out (0), 1, 0, 2, 1);
    ASSERT_TRUE (link.XreConnectLinks());

    link.XdisconnectComponent();
    EXPECT_EQ (wiring.b.in (1).ioInputLink, nullptr);
    EXPECT_FALSE (wiring.a.out (0).ioOutputLinks.contains (&link));
    EXPECT_EQ (link.sourceComponent, nullptr);
    EXPECT_EQ (link.destComponent, nullptr);
    // The stored ids and indices outlive the disconnection; the reconnection below depends on
    // them.
    EXPECT_EQ (link.linkDestCompID, 2);
    EXPECT_EQ (link.linkDestInIndex, 1);

    {
        XLogCapture log;
        link.XdisconnectComponent();
        EXPECT_EQ (log.text(), juce::String());
    }

    // Connected again, as undo does.
    ASSERT_TRUE (link.XreConnectLinks());
    // Disconnecting also took the link out of the source's output list, so it is listed there
    // again besides being reconnected.
    ASSERT_TRUE (wiring.a.out (0).XaddOutputLink (&link));
    EXPECT_EQ (wiring.b.in (1).ioInputLink, &link);

    // A link whose stored source names another point still leaves the point
    // that holds it.
    link.linkSourceOutIndex = 1;
    link.XdisconnectComponent();
    EXPECT_FALSE (wiring.a.out (0).XlistsLink (&link));
    EXPECT_FALSE (wiring.a.out (1).XlistsLink (&link));
    // No point lists the link after it is disconnected, so the test has to delete it.
    delete &link;

    // An in-out link whose destination point is not in-out.
    auto& bus = wiring.link (wiring.a.in (2), 1, 2, 2, 2, 1);
    ASSERT_TRUE (bus.XreConnectLinks());
    // Changed only after connecting, so that disconnecting meets a point of the wrong kind. The
    // error is logged, yet the link still leaves the point and drops its destination.
    wiring.b.in (2).ioInOut = XIO_INPUT;
    XLogCapture log;
    bus.XdisconnectComponent();
    EXPECT_TRUE (log.contains ("*ERROR  * XConnectivityComponent::XdisconnectInOutDestPoint: Error disconnecting InOut Source Point index:2"));
    EXPECT_EQ (bus.destComponent, nullptr);
    EXPECT_FALSE (wiring.b.in (2).XlistsLink (&bus));
    wiring.b.in (2).ioInOut = XIO_INOUT;
    delete &bus;

    // An output link on an input: "Error disconnecting Input Point".
    auto& stray = wiring.link (wiring.a.out (1), 1, 1, 2, 0);
    ASSERT_TRUE (stray.XreConnectLinks());
    // Empties the destination behind the link's back, so disconnecting finds no link of its own
    // there and reports the input point.
    wiring.b.in (0).ioInputLink = nullptr;
    XLogCapture strayLog;
    stray.XdisconnectComponent();
    EXPECT_TRUE (strayLog.contains ("*ERROR  * XConnectivityComponent::XdisconnectInputPoint: Error disconnecting Input Point index:0"));
    delete &stray;
}

TEST (XLinkConnection, TagNamesAreUniqueAcrossOutputPoints)
{
    XConnectivityScope scope;
    Wiring wiring;
    auto makeTag = [&] (XIO& source, unsigned short from, int index, const char* name, bool tag)
    {
        auto& link = wiring.link (source, from, index, 2, 0);
        // Resolves sourceComponent, which XcheckLinkTagName needs. The result is ignored on
        // purpose: all these links aim at b's input 0, which the first one takes, and a refused
        // destination still leaves the source set, as the first test shows.
        link.XreConnectLinks();
        link.linkIsTag = tag;
        link.linkTagName = name;
        return &link;
    };

    auto* feed = makeTag (wiring.a.out (0), 1, 0, "Feed", true);
    auto* sameOutput = makeTag (wiring.a.out (0), 1, 0, "Other", true);
    makeTag (wiring.a.out (1), 1, 1, "Plain", false);
    makeTag (wiring.c.out (0), 3, 0, "Taken", true);

    // A component of 257 outputs; the last one is not looked at.
    std::vector<XFixturePoint> many ((size_t) XConnectivityComponent::C_maxPointsPerList + 1, { 280000, XIO_OUTPUT, {} });
    auto& wide = XaddFixture (*wiring.schematic, 4, many);
    // These two sit on either side of the limit: index 255 is the 256th output and is searched,
    // index 256 is the 257th and is not.
    makeTag (wide.out (256), 4, 256, "Far", true);
    makeTag (wide.out (255), 4, 255, "Near", true);

    // The link that asks, the name it wants, and whether that name is free. The comparison is
    // case-sensitive, and a name held by another component's tag counts as taken.
    struct Case { XLink* asking; const char* name; bool free; };
    const Case cases[] = {
        { sameOutput, "Feed", true },       // the same output point's tags share a name
        { feed, "Taken", false },
        { feed, "taken", true },
        { feed, "Plain", true },            // not a tag
        { feed, "Far", true },              // past the 256 outputs looked at
        { feed, "Near", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String name (c.name);
        EXPECT_EQ (c.asking->XcheckLinkTagName (name), c.free);
    }

    XLogCapture log;
    // An output list holding a point marked as input stops the check with an error, even though no
    // tag is called "Any" and the asking link belongs to a different component.
    wiring.c.out (1).ioInOut = XIO_INPUT;
    juce::String name ("Any");
    EXPECT_FALSE (feed->XcheckLinkTagName (name));
    EXPECT_TRUE (log.contains ("*ERROR  * XIO::XcheckLinkTagName: Trying to check name tag for an input point"));
    wiring.c.out (1).ioInOut = XIO_OUTPUT;

    // The point type has been restored by now, so this false comes from the missing source
    // component alone.
    feed->sourceComponent = nullptr;
    EXPECT_FALSE (feed->XcheckLinkTagName (name));

    // Component b is left out because it is only a destination here; every link made in this test
    // starts at one of these three.
    for (auto* component : { &wiring.a, &wiring.c, &wide })
        component->XdisconnectComponent();
}

TEST (XLinkConnection, PathCopyMovesTheBendPointsInUse)
{
    XConnectivityScope scope;
    std::unique_ptr<XLink> source (dynamic_cast<XLink*> (XBaseObject::XcreateObject (290000, nullptr, nullptr)));
    std::unique_ptr<XLink> target (dynamic_cast<XLink*> (XBaseObject::XcreateObject (290000, nullptr, nullptr)));

    source->linkXStart = 1;
    source->linkYStart = 2;
    source->linkXEnd = 3;
    source->linkYEnd = 4;
    source->linkType = 2;
    source->linkPointCount = 2;
    source->linkCustomPath = true;

    // Fills every slot, not just the two counted by linkPointCount, so that the copy of the unused
    // ones can be seen too.
    for (int i = 0; i < XLink::C_maxBendPoints; ++i)
    {
        source->linkXCoord[i] = 100 + i;
        source->linkYCoord[i] = 200 + i;
    }

    // Set beforehand to show that the copy carries the path only and leaves the target's
    // connection data as it was.
    target->linkSourceCompID = 8;
    target->linkBehavior = 1;
    source->XcopyLinkPositionWithOffset (target.get(), 10, 20);

    EXPECT_EQ (target->linkXStart, 11);
    EXPECT_EQ (target->linkYStart, 22);
    EXPECT_EQ (target->linkXEnd, 13);
    EXPECT_EQ (target->linkYEnd, 24);

    for (int i = 0; i < XLink::C_maxBendPoints; ++i)
    {
        // All slots are copied, but only those in use are shifted: with two points, x becomes 110,
        // 111, then 102, 103 and so on, and y becomes 220, 221, then 202.
        EXPECT_EQ (target->linkXCoord[i], 100 + i + (i < 2 ? 10 : 0)) << i;
        EXPECT_EQ (target->linkYCoord[i], 200 + i + (i < 2 ? 20 : 0)) << i;
    }

    EXPECT_EQ (target->linkType, 2);
    EXPECT_EQ (target->linkPointCount, 2);
    EXPECT_TRUE (target->linkCustomPath);
    EXPECT_EQ (target->linkSourceCompID, 8);
    EXPECT_EQ (target->linkBehavior, 1);
}
