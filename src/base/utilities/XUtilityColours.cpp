#include "XUtility.h"

namespace
{
    struct ColourRow
    {
        const char* name;
        juce::uint32 argb;
    };

    // Kept as one table of (name, value) so a name can never drift from its
    // value; the three public columns are cut from it. Rows 0 and 1 are names
    // with a meaning of their own rather than colours, and both hold opaque
    // white, which is what a drawing prints for them.
    constexpr ColourRow colourRows[] =
    {
        { "DEFAULT",              0xFFFFFFFF },
        { "TransparentBlack",     0xFFFFFFFF },
        { "AliceBlue",            0xFFF0F8FF },
        { "AntiqueWhite",         0xFFFAEBD7 },
        { "Aqua",                 0xFF00FFFF },
        { "Aquamarine",           0xFF7FFFD4 },
        { "Azure",                0xFFF0FFFF },
        { "Beige",                0xFFF5F5DC },
        { "Bisque",               0xFFFFE4C4 },
        { "Black",                0xFF000000 },
        { "BlanchedAlmond",       0xFFFFEBCD },
        { "Blue",                 0xFF0000FF },
        { "BlueViolet",           0xFF8A2BE2 },
        { "Brown",                0xFFA52A2A },
        { "BurlyWood",            0xFFDEB887 },
        { "CadetBlue",            0xFF5F9EA0 },
        { "Chartreuse",           0xFF7FFF00 },
        { "Chocolate",            0xFFD2691E },
        { "Coral",                0xFFFF7F50 },
        { "CornflowerBlue",       0xFF6495ED },
        { "Cornsilk",             0xFFFFF8DC },
        { "Crimson",              0xFFDC143C },
        { "Cyan",                 0xFF00FFFF },
        { "DarkBlue",             0xFF00008B },
        { "DarkCyan",             0xFF008B8B },
        { "DarkGoldenRod",        0xFFB8860B },
        { "DarkGrey",             0xFFA9A9A9 },
        { "DarkGreen",            0xFF006400 },
        { "DarkKhaki",            0xFFBDB76B },
        { "DarkMagenta",          0xFF8B008B },
        { "DarkOliveGreen",       0xFF556B2F },
        { "DarkOrange",           0xFFFF8C00 },
        { "DarkOrchid",           0xFF9932CC },
        { "DarkRed",              0xFF8B0000 },
        { "DarkSalmon",           0xFFE9967A },
        { "DarkSeaGreen",         0xFF8FBC8F },
        { "DarkSlateBlue",        0xFF483D8B },
        { "DarkSlateGrey",        0xFF2F4F4F },
        { "DarkTurquoise",        0xFF00CED1 },
        { "DarkViolet",           0xFF9400D3 },
        { "DeepPink",             0xFFFF1493 },
        { "DeepSkyBlue",          0xFF00BFFF },
        { "DimGrey",              0xFF696969 },
        { "DodgerBlue",           0xFF1E90FF },
        { "FireBrick",            0xFFB22222 },
        { "FloralWhite",          0xFFFFFAF0 },
        { "ForestGreen",          0xFF228B22 },
        { "Fuchsia",              0xFFFF00FF },
        { "Gainsboro",            0xFFDCDCDC },
        { "Gold",                 0xFFFFD700 },
        { "GoldenRod",            0xFFDAA520 },
        { "Grey",                 0xFF808080 },
        { "Green",                0xFF008000 },
        { "GreenYellow",          0xFFADFF2F },
        { "HoneyDew",             0xFFF0FFF0 },
        { "HotPink",              0xFFFF69B4 },
        { "IndianRed",            0xFFCD5C5C },
        { "Indigo",               0xFF4B0082 },
        { "Ivory",                0xFFFFFFF0 },
        { "Khaki",                0xFFF0E68C },
        { "Lavender",             0xFFE6E6FA },
        { "LavenderBlush",        0xFFFFF0F5 },
        { "LawnGreen",            0xFF7CFC00 },
        { "LemonChiffon",         0xFFFFFACD },
        { "LightBlue",            0xFFADD8E6 },
        { "LightCoral",           0xFFF08080 },
        { "LightCyan",            0xFFE0FFFF },
        { "LightGoldenRodYellow", 0xFFFAFAD2 },
        { "LightGrey",            0xFFD3D3D3 },
        { "LightGreen",           0xFF90EE90 },
        { "LightPink",            0xFFFFB6C1 },
        { "LightSalmon",          0xFFFFA07A },
        { "LightSeaGreen",        0xFF20B2AA },
        { "LightSkyBlue",         0xFF87CEFA },
        { "LightSlateGrey",       0xFF778899 },
        { "LightSteelBlue",       0xFFB0C4DE },
        { "LightYellow",          0xFFFFFFE0 },
        { "Lime",                 0xFF00FF00 },
        { "LimeGreen",            0xFF32CD32 },
        { "Linen",                0xFFFAF0E6 },
        { "Magenta",              0xFFFF00FF },
        { "Maroon",               0xFF800000 },
        { "MediumAquaMarine",     0xFF66CDAA },
        { "MediumBlue",           0xFF0000CD },
        { "MediumOrchid",         0xFFBA55D3 },
        { "MediumPurple",         0xFF9370DB },
        { "MediumSeaGreen",       0xFF3CB371 },
        { "MediumSlateBlue",      0xFF7B68EE },
        { "MediumSpringGreen",    0xFF00FA9A },
        { "MediumTurquoise",      0xFF48D1CC },
        { "MediumVioletRed",      0xFFC71585 },
        { "MidnightBlue",         0xFF191970 },
        { "MintCream",            0xFFF5FFFA },
        { "MistyRose",            0xFFFFE4E1 },
        { "NavajoWhite",          0xFFFFDEAD },
        { "Navy",                 0xFF000080 },
        { "OldLace",              0xFFFDF5E6 },
        { "Olive",                0xFF808000 },
        { "OliveDrab",            0xFF6B8E23 },
        { "Orange",               0xFFFFA500 },
        { "OrangeRed",            0xFFFF4500 },
        { "Orchid",               0xFFDA70D6 },
        { "PaleGoldenRod",        0xFFEEE8AA },
        { "PaleGreen",            0xFF98FB98 },
        { "PaleTurquoise",        0xFFAFEEEE },
        { "PaleVioletRed",        0xFFDB7093 },
        { "PapayaWhip",           0xFFFFEFD5 },
        { "PeachPuff",            0xFFFFDAB9 },
        { "Peru",                 0xFFCD853F },
        { "Pink",                 0xFFFFC0CB },
        { "Plum",                 0xFFDDA0DD },
        { "PowderBlue",           0xFFB0E0E6 },
        { "Purple",               0xFF800080 },
        { "Red",                  0xFFFF0000 },
        { "RosyBrown",            0xFFBC8F8F },
        { "RoyalBlue",            0xFF4169E1 },
        { "SaddleBrown",          0xFF8B4513 },
        { "Salmon",               0xFFFA8072 },
        { "SandyBrown",           0xFFF4A460 },
        { "SeaGreen",             0xFF2E8B57 },
        { "SeaShell",             0xFFFFF5EE },
        { "Sienna",               0xFFA0522D },
        { "Silver",               0xFFC0C0C0 },
        { "SkyBlue",              0xFF87CEEB },
        { "SlateBlue",            0xFF6A5ACD },
        { "SlateGrey",            0xFF708090 },
        { "Snow",                 0xFFFFFAFA },
        { "SpringGreen",          0xFF00FF7F },
        { "SteelBlue",            0xFF4682B4 },
        { "Tan",                  0xFFD2B48C },
        { "Teal",                 0xFF008080 },
        { "Thistle",              0xFFD8BFD8 },
        { "Tomato",               0xFFFF6347 },
        { "Turquoise",            0xFF40E0D0 },
        { "Violet",               0xFFEE82EE },
        { "Wheat",                0xFFF5DEB3 },
        { "White",                0xFFFFFFFF },
        { "WhiteSmoke",           0xFFF5F5F5 },
        { "Yellow",               0xFFFFFF00 },
        { "YellowGreen",          0xFF9ACD32 },
    };

