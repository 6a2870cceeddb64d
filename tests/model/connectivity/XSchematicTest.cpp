/*
 * Builds small schematics from fixtures with two inputs, two outputs and an in-out point, and
 * checks that their links stay whole through saving, loading, pasting, undo, deletion, label edits
 * and DXF drawing. A link is listed at the point that owns it and at its destination point, and it
 * also points to both components, so an operation has to keep these views in step. The helpers at
 * the top create links and walk a schematic to compare the views. Saved text serves as a second
 * check for settings that the pointers do not show.
 */
#include "XConnectivityTestSupport.h"

#include <export/XDxfDocWriter.h>

#include <algorithm>
#include <functional>

namespace
{
    // The source's output point makes the link from component ids and point indices and becomes
    // its owner. The returned reference is good only until the link is deleted, which without undo
    // happens as soon as it is disconnected.
    XLink& schematicWire (XFixtureComponent& from, int output, XFixtureComponent& to, int input)
    {
        auto* link = dynamic_cast<XLink*> (from.out (output).XcreateNewOutputLink (from.componentID, output,
                                                                                    to.componentID, input));
        EXPECT_NE (link, nullptr);
        return *link;
    }

    // Joins the in-out points of two fixtures. Such a point stands at index 2 of the input list,
    // behind the plain inputs 0 and 1, so both ends use index 2.
    XLink& bus (XFixtureComponent& from, XFixtureComponent& to)
    {
        auto* link = dynamic_cast<XLink*> (from.in (2).XcreateNewInputAndOutputSourceLink (from.componentID, 2,
                                                                                            to.componentID, 2));
        EXPECT_NE (link, nullptr);
        return *link;
    }

    /** Every link a point lists is listed where its other end is: at its
        owner, and at its destination once connected. Reading a deleted link
        here is what the address sanitizer reports. */
    void expectConsistent (XBaseContainer& schematic)
    {
        for (auto* child : schematic.children)
        {
            auto* component = dynamic_cast<XConnectivityComponent*> (child);

            if (component == nullptr)
                continue;

            for (auto* point : component->inputPoints)
            {
                // An in-out point keeps a list of the links ending at it, while a plain input has
                // a single pointer. Both are gathered here so that one check covers them.
                std::vector<XComponent*> ending (point->ioInOutDestLinks.begin(), point->ioInOutDestLinks.end());

                if (point->ioInputLink != nullptr)
                    ending.push_back (point->ioInputLink);

                for (auto* link : ending)
                {
                    auto* source = dynamic_cast<XIO*> (link->owner);
                    ASSERT_NE (source, nullptr);
                    EXPECT_TRUE (source->ioOutputLinks.contains (link) || source->ioInOutSourceLinks.contains (link));
                }
            }

            // Now from the owning side. In-out source links hang on points of the input list, so
            // both point lists are walked and both kinds of owned links are read at each point.
            for (auto* list : { &component->inputPoints, &component->outputPoints })
                for (auto* point : *list)
                    for (auto* owned : { &point->ioOutputLinks, &point->ioInOutSourceLinks })
                        for (auto* entry : *owned)
                        {
                            auto* link = dynamic_cast<XLink*> (entry);
                            ASSERT_NE (link, nullptr);
                            EXPECT_EQ (link->owner, point);

                            if (auto* destination = link->XgetDestinationPoint())
                            {
                                EXPECT_TRUE (destination->XlistsLink (link));
                            }
                        }
        }
    }

    /** A, B and C of the usual points, wired with output links, in-out links,
        a tag link and a loop back to A. Without undo the schematic records
        nothing (as while it loads), so every link goes when it is let go. */
    struct ThreeWired
    {
        explicit ThreeWired (bool undo)
        {
            schematic->loading = ! undo;
            a = &XaddFixture (*schematic, 1, XtwoByTwo());
            b = &XaddFixture (*schematic, 2, XtwoByTwo());
            c = &XaddFixture (*schematic, 3, XtwoByTwo());

            // This gives six links: four output links (a to b, a to c as a tag, b to c, c to a)
            // and two in-out links (a to b, c to a). The drawing test counts on that number.
            schematicWire (*a, 0, *b, 0);
            bus (*a, *b);
            auto& tag = schematicWire (*a, 1, *c, 1);
            tag.linkIsTag = true;
            tag.linkTagName = "Feed";
            schematicWire (*b, 0, *c, 0);
            bus (*c, *a);
            schematicWire (*c, 1, *a, 1);
        }

