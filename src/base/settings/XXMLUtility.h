#pragma once

#include <base/core/KavrelTypes.h>

#include <juce_core/juce_core.h>

#include <functional>

//==============================================================================
/**
    The frame every saved XML file shares: declaration, root KAVREL, the header
    element KAVREL_HEADER (what the file holds, which application and edition
    wrote it), the writer's own elements and the root end tag.

    Writers stream text themselves; no tree is built for writing:
    @code
    XXMLUtility::XbackupFile (target);            // project saves only
    // open a temporary file, then:
    ok = XXMLUtility::XwriteXMLHeader (&out, XML_TYPE_PROJECT)
      && writeBody (out)
      && XXMLUtility::XwriteXMLFooter (&out);
    // move the temporary file onto the target only when ok
    @endcode

    All functions are static and may be called from any thread.
*/
class XXMLUtility
{
public:
    /** Writes the declaration, the root start tag and the header element of the
        given type, piece by piece; false at the first failed write. */
    static bool XwriteXMLHeader (juce::OutputStream* stream, KavrelXMLType type);

    /** Writes the root end tag in one write. */
    static bool XwriteXMLFooter (juce::OutputStream* stream);

    /** Writes the text's UTF-8 bytes, without a terminator, in one write; bytes
        the string holds that are no UTF-8 are written as U+FFFD. */
    static bool XappendText (juce::OutputStream* stream, const juce::String& text);

    /** Writes one whole attribute whose value is a number: tag (a blank, the
        name, "=\""), the number in signed decimal and the closing quote, in
        one write. No string is made on the way: savers write millions. */
    static bool XappendNumberAttribute (juce::OutputStream* stream, const juce::String& tag, juce::int64 value);

    /** A copy with & " ' < > replaced by their entities, the ampersand first,
        fit to stand in a double-quoted attribute value. */
    static juce::String XconvertTextForXML (const juce::String& text);

    /** Reads the header of a file of this system. Returns its XML_TYPE; 0 for a
        missing or unreadable file, a root other than KAVREL or a missing header;
        99 when the header names another application. The out-values are set
        only once a header was found. Only the file's start, up to the header,
        is read and checked: the rest is the reader's of the content. */
    static int XretrieverKavrelXMLType (juce::File& file, juce::String& application,
                                        juce::String& version, KavrelOemID& edition);

    /** The same for a document already parsed (null for one that did not
        parse), so a caller that reads the content parses the file once. */
    static int XretrieverKavrelXMLType (const juce::XmlElement* root, juce::String& application,
                                        juce::String& version, KavrelOemID& edition);

    /** The KAVREL_HEADER child of a KAVREL root, or null. */
    static const juce::XmlElement* XfindHeader (const juce::XmlElement* root);

    /** Writes a framed file the safe way: header, body, footer into a temporary
        file "temp_" + name beside target, moved onto target only after every
        write succeeded. With ownerOnly the file is readable by the user only.
        On failure the previous target stays, the temporary file is removed, and
        the result says why. */
    static juce::Result XwriteFramedFile (const juce::File& target, KavrelXMLType type,
                                          const std::function<bool (juce::OutputStream&)>& writeBody,
                                          bool ownerOnly);

    /** Writes one element of a framed file: a line feed, "<" and the tag, the
        attributes, ">", a line feed, the end tag and a line feed. */
    static bool XwriteElement (juce::OutputStream& stream, const juce::String& tag,
                               const std::function<bool (juce::OutputStream&)>& writeAttributes);

    /** Keeps up to three older copies of file ("_Backup_1" newest to "_Backup_3"
        oldest) before it is overwritten. Reports nothing. */
    static void XbackupFile (juce::File& file);

    //==============================================================================
    static const juce::String C_sspace;      ///< " "
    static const juce::String C_strue;       ///< "TRUE"
    static const juce::String C_sfalse;      ///< "FALSE"
    static const juce::String C_sequal;      ///< "="
    static const juce::String C_snewline;    ///< "\n"
    static const juce::String C_squot;       ///< "\""
    static const juce::String C_slt;         ///< "<"
    static const juce::String C_sgt;         ///< ">"
    static const juce::String C_scloselt;    ///< "</"
    static const juce::String C_quot;        ///< "\""
    static const juce::String C_amp;         ///< "&"
    static const juce::String C_apos;        ///< "'"
    static const juce::String C_lt;          ///< "<"
    static const juce::String C_gt;          ///< ">"
    static const juce::String C_XMLquot;     ///< "&quot;"
    static const juce::String C_XMLamp;      ///< "&amp;"
    static const juce::String C_XMLapos;     ///< "&apos;"
    static const juce::String C_XMLlt;       ///< "&lt;"
    static const juce::String C_XMLgt;       ///< "&gt;"

    static const juce::String C_rootTag;           ///< "KAVREL"
    static const juce::String C_headerTag;         ///< "KAVREL_HEADER"
    static const juce::String C_typeAttribute;     ///< "XML_TYPE"
    static const juce::String C_appAttribute;      ///< "XML_CONSOLE_APP"
    static const juce::String C_versionAttribute;  ///< "XML_APP_VERSION"
    static const juce::String C_oemIDAttribute;    ///< "XML_OEM_ID"
    static const juce::String C_oemAttribute;      ///< "XML_OEM"
    static const juce::String C_applicationName;   ///< "PelmorConsole", written
    static const juce::String C_legacyApplicationName; ///< "QevConsole", accepted
    static const juce::String C_applicationVersion;    ///< "4.9.0.1"

    /** Formats one attribute: a space, the name, ="value" with the value escaped. */
    static juce::String XattributeText (const juce::String& name, const juce::String& value);

private:
    static int xreadHeader (const juce::XmlElement& header, juce::String& application,
                            juce::String& version, KavrelOemID& edition);
};
