#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <type_traits>

//==============================================================================
/**
    What the application knows about one device on the network: its 64-bit ID,
    names and version, MAC address and IPv4 settings, the hashes of the presets
    stored in it, and the status and progress its proxy reports.

    Each device family derives its own identity (QB770, Dante, Pelmor, Ostrevin,
    Halvercott) with its own fields and its own XML element. An identity is
    saved as one element of the device list file, or as the attributes of the
    root of the computer's own identity file; it is never part of a project.

    Extending the scheme, a family:
    - replaces XupdateDeviceIDXML with its own element name (xwriteElement);
    - writes and reads its attributes after the base's (calling the base first);
    - compares only against its own family, after the base comparison;
    - copies the base part first, then its own fields when the other identity
      is of the same family.

    Whoever creates an identity owns it and deletes it through the virtual
    destructor. The discovery services build it on a network thread, the
    proxies change it from their threads and the views read it on the message
    thread, synchronised by their owners. What holds without the owner: a copy
    writes a field only when its value changes, so a heartbeat that repeats
    what is known frees nothing a reader holds; numbers are written whole
    (read them on other threads through XreadShared); and the name and the
    address text, which exchanges and logs read while a heartbeat may rename
    or move the device, are read whole through XgetName and XgetIPText.
*/
class XDeviceID
{
public:
    XDeviceID();
    virtual ~XDeviceID();

    XDeviceID (const XDeviceID&) = default;
    XDeviceID& operator= (const XDeviceID&) = default;

    //==============================================================================
    /** Reads the identity from the element's attributes through the family's own
        XloadDeviceIDXMLAttribute. A null element is refused (false). */
    bool XloadDeviceIDXML (const juce::XmlElement* element);

    /** Reads every attribute of this family; missing or malformed values give 0,
        empty texts and zero addresses (DHCP reads as false when missing). Never
        fails for an element that exists. The status and progress fields are not
        touched. */
    virtual bool XloadDeviceIDXMLAttribute (const juce::XmlElement* element);

    /** Writes the identity as one element: a line feed, "<DEVICE" with the
        attributes, ">", a line feed and "</DEVICE>". False at the first failed
        write; nothing is written after it. */
    virtual bool XupdateDeviceIDXML (juce::OutputStream& stream) const;

    /** Writes the attributes alone, each as ` NAME="value"`, for callers that
        write their own tags around them. False at the first failed write. */
    virtual bool XupdateDeviceIDXMLAttribute (juce::OutputStream& stream) const;

    /** True when other is an identity of the same family agreeing in every
        compared field. The derived texts, preset hashes and status and
        progress fields take no part. */
    virtual bool XisTheSameID (const XDeviceID* other) const;

    /** Takes over other's values (other must not be null). With
        keepPresetHashes the receiver's own preset hashes stay, otherwise they
        become exactly other's. Status and progress are never copied. */
    virtual void XcopyFromIDObject (const XDeviceID* other, bool keepPresetHashes);

    /** The version text of the device. */
    virtual const juce::String& XgetDeviceVersion() const;

    /** deviceIPText, copied under the lock a copy writes it under: an
        exchange in flight on another thread keeps the address it started
        with when the device is found at a new one. */
    juce::String XgetIPText() const;

    /** deviceName, copied under the same lock. */
    juce::String XgetName() const;

    /** Sets deviceName under that lock. The caller serialises its writers. */
    void XsetName (const juce::String& name)      { xsetSharedText (deviceName, name); }

    /** The local progress a proxy's thread reports while the views show it:
        bit 0 of deviceLocalStatusFlag set while reporting, the fraction and
        the text (cleared when not reporting). The text is written and read
        under the lock of XgetName. The caller serialises its writers. */
    void XsetLocalProgress (bool reporting, double fraction, const juce::String& text);
    juce::String XgetLocalProgressText() const;

    /** Sets or clears bits of deviceLocalStatusFlag, written whole. The
        caller serialises its writers. */
    void XsetLocalStatusBits (uint32_t bits, bool on) noexcept
    {
        XwriteShared (deviceLocalStatusFlag, on ? (deviceLocalStatusFlag | bits) : (deviceLocalStatusFlag & ~bits));
    }

    /** A number of an identity (its ID, a port) as an exchange on another
        thread reads it: a copy into the identity writes such numbers whole. */
    template <typename T>
    static T XreadShared (const T& field) noexcept
    {
        static_assert (std::is_arithmetic_v<T>, "only numbers are written whole");
        T value;
        __atomic_load (&field, &value, __ATOMIC_RELAXED);
        return value;
    }

    /** Writes such a number whole (the live status words too, which the
        views read while a proxy's thread changes them). */
    template <typename T>
    static void XwriteShared (T& field, T value) noexcept
    {
        static_assert (std::is_arithmetic_v<T>, "only numbers are written whole");
        __atomic_store (&field, &value, __ATOMIC_RELAXED);
    }

    //==============================================================================
    /** Stores the four bytes of an IPv4 address (first octet first) and derives
        deviceIPText, deviceBroadcast and deviceBroadcastText with the current
        mask. Mask, gateway and DHCP flag are not touched. */
    void XsetDeviceIP (const uint8_t* address);

    /** Sets the hash of a preset; numbers above 199 are refused and logged. An
        empty hash is stored too (it reads back as absent). */
    void XsetDevicePresetHash (uint16_t presetNumber, const juce::String& hash);

    //==============================================================================
    static constexpr int C_maxPresetNumber = 199;     ///< presets are 0 to 199
    static const juce::String C_elementTag;           ///< "DEVICE"

    //==============================================================================
    juce::uint64 deviceID = 0;
    juce::String deviceName;
    juce::String deviceModelName;
    juce::String deviceVersion;
    juce::String deviceIPText;                        ///< derived from deviceIP
    juce::String deviceBroadcastText { "255.255.255.255" };  ///< derived from deviceBroadcast
    uint8_t deviceMAC[6] = {};
    uint8_t deviceIP[4] = {};
    uint8_t deviceGateway[4] = {};
    uint8_t deviceSubnetMask[4] = {};
    uint8_t deviceBroadcast[4] = { 255, 255, 255, 255 };  ///< derived
    bool deviceDHCP = true;
    std::map<int16_t, juce::String> devicePresetHashes;   ///< only 0 to 199 are saved

    // The live side: written by the proxies, read by the views; never saved,
    // read, compared or copied.
    uint32_t deviceStatusFlag = 0;
    uint32_t deviceLocalStatusFlag = 0;               ///< bit 0: local progress reported
    juce::String deviceLocalProgressText;
    double deviceLocalProgress = 0.0;                 ///< 0 to 1

protected:
    /** The element frame every family shares, with its own tag; the attributes
        come from the virtual XupdateDeviceIDXMLAttribute. */
    bool xwriteElement (juce::OutputStream& stream, const juce::String& tag) const;

private:
    void xupdateDerivedAddresses();
    void xsetSharedText (juce::String& field, const juce::String& text);
    juce::String xgetSharedText (const juce::String& field) const;

    /** A lock each identity has of its own: a copy of the identity gets a
        fresh one. */
    struct XTextLock
    {
        XTextLock() = default;
        XTextLock (const XTextLock&) {}
        XTextLock& operator= (const XTextLock&) { return *this; }

        juce::SpinLock lock;
    };

    mutable XTextLock textLock;

    JUCE_LEAK_DETECTOR (XDeviceID)
};
