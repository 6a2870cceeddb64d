/*
 * Checks the undo buffer of a container: what gets recorded, who owns a removed object, and in
 * which order a replay puts things back; the last test follows the modified mark between
 * containers. The buffer is a row of records in which a group start opens each undo step, and undo
 * works from the newest record back to such a start. Setting groupOpen joins several changes into
 * one step, while loading and replaying keep changes out of the buffer. Tests read the buffer as a
 * string of letters and the replay as a list of messages.
 */
#include "XContainerTestSupport.h"

#include "connectivity/XConnectivityTestSupport.h"

#include <model/component/XComponentEditingAttributes.h>
#include <model/connectivity/XIOListener.h>

namespace
{
    /** An item that says when it is gone. */
    class UndoableContainerXWatchedItem : public XTestItem
    {
    public:
        // Clears the flag when made, so one flag can serve several items in turn. The flag is held
        // by reference and has to outlive the item, whose destructor writes to it.
        explicit UndoableContainerXWatchedItem (bool& goneFlag) : gone (goneFlag)    { gone = false; }
        ~UndoableContainerXWatchedItem() override                                    { gone = true; }
        bool& gone;
    };

    /** Writes what a container and the points it watches tell into one list. */
    struct XReplayLog : public XRecordingContainerListener, public XIOListener
    {
        // Both kinds of message go into the caller's list, so their order relative to each other
        // can be checked.
        explicit XReplayLog (juce::StringArray& l) : log (l) {}

        void XchildAddedHandler (XBaseObject* c) override       { log.add ("add " + nameOf (c)); }
        void XchildRemovedHandler (XBaseObject* c) override     { log.add ("remove " + nameOf (c)); }
        void XcontainerUndoOperationStart() override            { log.add ("undo start"); }
        void XcontainerUndoOperationEnd() override              { log.add ("undo end"); }

        void XIONewInputAndOutputSourceLinkCreatedHandler (XBaseObject*, unsigned short s, int si, unsigned short d, int di) override
        {
            log.add ("bus " + ends (s, si, d, di));
        }

        void XIONewOutputSourceLinkCreatedHandler (XBaseObject*, unsigned short s, int si, unsigned short d, int di) override
        {
            log.add ("link " + ends (s, si, d, di));
        }

        // The two deletion messages carry no link ends, so their lines cannot say which link went.
        void XIOInputAndOutputSourceLinkDeletedHandler (XBaseObject*) override   { log.add ("bus gone"); }
        void XIOOutputSourceLinkDeletedHandler (XBaseObject*) override           { log.add ("link gone"); }
        // These two messages add no line, which keeps the exact lists compared below free of them.
        void XIOClearDanteConnectionName() override                              {}
        void XIOAddDanteConnectionName (const juce::String&) override            {}

        // Writes a link as source component and output, then destination component and input:
        // "1:0>2:0" runs from output 0 of component 1 to input 0 of component 2.
        static juce::String ends (unsigned short s, int si, unsigned short d, int di)
        {
            return juce::String ((int) s) + ":" + juce::String (si) + ">" + juce::String ((int) d) + ":" + juce::String (di);
        }

        juce::StringArray& log;
    };

    /** The lines of a saved schematic, display orders left out, sorted. */
    juce::StringArray sortedLinesWithoutOrders (const juce::String& text)
    {
        // Undo puts a module back at the end of the child list, which moves its lines and changes
        // display orders. Sorting and dropping the orders leaves the rest of the text to compare.
        // Only orders 0 to 9 are removed; a larger one would stay in the text.
        auto lines = juce::StringArray::fromLines (text);

        for (auto& line : lines)
            for (int i = 0; i < 10; ++i)
                line = line.replace (" DISPLAY_ORDER=\"" + juce::String (i) + "\"", "");

        lines.sort (false);
        return lines;
    }

    /** The actions of the buffer, oldest first: "G" group start, "A" added,
        "M" modified, "D" removed. */
    juce::String actionsOf (const XUndoableContainer& container)
    {
        juce::String text;

        for (const auto* entry : container.XgetUndoRecords())
            text << (entry == nullptr ? "?" : juce::String::charToString ("?AMDG"[juce::jlimit (0, 4, entry->action)]));

        return text;
    }
}

