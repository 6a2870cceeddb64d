/*
 * Tests schedule entries and their container through the scheduler line, the project file element,
 * the sorted lists and the refusal of a wrong child kind. Objects come from XmakeByFactory or
 * projectScheduleAddEntry, are written into a recording stream, and the text is compared with a
 * literal or read back and written again. Scheduler lines depend on the process's time zone, so
 * XScopedTimeZone switches TZ for one pass and then restores it. Log checks need their XLogCapture
 * to exist before the call that logs.
 */
#include "XProjectTestSupport.h"

#include <cstdlib>
#include <ctime>

namespace
{
    /** Sets the process's time zone for the life of the guard. */
    class XScopedTimeZone
    {
    public:
        explicit XScopedTimeZone (const char* zone)
        {
            // The string getenv returns may be overwritten by setenv, so it is copied into
            // previous before TZ changes.
            if (const char* old = std::getenv ("TZ"))
            {
                previous = old;
                hadPrevious = true;
            }

            ::setenv ("TZ", zone, 1);
            ::tzset();
        }

        ~XScopedTimeZone()
        {
            // A TZ that was not set is removed again, because an empty TZ is not the same as none.
            // tzset has to follow either branch, or the C library could go on using the guard's
            // zone.
            if (hadPrevious)
                ::setenv ("TZ", previous.c_str(), 1);
            else
                ::unsetenv ("TZ");

            ::tzset();
        }

    private:
        std::string previous;
        bool hadPrevious = false;
    };

    XProjectScheduleComponent* projectScheduleAddEntry (XProjectScheduleContainer& container, const juce::String& name, juce::int64 start)
    {
        // An entry made with new has no kind id yet, so objectID is set by hand before
        // XobjectInitialize.
        auto* entry = new XProjectScheduleComponent();
        entry->objectID = XProjectScheduleComponent::C_objectID;
        entry->XobjectInitialize();
        entry->compName = name;
        entry->startTime = start;
        container.XaddChild (entry);
        return entry;
    }

    juce::String projectScheduleNamesOf (const juce::Array<XProjectScheduleComponent*>& list)
    {
        juce::StringArray names;

        for (auto* entry : list)
            names.add (entry->compName);

        return names.joinIntoString (" ");
    }

    juce::String schedulerLine (const XProjectScheduleComponent& entry)
    {
        // EXPECT_TRUE does not leave the function, so after a failed write the text that did
        // arrive is still returned and shows up in the caller's comparison.
        XRecordingOutputStream out;
        EXPECT_TRUE (entry.XgenerateScheduleConfigFile (&out));
        return out.text();
    }
}

//==============================================================================
TEST (XProjectScheduleComponent, TheSchedulerLineUsesLocalTimeInAnyZone)
{
    juce::int64 starts[2] = {};
    // POSIX counts the offset westwards, so XST-5:30 is five and a half hours ahead of UTC.
    const char* zones[] = { "UTC0", "XST-5:30" };

    for (int z = 0; z < 2; ++z)
    {
        SCOPED_TRACE (zones[z]);
        // The guard must stand before the juce::Time below is built, since that constructor reads
        // local time. It lives until the end of the pass, which covers the writing too.
        XScopedTimeZone zone (zones[z]);

        auto entry = XmakeByFactory<XProjectScheduleComponent> (78103);
        ASSERT_NE (entry, nullptr);
        entry->presetID = 4;
        // juce::Time counts months from 0, so 2 is March, and the last argument asks for local
        // time. 5 March 2024 is a Tuesday, hence DAY_OF_WEEK 2 with Sunday as 0.
        entry->startTime = juce::Time (2024, 2, 5, 7, 30, 0, 0, true).toMilliseconds();
        entry->endTime = entry->startTime + 7 * XProjectScheduleComponent::C_oneDayMs;
        starts[z] = entry->startTime;

        // The end lies seven days after the start, yet a one-time entry writes its start date as
        // END_DATE. The weekly line below writes the real end, 2024-03-12.
        EXPECT_EQ (schedulerLine (*entry),
                   "<SCHEDULE TYPE=\"OneTime\" PRESET=\"4\" START_DATE=\"2024-03-05\" END_DATE=\"2024-03-05\""
                   " TIME=\"07:30\" MONTH=\"3\" DAY=\"5\" DAY_OF_WEEK=\"2\"></SCHEDULE>\n");

        entry->recurrence = XSCHEDULE_WEEKLY;
        EXPECT_EQ (schedulerLine (*entry),
                   "<SCHEDULE TYPE=\"Weekly\" PRESET=\"4\" START_DATE=\"2024-03-05\" END_DATE=\"2024-03-12\""
                   " TIME=\"07:30\" MONTH=\"3\" DAY=\"5\" DAY_OF_WEEK=\"2\"></SCHEDULE>\n");

        entry->presetID = 200;         // written all the same
        EXPECT_TRUE (schedulerLine (*entry).contains (" PRESET=\"200\" "));

        XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return entry->XgenerateScheduleConfigFile (&s); });
    }

    // The zones really differed: 07:30 there is five and a half hours earlier.
    EXPECT_EQ (starts[0] - starts[1], (juce::int64) (5 * 60 + 30) * 60 * 1000);
}

