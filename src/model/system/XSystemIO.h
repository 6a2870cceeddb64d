#pragma once

#include <model/connectivity/XKindedPoint.h>

//==============================================================================
/**
    The ports of devices and accessories on the system view: each kind sets its
    point type, names its cable kind, writes its element (SA_IN, NA_OUT...),
    reads the cables stored in it (SA_LNK...) and adds its mark to the DXF
    drawing after the label; the network audio port keeps its Dante index
    (DANTE_IDX) and names the Dante channel that feeds it.

    The plain XSystemIO (object kind 80002) writes no element of its own, draws
    its label only and makes cables of kind 90002.

    Message thread only.
*/
class XSystemIO : public XIO
{
public:
    /** What a kind draws beside its label. */
    enum class XPortMark
    {
        labelOnly,      ///< nothing more
        rectangle,      ///< filled, 13 wide
        triangle,       ///< filled, 13 wide, pointing left on an output; none on an in-out port
        arrow,          ///< a 4 wide triangle and a 9 wide rectangle; none on an in-out port
        image           ///< the kind's picture, 13 wide
    };

    XSystemIO() = default;

    KavrelObjectID XgetLinkObjectID() override     { return C_plainCableObjectID; }

    /** The label, then the kind's mark at position, 6 high. The standard
        marks are 0x2020A0 when connected and 0x8F8FD1 when not, the network
        marks 0x202020 and 0x787878; colour is not used. True. */
    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* position,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    /** Registers the system ports, cables and accessories with the object factory. */
    static void XregisterClasses();

    static constexpr KavrelObjectID C_plainCableObjectID = 90002;

    static constexpr juce::uint32 C_connectedColour = 0x2020A0;
    static constexpr juce::uint32 C_unconnectedColour = 0x8F8FD1;
    static constexpr juce::uint32 C_networkConnectedColour = 0x202020;
    static constexpr juce::uint32 C_networkUnconnectedColour = 0x787878;

protected:
    /** The kind's mark: set by each kind's constructor. */
    void xsetMark (XPortMark mark, bool networkColours = false, const char* imageName = nullptr) noexcept
    {
        portMark = mark;
        networkMarkColours = networkColours;
        markImageName = imageName;
    }

private:
    XPortMark portMark = XPortMark::labelOnly;
    bool networkMarkColours = false;
    const char* markImageName = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XSystemIO)
};

/** Network logic: kind 3, "NL", cables 290003 ("NL_LNK"). */
class XSystemNetworkLogicIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemNetworkLogicIO() : XKindedPoint (C_kind)     { xsetMark (XPortMark::triangle, true); }
    static const XPointKind C_kind;
};

/** Audio: kind 4, "SA", cables 290004 ("SA_LNK"). */
class XSystemAudioIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemAudioIO() : XKindedPoint (C_kind)     { xsetMark (XPortMark::rectangle); }
    static const XPointKind C_kind;
};

/** Logic: kind 5, "SL", cables 290005 ("SL_LNK"). */
class XSystemLogicIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemLogicIO() : XKindedPoint (C_kind)     { xsetMark (XPortMark::triangle); }
    static const XPointKind C_kind;
};

/** Network control: kind 7, "NC", cables 290007 ("NC_LNK"). */
class XSystemNetworkControlIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemNetworkControlIO() : XKindedPoint (C_kind)     { xsetMark (XPortMark::triangle, true); }
    static const XPointKind C_kind;
};

/** Control: kind 8, "SC", cables 290008 ("SC_LNK"). */
class XSystemControlIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemControlIO() : XKindedPoint (C_kind)     { xsetMark (XPortMark::arrow); }
    static const XPointKind C_kind;
};

/** Ethernet: kind 9, "SE", cables 290009 ("SE_LNK"). */
class XSystemEthernetIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemEthernetIO() : XKindedPoint (C_kind)     { xsetMark (XPortMark::image, false, "NetworkInterface_png"); }
    static const XPointKind C_kind;
};

/** RS-232: kind 10, "S232", cables 290010 ("S232_LNK"). */
class XSystemRS232IO : public XKindedPoint<XSystemIO>
{
public:
    XSystemRS232IO() : XKindedPoint (C_kind)     { xsetMark (XPortMark::image, false, "RS232_png"); }
    static const XPointKind C_kind;
};

/** RS-485: kind 11, "S485", cables 290011 ("S485_LNK"). */
class XSystemRS485IO : public XKindedPoint<XSystemIO>
{
public:
    XSystemRS485IO() : XKindedPoint (C_kind)     { xsetMark (XPortMark::image, false, "RS485_png"); }
    static const XPointKind C_kind;
};

/** Potentiometer: kind 12, "SPOT", cables 290012 ("SPOT_LNK"). */
class XSystemPotIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemPotIO() : XKindedPoint (C_kind)     { xsetMark (XPortMark::image, false, "Pot_png"); }
    static const XPointKind C_kind;
};

/** A Dante channel of the Dante connection view: kind 13, "DD", cables
    290013 ("DD_LNK"). Made non-editable; cannot be cloned. Its highlight and
    pending-link marker are its view's and are never saved. */
class XSystemDanteConnectionDetailIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemDanteConnectionDetailIO() : XKindedPoint (C_kind) {}

    /** No highlight, no marker, the port's initialisation, then NON_EDITABLE. */
    void XobjectInitialize() override;

    /** Copies nothing; logged. */
    void XobjectClone (XBaseObject* target, bool deep) override;

    int highlight = 0;              ///< 1: the view paints the port red
    int pendingLinkX = -1;          ///< x of the view's pending-link marker in container coordinates; -1: none

    static const XPointKind C_kind;
};

/** USB: kind 20, "SUSB", cables 290017 ("SUSB_LNK"). */
class XSystemUSBIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemUSBIO() : XKindedPoint (C_kind)     { xsetMark (XPortMark::image, false, "Usb_png"); }
    static const XPointKind C_kind;
};

//==============================================================================
/** Network (Dante) audio: kind 2 "NA", cables 290002 ("NA_LNK"). Its Dante
    index, the port's place among its component's network audio ports of the
    same list, is saved as DANTE_IDX when not 0. */
class XSystemNetworkAudioIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemNetworkAudioIO() : XKindedPoint (C_kind)     { xsetMark (XPortMark::rectangle, true); }

    /** The Dante index to 0, then the port's initialisation. */
    void XobjectInitialize() override;

    /** The point's attributes, then DANTE_IDX (absent: 0); true. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The point's attributes, then DANTE_IDX when not 0. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** For an input fed by a network audio cable from a network audio port of
        a project device: the Dante name of that device's physical device
        (empty while unbound) and the source port's display label. Both empty
        in every other case. */
    void XgetConnectedDanteSourceInfo (juce::String& deviceName, juce::String& channelName);

    int danteIndex = 0;     ///< DANTE_IDX

    static const XPointKind C_kind;
    static const juce::String C_danteIndexTag;     ///< " DANTE_IDX=\""
};
