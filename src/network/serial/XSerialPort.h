#pragma once

#include <juce_core/juce_core.h>

#include <memory>

//==============================================================================
/**
    Lists the computer's serial ports. The operating system is reached through
    an XSerialPortLister, so tests can point the listing at folders of their own.
*/
class XSerialPortLister
{
public:
    virtual ~XSerialPortLister() = default;

    /** The ports now present: display name as key, device path as value. */
    virtual juce::StringPairArray XlistPorts() = 0;
};

//==============================================================================
/** The line settings a serial port is opened with. */
struct XSerialPortConfig
{
    enum SerialPortFlowControl : int
    {
        FLOW_CONTROL_NONE     = 0,
        FLOW_CONTROL_HARDWARE = 1,   ///< RTS/CTS
        FLOW_CONTROL_SOFTWARE = 2    ///< XON/XOFF
    };

    int speed = 57600;                                 ///< bits per second
    int dataBits = 8;                                  ///< 6, 7 or 8; any other value gives 5
    int parity = 0;                                    ///< 0 none, 1 odd, 2 even; 3 and 4 are not supported
    int stopBits = 0;                                  ///< 0 one, 2 two; 1 is not supported
    SerialPortFlowControl flowControl = FLOW_CONTROL_NONE;
};

//==============================================================================
/**
    The byte transport under an open serial port, as the port streams use it.
    The operating system's line lives in native/; tests may wrap it or put a
    fake in its place.

    XreadByte is called by one thread and Xwrite by another, at the same time.
*/
class XSerialLine
{
public:
    virtual ~XSerialLine() = default;

    /** True while the line is open. */
    virtual bool XisOpen() const = 0;

    /** Waits at most C_readWaitMs for one byte: 1 when byte was read, 0 when
        none came, -1 on a line error (which may come back at once). */
    virtual int XreadByte (unsigned char& byte) = 0;

    /** Writes at most count bytes, waiting at most C_writeWaitMs for the line to
        take any: the number written, 0 when it took none, -1 on a line error. */
    virtual int Xwrite (const void* data, int count) = 0;

    static constexpr int C_readWaitMs = 500;
    static constexpr int C_writeWaitMs = 100;
};

//==============================================================================
/**
    A serial line of the computer (a device's USB serial adapter), opened in raw
    mode with the configured speed and framing, and the list of the computer's
    serial ports.

    The owner opens the port, creates an XSerialPortOutputStream and then an
    XSerialPortInputStream on it, and deletes both streams before the port.

    Construction and destruction on the owner's thread; the streams' threads use
    the line meanwhile. getSerialPortPaths and XsetLister: any thread, the lister
    being installed before use and not changed while ports are listed.
*/
class XSerialPort
{
public:
    /** Opens devicePath for exclusive use with config. A port that cannot be
        opened is logged and stays closed (XisOpen false). */
    XSerialPort (const juce::String& devicePath, const XSerialPortConfig& config);

    /** A port over a line made elsewhere (for tests: a fake or a wrapped line). */
    explicit XSerialPort (std::unique_ptr<XSerialLine> line, const juce::String& devicePath = {});

    /** Closes the line. The streams on it must be gone by now. */
    ~XSerialPort();

    bool XisOpen() const;

    /** The line; never null. */
    XSerialLine& XgetLine() const noexcept   { return *line; }

    const juce::String& XgetDevicePath() const noexcept   { return devicePath; }

    //==============================================================================
    /** The ports now present: display name as key, device path as value, in the
        order of the lister in use. */
    static juce::StringPairArray getSerialPortPaths();

    /** Makes lister (not owned) answer getSerialPortPaths from now on; null
        restores the operating system's lister. */
    static void XsetLister (XSerialPortLister* lister) noexcept;

private:
    juce::String devicePath;
    std::unique_ptr<XSerialLine> line;

    JUCE_DECLARE_NON_COPYABLE (XSerialPort)
};