TEST (XProjectScheduleComponent, ChangingTheRecurrenceMovesTheEndOnlyFromOneTime)
{
    auto entry = XmakeByFactory<XProjectScheduleComponent> (78103);
    entry->startTime = 1000000;
    entry->endTime = 5;
    // Cleared after the set-up so that the last check sees only what XsetRecurringType did.
    entry->modified = false;

    struct Step { int recurrence; juce::int64 end; };
    // The steps run in this order on one entry. Leaving one-time for daily replaces the end of 5
    // with start plus one day, 87400000; the weekly and one-time steps end on the same value.
    const Step steps[] = {
        { XSCHEDULE_DAILY,    1000000 + 86400000 },
        { XSCHEDULE_WEEKLY,   1000000 + 86400000 },
        { XSCHEDULE_ONE_TIME, 1000000 + 86400000 },
    };

    for (const auto& s : steps)
    {
        // Only the daily step starts from 5; the later ones keep the end that the step before them
        // left.
        entry->endTime = s.recurrence == XSCHEDULE_DAILY ? 5 : entry->endTime;
        entry->XsetRecurringType (s.recurrence);
        EXPECT_EQ (entry->recurrence, s.recurrence);
        EXPECT_EQ (entry->endTime, s.end);
    }

    EXPECT_TRUE (entry->modified);
}

TEST (XProjectScheduleComponent, ProjectFileElementGoldenAndDefaults)
{
    auto entry = XmakeByFactory<XProjectScheduleComponent> (78103);
    entry->compName = "Open & \"Close\"";
    entry->presetID = 4;
    // This is 07:30 UTC on 5 March 2024 in milliseconds. The element holds the raw number, so
    // unlike the scheduler line it does not depend on the time zone.
    entry->startTime = 1709623800000;
    entry->endTime = -1;
    entry->recurrence = XSCHEDULE_YEARLY;

    const auto text = XwrittenElement (*entry);
    EXPECT_TRUE (text.startsWith ("\n<SCHEDULE_OBJECT DEF_ID=\"78103\"")) << text;
    // The end of -1 is written as it stands, and the yearly recurrence as its number, 4. The
    // name's ampersand and quotes must be escaped for the element to parse again.
    EXPECT_TRUE (text.endsWith (" NAME=\"Open &amp; &quot;Close&quot;\" PRESET_ID=\"4\" DATETIME=\"1709623800000\""
                                " END_DATE=\"-1\" TYPE=\"4\">\n</SCHEDULE_OBJECT>")) << text;
    XexpectElementRoundTrip<XProjectScheduleComponent> (text, 78103);
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return entry->XupdateXML (&s, true, false, false); });

    // Preset 200: the named attributes only; back with start, end and recurrence 0.
    entry->presetID = 200;
    // The entry still holds its start, end and yearly recurrence here; they are left out because
    // of the preset alone.
    const auto bare = XwrittenElement (*entry);
    EXPECT_FALSE (bare.contains ("PRESET_ID") || bare.contains ("DATETIME") || bare.contains ("TYPE"));
    auto reread = XexpectElementRoundTrip<XProjectScheduleComponent> (bare, 78103);
    ASSERT_NE (reread, nullptr);
    // The element has no PRESET_ID, so loading takes a missing one as 200. That is what lets the
    // second writing match the first.
    EXPECT_EQ (reread->presetID, 200);
    EXPECT_EQ (reread->startTime, 0);
    EXPECT_EQ (reread->endTime, 0);
    EXPECT_EQ (reread->recurrence, 0);

    // A recurrence outside the table is logged and read as one-time.
    XLogCapture log;
    // TYPE 9 is replaced by one-time, but the rest of the element is still read. With no DATETIME
    // the start is 0.
    reread->XloadXMLAttribute (XelementWith (" NAME=\"Odd\" PRESET_ID=\"2\" TYPE=\"9\"").get());
    EXPECT_EQ (reread->recurrence, XSCHEDULE_ONE_TIME);
    EXPECT_EQ (reread->startTime, 0);
    EXPECT_TRUE (log.contains ("*ERROR  * XProjectScheduleComponent::XloadXMLAttribute: Invalid recurring type :9"));
}

