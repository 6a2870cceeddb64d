#pragma once

// What the tests of the shipped third-party models share: the libraries and
// services as the program runs them, a message-loop wait on a condition and
// the look-up of a panel control by its description.

#include "XGenericPeer.h"

#include <definitions/library/XDefinitionLibraryManager.h>
#include <model/container/XModelRegistration.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/devices/XBaseDevice.h>
#include <network/services/XGenericDSPService.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/dsp/XProxyDSPSeam.h>
#include <proxy/core/XProxyDeviceSeam.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <XScopedShippedCatalogue.h>

#include <functional>

namespace xthirdparty
{
    /** The libraries as the program loads them at start-up, the generic
        service running with the DSP proxy manager as its listener and both
        seams in place; all undone at the end. */
    struct XShippedProtocolScope
    {
        XShippedProtocolScope()
        {
            XModelRegistration::XregisterClasses();
            loaded = catalogue.loaded;
            service->XstartService();
            service->dspListeners.XaddListener (XDSPProxyManager::XgetInstance());
            XProxyDSPSeam::XinstallSeam();
            XProxyDeviceSeam::XinstallSeam();
        }

        ~XShippedProtocolScope()
        {
            service->dspListeners.XremoveAllListeners();
            service->XstopService();
            XProxyProcessorPool::XdeleteInstance();
            XDSPProxyManager::XdeleteInstance();
        }

        juce::ScopedJuceInitialiser_GUI messageManager;
        /** Loaded once for the suite. */
        XScopedShippedCatalogue catalogue { XScopedShippedCatalogue::everyEmbeddedDocument() };
        XGenericDSPService* service = XGenericDSPService::XgetInstance();
        bool loaded = false;
    };

    inline bool xThirdPartyPumpUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        for (int waited = 0; waited < timeoutMs && ! condition(); waited += 20)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        return condition();
    }

    /** The control of page children described as description; null when there is none. */
    inline XControlBaseComponent* xThirdPartyControl (XBaseDevice& device, const juce::String& description)
    {
        for (auto* page : device.children)
            if (auto* container = dynamic_cast<XBaseContainer*> (page))
                for (auto* child : container->children)
                    if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
                        if (control->description == description)
                            return control;

        return nullptr;
    }

    /** Operate mode: every control of the device's pages goes to its proxies. */
    inline bool xThirdPartyOperate (XBaseDevice& device)
    {
        for (auto* page : device.children)
            if (auto* container = dynamic_cast<XBaseContainer*> (page))
                for (auto* child : container->children)
                    if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
                        if (! control->xremapAllDSPProxyToNewDevice ((juce::int64) device.controlDeviceID,
                                                                     device.XgetGenericControlDeviceParameter()))
                            return false;

        return true;
    }
}

using namespace xthirdparty;
