#pragma once

#include <model/connectivity/XKindedPoint.h>

//==============================================================================
/**
    The cables of the system view, in the form the component model needs until
    the system view arrives: each kind writes its element (SA_LNK...) around the
    link's attributes. The cable data (ID, type, length, description, colour),
    their drawing and their bill-of-materials texts are not here.

    The plain XSystemLink (object kind 90002) writes, like a plain link, no
    element name of its own.

    Message thread only.
*/
class XSystemLink : public XLink
{
public:
    XSystemLink() = default;

private:
    JUCE_DECLARE_NON_COPYABLE (XSystemLink)
};

/** 290002, "NA_LNK". */
class XSystemNetworkAudioLink : public XNamedLink<XSystemLink>
{
public:
    XSystemNetworkAudioLink() : XNamedLink ("NA_LNK") {}
};

/** 290003, "NL_LNK". */
class XSystemNetworkLogicLink : public XNamedLink<XSystemLink>
{
public:
    XSystemNetworkLogicLink() : XNamedLink ("NL_LNK") {}
};

/** 290004, "SA_LNK". */
class XSystemAudioLink : public XNamedLink<XSystemLink>
{
public:
    XSystemAudioLink() : XNamedLink ("SA_LNK") {}
};

/** 290005, "SL_LNK". */
class XSystemLogicLink : public XNamedLink<XSystemLink>
{
public:
    XSystemLogicLink() : XNamedLink ("SL_LNK") {}
};

/** 290007, "NC_LNK". */
class XSystemNetworkControlLink : public XNamedLink<XSystemLink>
{
public:
    XSystemNetworkControlLink() : XNamedLink ("NC_LNK") {}
};

/** 290008, "SC_LNK". */
class XSystemControlLink : public XNamedLink<XSystemLink>
{
public:
    XSystemControlLink() : XNamedLink ("SC_LNK") {}
};

/** 290009, "SE_LNK". */
class XSystemEthernetLink : public XNamedLink<XSystemLink>
{
public:
    XSystemEthernetLink() : XNamedLink ("SE_LNK") {}
};

/** 290010, "S232_LNK". */
class XSystemRS232Link : public XNamedLink<XSystemLink>
{
public:
    XSystemRS232Link() : XNamedLink ("S232_LNK") {}
};

/** 290011, "S485_LNK". */
class XSystemRS485Link : public XNamedLink<XSystemLink>
{
public:
    XSystemRS485Link() : XNamedLink ("S485_LNK") {}
};

/** 290012, "SPOT_LNK". */
class XSystemPotLink : public XNamedLink<XSystemLink>
{
public:
    XSystemPotLink() : XNamedLink ("SPOT_LNK") {}
};

/** 290013, "DD_LNK". */
class XSystemDanteConnectionDetailLink : public XNamedLink<XSystemLink>
{
public:
    XSystemDanteConnectionDetailLink() : XNamedLink ("DD_LNK") {}
};

/** 290017, "SUSB_LNK". */
class XSystemUSBLink : public XNamedLink<XSystemLink>
{
public:
    XSystemUSBLink() : XNamedLink ("SUSB_LNK") {}
};