//==============================================================================
TEST (XUndoableContainer, WhatIsRecordedAndWhatIsNot)
{
    const XContainerTestKinds kinds;
    XLogCapture log;
    auto container = XmakeContainer (0, 0);

    // Children that arrive while loading are not recorded, so undo cannot take them away.
    container->loading = true;
    container->XaddChild (XnewItem ("Loaded"));
    container->loading = false;
    EXPECT_EQ (actionsOf (*container), "");

    container->XaddChild (XnewItem ("A"));
    // Outside an open group an addition writes its own group start, which makes it one undo step.
    EXPECT_EQ (actionsOf (*container), "GA");

    container->XpushUndoBufferStart();
    container->XpushUndoBufferStart();                      // one marker
    EXPECT_EQ (actionsOf (*container), "GAG");

    auto* a = container->children[1];
    // This is the item added while loading. Its arrival was not recorded, but a later change to it
    // is.
    auto* b = container->children[0];
    container->XpushUndoBuffer (XUNDO_MODIFY, a);
    container->XpushUndoBuffer (XUNDO_MODIFY, a);           // a drag: one snapshot
    EXPECT_EQ (actionsOf (*container), "GAGM");
    container->XpushUndoBuffer (XUNDO_MODIFY, b);
    EXPECT_EQ (actionsOf (*container), "GAGMM");

    // The record holds a copy that has the component id of the live child, which is how the replay
    // finds the child to restore. The buffer owns this copy and has to free it.
    const auto* snapshot = container->XgetUndoRecords().back()->object;
    EXPECT_NE (snapshot, b);
    EXPECT_TRUE (snapshot->keptForUndo);
    EXPECT_EQ (snapshot->componentID, b->componentID);
    EXPECT_TRUE (container->XgetUndoRecords().back()->owned);

    // An unknown action and a null object are each logged and dropped, leaving the buffer as it
    // was.
    container->XpushUndoBuffer ((KavrelUndoActionType) 7, a);
    container->XpushUndoBuffer (XUNDO_ADD, nullptr);
    EXPECT_EQ (actionsOf (*container), "GAGMM");
    EXPECT_TRUE (log.contains ("*ERROR  * XUndoableContainer::XpushUndoBuffer: Invalid Type :7"));
    EXPECT_TRUE (log.contains ("*ERROR  * XUndoableContainer::XpushUndoBuffer: Trying to push in empty object. Ignored!"));

    // One operation on several objects is one group.
    container->XpushUndoBufferStart();
    // With the flag set, additions write no group start of their own, so the start has to be
    // pushed before it. Without the flag the two additions would end the text with "GAGA" instead
    // of "GAA", and one undo would take back only C.
    container->groupOpen = true;
    container->XaddChild (XnewItem ("B"));
    container->XaddChild (XnewItem ("C"));
    container->groupOpen = false;
    EXPECT_EQ (actionsOf (*container), "GAGMMGAA");

    // While replaying, additions, modifications and group starts are all left out; otherwise an
    // undo would fill the buffer it is emptying.
    container->replaying = true;
    container->XaddChild (XnewItem ("D"));
    container->XpushUndoBuffer (XUNDO_MODIFY, a);
    container->XpushUndoBufferStart();
    container->replaying = false;
    EXPECT_EQ (actionsOf (*container), "GAGMMGAA");
}

TEST (XUndoableContainer, ARemovedChildLivesUntilTheBufferLetsGo)
{
    const XContainerTestKinds kinds;
    auto container = XmakeContainer (0, 0);

    bool gone = false;
    auto* kept = new UndoableContainerXWatchedItem (gone);
    kept->XobjectInitialize();
    container->XaddChild (kept);
    container->XremoveChild (kept);
    // The removal takes the item out of the child list and hands it to the buffer, which marks it
    // as kept and does not delete it.
    EXPECT_FALSE (gone);
    EXPECT_TRUE (kept->keptForUndo);
    EXPECT_TRUE (container->children.isEmpty());
    EXPECT_EQ (actionsOf (*container), "GAGD");

    // The buffer held the last claim on the item, so emptying it deletes the item, and kept must
    // not be used from here on.
    container->XclearUndoBuffer();
    EXPECT_TRUE (gone);
    EXPECT_EQ (actionsOf (*container), "");

    // While replaying a removal deletes at once and records nothing.
    auto* direct = new UndoableContainerXWatchedItem (gone);
    direct->XobjectInitialize();
    container->XaddChild (direct);
    // Drops the record of the addition but not the item, which still belongs to the container. An
    // addition record therefore does not own its object.
    container->XclearUndoBuffer();
    container->replaying = true;
    container->XremoveChild (direct);
    container->replaying = false;
    EXPECT_TRUE (gone);
    EXPECT_EQ (actionsOf (*container), "");
}

