/*
 * Matches Lua patterns by backtracking, and finds plain text, over byte ranges the matcher only
 * points into. XmatchAt tries one start position: xmatch walks the pattern item by item and calls
 * itself, through the expand and capture helpers, wherever the rest of the pattern must be tried
 * more than one way. The helpers return the end of the match, or null for no match, which sends
 * the caller to its next choice. Work is counted through xstep along the way. A malformed pattern,
 * too deep a recursion or a refusal by the meter throws XFailure, which the two public searches
 * turn into the outcome failed.
 */
#include "XLuaPatternMatcher.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <type_traits>

// The Lua bindings keep a matcher on the C stack across calls that may leave
// by a long jump.
static_assert (std::is_trivially_destructible<XLuaPatternMatcher>::value, "a long jump skips destructors");

namespace
{
    constexpr char xLuaPatternEscape = '%';

    // Bytes compared by memcmp and memchr are cheap: they count this many to a step.
    constexpr std::size_t xLuaPatternBytesPerStep = 16;
}

//==============================================================================
XLuaPatternMatcher::XLuaPatternMatcher (const char* s, std::size_t sLength, const char* p, std::size_t pLength,
                                        XWorkMeter* m) noexcept
    : subject (s), subjectEnd (s + sLength), pattern (p), patternEnd (p + pLength), meter (m)
{
}

// Tries the pattern at start alone; moving on to later starts is the caller's part. A '^' at
// patternStart is compared as an ordinary byte, so an anchored pattern has to be passed with
// patternStart beyond it. end is set only on a match, and equals start when the match is empty.
XLuaPatternMatcher::XOutcome XLuaPatternMatcher::XmatchAt (std::size_t patternStart, std::size_t start,
                                                           std::size_t& end) noexcept
{
    // Set afresh for each attempt, because an XFailure leaves xmatch without restoring depth or
    // level.
    depth = C_maxDepth;
    level = 0;
    error = nullptr;
    refused = false;

    try
    {
        const char* found = xmatch (subject + start, pattern + patternStart);

        if (found == nullptr)
            return XOutcome::noMatch;

        end = (std::size_t) (found - subject);
        return XOutcome::matched;
    }
    catch (const XFailure&)
    {
        return XOutcome::failed;
    }
}

XLuaPatternMatcher::XOutcome XLuaPatternMatcher::XfindPlain (std::size_t start, std::size_t& found) noexcept
{
    error = nullptr;
    refused = false;

    const auto length = (std::size_t) (patternEnd - pattern);
    const char* from = subject + start;
    const auto left = (std::size_t) (subjectEnd - from);

    // An empty pattern is found at once where the search starts, even at the end of the subject;
    // below, pattern[0] can then be read.
    if (length == 0)
    {
        found = start;
        return XOutcome::matched;
    }

    // Must come before last is worked out, which would otherwise lie before from. With 10 bytes
    // left and a pattern of 3, last is offset 7 from here, the final place the pattern still fits.
    if (length > left)
        return XOutcome::noMatch;

    try
    {
        // Each candidate costs a memchr to reach it and a compare of up to the
        // pattern's length: a long pattern of one repeated byte against a
        // subject of the same byte would otherwise be quadratic unseen.
        const char* last = subjectEnd - length;

        while (from <= last)
        {
            const auto* hit = static_cast<const char*> (std::memchr (from, pattern[0], (std::size_t) (last - from) + 1));
            xstep ((std::size_t) ((hit != nullptr ? hit : last) - from) / xLuaPatternBytesPerStep + 1);

            if (hit == nullptr)
                return XOutcome::noMatch;

            if (xsameBytes (hit, pattern, length))
            {
                found = (std::size_t) (hit - subject);
                return XOutcome::matched;
            }

            // Goes on one byte after the hit, not a whole pattern length, since occurrences may
            // overlap: "aab" in "aaab" is found at 1, after the candidate at 0 fails.
            from = hit + 1;
        }

        return XOutcome::noMatch;
    }
    catch (const XFailure&)
    {
        return XOutcome::failed;
    }
}

//==============================================================================
void XLuaPatternMatcher::xstep (std::size_t steps)
{
    // Carried over from one attempt to the next, as neither search resets it, so many short
    // attempts still add up to a check.
    stepsSinceCheck += steps;

    if (meter == nullptr || stepsSinceCheck < (std::size_t) C_stepsPerCheck)
        return;

    const auto spent = stepsSinceCheck;
    stepsSinceCheck = 0;

    // A single count never passes an int: a plain search counts its bytes in
    // steps of xLuaPatternBytesPerStep.
    if (const char* refusal = meter->XspendSteps (spent > (std::size_t) INT32_MAX ? INT32_MAX : (int) spent))
    {
        // Tells a refusal by the meter apart from an error in the pattern; both end as the outcome
        // failed with a text in error.
        refused = true;
        xfail (refusal);
    }
}

