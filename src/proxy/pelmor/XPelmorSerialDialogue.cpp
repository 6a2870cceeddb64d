#include "XPelmorSerialDialogue.h"

#include <base/core/XLogger.h>

#include <network/serial/XSerialPortInputStream.h>
#include <network/serial/XSerialPortOutputStream.h>

#include <thread>

namespace
{
    // A line closed while its writer still holds bytes would drop them: a
    // speed change follows a last write (the loader program, the erase).
    constexpr int xPelmorSerialDialogueDrainMs = 30000;
}

XPelmorSerialDialogue::XPelmorSerialDialogue (const juce::String& path, XSink s, int pause)
    : portPath (path), sink (std::move (s)), pollPauseMs (juce::jmax (0, pause))
{
}

XPelmorSerialDialogue::~XPelmorSerialDialogue()
{
    Xclose();
}

void XPelmorSerialDialogue::Xclose()
{
    if (output != nullptr && port != nullptr)
    {
        const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) xPelmorSerialDialogueDrainMs;

        while (output->XgetPendingBytes() > 0 && port->XisOpen() && juce::Time::getMillisecondCounter() < until)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    // Streams before the port: their threads use its line.
    input.reset();
    output.reset();
    port.reset();
}

bool XPelmorSerialDialogue::Xreopen (int baudRate)
{
    Xclose();

    // Eight data bits, no parity, one stop bit and no flow control: the line's defaults.
    XSerialPortConfig config;
    config.speed = baudRate;

    auto opened = std::make_unique<XSerialPort> (portPath, config);

    if (! opened->XisOpen())
        return false;

    port = std::move (opened);
    output = std::make_unique<XSerialPortOutputStream> (port.get());
    input = std::make_unique<XSerialPortInputStream> (port.get());
    openedAt.add (baudRate);
    return true;
}

//==============================================================================
bool XPelmorSerialDialogue::XbeginPoll (bool timeOutApplies)
{
    if (sink.abortRequested != nullptr && sink.abortRequested())
    {
        XdropInput();
        xreport (xmessageText (247), usbProgressKept, false);
        failed = true;
    }
    else if (timeOutApplies && timeOut <= 0)
    {
        XdropInput();
        xreport (xmessageText (248), usbProgressKept, false);
        failed = true;
    }
    else if (input != nullptr && input->XisLineLost())
    {
        // Nothing more can come: waiting out the step's time-out would only
        // keep the user looking at the last progress for minutes.
        XdropInput();
        xreport (C_lineLostText, usbProgressKept, false);
        failed = true;
    }

    return ! failed;
}

void XPelmorSerialDialogue::XendPoll()
{
    if (pollPauseMs > 0)
        std::this_thread::sleep_for (std::chrono::milliseconds (pollPauseMs));

    if (timeOut > 0)
        timeOut -= C_pollMs;
}

void XPelmorSerialDialogue::Xpause (int milliseconds) const
{
    const auto scaled = (juce::int64) milliseconds * pollPauseMs / C_pollMs;

    if (scaled > 0)
        std::this_thread::sleep_for (std::chrono::milliseconds (scaled));
}

void XPelmorSerialDialogue::XreadAvailable()
{
    if (input == nullptr)
        return;

    const auto held = input->getTotalLength();

    if (held > 0 && buffer.XgetFreeRoom() > 0)
    {
        const int got = input->read (buffer.XgetFreeSpace(), (int) juce::jmin<juce::int64> (held, buffer.XgetFreeRoom()));
        buffer.XcommitAppended (got);
    }
}

void XPelmorSerialDialogue::XdropInput()
{
    // Called before every block: the discard buffer is made only when there is input to drop.
    if (input != nullptr && input->getTotalLength() > 0)
    {
        juce::HeapBlock<juce::uint8> discard (XSerialConsoleBuffer::C_capacity);

        while (input->getTotalLength() > 0 && input->read (discard.get(), XSerialConsoleBuffer::C_capacity) > 0)
        {
        }
    }

    buffer.Xclear();
}

void XPelmorSerialDialogue::Xwrite (const void* bytes, size_t count)
{
    if (output != nullptr && count > 0)
        output->write (bytes, count);
}

void XPelmorSerialDialogue::Xwrite (std::initializer_list<juce::uint8> bytes)
{
    Xwrite (bytes.begin(), bytes.size());
}

//==============================================================================
void XPelmorSerialDialogue::Xstatus (const juce::String& text, double progress)
{
    usbProgressKept = progress;
    xreport (text, progress, true);
}

void XPelmorSerialDialogue::xreport (const juce::String& text, double progress, bool letter)
{
    if (text.isNotEmpty())
        lastText = text;

    if (sink.status)
        sink.status (text, progress, letter);
}

bool XPelmorSerialDialogue::Xfail (const juce::String& text)
{
    // No pending byte matters any more: the line goes at once.
    input.reset();
    output.reset();
    port.reset();
    xreport (text, 0.0, false);

    // The user reads why on the dialog; whoever looks into the log later
    // finds it there too, with the port it happened on.
    XLogger::Xlog (XLOG_ERROR, "XPelmorSerialDialogue::Xfail: the USB firmware procedure on " + portPath + " failed: " + lastText);

    if (sink.outcome)
        sink.outcome (false);

    return false;
}

bool XPelmorSerialDialogue::Xsucceed (const juce::String& text, double progress)
{
    Xclose();
    xreport (text, progress, false);

    if (sink.outcome)
        sink.outcome (true);

    return true;
}

juce::String XPelmorSerialDialogue::xmessageText (int row) const
{
    return sink.messageText != nullptr ? sink.messageText (row) : juce::String();
}
