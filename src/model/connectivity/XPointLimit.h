#pragma once

#include "XConnectivityComponent.h"

#include <model/component/XComponentPrompt.h>

//==============================================================================
/**
    The 256-point limit of a point list as the components that derive their
    points check it before a rebuild: a change that would put more points in a
    list is refused, and a user's edit is told why in the words of message row
    192 (inputs) or 193 (outputs) followed by the limit.
*/
struct XPointLimit
{
    static constexpr int C_inputsExceededRow = 192;    ///< "Component number of input points has exceed the maximum of :"
    static constexpr int C_outputsExceededRow = 193;   ///< "Component number of output points has exceed the maximum of :"

    /** True when a list of count points is too long. */
    static constexpr bool Xexceeds (juce::int64 count) noexcept
    {
        return count > XConnectivityComponent::C_maxPointsPerList;
    }

    /** The reason shown to the user: the row of the list that is too long,
        then "256". */
    static juce::String XexceededMessage (bool inputs)
    {
        return XComponentPrompt::XmessageText (inputs ? C_inputsExceededRow : C_outputsExceededRow)
             + juce::String (XConnectivityComponent::C_maxPointsPerList);
    }

    XPointLimit() = delete;
};
