/*
 * Converts the value on each input to another kind and puts it on the output of the same channel.
 * The base class owns the whole sequence: initialisation loads the last values and the settings,
 * and a pass prepares once, then compares, reports and converts channel by channel. The subclasses
 * supply the settings and the conversion, which may decline and so leave an output as it was.
 * Network updates change the same fields as a pass reads, so both hold the block lock.
 */
#include "XCTLConverterBlocks.h"

#include <cstdlib>
#include <cstring>

namespace
{
    /** The low size bytes of bits, least significant first unless swapped. */
    juce::MemoryBlock bytesOfBits (juce::uint64 bits, int size, bool swap)
    {
        juce::MemoryBlock result ((size_t) size);
        auto* out = static_cast<juce::uint8*> (result.getData());

        // For bits 0x1234 and size 2 this gives 34 12, or 12 34 when swapped. Higher bits that do
        // not fit in size are dropped.
        for (int i = 0; i < size; ++i)
            out[swap ? size - 1 - i : i] = (juce::uint8) (bits >> (8 * i));

        return result;
    }

    // The reverse of bytesOfBits; the caller must make sure that in holds at least size bytes.
    // Each byte is widened to 64 bits before the shift, because shifting a plain int by 32 or more
    // is undefined.
    juce::uint64 bitsOfBytes (const juce::uint8* in, int size, bool swap)
    {
        juce::uint64 bits = 0;

        for (int i = 0; i < size; ++i)
            bits |= (juce::uint64) in[swap ? size - 1 - i : i] << (8 * i);

        return bits;
    }

    /** The widths of the data types 0 to 4 in bytes. */
    constexpr int typeWidths[] = { 1, 2, 4, 4, 8 };
}

//==============================================================================
juce::var XCTLConverterBlock::xcurrent (juce::uint8 type, juce::uint8 channel, juce::uint8 parameter)
{
    // Block-wide settings are read with type 0 and channel 255, per-channel values with type 9. A
    // missing value comes back void, which the casts in the callers turn into 0 or false.
    return XCTLValues::XreadCurrent (*this, XmakeParameterKey (type, channel, 0, parameter));
}

juce::String XCTLConverterBlock::xtextOf (Kind kind, const juce::var& v)
{
    switch (kind)
    {
        case Kind::logic:   return XCTLValues::XlogicText ((bool) v);
        case Kind::number:  return XCTLValues::XnumberText ((double) v);
        case Kind::bytes:   break;
    }

    // Bytes leave the switch and end here, so a void value gives the text of an empty block.
    return XCTLValues::XhexText (XCTLValues::XbytesOf (v));
}

juce::var XCTLConverterBlock::xparse (Kind kind, const juce::String& text)
{
    switch (kind)
    {
        // Only the exact text "1" is true; "true" or "01" would give false.
        case Kind::logic:   return text == "1";
        case Kind::number:  return XCTLValues::XparseDouble (text);
        case Kind::bytes:   break;
    }

    return XCTLValues::XparseText (XVALUE_TYPE_BINARY, text);
}

juce::String XCTLConverterBlock::xinputText (const juce::var& input)
{
    return xtextOf (inputKind, input);
}

void XCTLConverterBlock::XinitializeProcessControl()
{
    // The last values are appended below, so the lists must be empty first or a second
    // initialisation would shift the channels.
    XcleanupProcessControl();
    const int channels = XCTLValues::XinputCount (*this);
    inputTargets.Xbuild (*this, 9, channels, 0);
    outputTargets.Xbuild (*this, 9, channels, 1);

    for (int c = 0; c < channels; ++c)
    {
        // A void start makes the first input taken count as different, so it gets reported.
        lastInputs.push_back (xstartInput (c));
        lastOutputs.push_back (xstartOutput (c));
    }

    xreadSettings();
    XCTLCompilableComponent::XinitializeProcessControl();
}

// With lastInputs empty a pass visits no channel, and a per-channel update finds nothing to
// replace.
void XCTLConverterBlock::XcleanupProcessControl()
{
    inputTargets.Xclear();
    outputTargets.Xclear();
    lastInputs.clear();
    lastOutputs.clear();
    xclearSettings();
}

