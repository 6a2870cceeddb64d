#pragma once

#include "XCTLIOModuleComponent.h"

//==============================================================================
/**
    The logic IO block (800000, "LIN____C"): an on/off parameter. The raw
    value sent is the DSP maximum for true and the DSP minimum for false; a
    device value equal to the DSP minimum reads false, any other true.

    Its one parameter (0 "State", key 0x09FF0000) is reported both ways under
    the target /CTL/LIN____C/<component id>/9/255/0/0.
*/
class XCTLLogicIOModuleComponent : public XCTLIOModuleComponent
{
public:
    XCTLLogicIOModuleComponent() = default;

    /** True when control is given and its DSP range is exactly 1 wide. */
    bool XcheckDSPRange (XControlBaseComponent* control) override;

    /** The control's display and raw ranges, bounded by its parameter
        definition when it has one. */
    bool XupdateDSPRange (XControlBaseComponent* control) override;

    /** Builds the target, takes the last state from the current value,
        raises the flag. */
    void XinitializeProcessControl() override;

    XCTL_DECLARE_BLOCK_PASS

private:
    bool lastState = false;

    JUCE_DECLARE_NON_COPYABLE (XCTLLogicIOModuleComponent)
};
