#include "XDanteDeviceID.h"

#include "XDeviceIDAttributes.h"
#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

const juce::String XDanteDeviceID::C_elementTag ("DEVICE_DANTE");

namespace
{
    const juce::String manufacturerIDAttribute ("DANTE_MANUFACTURER_ID");
    const juce::String modelIDAttribute ("DANTE_MODEL_ID");
    const juce::String vendorAttribute ("DANTE_VENDOR_NAME");
    const juce::String productTypeAttribute ("DANTE_PRODUCT_TYPE");
    const juce::String productVersionAttribute ("DANTE_PRODUCT_VERSION");
    const juce::String danteDeviceIDModelNameAttribute ("DANTE_MODEL_NAME");
    const juce::String swVersionAttribute ("DANTE_SW_VERSION");
    const juce::String fwVersionAttribute ("DANTE_FW_VERSION");
    const juce::String sampleRateAttribute ("DANTE_SRATE");
    const juce::String encodingAttribute ("DANTE_ENC");
    const juce::String capabilityAttribute ("DANTE_CAP_MASK");
    const juce::String preferredMasterAttribute ("DANTE_CLOCK_PREFERRED_MASTER");
    const juce::String slaveOnlyAttribute ("DANTE_CLOCK_SLAVE_ONLY");
    const juce::String inputsAttribute ("DANTE_NUM_IN");
    const juce::String outputsAttribute ("DANTE_NUM_OUT");
    const juce::String interfacesAttribute ("DANTE_NUM_INTERFACE");
    const juce::String availableRatesAttribute ("DANTE_AVAIL_SRATE");
    const juce::String availableEncodingsAttribute ("DANTE_AVAIL_ENC");

    const juce::String macPrefix ("DANTE_MAC_ADDRESS_");
    const juce::String ipPrefix ("DANTE_IP_ADDRESS_");
    const juce::String subnetPrefix ("DANTE_SUBNET_");
    const juce::String gatewayPrefix ("DANTE_GATEWAY_");
    const juce::String dnsPrefix ("DANTE_DNS_");
    const juce::String dhcpPrefix ("DANTE_DHCP_");

    /** The address attributes of interface n, read into or written from id
        (an XDeviceIDAttributeReader or Writer) in the order they are saved. */
    template <class Attributes, class ID>
    void interfaceAddresses (Attributes& io, ID& id, int n, const juce::String& suffix)
    {
        io.mac (macPrefix + suffix, id.danteMac[n]);
        io.ip (ipPrefix + suffix, id.danteIP[n]);
        io.ip (subnetPrefix + suffix, id.danteSubnetMask[n]);
        io.ip (gatewayPrefix + suffix, id.danteGateway[n]);
        io.ip (dnsPrefix + suffix, id.danteDNS[n]);
    }

    juce::String listText (const juce::Array<juce::uint64>& values)
    {
        juce::StringArray parts;

        for (auto v : values)
            parts.add (juce::String (v));

        return parts.joinIntoString (" ");
    }

    bool isListSeparator (juce::juce_wchar c) noexcept
    {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t';
    }

    /** Every separator ends an entry, so two adjacent separators, or one at
        either end, give an empty entry that reads as 0. */
    void appendList (const juce::String& text, juce::Array<juce::uint64>& values)
    {
        if (text.isEmpty())
            return;

        int start = 0;

        for (int i = 0; i <= text.length(); ++i)
        {
            if (i == text.length() || isListSeparator (text[i]))
            {
                values.add (XUtility::XparseUnsigned64 (text.substring (start, i)));
                start = i + 1;
            }
        }
    }

    void logInvalidInterface (const char* operation, int n)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XDanteDeviceID->") + operation
                                       + ": Invalid interface Number " + juce::String (n));
    }
}

//==============================================================================
XDanteDeviceID::XDanteDeviceID() = default;
XDanteDeviceID::~XDanteDeviceID() = default;

int XDanteDeviceID::xinterfacesInUse (const char* caller) const
{
    if (danteNumOfInterface >= 0 && danteNumOfInterface <= C_maxInterfaces)
        return danteNumOfInterface;

    XLogger::Xlog (XLOG_ERROR, juce::String ("XDanteDeviceID->") + caller + ": Invalid interface count "
                                   + juce::String (danteNumOfInterface) + ", at most "
                                   + juce::String (C_maxInterfaces) + " are kept");

    return juce::jlimit (0, (int) C_maxInterfaces, (int) danteNumOfInterface);
}

