#pragma once

#include <base/settings/XXMLFlatChildren.h>

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The four address bytes of a parameter inside a DSP module: module type,
    channel, aux and parameter. Taken in this order as a big-endian 32-bit
    number they are the param key of a processor parameter identifier.

    Held by value by the processor parameter identifier, module preset values
    and 3rd-party control list entries, which write its attributes into their
    own elements. Written as "MT", "C", "A", "P"; the long names of older
    project files ("MOD_TYPE", "CHNL_ID", "AUX_ID", "PARAM_ID") are read when
    the element is in the long form (it has a non-empty "MOD_DEF_NAME").
*/
class XDSPParameterDescription
{
public:
    /** Writes "MT", "C", "A" and "P" always, one write each, in unsigned
        decimal. False at the first failed write (or for a null stream). */
    bool XupdateDSPParamDescriptionXMLAttribute (juce::OutputStream* stream) const;

    /** Reads the four bytes by the short or the long names (see class note);
        absent attributes read 0, values are read as C atoi reads them and cut
        to 8 bits (300 gives 44, -1 gives 255). Never fails; a null element
        leaves the record unchanged. */
    void XloadDSPParamDescriptionXMLAttribute (const juce::XmlElement* element);

    /** The same from an element kept as a row (XXMLFlatChildren). */
    void XloadDSPParamDescriptionXMLAttribute (const XXMLFlatChildren::Row& row);

    /** The four bytes as a big-endian 32-bit number, seen as signed. */
    int XgetParamKey() const noexcept;

    bool operator== (const XDSPParameterDescription& other) const noexcept;
    bool operator!= (const XDSPParameterDescription& other) const noexcept   { return ! operator== (other); }

    //==============================================================================
    unsigned char dspModType = 0;
    unsigned char dspChannelID = 0;
    unsigned char dspAuxID = 0;
    unsigned char dspParamID = 0;

    //==============================================================================
    static const juce::String C_modTypeTag;     ///< " MT=\""
    static const juce::String C_channelTag;     ///< " C=\""
    static const juce::String C_auxTag;         ///< " A=\""
    static const juce::String C_paramTag;       ///< " P=\""

    static const juce::String C_modTypeAttribute;         ///< "MT"
    static const juce::String C_channelAttribute;         ///< "C"
    static const juce::String C_auxAttribute;             ///< "A"
    static const juce::String C_paramAttribute;           ///< "P"
    static const juce::String C_legacyModTypeAttribute;   ///< "MOD_TYPE"
    static const juce::String C_legacyChannelAttribute;   ///< "CHNL_ID"
    static const juce::String C_legacyAuxAttribute;       ///< "AUX_ID"
    static const juce::String C_legacyParamAttribute;     ///< "PARAM_ID"

private:
    /** Reads the four bytes through find, which answers an attribute's value
        or the empty text. */
    template <typename Find>
    void loadFrom (Find&& find);
};
