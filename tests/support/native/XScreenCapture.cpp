/*
 * Talks to the X server as a separate client, to read the screen and window properties and to send
 * input and close requests. The functions that use Xlib open a display connection for themselves
 * and close it through a unique_ptr on every return path, so no state passes from one call to the
 * next. Screen pixels are turned into an RGB image through the colour masks of the X image, and
 * that image can then be measured with XshareOfColour or written out as a PNG. Mouse clicks go
 * through the external program xdotool, while key presses use the XTest extension.
 */
#include "XScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdint>
#include <memory>

#include <XChildProcess.h>

namespace
{
    struct DisplayCloser  { void operator() (Display* d) const { XCloseDisplay (d); } };
    struct ImageDestroyer { void operator() (XImage* i) const  { XDestroyImage (i); } };

    // The position of the lowest set bit and the width of a colour mask of
    // the visual, so that any true-colour layout can be read.
    struct Channel
    {
        explicit Channel (unsigned long mask)
        {
            if (mask == 0)
                return;

            // Counts the zero bits below the mask, then its set bits: 0xF800 gives shift 11 and
            // bits 5. The zero mask has returned before this, since the first loop would never end
            // on it.
            while ((mask & 1) == 0) { mask >>= 1; ++shift; }
            while ((mask & 1) != 0) { mask >>= 1; ++bits; }
        }

        juce::uint8 from (unsigned long pixel) const
        {
            if (bits == 0)
                return 0;

            const auto value = (pixel >> shift) & ((1ul << bits) - 1);
            // Scales the channel to 0..255. Ten bits drop the lowest two, so 1023 becomes 255;
            // five bits are stretched, so 31 becomes 255 and 16 becomes 131.
            return (juce::uint8) (bits >= 8 ? value >> (bits - 8) : value * 255 / ((1ul << bits) - 1));
        }

        int shift = 0, bits = 0;
    };
}

juce::Image XScreenCapture::XcaptureScreen()
{
    std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));

    if (display == nullptr)
        return {};

    const auto root = DefaultRootWindow (display.get());
    XWindowAttributes attributes {};

    if (XGetWindowAttributes (display.get(), root, &attributes) == 0 || attributes.width < 1 || attributes.height < 1)
        return {};

    // Declared after display, so the image is destroyed before the connection is closed.
    std::unique_ptr<XImage, ImageDestroyer> xImage (XGetImage (display.get(), root, 0, 0,
                                                               (unsigned) attributes.width, (unsigned) attributes.height,
                                                               AllPlanes, ZPixmap));
    if (xImage == nullptr)
        return {};

    const Channel red (xImage->red_mask), green (xImage->green_mask), blue (xImage->blue_mask);
    // The image is created without clearing, so the loops below must write every pixel.
    juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < attributes.height; ++y)
    {
        for (int x = 0; x < attributes.width; ++x)
        {
            const auto pixel = XGetPixel (xImage.get(), x, y);
            pixels.setPixelColour (x, y, juce::Colour (red.from (pixel), green.from (pixel), blue.from (pixel)));
        }
    }

    return image;
}

void XScreenCapture::XparkPointer()
{
    std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));

    if (display == nullptr)
        return;

    const auto root = DefaultRootWindow (display.get());
    XWindowAttributes attributes {};

    // With None as the source window the move is to a position in the root window, whatever the
    // pointer's present place: on a 1920 by 1080 screen, to (1919, 1079).
    if (XGetWindowAttributes (display.get(), root, &attributes) != 0)
        XWarpPointer (display.get(), None, root, 0, 0, 0, 0, attributes.width - 1, attributes.height - 1);

    XSync (display.get(), False);
}

bool XScreenCapture::XserverHasAtom (const char* name)
{
    std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));
    // True as the last argument means look up without creating; otherwise the question itself
    // would make the atom exist.
    return display != nullptr && XInternAtom (display.get(), name, True) != None;
}

