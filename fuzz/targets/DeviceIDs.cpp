// Device identities as the device list and the system device file hold them
// ("DEVICE", "DEVICE_PELMOR", "DEVICE_OSTREVIN", "DEVICE_DANTE",
// "DEVICE_QB770", "DEVICE_HALVERCOTT"), compared, copied and saved again.
//
// Input: an XML document; each child of its root is read by its tag.

#include "XFuzzTarget.h"

#include <base/identities/XDanteDeviceID.h>
#include <base/identities/XHalvercottDeviceID.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/identities/XQB770DeviceID.h>

#include <memory>

namespace
{
    std::unique_ptr<XDeviceID> makeIdentity (const juce::String& tag)
    {
        if (tag.equalsIgnoreCase (XPelmorDeviceID::C_elementTag))      return std::make_unique<XPelmorDeviceID>();
        if (tag.equalsIgnoreCase (XOstrevinDeviceID::C_elementTag))    return std::make_unique<XOstrevinDeviceID>();
        if (tag.equalsIgnoreCase (XDanteDeviceID::C_elementTag))       return std::make_unique<XDanteDeviceID>();
        if (tag.equalsIgnoreCase (XQB770DeviceID::C_elementTag))       return std::make_unique<XQB770DeviceID>();
        if (tag.equalsIgnoreCase (XHalvercottDeviceID::C_elementTag))  return std::make_unique<XHalvercottDeviceID>();
        if (tag.equalsIgnoreCase (XDeviceID::C_elementTag))            return std::make_unique<XDeviceID>();
        return {};
    }
}

KAVREL_FUZZ_TARGET (DeviceIDs)
{
    XFuzzScope scope;
    const auto root = XfuzzParseXml (data, size);

    if (root == nullptr)
        return 0;

    juce::MemoryOutputStream saved;
    saved << "<SAVED>";

    for (auto* child : root->getChildIterator())
    {
        auto identity = makeIdentity (child->getTagName());

        if (identity == nullptr || ! identity->XloadDeviceIDXML (child))
            continue;

        identity->XgetDeviceVersion();

        if (auto* dante = dynamic_cast<XDanteDeviceID*> (identity.get()))
            for (int i = 0; i < XDanteDeviceID::C_maxInterfaces; ++i)
            {
                dante->XgetDanteDeviceMac (i);
                dante->XgetDanteDeviceIP (i);
            }

        // A proxy keeps its own copy, which must compare equal to what it was copied from.
        auto copy = makeIdentity (child->getTagName());
        copy->XcopyFromIDObject (identity.get(), false);
        XfuzzCheck (copy->XisTheSameID (identity.get()), "a copied identity differs from its original");

        XfuzzCheck (identity->XupdateDeviceIDXML (saved), "writing an identity to memory failed");
    }

    saved << "</SAVED>";
    XfuzzCheckReadsBack (saved, "identities are saved as text that does not read back");
    return 0;
}
