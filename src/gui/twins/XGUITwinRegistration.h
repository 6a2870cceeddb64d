#pragma once

//==============================================================================
/**
    Gives the object factory the constructors of the schematic twins: block
    views, IO point views and wire views, by the names of the id table. A
    model object whose GUI object id names a class not registered here gets
    no twin, and the display shows the rest.

    Called once at start-up, on the message thread, before any canvas exists.
*/
struct XGUITwinRegistration
{
    static void XregisterClasses();
};
