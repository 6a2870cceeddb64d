#pragma once

#include "XDeviceID.h"

//==============================================================================
/**
    The identity of a QB770 bridge between the IP network and a serial RS232/
    RS485 port: the common identity plus the bridge's version, target address
    and port, own port, working mode, serial speed and line format, and the ID
    it reports with its type. Saved as the element "DEVICE_QB770".

    Reference counted, so that it can travel inside a juce::var and be shared
    by the setup screens through Ptr; the last holder deletes it. A proxy owns
    its identity outright, through a plain owning pointer.
*/
class XQB770DeviceID : public XDeviceID,
                       public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XQB770DeviceID>;

    /** Name and model "QLB-770", DHCP off, the bridge defaults below; a
        reference count of 0. */
    XQB770DeviceID();
    ~XQB770DeviceID() override;

    bool XloadDeviceIDXMLAttribute (const juce::XmlElement* element) override;
    bool XupdateDeviceIDXML (juce::OutputStream& stream) const override;
    bool XupdateDeviceIDXMLAttribute (juce::OutputStream& stream) const override;
    bool XisTheSameID (const XDeviceID* other) const override;
    void XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes) override;

    /** qb770VersionText, which the discovery service sets; not the base text. */
    const juce::String& XgetDeviceVersion() const override;

    //==============================================================================
    /** Working modes the setup dialog offers. */
    enum Mode : uint8_t
    {
        modeSerialToEthernet = 1,   ///< "Controlling ethernet equipment through TCP"
        modeEthernetToSerial = 3    ///< "Controlling equipment with RS232/RS485"
    };

    static const uint8_t C_defaultIPAddress[4];       ///< 0.0.0.0
    static const juce::String C_defaultManufacture;   ///< "Kavrel"
    static const juce::String C_elementTag;           ///< "DEVICE_QB770"

    //==============================================================================
    uint8_t qb770Version = 0;          ///< high four bits major, low four bits minor
    juce::String qb770VersionText;     ///< "major.minor"; not saved
    juce::String targetIPText;         ///< derived from targetIP when read; not saved
    uint8_t targetIP[4] = {};
    int16_t targetPort = 0;            ///< ports above 32767 are held negative
    int16_t devicePort = 0;            ///< held like targetPort
    uint8_t qb770Mode = 2;             ///< see Mode; 2 is none of them
    uint32_t baudRate = 115200;        ///< bit/s
    uint8_t qb770Param = 3;            ///< 16550 line control: data bits 0-1, stop bit 2, parity 3-5
    uint16_t qb770ID = 0;
    uint8_t qb770IDType = 0;

    JUCE_LEAK_DETECTOR (XQB770DeviceID)
};
