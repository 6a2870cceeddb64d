#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class XXMLFlatChildren;

//==============================================================================
/**
    The one way into juce::XmlDocument for XML from files, downloads, embedded
    resources and the network.

    The framework's parser trusts what it reads. It loops forever on a processing
    instruction inside an element ("<a><?x?>b</a>"), reads past the end of a text
    that stops inside a UTF-8 sequence ("<a>\xE2\x82"), recurses without end on a
    self-referring entity of a document type declaration and, for a file, opens
    the files such a declaration names. This reader looks at the bytes first and
    refuses, with a logged reason, before the parser sees any of them:

    - bytes that are not well-formed UTF-8 (overlong forms, surrogates, code
      points above U+10FFFF, a sequence cut short), and zero bytes;
    - a processing instruction once the root element has begun (the
      "<?xml ...?>" declaration and any other instruction before the root
      stay allowed); "<?" counts wherever it stands after the root's "<", in
      comments and attribute values as well, so none can hide from the check;
    - a document type declaration ("<!DOCTYPE"); no file of this system has one;
    - a numeric character reference ("&#...;") after the root has begun that is
      not 1 to 12 decimal or 1 to 8 hexadecimal digits closed by ";": the parser
      turns those into arbitrary characters;
    - any other "&" after the root has begun that does not start "&amp;",
      "&lt;", "&gt;", "&quot;" or "&apos;": the parser pastes the text up to the
      next ";" into the document as markup, where it reads past the end of that
      text ("<a>&<b>&#x1;").

    - elements nested more than C_deepest deep: the parser reads each level
      by recursion and overflows the stack long before a hostile file ends.

    A well-formed reference to a character that cannot exist (0, a surrogate,
    anything above U+10FFFF, such as "&#12639416;") is replaced by U+FFFD and
    logged as a warning: the parser would otherwise store broken bytes, and the
    next save would write a file that no longer opens.

    A UTF-8 byte order mark is skipped. Everything else, ordinary syntax errors
    included, is the parser's to judge; its message is passed on unchanged.

    Refusals are logged as "XXMLReader::<method>: <source>: <reason>". Callers
    log their own message as before; error receives the reason or the parser's
    message.

    All functions are static and may be called from any thread.
*/
class XXMLReader
{
public:
    /** Reads and parses a whole file. Null when the file cannot be read, its
        bytes are refused or they do not parse. */
    static std::unique_ptr<juce::XmlElement> XparseFile (const juce::File& file, juce::String* error = nullptr);

    /** Parses size bytes at data; source names them in the log (a URL, a
        resource or file name). With rows, the children of its kind of parent
        are kept there wherever they can be (see XXMLFlatChildren). */
    static std::unique_ptr<juce::XmlElement> XparseData (const void* data, size_t size,
                                                         const juce::String& source,
                                                         juce::String* error = nullptr,
                                                         XXMLFlatChildren* rows = nullptr);

    /** Parses a block of bytes, such as a download's body. */
    static std::unique_ptr<juce::XmlElement> XparseData (const juce::MemoryBlock& data,
                                                         const juce::String& source,
                                                         juce::String* error = nullptr);

    /** Parses text already held as a string; its stored bytes are checked. */
    static std::unique_ptr<juce::XmlElement> XparseText (const juce::String& text,
                                                         const juce::String& source,
                                                         juce::String* error = nullptr);

    /** The check alone, for bytes that are stored before they are parsed: the
        empty text when the bytes may be parsed (character references that get
        replaced included), the reason of the refusal otherwise. Logs nothing. */
    static juce::String XcheckData (const void* data, size_t size);

    /** Texts of the refusals, the byte offset appended where there is one. */
    static const juce::String C_malformedUTF8;        ///< "the text is not UTF-8: malformed byte at offset "
    static const juce::String C_zeroByte;             ///< "the text holds a zero byte at offset "
    static const juce::String C_instructionInRoot;    ///< "processing instruction inside the root element at offset "
    static const juce::String C_documentType;         ///< "document type declarations are not accepted"
    static const juce::String C_malformedReference;   ///< "malformed character reference at offset "
    static const juce::String C_unknownEntity;        ///< "reference to no predefined entity at offset "
    static const juce::String C_nestedTooDeep;        ///< "elements nested more than 1000 deep at offset "
    static const juce::String C_unreadableFile;       ///< "the file cannot be read"

    /** The deepest nesting of elements accepted; no file of this system comes near. */
    static constexpr int C_deepest = 1000;
};
