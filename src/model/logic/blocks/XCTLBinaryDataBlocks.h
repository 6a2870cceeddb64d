#pragma once

#include <model/logic/XCTLCompilableComponent.h>

#include "XCTLEvaluationPass.h"

//==============================================================================
/**
    The extractors: one input stream cut into one field per channel, written
    and reported on every channel whenever the input brings a new stream (or
    the flag is raised with the input held).

    - BEXTRA: channel c takes the bytes from "From Byte" (2) up to and
      including "To Byte" (3), cut at the end of the input.
    - BEXVAR: consecutive fields from position 0, each of "Data Width" (3)
      bytes or, in variable-length mode ("Fixed/Variable" 2), up to the
      channel's "Terminate Byte" (4), which starts the next field.

    Parameters: 0 the input (9, 255, 0, 0), 1 the field per channel.
*/
class XCTLExtractorBlock : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION

protected:
    /** Reads the channel settings from the current values; channels is sized. */
    virtual void xreadSettings (int channels) = 0;
    /** The fields of x, one per channel, into fields (sized to the channels). */
    virtual void xsplit (const juce::MemoryBlock& x, std::vector<juce::MemoryBlock>& fields) const = 0;

    int xchannels() const noexcept      { return (int) fields.size(); }

private:
    juce::String inputTarget;
    XCTLTargetList fieldTargets;
    juce::MemoryBlock lastInput;
    std::vector<juce::MemoryBlock> fields;
};

class XCTLBEXTRA_CComponent final : public XCTLExtractorBlock
{
public:
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

    /** Bytes from to to of x (both counted from 0), cut at its end. */
    static juce::MemoryBlock Xextract (const juce::MemoryBlock& x, int from, int to);

private:
    void xreadSettings (int channels) override;
    void xsplit (const juce::MemoryBlock& x, std::vector<juce::MemoryBlock>& fields) const override;

    std::vector<int> from, to;
};

class XCTLBEXVAR_CComponent final : public XCTLExtractorBlock
{
public:
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

private:
    void xreadSettings (int channels) override;
    void xsplit (const juce::MemoryBlock& x, std::vector<juce::MemoryBlock>& fields) const override;

    std::vector<juce::uint8> variable, terminators;
    std::vector<int> widths;
};

//==============================================================================
/**
    BCOMB: the concatenation of every input in channel order, written when
    every input is set and one brings a change. A set input that holds no
    bytes is left out of the join.

    Parameters: 0 the input per channel, 1 the joined stream.
*/
class XCTLBCOMB__CComponent final : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION

private:
    XCTLTargetList inputTargets;
    juce::String outputTarget;
    std::vector<juce::MemoryBlock> lastInputs;
    juce::MemoryBlock joined;
};

//==============================================================================
/**
    BIF: the input stream against one constant per channel (3); only the
    first equal channel drives its logic output (c + 1) on, "Condition #"
    (output 0) is its channel plus one, 0 for none. The input is reported in
    every pass in which it holds a stream.
*/
class XCTLBIF____CComponent final : public XCTLCompilableComponent
{
public:
    XCTL_DECLARE_BLOCK_EVALUATION
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

private:
    juce::String inputTarget, matchedTarget;
    XCTLTargetList stateTargets;
    juce::MemoryBlock lastInput;
    double matched = 0.0;
    std::vector<juce::uint8> states;
    std::vector<juce::MemoryBlock> constants;
};
