#pragma once

#include <base/parameters/XDSPKavrelParameterID.h>

#include <cstddef>
#include <memory>
#include <vector>

//==============================================================================
/**
    What a Pelmor device proxy keeps from one current-value read to the next so
    that a read of the same targets allocates nothing: each distinct target's
    decoded parameter id, found again by the target's bytes, and one buffer
    that holds each value as zero-terminated text in turn.

    A target decodes the same way every time (the bytes and the device id
    decide it), so a decoded id is kept as long as the device id stays. At most
    C_maximumTargets targets are kept; a device sending more gets the others
    decoded on every read.

    Not thread-safe: its owner calls it under its value-read lock.
*/
class XPelmorCurrentValueTargets
{
public:
    XPelmorCurrentValueTargets() = default;

    /** The parameter id target decodes to on deviceId (proxy key made), or null
        when it does not decode. Valid until the next call. */
    XDSPKavrelParameterID* XfindOrDecode (juce::uint64 deviceId, const unsigned char* target, size_t length);

    /** The value bytes as zero-terminated text in a buffer reused from value to
        value (valid until the next call); "" for none. Null when the bytes are
        not well-formed UTF-8 or hold a zero byte: the caller then repairs them
        into a text of their own. */
    const char* XterminatedValue (const unsigned char* data, size_t length);

    int XgetNumKeptTargets() const noexcept     { return (int) kept.size(); }

    static constexpr size_t C_maximumTargets = 16384;

private:
    struct XKeptTarget
    {
        size_t offset = 0, length = 0;                      ///< the target's bytes in keptBytes
        std::unique_ptr<XDSPKavrelParameterID> parameter;   ///< null: the target does not decode
    };

    /** One place of the open-addressed index: the target's hash and its
        position in kept plus one (0: free). */
    struct XSlot
    {
        juce::uint64 hash = 0;
        juce::uint32 entry = 0;
    };

    static juce::uint64 xhashBytes (const unsigned char* data, size_t length) noexcept;
    static bool xdecode (XDSPKavrelParameterID& parameter, juce::uint64 deviceId, const unsigned char* target, size_t length);
    void xclear();
    void xgrowIndex();

    juce::uint64 keptDevice = 0;
    std::vector<XKeptTarget> kept;
    std::vector<unsigned char> keptBytes;   ///< every kept target's bytes, one after the other
    std::vector<XSlot> slots;               ///< a power of two, at most half used
    XDSPKavrelParameterID uncached;         ///< for targets beyond the limit
    std::vector<char> valueText;

    JUCE_DECLARE_NON_COPYABLE (XPelmorCurrentValueTargets)
};
