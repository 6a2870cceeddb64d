#pragma once

//==============================================================================
/** Registers the constructors of the design editors with the object factory:
    the containers build their editors by object id. Start-up list, message
    thread. */
struct XEditorRegistration
{
    static void XregisterClasses();
};
