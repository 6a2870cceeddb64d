#pragma once

#include "XPelmorBaseDevice.h"

//==============================================================================
/**
    The plain third-party device: the Pelmor base device saved as
    THIRD_PARTY_DEVICE. Message thread only.
*/
class X3rdPartyDevice : public XPelmorBaseDevice
{
public:
    /** Block 250 x 120; device may be null. */
    explicit X3rdPartyDevice (XPhysicalDevice* device);
    ~X3rdPartyDevice() override = default;

    /** The base's attribute reading; true whatever it gave. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** "\n<THIRD_PARTY_DEVICE", the connectivity body, a configurable master
        card's element, "\n</THIRD_PARTY_DEVICE>". */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    static const juce::String C_elementName;    ///< "THIRD_PARTY_DEVICE"

private:
    JUCE_DECLARE_NON_COPYABLE (X3rdPartyDevice)
};

//==============================================================================
/**
    The user-defined device and three simple models of the maker's own range:
    the Pelmor base device saved as GENERIC_DEVICE. It may bring panel pages
    from the panel file its model's CHILD names, but shows no operate-mode
    displays for them. Message thread only.
*/
class XGenericDevice : public XPelmorBaseDevice
{
public:
    /** Block 250 x 120; device may be null. */
    explicit XGenericDevice (XPhysicalDevice* device);
    ~XGenericDevice() override = default;

    /** "\n<GENERIC_DEVICE", the connectivity body, a configurable master
        card's element, "\n</GENERIC_DEVICE>". */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** The plain network-view tile. */
    KavrelObjectID XgetNetworkViewGUIObjectID() override       { return C_genericNetworkViewID; }

    /** The pages of the model's panel file; the last page added, or null.
        A missing or unusable file gives none without a message. */
    XBaseObject* XcreateDefaultChild() override;

    /** Adds nothing: the pages never open as operate-mode displays. True. */
    bool XcreateObjectControlPanel (XBaseObject* owner, juce::Array<XBaseObject*>& panels,
                                    juce::StringArray& names) override;

    static const juce::String C_elementName;    ///< "GENERIC_DEVICE"

private:
    JUCE_DECLARE_NON_COPYABLE (XGenericDevice)
};