    static_assert (std::size (colourRows) == (size_t) XUtility::C_colourCount);

    // constexpr so the number columns are constant-initialised and readable
    // from any other static's constructor.
    template <typename Value, typename Make>
    constexpr std::array<Value, XUtility::C_colourCount> makeColumn (Make make)
    {
        std::array<Value, XUtility::C_colourCount> column {};

        for (int row = 0; row < XUtility::C_colourCount; ++row)
            column[(size_t) row] = make (row);

        return column;
    }
}

const std::array<juce::String, XUtility::C_colourCount> XUtility::C_colourNameString
    = makeColumn<juce::String> ([] (int row) { return juce::String (colourRows[row].name); });

const std::array<juce::uint32, XUtility::C_colourCount> XUtility::C_colourARGB
    = makeColumn<juce::uint32> ([] (int row) { return colourRows[row].argb; });

const std::array<int, XUtility::C_colourCount> XUtility::C_colourID
    = makeColumn<int> ([] (int row) { return row + 1; });

const juce::String XUtility::C_defaultColourName     ("DEFAULT");
const juce::String XUtility::C_transparentColourName ("TransparentBlack");

const juce::String XUtility::C_filterOutIPs[2] = { "127.0.0.1", "0.0.0.0" };
const juce::String XUtility::C_validSimplePasswordCharacter ("0123456789");
const juce::String XUtility::C_validDanteDeviceNameChar ("ABCDEFGHIJKLMONPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-0123456789");
const juce::String XUtility::C_cr ("\r");
const juce::String XUtility::C_escapedCr ("\\r");
const juce::String XUtility::C_d_bTargetPrefix (C_d_bTargetPrefixBytes);
const juce::String XUtility::C_ctlTargetPrefix (C_ctlTargetPrefixBytes);

int XUtility::XfindColourRow (const juce::String& name) noexcept
{
    // The raw rows, not C_colourNameString, so a lookup made while other statics
    // are still being built cannot meet an unconstructed name.
    for (int row = 0; row < C_colourCount; ++row)
        if (name.equalsIgnoreCase (colourRows[row].name))
            return row;

    return -1;
}

juce::uint32 XUtility::XgetColourRGBForName (const juce::String& name) noexcept
{
    const auto row = XfindColourRow (name);
    return row < 0 ? 0xFFFFFFu : (colourRows[row].argb & 0xFFFFFFu);
}

bool XUtility::XisValidSimplePassword (const juce::String& password)
{
    return password.isEmpty()
        || (password.length() == 4 && password.containsOnly (C_validSimplePasswordCharacter));
}
