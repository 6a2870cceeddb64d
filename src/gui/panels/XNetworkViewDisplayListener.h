#pragma once

class XBaseObject;

//==============================================================================
/** What the network view display asks of the panel around it. Message thread. */
class XNetworkViewDisplayListener
{
public:
    virtual ~XNetworkViewDisplayListener() = default;

    /** anySelected: at least one tile is selected. */
    virtual void XupdateCreateButtonStateHandler (bool anySelected) = 0;

    /** Open the DSP control window of device (a physical device) at x, y. */
    virtual void XopenDSPDeviceControlRequestHandler (XBaseObject* device, int x, int y) = 0;

    /** Open the simple control window of device at x, y. */
    virtual void XopenSimpleDSPDeviceControlRequestHandler (XBaseObject* device, int x, int y) = 0;

    /** The name of device (a physical device) changed: a control window
        open on it takes the new name as its title. */
    virtual void XdeviceRenamedHandler (XBaseObject* device) { (void) device; }
};