        // Owns the fixtures; a, b and c only point into it and dangle once a fixture has been
        // deleted. The member initializers run before the constructor body, which already uses the
        // schematic.
        std::unique_ptr<XTestContainer> schematic = XmakeContainer (1000, 1000);
        XFixtureComponent* a = nullptr;
        XFixtureComponent* b = nullptr;
        XFixtureComponent* c = nullptr;
    };
}

//==============================================================================
TEST (XSchematic, SavedLoadedReconnectedAndSavedAgainByteForByte)
{
    XConnectivityScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    auto& a = XaddFixture (*schematic, 1, XtwoByTwo());
    auto& b = XaddFixture (*schematic, 2, XtwoByTwo());
    a.compX = 40;
    a.in (0).ioLabel = "Kick & Snare";

    auto& output = schematicWire (a, 0, b, 1);
    output.linkXStart = 110;
    output.linkYStart = 60;
    output.linkXEnd = 300;
    output.linkYEnd = 95;
    output.linkType = 2;
    output.linkPointCount = 2;
    output.linkXCoord[0] = output.linkXCoord[1] = 200;
    output.linkYCoord[0] = 60;
    output.linkYCoord[1] = 95;

    bus (a, b);
    auto& tag = schematicWire (a, 1, b, 0);
    tag.linkIsTag = true;
    tag.linkTagName = "Feed <1>";

    const auto saved = XsaveSchematic (*schematic);
    // The whole run of text is compared, so attribute order and line breaks count. Source index 0
    // is not written, which is why SRCIDX is absent here but stands in the in-out link below,
    // where both indices are 2. That link also has B=1, which the output link leaves out.
    EXPECT_TRUE (saved.contains ("\n<LA_OUT DEF_ID=\"280000\" BLBL=\"Out 1\" IO=\"1\">"
                                 "\n<LA_LNK DEF_ID=\"290000\" SRCID=\"1\" DSTID=\"2\" DSTIDX=\"1\" SX=\"110\" SY=\"60\" EX=\"300\""
                                 " EY=\"95\" T=\"2\" P0X=\"200\" P0Y=\"60\" P1X=\"200\" P1Y=\"95\">\n</LA_LNK></LA_OUT>")) << saved;
    EXPECT_TRUE (saved.contains ("\n<LA_INOUT DEF_ID=\"280000\" BLBL=\"Bus\" IO=\"2\" NU=\"2\">"
                                 "\n<LA_LNK DEF_ID=\"290000\" B=\"1\" SRCID=\"1\" DSTID=\"2\" SRCIDX=\"2\" DSTIDX=\"2\">"
                                 "\n</LA_LNK></LA_INOUT>")) << saved;
    EXPECT_TRUE (saved.contains (" TAG=\"TRUE\" TAG_N=\"Feed &lt;1&gt;\"")) << saved;
    EXPECT_TRUE (saved.contains (" LBL=\"Kick &amp; Snare\"")) << saved;

    auto reloaded = XmakeContainer (1000, 1000);
    ASSERT_TRUE (XloadSchematic (*reloaded, saved));
    ASSERT_EQ (reloaded->children.size(), 2);
    EXPECT_EQ (XsaveSchematic (*reloaded), saved);

    auto& a2 = *dynamic_cast<XFixtureComponent*> (reloaded->children[0]);
    auto& b2 = *dynamic_cast<XFixtureComponent*> (reloaded->children[1]);
    auto& output2 = XoutputLink (a2, 0);
    // For a link's ends the text holds ids and indices only. After loading, the pointers must lead
    // to components of the new schematic, and the destination point must find the same link.
    EXPECT_EQ (output2.sourceComponent, &a2);
    EXPECT_EQ (output2.destComponent, &b2);
    EXPECT_EQ (b2.in (1).ioInputLink, &output2);
    EXPECT_EQ (b2.in (0).ioInputLink, &XoutputLink (a2, 1));
    EXPECT_TRUE (b2.in (2).ioInOutDestLinks.contains (a2.in (2).ioInOutSourceLinks[0]));
    EXPECT_TRUE (b2.in (1).ioConnected);
    EXPECT_EQ (output2.linkPointCount, 2);
    EXPECT_TRUE (reloaded->XgetUndoRecords().empty());
    expectConsistent (*reloaded);
}