//==============================================================================
TEST (XProjectScheduleContainer, ListsSortByNameOrTimeAndMerge)
{
    auto container = XmakeByFactory<XProjectScheduleContainer> (78102);
    ASSERT_NE (container, nullptr);
    EXPECT_EQ (container->containerKind, 5);
    // Added out of name order, with A and B sharing time 100, so that both sorts have to move C to
    // the end.
    projectScheduleAddEntry (*container, "C", 300);
    projectScheduleAddEntry (*container, "A", 100);
    projectScheduleAddEntry (*container, "B", 100);

    juce::Array<XProjectScheduleComponent*> byName, byTime;
    container->XfillScheduleList (byName, true);
    container->XfillScheduleList (byTime, false);
    EXPECT_EQ (projectScheduleNamesOf (byName), "A B C");
    EXPECT_EQ (projectScheduleNamesOf (byTime), "A B C");          // equal times keep child order

    auto other = XmakeByFactory<XProjectScheduleContainer> (130017);
    projectScheduleAddEntry (*other, "AB", 200);
    projectScheduleAddEntry (*other, "D", 50);
    // The lists are passed in still filled, and the second container's entries are sorted in among
    // the first's. By time that gives D 50, A 100, B 100, AB 200, C 300.
    other->XfillScheduleList (byName, true);
    other->XfillScheduleList (byTime, false);
    EXPECT_EQ (projectScheduleNamesOf (byName), "A AB B C D");
    EXPECT_EQ (projectScheduleNamesOf (byTime), "D A B AB C");
}

TEST (XProjectScheduleContainer, SaveLoadSaveIsByteIdentical)
{
    auto container = XmakeByFactory<XProjectScheduleContainer> (78102);
    projectScheduleAddEntry (*container, "Morning <1>", 1709623800000)->presetID = 1;
    // Preset 200 makes this entry write the short form without its start time, so the container's
    // text holds both forms.
    projectScheduleAddEntry (*container, "Night & day", 1709623800000)->presetID = 200;

    const auto text = XwrittenElement (*container);
    EXPECT_TRUE (text.startsWith ("\n<SCHEDULER DEF_ID=\"78102\"")) << text;
    EXPECT_TRUE (text.endsWith ("</SCHEDULE_OBJECT>\n</SCHEDULER>")) << text;

    auto reread = XexpectElementRoundTrip<XProjectScheduleContainer> (text, 78102);
    ASSERT_NE (reread, nullptr);
    EXPECT_EQ (reread->children.size(), 2);
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return container->XupdateXML (&s, true, false, false); });
}

TEST (XProjectContainers, AFileNamingAnotherKindUnderAnItemTagFailsTheLoad)
{
    // Every user of these lists takes each child for its own item kind.
    struct Case { KavrelObjectID container; const char* element; };
    // Each child has the right tag but the DEF_ID of another kind: 78102 is the schedule container
    // itself and 78103 a schedule entry. The tag alone must not be enough to let a child in.
    const Case cases[] = {
        { 78102, "<SCHEDULER DEF_ID=\"78102\"><SCHEDULE_OBJECT DEF_ID=\"78102\"/></SCHEDULER>" },
        { 78104, "<THIRD_PARTY_CONTROL DEF_ID=\"78104\"><THIRD_PARTY_CONTROL_OBJECT DEF_ID=\"78102\"/></THIRD_PARTY_CONTROL>" },
        { 78100, "<PROJECT_PRESET_LIST DEF_ID=\"78100\"><PROJECT_PRESET DEF_ID=\"78103\"/></PROJECT_PRESET_LIST>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        XLogCapture log;
        // The common base class lets one loop drive three container kinds.
        auto container = XmakeByFactory<XNamedContainer> (c.container);
        auto document = juce::parseXML (c.element);
        ASSERT_NE (container, nullptr);
        ASSERT_NE (document, nullptr);

        EXPECT_FALSE (container->XloadXML (document.get()));
        // The refused child must not stay behind in the list after the failed load.
        EXPECT_TRUE (container->children.isEmpty());
        EXPECT_TRUE (log.contains ("is not a kind this container holds"));
    }
}
