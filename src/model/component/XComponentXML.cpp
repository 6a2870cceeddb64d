#include "XComponentXML.h"

#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

const juce::String XComponentXML::C_true ("TRUE");

namespace
{
    bool writeQuote (juce::OutputStream* stream)
    {
        return stream->write ("\"", 1);
    }

    /** True when text holds a character XXMLUtility::XconvertTextForXML replaces. */
    bool needsEscaping (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;

            if (c == '&' || c == '"' || c == '\'' || c == '<' || c == '>')
                return true;
        }

        return false;
    }

    /** What XmlElement::getStringAttribute answers for an absent attribute:
        one empty string shared by every element, never an attribute's own. */
    const juce::String& absentValue()
    {
        static const juce::String& absent = juce::XmlElement ("A").getStringAttribute ("B");
        return absent;
    }

    const juce::String* findValueNamed (const juce::XmlElement& element, juce::StringRef name)
    {
        // The element's own lookup takes the first attribute of exactly this
        // name. One walk of the attribute list rather than a test and a fetch:
        // a project file's millions of attributes are each looked up here.
        const auto& value = element.getStringAttribute (name);
        return &value != &absentValue() ? &value : nullptr;
    }

    /** find's answer for the name tag holds. Every attribute a file is read
        by passes here: an ASCII tag is cut to its name on the stack rather
        than in a new string. */
    template <typename Find>
    const juce::String* findValueOfTag (const juce::String& tag, Find&& find)
    {
        char buffer[64];
        const auto* raw = tag.toRawUTF8();
        const auto size = std::strlen (raw);
        const bool ascii = std::none_of (raw, raw + size, [] (char c) { return (unsigned char) c >= 0x80; });

        if (! ascii || size < 3 || size - 3 >= sizeof (buffer))
            return find (XComponentXML::XnameOfTag (tag));

        std::memcpy (buffer, raw + 1, size - 3);
        buffer[size - 3] = 0;
        return find (juce::StringRef (buffer));
    }
}

juce::String XComponentXML::XmakeTag (const char* name)
{
    return " " + juce::String (name) + "=\"";
}

juce::String XComponentXML::XnameOfTag (const juce::String& tag)
{
    return tag.substring (1, tag.length() - 2);
}

//==============================================================================
bool XComponentXML::XwriteRaw (juce::OutputStream* stream, const juce::String& tag, const juce::String& value)
{
    // Three writes rather than one joined string: a project writes millions
    // of attributes, and each piece is ASCII or repaired on its own, which
    // gives the same bytes as repairing them joined.
    return XXMLUtility::XappendText (stream, tag)
        && (value.isEmpty() || XXMLUtility::XappendText (stream, value))
        && writeQuote (stream);
}

bool XComponentXML::XwriteText (juce::OutputStream* stream, const juce::String& tag, const juce::String& text)
{
    return XwriteRaw (stream, tag, needsEscaping (text) ? XXMLUtility::XconvertTextForXML (text) : text);
}

bool XComponentXML::XwriteInt (juce::OutputStream* stream, const juce::String& tag, int value)
{
    return XXMLUtility::XappendNumberAttribute (stream, tag, value);
}

bool XComponentXML::XwriteFlag (juce::OutputStream* stream, const juce::String& tag)
{
    return XwriteRaw (stream, tag, C_true);
}

//==============================================================================
const juce::String* XComponentXML::XfindValue (const juce::XmlElement* element, const juce::String& tag)
{
    if (element == nullptr)
        return nullptr;

    // The name stands between the tag's leading space and its closing '="';
    // names are equal exactly when their UTF-8 bytes are.
    if (const auto* scope = Scope::XfindScope (element))
    {
        const auto* raw = tag.toRawUTF8();
        const auto size = std::strlen (raw);

        if (size >= 3)
            return scope->XfindValue (raw + 1, size - 3);
    }

    return findValueOfTag (tag, [element] (juce::StringRef name) { return findValueNamed (*element, name); });
}

const juce::String* XComponentXML::XfindValue (const XXMLFlatChildren::Row& row, const juce::String& tag)
{
    // The name stands between the tag's leading space and its closing '="',
    // all three ASCII: a row is asked by the bytes in between, without a copy.
    const auto* raw = tag.toRawUTF8();
    const auto size = std::strlen (raw);

    if (size < 3)
        return findValueOfTag (tag, [&row] (juce::StringRef name) { return row.XfindValue (name); });

    return row.XfindValueUTF8 (std::string_view (raw + 1, size - 3));
}

