#pragma once

#include <network/serial/XSerialPort.h>

//==============================================================================
/**
    Linux serial ports: every "ttyUSB*" and "ttyACM*" entry of the device
    folder is a port. Its display name is the name of the entry of the by-id
    folder that links to it (the name carries maker and serial number), or the
    port's own file name when there is none. Ports are listed in name order.

    Entries of the same names in the link folder (links to serial devices or
    pseudo-terminals, such as a simulated boot loader's) are listed too, by
    their own names. The folders are "/dev/serial/by-id", "/dev" and the
    settings' serial-port folder in the application; tests give folders of
    their own.
*/
class XLinuxSerialPortLister : public XSerialPortLister
{
public:
    XLinuxSerialPortLister (juce::File byIdFolder = juce::File ("/dev/serial/by-id"),
                            juce::File deviceFolder = juce::File ("/dev"),
                            juce::File linkFolder = {});

    juce::StringPairArray XlistPorts() override;

private:
    juce::File byId, devices, links;
};
