#pragma once

#include "XScreenCapture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <iostream>
#include <string>

#include <poll.h>
#include <unistd.h>

//==============================================================================
/**
    The control input of an on-screen harness: reads standard input line by
    line on its own thread and hands each line to perform on the message
    thread. perform answers false to end the program (the dispatch loop
    stops); the end of the input ends it too.
*/
class XHarnessControlReader : public juce::Thread
{
public:
    using Perform = std::function<bool (const juce::String& line)>;

    explicit XHarnessControlReader (Perform p) : Thread ("harness control"), perform (std::move (p)) {}
    ~XHarnessControlReader() override   { stopThread (2000); }

    void run() override
    {
        std::string pending;
        char buffer[256];

        // Polled, so that a window closed by hand also ends the reader.
        while (! threadShouldExit())
        {
            pollfd input { STDIN_FILENO, POLLIN, 0 };

            if (poll (&input, 1, 100) <= 0)
                continue;

            const auto got = read (STDIN_FILENO, buffer, sizeof (buffer));

            if (got <= 0)
                break;

            pending.append (buffer, (size_t) got);

            for (auto end = pending.find ('\n'); end != std::string::npos; end = pending.find ('\n'))
            {
                const auto text = juce::String (pending.substr (0, end)).trim();
                pending.erase (0, end + 1);
                auto* handler = &perform;
                juce::MessageManager::callAsync ([handler, text]
                {
                    if (! (*handler) (text))
                        juce::MessageManager::getInstance()->stopDispatchLoop();
                });
            }
        }

        // The end of the input ends the program too.
        if (! threadShouldExit())
            juce::MessageManager::callAsync ([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    }

private:
    Perform perform;
};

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
        const auto shown = XScreenCapture::XcaptureScreen();

        if (! shown.isValid())
            return false;

        const auto image = shown.getClippedImage (part.getScreenBounds().getIntersection (shown.getBounds()));
        juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (path));
        file.deleteFile();
        juce::FileOutputStream stream (file);
        return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
    }
};
