#pragma once

#include "XGUIComponent.h"

//==============================================================================
/**
    The view of one IO point of a block. The block twin owns it; the display
    keeps it in its list of selected IO points. What it draws and how links
    are dragged from it come with the wire views; here it is only the kind the
    displays select.

    Message thread only.
*/
class XGUIIO : public XGUIComponent
{
public:
    using XGUIComponent::XGUIComponent;
};
