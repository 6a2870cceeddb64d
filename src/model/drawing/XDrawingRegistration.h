#pragma once

//==============================================================================
/** Gives the object factory the constructors of the drawing objects: every
    id of the ellipse, rectangle, line, label, image, page buttons and web
    browser rows. Called from the application's start-up list and from tests,
    on the message thread before any service thread runs. */
struct XDrawingRegistration
{
    static void XregisterClasses();

    XDrawingRegistration() = delete;
};
