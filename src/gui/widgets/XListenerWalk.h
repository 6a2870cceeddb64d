#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Calls call (listener) for every listener of a juce::ListenerList, the
    last added first, as the list's own call does; a listener removed during
    the walk is not called after its removal, and one added is called from the
    next walk on.

    The list's own walk does the same through an iterator it registers in the
    list, which the optimiser of some compilers takes for a pointer left
    dangling. Message thread, as the lists of the widgets are.
*/
template <typename ListenerType, typename Call>
void XcallEachListener (juce::ListenerList<ListenerType>& list, Call&& call)
{
    const auto found = list.getListeners();

    for (int i = found.size(); --i >= 0;)
        if (list.contains (found.getUnchecked (i)))
            call (*found.getUnchecked (i));
}
