#pragma once

#include <model/logic/XCTLCompilableComponent.h>

#include "XCTLEvaluationPass.h"

//==============================================================================
/**
    The converters: channel c turns the value on input c into a value of
    another kind on output c. A channel converts when its input holds a value
    and changed in this pass, or the flag is raised; its input is reported
    when it differs from the last one taken, its output every time.

    Parameters per channel: 0 the input, 1 the output; from 2 the settings
    of each kind. Updates are taken on channel 255 or an existing channel; a
    per-channel value on channel 255 only raises the flag.
*/
class XCTLConverterBlock : public XCTLCompilableComponent
{
public:
    enum class Kind { logic, number, bytes };

    XCTLConverterBlock (Kind in, Kind out) noexcept : inputKind (in), outputKind (out) {}

    XCTL_DECLARE_BLOCK_EVALUATION
    XCTL_DECLARE_BLOCK_NETWORK_UPDATE

protected:
    /** The starting input (output) of channel c; void when the kind starts
        without one. */
    virtual juce::var xstartInput (int)         { return {}; }
    virtual juce::var xstartOutput (int)        { return {}; }

    /** Reads the settings (2 and up) from the current values. */
    virtual void xreadSettings() = 0;
    /** Empties the settings that hold bytes. */
    virtual void xclearSettings()               {}
    /** Takes setting parameter from text; false for a parameter the block
        does not take. */
    virtual bool xupdateSetting (juce::uint8 parameter, const juce::String& text) = 0;

    /** Work done once per pass before the channels. */
    virtual void xbeginPass()                   {}
    /** The output for input; false gives no output for this channel. */
    virtual bool xconvert (const juce::var& input, juce::var& output) = 0;
    /** The report text of an input. */
    virtual juce::String xinputText (const juce::var& input);

    juce::var xcurrent (juce::uint8 type, juce::uint8 channel, juce::uint8 parameter);

    static juce::String xtextOf (Kind kind, const juce::var& v);
    static juce::var xparse (Kind kind, const juce::String& text);

private:
    const Kind inputKind, outputKind;
    XCTLTargetList inputTargets, outputTargets;
    std::vector<juce::var> lastInputs, lastOutputs;
};

//==============================================================================
/** LTON: the "On Numeric Value" (2) for true, the "Off Numeric Value" (3) for false. */
class XCTLLTON___CComponent final : public XCTLConverterBlock
{
public:
    XCTLLTON___CComponent() noexcept : XCTLConverterBlock (Kind::logic, Kind::number) {}

private:
    juce::var xstartInput (int c) override;
    juce::var xstartOutput (int c) override;
    void xreadSettings() override;
    bool xupdateSetting (juce::uint8 parameter, const juce::String& text) override;
    bool xconvert (const juce::var& input, juce::var& output) override;

    double on = 0.0, off = 0.0;
};

/** LTOB: the "On Byte Data" (2) for true, the "Off Byte Data" (3) for false. */
class XCTLLTOB___CComponent final : public XCTLConverterBlock
{
public:
    XCTLLTOB___CComponent() noexcept : XCTLConverterBlock (Kind::logic, Kind::bytes) {}

private:
    void xreadSettings() override;
    void xclearSettings() override;
    bool xupdateSetting (juce::uint8 parameter, const juce::String& text) override;
    bool xconvert (const juce::var& input, juce::var& output) override;

    juce::MemoryBlock on, off;
};

/** NTOL: the input against "Constant Value" (3) by "Operator" (2), both in
    thousandths; the input is reported with three decimals. */
class XCTLNTOL___CComponent final : public XCTLConverterBlock
{
public:
    XCTLNTOL___CComponent() noexcept : XCTLConverterBlock (Kind::number, Kind::logic) {}

    /** v compared with k by op (0 equal ... 5 less or equal; others false). */
    static bool Xcompare (int op, juce::int64 v, juce::int64 k) noexcept;

private:
    void xreadSettings() override;
    bool xupdateSetting (juce::uint8 parameter, const juce::String& text) override;
    void xbeginPass() override;
    bool xconvert (const juce::var& input, juce::var& output) override;
    juce::String xinputText (const juce::var& input) override;

