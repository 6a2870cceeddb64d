#pragma once

//==============================================================================
/** Gives the object factory the constructors of every class a project can be
    made of: the project and its containers, points, cards, devices, drawing
    objects and widgets. Called once at start-up and by tests and fuzz targets
    that read projects, on the message thread before any service thread runs;
    calling it again replaces each constructor with the same one. */
struct XModelRegistration
{
    static void XregisterClasses();

    XModelRegistration() = delete;
};
