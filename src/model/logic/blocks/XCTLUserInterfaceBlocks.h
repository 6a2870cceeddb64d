#pragma once

#include <model/logic/XCTLCompilableComponent.h>

#include "XCTLEvaluationPass.h"

//==============================================================================
/*
    Blocks that stand for a control on a user interface. The interface
    reports the user's action as an update of the "Current" parameter; the
    block turns it into a value on its output. Toggle, radio button and
    slider also take an input that sets the control, passed to the output
    too unless "Pass through" is set to update the interface only. Updates
    are taken on channel 255 only.
*/

/** UIMBTN: the output follows every press and release of "Current State" (1). */
class XCTLUIMBTN_CComponent final : public XCTLCompilableComponent
{
public:
    void XinitializeProcessControl() override;
    XCTL_DECLARE_BLOCK_PASS
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

private:
    juce::String outTarget, currentTarget;
    bool outState = false, currentState = false;
};

/** UIBTN: a toggle with "In State" (0), "Out State" (1), "Button Type" (2,
    kept only), "Current State" (3) and "Pass through" (4). Runs every pass. */
class XCTLUIBTN__CComponent final : public XCTLCompilableComponent
{
public:
    void XinitializeProcessControl() override;
    bool XneedToProcessModule (const juce::uint8*) override     { return true; }
    XCTL_DECLARE_BLOCK_PASS
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

private:
    juce::String inTarget, outTarget, currentTarget;
    bool inState = false, outState = false, currentState = false, uiOnly = false;
    int buttonType = 0;
};

/**
    The slider (and the radio button, which behaves the same): its position
    "Current Value" (4, 0 to 1000) spans "Range High Value" A (2) at 0 to
    "Range Low Value" B (3) at 1000. A user-interface change is a position
    that differs from the position of the last output, so that an input
    between two positions settles. Runs every pass.
*/
class XCTLSliderBlock : public XCTLCompilableComponent
{
public:
    void XinitializeProcessControl() override;
    bool XneedToProcessModule (const juce::uint8*) override     { return true; }
    XCTL_DECLARE_BLOCK_PASS
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

    /** The value at position p of the range a..b. */
    static double XvalueAt (int p, double a, double b) noexcept;
    /** The position of v on the range a..b; -1 for a NaN. */
    static int XpositionOf (double v, double a, double b) noexcept;

private:
    juce::String inTarget, outTarget, currentTarget;
    double inValue = 0.0, outValue = 0.0, a = 0.0, b = 0.0;
    int current = 0;
    bool uiOnly = false;
};

class XCTLUISLID_CComponent final : public XCTLSliderBlock {};
class XCTLUIRBTN_CComponent final : public XCTLSliderBlock {};
