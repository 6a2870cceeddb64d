/*
 * Writes the frame of the program's XML files and the pieces inside it, reads their header back,
 * and rotates backup copies. A framed write runs header, the caller's body and footer in that
 * order into one stream, and stops at the first that returns false. XappendText repairs bytes that
 * are no UTF-8 but escapes nothing; escaping is a separate step, taken through XconvertTextForXML
 * or XattributeText. Reading starts from a file or from a parsed tree, and both ways end in
 * xreadHeader, so they judge type, version and edition alike.
 */
#include "XXMLUtility.h"

#include "XOem.h"
#include <base/utilities/XUtility.h>
#include <base/utilities/XUTF8Text.h>
#include "XFileReplacement.h"
#include "XXMLReader.h"
#include "XXMLStreamReader.h"

#include <charconv>
#include <cstring>

const juce::String XXMLUtility::C_sspace (" ");
const juce::String XXMLUtility::C_strue ("TRUE");
const juce::String XXMLUtility::C_sfalse ("FALSE");
const juce::String XXMLUtility::C_sequal ("=");
const juce::String XXMLUtility::C_snewline ("\n");
const juce::String XXMLUtility::C_squot ("\"");
const juce::String XXMLUtility::C_slt ("<");
const juce::String XXMLUtility::C_sgt (">");
const juce::String XXMLUtility::C_scloselt ("</");
const juce::String XXMLUtility::C_quot ("\"");
const juce::String XXMLUtility::C_amp ("&");
const juce::String XXMLUtility::C_apos ("'");
const juce::String XXMLUtility::C_lt ("<");
const juce::String XXMLUtility::C_gt (">");
const juce::String XXMLUtility::C_XMLquot ("&quot;");
const juce::String XXMLUtility::C_XMLamp ("&amp;");
const juce::String XXMLUtility::C_XMLapos ("&apos;");
const juce::String XXMLUtility::C_XMLlt ("&lt;");
const juce::String XXMLUtility::C_XMLgt ("&gt;");

const juce::String XXMLUtility::C_rootTag ("KAVREL");
const juce::String XXMLUtility::C_headerTag ("KAVREL_HEADER");
const juce::String XXMLUtility::C_typeAttribute ("XML_TYPE");
const juce::String XXMLUtility::C_appAttribute ("XML_CONSOLE_APP");
const juce::String XXMLUtility::C_versionAttribute ("XML_APP_VERSION");
const juce::String XXMLUtility::C_oemIDAttribute ("XML_OEM_ID");
// Looked for when a header is read, where it takes precedence over the number in C_oemIDAttribute;
// XwriteXMLHeader writes the number alone.
const juce::String XXMLUtility::C_oemAttribute ("XML_OEM");
const juce::String XXMLUtility::C_applicationName ("PelmorConsole");
// Still accepted as the program's own when a header is read; new headers carry C_applicationName.
const juce::String XXMLUtility::C_legacyApplicationName ("QevConsole");
const juce::String XXMLUtility::C_applicationVersion ("4.9.0.1");

//==============================================================================
bool XXMLUtility::XappendText (juce::OutputStream* stream, const juce::String& text)
{
    if (stream == nullptr)
        return false;

    // A string may hold bytes that are no UTF-8 and count fewer bytes than it
    // holds; written as counted, they would cut a character and leave a file
    // that does not open again. Well-formed text, nearly all of it, goes out
    // from the string's own bytes without a copy.
    const auto* raw = text.toRawUTF8();
    const auto size = XUTF8Text::XgetStoredByteCount (text);

    if (XUTF8Text::XisWellFormed (raw, size))
        return stream->write (raw, size);

    const auto repaired = XUTF8Text::XrepairedText (raw, size);
    // The count is taken again from the repaired text, since a repair can change the length.
    return stream->write (repaired.toRawUTF8(), XUTF8Text::XgetStoredByteCount (repaired));
}

// Only the closing quote is added here, so tag must bring everything before the number: a tag of '
// ID="' with 42 gives ' ID="42"'. Nothing in tag is escaped.
bool XXMLUtility::XappendNumberAttribute (juce::OutputStream* stream, const juce::String& tag, juce::int64 value)
{
    if (stream == nullptr)
        return false;

    // Tag, number and quote go out in one write, put together on the stack.
    char text[96];
    const auto* raw = tag.toRawUTF8();
    const auto tagSize = XUTF8Text::XgetStoredByteCount (tag);

    // The 24 bytes kept back cover the longest 64-bit number, 20 characters with its sign, and the
    // quote. Tags up to 72 bytes take the short way; longer ones, or ones needing repair, go
    // through XappendText and cost a second write.
    if (tagSize > sizeof (text) - 24 || ! XUTF8Text::XisWellFormed (raw, tagSize))
    {
        char digits[24];
        const auto end = std::to_chars (digits, digits + sizeof (digits) - 1, value).ptr;
        *end = '"';
        return XappendText (stream, tag) && stream->write (digits, (size_t) (end - digits) + 1);
    }

    std::memcpy (text, raw, tagSize);
    // to_chars writes no terminating zero and may use all but the last byte, which stays free for
    // the quote.
    auto* end = std::to_chars (text + tagSize, text + sizeof (text) - 1, value).ptr;
    *end++ = '"';
    return stream->write (text, (size_t) (end - text));
}

