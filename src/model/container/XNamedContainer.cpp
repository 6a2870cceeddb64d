#include "XNamedContainer.h"

void XNamedContainer::XaddChild (XBaseObject* child)
{
    XBaseContainer::XaddChild (child);
    XpropagateParentModifiedState (true);
}

void XNamedContainer::XremoveChild (XBaseObject* child)
{
    XBaseContainer::XremoveChild (child);
    XpropagateParentModifiedState (true);
}

bool XNamedContainer::XpropagateChildModifiedState (bool isModified)
{
    modified = isModified;

    if (isModified)
        sendChangeMessage();

    for (auto* child : children)
        if (auto* component = dynamic_cast<XComponent*> (child))
            component->XpropagateChildModifiedState (isModified);

    return true;
}

void XNamedContainer::changeListenerCallback (juce::ChangeBroadcaster*)
{
    modified = true;
    sendChangeMessage();
}
