#pragma once

#include "XBaseContainer.h"

#include <model/component/XNamedComponent.h>

//==============================================================================
/**
    A container that is a placeable, named component at the same time, so that
    containers sit inside containers, save themselves as elements of their own,
    carry the modified state of the document and broadcast its changes.

    Every addition and removal marks the container and its owners modified. A
    change message from anything the container listens to marks it modified.

    Message thread only.
*/
class XNamedContainer : public XBaseContainer,
                        public XNamedComponent
{
public:
    XNamedContainer() = default;
    ~XNamedContainer() override = default;

    using XBaseContainer::XremoveChild;

    /** The core's addition, then the container is marked modified. */
    void XaddChild (XBaseObject* child) override;

    /** The core's removal, then the container is marked modified. */
    void XremoveChild (XBaseObject* child) override;

    /** Sets the modified flag (a change message when true), then passes it to
        every component child in child order. True. */
    bool XpropagateChildModifiedState (bool modified) override;

    /** Marks the container modified and sends a change message. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XNamedContainer)
};
