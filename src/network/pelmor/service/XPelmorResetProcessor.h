#pragma once

#include <juce_core/juce_core.h>

class XPelmorService;

//==============================================================================
/**
    The device side's reset ("Pelmor Device Reset Thread"): five seconds after
    a "Reset" request was answered, so that the answer leaves first, it asks
    every control-command listener of the service to reset this station, then
    tells the service that the run has ended. A member of the service.
*/
class XPelmorResetProcessor : public juce::Thread
{
public:
    explicit XPelmorResetProcessor (XPelmorService& owner);
    ~XPelmorResetProcessor() override;

    /** The pause before the listeners are called, in milliseconds. */
    int pauseMs = 5000;

private:
    void run() override;

    XPelmorService& service;

    JUCE_DECLARE_NON_COPYABLE (XPelmorResetProcessor)
};
