#pragma once

#include <juce_core/juce_core.h>

#include <functional>

class XDanteConmonProcessor;
class XDanteProcessDevice;
class XDanteRouteProcessor;

//==============================================================================
/**
    What a Dante device proxy needs of the Dante layer: its requests queued
    for the Dante thread and, on that thread, the device record of a name and
    the conmon and routing processors that send them.

    The process's link (XgetProcessLink) reaches the running layer; a proxy
    is built with it unless it is given another. A link outlives every proxy
    built with it and every request they queued.
*/
class XDanteLayerLink
{
public:
    virtual ~XDanteLayerLink() = default;

    /** Queues work for the Dante thread; false when the layer does not run.
        Message thread. */
    virtual bool XpostToDanteThread (std::function<void()> work) = 0;

    /** The layer's record of the device called name, or null. Dante thread. */
    virtual XDanteProcessDevice* XfindDevice (const juce::String& name) = 0;

    /** The layer's processors. Dante thread, while the layer runs. */
    virtual XDanteConmonProcessor& XgetConmonProcessor() = 0;
    virtual XDanteRouteProcessor& XgetRouteProcessor() = 0;

    /** The running process's Dante layer. Requests go to XDanteBase's
        thread, or to the poster when one is set. */
    static XDanteLayerLink& XgetProcessLink();

    /** How the process's link queues requests; tests put in their own, an
        empty poster restores the Dante thread. Message thread. */
    using XPoster = std::function<bool (std::function<void()>)>;
    static void XsetProcessPoster (XPoster poster);
};