TEST (XUndoableContainer, ClearingFreesEveryKeptObject)
{
    const XContainerTestKinds kinds;
    auto container = XmakeContainer (0, 0);
    bool gone[4] = {};

    // The loop variable has to be a reference: each item keeps the address of its flag and writes
    // to it when destroyed.
    for (auto& flag : gone)
    {
        auto* item = new UndoableContainerXWatchedItem (flag);
        item->XobjectInitialize();
        container->XaddChild (item);
    }

    container->XpushUndoBuffer (XUNDO_MODIFY, container->children[0]);
    // Item 1 is now held by the buffer alone and the other three by the child list, with a
    // snapshot of item 0 in the buffer as well. Clearing has to empty both places for all four
    // flags to be set.
    container->XremoveChild (container->children[1]);
    ASSERT_FALSE (gone[1]);

    container->XclearContainer();
    EXPECT_TRUE (container->children.isEmpty());
    EXPECT_TRUE (container->XgetUndoRecords().empty());

    for (bool flag : gone)
        EXPECT_TRUE (flag);
}

//==============================================================================
TEST (XUndoableContainer, ReplayOfAnEmptyBufferOrOnlyGroupStarts)
{
    const XContainerTestKinds kinds;
    auto container = XmakeContainer (0, 0);
    juce::StringArray told;
    XReplayLog listener (told);
    container->XaddNotificationListener (&listener);

    // Listeners get the start and the end even when there is nothing to undo, so they can rely on
    // the pair.
    container->XperformUndoAction();
    EXPECT_EQ (told, juce::StringArray ({ "undo start", "undo end" }));

    container->XpushUndoBufferStart();
    told.clear();
    container->XperformUndoAction();
    EXPECT_EQ (told, juce::StringArray ({ "undo start", "undo end" }));
    EXPECT_TRUE (container->XgetUndoRecords().empty());
    // If the flag stayed set, later changes would not be recorded.
    EXPECT_FALSE (container->replaying);

    // The listener is declared after the container and is destroyed before it, so it is taken off
    // here to leave no pointer to it behind.
    container->XremoveNotificationListener (&listener);
}

TEST (XUndoableContainer, UndoTakesBackTheNewestGroupThenTheOneBefore)
{
    const XContainerTestKinds kinds;
    auto container = XmakeContainer (0, 0);

    container->XaddChild (XnewItem ("A", 0, 3));
    container->XaddChild (XnewItem ("B", 0, 7));
    container->XaddChild (XnewItem ("C", 0, 9));
    auto* b = container->children[1];

    // A move of B, recorded before it happens.
    container->XpushUndoBufferStart();
    // The snapshot has to come before the change, as it stores the state undo returns to: it holds
    // compX 0, then the live item moves to 500. Undo writes the 0 back into the same object, so
    // the pointer b stays valid.
    container->XpushUndoBuffer (XUNDO_MODIFY, b);
    dynamic_cast<XTestItem*> (b)->compX = 500;

    container->XperformUndoAction();
    EXPECT_EQ (dynamic_cast<XTestItem*> (b)->compX, 0);
    EXPECT_EQ (XnamesOf (*container), "A B C");
    EXPECT_EQ (XordersOf (*container), "0 1 2");

    container->XperformUndoAction();                 // the addition of C
    EXPECT_EQ (XnamesOf (*container), "A B");
    container->XperformUndoAction();
    container->XperformUndoAction();
    EXPECT_TRUE (container->children.isEmpty());
    // Undo stops at a group start and leaves it there. The buffer goes from "GAGAGAGM" to
    // "GAGAGAG", then "GAGAG", "GAG" and "G", each undo first dropping the start left at the end.
    EXPECT_EQ (actionsOf (*container), "G");          // dropped by the next undo

    // A removal taken back brings the same object back.
    container->XaddChild (XnewItem ("D"));
    auto* d = container->children[0];
    container->XremoveChild (d);
    container->XperformUndoAction();
    ASSERT_EQ (container->children.size(), 1);
    EXPECT_EQ (container->children[0], d);
    // The item belongs to the container again, so the mark the buffer put on it has to be gone.
    EXPECT_FALSE (d->keptForUndo);
}

