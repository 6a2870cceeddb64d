/*
 * Checks that XXMLReader refuses documents juce::XmlDocument cannot handle, with an exact reason,
 * and otherwise gives the parser's own result. Most documents go through parseEveryWay, which
 * reads them as bytes, as a file and as a string, so that the three entry points cannot drift
 * apart. XcheckData is compared as well: it gives the same reason without building a tree, and an
 * empty string for a document it accepts. Further tests pin down the nesting limit, the
 * replacement of impossible character references, and which entities are known.
 */
#include <base/settings/XXMLReader.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    juce::MemoryBlock xmlReaderBlockOf (const std::string& bytes)
    {
        return juce::MemoryBlock (bytes.data(), bytes.size());
    }

    /** Every way in: the bytes, the bytes as a file and, when they hold no zero
        byte, the bytes held by a string. Each gives the same root and error. */
    struct Outcome
    {
        bool parsed = false;
        juce::String error;
    };

    // Repeats an opening tag without closing it, so the nesting depth equals times.
    std::string xmlReaderNested (const std::string& tag, int times)
    {
        std::string text;

        for (int i = 0; i < times; ++i)
            text += tag;

        return text;
    }

    std::vector<Outcome> parseEveryWay (const std::string& bytes, XTestFolder& folder)
    {
        std::vector<Outcome> outcomes;
        juce::String error;

        // The argument, and with it the parse that fills error, is evaluated before this body
        // runs, so error already belongs to root. The tree is destroyed on return; only whether
        // there was one is kept.
        auto add = [&outcomes, &error] (std::unique_ptr<juce::XmlElement> root)
        {
            outcomes.push_back ({ root != nullptr, error });
            // The three calls share one string, so a message left here could pass for the error of
            // the next way in.
            error.clear();
        };

        add (XXMLReader::XparseData (xmlReaderBlockOf (bytes), "test bytes", &error));

        const auto file = folder.file ("document.xml");
        // Every document uses the same file name and appendData adds at the end, so the previous
        // document has to go first.
        file.deleteFile();
        file.create();      // replaceWithData would delete the file for no bytes
        file.appendData (bytes.data(), bytes.size());
        add (XXMLReader::XparseFile (file, &error));

        if (bytes.find ('\0') == std::string::npos)
            add (XXMLReader::XparseText (juce::String::fromUTF8 (bytes.data(), (int) bytes.size()), "test text", &error));

        return outcomes;
    }
}

