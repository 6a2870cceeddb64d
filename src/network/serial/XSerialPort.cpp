#include "XSerialPort.h"

#include <network/native/XLinuxSerialPortLister.h>
#include <base/settings/XSerialPortFolderSetting.h>
#include <base/settings/XSystemSetting.h>
#include <network/native/XPosixSerialLine.h>

#include <atomic>

namespace
{
    std::atomic<XSerialPortLister*> installedLister { nullptr };

    /** Stands in for a line that was never given: closed for good. */
    struct XClosedSerialLine : public XSerialLine
    {
        bool XisOpen() const override                  { return false; }
        int XreadByte (unsigned char&) override        { return -1; }
        int Xwrite (const void*, int) override         { return -1; }
    };
}

XSerialPort::XSerialPort (const juce::String& path, const XSerialPortConfig& config)
    : devicePath (path), line (std::make_unique<XPosixSerialLine> (path, config))
{
}

XSerialPort::XSerialPort (std::unique_ptr<XSerialLine> serialLine, const juce::String& path)
    : devicePath (path), line (std::move (serialLine))
{
    if (line == nullptr)
        line = std::make_unique<XClosedSerialLine>();
}

XSerialPort::~XSerialPort() = default;

bool XSerialPort::XisOpen() const
{
    return line->XisOpen();
}

juce::StringPairArray XSerialPort::getSerialPortPaths()
{
    if (auto* lister = installedLister.load())
        return lister->XlistPorts();

    XLinuxSerialPortLister system ({ "/dev/serial/by-id" }, { "/dev" }, XSerialPortFolderSetting::XgetFolder (XSystemSetting::XgetSettings().dataFolder));
    return system.XlistPorts();
}

void XSerialPort::XsetLister (XSerialPortLister* lister) noexcept
{
    installedLister = lister;
}