// An older document uses other tag names, a lower-case one among them, and its points are matched
// by position: three inputs, of which the last is the in-out point, and two outputs. Reading
// accepts this form, while saving writes the current one.
TEST (XSchematic, OlderFilesReadAndSaveInTheCurrentForm)
{
    XConnectivityScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    const juce::String older (
        "<FIXTURE DEF_ID=\"700\" COMP_ID=\"1\" NAME=\"Old A\"><IN/><IN/><IN/>"
        "<OUT><LNK DEF_ID=\"90001\" DEF_NAME=\"Link\" B=\"0\" SRCID=\"1\" SRCIDX=\"0\" DSTID=\"2\" DSTIDX=\"1\" SX=\"0\" SY=\"0\"/></OUT>"
        "<OUT/></FIXTURE>"
        "<FIXTURE DEF_ID=\"700\" COMP_ID=\"2\" NAME=\"Old B\"><in LBL=\"Left\"/><IN/><IN/><OUT/><OUT/></FIXTURE>");

    ASSERT_TRUE (XloadSchematic (*schematic, older, XtwoByTwo()));
    auto& a = *dynamic_cast<XFixtureComponent*> (schematic->children[0]);
    auto& b = *dynamic_cast<XFixtureComponent*> (schematic->children[1]);
    ASSERT_EQ (a.out (0).ioOutputLinks.size(), 1);
    EXPECT_EQ (b.in (1).ioInputLink, a.out (0).ioOutputLinks[0]);
    EXPECT_EQ (b.in (0).ioLabel, "Left");

    const auto saved = XsaveSchematic (*schematic);
    EXPECT_FALSE (saved.contains ("<IN") || saved.contains ("<OUT") || saved.contains ("<LNK")) << saved;
    EXPECT_TRUE (saved.contains ("<LA_LNK DEF_ID=\"290000\" SRCID=\"1\" DSTID=\"2\" DSTIDX=\"1\">")) << saved;

    auto again = XmakeContainer (1000, 1000);
    ASSERT_TRUE (XloadSchematic (*again, saved));
    EXPECT_EQ (XsaveSchematic (*again), saved);
}

