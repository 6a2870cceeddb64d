#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The Dante view. This build has no Dante layer, so the view is an empty page;
    the routing matrix arrives with the Dante subsystem.

    Message thread.
*/
class XDanteConnectionViewPanel : public juce::Component
{
public:
    XDanteConnectionViewPanel() = default;

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteConnectionViewPanel)
};