// Leaves every level of the recursion at once. Only the pointer is kept, so text must outlive the
// throw: a literal, the meter's own text or errorBuffer, never a local array.
void XLuaPatternMatcher::xfail (const char* text)
{
    error = text;
    throw XFailure();
}

// ep is what xclassEnd returned for p, so the length takes in both brackets. The division rounds
// down: a set of 5 bytes adds no step, one of 40 adds 2.
std::size_t XLuaPatternMatcher::xsetSteps (const char* p, const char* ep) noexcept
{
    // Reading a set costs a step per slice of its bytes; other items cost nothing more.
    return *p == '[' ? (std::size_t) (ep - p) / xLuaPatternBytesPerStep : 0;
}

//==============================================================================
bool XLuaPatternMatcher::xmatchClass (int c, int classLetter)
{
    bool result;

    switch (std::tolower (classLetter))
    {
        case 'a': result = std::isalpha (c) != 0; break;
        case 'c': result = std::iscntrl (c) != 0; break;
        case 'd': result = std::isdigit (c) != 0; break;
        case 'g': result = std::isgraph (c) != 0; break;
        case 'l': result = std::islower (c) != 0; break;
        case 'p': result = std::ispunct (c) != 0; break;
        case 's': result = std::isspace (c) != 0; break;
        case 'u': result = std::isupper (c) != 0; break;
        case 'w': result = std::isalnum (c) != 0; break;
        case 'x': result = std::isxdigit (c) != 0; break;
        case 'z': result = c == 0; break;
        default:  return classLetter == c;
    }

    // An upper case letter means the complement: for '7', 'D' finds isdigit true and so gives
    // false.
    return std::islower (classLetter) ? result : ! result;
}

bool XLuaPatternMatcher::xmatchBracketClass (int c, const char* p, const char* ec)
{
    // p is at the '[', ec at the closing ']'; a set ends within the pattern.
    bool inSet = true;

    // With '^' the two answers swap: a member found returns false, and reaching the end returns
    // true.
    if (*(p + 1) == '^')
    {
        inSet = false;
        ++p;
    }

    while (++p < ec)
    {
        if (*p == xLuaPatternEscape)
        {
            ++p;

            if (xmatchClass (c, (unsigned char) *p))
                return inSet;
        }
        else if (*(p + 1) == '-' && p + 2 < ec)
        {
            p += 2;

            if ((unsigned char) *(p - 2) <= c && c <= (unsigned char) *p)
                return inSet;
        }
        else if ((unsigned char) *p == c)
        {
            return inSet;
        }
    }

    return ! inSet;
}

// Returns the position just after the single item at p, where a repetition suffix may stand. It
// also checks the item's form, so the functions that read the item afterwards can rely on a
// complete escape or a closed set.
const char* XLuaPatternMatcher::xclassEnd (const char* p)
{
    const char first = *p++;

    if (first == xLuaPatternEscape)
    {
        if (p >= patternEnd)
            xfail ("malformed pattern (ends with '%')");

        return p + 1;
    }

    if (first == '[')
    {
        if (xpatternByte (p) == '^')
            ++p;

        // The first byte of a set is a member even when it is ']'.
        do
        {
            if (p >= patternEnd)
                xfail ("malformed pattern (missing ']')");

            // Steps over an escaped byte together with its '%', so the ']' in "[%]]" does not
            // close the set.
            if (*(p++) == xLuaPatternEscape && p < patternEnd)
                ++p;
        }
        while (xpatternByte (p) != ']');

        return p + 1;
    }

    return p;
}

bool XLuaPatternMatcher::xsingleMatch (const char* s, const char* p, const char* ep) const
{
    // At the end of the subject no item matches, not even '.' or a negated set; this is also what
    // stops the expand loops.
    if (s >= subjectEnd)
        return false;

    // Taken as unsigned, so bytes above 127 stay positive for the class tests and the range
    // comparisons.
    const int c = (unsigned char) *s;

    switch (*p)
    {
        case '.':                return true;
        case xLuaPatternEscape:  return xmatchClass (c, (unsigned char) *(p + 1));
        case '[':                return xmatchBracketClass (c, p, ep - 1);
        default:                 return (unsigned char) *p == c;
    }
}