TEST (XSchematic, PastingLinkedComponentsRecreatesTheirLinkMoved)
{
    XConnectivityScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    auto& a = XaddFixture (*schematic, 1, XtwoByTwo());
    auto& b = XaddFixture (*schematic, 2, XtwoByTwo());
    auto& link = schematicWire (a, 0, b, 1);
    // With a point count of 2 only coordinates 0 and 1 are in use. Entry 3 is set all the same, to
    // show that entries beyond the count keep their value.
    link.linkXStart = 50;
    link.linkType = 2;
    link.linkPointCount = 2;
    link.linkXCoord[0] = 60;
    link.linkXCoord[3] = 70;
    bus (a, b);

    // The editor's clipboard: deep copies outside the schematic.
    auto copyOf = [] (XFixtureComponent& original)
    {
        auto copy = XmakeFixture (XtwoByTwo());
        // With true the copy gets the links too, as the size check below confirms. The paste
        // further down clones with false and leaves the links to the reconnect step.
        original.XobjectClone (copy.get(), true);
        return copy;
    };

    const auto clipA = copyOf (a);
    const auto clipB = copyOf (b);
    ASSERT_EQ (clipA->out (0).ioOutputLinks.size(), 1);

    // The two lists run in parallel: the component at position i of the clipboard receives
    // newIDs[i], and oldIDs is filled in the same order, so a link can translate the ids of its
    // ends.
    auto paste = [&] (std::vector<XFixtureComponent*> clipboard, juce::Array<unsigned short> newIDs)
    {
        juce::Array<unsigned short> oldIDs;
        std::vector<XFixtureComponent*> pasted;

        for (size_t i = 0; i < clipboard.size(); ++i)
        {
            oldIDs.add (clipboard[i]->componentID);
            // The copy takes the clipboard's settings and keeps the id the
            // schematic gave it.
            auto& copy = XaddFixture (*schematic, newIDs[(int) i], XtwoByTwo());
            clipboard[i]->XobjectClone (&copy, false);
            copy.componentID = newIDs[(int) i];
            pasted.push_back (&copy);
        }

        // The reconnect call stands before the && below, so a failure at one point does not keep
        // the remaining points from being tried.
        bool result = true;

        // Links come second, once the components are all pasted, because a link may lead to a
        // component later in the clipboard. The link from 1 to 2 can become one from 5 to 6 only
        // when 6 exists.
        for (size_t i = 0; i < clipboard.size(); ++i)
            for (auto lists : { std::make_pair (&clipboard[i]->inputPoints, &pasted[i]->inputPoints),
                                std::make_pair (&clipboard[i]->outputPoints, &pasted[i]->outputPoints) })
                for (int p = 0; p < lists.first->size(); ++p)
                    if ((*lists.first)[p]->ioConnected)
                        result = (*lists.second)[p]->XreConnectIOLinksFromPastedObjects ((*lists.first)[p], oldIDs, newIDs, 30, 40)
                              && result;

        EXPECT_TRUE (result);
        return pasted;
    };

    const auto both = paste ({ clipA.get(), clipB.get() }, { 5, 6 });
    auto& pastedLink = XoutputLink (*both[0], 0);
    EXPECT_EQ (pastedLink.linkSourceCompID, 5);
    EXPECT_EQ (pastedLink.linkDestCompID, 6);
    EXPECT_EQ (pastedLink.linkDestInIndex, 1);
    // The offsets are 30 across and 40 down: X start 50 becomes 80, the Y start that was never set
    // goes from 0 to 40, and coordinate 60 becomes 90.
    EXPECT_EQ (pastedLink.linkXStart, 80);
    EXPECT_EQ (pastedLink.linkYStart, 40);
    EXPECT_EQ (pastedLink.linkXCoord[0], 90);
    EXPECT_EQ (pastedLink.linkXCoord[3], 70);     // not in use: not moved
    EXPECT_EQ (pastedLink.owner, &both[0]->out (0));
    EXPECT_EQ (both[1]->in (1).ioInputLink, &pastedLink);
    EXPECT_TRUE (both[1]->in (2).ioInOutDestLinks.contains (both[0]->in (2).ioInOutSourceLinks[0]));
    EXPECT_TRUE (both[0]->out (0).modified);

    // The originals keep theirs.
    EXPECT_EQ (b.in (1).ioInputLink, &link);

    // Fixture 1 alone: its old id list does not cover destination 2, so no link is made and the
    // point counts as not connected. The lambda still expects true, since leaving out such a link
    // is no failure.
    const auto alone = paste ({ clipA.get() }, { 7 });
    EXPECT_TRUE (alone[0]->out (0).ioOutputLinks.isEmpty());
    EXPECT_TRUE (alone[0]->in (2).ioInOutSourceLinks.isEmpty());
    EXPECT_FALSE (alone[0]->out (0).ioConnected);
    expectConsistent (*schematic);

    // A copy whose destination cannot take the link again: skipped, logged.
    XLogCapture log;
    auto& third = XaddFixture (*schematic, 8, XtwoByTwo());
    // Here 1 maps to 8 and 2 to 6. Input 1 of component 6 already holds the link from the first
    // paste, so a second one cannot be connected; the call returns false and no half-made link
    // stays at the source.
    juce::Array<unsigned short> oldIDs { 1, 2 }, newIDs { 8, 6 };
    EXPECT_FALSE (third.out (0).XreConnectIOLinksFromPastedObjects (&clipA->out (0), oldIDs, newIDs, 0, 0));
    EXPECT_TRUE (log.contains ("*ERROR  * XIO::XreConnectIOLinksFromPastedObjects: Error reconnecting output link number:0"));
    EXPECT_TRUE (third.out (0).ioOutputLinks.isEmpty());
    expectConsistent (*schematic);
}

