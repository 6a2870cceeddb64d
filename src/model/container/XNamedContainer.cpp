/*
 * Puts modified tracking around the base container: adding and removing change the child list
 * first and then mark upwards, while a propagated state travels down into the children.
 */
#include "XNamedContainer.h"

#include <base/core/XObjectCast.h>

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
    XsetModifiedFlag (isModified);

    // Clearing the flag is silent; listeners hear only of the modified state.
    if (isModified)
        sendChangeMessage();

    XpropagateToParts (children, isModified);

    return true;
}

void XNamedContainer::changeListenerCallback (juce::ChangeBroadcaster*)
{
    XsetModifiedFlag (true);
    sendChangeMessage();
}
