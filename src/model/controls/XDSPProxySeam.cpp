#include "XDSPProxySeam.h"

std::atomic<bool> XDSPProxyHandle::C_needDSPProxyCleanup { false };

namespace
{
    XDSPProxySeam*& dspProxySeamInstalledSeam() noexcept
    {
        static XDSPProxySeam* seam = nullptr;
        return seam;
    }
}

void XDSPProxySeam::XsetSeam (XDSPProxySeam* seam) noexcept
{
    dspProxySeamInstalledSeam() = seam;
}

XDSPProxySeam* XDSPProxySeam::XgetSeam() noexcept
{
    return dspProxySeamInstalledSeam();
}