int XComponentXML::XreadInt (const juce::XmlElement* element, const juce::String& tag, int absent)
{
    const auto* value = XfindValue (element, tag);
    return value != nullptr ? XUtility::XatoiText (*value) : absent;
}

int XComponentXML::XreadInt (const XXMLFlatChildren::Row& row, const juce::String& tag, int absent)
{
    const auto* value = XfindValue (row, tag);
    return value != nullptr ? XUtility::XatoiText (*value) : absent;
}

double XComponentXML::XreadDouble (const juce::XmlElement* element, const juce::String& tag, double absent)
{
    const auto* value = XfindValue (element, tag);
    return value != nullptr ? XUtility::XparseDouble (*value) : absent;
}

namespace
{
    /** White space, an optional plus, at least one digit, white space, and
        nothing else. The sign is read, not the value: "-0" is as negative as
        "-1" to a count, though its value is no less than 0. */
    bool isUnsignedWholeNumber (const juce::String& text)
    {
        const auto trimmed = text.trim();
        const auto digits = trimmed.startsWithChar ('+') ? trimmed.substring (1) : trimmed;
        return digits.isNotEmpty() && digits.containsOnly ("0123456789");
    }
}

bool XComponentXML::XreadUnsigned32 (const juce::XmlElement* element, const juce::String& tag, juce::uint32 absent,
                                     juce::uint32& value)
{
    const auto* text = XfindValue (element, tag);

    if (text != nullptr && ! isUnsignedWholeNumber (*text))
        return false;

    const auto read = text != nullptr ? XUtility::XparseInteger64 (*text) : (juce::int64) absent;

    if (read < 0 || read > (juce::int64) std::numeric_limits<juce::uint32>::max())
        return false;

    value = (juce::uint32) read;
    return true;
}

bool XComponentXML::XreadFlag (const juce::XmlElement* element, const juce::String& tag)
{
    const auto* value = XfindValue (element, tag);
    return value != nullptr && *value == C_true;
}

juce::String XComponentXML::XreadText (const juce::XmlElement* element, const juce::String& tag,
                                       const juce::String& absent)
{
    const auto* value = XfindValue (element, tag);
    return value != nullptr ? *value : absent;
}

//==============================================================================
namespace
{
    thread_local const XComponentXML::Scope* innermostScope = nullptr;

    int bitOf (const char* name, size_t length) noexcept
    {
        return length == 0 ? 0 : (int) ((length * 7 + (unsigned char) name[0] * 3 + (unsigned char) name[length - 1]) & 63);
    }
}

XComponentXML::Scope::Scope (const juce::XmlElement& e) noexcept
    : outer (innermostScope)
{
    const int n = e.getNumAttributes();

    if (n <= C_mostAttributes)
    {
        // The element hands its attributes out by position only, each found
        // from the first: a few dozen steps along a list, against a string
        // comparison per attribute for every name asked.
        for (int i = 0; i < n; ++i)
        {
            const auto& name = e.getAttributeName (i);
            const auto* bytes = name.toRawUTF8();
            attributes[i] = { bytes, std::strlen (bytes), &e.getAttributeValue (i) };
            present |= (juce::uint64) 1 << bitOf (bytes, attributes[i].length);
        }

        numAttributes = n;
        element = &e;
    }

    innermostScope = this;
}

XComponentXML::Scope::~Scope()
{
    jassert (innermostScope == this);   // scopes end in the order they began
    innermostScope = outer;
}

const juce::String* XComponentXML::Scope::XfindValue (const char* name, size_t length) const noexcept
{
    // Most names asked are absent, and a file's names differ mostly in
    // length or at their ends: those are compared before the whole, and
    // most absent ones are told by a bit of them.
    if ((present & ((juce::uint64) 1 << bitOf (name, length))) == 0)
        return nullptr;

    for (int i = 0; i < numAttributes; ++i)
    {
        const auto& attribute = attributes[i];

        if (attribute.length != length)
            continue;

        if (length == 0
            || (attribute.name[0] == name[0] && attribute.name[length - 1] == name[length - 1]
                && std::memcmp (attribute.name, name, length) == 0))
            return attribute.value;
    }

    return nullptr;
}

const XComponentXML::Scope* XComponentXML::Scope::XfindScope (const juce::XmlElement* e) noexcept
{
    for (auto* scope = innermostScope; scope != nullptr; scope = scope->outer)
        if (scope->element == e)
            return scope;

    return nullptr;
}
