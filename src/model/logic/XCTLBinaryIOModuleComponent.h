#pragma once

#include "XCTLIOModuleComponent.h"

//==============================================================================
/**
    The binary IO block (800006, "BIN____C"): a byte-stream parameter. Bytes
    reaching the input go to the device as they are; while the device holds a
    value it is put on the output on every pass.

    Its one parameter (0 "Byte Stream", key 0x09FF0000) is reported as
    lower-case hexadecimal under /CTL/BIN____C/<component id>/9/255/0/0.
*/
class XCTLBinaryIOModuleComponent : public XCTLIOModuleComponent
{
public:
    XCTLBinaryIOModuleComponent() = default;
    ~XCTLBinaryIOModuleComponent() override;

    /** True when control is given. */
    bool XcheckDSPRange (XControlBaseComponent* control) override;

    /** Copies nothing; answers as XcheckDSPRange. */
    bool XupdateDSPRange (XControlBaseComponent* control) override;

    void XinitializeProcessControl() override;
    void XcleanupProcessControl() override;

    XCTL_DECLARE_BLOCK_PASS

private:
    juce::MemoryBlock lastData;

    JUCE_DECLARE_NON_COPYABLE (XCTLBinaryIOModuleComponent)
};
