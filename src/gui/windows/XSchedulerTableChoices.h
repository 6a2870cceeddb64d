#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The choice lists of the scheduler table's date and time cells: for each
    kind of cell a table of texts and a table of ids of the same length, so
    that choice i shows text i and carries id i (XComboBoxTableComponent::
    XsetOptions). The last choice of every date and time list is "N/A" with id
    9999, never a valid value; hour and minute ids are one above the value
    shown ("00" has id 1).

    The texts are built before the application starts; the ids are constant.
    The table itself (XSchedulerTable) hands them to its cells.
*/
struct XSchedulerTableChoices
{
    static constexpr int C_yearCount = 51;
    static constexpr int C_monthCount = 13;
    static constexpr int C_dayCount = 32;
    static constexpr int C_hourCount = 25;
    static constexpr int C_minCount = 61;
    static constexpr int C_recurringCount = 5;
    static constexpr int C_notApplicableID = 9999;

    static const juce::String C_yearList[C_yearCount];
    static int C_yearID[C_yearCount];
    static const juce::String C_monthList[C_monthCount];
    static int C_monthID[C_monthCount];
    static const juce::String C_dayList[C_dayCount];
    static int C_dayID[C_dayCount];
    static const juce::String C_hourList[C_hourCount];
    static int C_hourID[C_hourCount];
    static const juce::String C_minList[C_minCount];
    static int C_minID[C_minCount];
    static const juce::String C_recurringList[C_recurringCount];
    static int C_recurringID[C_recurringCount];
};
