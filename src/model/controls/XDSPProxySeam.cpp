#include "XDSPProxySeam.h"

std::atomic<bool> XDSPProxyHandle::C_needDSPProxyCleanup { false };

namespace
{
    XDSPProxySeam*& installedSeam() noexcept
    {
        static XDSPProxySeam* seam = nullptr;
        return seam;
    }
}

void XDSPProxySeam::XsetSeam (XDSPProxySeam* seam) noexcept
{
    installedSeam() = seam;
}

XDSPProxySeam* XDSPProxySeam::XgetSeam() noexcept
{
    return installedSeam();
}