TEST (XUndoableContainer, WhatTheReplayCannotUseIsLoggedAndFreed)
{
    const XContainerTestKinds kinds;
    XLogCapture log;
    auto container = XmakeContainer (0, 0);
    container->XaddChild (XnewItem ("A", 4));
    auto* a = container->children[0];

    // A snapshot whose live child is gone.
    container->XpushUndoBufferStart();
    container->XpushUndoBuffer (XUNDO_MODIFY, a);
    // Removing under loading writes no record, so the buffer is left with a snapshot for id 4 and
    // no child to apply it to.
    container->loading = true;
    container->XremoveChild (a);
    container->loading = false;

    // An object of a kind undo does not handle.
    auto* window = new XContainerEditingAttributes();
    // The object is made directly, so its kind is set by hand; the replay reads it and gives it in
    // the message as 231001.
    window->objectID = XContainerEditingAttributes::C_objectID;
    container->XpushUndoBuffer (XUNDO_DELETE, window);

    // No group start was pushed between the two records, so one undo meets both. The first failure
    // must not keep it from the other.
    container->XperformUndoAction();
    EXPECT_TRUE (log.contains ("*ERROR  * XUndoableContainer::XperformUndoAction: Cannot obtain object to undo. Object ID:4"));
    EXPECT_TRUE (log.contains ("*ERROR  * XUndoableContainer::XperformUndoAction: Undo Pop operation. Unknown object type :231001"));
    EXPECT_TRUE (container->children.isEmpty());
    // The sanitizer's leak check sees that both were freed.
}

//==============================================================================
TEST (XUndoableContainer, ADeletedModuleIsBackBeforeItsLinks)
{
    XConnectivityScope scope;
    const XContainerTestKinds kinds;
    auto schematic = XmakeContainer (1000, 1000);
    auto& a = XaddFixture (*schematic, 1, XtwoByTwo());
    auto& m = XaddFixture (*schematic, 2, XtwoByTwo());
    auto& b = XaddFixture (*schematic, 3, XtwoByTwo());
    // The arguments are source component, output, destination component, input. M thus has one
    // link coming in, from A, and one going out, to B, and its removal has to deal with both.
    ASSERT_NE (a.out (0).XcreateNewOutputLink (1, 0, 2, 0), nullptr);
    ASSERT_NE (m.out (1).XcreateNewOutputLink (2, 1, 3, 1), nullptr);
    const auto before = XsaveSchematic (*schematic);

    juce::StringArray told;
    XReplayLog listener (told);
    schematic->XaddNotificationListener (&listener);
    // The one listener is registered with the container for notifications and for removals, and
    // with the two outputs for links.
    schematic->XaddRemovalListener (&listener);
    a.out (0).XaddIOListener (&listener);
    m.out (1).XaddIOListener (&listener);

    // The editor's deletion: one group.
    schematic->XpushUndoBufferStart();
    schematic->groupOpen = true;
    schematic->XremoveChild (&m);
    schematic->groupOpen = false;
    EXPECT_EQ (XidsOf (*schematic), "1 3");
    // Removing M also takes its links off the neighbours, at A's output and at B's input.
    EXPECT_TRUE (a.out (0).ioOutputLinks.isEmpty());
    EXPECT_EQ (b.in (1).ioInputLink, nullptr);

    told.clear();
    schematic->XperformUndoAction();
    // An ASSERT, as the lines are read by index below. The module has to be back before its links,
    // which need its inputs and outputs; which of the two links comes first is left open.
    ASSERT_EQ (told.size(), 5) << told.joinIntoString (", ").toStdString();
    EXPECT_EQ (told[0], "undo start");
    EXPECT_EQ (told[1], "add C2");
    EXPECT_TRUE (told.contains ("link 1:0>2:0"));
    EXPECT_TRUE (told.contains ("link 2:1>3:1"));
    EXPECT_EQ (told[4], "undo end");

    // The module is back at the end of the child list, behind the others in
    // display order; apart from that the schematic is as before.
    EXPECT_EQ (XidsOf (*schematic), "1 3 2");
    EXPECT_EQ (XordersOf (*schematic), "0 1 2");
    EXPECT_EQ (sortedLinesWithoutOrders (XsaveSchematic (*schematic)), sortedLinesWithoutOrders (before));
    // Both ends have to hold the same link object. The reference m can be used again because undo
    // returned the removed module itself, with the listener still on its output.
    EXPECT_EQ (b.in (1).ioInputLink, m.out (1).ioOutputLinks[0]);
    EXPECT_EQ (m.in (0).ioInputLink, a.out (0).ioOutputLinks[0]);

    a.out (0).XremoveIOListener (&listener);
    m.out (1).XremoveIOListener (&listener);
    schematic->XremoveNotificationListener (&listener);
    schematic->XremoveRemovalListener (&listener);
}

