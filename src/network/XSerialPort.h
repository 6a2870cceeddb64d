#pragma once

#include <juce_core/juce_core.h>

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
/**
    The serial ports of the computer, as the USB recovery offers them.

    Any thread; the lister is installed before use and not changed while the
    ports are being listed.
*/
class XSerialPort
{
public:
    /** The ports now present: display name as key, device path as value, in the
        order of the lister in use. */
    static juce::StringPairArray getSerialPortPaths();

    /** Makes lister (not owned) answer getSerialPortPaths from now on; null
        restores the operating system's lister. */
    static void XsetLister (XSerialPortLister* lister) noexcept;

    XSerialPort() = delete;
};
