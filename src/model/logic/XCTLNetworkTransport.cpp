#include "XCTLNetworkTransport.h"

#include <atomic>

namespace
{
    std::atomic<XCTLNetworkTransport*> installedTransport { nullptr };
}

XCTLNetworkTransport* XCTLNetworkTransport::XgetTransport() noexcept
{
    return installedTransport.load();
}

void XCTLNetworkTransport::XsetTransport (XCTLNetworkTransport* transport) noexcept
{
    installedTransport.store (transport);
}
