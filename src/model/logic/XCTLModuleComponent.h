#pragma once

#include <model/dsp/XCompilableComponent.h>

//==============================================================================
/**
    The base of the control-logic blocks placed on the project's control-logic
    schematic. Their parameters all travel to the Pelmor processor that holds
    the controller role, so every value type takes the same process type.

    Message thread only.
*/
class XCTLModuleComponent : public XCompilableComponent
{
public:
    XCTLModuleComponent() = default;
    ~XCTLModuleComponent() override = default;

    /** The compilable initialisation; then the block's points are the
        control kinds: logic, numeric and byte-stream points. */
    void XobjectInitialize() override;

    /** Always 1: the control logic has one kind of parameter target. */
    int XdeterminePelmorProcessType (int valueType) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XCTLModuleComponent)
};
