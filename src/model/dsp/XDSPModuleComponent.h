#pragma once

#include "XCompilableComponent.h"

#include <model/compilable/XDSP3rdPartyControlList.h>

#include <functional>
#include <optional>

class XUniqueName;

//==============================================================================
/**
    The base of every module placed on a processor's DSP schematic: the DSP
    modules that compile and the physical IO cards. It adds the band selection
    (NUM_FRQ), a validity mark for modules the device model does not support
    (INVALID), the third-party control configurations of the module, the two
    DSP IO-buffer pools (audio for IO type 0, logic for types 1 and 6) and the
    application of the parameter copy buffer.

    @code
    <COMPONENT DEF_ID="5" ... DSP_TYPE="1" NUM_FRQ="4" INVALID="TRUE">
    ...points, links, PRESET elements, EDIT_ATTR...
    <DSP_3RDPARTY_LIST DEF_ID="230003" MAX_CONFIG="1000">...</DSP_3RDPARTY_LIST>
    </COMPONENT>
    @endcode

    Never made by itself: the factory makes its subclasses. Message thread only.
*/
class XDSPModuleComponent : public XCompilableComponent
{
public:
    XDSPModuleComponent() = default;
    ~XDSPModuleComponent() override;

    //==============================================================================
    /** Valid, band count 0, no third-party list; the compilable initialisation;
        the DSP point tables; then, for a multi-frequency definition, the first
        band option as band count. */
    void XobjectInitialize() override;

    /** The compilable clone, then (into a DSP module, logged otherwise) the
        validity, the band count and a copy of the third-party list. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The compilable reader; then the first DSP_3RDPARTY_LIST child (tag in
        any case) into a new list. */
    bool XloadXML (juce::XmlElement* element) override;

    /** The module's attributes, DSP_TYPE (0), NUM_FRQ (0) into band count and
        bands, INVALID (valid unless exactly "TRUE"). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** "\n<COMPONENT", the module's part, the third-party list whatever full
        says, "\n</COMPONENT>". */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** The compilable attributes, NUM_FRQ, and INVALID="TRUE" for an invalid module. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The module's entries; then the band selection (12, 168 for definition
        125, 180 for 65 and 66, with 182 for 66). */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The named edits; 10 and 11 rebuild the points; 12, 168 and 180 set the
        band count and regenerate the values (180 also tells the module
        listeners). The module is marked modified. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    juce::String XgetModuleDefinitionName() override;

    //==============================================================================
    /** The lowest free buffer of the point type's pool up to 0xFFF3, raising
        the pool's highest buffer; 65535 (logged by the pool) when the pool is
        full. 0, logged, for a type the DSP pools do not serve. */
    juce::uint16 XgetNextIOBuffer (int ioType, juce::uint16& highestAudio, juce::uint16& highestLogic) override;
    void XreleaseIOBuffer (int ioType, juce::uint16 buffer) override;
    juce::uint16 XgetEmptyInputIOBuffer (int ioType, juce::uint16& highestAudio, juce::uint16& highestLogic) override;
    juce::uint16 XgetEmptyOutputIOBuffer (int ioType, juce::uint16& highestAudio, juce::uint16& highestLogic) override;

    /** 2 (binary target) for binary values, else 0. */
    int XdeterminePelmorProcessType (int valueType) override;

    /** The editing attributes, made (XDSPComponentEditingAttributes) first. */
    XBaseObject* XcreateEditingAttributes() override;

    //==============================================================================
    /** Channels a physical IO module really connects; -1 for other modules. */
    virtual int XgetPhysicalInputConnection()       { return -1; }
    virtual int XgetPhysicalOutputConnection()      { return -1; }
    /** The first device channel the module stands for. */
    virtual int XgetModuleChannelOffset()           { return 0; }

    //==============================================================================
    /** Applies the copy buffer when it holds values of this definition and
        shape; only keys the module holds are set. Listeners told, module
        modified. */
    bool XapplyParamCopyBuffer();

    /** Appends the module's configurations to list in the order of
        XDSP3rdPartyConfigComparator, numbering them on from position. An entry
        listed for the first time records the device, the module and its
        parameter's third-party settings and range; later listings keep them. */
    void XfillModule3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list, int& position,
                                               juce::uint16 deviceProjectID, const juce::String& deviceName);

    /** Adds or renames the configuration of key. names and count are the
        device's, across all its modules. */
    bool Xset3rdPartyConfig (int key, const juce::String& name, XUniqueName& names, unsigned int& count);

    /** Removes the configuration of key, or every configuration for -1. */
    bool Xremove3rdPartyConfig (int key, XUniqueName& names, unsigned int& count);

    /** Joins listener to the resource listeners, once. */
    void XaddResourceListener (XModuleComponentListener* listener);
    void XremoveResourceListener (XModuleComponentListener* listener);

    /** The capacity of a third-party list of this module: 100 on DSP type 0, else 1000. */
    int XgetMaximum3rdPartyConfigs()                { return XgetDSPDeviceType() == 0 ? 100 : 1000; }

    //==============================================================================
    int bandCount = 0;                                          ///< NUM_FRQ
    std::unique_ptr<XDSP3rdPartyControlList> thirdPartyList;    ///< may be null
    bool valid = true;                                          ///< INVALID when false
    juce::Array<XModuleComponentListener*> resourceListeners;   ///< not owned

    static const juce::String C_numFrequencyTag;        ///< " NUM_FRQ=\""
    static const juce::String C_invalidModuleTag;       ///< " INVALID=\""
    static const juce::String C_elementName;            ///< "COMPONENT"

    static constexpr int C_numGEQFrequencyLabels = 31;
    /** The third-octave centre frequencies "20" to "20K". */
    static const juce::String C_GEQFrequencyLabelString[C_numGEQFrequencyLabels];

    static constexpr int C_numFirTaps = 12;
    /** FIR tap counts of band selections 1 to 12. */
    static const int C_firTapTable[C_numFirTaps];

protected:
    /** Makes an empty third-party list as the module owns it. */
    std::unique_ptr<XDSP3rdPartyControlList> xmakeThirdPartyList();

    /** Sets band count and bands, regenerates the values, asks for resources. */
    void xsetBands (int bands);

    /** The label change of one of the module's points handed to the device
        owning the module, as the device sees the point: a copy of it facing
        the other way, of IO type ioType. deviceNumber answers, from the point
        and the list holding it, whether the device takes the change and the
        copy's number there (left empty: the point's own). Nothing for a source
        that is none of the module's points or without an owning component; a
        copy the factory cannot make is logged with failureLog and the point's
        kind when failureLog is not null. Always true. */
    bool xforwardPointLabelToDevice (XComponent* source, XComponent* requester, juce::String& newLabel, int ioType,
                                     const std::function<bool (const juce::Array<XIO*>&, XIO&, std::optional<int>&)>& deviceNumber,
                                     const char* failureLog);

private:
    JUCE_DECLARE_NON_COPYABLE (XDSPModuleComponent)
};