TEST (XUndoableContainer, AnAddedLinkGoesBeforeItsAddedComponent)
{
    XConnectivityScope scope;
    const XContainerTestKinds kinds;
    auto schematic = XmakeContainer (1000, 1000);
    auto& a = XaddFixture (*schematic, 1, XtwoByTwo());
    // Drops the record of adding A, so the buffer below shows the paste alone.
    schematic->XclearUndoBuffer();

    juce::StringArray told;
    XReplayLog listener (told);
    schematic->XaddNotificationListener (&listener);
    schematic->XaddRemovalListener (&listener);
    a.out (1).XaddIOListener (&listener);

    // A paste: a component and a wire to it, one group.
    schematic->XpushUndoBufferStart();
    schematic->groupOpen = true;
    XaddFixture (*schematic, 5, XtwoByTwo());
    // The link is recorded after the component it leads to. Undo goes from the newest record back,
    // so the link is gone before its component is removed.
    ASSERT_NE (a.out (1).XcreateNewOutputLink (1, 1, 5, 0), nullptr);
    schematic->groupOpen = false;
    EXPECT_EQ (actionsOf (*schematic), "GAA");

    told.clear();
    schematic->XperformUndoAction();
    EXPECT_EQ (told, juce::StringArray ({ "undo start", "link gone", "remove C5", "undo end" }));
    EXPECT_EQ (XidsOf (*schematic), "1");
    EXPECT_TRUE (a.out (1).ioOutputLinks.isEmpty());
    // The connected mark is kept apart from the list of links and has to be cleared with the last
    // one.
    EXPECT_FALSE (a.out (1).ioConnected);

    a.out (1).XremoveIOListener (&listener);
    schematic->XremoveNotificationListener (&listener);
    schematic->XremoveRemovalListener (&listener);
}

//==============================================================================
TEST (XNamedContainer, ChangesMarkTheContainerAndItsOwnersModified)
{
    const XContainerTestKinds kinds;
    auto outer = XmakeContainer (0, 0);
    auto* inner = new XTestContainer();
    inner->XobjectInitialize();
    outer->XaddChild (inner);
    inner->XaddChild (XnewItem ("A"));

    // Building the tree has already set the marks, so they are cleared before the change under
    // test.
    outer->XpropagateChildModifiedState (false);
    EXPECT_FALSE (outer->modified);
    EXPECT_FALSE (inner->modified);
    EXPECT_FALSE (dynamic_cast<XComponent*> (inner->children[0])->modified);

    // A change inside reaches the owners; clearing goes down to every child.
    inner->XremoveChild (inner->children[0]);
    EXPECT_TRUE (inner->modified);
    EXPECT_TRUE (outer->modified);

    inner->XaddChild (XnewItem ("B"));
    // Passing true works downwards as well: the mark reaches the item inside the inner container.
    outer->XpropagateChildModifiedState (true);
    EXPECT_TRUE (dynamic_cast<XComponent*> (inner->children[0])->modified);
    outer->XpropagateChildModifiedState (false);
    EXPECT_FALSE (dynamic_cast<XComponent*> (inner->children[0])->modified);

    // A change message from anything it listens to marks it too.
    XComponent watched;
    // The callback is called directly, since JUCE delivers change messages later, through its
    // message loop. The sender is no child of the container, and the mark was cleared just before,
    // so it comes from this call.
    inner->changeListenerCallback (&watched);
    EXPECT_TRUE (inner->modified);
}