    int op = 0;
    double constant = 0.0;
    juce::int64 scaled = 0;
    bool scaledValid = false;
};

/** NTOB: the input as an 8, 16 or 32-bit integer, a single or a double
    ("Input Data Type" 2), least significant byte first unless swapped (3). */
class XCTLNTOB___CComponent final : public XCTLConverterBlock
{
public:
    XCTLNTOB___CComponent() noexcept : XCTLConverterBlock (Kind::number, Kind::bytes) {}

    /** The bytes of x as data type type; false for a NaN integer. */
    static bool Xencode (double x, int type, bool swap, juce::MemoryBlock& bytes);

private:
    void xreadSettings() override;
    bool xupdateSetting (juce::uint8 parameter, const juce::String& text) override;
    bool xconvert (const juce::var& input, juce::var& output) override;

    int type = 0;
    bool swap = false;
};

/** NTOBS: the input as text, printf-style with "# of Decimal Points" (2,
    0 to 10), a minimum "Output # of Bytes" (3, 0 to 20; 0 the value's own
    width) and "Left Justification" (4). */
class XCTLNTOBS__CComponent final : public XCTLConverterBlock
{
public:
    XCTLNTOBS__CComponent() noexcept : XCTLConverterBlock (Kind::number, Kind::bytes) {}

    /** The printf format for the settings, clamped to their ranges. */
    static juce::String XmakeFormat (int decimals, int width, bool left);

private:
    void xreadSettings() override;
    bool xupdateSetting (juce::uint8 parameter, const juce::String& text) override;
    void xbeginPass() override;
    bool xconvert (const juce::var& input, juce::var& output) override;

    int decimals = 0, width = 0;
    bool left = false;
    juce::String format;
};

/** BTOL: true when the input equals "Byte Constant Value" (2). */
class XCTLBTOL___CComponent final : public XCTLConverterBlock
{
public:
    XCTLBTOL___CComponent() noexcept : XCTLConverterBlock (Kind::bytes, Kind::logic) {}

private:
    juce::var xstartInput (int c) override;
    juce::var xstartOutput (int c) override;
    void xreadSettings() override;
    void xclearSettings() override;
    bool xupdateSetting (juce::uint8 parameter, const juce::String& text) override;
    bool xconvert (const juce::var& input, juce::var& output) override;

    juce::MemoryBlock constant;
};

/** BTON: the first bytes of the input as data type (3), swapped (2) or not.
    A stream shorter than the type converts nothing. */
class XCTLBTON___CComponent final : public XCTLConverterBlock
{
public:
    XCTLBTON___CComponent() noexcept : XCTLConverterBlock (Kind::bytes, Kind::number) {}

    /** The value of the first bytes of bytes; false when there are too few. */
    static bool Xdecode (const juce::MemoryBlock& bytes, int type, bool swap, double& value);

private:
    juce::var xstartOutput (int c) override;
    void xreadSettings() override;
    bool xupdateSetting (juce::uint8 parameter, const juce::String& text) override;
    bool xconvert (const juce::var& input, juce::var& output) override;

    bool swap = false;
    int type = 0;
};

/** BSTON: the input text (up to a zero byte) read as a number of data type (2). */
class XCTLBSTON__CComponent final : public XCTLConverterBlock
{
public:
    XCTLBSTON__CComponent() noexcept : XCTLConverterBlock (Kind::bytes, Kind::number) {}

    /** The number a text of bytes gives as data type type. */
    static double Xparse (const juce::MemoryBlock& bytes, int type);

private:
    juce::var xstartOutput (int c) override;
    void xreadSettings() override;
    bool xupdateSetting (juce::uint8 parameter, const juce::String& text) override;
    bool xconvert (const juce::var& input, juce::var& output) override;

    int type = 0;
};
