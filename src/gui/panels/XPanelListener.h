#pragma once

#include <juce_core/juce_core.h>

namespace juce { class Component; }

//==============================================================================
/**
    Told by a panel's title bar and sub-panels what the user asked of them.
    Message thread.
*/
class XPanelListener
{
public:
    virtual ~XPanelListener() = default;

    /** The panel's save button was pressed. */
    virtual void XpanelSaveHandler (juce::Component* panel) = 0;

    /** The panel's close button was pressed. */
    virtual void XpanelCloseHandler (juce::Component* panel) = 0;

    /** A sub-panel asks to become the selected one. */
    virtual void XpanelSelectedRequestHandler (juce::Component* panel) = 0;

    /** The panel reports a changed preset. */
    virtual void XpanelPresetModifiedRequestHandler (unsigned short preset) = 0;
};
