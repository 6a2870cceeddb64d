#pragma once

//==============================================================================
/** Hands the object factory the constructors of the control-panel widgets
    (buttons, dials, graphs, LEDs, meters, wall-control items, mini and CAN
    keys and dials, preset buttons, text boxes). Message thread, at start-up
    before any service thread runs. */
struct XWidgetRegistration
{
    static void XregisterClasses();

    XWidgetRegistration() = delete;
};
