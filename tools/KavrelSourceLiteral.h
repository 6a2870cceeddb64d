#pragma once

// Shared by the build-host generators (kavrel_embed, kavrel_textgen).

#include <string>

// Appends one byte to the text of a narrow C++ string literal. Printable ASCII
// stays as it is; everything else (and the characters a literal treats
// specially) becomes a three-digit octal escape, which can never swallow the
// digit that follows it, and which no source or execution character set of the
// compiler can change.
inline void appendLiteralByte (std::string& out, unsigned char b)
{
    if (b >= 0x20 && b < 0x7f && b != '\\' && b != '"' && b != '?')
    {
        out += (char) b;
        return;
    }

    static const char digits[] = "01234567";
    out += '\\';
    out += digits[(b >> 6) & 7];
    out += digits[(b >> 3) & 7];
    out += digits[b & 7];
}
