#pragma once

#include "XScreenCapture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

//==============================================================================
/** What the on-screen harnesses share for their state dumps and pictures. */
struct XHarnessSupport
{
    /** One line of answer on standard output. */
    static void answer (const juce::String& text)   { std::cout << text.toStdString() << std::endl; }

    static juce::var rect (juce::Rectangle<int> r)
    {
        return juce::Array<juce::var> { r.getX(), r.getY(), r.getWidth(), r.getHeight() };
    }

    /** The screen bounds of c while it shows, else void. */
    static juce::var screen (const juce::Component* c)
    {
        return c != nullptr && c->isShowing() ? rect (c->getScreenBounds()) : juce::var();
    }

    /** Saves what the X server shows of part as a PNG file at path (relative
        to the working folder); false when the screen or file failed. */
    static bool savePicture (const juce::Component& part, const juce::String& path)
    {
        return savePicture (part.getScreenBounds(), path);
    }

    /** The same for an area of the screen. */
    static bool savePicture (juce::Rectangle<int> area, const juce::String& path)
    {
        const auto shown = XScreenCapture::XcaptureScreen();

        if (! shown.isValid())
            return false;

        const auto image = shown.getClippedImage (area.getIntersection (shown.getBounds()));
        juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (path));
        file.deleteFile();
        juce::FileOutputStream stream (file);
        return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
    }
};