void XCTLConverterBlock::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                int n, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    XCTLLockedEvaluationPass pass (*this, values, setFlags, changedFlags, targets, texts);
    const bool flagged = XisProcessingNeeded();
    // Runs after the pass has taken the block lock, so what a subclass derives here from its
    // settings still matches them when the channels are converted.
    xbeginPass();

    for (int c = 0; c < (int) lastInputs.size(); ++c)
    {
        const int b = XgetInputBuffer (c);

        if (! pass.XisSet (b) || ! (pass.XisChanged (b) || flagged))
            continue;

        const auto& raw = pass.Xread (b);
        juce::var input;
        auto& last = lastInputs[(size_t) c];
        // Void means that no input has been taken yet; the tests below then need no valid last
        // value.
        bool differs = last.isVoid();

        switch (inputKind)
        {
            case Kind::logic:
                input = (bool) raw;
                differs = differs || (bool) input != (bool) last;
                break;

            case Kind::number:
                input = (double) raw;
                // NaN is unequal even to itself, so a NaN input is reported each time it gets
                // here.
                differs = differs || ! ((double) input == (double) last);
                break;

            case Kind::bytes:
                // A value without bytes skips the channel with neither a report nor an output. The
                // subclasses with a bytes input rely on this when they dereference the data.
                if (raw.getBinaryData() == nullptr)
                    continue;

                // A copy of its own keeps the last input comparable after the buffer has been
                // given a new value.
                input = raw.clone();
                differs = differs || last.getBinaryData() == nullptr
                       || ! XCTLValues::XsameBytes (*input.getBinaryData(), *last.getBinaryData());
                break;
        }

        if (differs)
        {
            // Stored and reported before the conversion, so an input that xconvert declines still
            // shows up in the reports.
            last = input;
            pass.Xreport (inputTargets[c], xinputText (input));
        }

        juce::var output;

        // On a decline the output buffer keeps its value and its flags are not raised.
        if (! xconvert (input, output))
            continue;

        lastOutputs[(size_t) c] = output;
        pass.Xwrite (XgetOutputBuffer (c), output);
        pass.Xreport (outputTargets[c], xtextOf (outputKind, output));
    }

    XCTLCompilableComponent::XprocessControlModule (values, setFlags, changedFlags, n, targets, texts);
}

void XCTLConverterBlock::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8 aux, juce::uint8 parameter,
                                                        juce::String value)
{
    if (! XCTLValues::XtakesChannel (channel, XCTLValues::XinputCount (*this)))
        return;

    const juce::ScopedLock sl (XgetBlockLock());

    // Replacing a last input does not touch the input buffer. The next conversion still reads the
    // buffer, and reports it if it differs from the value taken here.
    if (parameter <= 1)
    {
        // Channel 255 is accepted above, so the index is tested before use; the base class still
        // gets the update.
        if (channel < lastInputs.size())
            (parameter == 0 ? lastInputs : lastOutputs)[channel] = xparse (parameter == 0 ? inputKind : outputKind, value);
    }
    else if (! xupdateSetting (parameter, value))
    {
        // A parameter that no setting matches stops here and does not reach the base class. The
        // channel is not passed to xupdateSetting, so a setting sent on channel 0 acts on the
        // whole block just as on 255.
        return;
    }

    XCTLCompilableComponent::XupdateModuleParamFromNetwork (channel, aux, parameter, value);
}

//==============================================================================
juce::var XCTLLTON___CComponent::xstartInput (int c)     { return (bool) xcurrent (9, (juce::uint8) c, 0); }
juce::var XCTLLTON___CComponent::xstartOutput (int c)    { return (double) xcurrent (9, (juce::uint8) c, 1); }

void XCTLLTON___CComponent::xreadSettings()
{
    on = (double) xcurrent (0, 255, 2);
    off = (double) xcurrent (0, 255, 3);
}

