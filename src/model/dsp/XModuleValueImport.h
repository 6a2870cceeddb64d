#pragma once

#include <juce_core/juce_core.h>

class XCompilableComponent;

//==============================================================================
/**
    Reads a module's current values from a DSP_PARAMETER document, the form of
    the module parameter file and of the values packaged with a definition:

    @code
    <KAVREL>
    <KAVREL_HEADER XML_TYPE="12" .../>
    <DSP_PARAMETER  DSP_DEF_NAME="PEQ____0" NUM_IN_GROUP="2" NUM_OUT_GROUP="0" NUM_AUX="4">
    <PRESET DEF_ID="230000" ID="1000">...</PRESET>
    </DSP_PARAMETER>
    </KAVREL>
    @endcode

    Element names are compared without regard to case, attribute names exactly.
*/
struct XModuleValueImport
{
    enum XOutcome
    {
        XTAKEN,     ///< a PRESET with id 1000 replaced the module's current values
        XMISMATCH,  ///< the first DSP_PARAMETER names another module kind or shape
        XNOTHING    ///< no DSP_PARAMETER gave a PRESET with id 1000
    };

    /** Walks the DSP_PARAMETER children of root in order; the first one whose
        identity differs from the module ends the walk as a mismatch. The
        module's values change only on XTAKEN. */
    static XOutcome XtakeCurrentValues (XCompilableComponent& module, juce::XmlElement& root);

    /** Replaces the module's current values by those packaged as the embedded
        resource resourceName (see XCompilableComponent::XimportCurrentValueFromResource
        for the messages). The module's listeners are not told. */
    static void XtakeFromResource (XCompilableComponent& module, const juce::String& resourceName, juce::String& errorText);

    /** Message row 71 in the current language, "DSP0010" and a line feed. */
    static juce::String XnoValuesMessage();

    static constexpr int C_mismatchRow = 292;       ///< "...does not patch with the current module..."
    static constexpr int C_wrongFileTypeRow = 291;  ///< "Invalid DSP parameter file type..."
    static constexpr int C_internalErrorRow = 71;   ///< "Internal Error. Code="

    static inline const juce::String C_elementName { "DSP_PARAMETER" };
    static inline const juce::String C_definitionNameAttribute { "DSP_DEF_NAME" };
    static inline const juce::String C_numInAttribute { "NUM_IN_GROUP" };
    static inline const juce::String C_numOutAttribute { "NUM_OUT_GROUP" };
    static inline const juce::String C_numAuxAttribute { "NUM_AUX" };
};
