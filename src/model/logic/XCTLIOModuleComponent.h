#pragma once

#include "XCTLCompilableComponent.h"

#include <base/parameters/XDSPParameterID.h>

#include <memory>

//==============================================================================
/**
    A schematic IO block (logic 800000, numeric 800001, binary 800006): it
    stands for one parameter of one of the project's devices and carries the
    ranges of the control it was made from.

    @code
    <COMPONENT DEF_ID="800001" ... DYNAMIC_ID="0" UI_MAX="10" UI_MIN="-10" UI_STEP="0.5"
               DSP_MAX="100" DSP_MIN="-100">
    ...points, links, PRESET elements...
    <GENERIC_CONTROL .../>
    </COMPONENT>
    @endcode

    The bound parameter is written after the presets as a DSP_CONTROL,
    THIRD_PARTY_CONTROL or GENERIC_CONTROL child; of several such children the
    last one read wins. The project compile points the parameter at the
    physical device and collects the drivers of generic parameters.

    Message thread only.
*/
class XCTLIOModuleComponent : public XCTLCompilableComponent
{
public:
    XCTLIOModuleComponent() = default;
    ~XCTLIOModuleComponent() override;

    //==============================================================================
    /** No parameter and the widest ranges; then the block's initialisation. */
    void XobjectInitialize() override;

    /** The block's clone; into an IO block (logged otherwise) a copy of the
        parameter when there is one. The ranges are not copied. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The block's reader, then each DSP_CONTROL, THIRD_PARTY_CONTROL (also
        3RD_PARTY_CONTROL) and GENERIC_CONTROL child in that order, each
        replacing the parameter; a generic parameter gets its protocol's value
        table for its messages from the definition library. A child that does
        not read stops the read: logged, false. */
    bool XloadXML (juce::XmlElement* element) override;

    /** The block's attributes, then UI_MAX, UI_MIN, UI_STEP (real) and
        DSP_MAX, DSP_MIN (integer); absent ones keep their initial value. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The parameter's element, when there is one. */
    bool XupdateBlockChildrenXML (juce::OutputStream* stream) override;

    //==============================================================================
    /** The parameter the block is bound to, or null. Owned by the block. */
    XDSPParameterID* XgetDSPParameterID() const noexcept     { return parameter.get(); }

    /** Binds the block to a copy of id (a DSP, third-party or generic
        parameter). False, and nothing changed, when the block is already
        bound or id is of another kind. */
    bool XaddDSPParameter (XDSPParameterID* id);

    /** True for the ids the factory builds an IO block for. */
    static bool XisIOBlockID (KavrelObjectID id) noexcept
    {
        return id == C_logicIOID || id == C_numericIOID || id == C_binaryIOID;
    }

    //==============================================================================
    int dspMaximum = 2147483647;            ///< DSP_MAX
    int dspMinimum = -2147483647;           ///< DSP_MIN
    double uiMaximum = 2147483647.0;        ///< UI_MAX
    double uiMinimum = -2147483647.0;       ///< UI_MIN
    double uiStep = 2147483647.0;           ///< UI_STEP

    static constexpr KavrelObjectID C_logicIOID = 800000;
    static constexpr KavrelObjectID C_numericIOID = 800001;
    static constexpr KavrelObjectID C_binaryIOID = 800006;

    static const juce::String C_uiMaxTag;       ///< " UI_MAX=\""
    static const juce::String C_uiMinTag;       ///< " UI_MIN=\""
    static const juce::String C_uiStepTag;      ///< " UI_STEP=\""
    static const juce::String C_dspMaxTag;      ///< " DSP_MAX=\""
    static const juce::String C_dspMinTag;      ///< " DSP_MIN=\""

private:
    std::unique_ptr<XDSPParameterID> parameter;

    JUCE_DECLARE_NON_COPYABLE (XCTLIOModuleComponent)
};
