#pragma once

#include "XExpandableComponent.h"

//==============================================================================
/**
    The base of everything dragged onto a control panel: the control widgets and
    the drawing objects. It adds nothing to XExpandableComponent but its place
    in the class tree.
*/
class XDragableComponent : public XExpandableComponent
{
public:
    XDragableComponent() = default;
    ~XDragableComponent() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE (XDragableComponent)
};
