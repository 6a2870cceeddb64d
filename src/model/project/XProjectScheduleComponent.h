#pragma once

#include <model/component/XNamedComponent.h>

/** How often a schedule entry recalls its preset. */
enum KavrelScheduleRecurringType : int
{
    XSCHEDULE_ONE_TIME  = 0,
    XSCHEDULE_DAILY     = 1,
    XSCHEDULE_WEEKLY    = 2,
    XSCHEDULE_MONTHLY   = 3,
    XSCHEDULE_YEARLY    = 4
};

//==============================================================================
/**
    One entry of a schedule: recall a project preset at a date and time, once
    or repeatedly until an end date. A schedule container owns it; its name is
    unique there.

    Times are milliseconds since 1970-01-01 00:00 UTC. The project file keeps
    them as such (SCHEDULE_OBJECT: the named attributes, then PRESET_ID,
    DATETIME, END_DATE and TYPE, all left out for preset 200). The scheduler
    file that a device runs gets one SCHEDULE line per entry with the dates and
    time in the computer's local time:

    @code
    <SCHEDULE TYPE="OneTime" PRESET="4" START_DATE="2024-03-05" END_DATE="2024-03-05" TIME="07:30" MONTH="3" DAY="5" DAY_OF_WEEK="2"></SCHEDULE>
    @endcode

    A recurrence read from a file outside 0 to 4 is logged and taken as 0.

    Message thread only.
*/
class XProjectScheduleComponent : public XNamedComponent
{
public:
    XProjectScheduleComponent() = default;
    ~XProjectScheduleComponent() override = default;

    /** Preset 1000, start and end now, once; then the named initialisation. */
    void XobjectInitialize() override;

    /** The named part, then preset, start, recurrence and end when target is
        a schedule entry (logged at ERROR otherwise). */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The named attributes, then PRESET_ID (absent: 200), DATETIME, TYPE and
        END_DATE (absent: 0). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** "\n<SCHEDULE_OBJECT", the attributes, ">", "\n</SCHEDULE_OBJECT>". */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    //==============================================================================
    /** Sets the recurrence; leaving one-time for a repeating one puts the end
        one day after the start. Marks the entry modified. */
    void XsetRecurringType (int recurrence);

    /** Appends the entry's SCHEDULE line, ending in a line feed, in one write;
        the result of that write. */
    bool XgenerateScheduleConfigFile (juce::OutputStream* stream) const;

    //==============================================================================
    uint16_t presetID = C_newPresetID;      ///< PRESET_ID
    juce::int64 startTime = 0;              ///< DATETIME, ms since 1970 UTC
    juce::int64 endTime = 0;                ///< END_DATE, ms since 1970 UTC
    int recurrence = XSCHEDULE_ONE_TIME;    ///< TYPE, KavrelScheduleRecurringType

    static constexpr KavrelObjectID C_objectID = 78103;
    static constexpr uint16_t C_newPresetID = 1000;
    static constexpr uint16_t C_noDataPresetID = 200;
    static constexpr juce::int64 C_oneDayMs = 86400000;
    static constexpr int C_numRecurringTypes = 5;

    /** The names of the recurrences in the scheduler file, "OneTime" to "Yearly". */
    static const juce::String C_recurringName[C_numRecurringTypes];

    static const juce::String C_elementName;        ///< "SCHEDULE_OBJECT"
    static const juce::String C_presetIDTag;        ///< " PRESET_ID=\""
    static const juce::String C_dateTimeTag;        ///< " DATETIME=\""
    static const juce::String C_endDateTag;         ///< " END_DATE=\""
    static const juce::String C_typeTag;            ///< " TYPE=\""

private:
    JUCE_DECLARE_NON_COPYABLE (XProjectScheduleComponent)
};