//==============================================================================
const char* XLuaPatternMatcher::xmatch (const char* s, const char* p)
{
    if (depth-- == 0)
        xfail ("pattern too complex");

    for (;;)
    {
        xstep();

        if (p == patternEnd)
            break;

        const char here = *p;

        if (here == '(')
        {
            s = xpatternByte (p + 1) == ')' ? xstartCapture (s, p + 2, C_position)
                                            : xstartCapture (s, p + 1, xunfinished);
            break;
        }

        if (here == ')')
        {
            s = xendCapture (s, p + 1);
            break;
        }

        // An anchor only as the last byte of the pattern; anywhere else '$' falls through and is
        // matched as itself.
        if (here == '$' && p + 1 == patternEnd)
        {
            s = s == subjectEnd ? s : nullptr;
            break;
        }

        if (here == xLuaPatternEscape)
        {
            const unsigned char next = xpatternByte (p + 1);

            if (next == 'b')
            {
                s = xmatchBalance (s, p + 2);

                if (s == nullptr)
                    break;

                // Passes "%b" and its two delimiter bytes.
                p += 4;
                continue;
            }

            if (next == 'f')
            {
                p += 2;

                if (xpatternByte (p) != '[')
                    xfail ("missing '[' after '%f' in pattern");

                const char* ep = xclassEnd (p);
                xstep (3 * xsetSteps (p, ep));
                // Before the first byte of the subject a zero byte is assumed, so "%f[%w]" matches
                // at the start of "the". The frontier takes no byte: s stays where it is, and only
                // p moves on.
                const int previous = s == subject ? 0 : (unsigned char) *(s - 1);

                if (! xmatchBracketClass (previous, p, ep - 1) && xmatchBracketClass (xsubjectByte (s), p, ep - 1))
                {
                    p = ep;
                    continue;
                }

                s = nullptr;
                break;
            }

            // '0' is let in as well, so that "%0" is reported as an invalid capture index rather
            // than matched as a literal.
            if (next >= '0' && next <= '9')
            {
                s = xmatchCapture (s, next);

                if (s == nullptr)
                    break;

                p += 2;
                continue;
            }
        }

        // A single item with an optional repetition after it. A set is read
        // twice: for its end, and for the byte.
        const char* ep = xclassEnd (p);
        xstep (2 * xsetSteps (p, ep));
        const unsigned char suffix = xpatternByte (ep);

        if (! xsingleMatch (s, p, ep))
        {
            // These three suffixes allow no occurrence at all, so the pattern goes on after the
            // suffix at the same s. '+' is missing because it needs one match.
            if (suffix == '*' || suffix == '?' || suffix == '-')
            {
                p = ep + 1;
                continue;
            }

            s = nullptr;
            break;
        }

        if (suffix == '?')
        {
            // Tries with the byte taken first; only when the rest then fails does the loop go on
            // without it.
            if (const char* result = xmatch (s + 1, ep + 1))
            {
                s = result;
                break;
            }

            p = ep + 1;
            continue;
        }

        if (suffix == '+')
        {
            // The byte already matched is the one '+' requires, so the expansion starts after it
            // and may add none.
            s = xmaxExpand (s + 1, p, ep);
            break;
        }

        if (suffix == '*')
        {
            s = xmaxExpand (s, p, ep);
            break;
        }

        if (suffix == '-')
        {
            s = xminExpand (s, p, ep);
            break;
        }

        ++s;
        p = ep;
    }

    ++depth;
    return s;
}

// Takes as many bytes as match, then gives them back one at a time until the rest of the pattern
// fits. For "a*ab" on "aaab", count reaches 3, the rest fails at 'b', and with count 2 it matches
// up to offset 4.
const char* XLuaPatternMatcher::xmaxExpand (const char* s, const char* p, const char* ep)
{
    std::ptrdiff_t count = 0;
    const auto stepsPerByte = 1 + xsetSteps (p, ep);

    while (xsingleMatch (s + count, p, ep))
    {
        xstep (stepsPerByte);
        ++count;
    }

    for (; count >= 0; --count)
        if (const char* result = xmatch (s + count, ep + 1))
            return result;

    return nullptr;
}

// The opposite order to xmaxExpand: the rest of the pattern is tried first, and a byte is taken
// only when that fails, so the shortest repetition wins.
const char* XLuaPatternMatcher::xminExpand (const char* s, const char* p, const char* ep)
{
    for (;;)
    {
        if (const char* result = xmatch (s, ep + 1))
            return result;

        // xmatch has already counted a step for this try, so only the reading of a set is added.
        xstep (xsetSteps (p, ep));

        if (! xsingleMatch (s, p, ep))
            return nullptr;

        ++s;
    }
}

