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

    /** The message box in front, when the front modal component is one;
        else null. */
    static juce::AlertWindow* frontAlert()
    {
        return dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
    }

    /** The message box in front: its title and its buttons, each with its
        text and screen rectangle, in the box's order; void without one. */
    static juce::var alert()
    {
        auto* box = frontAlert();

        if (box == nullptr)
            return {};

        auto* entry = new juce::DynamicObject();
        entry->setProperty ("title", box->getName());
        juce::Array<juce::var> buttons;

        for (auto* child : box->getChildren())
        {
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
            {
                auto* b = new juce::DynamicObject();
                b->setProperty ("text", button->getButtonText());
                b->setProperty ("screen", screen (button));
                buttons.add (juce::var (b));
            }
        }

        entry->setProperty ("buttons", buttons);
        return juce::var (entry);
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
