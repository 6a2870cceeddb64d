#pragma once

#include <dante/XDanteCMMNetworkListener.h>

#include <juce_core/juce_core.h>

#include <functional>

//==============================================================================
/**
    The computer's own Dante interfaces as the views reach them: who hears
    of them and the choice of the primary one. The views never meet the Dante
    layer's processors; this is their one way to it.

    @code
    XDanteHostInterfaces::XaddListener (this);         // in the view's constructor
    XDanteHostInterfaces::XremoveListener (this);      // in its destructor
    @endcode
*/
struct XDanteHostInterfaces
{
    /** listener (not owned) hears the interface reports from now on; the
        Dante layer is made when it is not there yet. Message thread. */
    static void XaddListener (XDanteCMMNetworkListener* listener);

    /** listener hears nothing more; nothing is made. Message thread. */
    static void XremoveListener (XDanteCMMNetworkListener* listener);

    /** Tells whether the request to make name the primary interface was sent,
        with the logged reason when it was not. Called on the Dante thread, or
        on the caller's when the Dante thread does not run. */
    using XChoiceOutcome = std::function<void (bool sent, const juce::String& failure)>;

    /** Asks the Dante service to make name the primary interface: on the
        Dante thread, which owns the configuration client, or here when that
        thread does not run. Any thread. */
    static void XchoosePrimaryInterface (const juce::String& name, XChoiceOutcome outcome);
};
