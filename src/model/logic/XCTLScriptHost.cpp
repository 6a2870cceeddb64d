#include "XCTLScriptHost.h"

namespace
{
    XCTLScriptHost::Maker& installedMaker()
    {
        static XCTLScriptHost::Maker maker;
        return maker;
    }
}

void XCTLScriptHost::XinstallMaker (Maker maker)
{
    installedMaker() = std::move (maker);
}

std::unique_ptr<XCTLScriptHost> XCTLScriptHost::Xmake()
{
    auto& maker = installedMaker();
    return maker ? maker() : nullptr;
}
