#pragma once

#include "XDSPModuleDescription.h"
#include "XDSPParameterID.h"

//==============================================================================
/**
    The address of one control of an Audio Weaver module running on the
    Halvercott DSP device, saved as a "HALVERCOTT_CONTROL" element. The device
    is driven over HTTP; each control lives at a target path such as
    "/dspcName/3/Gain1/gain/0/1" (instance, AW module name, handle name, offset
    and a fixed ending). The proxy key is the 64-bit text hash of that path,
    the param key its 32-bit text hash.

    The AW module and handle names come from the device, so each is
    percent-encoded as one path segment, and "." or ".." is refused: no path is
    built for such an identifier (the path is empty and the proxy key stays -1).

    All fields are public. The target path is rebuilt only by XsetAWModuleName,
    by the proxy-key operations and by holders that call the static builder;
    nothing clears the cached proxy key except XregenerateProxyKey.
*/
class XDSPHalvercottParameterID : public XDSPParameterID
{
public:
    XDSPHalvercottParameterID() = default;
    ~XDSPHalvercottParameterID() override = default;

    //==============================================================================
    /** Reads DESC_NAME, INST, MOD, HANDLE, OFFSET and the module description.
        The target path and the key cache are not touched. False only for a
        null element. */
    bool XloadDSPParamXMLAttribute (juce::XmlElement* element) override;

    /** Writes the whole "HALVERCOTT_CONTROL" element. False at the first failed write. */
    bool XupdateDSPParamXML (juce::OutputStream* stream) override;

    /** Writes INST, MOD, HANDLE, OFFSET each only when not 0 / not empty, then
        the module description (MN always). The target path is not written. */
    bool XupdateDSPParamXMLAttribute (juce::OutputStream* stream) override;

    //==============================================================================
    /** Same AW module name, handle name and offset, both module definition
        names non-empty and equal, same device physical id, device project perm
        id and module perm id. The instance is not compared. */
    bool XisTheSame (XDSPParameterID* other) override;

    /** Same device physical id and device project perm id. */
    bool XisTheSameDevice (XDSPParameterID* other) override;

    /** From any identifier the description name; from this class also the AW
        module name, handle name, offset, target path and module description.
        The instance and the cached proxy key stay as they are. */
    void XcopyFromIDObject (XDSPParameterID* other) override;

    //==============================================================================
    unsigned long long XgetDevicePhysicalID() override;
    unsigned short XgetDeviceProjectPermID() override;
    const juce::String& XgetModuleDefinitionName() override;
    void XsetDevicePhysicalID (unsigned long long id) override;
    void XsetDeviceProjectPermID (unsigned short id) override;

    //==============================================================================
    /** Cached; computed from a freshly built target path when it holds -1. */
    long long XgenerateProxyKey() override;

    /** The 32-bit text hash of the target path as it stands; not cached and
        not rebuilt (0 for a path never built). */
    int XgenerateParamKey() override;

    /** Rebuilds the target path and stores its 64-bit text hash; -1 when the
        path is refused. */
    long long XregenerateProxyKey() override;

    /** As XgenerateParamKey. */
    int XregenerateParamKey() override;

    //==============================================================================
    /** Stores name and rebuilds the target path when name differs from the
        stored AW module name; otherwise nothing. The cached proxy key stays. */
    void XsetAWModuleName (const juce::String& name);

    /** "/dspcName/<instance>/<AW module>/<handle>/<offset>/1", the numbers in
        signed decimal, each name percent-encoded (all but A-Z a-z 0-9 - . _ ~).
        The empty text when a name is "." or "..". */
    static juce::String XgenerateProtocolTargetString (int instance, const juce::String& awModuleName,
                                                       const juce::String& handleName, int offset);

    /** One path segment: the UTF-8 bytes of text, each byte outside
        A-Z a-z 0-9 - . _ ~ written as "%" and two upper-case hex digits. */
    static juce::String XencodePathSegment (const juce::String& text);

    //==============================================================================
    XDSPModuleDescription moduleDescription;
    juce::String targetPath;        ///< as last built; not saved
    int instance = 0;
    juce::String awModuleName;
    juce::String handleName;
    int offset = 0;

    //==============================================================================
    static const juce::String C_elementName;         ///< "HALVERCOTT_CONTROL"
    static const juce::String C_instanceAttribute;   ///< "INST"
    static const juce::String C_moduleNameAttribute; ///< "MOD"
    static const juce::String C_handleNameAttribute; ///< "HANDLE"
    static const juce::String C_offsetAttribute;     ///< "OFFSET"
    static const juce::String C_instanceTag;         ///< " INST=\""
    static const juce::String C_moduleNameTag;       ///< " MOD=\""
    static const juce::String C_handleNameTag;       ///< " HANDLE=\""
    static const juce::String C_offsetTag;           ///< " OFFSET=\""
    static const juce::String C_pathStartTag;        ///< "/dspcName/"
    static const juce::String C_pathEndTag;          ///< "/1"

private:
    long long computeProxyKey();
};