//==============================================================================
bool XDanteDeviceID::XloadDeviceIDXMLAttribute (const juce::XmlElement* element)
{
    if (! XDeviceID::XloadDeviceIDXMLAttribute (element))
        return false;

    const XDeviceIDAttributeReader in (*element);

    danteManufacturerID = in.number (manufacturerIDAttribute);
    danteModelID = in.number (modelIDAttribute);
    danteSRate = in.number (sampleRateAttribute);
    danteEnc = in.number (encodingAttribute);

    danteVendor = in.text (vendorAttribute);
    danteProductType = in.text (productTypeAttribute);
    danteProductVersion = in.text (productVersionAttribute);
    danteModelName = in.text (danteDeviceIDModelNameAttribute);
    danteSWVersion = in.text (swVersionAttribute);
    danteFWVersion = in.text (fwVersionAttribute);

    appendList (in.text (availableRatesAttribute), danteAvailableSRate);
    appendList (in.text (availableEncodingsAttribute), danteAvailableEnc);

    danteCapability = in.numberAs<uint32_t> (capabilityAttribute);
    danteNumOfInput = in.numberAs<int32_t> (inputsAttribute);
    danteNumOfOutput = in.numberAs<int32_t> (outputsAttribute);

    danteClockPreferredMaster = in.flag (preferredMasterAttribute);
    danteClockSlaveOnly = in.flag (slaveOnlyAttribute);

    danteNumOfInterface = in.numberAs<int32_t> (interfacesAttribute);
    danteNumOfInterface = xinterfacesInUse ("XloadDeviceIDXMLAttribute");

    for (int n = 0; n < danteNumOfInterface; ++n)
    {
        const juce::String suffix (n);
        interfaceAddresses (in, *this, n, suffix);
        danteDHCP[n] = in.flag (dhcpPrefix + suffix);
    }

    return true;
}

bool XDanteDeviceID::XupdateDeviceIDXML (juce::OutputStream& stream) const
{
    return xwriteElement (stream, C_elementTag);
}

bool XDanteDeviceID::XupdateDeviceIDXMLAttribute (juce::OutputStream& stream) const
{
    if (! XDeviceID::XupdateDeviceIDXMLAttribute (stream))
        return false;

    XDeviceIDAttributeWriter out (stream);

    if (danteManufacturerID != 0)
        out.unsignedNumber (manufacturerIDAttribute, danteManufacturerID);

    if (danteModelID != 0)
        out.unsignedNumber (modelIDAttribute, danteModelID);

    out.textIfNotEmpty (vendorAttribute, danteVendor);
    out.textIfNotEmpty (productTypeAttribute, danteProductType);
    out.textIfNotEmpty (productVersionAttribute, danteProductVersion);
    out.textIfNotEmpty (danteDeviceIDModelNameAttribute, danteModelName);
    out.textIfNotEmpty (swVersionAttribute, danteSWVersion);
    out.textIfNotEmpty (fwVersionAttribute, danteFWVersion);
    out.unsignedNumber (sampleRateAttribute, danteSRate);
    out.unsignedNumber (encodingAttribute, danteEnc);
    out.unsignedNumber (capabilityAttribute, danteCapability);
    out.flagIfSet (preferredMasterAttribute, danteClockPreferredMaster);
    out.flagIfSet (slaveOnlyAttribute, danteClockSlaveOnly);
    out.number (inputsAttribute, danteNumOfInput);
    out.number (outputsAttribute, danteNumOfOutput);

    // The count written is the one whose groups follow, so the file reads back
    // consistently even when the field was out of range.
    const int interfaces = xinterfacesInUse ("XupdateDeviceIDXMLAttribute");
    out.number (interfacesAttribute, interfaces);

    for (int n = 0; n < interfaces; ++n)
    {
        const juce::String suffix (n);
        interfaceAddresses (out, *this, n, suffix);
        out.flag (dhcpPrefix + suffix, danteDHCP[n]);
    }

    out.text (availableRatesAttribute, listText (danteAvailableSRate));
    out.text (availableEncodingsAttribute, listText (danteAvailableEnc));
    return out.ok();
}

