// The typed attributes of devices driven by a generic protocol or a Lua
// driver ("DEV_ATTR") and the key attributes of their parameters
// ("GENERIC_CONTROL" with "KEY_ATTR" and "DEV_ATTR" children), as projects
// and protocol definitions hold them, and saved again.
//
// Input: an XML document. Every "GENERIC_CONTROL" child of its root is read as
// a parameter identifier; the root's own "DEV_ATTR" children as the device
// attributes of a device.

#include "XFuzzTarget.h"

#include <base/parameters/XDSPGenericParameterID.h>

namespace
{
    void readEveryValue (const XGenericAttributeBuffer& attributes)
    {
        for (int i = 0; i < attributes.count; ++i)
            attributes.XgetValueText (i);
    }
}

KAVREL_FUZZ_TARGET (GenericAttributes)
{
    XFuzzScope scope;
    const auto root = XfuzzParseXml (data, size);

    if (root == nullptr)
        return 0;

    juce::MemoryOutputStream saved;
    saved << "<SAVED>";

    XDeviceGenericParameterID device;
    device.XloadDeviceParamXMLAttribute (root.get());
    readEveryValue (device.deviceAttributes);
    XfuzzCheck (device.XupdateDeviceParamXML (&saved), "writing device attributes to memory failed");

    for (auto* child : root->getChildWithTagNameIterator (XDSPGenericParameterID::C_elementName))
    {
        XDSPGenericParameterID parameter;

        if (! parameter.XloadDSPParamXML (child))
            continue;

        parameter.XregenerateProxyKey();
        parameter.XgenerateParamKey();
        readEveryValue (parameter.keyAttributes);
        readEveryValue (parameter.deviceAttributes);

        parameter.XconvertUIRawToUIString (parameter.dspMax);
        parameter.XconvertUIDoubleToUIRaw (1.5);
        parameter.XconvertDSPRawToUIString (100, 0, parameter.dspMin);

        XDSPGenericParameterID copy;
        copy.XcopyFromIDObject (&parameter);
        XfuzzCheck (copy.XisTheSame (&parameter), "a copied identifier is not the same as its original");

        XfuzzCheck (parameter.XupdateDSPParamXML (&saved), "writing a parameter identifier to memory failed");
    }

    saved << "</SAVED>";
    XfuzzCheckReadsBack (saved, "generic attributes are saved as text that does not read back");
    return 0;
}
