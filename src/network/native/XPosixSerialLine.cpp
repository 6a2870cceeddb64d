#include "XPosixSerialLine.h"

#include <base/core/XLogger.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace
{
    bool speedConstant (int speed, speed_t& constant) noexcept
    {
        switch (speed)
        {
            case 1200:    constant = B1200;    return true;
            case 2400:    constant = B2400;    return true;
            case 4800:    constant = B4800;    return true;
            case 9600:    constant = B9600;    return true;
            case 19200:   constant = B19200;   return true;
            case 38400:   constant = B38400;   return true;
            case 57600:   constant = B57600;   return true;
            case 115200:  constant = B115200;  return true;
            case 230400:  constant = B230400;  return true;
            case 460800:  constant = B460800;  return true;
            case 921600:  constant = B921600;  return true;
            default:      return false;
        }
    }

    tcflag_t dataBitsFlag (int bits) noexcept
    {
        switch (bits)
        {
            case 6:  return CS6;
            case 7:  return CS7;
            case 8:  return CS8;
            default: return CS5;
        }
    }

    juce::String systemError()
    {
        return juce::String (std::strerror (errno));
    }

    void setReadTimeout (termios& settings) noexcept
    {
        settings.c_cc[VMIN] = 0;
        settings.c_cc[VTIME] = 5;
    }

    /** poll() for one event, EINTR counting as no event. */
    int waitFor (int descriptor, short event, int waitMs) noexcept
    {
        pollfd p { descriptor, event, 0 };
        const int ready = ::poll (&p, 1, waitMs);

        if (ready < 0)
            return errno == EINTR ? 0 : -1;

        if (ready == 0)
            return 0;

        return (p.revents & event) != 0 ? 1 : -1;
    }
}

XPosixSerialLine::XPosixSerialLine (const juce::String& devicePath, const XSerialPortConfig& config)
{
    const int fd = ::open (devicePath.toRawUTF8(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
    {
        const auto error = systemError();
        XLogger::Xlog (XLOG_ERROR, "XSerialPort::XSerialPort: cannot open " + devicePath + ": " + error);
        return;
    }

    termios settings {};

    // TIOCEXCL does not hold back a process with administrator rights; the
    // advisory lock does, for every program that asks for it as this one does.
    if (::flock (fd, LOCK_EX | LOCK_NB) != 0)
    {
        const auto error = systemError();
        XLogger::Xlog (XLOG_ERROR, "XSerialPort::XSerialPort: " + devicePath + " is in use: " + error);
        ::close (fd);
        return;
    }

    if (::ioctl (fd, TIOCEXCL) != 0 || ::tcgetattr (fd, &settings) != 0)
    {
        const auto error = systemError();
        XLogger::Xlog (XLOG_ERROR, "XSerialPort::XSerialPort: " + devicePath + " is not a serial line for exclusive use: "
                                     + error);
        ::close (fd);
        return;
    }

    ::cfmakeraw (&settings);
    setReadTimeout (settings);

    if (::tcsetattr (fd, TCSANOW, &settings) != 0)
    {
        const auto error = systemError();
        XLogger::Xlog (XLOG_ERROR, "XSerialPort::XSerialPort: cannot make " + devicePath + " raw: " + error);
        ::close (fd);
        return;
    }

    descriptor = fd;
    xapplyConfig (devicePath, config);
}

void XPosixSerialLine::xapplyConfig (const juce::String& devicePath, const XSerialPortConfig& config)
{
    speed_t speed = B0;
    termios settings {};
    settings.c_cflag = CREAD | CLOCAL | dataBitsFlag (config.dataBits);

    switch (config.parity)
    {
        case 0:  break;
        case 1:  settings.c_cflag |= PARENB | PARODD; break;
        case 2:  settings.c_cflag |= PARENB; break;
        default:
            XLogger::Xlog (XLOG_ERROR, "XSerialPort::XSerialPort: parity " + juce::String (config.parity)
                                         + " is not supported on " + devicePath);
            return;
    }

    switch (config.stopBits)
    {
        case 0:  break;
        case 2:  settings.c_cflag |= CSTOPB; break;
        default:
            XLogger::Xlog (XLOG_ERROR, "XSerialPort::XSerialPort: stop bits " + juce::String (config.stopBits)
                                         + " are not supported on " + devicePath);
            return;
    }

    if (! speedConstant (config.speed, speed))
    {
        XLogger::Xlog (XLOG_ERROR, "XSerialPort::XSerialPort: speed " + juce::String (config.speed)
                                     + " is not supported on " + devicePath);
        return;
    }

    if (config.flowControl == XSerialPortConfig::FLOW_CONTROL_HARDWARE)
        settings.c_cflag |= CRTSCTS;
    else if (config.flowControl == XSerialPortConfig::FLOW_CONTROL_SOFTWARE)
        settings.c_iflag |= IXON | IXOFF;

    ::cfsetispeed (&settings, speed);
    ::cfsetospeed (&settings, speed);
    setReadTimeout (settings);

    if (::tcsetattr (descriptor.load(), TCSANOW, &settings) != 0)
    {
        const auto error = systemError();
        XLogger::Xlog (XLOG_ERROR, "XSerialPort::XSerialPort: cannot configure " + devicePath + ": " + error);
    }
}

XPosixSerialLine::~XPosixSerialLine()
{
    const int fd = descriptor.exchange (-1);

    if (fd != -1)
    {
        // The line may stay open at the far end (a pseudo-terminal's other
        // side): without this the next open of the port would be refused.
        ::ioctl (fd, TIOCNXCL);
        ::close (fd);
    }
}

int XPosixSerialLine::XreadByte (unsigned char& byte)
{
    const int fd = descriptor.load();

    if (fd == -1)
        return -1;

    const int ready = waitFor (fd, POLLIN, C_readWaitMs);

    if (ready <= 0)
        return ready;

    const auto got = ::read (fd, &byte, 1);

    if (got == 1)
        return 1;

    // Readable but empty: the other end hung up.
    return (got < 0 && (errno == EAGAIN || errno == EINTR)) ? 0 : -1;
}

int XPosixSerialLine::Xwrite (const void* data, int count)
{
    const int fd = descriptor.load();

    if (fd == -1)
        return -1;

    if (count <= 0)
        return 0;

    const int ready = waitFor (fd, POLLOUT, C_writeWaitMs);

    if (ready <= 0)
        return ready;

    const auto written = ::write (fd, data, (size_t) count);

    if (written >= 0)
        return (int) written;

    return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
}