bool XCTLLTON___CComponent::xupdateSetting (juce::uint8 parameter, const juce::String& text)
{
    if (parameter != 2 && parameter != 3)
        return false;

    (parameter == 2 ? on : off) = XCTLValues::XparseDouble (text);
    return true;
}

bool XCTLLTON___CComponent::xconvert (const juce::var& input, juce::var& output)
{
    // The conversion cannot decline, so each processed channel gets one of the two numbers.
    output = (bool) input ? on : off;
    return true;
}

//==============================================================================
void XCTLLTOB___CComponent::xreadSettings()
{
    // A setting that holds no bytes becomes an empty block, and xconvert then writes an empty
    // stream.
    on = XCTLValues::XbytesOf (xcurrent (0, 255, 2));
    off = XCTLValues::XbytesOf (xcurrent (0, 255, 3));
}

void XCTLLTOB___CComponent::xclearSettings()
{
    on.reset();
    off.reset();
}

bool XCTLLTOB___CComponent::xupdateSetting (juce::uint8 parameter, const juce::String& text)
{
    if (parameter != 2 && parameter != 3)
        return false;

    (parameter == 2 ? on : off) = XCTLValues::XbytesOf (xparse (Kind::bytes, text));
    return true;
}

bool XCTLLTOB___CComponent::xconvert (const juce::var& input, juce::var& output)
{
    // The var takes a copy of the chosen block, so a later settings update does not alter a value
    // already written.
    output = juce::var ((bool) input ? on : off);
    return true;
}

//==============================================================================
bool XCTLNTOL___CComponent::Xcompare (int o, juce::int64 v, juce::int64 k) noexcept
{
    switch (o)
    {
        case 0:     return v == k;
        case 1:     return v != k;
        case 2:     return v > k;
        case 3:     return v >= k;
        case 4:     return v < k;
        case 5:     return v <= k;
        // An unknown operator is not a decline: xconvert still writes the result, which is false.
        default:    return false;
    }
}

void XCTLNTOL___CComponent::xreadSettings()
{
    op = (int) xcurrent (0, 255, 2);
    constant = (double) xcurrent (0, 255, 3);
}

bool XCTLNTOL___CComponent::xupdateSetting (juce::uint8 parameter, const juce::String& text)
{
    if (parameter == 2)
        op = XCTLValues::XparseInt (text);
    else if (parameter == 3)
        constant = XCTLValues::XparseDouble (text);
    else
        return false;

    return true;
}

void XCTLNTOL___CComponent::xbeginPass()
{
    // The constant is scaled once per pass for all channels. The part below a thousandth is cut
    // off, so 2.0004 becomes 2000 and equals an input of 2.0. A NaN constant clears scaledValid.
    scaledValid = XCTLValues::XtoInt64 (constant * 1000.0, scaled);
}

bool XCTLNTOL___CComponent::xconvert (const juce::var& input, juce::var& output)
{
    juce::int64 v = 0;

    // A NaN on either side gives no output. Values too large for 64 bits after scaling are
    // clamped, so two inputs such as 1e17 and 1e18 compare as equal.
    if (! scaledValid || ! XCTLValues::XtoInt64 ((double) input * 1000.0, v))
        return false;

    output = Xcompare (op, v, scaled);
    return true;
}

juce::String XCTLNTOL___CComponent::xinputText (const juce::var& input)
{
    return juce::String ((double) input, 3);
}

//==============================================================================
bool XCTLNTOB___CComponent::Xencode (double x, int type, bool swap, juce::MemoryBlock& bytes)
{
    bytes.reset();

    // An unknown type succeeds with no bytes, so an empty stream is written. The test also keeps
    // the width lookup below within its table.
    if (type < 0 || type > 4)
        return true;

    juce::uint64 bits = 0;

    if (type <= 2)
    {
        juce::int64 whole = 0;

        if (! XCTLValues::XtoInt64 (x, whole))
            return false;

        // The fraction is cut off and the number wraps to the width instead of being limited: 300
        // as type 0 gives the single byte 2C, and -1 as type 1 gives FF FF.
        bits = (juce::uint32) (juce::uint64) whole;
    }
    else if (type == 3)
    {
        const auto single = (float) x;
        juce::uint32 b32 = 0;
        // Copies the bit pattern, not the value: 1.0 is 0x3F800000 and leaves as 00 00 80 3F, or
        // 3F 80 00 00 when swapped.
        std::memcpy (&b32, &single, sizeof (b32));
        bits = b32;
    }
    else
    {
        std::memcpy (&bits, &x, sizeof (bits));
    }

    bytes = bytesOfBits (bits, typeWidths[type], swap);
    return true;
}

