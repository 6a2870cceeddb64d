#pragma once

#include <juce_core/juce_core.h>

class XBaseObject;

//==============================================================================
/**
    How schematics and bound controls follow a module: its values, its number
    of bands and its resource use. Senders walk their lists from the last
    listener to the first. Message thread.
*/
class XModuleComponentListener
{
public:
    virtual ~XModuleComponentListener() = default;

    /** One current value changed (key as XModuleValue::XmakeKey), or, with all
        set, any number of them (key 0). */
    virtual void XcurrentValueUpdatedHandler (unsigned int key, bool all) = 0;

    /** The module's number of bands changed. */
    virtual void XnumOfFrequencyBandUpdatedHandler (unsigned int bands) = 0;

    /** The module's resource use must be computed again. */
    virtual void XmoduleResourceUpdateRequestHandler (XBaseObject* module) = 0;
};