//==============================================================================
TEST (XXMLReader, RefusesWhatTheParserCannotBeTrustedWith)
{
    // Each of these hangs, overruns or crashes juce::XmlDocument, or makes it
    // store text that is no UTF-8.
    const struct { const char* what; std::string bytes; juce::String reason; } cases[] = {
        { "instruction inside an element",   "<a><?x?>b</a>",                 XXMLReader::C_instructionInRoot + "3" },
        { "instruction after a child",       "<a><b/>\n<?x?>b</a>",           XXMLReader::C_instructionInRoot + "8" },
        { "instruction in a comment",        "<a><!-- <?x?> -->b</a>",        XXMLReader::C_instructionInRoot + "8" },
        { "instruction in a value",          "<a v=\"<?x?>\">b</a>",          XXMLReader::C_instructionInRoot + "6" },
        { "instruction after the root",      "<a/><?x?>",                     XXMLReader::C_instructionInRoot + "4" },
        { "text cut inside a character",     "<a>\xE2\x82",                   XXMLReader::C_malformedUTF8 + "3" },
        { "overlong",                        "<a>\xC0\xAE</a>",               XXMLReader::C_malformedUTF8 + "3" },
        { "surrogate",                       "<a v=\"\xED\xA0\x80\"/>",       XXMLReader::C_malformedUTF8 + "6" },
        { "beyond U+10FFFF",                 "<a>\xF4\x90\x80\x80</a>",       XXMLReader::C_malformedUTF8 + "3" },
        { "UTF-16",                          std::string ("\xFF\xFE<\0a\0/\0>\0", 10), XXMLReader::C_zeroByte + "3" },
        { "zero byte",                       std::string ("<a>\0</a>", 8),    XXMLReader::C_zeroByte + "3" },
        { "self-referring entity",           "<!DOCTYPE a [<!ENTITY &ab \"ab&ab;\">]><a>&&ab;</a>", XXMLReader::C_documentType },
        { "external entity",                 "<?xml version=\"1.0\"?>\n<!doctype a SYSTEM \"/etc/passwd\"><a>&x;</a>", XXMLReader::C_documentType },
        { "reference without semicolon",     "<a>&#x110000 </a>",             XXMLReader::C_malformedReference + "3" },
        { "reference with a letter",         "<a v=\"&#1a;\"/>",              XXMLReader::C_malformedReference + "6" },
        { "reference without digits",        "<a>&#;</a>",                    XXMLReader::C_malformedReference + "3" },
        { "nine hexadecimal digits",         "<a>&#x000000041;</a>",          XXMLReader::C_malformedReference + "3" },
        { "thirteen decimal digits",         "<a>&#0000000000065;</a>",       XXMLReader::C_malformedReference + "3" },
        { "reference at the end",            "<a>&#",                         XXMLReader::C_malformedReference + "3" },
        { "nested without end",              xmlReaderNested ("<a>", 200000),  XXMLReader::C_nestedTooDeep + "3000" },
        { "nested past the builder's forms", "<r x=1>" + xmlReaderNested ("<a b='>' <!-- /> -->\n>", 1001),
                                             XXMLReader::C_nestedTooDeep + std::to_string (7 + 999 * 22) },
    };

    // The two references with too many digits both name "A" (hexadecimal 41, decimal 65), so it is
    // the number of digits that gets them refused, not the value.
    XTestFolder folder;

    // Most reasons end in the byte offset of the offending spot: in "<a><b/>\n<?x?>b</a>" three,
    // four and one bytes come before the instruction, hence 8. The UTF-16 case reports its zero
    // byte at 3 although its first byte is no UTF-8 either, so the zero byte takes precedence. A
    // document type is reported without an offset, and before the faulty reference that follows it
    // in the same text.
    for (const auto& c : cases)
    {
        // A new capture for each case, so that a message logged for an earlier one cannot satisfy
        // the checks below.
        XLogCapture log;

        // The nesting offsets point at the 1001st open element. For plain "<a>" that is 1000 * 3 =
        // 3000. In the last case <r x=1> takes 7 bytes and is level one, 999 tags of 22 bytes fill
        // the levels up to 1000, and the next starts at 7 + 999 * 22 = 21985. This holds only if
        // neither the ">" in the value nor the "/>" in the comment ends a tag.
        for (const auto& outcome : parseEveryWay (c.bytes, folder))
        {
            EXPECT_FALSE (outcome.parsed) << c.what;
            EXPECT_EQ (outcome.error, c.reason) << c.what;
        }

        EXPECT_EQ (XXMLReader::XcheckData (c.bytes.data(), c.bytes.size()), c.reason) << c.what;
        EXPECT_TRUE (log.contains ("XXMLReader::XparseData: test bytes: " + c.reason)) << c.what << ": " << log.text();
        EXPECT_TRUE (log.contains ("XXMLReader::XparseFile: " + folder.file ("document.xml").getFullPathName() + ": " + c.reason))
            << c.what;
    }
}