//==============================================================================
bool XDanteDeviceID::XisTheSameID (const XDeviceID* other) const
{
    const auto* dante = dynamic_cast<const XDanteDeviceID*> (other);

    if (dante == nullptr || ! XDeviceID::XisTheSameID (other))
        return false;

    if (danteNumOfInput != dante->danteNumOfInput
        || danteNumOfOutput != dante->danteNumOfOutput
        || danteNumOfInterface != dante->danteNumOfInterface)
        return false;

    if (danteVendor != dante->danteVendor
        || danteProductType != dante->danteProductType
        || danteProductVersion != dante->danteProductVersion
        || danteModelName != dante->danteModelName
        || danteSWVersion != dante->danteSWVersion
        || danteFWVersion != dante->danteFWVersion)
        return false;

    if (danteSRate != dante->danteSRate
        || danteEnc != dante->danteEnc
        || danteCapability != dante->danteCapability
        || danteClockPreferredMaster != dante->danteClockPreferredMaster
        || danteClockSlaveOnly != dante->danteClockSlaveOnly)
        return false;

    const int interfaces = xinterfacesInUse ("XisTheSameID");

    for (int n = 0; n < interfaces; ++n)
    {
        if (! XsameDeviceIDArray (danteMac[n], dante->danteMac[n])
            || ! XsameDeviceIDArray (danteIP[n], dante->danteIP[n])
            || ! XsameDeviceIDArray (danteSubnetMask[n], dante->danteSubnetMask[n])
            || ! XsameDeviceIDArray (danteGateway[n], dante->danteGateway[n])
            || ! XsameDeviceIDArray (danteDNS[n], dante->danteDNS[n])
            || danteDHCP[n] != dante->danteDHCP[n])
            return false;
    }

    return true;
}

void XDanteDeviceID::XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes)
{
    XDeviceID::XcopyFromIDObject (other, keepPresetHashes);

    const auto* dante = dynamic_cast<const XDanteDeviceID*> (other);

    if (dante == nullptr || dante == this)
        return;

    XassignIfChanged (danteVendor, dante->danteVendor);
    danteNumOfInput = dante->danteNumOfInput;
    danteNumOfOutput = dante->danteNumOfOutput;
    danteNumOfInterface = dante->xinterfacesInUse ("XcopyFromIDObject");
    XassignIfChanged (danteProductType, dante->danteProductType);
    XassignIfChanged (danteProductVersion, dante->danteProductVersion);
    XassignIfChanged (danteModelName, dante->danteModelName);
    XassignIfChanged (danteSWVersion, dante->danteSWVersion);
    XassignIfChanged (danteFWVersion, dante->danteFWVersion);
    danteSRate = dante->danteSRate;
    danteAvailableSRate = dante->danteAvailableSRate;
    danteEnc = dante->danteEnc;
    danteAvailableEnc = dante->danteAvailableEnc;
    danteCapability = dante->danteCapability;
    danteClockPreferredMaster = dante->danteClockPreferredMaster;
    danteClockSlaveOnly = dante->danteClockSlaveOnly;

    for (int n = 0; n < danteNumOfInterface; ++n)
    {
        XcopyDeviceIDArray (danteMac[n], dante->danteMac[n]);
        XcopyDeviceIDArray (danteIP[n], dante->danteIP[n]);
        XcopyDeviceIDArray (danteSubnetMask[n], dante->danteSubnetMask[n]);
        XcopyDeviceIDArray (danteGateway[n], dante->danteGateway[n]);
        XcopyDeviceIDArray (danteDNS[n], dante->danteDNS[n]);
        danteDHCP[n] = dante->danteDHCP[n];
    }
}

//==============================================================================
uint8_t* XDanteDeviceID::XgetDanteDeviceMac (int n)
{
    if (n < 0 || n >= C_maxInterfaces)
    {
        logInvalidInterface ("XgetDanteDeviceMac", n);
        return nullptr;
    }

    return danteMac[n];
}

uint8_t* XDanteDeviceID::XgetDanteDeviceIP (int n)
{
    if (n < 0 || n >= C_maxInterfaces)
    {
        logInvalidInterface ("XgetDanteDeviceIP", n);
        return nullptr;
    }

    return danteIP[n];
}

void XDanteDeviceID::XsetDanteDeviceAvailableSRate (const juce::Array<juce::uint64>& rates)
{
    if (&rates != &danteAvailableSRate)
        danteAvailableSRate = rates;
}

void XDanteDeviceID::XsetDanteDeviceAvailableEnc (const juce::Array<juce::uint64>& encodings)
{
    if (&encodings != &danteAvailableEnc)
        danteAvailableEnc = encodings;
}
