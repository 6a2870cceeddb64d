#include "XSerialPort.h"

#include "native/XLinuxSerialPortLister.h"

#include <atomic>

namespace
{
    std::atomic<XSerialPortLister*> installedLister { nullptr };
}

juce::StringPairArray XSerialPort::getSerialPortPaths()
{
    if (auto* lister = installedLister.load())
        return lister->XlistPorts();

    XLinuxSerialPortLister system;
    return system.XlistPorts();
}

void XSerialPort::XsetLister (XSerialPortLister* lister) noexcept
{
    installedLister = lister;
}
