#include "XDeviceSeam.h"

namespace
{
    XDeviceSeam* installedSeam = nullptr;
}

void XDeviceSeam::XsetSeam (XDeviceSeam* seam) noexcept
{
    installedSeam = seam;
}

XDeviceSeam* XDeviceSeam::XgetSeam() noexcept
{
    return installedSeam;
}