TEST (XSchematic, ARemovedLinkPutBackAsUndoDoesIsWhole)
{
    XConnectivityScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    auto& a = XaddFixture (*schematic, 1, XtwoByTwo());
    auto& b = XaddFixture (*schematic, 2, XtwoByTwo());
    auto& link = schematicWire (a, 1, b, 1);
    link.linkXStart = 12;
    auto& inOut = bus (a, b);
    const auto before = XsaveSchematic (*schematic);

    for (auto* removed : { &link, &inOut })
    {
        SCOPED_TRACE (removed == &link ? "output link" : "in-out link");
        removed->XdisconnectComponent();
        // The undo buffer holds the link now. Without that the pointer would dangle in the checks
        // that follow, hence ASSERT.
        ASSERT_TRUE (removed->keptForUndo);
        EXPECT_FALSE (a.out (1).XlistsLink (removed) || a.in (2).XlistsLink (removed));
        EXPECT_FALSE (b.in (1).XlistsLink (removed) || b.in (2).XlistsLink (removed));

        schematic->XperformUndoAction();
        EXPECT_FALSE (removed->keptForUndo);

        // The source point found from the link must have the component id stored in the link and
        // be the same as its owner pointer; undo has to bring back both.
        auto* point = removed->XreObtainSourceIOObject();
        ASSERT_NE (point, nullptr);
        EXPECT_EQ (point->owner->componentID, removed->linkSourceCompID);
        EXPECT_EQ (removed->owner, point);
        EXPECT_EQ (removed->sourceComponent, &a);
        EXPECT_EQ (removed->destComponent, &b);
        EXPECT_TRUE (removed->XgetDestinationPoint()->XlistsLink (removed));
    }

    EXPECT_EQ (XsaveSchematic (*schematic), before);
    expectConsistent (*schematic);
}

// Two undo modes, three ways and six orders make 36 runs, each with a newly wired schematic
// because the fixtures are used up. The walk after a disconnect reads the links still listed,
// which is where a stale entry shows.
TEST (XSchematic, WiredComponentsGoInAnyOrderCleanly)
{
    XConnectivityScope scope;

    enum class Way { disconnectThenDelete, disconnectAllFirst, withTheSchematic };

    for (const bool undo : { false, true })
        for (const auto way : { Way::disconnectThenDelete, Way::disconnectAllFirst, Way::withTheSchematic })
        {
            std::vector<int> order { 0, 1, 2 };

            do
            {
                SCOPED_TRACE (juce::String (undo ? "undo, " : "no undo, ") + juce::String ((int) way) + ", order "
                              + juce::String (order[0]) + juce::String (order[1]) + juce::String (order[2]));
                ThreeWired wired (undo);
                XFixtureComponent* components[] = { wired.a, wired.b, wired.c };

                auto remove = [&] (XFixtureComponent* component)
                {
                    // Once taken out of the schematic the fixture belongs to this lambda: without
                    // undo it is deleted when the lambda returns, with undo the buffer takes it
                    // over through release.
                    auto taken = XtakeChild (*wired.schematic, component);

                    // The undo buffer keeps a deleted component as it keeps links.
                    if (undo)
                        wired.schematic->XpushUndoBuffer (XUNDO_DELETE, taken.release());
                };

                if (way == Way::disconnectThenDelete)
                {
                    for (int i : order)
                    {
                        components[i]->XdisconnectComponent();
                        remove (components[i]);
                        expectConsistent (*wired.schematic);
                    }
                }
                else if (way == Way::disconnectAllFirst)
                {
                    for (int i : order)
                    {
                        components[i]->XdisconnectComponent();
                        expectConsistent (*wired.schematic);
                    }

                    for (int i : order)
                        remove (components[i]);
                }
                else
                {
                    // Only the first fixture of the order is disconnected. The others go with the
                    // schematic when wired leaves scope, still linked where they were: with order
                    // 0 1 2 the link from b to c is in place.
                    components[order[0]]->XdisconnectComponent();
                    expectConsistent (*wired.schematic);
                }

                EXPECT_EQ (XcountUndo (*wired.schematic, XUNDO_DELETE) > 0, undo);
            }
            while (std::next_permutation (order.begin(), order.end()));
        }
}

