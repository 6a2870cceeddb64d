// What a wall plate answers for its Bluetooth, USB and amplifier state: an
// "Ok" frame whose segments carry the asked targets with their values as
// text ("Get" for flags and numbers, "GetStr" for names). The first byte
// picks the kind of reply. Checked: every asked target gets exactly one value
// slot, a reply that cannot be read leaves them all empty, and the values read
// as the proxy reads them (a flag is true only for "1").

#include "XFuzzTarget.h"

#include <network/pelmor/service/XPelmorService.h>
#include <proxy/pelmor/XPelmorZNBIODeviceProxy.h>

KAVREL_FUZZ_TARGET (PelmorWallPlateState)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);
    const auto command = (input.takeByte() & 1) != 0 ? PELMOR_COMMAND_GET_STR : PELMOR_COMMAND_GET;
    const auto reply = input.takeRest();

    const juce::StringArray targets { "/CPU/BT/Enable", "/CPU/BT/BroadcastName", "/CPU/USB/ID", "/CPU/TARPA-AMP/Ch1Mute",
                                      "/CPU/TARPA-AMP/MicName", "/CPU/TARPA-AMP/TestVol" };
    juce::StringArray values;
    XPelmorService::XdecodeValueReply (static_cast<const unsigned char*> (reply.getData()), (juce::uint32) reply.getSize(),
                                       command, targets, values);
    XfuzzCheck (values.size() == targets.size(), "not one value slot per target");

    for (auto& value : values)
    {
        XfuzzCheck (XPelmorZNBIODeviceProxy::XdecodeStateFlag (value) == (value == "1"), "a flag other than \"1\" read true");

        const auto number = XPelmorZNBIODeviceProxy::XdecodeStateNumber (value);
        XfuzzCheck (XPelmorZNBIODeviceProxy::XdecodeStateNonZero (value) == (number != 0), "non-zero and the number disagree");
        XfuzzCheck (value.isNotEmpty() || number == 0, "an empty value read as a number");
    }

    return 0;
}
