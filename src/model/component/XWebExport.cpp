/*
 * Converts texts and numbers into the forms that JavaScript, HTML, XML, URLs and file names
 * accept. The functions share no state and return new strings. Each escape suits one target, so a
 * text is to be escaped once, for the place where it ends up; a second pass would escape the first
 * one's own backslashes, ampersands or percent signs.
 */
#include "XWebExport.h"

juce::String XWebText::XjsString (const juce::String& text)
{
    juce::String out;
    out.preallocateBytes (text.getNumBytesAsUTF8() + 8);
    auto p = text.getCharPointer();
    juce::juce_wchar previous = 0;

    while (! p.isEmpty())
    {
        const auto c = p.getAndAdvance();

        switch (c)
        {
            case '\\': out << "\\\\"; break;
            case '"':  out << "\\\""; break;
            case '\'': out << "\\'"; break;
            case '\n': out << "\\n"; break;
            case '\r': out << "\\r"; break;
            case '\t': out << "\\t"; break;
            // A slash is escaped only right after "<", because that pair could end the enclosing
            // script element; "a/b" stays as it is.
            case '/':  out << (previous == '<' ? "\\/" : "/"); break;
            default:
                if (c < 0x20 || c == 0x2028 || c == 0x2029)
                    out << "\\u" << juce::String::toHexString ((int) c).paddedLeft ('0', 4);
                else
                    out << juce::String::charToString (c);
                break;
        }

        previous = c;
    }

    return out;
}

juce::String XWebText::XhtmlText (const juce::String& text)
{
    // The ampersand must be replaced first, otherwise the "&lt;" made from "<" would turn into
    // "&amp;lt;".
    return text.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;")
               .replace ("\"", "&quot;").replace ("'", "&#39;");
}

juce::String XWebText::XxmlText (const juce::String& text)
{
    return text.replace ("&", "&amp;").replace ("\"", "&quot;").replace ("'", "&apos;")
               .replace ("<", "&lt;").replace (">", "&gt;");
}

juce::String XWebText::XurlComponent (const juce::String& text)
{
    juce::String out;
    const auto utf8 = text.toRawUTF8();

    // Works on UTF-8 bytes, not characters, so U+00E9 becomes "%C3%A9".
    for (auto* b = reinterpret_cast<const unsigned char*> (utf8); *b != 0; ++b)
    {
        const auto c = *b;

        if (juce::CharacterFunctions::isLetterOrDigit ((char) c) && c < 0x80)
            out << juce::String::charToString ((juce::juce_wchar) c);
        else if (c == '-' || c == '_' || c == '.' || c == '~')
            out << juce::String::charToString ((juce::juce_wchar) c);
        else
            out << "%" << juce::String::toHexString ((int) c).toUpperCase().paddedLeft ('0', 2);
    }

    return out;
}

juce::String XWebText::XparameterKey (juce::uint64 device, juce::int64 proxyKey)
{
    // The colon keeps pairs apart: 1 and 23 give "1:23", 12 and 3 give "12:3".
    return juce::String (device) + ":" + juce::String (proxyKey);
}

juce::String XWebText::XdeviceIDText (juce::uint64 device)
{
    return "0x" + juce::String::toHexString ((juce::int64) device).toUpperCase().paddedLeft ('0', 12);
}

juce::String XWebText::XjsDeviceID (juce::uint64 device)
{
    const auto text = XdeviceIDText (device);
    // 2^53 itself is still written as a bare number; the next ID up is quoted.
    return device <= (juce::uint64 (1) << 53) ? text : "\"" + text + "\"";
}

juce::String XWebText::XpageFileName (const juce::String& pageName)
{
    juce::String fileName;
    fileName.preallocateBytes ((size_t) pageName.getNumBytesAsUTF8());

    for (auto c : pageName)
    {
        // ASCII ranges are spelled out so that accented letters also become "_": "Main Page/1"
        // gives "Main_Page_1".
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        fileName << juce::String::charToString (kept ? c : (juce::juce_wchar) '_');
    }

    return fileName;
}
