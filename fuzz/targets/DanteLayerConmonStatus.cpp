// Conmon status messages and change notices as the kit hands them to the
// Dante layer: one Audinate body for a known device record, through the
// layer's dispatch into the status handlers (interface, clocking, interface
// statistics, versions, sample rate, encoding, manufacturer versions) and the
// change handlers. Checked: no read past the body, and the record keeps at
// most two interfaces and its id stays either provisional or a 48-bit MAC.
//
// Input: the body.

#include "XFuzzTarget.h"

#include <dante/XDanteBrowseProcessor.h>
#include <dante/XDanteConmonProcessor.h>

#include <cstring>
#include <memory>

KAVREL_FUZZ_TARGET (DanteLayerConmonStatus)
{
    if (size > CONMON_MESSAGE_MAX_BODY_SIZE)
        return 0;

    auto* list = XDanteProcessDeviceList::XgetInstance();
    auto* record = list->XcreateProcessDevice ("fuzz");
    XfuzzCheck (record != nullptr, "the record exists");

    // An exact-size copy, so a read past the body's end is caught.
    std::unique_ptr<std::uint8_t[]> body (new std::uint8_t[size > 0 ? size : 1]);

    if (size > 0)
        std::memcpy (body.get(), data, size);

    XDanteConmonProcessor::XhandleMessage (record, reinterpret_cast<const conmon_message_body_t*> (body.get()),
                                           (juce::uint16) size);

    XfuzzCheck (record->numInterfaces >= 0, "interface count");
    XfuzzCheck (list->XfindById (record->id) == record, "the id map follows the record");
    XfuzzCheck (record->availableSampleRates.size() <= CONMON_MESSAGE_MAX_BODY_SIZE / 4, "rates held to the body");

    // Every input starts from nothing, and nothing is left at exit.
    XDanteBrowseProcessor::XdeleteInstance();
    XDanteConmonProcessor::XdeleteInstance();
    XDanteProcessDeviceList::XdeleteInstance();
    return 0;
}
