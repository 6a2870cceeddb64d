#pragma once

#include <base/parameters/XDSPKavrelParameterID.h>

#include <cstddef>
#include <memory>
#include <vector>

class XDSPProxy;

//==============================================================================
/**
    What a Pelmor device proxy keeps from one current-value read to the next so
    that a read of the same targets allocates nothing: each distinct target's
    decoded parameter id, found again by the target's bytes, and one buffer
    that holds each value as zero-terminated text in turn.

    Within one read a target comes back many times: the DSP proxy the read
    found for it is held (one use) until XendRead, so its later values go to
    the proxy without a search of the manager's maps under the manager's lock.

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
    ~XPelmorCurrentValueTargets()                   { XendRead(); }

    /** One target as the running read knows it: the parameter id it decodes
        to (null: it does not decode) and the DSP proxy the read holds for it
        (null: none yet). */
    struct XReadTarget
    {
        XDSPKavrelParameterID* parameter = nullptr;
        XDSPProxy* proxy = nullptr;
    };

    /** The target's entry on deviceId (proxy key made). Valid until the next call. */
    XReadTarget& XfindOrDecode (juce::uint64 deviceId, const unsigned char* target, size_t length);

    /** Records that the read holds one use of proxy for target (taken by the
        caller); XendRead gives it back. */
    void XholdForRead (XReadTarget& target, XDSPProxy* proxy);

    /** Gives back every use the read took and forgets its proxies. */
    void XendRead();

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
        size_t offset = 0, length = 0;      ///< the target's bytes in keptBytes
        std::unique_ptr<XDSPKavrelParameterID> parameter;
        XReadTarget read;                   ///< read.parameter: parameter, or null when the target does not decode
        juce::uint32 next = 0;              ///< the entry found after this one last time, plus one (0: none)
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
    bool xholds (const XKeptTarget& entry, const unsigned char* target, size_t length) const noexcept;
    XReadTarget& xfound (juce::uint32 entry) noexcept;
    void xclear();
    void xgrowIndex();

    juce::uint64 keptDevice = 0;
    std::vector<XKeptTarget> kept;
    std::vector<unsigned char> keptBytes;   ///< every kept target's bytes, one after the other
    std::vector<XSlot> slots;               ///< a power of two, at most half used
    juce::uint32 previous = 0;              ///< the entry found last, plus one (0: none)
    XDSPKavrelParameterID uncachedParameter;    ///< for targets beyond the limit
    XReadTarget uncached;                       ///< their entry: its proxy is never kept
    std::vector<char> valueText;
    std::vector<XDSPProxy*> heldThisRead;   ///< one entry per use the read took

    JUCE_DECLARE_NON_COPYABLE (XPelmorCurrentValueTargets)
};