TEST (XSchematic, LabelsFollowTheSignalThroughComponentsThatPassThemOn)
{
    XConnectivityScope scope;
    XScriptedPrompt prompt;
    auto schematic = XmakeContainer (1000, 1000);
    auto& a = XaddFixture (*schematic, 1, XtwoByTwo());
    auto& b = XaddFixture (*schematic, 2, XtwoByTwo());
    auto& c = XaddFixture (*schematic, 3, XtwoByTwo());
    auto& d = XaddFixture (*schematic, 4, XtwoByTwo(), XFIXTURE_STOPPING);
    auto& e = XaddFixture (*schematic, 5, XtwoByTwo());
    auto& ab = schematicWire (a, 0, b, 0);
    schematicWire (b, 0, c, 0);
    schematicWire (c, 0, d, 0);
    schematicWire (d, 0, e, 0);

    auto labels = [&]
    {
        juce::StringArray found;

        for (auto* point : { &a.out (0), &b.in (0), &b.out (0), &c.in (0), &c.out (0), &d.in (0), &d.out (0), &e.in (0) })
            found.add (point->ioLabel);

        return found;
    };

    auto edit = [] (XComponent& object, KavrelPropertyID id, const char* text)
    {
        juce::var value (text);
        return object.XupdatePropertyAttributes (id, value);
    };

    // 73: the point alone.
    EXPECT_TRUE (edit (b.in (0), KPROP_IO_POINT_LABEL, "Vox"));
    EXPECT_EQ (labels(), juce::StringArray ({ "", "Vox", "", "", "", "", "", "" }));
    EXPECT_TRUE (b.modified);

    // 74: downstream through the components that pass labels on, up to one that does not.
    EXPECT_TRUE (edit (a.out (0), KPROP_IO_POINT_PROPAGATE_LABEL, "Drums"));
    // From a's output the label passes b and c and reaches d's input, the sixth entry; d's output
    // and e's input stay empty. It also replaces the Vox set before.
    EXPECT_EQ (labels(), juce::StringArray ({ "Drums", "Drums", "Drums", "Drums", "Drums", "Drums", "", "" }));

    // A component on the way refuses: nothing changes anywhere.
    c.refusedLabel = "Bad";
    // On the path c lies behind b, and still neither a nor b may change, so the whole path has to
    // be asked before the first label is written.
    c.refusal = "Label in use";
    EXPECT_FALSE (edit (a.out (0), KPROP_IO_POINT_PROPAGATE_LABEL, "Bad"));
    EXPECT_EQ (labels(), juce::StringArray ({ "Drums", "Drums", "Drums", "Drums", "Drums", "Drums", "", "" }));
    ASSERT_EQ (prompt.boxes.size(), 1u);
    EXPECT_EQ (prompt.boxes[0].message, "Label in use");

    // 35 and 36 at a link: one end each; 37: both, the destination's passed on.
    EXPECT_TRUE (edit (ab, KPROP_SOURCE_LABEL, "S"));
    EXPECT_TRUE (edit (ab, KPROP_DEST_LABEL, "D"));
    EXPECT_EQ (labels(), juce::StringArray ({ "S", "D", "Drums", "Drums", "Drums", "Drums", "", "" }));
    EXPECT_TRUE (edit (ab, KPROP_PROPAGATE_LABEL, "Bass"));
    // Bass takes both ends of the link and runs on from b's input to d's input, where d stops it.
    EXPECT_EQ (labels(), juce::StringArray ({ "Bass", "Bass", "Bass", "Bass", "Bass", "Bass", "", "" }));
    EXPECT_TRUE (ab.modified);

    // A refusal at the destination changes neither end.
    b.refusedLabel = "No";
    b.refusal = "Not here";
    EXPECT_FALSE (edit (ab, KPROP_PROPAGATE_LABEL, "No"));
    EXPECT_FALSE (edit (ab, KPROP_DEST_LABEL, "No"));
    EXPECT_EQ (labels(), juce::StringArray ({ "Bass", "Bass", "Bass", "Bass", "Bass", "Bass", "", "" }));
    // Both refused edits raise a box, which together with the earlier one from c makes three. The
    // last has index 2.
    ASSERT_EQ (prompt.boxes.size(), 3u);
    EXPECT_EQ (prompt.boxes[2].message, "Not here");

    // An in-out link's source label is the in-out point's.
    auto& ring = bus (a, b);
    EXPECT_TRUE (edit (ring, KPROP_SOURCE_LABEL, "Ring"));
    EXPECT_EQ (a.in (2).ioLabel, "Ring");
    EXPECT_TRUE (edit (ring, KPROP_PROPAGATE_LABEL, "Both"));
    EXPECT_EQ (a.in (2).ioLabel, "Both");
    EXPECT_EQ (b.in (2).ioLabel, "Both");
}