void XCTLNTOB___CComponent::xreadSettings()
{
    type = (int) xcurrent (0, 255, 2);
    swap = (int) xcurrent (0, 255, 3) == 1;
}

bool XCTLNTOB___CComponent::xupdateSetting (juce::uint8 parameter, const juce::String& text)
{
    if (parameter == 2)
        type = XCTLValues::XparseInt (text);
    else if (parameter == 3)
        swap = text == "1";
    else
        return false;

    return true;
}

bool XCTLNTOB___CComponent::xconvert (const juce::var& input, juce::var& output)
{
    juce::MemoryBlock bytes;

    // Only the integer types can fail, on NaN; the single and double types pass its bit pattern
    // on.
    if (! Xencode ((double) input, type, swap, bytes))
        return false;

    output = juce::var (bytes);
    return true;
}

//==============================================================================
juce::String XCTLNTOBS__CComponent::XmakeFormat (int decimals, int width, bool left)
{
    // The settings may come from the network: keep the format within its
    // ranges so that no conversion runs wild.
    decimals = juce::jlimit (0, 10, decimals);
    width = juce::jlimit (0, 20, width);
    // Decimals 2, width 8 and left give "%-8.2f"; width 0 leaves the number out, as in "%.2f".
    return juce::String (left ? "%-" : "%") + (width != 0 ? juce::String (width) : juce::String()) + "."
         + juce::String (decimals) + "f";
}

void XCTLNTOBS__CComponent::xreadSettings()
{
    decimals = (int) xcurrent (0, 255, 2);
    width = (int) xcurrent (0, 255, 3);
    left = (bool) xcurrent (0, 255, 4);
}

bool XCTLNTOBS__CComponent::xupdateSetting (juce::uint8 parameter, const juce::String& text)
{
    if (parameter == 2)
        decimals = XCTLValues::XparseInt (text);
    else if (parameter == 3)
        width = XCTLValues::XparseInt (text);
    else if (parameter == 4)
        left = XCTLValues::XparseInt (text) == 1;
    else
        return false;

    return true;
}

void XCTLNTOBS__CComponent::xbeginPass()
{
    // Built once per pass, since the settings cannot change while the lock is held.
    format = XmakeFormat (decimals, width, left);
}

