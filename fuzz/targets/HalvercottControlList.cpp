// What a Halvercott DSP answers for its control list: a JSON array of modules,
// each with "mod_name" and "ctrlList" (controls with "ctrl_name" and a
// hexadecimal "size"). Checked: any body parses (through the HTTP client's
// own reader) or is refused without a crash, and no control yields more DSP
// proxies than the cap allows.

#include "XFuzzTarget.h"

#include <base/identities/XHalvercottDeviceID.h>
#include <network/http/XHTTPBody.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/halvercott/XHalvercottDSPDeviceProxy.h>

KAVREL_FUZZ_TARGET (HalvercottControlList)
{
    XFuzzScope scope;
    // The body is read as the HTTP client reads every reply.
    const auto body = XHTTPBody::XtextUpToZero (data, size);
    juce::var list;

    if (! XHTTPBody::XparseJSONReply (body, list))
        return 0;

    auto* identity = new XHalvercottDeviceID();
    identity->deviceID = 0x4800000000F1ull;

    {
        XHalvercottDSPDeviceProxy proxy (identity);
        proxy.XinterpretDSPControlList (list);

        int controls = 0;

        if (list.isArray())
            for (auto& module : *list.getArray())
                if (auto* array = module.getProperty ("ctrlList", juce::var()).getArray())
                    controls += array->size();

        XfuzzCheck (proxy.XgetNumHeldDSPProxies() <= controls * XHalvercottDSPDeviceProxy::C_maxControlValues,
                    "more proxies than the controls allow");
    }

    XDSPProxyManager::XdeleteInstance();
    return 0;
}