TEST (XXMLReader, AcceptsInstructionsBeforeTheRootAndSoundReferences)
{
    // The instruction inside a comment is accepted here because the root has not begun; the same
    // comment within the root is refused. The byte order mark and the capital X in "&#X10FFFF;"
    // must pass as well.
    const std::string document = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                                 "<?xml-stylesheet href=\"s.css\"?>\n<!-- <?d?> -->\n"
                                 "<KAVREL V=\"&#65;&#x42;&#X10FFFF;&amp;\">\xC3\xA9&#10;<![CDATA[a<b]]></KAVREL>";
    XTestFolder folder;

    for (const auto& outcome : parseEveryWay (document, folder))
        EXPECT_TRUE (outcome.parsed) << outcome.error;

    juce::String error;
    // parseEveryWay keeps no tree, so the document is parsed once more to look at its contents.
    const auto root = XXMLReader::XparseData (xmlReaderBlockOf (document), "test", &error);
    ASSERT_NE (root, nullptr) << error;
    EXPECT_EQ (root->getTagName(), "KAVREL");
    EXPECT_EQ (root->getStringAttribute ("V"), juce::String ("AB") + juce::String::charToString (0x10FFFF) + "&");
    // The sub text joins the two UTF-8 bytes of one character, the line feed from "&#10;" and the
    // CDATA content, whose "<" starts no tag.
    EXPECT_EQ (root->getAllSubText(), juce::String::fromUTF8 ("\xC3\xA9\na<b"));
    EXPECT_TRUE (error.isEmpty());
    EXPECT_EQ (XXMLReader::XcheckData (document.data(), document.size()), juce::String());
}

TEST (XXMLReader, NestingUpToTheDeepestAndAnyNumberOfSiblingsParse)
{
    // Every level also holds two self-closing elements. Those in the innermost <a> lie one level
    // below C_deepest and must still parse, so a tag that closes itself does not use up depth. The
    // ">" in the comment and the "/" in the value must not be taken for the end of a tag.
    std::string deepest;

    for (int i = 0; i < XXMLReader::C_deepest; ++i)
        deepest += "<a v='" + std::to_string (i) + "'><!-- > --><s/><s x=\"/\"/>";

    for (int i = 0; i < XXMLReader::C_deepest; ++i)
        deepest += "</a>";

    // 10000 children of one root, far more than the levels allowed, so the depth has to fall again
    // at each closing tag. The "<b>" in a value and the "<c>" in CDATA are never closed and would
    // add up if they were counted as elements.
    std::string siblings = "<r>";

    for (int i = 0; i < 5000; ++i)
        siblings += "<s a=\"<b>\"/><t><![CDATA[<c>]]><u/></t>";

    siblings += "</r>";
    XTestFolder folder;

    for (const auto& document : { deepest, siblings })
    {
        for (const auto& outcome : parseEveryWay (document, folder))
            EXPECT_TRUE (outcome.parsed) << outcome.error;

        EXPECT_EQ (XXMLReader::XcheckData (document.data(), document.size()), juce::String());
    }
}

TEST (XXMLReader, ReferencesToNoPossibleCharacterBecomeU_FFFD)
{
    // The parser would store "&#12639416;" as four bytes of which the string
    // counts three: saved again, the file no longer opens.
    XLogCapture log;
    // The values sit at the edges: zero, the first and last surrogate, and 110000, one past the
    // highest code point. 4294967361 is 2^32 + 65 and would turn into "A" if the number wrapped at
    // 32 bits. The eight digits of "&#xFFFFFFFF;" are still few enough to be replaced rather than
    // refused.
    const std::string document = "<a v=\"x&#12639416;y\" w=\"&#0;&#xD800;&#xdfff;&#x110000;&#4294967361;\">&#xFFFFFFFF;</a>";

    juce::String error;
    const auto root = XXMLReader::XparseData (xmlReaderBlockOf (document), "list", &error);
    ASSERT_NE (root, nullptr) << error;

    const auto replacement = juce::String::charToString (0xFFFD);
    EXPECT_EQ (root->getStringAttribute ("v"), "x" + replacement + "y");
    EXPECT_EQ (root->getStringAttribute ("w"), juce::String::repeatedString (replacement, 5));
    EXPECT_EQ (root->getAllSubText(), replacement);
    // One reference in v, five in w and one in the text make 7; the message gives the total for
    // the document, not one line per reference.
    EXPECT_TRUE (log.contains ("XXMLReader::XparseData: list: 7 character reference(s) to no possible character replaced by U+FFFD"));

    const auto text = XXMLReader::XparseText (juce::String (document), "text");
    ASSERT_NE (text, nullptr);
    EXPECT_EQ (text->getStringAttribute ("v"), "x" + replacement + "y");
}

