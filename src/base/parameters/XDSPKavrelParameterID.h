#pragma once

#include "XDSPModuleDescription.h"
#include "XDSPParameterDescription.h"
#include "XDSPParameterID.h"

#include <string>

//==============================================================================
/** The kind of a newer-family (Pelmor) target path; any other value is built
    as XPELMOR_PROCESS_DSP. */
enum XPelmorProcessType : int
{
    XPELMOR_PROCESS_DSP = 0,          ///< "/DSP/": parameters of DSP modules
    XPELMOR_PROCESS_CTL = 1,          ///< "/CTL/": parameters of control-logic modules
    XPELMOR_PROCESS_DSP_BINARY = 2    ///< "/D_B/": DSP parameters holding binary data
};

//==============================================================================
/**
    The address of one parameter of one DSP module inside one of the maker's
    processors, of either family, saved as a "DSP_CONTROL" element.

    DSP type 0 (Ostrevin): the proxy key is the 64-bit text hash of the module
    definition name followed by the module perm id in decimal, shifted into the
    upper half, plus the param key (the four address bytes, big-endian).
    DSP type 1 (Pelmor): the proxy key is the 64-bit text hash of the control
    string, a target path such as "/DSP/ABC/12/3/0/1/5".

    All fields are public; the compile and the device services store into them
    directly. The control string is rebuilt lazily when its inputs differ from
    the snapshot of the last build, or when controlStringStale is set. Whoever
    changes dspType or processType sets controlStringStale when the value
    actually changes, since the snapshot does not hold those two.

    No setter, reader, decode or copy touches the key caches; holders call the
    regenerate operations afterwards.
*/
class XDSPKavrelParameterID : public XDSPParameterID
{
public:
    XDSPKavrelParameterID() = default;
    ~XDSPKavrelParameterID() override = default;

    //==============================================================================
    /** Reads DESC_NAME, DSP_TYPE, PEL_PROC_T and the module and parameter
        descriptions (short or older long names), then updates the control
        string. False only for a null element. */
    bool XloadDSPParamXMLAttribute (juce::XmlElement* element) override;

    /** Writes the whole "DSP_CONTROL" element. False at the first failed write. */
    bool XupdateDSPParamXML (juce::OutputStream* stream) override;

    /** Writes the optional PEL_PROC_T, DSP_TYPE, then MN, the optional MID,
        DEVICE_PHYSICAL_ID and DEVICE_PERM_ID, then MT, C, A, P. */
    bool XupdateDSPParamXMLAttribute (juce::OutputStream* stream) override;

    /** True when the module type byte is 1: the device sends such values itself. */
    bool XisPeriodicBroadcastFromNetwork() override;

    /** True when the module type byte is not 1. */
    bool XneedPeriodicQueryFromNetwork() override;

    //==============================================================================
    bool XisTheSame (XDSPParameterID* other) override;
    bool XisSimilarModuleType (XDSPParameterID* other) override;
    bool XisTheSameDevice (XDSPParameterID* other) override;
    bool XisTheSameModulePermID (XDSPParameterID* other) override;
    bool XisSimilarModuleParamType (XDSPParameterID* other) override;
    bool XisTheSameChannel (XDSPParameterID* other) override;
    bool XisTheSameAux (XDSPParameterID* other) override;
    bool XisTheSameParamID (XDSPParameterID* other) override;

    /** From any identifier the description name; from this class also the DSP
        type, process type, control string, stale flag, snapshot and both
        descriptions. The key caches of this identifier stay as they are. */
    void XcopyFromIDObject (XDSPParameterID* other) override;

    //==============================================================================
    unsigned long long XgetDevicePhysicalID() override;
    unsigned short XgetDeviceProjectPermID() override;
    unsigned short XgetModulePermID() override;
    const juce::String& XgetModuleDefinitionName() override;
    unsigned char XgetDSPModType() override;
    unsigned char XgetDSPChannelID() override;
    unsigned char XgetDSPAuxID() override;
    unsigned char XgetDSPParamID() override;

