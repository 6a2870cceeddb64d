#pragma once

#include <model/logic/XCTLCompilableComponent.h>

#include "XCTLValueKinds.h"

//==============================================================================
/**
    A constant per channel (9, c, 0, 0) of numbers (NCONST) or byte streams
    (BCONST). The pass after initialisation or an accepted update writes and
    reports every channel; other passes rewrite only outputs whose buffers
    hold no value.
*/
template <class Kind>
class XCTLConstantBlock : public XCTLCompilableComponent
{
public:
    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;
    void XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags, int n,
                                juce::Array<juce::String*>& targets, juce::StringArray& texts) override;

    /** Parameter 0 on an existing channel replaces its constant; on 255 it
        only raises the flag. */
    void XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                        juce::String value) override;

private:
    XCTLTargetList constantTargets;
    std::vector<typename Kind::Value> constants;
};

class XCTLNCONST_CComponent final : public XCTLConstantBlock<XCTLNumberKind> {};
class XCTLBCONST_CComponent final : public XCTLConstantBlock<XCTLBytesKind> {};
