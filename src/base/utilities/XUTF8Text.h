#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

//==============================================================================
/**
    Byte-level UTF-8 checks for text that comes from outside: files, downloads,
    archives and device replies.

    The framework's own readers trust their input to be UTF-8. Handed a
    sequence cut short, an overlong form, a surrogate or a code point above
    U+10FFFF, they step over the terminating zero or mis-count bytes. A juce::String
    itself can hold such bytes: it encodes a character beyond U+10FFFF (an XML
    character reference such as "&#12639416;" yields one) as four bytes that are
    no UTF-8, and then reports fewer bytes than it holds.

    Well-formed here is the Unicode definition (Table 3-7): no overlong forms,
    no surrogates, nothing above U+10FFFF, no sequence cut short. A zero byte is
    well-formed; callers that must refuse it look for it themselves.

    All functions are stateless and may be called from any thread.
*/
class XUTF8Text
{
public:
    /** The offset of the first byte that does not start or continue a
        well-formed sequence; size when all size bytes are well-formed. */
    static size_t XfindMalformedByte (const void* data, size_t size) noexcept;

    /** True when all size bytes at data are well-formed UTF-8. */
    static bool XisWellFormed (const void* data, size_t size) noexcept;

    /** True when the bytes text holds are well-formed UTF-8. */
    static bool XisWellFormed (const juce::String& text) noexcept;

    /** text itself when its bytes are well-formed; otherwise a copy in which
        each malformed sequence became one U+FFFD. A lead byte with the
        continuation bytes that follow it counts as one sequence, so a
        character the framework stored beyond U+10FFFF becomes a single U+FFFD;
        a stray continuation byte becomes one U+FFFD of its own. */
    static juce::String XrepairedText (const juce::String& text);

    /** The same repair for size bytes at data, the result as text. */
    static juce::String XrepairedText (const void* data, size_t size);

    /** The bytes up to size or the first zero byte, each byte the character
        of the same code (U+0000 to U+00FF): text from a peer that sends one
        byte per character. */
    static juce::String XbytesAsCharacters (const void* data, size_t size);

    /** The number of bytes text holds, without the terminating zero; unlike
        juce::String::getNumBytesAsUTF8 this is right for malformed bytes too. */
    static size_t XgetStoredByteCount (const juce::String& text) noexcept;
};
