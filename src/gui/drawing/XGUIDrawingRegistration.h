#pragma once

//==============================================================================
/** Registers with the object factory the views of the drawing elements and
    of the hardware panels' items (mini and CAN slots, wall-controller items).
    Called once at start-up by XGUITwinRegistration. */
struct XGUIDrawingRegistration
{
    static void XregisterClasses();
};