// The result begins with a space, so attributes can be joined one after another behind a tag name.
// The value is escaped here, the name is not and must already be valid XML.
juce::String XXMLUtility::XattributeText (const juce::String& name, const juce::String& value)
{
    return C_sspace + name + C_sequal + C_squot + XconvertTextForXML (value) + C_squot;
}

bool XXMLUtility::XwriteXMLHeader (juce::OutputStream* stream, KavrelXMLType type)
{
    // The root element is left open for the body, and XwriteXMLFooter closes it. No line break
    // follows the header element; XwriteElement starts with its own.
    const juce::String pieces[] = {
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>" + C_snewline,
        C_slt + C_rootTag + C_sgt + C_snewline,
        "  " + C_slt + C_headerTag,
        C_sspace + C_typeAttribute + "=\"" + juce::String (type) + C_squot,
        C_sspace + C_appAttribute + "=\"" + C_applicationName + C_squot,
        C_sspace + C_versionAttribute + "=\"" + C_applicationVersion + C_squot,
        C_sspace + C_oemIDAttribute + "=\"" + juce::String ((int) XOem::C_CurrentOEM) + C_squot,
        "></" + C_headerTag + C_sgt
    };

    // A failure stops the loop, but pieces already written stay in the stream, so the caller has
    // to discard the output.
    for (auto& piece : pieces)
        if (! XappendText (stream, piece))
            return false;

    return true;
}

bool XXMLUtility::XwriteXMLFooter (juce::OutputStream* stream)
{
    return XappendText (stream, C_scloselt + C_rootTag + C_sgt);
}

namespace
{
    /** The entity that stands for c in XML text, or null for a character
        written as it is. The five are ASCII, so no byte of a longer UTF-8
        character matches one. */
    const juce::String* xmlEntityFor (char c) noexcept
    {
        switch (c)
        {
            case '&':  return &XXMLUtility::C_XMLamp;
            case '"':  return &XXMLUtility::C_XMLquot;
            case '\'': return &XXMLUtility::C_XMLapos;
            case '<':  return &XXMLUtility::C_XMLlt;
            case '>':  return &XXMLUtility::C_XMLgt;
            default:   return nullptr;
        }
    }
}

// Text that is already escaped is escaped again: "&lt;" becomes "&amp;lt;". Each value must
// therefore pass through here exactly once.
juce::String XXMLUtility::XconvertTextForXML (const juce::String& text)
{
    // One pass over the bytes: reports escape every cell of thousands of rows,
    // and most texts hold none of the five, so they are handed back as they are.
    const char* const bytes = text.toRawUTF8();
    const char* first = bytes;

    while (*first != 0 && xmlEntityFor (*first) == nullptr)
        ++first;

    if (*first == 0)
        return text;

    // The 32 spare bytes leave room for a few entities before the stream has to grow.
    juce::MemoryOutputStream out ((size_t) text.getNumBytesAsUTF8() + 32);
    out.write (bytes, (size_t) (first - bytes));

    // Starts at the first character to be replaced, as all before it went out in one block. For
    // "a<b", "a" is copied, then "&lt;" and "b" follow, giving "a&lt;b".
    for (const char* p = first; *p != 0; ++p)
    {
        if (const auto* entity = xmlEntityFor (*p))
            out << *entity;
        else
            out.writeByte (*p);
    }

    return out.toUTF8();
}

//==============================================================================
int XXMLUtility::XretrieverKavrelXMLType (juce::File& file, juce::String& application,
                                          juce::String& version, KavrelOemID& edition)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return XML_TYPE_UNKNOWN;

    // Only the file's start is read, up to the header: asking a project file
    // its type must not cost a parse of the whole design. Whoever reads the
    // content checks the rest.
    XXMLStreamReader reader (file);
    const auto header = reader.XopenElement (C_headerTag);

    // On this return, as on the one above, application, version and edition keep what the caller
    // had in them.
    if (header == nullptr || ! reader.XgetRootName().equalsIgnoreCase (C_rootTag))
        return XML_TYPE_UNKNOWN;

    return xreadHeader (*header, application, version, edition);
}

