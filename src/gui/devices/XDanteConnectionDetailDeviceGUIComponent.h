#pragma once

#include "XDanteDeviceGUIComponent.h"

//==============================================================================
/**
    The common base of the tiles of the Dante routing view (overview, detail,
    transmitter and receiver tiles). Each tile shows one Dante device found on
    the network, through its model XDanteConnectionDetailDevice, and keeps the
    Dante block's mapping menu and IP dialog.

    Never built on its own: the tiles derive from it. A tile that paints in its
    own way clears mappableHighlight right after XobjectInitialize.

    Message thread only.
*/
class XDanteConnectionDetailDeviceGUIComponent : public XDanteDeviceGUIComponent
{
public:
    ~XDanteConnectionDetailDeviceGUIComponent() override;

    /** The model changed (message thread): re-reads it, refreshes the tile,
        then asks every display that shows the tile, the last registered
        first, to repaint itself, since a tile's change also moves the
        routing grid and the headers drawn around it. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

protected:
    /** model is the tile's XDanteConnectionDetailDevice (may be null). */
    explicit XDanteConnectionDetailDeviceGUIComponent (XComponent* model);

private:
    JUCE_DECLARE_NON_COPYABLE (XDanteConnectionDetailDeviceGUIComponent)
};
