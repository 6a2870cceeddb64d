#pragma once

#include "XSerialConsoleBuffer.h"

#include <network/serial/XSerialPort.h>

#include <atomic>
#include <functional>
#include <memory>

class XSerialPortInputStream;
class XSerialPortOutputStream;

//==============================================================================
/**
    One dialogue with a Pelmor-line boot loader's serial console: the line it
    owns from its first open to its end, the receive buffer, the time-out and
    the poll loop's bookkeeping, and the way status and outcome are reported.

    The dialogue reports through its sink: a status text with a progress
    (letter "l" when asked), and the final letter ("m" success, "n" failure).
    Every ending closes the line.

    Time is counted in polls: a poll takes pollPauseMs of sleep but counts
    C_pollMs against a time-out, and the console's fixed pauses shrink in the
    same ratio, so a test may run the whole dialogue at a 1 ms pause.

    One pool thread runs it; only the abort flag is written by another thread.
*/
class XPelmorSerialDialogue
{
public:
    struct XSink
    {
        /** A new status text (empty: keep the text) and progress; letter: also send "l". */
        std::function<void (const juce::String& text, double progress, bool letter)> status;
        /** The final letter: true "m", false "n". */
        std::function<void (bool success)> outcome;
        /** The user's abort request, asked once per poll; may be null. */
        std::function<bool()> abortRequested;
        /** The text of a message-table row; may be null (empty texts). */
        std::function<juce::String (int row)> messageText;
    };

    XPelmorSerialDialogue (const juce::String& portPath, XSink sink, int pollPauseMs);

    /** Closes the line if it is still open. */
    ~XPelmorSerialDialogue();

    //==============================================================================
    /** Closes any open line (waiting for written bytes to leave first) and
        opens it again at baudRate, 8N1 without flow control. False when it does
        not open (the line then stays closed). */
    bool Xreopen (int baudRate);

    /** Waits for written bytes to leave, then deletes streams and port. */
    void Xclose();

    bool XisOpen() const noexcept   { return port != nullptr; }

    //==============================================================================
    /** Steps 1-3 of a poll: false when the dialogue must end now (abort: status
        247; time-out when applies: status 248; a line that has gone:
        C_lineLostText; the failed flag). */
    bool XbeginPoll (bool timeOutApplies);

    /** Step 5 of a poll: the pause, then the time-out counted down. */
    void XendPoll();

    /** A pause of the console's own, in the poll ratio. */
    void Xpause (int milliseconds) const;

    /** Takes what the input stream holds into the receive buffer. */
    void XreadAvailable();

    /** Empties the input stream and the receive buffer. */
    void XdropInput();

    /** Hands bytes to the output stream (sent in order from its thread). */
    void Xwrite (const void* bytes, size_t count);
    void Xwrite (std::initializer_list<juce::uint8> bytes);

    //==============================================================================
    /** Status text and progress with "l". */
    void Xstatus (const juce::String& text, double progress);

    /** Ends with a failure: status text (when not empty) stays, progress 0, line
        closed, "n"; false. */
    bool Xfail (const juce::String& text = {});

    /** Ends with success: status, progress, line closed, "m"; true. */
    bool Xsucceed (const juce::String& text, double progress);

    //==============================================================================
    /** What the console sent that the procedure has not consumed yet. */
    XSerialConsoleBuffer& XgetBuffer() noexcept    { return buffer; }

    /** The procedure's own step; the dialogue only keeps it. */
    int XgetState() const noexcept                 { return state; }
    void XsetState (int step) noexcept             { state = step; }

    /** Milliseconds left of the step's time-out; counted down C_pollMs a poll. */
    int XgetTimeOut() const noexcept               { return timeOut; }
    void XsetTimeOut (int milliseconds) noexcept   { timeOut = milliseconds; }

    /** True once a poll found the dialogue must end. */
    bool XhasFailed() const noexcept               { return failed; }

    static constexpr int C_pollMs = 20;

    /** The status when the line failed for good mid-dialogue. No table row
        says this; the text stays English in every language. */
    static constexpr const char* C_lineLostText =
        "Upgrade failure: the serial line to the device closed (cable pulled out or port closed).";
    static constexpr int C_defaultPollPauseMs = 20;

    /** The ratio-scaled pause the whole procedure takes, in milliseconds. */
    int XgetPollPauseMs() const noexcept   { return pollPauseMs; }

    /** The bauds the line was opened at, in order (for logs and tests). */
    const juce::Array<int>& XgetOpenedBauds() const noexcept   { return openedAt; }

private:
    /** Hands text on to the sink and keeps it, unless empty, for the log
        line of a failure. */
    void xreport (const juce::String& text, double progress, bool letter);
    juce::String xmessageText (int row) const;

    XSerialConsoleBuffer buffer;
    int state = 0;
    int timeOut = 0;
    bool failed = false;
    juce::Array<int> openedAt;

    juce::String portPath;
    juce::String lastText;      ///< the last status told, the reason a failure logs
    XSink sink;
    int pollPauseMs;
    double usbProgressKept = 0.0;
    std::unique_ptr<XSerialPort> port;
    std::unique_ptr<XSerialPortOutputStream> output;
    std::unique_ptr<XSerialPortInputStream> input;

    JUCE_DECLARE_NON_COPYABLE (XPelmorSerialDialogue)
};
