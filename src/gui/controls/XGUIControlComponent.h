#pragma once

#include <gui/twins/XGUISizableComponent.h>

//==============================================================================
/**
    The twin of a control widget (XControlBaseComponent) on a control panel.
    The widget views themselves come with the control-panel widgets; the
    editors already tell these twins apart when they copy values into presets.
*/
class XGUIControlComponent : public XGUISizableComponent
{
public:
    using XGUISizableComponent::XGUISizableComponent;
};