TEST (XSchematic, ALabelEditAroundALoopEnds)
{
    XConnectivityScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    auto& a = XaddFixture (*schematic, 1, XtwoByTwo());
    auto& b = XaddFixture (*schematic, 2, XtwoByTwo());

    // Two devices cabled both ways: a's output feeds b, b's feeds a.
    schematicWire (a, 0, b, 0);
    // These two links close a ring over the index 0 points: a's output, b's input, b's output, a's
    // input, and from there a's output again, where the label has already been.
    schematicWire (b, 0, a, 0);
    auto& back = schematicWire (b, 1, a, 1);
    schematicWire (a, 1, b, 1);

    juce::var value ("Loop");
    EXPECT_TRUE (a.out (0).XupdatePropertyAttributes (KPROP_IO_POINT_PROPAGATE_LABEL, value));
    EXPECT_EQ (a.out (0).ioLabel, "Loop");
    EXPECT_EQ (b.in (0).ioLabel, "Loop");
    EXPECT_EQ (b.out (0).ioLabel, "Loop");
    EXPECT_EQ (a.in (0).ioLabel, "Loop");
    EXPECT_EQ (a.requests.size(), 4);      // a check and a post-processing, from each of its two points
    EXPECT_EQ (b.requests.size(), 2);

    juce::var other ("Around");
    EXPECT_TRUE (back.XupdatePropertyAttributes (KPROP_PROPAGATE_LABEL, other));
    EXPECT_EQ (a.out (1).ioLabel, "Around");
    EXPECT_EQ (b.out (1).ioLabel, "Around");

    // The next edit reaches every point again.
    juce::var third ("Again");
    // Whatever ends the walk at a point already reached must not outlast one edit, or this one
    // would stop too early.
    EXPECT_TRUE (a.out (0).XupdatePropertyAttributes (KPROP_IO_POINT_PROPAGATE_LABEL, third));
    EXPECT_EQ (a.in (0).ioLabel, "Again");
}

TEST (XSchematic, DrawingGivesEachLinkOneHandle)
{
    XConnectivityScope scope;
    ThreeWired wired (false);

    juce::Point<int> origin (0, 600), extent (0, 600);
    unsigned int handle = 200;
    XRecordingOutputStream out;
    EXPECT_TRUE (wired.schematic->XprintContainerDXF (&out, &origin, &extent, handle));

    const auto entities = XparseDxfEntities (out.text());
    int polylinesOfLinks = 0;
    std::vector<int> handles;

    for (const auto& entity : entities)
    {
        handles.push_back (entity.value ("5").getIntValue());

        // In DXF, group 100 is a subclass marker and group 70 holds the polyline flags. Two
        // markers and no flags are what tells a link's polyline from other polylines here.
        if (entity.type == "LWPOLYLINE" && entity.values ("100").size() == 2 && entity.value ("70").isEmpty())
            ++polylinesOfLinks;
    }

    // A link is listed at both of its ends but may be drawn from only one of them: six links, six
    // polylines.
    EXPECT_EQ (polylinesOfLinks, 6);
    EXPECT_EQ (handle, 200u + (unsigned int) entities.size());

    for (size_t i = 0; i < handles.size(); ++i)
        EXPECT_EQ (handles[i], 200 + (int) i);

    // The writer singleton outlives the test, so its origin is set to zero for tests that run
    // later in the same process.
    XDxfDocWriter::C_SingletonDXF.originX = 0;
    XDxfDocWriter::C_SingletonDXF.originY = 0;
}
