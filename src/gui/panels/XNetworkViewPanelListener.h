#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** Told when the user asks for a new project from the devices selected in the
    network view. Message thread. */
class XNetworkViewPanelListener
{
public:
    virtual ~XNetworkViewPanelListener() = default;

    /** deviceIds: the selected devices' 64-bit ids, in selection order. */
    virtual void XcreateNewProjectHandler (juce::Array<long long>& deviceIds) = 0;
};
