#include "XDanteHostInterfaces.h"

#include <dante/XDanteBase.h>
#include <dante/XDanteConmonProcessor.h>

#include <map>
#include <memory>
#include <mutex>

namespace
{
    // The Dante layer tells its own listener kind; each view's listener is
    // entered there through one of these, in the order the views came.
    struct XDanteHostInterfacesRelay : public XDanteCMMNetworkListener
    {
        explicit XDanteHostInterfacesRelay (XDanteHostInterfaceListener& l) : listener (l) {}

        void XdanteCMMCurrentPrimaryInterfaceUpdated (const juce::String& name) override
        {
            listener.XdanteCMMCurrentPrimaryInterfaceUpdated (name);
        }

        void XdanteCMMAvailableNetworkInterfaceUpdated (const juce::StringArray& names) override
        {
            listener.XdanteCMMAvailableNetworkInterfaceUpdated (names);
        }

        XDanteHostInterfaceListener& listener;
    };

    struct XDanteHostInterfacesRelays
    {
        std::mutex lock;
        std::map<XDanteHostInterfaceListener*, std::unique_ptr<XDanteHostInterfacesRelay>> byListener;
    };

    XDanteHostInterfacesRelays& xDanteHostInterfacesRelays()
    {
        static XDanteHostInterfacesRelays relays;
        return relays;
    }
}

//==============================================================================
void XDanteHostInterfaces::XaddListener (XDanteHostInterfaceListener* listener)
{
    if (listener == nullptr)
        return;

    auto& relays = xDanteHostInterfacesRelays();
    XDanteHostInterfacesRelay* relay = nullptr;
    {
        const std::lock_guard<std::mutex> hold (relays.lock);
        auto& entry = relays.byListener[listener];

        if (entry == nullptr)
            entry = std::make_unique<XDanteHostInterfacesRelay> (*listener);

        relay = entry.get();
    }

    XDanteBase::XgetInstance()->XaddCMMNetworkListener (relay);
}

void XDanteHostInterfaces::XremoveListener (XDanteHostInterfaceListener* listener)
{
    auto& relays = xDanteHostInterfacesRelays();
    std::unique_ptr<XDanteHostInterfacesRelay> relay;
    {
        const std::lock_guard<std::mutex> hold (relays.lock);
        auto found = relays.byListener.find (listener);

        if (found == relays.byListener.end())
            return;

        relay = std::move (found->second);
        relays.byListener.erase (found);
    }

    if (auto* dante = XDanteBase::XgetExistingInstance())
        dante->XremoveCMMNetworkListener (relay.get());
}

void XDanteHostInterfaces::XchoosePrimaryInterface (const juce::String& name, XChoiceOutcome outcome)
{
    auto apply = [name, outcome]
    {
        juce::String failure;
        const bool sent = XDanteConmonProcessor::XgetInstance()->XsetConmonManagerInterface (name, failure);
        outcome (sent, failure);
    };

    auto* dante = XDanteBase::XgetExistingInstance();

    // Without the Dante thread nothing else drives the kit: the request is made here.
    if (dante == nullptr || ! dante->XpostCommand (apply))
        apply();
}