XScreenCapture::XWindowSizeHints XScreenCapture::XreadSizeHints (void* nativeHandle)
{
    XWindowSizeHints result;
    std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));

    if (display == nullptr || nativeHandle == nullptr)
        return result;

    ::XSizeHints hints {};
    long supplied = 0;

    if (XGetWMNormalHints (display.get(), (::Window) (juce::pointer_sized_uint) nativeHandle, &hints, &supplied) == 0)
        return result;

    // The flags say which fields the window has set; a pair without its flag keeps the 0 of the
    // result.
    if ((hints.flags & PMinSize) != 0)
    {
        result.minWidth = hints.min_width;
        result.minHeight = hints.min_height;
    }

    if ((hints.flags & PMaxSize) != 0)
    {
        result.maxWidth = hints.max_width;
        result.maxHeight = hints.max_height;
    }

    return result;
}

juce::File XScreenCapture::XwriteBesideTestProgram (const juce::Image& image, const juce::String& fileName)
{
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                          .getParentDirectory().getChildFile (fileName);
    // FileOutputStream writes on from the end of an existing file, so an earlier picture has to go
    // first.
    file.deleteFile();

    juce::FileOutputStream stream (file);

    if (stream.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, stream);

    return file;
}

float XScreenCapture::XshareOfColour (const juce::Image& image, juce::Rectangle<int> area,
                                      juce::Colour colour, int tolerance)
{
    // The share is taken of the clipped area: a 10 by 10 area half outside the image counts 50
    // pixels, and 25 matches give 0.5. An area wholly outside returns 0 and so avoids a division
    // by zero. Alpha is not compared.
    area = area.getIntersection (image.getBounds());

    if (area.isEmpty())
        return 0.0f;

    int matching = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);

            if (std::abs ((int) c.getRed()   - (int) colour.getRed())   <= tolerance
             && std::abs ((int) c.getGreen() - (int) colour.getGreen()) <= tolerance
             && std::abs ((int) c.getBlue()  - (int) colour.getBlue())  <= tolerance)
                ++matching;
        }
    }

    return (float) matching / (float) (area.getWidth() * area.getHeight());
}

bool XScreenCapture::XrequestWindowClose (void* nativeHandle)
{
    std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));

    if (display == nullptr || nativeHandle == nullptr)
        return false;

    const auto window = (Window) reinterpret_cast<std::uintptr_t> (nativeHandle);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display.get(), "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. The true returned below means that the request was sent, not that the window has
    // closed.
    XSendEvent (display.get(), window, False, NoEventMask, &event);
    XSync (display.get(), False);
    return true;
}

bool XScreenCapture::XtypeKey (const char* keysymName)
{
    std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));

    if (display == nullptr)
        return false;

    int event = 0, error = 0, major = 0, minor = 0;

    if (! XTestQueryExtension (display.get(), &event, &error, &major, &minor))
        return false;

    const auto keysym = XStringToKeysym (keysymName);
    // Both an unknown name and a key that the keyboard mapping lacks end up as keycode 0, which is
    // refused below.
    const unsigned int keycode = keysym == NoSymbol ? 0u : (unsigned int) XKeysymToKeycode (display.get(), keysym);

    if (keycode == 0)
        return false;

    // The last argument of XTestFakeKeyEvent is a delay in milliseconds; CurrentTime is 0, so
    // press and release follow at once. Without the release the server would hold the key down.
    XTestFakeKeyEvent (display.get(), keycode, True, CurrentTime);
    XTestFakeKeyEvent (display.get(), keycode, False, CurrentTime);
    XSync (display.get(), False);
    return true;
}

bool XScreenCapture::XrunXdotool (const juce::StringArray& arguments)
{
    XChildProcess process;
    juce::StringArray command ("xdotool");
    command.addArray (arguments);
    // The exit code is read only after the program has ended within 10000 ms; a failed start or a
    // timeout gives false.
    return process.start (command) && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
}

bool XScreenCapture::XclickAt (juce::Point<int> where)
{
    // A failed move stops the chain, so no click lands at the old pointer position.
    return XrunXdotool ({ "mousemove", juce::String (where.x), juce::String (where.y) }) && XrunXdotool ({ "click", "1" });
}
