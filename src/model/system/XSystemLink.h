#pragma once

#include <model/connectivity/XKindedPoint.h>

//==============================================================================
/**
    The cables of the system view. Each kind writes its element (SA_LNK...)
    around the link's attributes; all carry five free texts for the project's
    documentation: cable ID, type, length, description and colour, edited in
    the property sheet (34, 38, 39, 40, 41), saved after the link's attributes
    (CABLE, CABLE_TYPE, CABLE_LENGTH, CABLE_DESC, CABLE_COLOR, each only when
    not empty), drawn in the DXF drawing and listed in the bill of materials.

    The colour is a name juce::Colours::findColourForName knows, or empty for
    the default cable colour.

    The plain XSystemLink (object kind 90002) writes, like a plain link, no
    element name of its own.

    Message thread only.
*/
class XSystemLink : public XLink
{
public:
    XSystemLink() = default;

    //==============================================================================
    /** The five texts empty, then the link's initialisation. */
    void XobjectInitialize() override;

    /** The link's part, then the five texts when target is a system cable
        (logged otherwise). */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The link's attributes, then the five texts (absent: empty). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The link's attributes, then each text that is not empty, escaped.
        False at the first failed write. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The link's entries, then 34, 38, 39, 40 and 41, editable unless
        readOnly. True. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool readOnly, bool second) override;

    /** The link's edits first; then 34, 38, 39, 40 and 41 store the text,
        "TransparentBlack" and "DEFAULT" clearing the colour. False for any
        other id. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    /** The cable in its colour (0xFF2020A0 without one), then a yellow box
        with type and ID beside its start, on the side away from its first
        bend. True. */
    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    /** Refers bom to the four texts (not the colour), then numbers it as a link. */
    void XfillBOMList (XBOMData* bom, bool add, bool& used, juce::Array<XBOMData*>& list,
                       bool newGroup, int& itemCounter, int& subCounter) override;

    //==============================================================================
    /** The colour the cable is drawn in: 0xFF2020A0 without a colour name,
        transparent black for a name that is not known. */
    juce::uint32 XgetDrawingColour() const;

    /** The text of the label box: type, then "ID:" and the ID. */
    juce::String XgetDrawingLabel() const;

    //==============================================================================
    juce::String cableID;               ///< CABLE, property 34
    juce::String cableType;             ///< CABLE_TYPE, property 38
    juce::String cableLength;           ///< CABLE_LENGTH, property 39
    juce::String cableDescription;      ///< CABLE_DESC, property 40
    juce::String cableColour;           ///< CABLE_COLOR, property 41

    static constexpr juce::uint32 C_defaultColour = 0xFF2020A0;
    static constexpr juce::uint32 C_labelBoxColour = 0xFFFF00;

    static const juce::String C_cableIDTag;        ///< " CABLE=\""
    static const juce::String C_cableTypeTag;      ///< " CABLE_TYPE=\""
    static const juce::String C_cableLengthTag;    ///< " CABLE_LENGTH=\""
    static const juce::String C_cableDescTag;      ///< " CABLE_DESC=\""
    static const juce::String C_cableColorTag;     ///< " CABLE_COLOR=\""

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

/** 290013, "DD_LNK": a Dante subscription drawn by the Dante connection
    view. Made non-editable; cannot be cloned. */
class XSystemDanteConnectionDetailLink : public XNamedLink<XSystemLink>
{
public:
    XSystemDanteConnectionDetailLink() : XNamedLink ("DD_LNK") {}

    /** Not in progress, the cable's initialisation, then NON_EDITABLE. */
    void XobjectInitialize() override;

    /** Copies nothing; logged. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    int inProgress = 0;     ///< not 0: the view draws the cable in its in-progress colour; never saved
};

/** 290017, "SUSB_LNK". */
class XSystemUSBLink : public XNamedLink<XSystemLink>
{
public:
    XSystemUSBLink() : XNamedLink ("SUSB_LNK") {}
};
