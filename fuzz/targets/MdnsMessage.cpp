// Multicast DNS datagrams as the Dante querier reads them off the link:
// header counts, questions, records, compressed names in owners and in PTR and
// SRV data. Checked: a message read whole holds only names of well-formed
// labels within 255 bytes, whose text reads back to the same wire form, and an
// SRV's data is its six bytes and such a name.
//
// Input: the datagram.

#include "XFuzzTarget.h"

#include <dante/kit/dnssd/XMdnsMessage.h>

namespace
{
    bool mdnsFuzzWellFormed (const std::string& wire)
    {
        std::size_t at = 0;

        while (at < wire.size())
        {
            const auto length = (std::size_t) (std::uint8_t) wire[at];

            if (length == 0)
                return at + 1 == wire.size();

            if (length > 63)
                return false;

            at += 1 + length;
        }

        return false;
    }

    void mdnsFuzzCheckName (const std::string& wire)
    {
        XfuzzCheck (wire.size() <= 255 && mdnsFuzzWellFormed (wire), "a name is labels within 255 bytes");
        std::string again;
        XfuzzCheck (XmdnsNameFromText (XmdnsNameText (wire).c_str(), again) && again == wire,
                    "a name's text reads back to the same name");
    }
}

KAVREL_FUZZ_TARGET (MdnsMessage)
{
    XMdnsMessage message;

    if (XmdnsDecode (data, size, message) != nullptr)
        return 0;

    for (const auto& q : message.questions)
        mdnsFuzzCheckName (q.name);

    for (const auto& r : message.records)
    {
        mdnsFuzzCheckName (r.name);

        if (r.type == XMdnsTypePTR)
            mdnsFuzzCheckName (r.data);
        else if (r.type == XMdnsTypeSRV)
        {
            XfuzzCheck (r.data.size() > 6, "an SRV holds its host");
            mdnsFuzzCheckName (r.data.substr (6));
        }
    }

    XfuzzCheck (XmdnsFirstLabel (message.records.empty() ? std::string() : message.records[0].name).size() <= 63,
                "a first label is a label");
    return 0;
}
