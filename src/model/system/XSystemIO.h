#pragma once

#include <model/connectivity/XKindedPoint.h>

//==============================================================================
/**
    The ports of devices and accessories on the system view, in the form the
    component model needs until the system view arrives: each kind sets its
    point type, names its cable kind, writes its element (SA_IN, NA_OUT...) and
    reads its own cable children (SA_LNK...); the network audio port keeps its
    Dante index (DANTE_IDX). The port marks of the DXF drawing and the Dante
    look-ups are not here.

    The plain XSystemIO (object kind 80002) writes no element of its own and
    makes cables of kind 90002.

    Message thread only.
*/
class XSystemIO : public XIO
{
public:
    XSystemIO() = default;

    KavrelObjectID XgetLinkObjectID() override     { return C_plainCableObjectID; }

    /** Registers the system ports and cables with the object factory. */
    static void XregisterClasses();

    static constexpr KavrelObjectID C_plainCableObjectID = 90002;

private:
    JUCE_DECLARE_NON_COPYABLE (XSystemIO)
};

/** Network logic: kind 3, "NL", cables 290003 ("NL_LNK"). */
class XSystemNetworkLogicIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemNetworkLogicIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

/** Audio: kind 4, "SA", cables 290004 ("SA_LNK"). */
class XSystemAudioIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemAudioIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

/** Logic: kind 5, "SL", cables 290005 ("SL_LNK"). */
class XSystemLogicIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemLogicIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

/** Network control: kind 7, "NC", cables 290007 ("NC_LNK"). */
class XSystemNetworkControlIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemNetworkControlIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

/** Control: kind 8, "SC", cables 290008 ("SC_LNK"). */
class XSystemControlIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemControlIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

/** Ethernet: kind 9, "SE", cables 290009 ("SE_LNK"). */
class XSystemEthernetIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemEthernetIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

/** RS-232: kind 10, "S232", cables 290010 ("S232_LNK"). */
class XSystemRS232IO : public XKindedPoint<XSystemIO>
{
public:
    XSystemRS232IO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

/** RS-485: kind 11, "S485", cables 290011 ("S485_LNK"). */
class XSystemRS485IO : public XKindedPoint<XSystemIO>
{
public:
    XSystemRS485IO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

/** Potentiometer: kind 12, "SPOT", cables 290012 ("SPOT_LNK"). */
class XSystemPotIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemPotIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

/** A Dante routing point: kind 13, "DD", cables 290013 ("DD_LNK"). */
class XSystemDanteConnectionDetailIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemDanteConnectionDetailIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

/** USB: kind 20, "SUSB", cables 290017 ("SUSB_LNK"). */
class XSystemUSBIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemUSBIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

//==============================================================================
/** Network (Dante) audio: kind 2 "NA", cables 290002 ("NA_LNK"). Its Dante
    index, the port's place among its component's network audio ports of the
    same list, is saved as DANTE_IDX when not 0. */
class XSystemNetworkAudioIO : public XKindedPoint<XSystemIO>
{
public:
    XSystemNetworkAudioIO() : XKindedPoint (C_kind) {}

    /** The Dante index to 0, then the port's initialisation. */
    void XobjectInitialize() override;

    /** The point's attributes, then DANTE_IDX (absent: 0); true. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The point's attributes, then DANTE_IDX when not 0. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    int danteIndex = 0;     ///< DANTE_IDX

    static const XPointKind C_kind;
    static const juce::String C_danteIndexTag;     ///< " DANTE_IDX=\""
};