// The capture is entered before the rest is matched, because a ')' or a "%1" further on looks it
// up. what is C_position for "()", or xunfinished until its ')' is reached.
const char* XLuaPatternMatcher::xstartCapture (const char* s, const char* p, std::ptrdiff_t what)
{
    if (level >= C_maxCaptures)
        xfail ("too many captures");

    captures[level].start = (std::size_t) (s - subject);
    captures[level].length = what;
    ++level;

    const char* result = xmatch (s, p);

    // Drops the capture again, so the next choice of a caller finds level as it was.
    if (result == nullptr)
        --level;

    return result;
}

const char* XLuaPatternMatcher::xendCapture (const char* s, const char* p)
{
    int open = level - 1;

    // Finds the innermost capture still open: in "((a)b)" the second ')' passes over the closed
    // capture 2 and closes capture 1.
    while (open >= 0 && captures[open].length != xunfinished)
        --open;

    if (open < 0)
        xfail ("invalid pattern capture");

    captures[open].length = (s - subject) - (std::ptrdiff_t) captures[open].start;
    const char* result = xmatch (s, p);

    // Opened again for the next choice. With "(a*)ab" on "aab" the capture first closes with
    // length 2, the rest fails, and it closes anew with length 1.
    if (result == nullptr)
        captures[open].length = xunfinished;

    return result;
}

// p is at the two delimiter bytes after "%b". For "%b()" on "(a(b)c)d" the nesting goes 1, 2, 1, 0
// and the result is offset 7, just after the outer ')'.
const char* XLuaPatternMatcher::xmatchBalance (const char* s, const char* p)
{
    if (p >= patternEnd - 1)
        xfail ("malformed pattern (missing arguments to '%b')");

    // The end of the subject reads as a zero byte, but opens no balance (an
    // empty subject may not even have an address to step on from).
    if (s >= subjectEnd || (unsigned char) *s != (unsigned char) *p)
        return nullptr;

    const char open = *p;
    const char close = *(p + 1);
    int depthOfNesting = 1;
    const char* const from = s;

    while (++s < subjectEnd)
    {
        // Tested before open, so that with two equal delimiters the next such byte closes the
        // balance instead of nesting deeper.
        if (*s == close)
        {
            if (--depthOfNesting == 0)
            {
                xstep ((std::size_t) (s - from) / xLuaPatternBytesPerStep + 1);
                return s + 1;
            }
        }
        else if (*s == open)
        {
            ++depthOfNesting;
        }
    }

    // A failed scan has read the whole rest of the subject, and costs as much as one that
    // succeeds.
    xstep ((std::size_t) (s - from) / xLuaPatternBytesPerStep + 1);
    return nullptr;
}

const char* XLuaPatternMatcher::xmatchCapture (const char* s, int digit)
{
    const int index = digit - '1';

    // Refuses a capture that does not exist yet or is still open, as in "(a%1)", whose length is
    // not known at that point.
    if (index < 0 || index >= level || captures[index].length == xunfinished)
    {
        // Written to errorBuffer, which is no local of this function, because error still points
        // at the text after the throw. The number is the one in the pattern: "%3" has index 2 and
        // is reported as %3.
        std::snprintf (errorBuffer, sizeof (errorBuffer), "invalid capture index %%%d", index + 1);
        xfail (errorBuffer);
    }

    // A position capture has no bytes to repeat: it never matches here.
    const auto length = (std::size_t) captures[index].length;

    if ((std::size_t) (subjectEnd - s) >= length && xsameBytes (s, subject + captures[index].start, length))
        return s + length;

    return nullptr;
}

// The caller makes sure that both ranges hold length bytes. Comparing 40 equal bytes takes slices
// of 16, 16 and 8, three steps; a difference in the first slice ends it after one. A length of 0
// is equal at no cost.
bool XLuaPatternMatcher::xsameBytes (const char* a, const char* b, std::size_t length)
{
    // In slices, so that the count follows the bytes compared rather than
    // the bytes that might have been.
    for (std::size_t offset = 0; offset < length; offset += xLuaPatternBytesPerStep)
    {
        xstep();
        const auto slice = length - offset < xLuaPatternBytesPerStep ? length - offset : xLuaPatternBytesPerStep;

        if (std::memcmp (a + offset, b + offset, slice) != 0)
            return false;
    }

    return true;
}
