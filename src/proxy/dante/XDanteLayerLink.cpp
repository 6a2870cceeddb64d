#include "XDanteLayerLink.h"

#include <dante/XDanteBase.h>
#include <dante/XDanteConmonProcessor.h>
#include <dante/XDanteProcessDevice.h>
#include <dante/XDanteRouteProcessor.h>

namespace
{
    XDanteLayerLink::XPoster& xDanteLayerLinkPoster()
    {
        static XDanteLayerLink::XPoster poster;
        return poster;
    }

    /** The layer as XDanteBase runs it: the processors are made when it
        starts and go when it stops, so they are looked up when a request
        runs, never kept. */
    class XDanteProcessLayerLink final : public XDanteLayerLink
    {
    public:
        bool XpostToDanteThread (std::function<void()> work) override
        {
            if (auto& poster = xDanteLayerLinkPoster())
                return poster (std::move (work));

            auto* base = XDanteBase::XgetExistingInstance();
            return base != nullptr && base->XpostCommand (std::move (work));
        }

        XDanteProcessDevice* XfindDevice (const juce::String& name) override
        {
            auto* list = XDanteProcessDeviceList::XgetExistingInstance();
            return list != nullptr ? list->XfindByName (name) : nullptr;
        }

        XDanteConmonProcessor& XgetConmonProcessor() override    { return *XDanteConmonProcessor::XgetInstance(); }
        XDanteRouteProcessor& XgetRouteProcessor() override      { return *XDanteRouteProcessor::XgetInstance(); }
    };
}

XDanteLayerLink& XDanteLayerLink::XgetProcessLink()
{
    static XDanteProcessLayerLink link;
    return link;
}

void XDanteLayerLink::XsetProcessPoster (XPoster poster)
{
    xDanteLayerLinkPoster() = std::move (poster);
}
