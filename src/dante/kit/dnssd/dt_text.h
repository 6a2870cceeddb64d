#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

//==============================================================================
/**
    The kit's small text functions: bounded concatenation, printing wide text,
    splitting words, matching prefixes and decoding hexadecimal text. None of
    them allocates. Whitespace is what isspace calls whitespace in the "C"
    locale: space, tab, newline, vertical tab, form feed, carriage return.
*/

/** Appends the strings (a null pointer ends the list) to the text in dst,
    never writing more than size bytes with the terminator. Returns the length
    the whole text would have, or 0, leaving dst alone, when dst holds no
    terminator within size bytes. A cut text ends at dst[size - 1].

    @code
    char text[10] = "ab";
    aud_strl_concat (text, sizeof (text), "cdef", "ghijk", nullptr);   // "abcdefghi", returns 11
    @endcode
*/
size_t aud_strl_concat (char* dst, size_t size, ...);

/** aud_strl_concat with the strings in an argument list (ended by null). */
size_t aud_strl_concatv (char* dst, size_t size, va_list args);

/** Prints a wide text into buffer: as bytes when every character is at most
    127 (at most size - 1 of them), otherwise as space-separated hexadecimal
    code points ("0041 00e9") as far as they fit. Always terminated; nothing
    happens for a null buffer or size 0; a null text gives an empty buffer. */
void aud_wchar_print_to_ascii_or_hex (const wchar_t* text, char* buffer, size_t size);

//==============================================================================
/** Skips whitespace and returns the next word, or null at the end of text. The
    whitespace character that ends the word is overwritten with a terminator;
    rest (when not null) then points after it, or at the text's terminator. */
char* dt_get_next_word (char* text, char** rest);

/** The first character that is not whitespace (the terminator when none). */
const char* dt_str_skip_whitespace (const char* text);

/** That character itself, 0 at the end. */
char dt_str_skip_whitespace_char (const char* text);

/** The first whitespace character, or the terminator. */
const char* dt_str_skip_non_whitespace (const char* text);

/** The position just past prefix when text starts with it (text itself for
    an empty prefix), otherwise null. */
const char* dt_str_match_prefix (const char* text, const char* prefix);

//==============================================================================
/** Decodes up to n bytes from pairs of hexadecimal digits. Returns n when n
    bytes were decoded or the text ended early (the rest of out is zero-filled;
    a lone last digit is the high half of its byte); a non-digit stops it and
    the number of whole bytes stored before it is returned. */
size_t dt_hex_to_bytes (const char* hex, std::uint8_t* out, size_t n);

/** Decodes pairs of digits, expecting separator after every period bytes.
    Returns n once n bytes are stored, otherwise the number stored when a
    non-digit or a missing separator stopped it. Does not pad. A period of 0
    expects no separator. */
size_t dt_hex_to_bytes_with_periodic_separator (const char* hex, std::uint8_t* out, size_t n,
                                                char separator, size_t period);

/** The periodic form with a separator after every byte ("00-1d-c1"). */
size_t dt_hex_to_bytes_with_separator (const char* hex, std::uint8_t* out, size_t n, char separator);
