/*
 * Forwards the views' listener registrations and their choice of primary interface to the Dante
 * layer, keeping no state here.
 */
#include "XDanteHostInterfaces.h"

#include <dante/XDanteBase.h>
#include <dante/XDanteConmonProcessor.h>

//==============================================================================
void XDanteHostInterfaces::XaddListener (XDanteCMMNetworkListener* listener)
{
    if (listener != nullptr)
        XDanteBase::XgetInstance()->XaddCMMNetworkListener (listener);
}

void XDanteHostInterfaces::XremoveListener (XDanteCMMNetworkListener* listener)
{
    // Looks the layer up without creating it, so a view that closes after the layer has stopped
    // does not start it again.
    if (auto* dante = XDanteBase::XgetExistingInstance())
        dante->XremoveCMMNetworkListener (listener);
}

void XDanteHostInterfaces::XchoosePrimaryInterface (const juce::String& name, XChoiceOutcome outcome)
{
    // Captures by value, because the queued work may run after the caller's arguments are gone.
    auto apply = [name, outcome]
    {
        juce::String failure;
        const bool sent = XDanteConmonProcessor::XgetInstance()->XsetConmonManagerInterface (name, failure);
        outcome (sent, failure);
    };

    // XpostCommand gets a copy of apply, so the original can still run here when the post is
    // refused; outcome is then called before this method returns.
    auto* dante = XDanteBase::XgetExistingInstance();

    // Without the Dante thread nothing else drives the kit: the request is made here.
    if (dante == nullptr || ! dante->XpostCommand (apply))
        apply();
}
