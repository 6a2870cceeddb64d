#pragma once

//==============================================================================
/** Told that the user changed the display order of the Dante view's devices.
    Message thread. */
class XDanteConnectionPanelListener
{
public:
    virtual ~XDanteConnectionPanelListener() = default;

    virtual void XdanteConnectionPanelComponentReorderedHandler() = 0;
};
