#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The time zones a device of the second processor family can be set to.

    Row r holds three texts, stored one row after another:
    - C_timeZoneList[3 * r]      the name shown in the list box (item id r + 1);
    - C_timeZoneList[3 * r + 1]  the daylight-saving flag: "none", "true" or
                                 "custom"; only "true" means daylight saving;
    - C_timeZoneList[3 * r + 2]  the rule (POSIX TZ form) the device is given.

    Rows run west to east. Row 0, "Custom TimeZone", has an empty rule: the
    user types it (screens show "none" while there is none). A rule a device reports is matched exactly, letter case included,
    against rows 1 to 99 in order and the first equal row wins; several rows
    share a rule, so the lowest of them is the one shown.

    Built before main and never changed; read from any thread without locks.
*/
class XTimeZone
{
public:
    XTimeZone() = delete;

    /** Number of rows. */
    static constexpr int C_timeZoneCount = 100;

    static const juce::String C_timeZoneList[C_timeZoneCount * 3];
};
