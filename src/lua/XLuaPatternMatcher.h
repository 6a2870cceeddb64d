#pragma once

#include <cstddef>
#include <cstdint>

//==============================================================================
/**
    Lua 5.3's pattern matching (character classes, sets, the four repetitions,
    anchors, captures and position captures, back references, %b and %f)
    over one subject and one pattern, with a bound on its work.

    Lua's own matcher runs inside one C function, where the count hook never
    fires: a pattern such as ".-.-.-.-b" against a long subject backtracks for
    hours. This one counts its steps (one per attempt to match a pattern item
    at a position, one per slice of bytes compared or of a set read) and
    hands them to its work meter
    every C_stepsPerCheck steps; when the meter refuses, the match fails with
    the meter's text.

    Bytes in, positions out: no Lua state is reached, so errors are values and
    nothing here raises. The object holds only plain values and may be
    abandoned by a long jump between calls.
*/
class XLuaPatternMatcher
{
public:
    /** Asked to allow more work. */
    class XWorkMeter
    {
    public:
        /** Null to go on; otherwise the text the match fails with, which must
            live until the matcher's next call. */
        virtual const char* XspendSteps (int steps) = 0;

    protected:
        // Not virtual: a meter stays trivially destructible, so a long jump
        // may pass over one.
        ~XWorkMeter() = default;
    };

    static constexpr int C_maxCaptures = 32;     ///< as LUA_MAXCAPTURES
    static constexpr int C_maxDepth = 200;       ///< nested pattern items, as MAXCCALLS
    static constexpr int C_stepsPerCheck = 1000;

    /** A capture: its start in the subject and its length, or C_position for
        a position capture. */
    static constexpr std::ptrdiff_t C_position = -2;

    struct XCapture
    {
        std::size_t start = 0;
        std::ptrdiff_t length = 0;
    };

    enum class XOutcome { matched, noMatch, failed };

    /** Neither text is copied: both must outlive the matcher. meter may be
        null (no bound). */
    XLuaPatternMatcher (const char* subject, std::size_t subjectLength, const char* pattern, std::size_t patternLength,
                        XWorkMeter* meter) noexcept;

    /** Matches the pattern from patternStart on at subject position start
        (neither anchor is looked at here). On matched, end is the position
        after the match and the captures are those of this match. */
    XOutcome XmatchAt (std::size_t patternStart, std::size_t start, std::size_t& end) noexcept;

    /** Finds the first occurrence of the pattern's bytes, taken literally, at
        or after start; its position, or false. Metered like a match. */
    XOutcome XfindPlain (std::size_t start, std::size_t& found) noexcept;

    /** The number of captures of the last match (0 when it had none). */
    int XgetCaptureCount() const noexcept                { return level; }

    /** Capture i (below the count) of the last match. XisUnfinished tells a
        capture the pattern opened but never closed, which Lua refuses to
        hand out. */
    const XCapture& XgetCapture (int i) const noexcept   { return captures[i]; }
    bool XisUnfinished (int i) const noexcept            { return captures[i].length == xunfinished; }

    /** The error of the last failed call, as Lua words it. */
    const char* XgetError() const noexcept               { return error; }

    /** True when the last failure came from the meter rather than the pattern. */
    bool XwasRefused() const noexcept                    { return refused; }

private:
    static constexpr std::ptrdiff_t xunfinished = -1;

    struct XFailure {};

    const char* xmatch (const char* s, const char* p);
    const char* xmaxExpand (const char* s, const char* p, const char* ep);
    const char* xminExpand (const char* s, const char* p, const char* ep);
    const char* xstartCapture (const char* s, const char* p, std::ptrdiff_t what);
    const char* xendCapture (const char* s, const char* p);
    const char* xmatchBalance (const char* s, const char* p);
    const char* xmatchCapture (const char* s, int digit);
    const char* xclassEnd (const char* p);
    bool xsingleMatch (const char* s, const char* p, const char* ep) const;

    /** memcmp's equality, metered by the bytes it compared. */
    bool xsameBytes (const char* a, const char* b, std::size_t length);

    /** The byte at p, or 0 at and past the end, as Lua reads the zero that
        ends each of its strings. */
    unsigned char xpatternByte (const char* p) const noexcept  { return p < patternEnd ? (unsigned char) *p : 0; }
    unsigned char xsubjectByte (const char* s) const noexcept  { return s < subjectEnd ? (unsigned char) *s : 0; }

    void xstep (std::size_t steps = 1);

    /** The extra steps of reading the item from p to ep once: a set's bytes. */
    static std::size_t xsetSteps (const char* p, const char* ep) noexcept;
    [[noreturn]] void xfail (const char* text);

    static bool xmatchClass (int c, int classLetter);
    static bool xmatchBracketClass (int c, const char* p, const char* ec);

    const char* const subject;
    const char* const subjectEnd;
    const char* const pattern;
    const char* const patternEnd;
    XWorkMeter* const meter;

    int depth = 0;
    int level = 0;
    XCapture captures[C_maxCaptures];
    std::size_t stepsSinceCheck = 0;
    const char* error = nullptr;
    bool refused = false;
    char errorBuffer[48] = {};
};
