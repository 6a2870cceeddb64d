#pragma once

#include "XDeviceID.h"

//==============================================================================
/**
    The identity of one device on the Dante audio network, of any maker: the
    common identity plus what the Dante network reports (manufacturer and
    model, versions, sample rate and encoding, capabilities, clocking, channel
    counts and up to two Dante interfaces). Saved as the element
    "DEVICE_DANTE".

    The Dante device layer writes the fields directly from the Dante processing
    thread; reading the device list at start-up runs on the message thread. No
    lock of its own.

    Only interfaces 0 to danteNumOfInterface - 1 are in use. A count outside 0
    to C_maxInterfaces, whether read from a file or set by a caller, is logged
    and brought within that range wherever the groups are read, written,
    compared or copied.
*/
class XDanteDeviceID : public XDeviceID
{
public:
    XDanteDeviceID();
    ~XDanteDeviceID() override;

    bool XloadDeviceIDXMLAttribute (const juce::XmlElement* element) override;
    bool XupdateDeviceIDXML (juce::OutputStream& stream) const override;
    bool XupdateDeviceIDXMLAttribute (juce::OutputStream& stream) const override;
    bool XisTheSameID (const XDeviceID* other) const override;

    /** keepPresetHashes only reaches the base copy. The destination keeps its
        own manufacturer and model ids. */
    void XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes) override;

    //==============================================================================
    /** The six MAC bytes of interface n (0 primary, 1 secondary); null, with an
        error logged, for any other n. */
    uint8_t* XgetDanteDeviceMac (int n);

    /** The four address bytes of interface n; null, with an error logged, for
        any other n. */
    uint8_t* XgetDanteDeviceIP (int n);

    /** Replaces the offered sample rates by a copy of rates. */
    void XsetDanteDeviceAvailableSRate (const juce::Array<juce::uint64>& rates);

    /** Replaces the offered encoding codes by a copy of encodings. */
    void XsetDanteDeviceAvailableEnc (const juce::Array<juce::uint64>& encodings);

    //==============================================================================
    static constexpr int C_maxInterfaces = 2;
    static const juce::String C_elementTag;           ///< "DEVICE_DANTE"

    //==============================================================================
    juce::uint64 danteManufacturerID = 0;
    juce::uint64 danteModelID = 0;
    juce::String danteVendor;
    juce::String danteProductType;           ///< the maker's model name
    juce::String danteProductVersion;
    juce::String danteModelName;
    juce::String danteSWVersion;
    juce::String danteFWVersion;
    juce::uint64 danteSRate = 0;             ///< as the Dante network reports it
    juce::Array<juce::uint64> danteAvailableSRate;
    juce::uint64 danteEnc = 0;               ///< encoding code (4864 is "RAW 32")
    juce::Array<juce::uint64> danteAvailableEnc;
    uint32_t danteCapability = 0;
    bool danteClockPreferredMaster = false;
    bool danteClockSlaveOnly = false;
    int32_t danteNumOfInput = 0;
    int32_t danteNumOfOutput = 0;
    int32_t danteNumOfInterface = 0;         ///< 0 to C_maxInterfaces
    uint8_t danteMac[C_maxInterfaces][6] = {};
    uint8_t danteIP[C_maxInterfaces][4] = {};
    uint8_t danteSubnetMask[C_maxInterfaces][4] = {};
    uint8_t danteGateway[C_maxInterfaces][4] = {};
    uint8_t danteDNS[C_maxInterfaces][4] = {};
    bool danteDHCP[C_maxInterfaces] = {};

private:
    /** danteNumOfInterface within 0 to C_maxInterfaces; logs when it was not. */
    int xinterfacesInUse (const char* caller) const;

    JUCE_LEAK_DETECTOR (XDanteDeviceID)
};