// An "&" that starts no reference the parser knows makes it paste the text up
// to the next ";" into the document as markup, and read past that text's end.
TEST (XXMLReader, RefusesEveryAmpersandThatStartsNoPredefinedReference)
{
    XLogCapture log;

    const struct { const char* what; std::string bytes; juce::String reason; } refused[] = {
        { "markup behind an ampersand",  "<E>&<A>&#x1;",                     XXMLReader::C_unknownEntity + "3" },
        { "unknown entity",              "<a>&nbsp;</a>",                    XXMLReader::C_unknownEntity + "3" },
        { "bare ampersand",              "<a>fish & chips;</a>",             XXMLReader::C_unknownEntity + "8" },
        { "entity without semicolon",    "<a v=\"&amp\">x;</a>",             XXMLReader::C_unknownEntity + "6" },
        { "ampersand at the end",        "<a>&",                             XXMLReader::C_unknownEntity + "3" },
    };

    // A later semicolon does not rescue an ampersand: in "fish & chips;" the one at offset 8 is
    // refused, and in "&amp\">x;" the semicolon comes only after the value has ended.
    for (const auto& c : refused)
    {
        juce::String error;
        EXPECT_EQ (XXMLReader::XparseData (c.bytes.data(), c.bytes.size(), "test", &error), nullptr) << c.what;
        EXPECT_EQ (error, c.reason) << c.what;
        EXPECT_EQ (XXMLReader::XcheckData (c.bytes.data(), c.bytes.size()), c.reason) << c.what;
    }

    // Uses all five predefined names, with "&AMP;" in capitals to show that case does not matter.
    // The error argument is left out here, so it has to be optional.
    const std::string accepted = "<?xml version=\"1.0\"?><a v=\"&AMP;&lt;&gt;\">&quot;&apos;&#65;&#x42;</a>";
    const auto root = XXMLReader::XparseData (accepted.data(), accepted.size(), "test");
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("v"), "&<>");
    EXPECT_EQ (root->getAllSubText(), "\"'AB");
}

TEST (XXMLReader, OrdinaryParseErrorsAreTheParsersOwn)
{
    const char* const cases[] = {
        "",
        "   ",
        "<a><b></a",
        "<a b=c/>",
        "<a b=\"unterminated/>",
        "< >",
        "just text",
        "<?xml version=\"1.0\"?>",
    };

    XTestFolder folder;

    for (const auto* text : cases)
    {
        // The expected result comes from the bare parser at run time, not from fixed messages, so
        // the test asks only that XXMLReader passes the outcome on unchanged. The extra
        // parentheses keep this line from being read as a function declaration.
        juce::XmlDocument bare ((juce::String (text)));
        // Has to run before getLastParseError is asked below, since parsing is what sets that
        // message.
        const auto expected = bare.getDocumentElement();

        for (const auto& outcome : parseEveryWay (text, folder))
        {
            EXPECT_EQ (outcome.parsed, expected != nullptr) << text;
            EXPECT_EQ (outcome.error, expected != nullptr ? juce::String() : bare.getLastParseError()) << text;
        }
    }

    juce::String error;
    // A missing file has an error of its own, while the empty file in the loop above gives the
    // parser's message, so a caller can tell the two apart.
    EXPECT_EQ (XXMLReader::XparseFile (folder.file ("missing.xml"), &error), nullptr);
    EXPECT_EQ (error, XXMLReader::C_unreadableFile);
    EXPECT_EQ (XXMLReader::XparseFile (folder.folder(), &error), nullptr);
    // A null pointer counts as no input whatever size comes with it: the 10 bytes are not read,
    // and the error is the one for an empty document.
    EXPECT_EQ (XXMLReader::XparseData (nullptr, 10, "none", &error), nullptr);
    EXPECT_EQ (error, "not enough input");
}
