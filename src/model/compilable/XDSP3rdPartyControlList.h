#pragma once

#include <base/core/XBaseObject.h>
#include <base/parameters/XDSPParameterDescription.h>

#include <map>
#include <memory>

//==============================================================================
/**
    One parameter of a DSP module exposed to third-party controllers: the name
    an outside controller addresses it by and the parameter's four address
    bytes. Saved as a DSP_3RD_PARTY element of the module's list.

    The list views of the project fill the view fields; they are neither saved
    nor copied.
*/
struct XDSP3rdPartyConfigData
{
    /** The parameter key: the four bytes as a big-endian number, module type
        in the top byte. Computed on first use and kept. */
    juce::int32 XgetKey();

    juce::String name;                          ///< N
    XDSPParameterDescription description;       ///< MT, C, A, P
    juce::int32 key = -1;                       ///< -1 until computed

    /** @name View fields (see the class note) */
    /** @{ */
    bool filled = false;                        ///< the fields below were set by a listing
    int listPosition = 0;                       ///< running number of the last listing
    const juce::String* deviceName = nullptr;   ///< the device's name; null until the view sets it
    const juce::String* moduleName = nullptr;   ///< the module's name; null until the view sets it
    juce::uint16 deviceProjectID = 0;
    juce::uint16 moduleComponentID = 0;
    int channel = 0;                            ///< the parameter's channel
    int aux = 0;                                ///< the parameter's aux; -1 for a module without aux parameters
    const juce::String* parameterName = nullptr;    ///< the parameter definition's name
    bool meter = false;                         ///< the module-type byte is 1
    juce::uint8 thirdPartyType = 0;             ///< THIRD_TYPE
    bool thirdPartyToggle = false;              ///< THIRD_TOGGLE
    bool thirdPartyIncrement = false;           ///< THIRD_INC
    int rawMaximum = 0;                         ///< D_MAX
    int rawMinimum = 0;                         ///< D_MIN
    juce::String maximumText;                   ///< D_MAX as shown
    juce::String minimumText;                   ///< D_MIN as shown
    /** @} */

    static const juce::String C_elementName;        ///< "DSP_3RD_PARTY"
    static const juce::String C_3rdPartyNameTag;    ///< " N=\""
    static const juce::String C_endQuote;           ///< "\""
};

/** The order of the list views: device name, module name (case-sensitive,
    by code point), channel, aux, parameter byte; ascending. A record whose
    names are not set yet compares equal to any other. */
struct XDSP3rdPartyConfigComparator
{
    /** Negative, 0 or positive as a comes before, with or after b. */
    static int compareElements (const XDSP3rdPartyConfigData* a, const XDSP3rdPartyConfigData* b);
};

//==============================================================================
/**
    The parameters of one DSP module that third-party controllers may set,
    at most one per parameter key, and how many the module allows.

    @code
    <DSP_3RDPARTY_LIST DEF_ID="230003" MAX_CONFIG="100">
    <DSP_3RD_PARTY MT="3" C="1" A="0" P="7" N="Main level"></DSP_3RD_PARTY>
    </DSP_3RDPARTY_LIST>
    @endcode

    The entries are written in ascending key order, so that a list saved,
    read and saved again gives the same bytes; readers key them by parameter.
    A second entry for a key already held is logged and dropped.

    Owned by its module. Message thread only.
*/
class XDSP3rdPartyControlList : public XBaseObject
{
public:
    XDSP3rdPartyControlList() = default;
    ~XDSP3rdPartyControlList() override = default;

    /** The object defaults, then a maximum of 100. */
    void XobjectInitialize() override;

    /** The object fields; then, into another list only (logged otherwise), the
        maximum and a copy of every entry's name and parameter. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** MAX_CONFIG (100 when absent), then every DSP_3RD_PARTY child in
        document order. The list is not emptied first. */
    bool XloadXML (juce::XmlElement* element) override;

    /** MAX_CONFIG, 100 when absent. True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** "\n<DSP_3RDPARTY_LIST", the attributes, ">", one DSP_3RD_PARTY element
        per entry, "\n</DSP_3RDPARTY_LIST>"; false at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** DEF_ID, then MAX_CONFIG. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** Takes config in under its key; false, logged and config deleted when
        the key is held already. */
    bool XaddConfig (std::unique_ptr<XDSP3rdPartyConfigData> config);

    /** The entry of key, or null. */
    XDSP3rdPartyConfigData* XgetConfig (juce::int32 key) const;

    //==============================================================================
    std::map<juce::uint32, std::unique_ptr<XDSP3rdPartyConfigData>> configurations;   ///< by key, ascending
    int maximumConfigurations = C_defaultMaximum;   ///< MAX_CONFIG

    static constexpr int C_defaultMaximum = 100;
    static constexpr KavrelObjectID C_objectID = 230003;
    static const juce::String C_elementName;        ///< "DSP_3RDPARTY_LIST"
    static const juce::String C_maxConfigTag;       ///< " MAX_CONFIG=\""

private:
    JUCE_DECLARE_NON_COPYABLE (XDSP3rdPartyControlList)
};
