#pragma once

#include <network/serial/XSerialPort.h>

#include <atomic>

//==============================================================================
/**
    A serial device opened through termios: read-write, not as the controlling
    terminal, with exclusive access (TIOCEXCL), raw, with the speed, framing and
    flow control of the configuration. A configuration whose parity, stop bits
    or speed the line cannot take is logged and leaves the line raw at its old
    speed.

    The descriptor stays non-blocking: every read and write first waits for the
    line with poll() for at most the wait the interface allows, so neither the
    reader nor the writer can be held in a system call past its stop request,
    whatever the line or its flow control does.
*/
class XPosixSerialLine : public XSerialLine
{
public:
    XPosixSerialLine (const juce::String& devicePath, const XSerialPortConfig& config);
    ~XPosixSerialLine() override;

    bool XisOpen() const override   { return descriptor.load() != -1; }
    int XreadByte (unsigned char& byte) override;
    int Xwrite (const void* data, int count) override;

    /** The open descriptor, -1 when the line is not open. */
    int XgetDescriptor() const noexcept   { return descriptor.load(); }

private:
    void xapplyConfig (const juce::String& devicePath, const XSerialPortConfig& config);

    std::atomic<int> descriptor { -1 };

    JUCE_DECLARE_NON_COPYABLE (XPosixSerialLine)
};
