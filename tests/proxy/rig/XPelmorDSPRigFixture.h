#pragma once

#include "XRigSupport.h"
#include <XScopedShippedCatalogue.h>

#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <XPelmorProxyTestSupport.h>
#include <optional>

//==============================================================================
/**
    The shipped libraries and the started service for proxies of the DSP
    family that a test makes itself (no manager) for devsim's device 1, with
    that device's request log.
*/
class XPelmorDSPRigFixture : public XPelmorRigTest
{
protected:
    /** The embedded libraries, loaded once for the suite. */
    std::optional<XScopedShippedCatalogue> catalogue;

    static constexpr int C_device = 1;

    void SetUp() override
    {
        XPelmorRigTest::SetUp();
        catalogue.emplace (XScopedShippedCatalogue::everyEmbeddedDocument());
        ASSERT_TRUE (catalogue->loaded);
        XPelmorDSPDeviceProxy::C_onlineRetryPauseMs = 20;
        XPelmorDeviceProxy::C_pelmorDeviceProxyMode = 1;
    }

    void TearDown() override
    {
        // The pool's jobs use the service's clients and the service's
        // threads call into the managers: the pool ends first, then the
        // service, then the managers; the DSP proxy manager the proxies
        // made must not outlive the services.
        XProxyProcessorPool::XdeleteInstance();
        service->XstopService();
        service->XstopClient();
        XProxyProcessorPool::XdeleteInstance();
        XDSPProxyManager::XdeleteInstance();
        catalogue.reset();
        XPelmorDeviceProxy::C_pelmorDeviceProxyMode = 0;
        XPelmorRigTest::TearDown();
    }

    /** The device's control requests since the last clearLog, "word target" each. */
    std::vector<std::string> requests()
    {
        std::vector<std::string> entries;
        const auto text = devsim.pelmor ("log " + std::to_string (C_device));

        for (size_t start = 0, end = 0; (end = text.find (';', start)) != std::string::npos; start = end + 1)
            entries.push_back (text.substr (start, end - start));

        return entries;
    }

    /** How many of those hold part. */
    int logged (const std::string& part)
    {
        int n = 0;

        for (auto& entry : requests())
            n += entry.find (part) != std::string::npos ? 1 : 0;

        return n;
    }

    void clearLog()  { devsim.pelmor ("clearlog " + std::to_string (C_device)); }

    const juce::uint64 id = XDevsim::deviceID (C_device);
};