// Looks only at the root's direct children and gives the first match, ignoring letter case. The
// element still belongs to the tree, so the pointer is good only as long as root is.
const juce::XmlElement* XXMLUtility::XfindHeader (const juce::XmlElement* root)
{
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (C_rootTag))
        return nullptr;

    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (C_headerTag))
            return child;

    return nullptr;
}

int XXMLUtility::XretrieverKavrelXMLType (const juce::XmlElement* root, juce::String& application,
                                          juce::String& version, KavrelOemID& edition)
{
    const auto* header = XfindHeader (root);

    if (header == nullptr)
        return XML_TYPE_UNKNOWN;

    return xreadHeader (*header, application, version, edition);
}

int XXMLUtility::xreadHeader (const juce::XmlElement& headerElement, juce::String& application,
                              juce::String& version, KavrelOemID& edition)
{
    const auto* header = &headerElement;
    const int type = XUtility::XatoiText (header->getStringAttribute (C_typeAttribute));
    application = header->getStringAttribute (C_appAttribute);
    version = header->getStringAttribute (C_versionAttribute);

    const auto oemCode = header->getStringAttribute (C_oemAttribute);
    int row = -1;

    // A missing attribute reads as empty text and is kept out of the search, so it cannot match an
    // empty table entry. The loop ends at the first equal name; with none, row stays -1 and the
    // number decides.
    if (oemCode.isNotEmpty())
        for (int i = 0; i < XOEM_COUNT && row < 0; ++i)
            if (oemCode == XOem::C_oemName[i])
                row = i;

    if (row < 0)
        row = XUtility::XatoiText (header->getStringAttribute (C_oemIDAttribute));

    // The edition indexes every edition table; a number from a hand-edited or
    // foreign file must not reach them unchecked.
    edition = (row >= 0 && row < XOEM_COUNT) ? (KavrelOemID) row : OEM_KAVREL;

    // The three outputs are already filled at this point, so a caller can still name the foreign
    // program. A header without an application name passes as the program's own.
    if (application.isNotEmpty() && application != C_legacyApplicationName && application != C_applicationName)
        return XML_TYPE_FOREIGN_APP;

    return type;
}

//==============================================================================
void XXMLUtility::XbackupFile (juce::File& file)
{
    // The suffix follows the whole name, extension included: "a.xml" gives "a.xml_Backup_1".
    auto copy = [&file] (int n) { return juce::File (file.getFullPathName() + "_Backup_" + juce::String (n)); };

    const auto copy1 = copy (1), copy2 = copy (2), copy3 = copy (3);

    // The oldest copy goes first and the rest move up from the back: 3 is dropped, 2 becomes 3, 1
    // becomes 2. Starting from 1 would overwrite copies not yet moved.
    if (copy3.exists())
        copy3.deleteFile();

    if (copy2.exists())
        copy2.moveFileTo (copy3);

    // Finds something only when the move above failed; the place is then cleared for copy 1, and
    // that older copy is lost.
    if (copy2.exists())
        copy2.deleteFile();

    if (copy1.exists())
    {
        copy1.moveFileTo (copy2);

        if (copy1.exists())
            copy1.deleteFile();
    }

    // Copied rather than moved, so the file itself stays in place for whoever reads or replaces it
    // next.
    if (file.existsAsFile())
        file.copyFileTo (copy1);
}

//==============================================================================
juce::Result XXMLUtility::XwriteFramedFile (const juce::File& target, KavrelXMLType type,
                                            const std::function<bool (juce::OutputStream&)>& writeBody,
                                            bool ownerOnly)
{
    const auto result = XreplaceFileThroughTemporary (target, ownerOnly, [&] (juce::OutputStream& out)
    {
        // The order of the && chain is the order in the file; a body returning false keeps the
        // footer from being written.
        return XwriteXMLHeader (&out, type) && writeBody (out) && XwriteXMLFooter (&out);
    });

    switch (result)
    {
        case XFileReplacement::done:           return juce::Result::ok();
        case XFileReplacement::cannotWrite:    return juce::Result::fail ("Writing " + target.getFullPathName() + " failed, the previous file is kept");
        case XFileReplacement::cannotReplace:  break;
    }

    return juce::Result::fail ("Cannot replace " + target.getFullPathName());
}

// writeAttributes runs between the tag name and ">", so each attribute must bring its own leading
// space. Tag "ROW" with ' ID="1"' gives a line '<ROW ID="1">' and a line '</ROW>'; tag is written
// unescaped.
bool XXMLUtility::XwriteElement (juce::OutputStream& stream, const juce::String& tag,
                                 const std::function<bool (juce::OutputStream&)>& writeAttributes)
{
    return XappendText (&stream, C_snewline + C_slt + tag)
        && writeAttributes (stream)
        && XappendText (&stream, C_sgt)
        && XappendText (&stream, C_snewline + C_scloselt + tag + C_sgt + C_snewline);
}