    void XsetDevicePhysicalID (unsigned long long id) override;
    void XsetDeviceProjectPermID (unsigned short id) override;
    void XsetModulePermID (unsigned short id) override;
    void XsetModuleDefinitionName (const juce::String& name) override;

    /** Stores a name from a fixed-width 8-byte field of the device protocol.
        At most 8 bytes are read: up to a zero byte when one comes within them
        (the name is then stored whole), else up to the first 0xFF; each byte
        becomes the character of that code. Never reads past 8 bytes, so an
        unterminated field is safe. Null stores the empty text. */
    void XsetModuleDefinitionName (const char* name) override;

    void XsetDSPModType (unsigned char type) override;
    void XsetDSPChannelID (unsigned char channel) override;
    void XsetDSPAuxID (unsigned char aux) override;
    void XsetDSPParamID (unsigned char param) override;

    //==============================================================================
    long long XgenerateProxyKey() override;
    int XgenerateParamKey() override;
    long long XregenerateProxyKey() override;
    int XregenerateParamKey() override;

    //==============================================================================
    /** For DSP type 1: rebuilds the control string when the stale flag is set
        or the module name, module perm id or an address byte differs from the
        snapshot of the last build. Other DSP types: nothing. */
    void XupdateKavrelControlString();

    /** Fills the fields from a control string "/DSP/name/mid/mt/c/a/p" (also
        "/CTL/" and "/D_B/"); numbers read as C atoi reads them and cut to the
        field's width. On success the control string becomes the canonical one
        and the result is true. False for DSP type other than 1 or a malformed
        string; fields read before the fault stay changed, the control string
        and stale flag stay as they were. The key caches are never touched. */
    bool XdecodeParameterFromControlString (const juce::String& text);

    /** The target path: the start tag of processType, name unchanged, then
        "/" and each number in unsigned decimal. */
    static juce::String XgenerateProtocolTargetString (XPelmorProcessType processType,
                                                       const juce::String& moduleDefinitionName,
                                                       unsigned short modulePermID,
                                                       unsigned char modType, unsigned char channel,
                                                       unsigned char aux, unsigned char param);

    /** The same target path as UTF-8 bytes in text, replacing what it held.
        For writers that make a target for every value: text keeps its
        memory from one target to the next. */
    static void XwriteProtocolTarget (std::string& text, XPelmorProcessType processType,
                                      const juce::String& moduleDefinitionName, unsigned short modulePermID,
                                      unsigned char modType, unsigned char channel, unsigned char aux,
                                      unsigned char param);

    //==============================================================================
    XDSPModuleDescription moduleDescription;
    XDSPParameterDescription parameterDescription;
    int cachedParamKey = -1;                           ///< -1: not computed
    int dspType = 0;                                   ///< 0 Ostrevin family, 1 Pelmor family
    XPelmorProcessType processType = XPELMOR_PROCESS_DSP;
    juce::String controlString;
    bool controlStringStale = true;

    /** What the control string was last built from; not read while stale. */
    juce::String snapshotModuleDefinitionName;
    unsigned short snapshotModulePermID = 0;
    XDSPParameterDescription snapshotParameterDescription;

    //==============================================================================
    static const juce::String C_elementName;              ///< "DSP_CONTROL"
    static const juce::String C_dspStringStartTag;        ///< "/DSP/"
    static const juce::String C_ctlStringStartTag;        ///< "/CTL/"
    static const juce::String C_dspBinaryStringStartTag;  ///< "/D_B/"
    static const juce::String C_stringSepTag;             ///< "/"
    static const juce::String C_emptyProtocolString;      ///< "", the control string of identifiers of other classes
    static const juce::String C_dspTypeAttribute;         ///< "DSP_TYPE"
    static const juce::String C_pelmorProcessTypeAttribute; ///< "PEL_PROC_T"
    static const juce::String C_dspPrototypTypeTag;       ///< " DSP_TYPE=\""
    static const juce::String C_pelmorProcessTypeTag;     ///< " PEL_PROC_T=\""

private:
    long long computeProxyKey (bool regenerateParamKey);
};
