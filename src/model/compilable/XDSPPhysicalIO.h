#pragma once

#include <model/connectivity/XKindedPoint.h>

//==============================================================================
/**
    The points of physical IO cards: a connector or hardware channel, not a
    signal inside the DSP. Plain points that group three kinds, each with its
    element names (PA_IN...), and reading and making the local link of its
    signal (LA_LNK, LL_LNK, LC_LNK). In a drawing each kind adds its symbol
    after its label: audio a filled box, logic a filled triangle, control a
    triangle and a box, in one colour for linked and another for unlinked
    points.

    Message thread only.
*/
class XDSPPhysicalIO : public XIO
{
public:
    XDSPPhysicalIO() = default;

    /** The point's label, then the symbol of its kind at position. True. */
    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* position,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    static constexpr unsigned int C_linkedColour = 2105504;
    static constexpr unsigned int C_unlinkedColour = 789568;

private:
    JUCE_DECLARE_NON_COPYABLE (XDSPPhysicalIO)
};

/** Card audio: kind 14, "PA", local audio links 290000 ("LA_LNK"). */
class XDSPPhysicalAudioIO : public XKindedPoint<XDSPPhysicalIO>
{
public:
    XDSPPhysicalAudioIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

/** Card logic: kind 15, "PL", local logic links 290001 ("LL_LNK"). */
class XDSPPhysicalLogicIO : public XKindedPoint<XDSPPhysicalIO>
{
public:
    XDSPPhysicalLogicIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};

/** Card control voltage: kind 16, "PC", local control links 290006 ("LC_LNK"). */
class XDSPPhysicalControlIO : public XKindedPoint<XDSPPhysicalIO>
{
public:
    XDSPPhysicalControlIO() : XKindedPoint (C_kind) {}
    static const XPointKind C_kind;
};