bool XCTLNTOBS__CComponent::xconvert (const juce::var& input, juce::var& output)
{
    // The width is a minimum, not a limit. With "%8.2f" the input 3.14159 becomes four blanks and
    // 3.14, while a longer number keeps all its digits.
    const auto text = juce::String::formatted (format, (double) input);
    // The byte count leaves out the terminating zero, so the stream holds the text alone.
    output = juce::var (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    return true;
}

//==============================================================================
juce::var XCTLBTOL___CComponent::xstartInput (int c)     { return juce::var (XCTLValues::XbytesOf (xcurrent (9, (juce::uint8) c, 0))); }
juce::var XCTLBTOL___CComponent::xstartOutput (int c)    { return (int) xcurrent (9, (juce::uint8) c, 1) == 1; }

void XCTLBTOL___CComponent::xreadSettings()
{
    constant = XCTLValues::XbytesOf (xcurrent (0, 255, 2));
}

void XCTLBTOL___CComponent::xclearSettings()
{
    constant.reset();
}

bool XCTLBTOL___CComponent::xupdateSetting (juce::uint8 parameter, const juce::String& text)
{
    if (parameter != 2)
        return false;

    constant = XCTLValues::XbytesOf (xparse (Kind::bytes, text));
    return true;
}

bool XCTLBTOL___CComponent::xconvert (const juce::var& input, juce::var& output)
{
    // The base pass has already skipped inputs without binary data, so the pointer is not null
    // here.
    output = XCTLValues::XsameBytes (*input.getBinaryData(), constant);
    return true;
}

//==============================================================================
bool XCTLBTON___CComponent::Xdecode (const juce::MemoryBlock& bytes, int type, bool swap, double& value)
{
    // An unknown type gives 0 for a stream of any length, even an empty one, because this comes
    // before the length test.
    if (type < 0 || type > 4)
    {
        value = 0.0;
        return true;
    }

    const int width = typeWidths[type];

    // Extra bytes after the width are ignored; one byte for type 1 is too short and leaves the
    // output as it was.
    if ((int) bytes.getSize() < width)
        return false;

    const auto bits = bitsOfBytes (static_cast<const juce::uint8*> (bytes.getData()), width, swap);

    switch (type)
    {
        // The signed casts bring the sign back after the unsigned assembly: FF as type 0 is -1,
        // and FE FF as type 1 is -2.
        case 0:     value = (juce::int8) bits; break;
        case 1:     value = (juce::int16) bits; break;
        case 2:     value = (juce::int32) bits; break;
        case 3:
        {
            float single = 0.0f;
            const auto b32 = (juce::uint32) bits;
            std::memcpy (&single, &b32, sizeof (single));
            value = single;
            break;
        }
        default:    std::memcpy (&value, &bits, sizeof (value)); break;
    }

    return true;
}

juce::var XCTLBTON___CComponent::xstartOutput (int c)    { return (double) xcurrent (9, (juce::uint8) c, 1); }

void XCTLBTON___CComponent::xreadSettings()
{
    // The order differs from XCTLNTOB___CComponent: here 2 is the swap and 3 the type.
    swap = (int) xcurrent (0, 255, 2) == 1;
    type = (int) xcurrent (0, 255, 3);
}

bool XCTLBTON___CComponent::xupdateSetting (juce::uint8 parameter, const juce::String& text)
{
    if (parameter == 2)
        swap = text == "1";
    else if (parameter == 3)
        type = XCTLValues::XparseInt (text);
    else
        return false;

    return true;
}

bool XCTLBTON___CComponent::xconvert (const juce::var& input, juce::var& output)
{
    double value = 0.0;

    if (! Xdecode (*input.getBinaryData(), type, swap, value))
        return false;

    output = value;
    return true;
}

//==============================================================================
double XCTLBSTON__CComponent::Xparse (const juce::MemoryBlock& bytes, int type)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();
    // The stream need not end in a zero byte. strnlen stops at the first zero or at size, and the
    // string adds the terminator that the C functions below need.
    std::string text (data != nullptr ? data : "", size != 0 ? ::strnlen (data, size) : 0);

    switch (type)
    {
        case 0:
        case 1:
        // Reading stops at the first character that does not fit, so "12.7" gives 12 and "abc"
        // gives 0. The result is not narrowed to the type's width: "300" stays 300 for type 0.
        case 2:     return (double) std::strtoll (text.c_str(), nullptr, 10);
        // The cast rounds to single precision before the value is widened again.
        case 3:     return (float) std::strtod (text.c_str(), nullptr);
        case 4:     return std::strtod (text.c_str(), nullptr);
        default:    return 0.0;
    }
}

juce::var XCTLBSTON__CComponent::xstartOutput (int c)    { return (double) xcurrent (9, (juce::uint8) c, 1); }

void XCTLBSTON__CComponent::xreadSettings()
{
    type = (int) xcurrent (0, 255, 2);
}

bool XCTLBSTON__CComponent::xupdateSetting (juce::uint8 parameter, const juce::String& text)
{
    if (parameter != 2)
        return false;

    type = XCTLValues::XparseInt (text);
    return true;
}

bool XCTLBSTON__CComponent::xconvert (const juce::var& input, juce::var& output)
{
    // Text without a number is written as 0 instead of being declined.
    output = Xparse (*input.getBinaryData(), type);
    return true;
}
