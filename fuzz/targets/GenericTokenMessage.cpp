// What a legacy processor in token mode (a protocol marked
// TAMBE_SPECIAL_HANDLE) sends: 0x01, two bytes, then tokens that set the key
// attributes and the value and tell each completed value. The identifier has
// the layout such protocols use: four bytes of object, then four one-byte keys.
//
// Input: the received bytes as they are.

#include "XFuzzTarget.h"

#include <base/parameters/XDSPGenericParameterID.h>
#include <network/services/XGenericDSPService.h>

namespace
{
    /** Checks every value the parser tells against the layout it was given. */
    struct XGenericTokenMessageListener : XGenericDSPServiceListener
    {
        void XDSPGenericDataUpdated (XDSPGenericParameterID* parameter, juce::var& value, bool create) override
        {
            XfuzzCheck (parameter != nullptr, "a value without its parameter");
            XfuzzCheck (! create, "a token value asks for a proxy");
            XfuzzCheck (value.isVoid() || value.isInt(), "a token value that is no integer");
            XfuzzCheck (parameter->keyAttributes.count == 5, "the key layout changed");
            ++told;
        }

        int told = 0;
    };
}

KAVREL_FUZZ_TARGET (GenericTokenMessage)
{
    XFuzzScope scope;

    XDSPGenericParameterID id;
    const unsigned char object[4] = {};
    id.XaddKeyAttr (object, 4);

    for (int i = 0; i < 4; ++i)
        id.keyAttributes.XaddAttr ((unsigned char) 0);

    auto* service = XGenericDSPService::XgetInstance();
    XGenericTokenMessageListener listener;
    service->dspListeners.XaddListener (&listener);
    const int told = service->XparseTokenMessage (&id, data, (unsigned int) size);
    service->dspListeners.XremoveListener (&listener);

    XfuzzCheck (told == listener.told, "the count of values differs from what was told");
    XfuzzCheck (told <= (int) size, "more values than bytes");
    return 0;
}
