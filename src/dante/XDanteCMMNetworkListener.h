#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** What a view hears of the computer's own Dante interfaces, from the Dante
    layer's list in XDanteBase (views join it through XDanteHostInterfaces).
    Called on the Dante thread; copy what is kept. */
class XDanteCMMNetworkListener
{
public:
    virtual ~XDanteCMMNetworkListener() = default;

    virtual void XdanteCMMCurrentPrimaryInterfaceUpdated (const juce::String& name) = 0;
    virtual void XdanteCMMAvailableNetworkInterfaceUpdated (const juce::StringArray& names) = 0;
};
