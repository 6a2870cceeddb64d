#pragma once

#include "XCTLIOModuleComponent.h"

//==============================================================================
/**
    The numeric IO block (800001, "NIN____C"): a ranged number. A display
    value x goes to the device as DSP minimum + trunc((DSP maximum - DSP
    minimum) * (x - UI minimum) / (UI maximum - UI minimum)); a raw device
    value a comes back as UI minimum + (UI maximum - UI minimum) * (a - DSP
    minimum) / (DSP maximum - DSP minimum). A zero-width range forwards
    nothing in its direction.

    Its one parameter (0 "Numeric Value", key 0x09FF0000) is reported both
    ways under /CTL/NIN____C/<component id>/9/255/0/0.
*/
class XCTLNumericIOModuleComponent : public XCTLIOModuleComponent
{
public:
    XCTLNumericIOModuleComponent() = default;

    /** True when control is given. */
    bool XcheckDSPRange (XControlBaseComponent* control) override;

    /** The control's display range (in display units) and raw range, bounded
        by its parameter definition when it has one. */
    bool XupdateDSPRange (XControlBaseComponent* control) override;

    void XinitializeProcessControl() override;

    XCTL_DECLARE_BLOCK_PASS

private:
    double lastValue = 0.0;

    JUCE_DECLARE_NON_COPYABLE (XCTLNumericIOModuleComponent)
};
