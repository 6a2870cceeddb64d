#pragma once

class XBaseObject;

//==============================================================================
/**
    What the views of a control widget are told: the widget's enabled state
    in online mode and each change of its value.

    The widget walks its listeners from the last registered to the first and
    tolerates a listener that removes itself during the call. Message thread.
*/
class XControlComponentListener
{
public:
    virtual ~XControlComponentListener() = default;

    /** enabled is the widget's online readiness and not its ONLINE_DISABLE. */
    virtual void XcontrolComponentOnlineStatusChangedHandler (XBaseObject* widget, bool enabled) = 0;

    /** The widget's value cache changed (from a device, a module or an edit). */
    virtual void XcontrolComponentValueChangedHandler (XBaseObject* widget) = 0;
};
