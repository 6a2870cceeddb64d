#pragma once

//==============================================================================
/*
    The character classes the kit's text readers share, in the C locale
    whatever the process's: the readers parse network and wire texts, whose
    meaning must not change with the user's settings.
*/

/** The C locale's white space: blank, tab, line feed, vertical tab, form feed,
    carriage return. */
inline bool aud_char_is_space (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/** The value of a hexadecimal digit of either case, or -1. */
inline int aud_char_hex_value (char c) noexcept
{
    if (c >= '0' && c <= '9')  return c - '0';
    if (c >= 'a' && c <= 'f')  return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')  return c - 'A' + 10;
    return -1;
}
