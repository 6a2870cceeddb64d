#pragma once

class XBaseObject;

//==============================================================================
/**
    Told when a component is destroyed, so that views, widgets and setup screens
    holding a pointer to it drop the pointer.

    A listener adds itself to the component's list (XComponent::
    XaddDestroyedListener) and removes itself when it goes first.
*/
class XComponentDestroyedListener
{
public:
    virtual ~XComponentDestroyedListener() = default;

    /** Called from the component's destructor, on the message thread. destroyed
        is only to be compared: the component is being torn down. */
    virtual void XcomponentDestroyedHandler (XBaseObject* destroyed) = 0;
};
