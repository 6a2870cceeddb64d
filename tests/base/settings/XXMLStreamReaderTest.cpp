/*
 * Writes small XML documents to temporary files and checks what XXMLStreamReader hands out for
 * them, or the reason it gives for refusing. The shared read() drives one whole pass: it names the
 * elements whose children are left out, opens the wanted element, pulls its children one at a time
 * and asks for the verdict at the end. Left-out parts have to be fetched while their child is the
 * current one, as the reader stops answering for them once it moves on. Trees are compared as
 * single-line text, and tests that need the reader's state between calls drive it directly.
 */
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLStreamReader.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
    /** A file in the temporary folder that is deleted with its holder. */
    struct TemporaryBytes
    {
        // Takes the bytes as a std::string with its own length, so zero bytes, broken UTF-8 and a
        // byte order mark reach the file exactly as the test wrote them.
        explicit TemporaryBytes (const std::string& bytes)
        {
            // JUCE deletes the target instead of writing when the size is 0, so an empty string
            // leaves no file at all and the reader meets a missing file, not an empty one.
            file.replaceWithData (bytes.data(), bytes.size());
        }

        ~TemporaryBytes()   { file.deleteFile(); }

        // Has to stay declared before file: members are initialised in this order, and file takes
        // its path from this one.
        juce::TemporaryFile temporary { ".xml" };
        juce::File file { temporary.getFile() };
    };

    /** What a reader made of a file: the opened element's attributes and its
        children as text, or the reason it refused. */
    struct XmlStreamReaderOutcome
    {
        // Holds the answer of XfinishedCleanly, which covers the file up to its end and not just
        // the opened element. Children may have been collected even though this is false.
        bool accepted = false;
        std::unique_ptr<juce::XmlElement> opened;
        juce::String attributes;
        juce::StringArray children;
        juce::String error;
    };

    // Gives one line without the XML declaration, so two trees can be compared as strings.
    // Formatting of the source is lost on purpose: an element without children is written as an
    // empty tag whether or not the file had an end tag for it.
    juce::String textOf (const juce::XmlElement& element)
    {
        return element.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
    }

    /** Given leaveOut, the children of the elements so named among the
        children are left out, and put back when readLeftOut says so. */
    XmlStreamReaderOutcome read (const std::string& bytes, const char* name = "PROJECT", const char* leaveOut = nullptr,
                  bool readLeftOut = true)
    {
        // Declared before the reader so that it is destroyed after it; the file is then still
        // there for as long as the reader lives.
        TemporaryBytes source (bytes);
        XXMLStreamReader reader (source.file);
        XmlStreamReaderOutcome outcome;

        // Has to be settled before the element is opened, since the children are handed out from
        // then on.
        if (leaveOut != nullptr)
            reader.XdeferChildrenOf (leaveOut);

        if ((outcome.opened = reader.XopenElement (name)) != nullptr)
        {
            outcome.attributes = textOf (*outcome.opened);

            std::unique_ptr<juce::XmlElement> child;

            // The child of the round before is moved back into the reader with each call, so the
            // loop holds no more than one child at a time. Whatever is wanted from a child, its
            // left-out parts included, must be taken inside the loop body.
            while ((child = reader.XreadNextChild (std::move (child))) != nullptr)
            {
                // Looks only at the child's own children, the one level at which the reader leaves
                // anything out. Adding parts to element below does not disturb this iteration,
                // because the list being walked is that of child.
                for (auto* element : child->getChildIterator())
                {
                    // A count of -1 means the element was not left out and keeps its children; 0
                    // or more means it was, with that many parts to fetch. With -1 the loop below
                    // makes no round.
                    const int count = reader.XgetNumDeferredChildren (*element);

                    if (count >= 0)
                    {
                        EXPECT_EQ (element->getNumChildElements(), 0) << "left out, yet in the tree";
                    }

                    // Fetches the parts in ascending order so that appending them restores the
                    // order in the file. A part that comes back null is skipped here; the refusal
                    // shows in the verdict and the error after the loop. The released pointer is
                    // owned by element from then on.
                    for (int i = 0; readLeftOut && i < count; ++i)
                        if (auto part = reader.XreadDeferredChild (*element, i))
                            element->addChildElement (part.release());
                }

                // Taken after the parts are back in place, so the text can be compared with that
                // of a run which left nothing out.
                outcome.children.add (textOf (*child));
            }
        }

        // Asked even if the element could not be opened, so a refused file still yields its
        // reason. XgetError comes second, so a reason met while finishing is picked up too.
        outcome.accepted = reader.XfinishedCleanly();
        outcome.error = reader.XgetError();
        return outcome;
    }

    // Packs the forms a scanner can trip over into one good file: a byte order mark, a PROJECT tag
    // inside a comment, end tags inside CDATA and a quoted value, a > within quotes, a tab and a
    // line feed inside tags, and markup both before and after the wanted element.
    const std::string sample =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        "<!-- written by hand -->\n"
        "<KAVREL>\n"
        "  <KAVREL_HEADER XML_TYPE=\"2\"></KAVREL_HEADER>\n"
        "  <!-- <PROJECT NAME=\"in a comment\"> -->\n"
        "  <project NAME=\"B&#252;hne &amp; Saal\" NOTE='a > b' EMPTY=\"\">\n"
        "    <DEVICE ID=\"1\" NAME=\"x &lt;y&gt; &quot;z&quot;\"><NOTE><![CDATA[</DEVICE> <inside>]]></NOTE></DEVICE>\n"
        "    <!-- between -->\n"
        "    <DEVICE ID=\"2\" LABEL=\"</DEVICE>\"/>\n"
        "    <PRESET\tID = \"3\"\n><V>text &#x41; more</V></PRESET >\n"
        "  </project>\n"
        "  <TRAILER A=\"1\"/>\n"
        "</KAVREL>\n"
        "<!-- after the root -->\n";
}

//==============================================================================
TEST (XXMLStreamReader, HandsOutTheOpenedElementsChildrenOneByOne)
{
    // The wanted name is the default PROJECT while the file has project: the search ignores case,
    // and the element handed out keeps the spelling of the file.
    const auto outcome = read (sample);

    ASSERT_TRUE (outcome.accepted) << outcome.error;
    ASSERT_NE (outcome.opened, nullptr);
    EXPECT_EQ (outcome.opened->getTagName(), "project");
    EXPECT_EQ (outcome.opened->getNumAttributes(), 3);
    // The reference &#252; is U+00FC, which is the two bytes C3 BC in UTF-8.
    EXPECT_EQ (outcome.opened->getStringAttribute ("NAME"), juce::String::fromUTF8 ("B\xc3\xbchne & Saal"));
    EXPECT_EQ (outcome.opened->getStringAttribute ("NOTE"), "a > b");
    EXPECT_TRUE (outcome.opened->hasAttribute ("EMPTY"));
    // The opened element carries its attributes only; its children come from XreadNextChild.
    EXPECT_EQ (outcome.opened->getNumChildElements(), 0);
    ASSERT_EQ (outcome.children.size(), 3);
    // The CDATA content comes back as ordinary text, so writing it out escapes its angle brackets.
    // The </DEVICE> inside it must not have ended the element.
    EXPECT_EQ (outcome.children[0], "<DEVICE ID=\"1\" NAME=\"x &lt;y&gt; &quot;z&quot;\"><NOTE>&lt;/DEVICE&gt; &lt;inside&gt;</NOTE></DEVICE>");
    EXPECT_EQ (outcome.children[1], "<DEVICE ID=\"2\" LABEL=\"&lt;/DEVICE&gt;\"/>");
    // &#x41; is 65, the letter A, and the white space inside the tags is gone.
    EXPECT_EQ (outcome.children[2], "<PRESET ID=\"3\"><V>text A more</V></PRESET>");
}

TEST (XXMLStreamReader, GivesWhatTheWholeTreeGives)
{
    // The children as the whole document's parse has them.
    const auto whole = XXMLReader::XparseText (juce::String::fromUTF8 (sample.data(), (int) sample.size()), "sample");
    ASSERT_NE (whole, nullptr);
    const auto* project = whole->getChildByName ("project");
    ASSERT_NE (project, nullptr);

    const auto outcome = read (sample);
    // Has to stop the test on a difference, because the loop below uses the same index for both
    // lists and dereferences the project's child.
    ASSERT_EQ (outcome.children.size(), project->getNumChildElements());

    // A deep copy, so removing the children leaves project whole for the comparison that follows.
    juce::XmlElement attributesOnly (*project);
    attributesOnly.deleteAllChildElements();
    EXPECT_EQ (outcome.attributes, textOf (attributesOnly));

    for (int i = 0; i < outcome.children.size(); ++i)
        EXPECT_EQ (outcome.children[i], textOf (*project->getChildElement (i))) << i;
}

TEST (XXMLStreamReader, OpensEmptyAndChildlessElements)
{
    // The three spellings of a childless element are expected to give the same result, which is
    // why a single expected text serves them all.
    const struct { const char* what; std::string bytes; } cases[] = {
        { "empty tag",        "<K><PROJECT A=\"1\"/></K>" },
        { "no children",      "<K><PROJECT A=\"1\">\n  </PROJECT></K>" },
        { "no declaration",   "<K>\n<PROJECT A=\"1\"></PROJECT>\n</K>" },
    };

    for (const auto& c : cases)
    {
        const auto outcome = read (c.bytes);
        EXPECT_TRUE (outcome.accepted) << c.what << ": " << outcome.error;
        EXPECT_EQ (outcome.attributes, "<PROJECT A=\"1\"/>") << c.what;
        EXPECT_TRUE (outcome.children.isEmpty()) << c.what;
    }
}

TEST (XXMLStreamReader, ReadsChildrenLargerThanItsBlocks)
{
    // Elements that cross the blocks the file is read in, a quote and a
    // comment among them, and many small ones after.
    std::string bytes = "<K><PROJECT>";
    const std::string big (300 * 1000, 'a');
    bytes += "<BIG V=\"" + big + "\"><!--" + big + "--><C>" + big + "</C></BIG>";

    for (int i = 0; i < 5000; ++i)
        bytes += "<S N=\"" + std::to_string (i) + "\"/>";

    bytes += "</PROJECT></K>";

    TemporaryBytes source (bytes);
    XXMLStreamReader reader (source.file);
    // The big child holds three runs of 300,000 characters, in a quoted value, a comment and a
    // text, so it is over 900,000 bytes long.
    ASSERT_NE (reader.XopenElement ("PROJECT"), nullptr);

    const auto first = reader.XreadNextChild();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getStringAttribute ("V").length(), (int) big.size());
    EXPECT_EQ (first->getChildByName ("C")->getAllSubText().length(), (int) big.size());

    int small = 0;

    // Called without handing the former child back, which is allowed as well. Comparing N with the
    // running count shows both that no element is lost and that the order is kept.
    while (auto child = reader.XreadNextChild())
        EXPECT_EQ (child->getIntAttribute ("N"), small++);

    EXPECT_EQ (small, 5000);
    EXPECT_TRUE (reader.XfinishedCleanly()) << reader.XgetError();
}

TEST (XXMLStreamReader, RefusesBrokenFilesWithAReason)
{
    // The number behind a reason is the byte offset from the start of the file. For example
    // <K><PROJECT> is 3 + 9 = 12 bytes, so what follows it directly is at 12, and with <A> in
    // front it is at 15. An unclosed child is reported where the child starts, an unclosed CDATA
    // section where the section starts, and a missing root end tag at the end of the file, 12 + 10
    // = 22. The strings with a zero byte need their length spelled out, since a plain literal
    // would end at that byte.
    const struct { const char* what; std::string bytes; juce::String reason; } cases[] = {
        { "white space only",       " \n",                                                 XXMLStreamReader::C_noRoot },
        { "no such element",        "<K><OTHER/></K>",                                    XXMLStreamReader::C_elementNotFound + "PROJECT" },
        { "document type",          "<!DOCTYPE K [<!ENTITY e \"x\">]><K><PROJECT/></K>",  XXMLReader::C_documentType },
        { "document type inside",   "<K><PROJECT><!doctype x></PROJECT></K>",             XXMLReader::C_documentType },
        { "instruction in the root", "<K><PROJECT><?x y?></PROJECT></K>",                 XXMLReader::C_instructionInRoot + "12" },
        { "instruction in a child", "<K><PROJECT><A><?x?></A></PROJECT></K>",             XXMLReader::C_instructionInRoot + "15" },
        { "instruction after",      "<K><PROJECT/></K><?x?>",                             XXMLReader::C_instructionInRoot + "17" },
        { "cut in a start tag",     "<K><PROJECT><A B=\"1",                               XXMLStreamReader::C_truncated + "12" },
        { "cut in a child",         "<K><PROJECT><A><B/>",                                XXMLStreamReader::C_truncated + "12" },
        { "cut in a comment",       "<K><PROJECT><!-- x",                                 XXMLStreamReader::C_truncated + "12" },
        { "cut in CDATA",           "<K><PROJECT><A><![CDATA[x",                          XXMLStreamReader::C_truncated + "15" },
        { "cut after the element",  "<K><PROJECT></PROJECT>",                             XXMLStreamReader::C_truncated + "22" },
        { "cut after a lone <",     "<K><PROJECT><",                                      XXMLStreamReader::C_truncated + "12" },
        { "wrong end of element",   "<K><PROJECT></PROJEC></K>",                          XXMLStreamReader::C_unmatchedEndTag + "12" },
        { "mismatched inner tags",  "<K><PROJECT><A><B></A></B></PROJECT></K>",       XXMLStreamReader::C_unmatchedEndTag + "18" },
        { "mismatched in the header", "<K><H><I></H></I><PROJECT/></K>",                XXMLStreamReader::C_unmatchedEndTag + "9" },
        { "wrong end of root",      "<K><PROJECT/></X>",                                  XXMLStreamReader::C_unmatchedEndTag + "13" },
        { "second root",            "<K><PROJECT/></K><K/>",                              XXMLStreamReader::C_malformedMarkup + "17" },
        { "< without a name",       "<K><PROJECT>< A/></PROJECT></K>",                    XXMLStreamReader::C_malformedMarkup + "12" },
        { "< inside a tag",         "<K><PROJECT><A <B/></PROJECT></K>",                  XXMLStreamReader::C_malformedMarkup + "15" },
        { "text beside children",   "<K><PROJECT>words<A/></PROJECT></K>",                XXMLStreamReader::C_strayText + "12" },
        { "text in the root",       "<K>x<PROJECT/></K>",                                 XXMLStreamReader::C_strayText + "3" },
        { "CDATA beside children",  "<K><PROJECT><![CDATA[x]]></PROJECT></K>",            XXMLStreamReader::C_strayText + "12" },
        { "zero byte between",      std::string ("<K><PROJECT>\0</PROJECT></K>", 27),     XXMLReader::C_zeroByte + "12" },
        { "zero byte in an end tag", std::string ("<K><PROJECT></PROJECT\0></K>", 27),    XXMLReader::C_zeroByte + "21" },
        { "zero byte in a start tag", std::string ("<K\0><PROJECT/></K>", 18),             XXMLReader::C_zeroByte + "2" },
        { "broken UTF-8 in a comment", "<!-- \xC3 --><K><PROJECT/></K>",                  XXMLReader::C_malformedUTF8 + "5" },
    };

    for (const auto& c : cases)
    {
        const auto outcome = read (c.bytes);
        EXPECT_FALSE (outcome.accepted) << c.what;
        // Compared in full, so the offset counts as much as the reason.
        EXPECT_EQ (outcome.error, c.reason) << c.what;
    }
}

TEST (XXMLStreamReader, PassesRefusalsOfTheElementsParseOn)
{
    // Here reason is only the start of the expected error. The two rows with an empty String
    // accept whichever reason is given, as long as there is one. Those temporaries live as long as
    // the table, because they are bound to reference members by the braces of an aggregate.
    const struct { const char* what; std::string bytes; const juce::String& reason; } cases[] = {
        { "broken UTF-8 in a child",    "<K><PROJECT><A N=\"\xE2\x82\"/></PROJECT></K>", XXMLReader::C_malformedUTF8 },
        { "broken UTF-8 in the start tag", "<K><PROJECT N=\"\xFF\"></PROJECT></K>",     XXMLReader::C_malformedUTF8 },
        { "unknown entity",             "<K><PROJECT><A>&nbsp;</A></PROJECT></K>",      XXMLReader::C_unknownEntity },
        { "malformed reference",        "<K><PROJECT><A>&#xZ;</A></PROJECT></K>",       XXMLReader::C_malformedReference },
        { "instruction in a comment",   "<K><PROJECT><!-- <?x?> --></PROJECT></K>",     XXMLReader::C_instructionInRoot },
        { "entity in the root's tag",   "<K A=\"&nbsp;\"><PROJECT/></K>",               XXMLReader::C_unknownEntity },
        { "reference in a comment",     "<K><!-- &#xZ; --><PROJECT/></K>",              XXMLReader::C_malformedReference },
        { "broken element before",      "<K><H A=\"1></H><PROJECT/></K>",               juce::String() },
        { "broken element after",       "<K><PROJECT/><T><x></T></K>",                  juce::String() },
        { "entity in a part",           "<K><PROJECT><D><S><M>&nbsp;</M></S></D></PROJECT></K>", XXMLReader::C_unknownEntity },
        { "instruction in a part",      "<K><PROJECT><D><S><M><?x?></M></S></D></PROJECT></K>",  XXMLReader::C_instructionInRoot },
        { "broken UTF-8 in a part",     "<K><PROJECT><D><S><M N=\"\xE2\x82\"/></S></D></PROJECT></K>", XXMLReader::C_malformedUTF8 },
        { "entity between parts",       "<K><PROJECT><D><S><M/>&nbsp;<M/></S></D></PROJECT></K>", XXMLReader::C_unknownEntity },
        { "mismatched in a part",       "<K><PROJECT><D><S><M><A></M></A></S></D></PROJECT></K>", XXMLStreamReader::C_unmatchedEndTag },
        { "attribute without quotes",   "<K><PROJECT><D><S><M A=1/></S></D></PROJECT></K>",      XXMLStreamReader::C_malformedMarkup },
    };

    // The same whether the parts of S are left out, and then read or not.
    for (const auto& c : cases)
        for (const char* leaveOut : { (const char*) nullptr, "S" })
            for (const bool readLeftOut : { true, false })
            {
                // The strictest run is the one that leaves the parts of S out and never fetches
                // them: nobody asks for the broken part, and the file must be refused all the
                // same.
                const auto outcome = read (c.bytes, "PROJECT", leaveOut, readLeftOut);
                const auto how = juce::String (leaveOut != nullptr ? " (parts left out" : " (whole") + (readLeftOut ? ", read)" : ")");
                EXPECT_FALSE (outcome.accepted) << c.what << how;
                EXPECT_TRUE (outcome.error.isNotEmpty()) << c.what << how;
                EXPECT_TRUE (outcome.error.startsWith (c.reason)) << c.what << how << ": " << outcome.error;
            }
}

TEST (XXMLStreamReader, RefusesEveryCutOfAGoodFile)
{
    // A file cut anywhere before its root's end tag is whole never passes,
    // and nothing reads past what the file holds.
    const auto end = sample.find ("</KAVREL>") + 9;

    // The 9 added to end is the length of </KAVREL>; </KAVREL_HEADER> is not found by that search,
    // as it has an underscore where the > would be. The longest cut tried lacks just the final >.
    for (size_t length = 0; length < end; ++length)
        EXPECT_FALSE (read (sample.substr (0, length)).accepted) << length;

    // Ends right behind the root, so the closing comment of the sample is not needed for a file to
    // pass.
    EXPECT_TRUE (read (sample.substr (0, end)).accepted);
}

TEST (XXMLStreamReader, RefusesAFileThatCannotBeRead)
{
    // Relies on no file of this name being in the temporary folder.
    XXMLStreamReader reader (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("NoSuchFile.xml"));
    EXPECT_EQ (reader.XopenElement ("PROJECT"), nullptr);
    // Going on after a failed open is allowed: the calls give null and false, and the first reason
    // stays to be read.
    EXPECT_EQ (reader.XreadNextChild(), nullptr);
    EXPECT_FALSE (reader.XfinishedCleanly());
    EXPECT_EQ (reader.XgetError(), XXMLReader::C_unreadableFile);
}

//==============================================================================
namespace
{
    // S stands here at several depths: as a child of PROJECT, as a child of DEVICE, inside an M
    // and inside IN. Only those directly below a child of PROJECT lose their children. The escaped
    // </S> in an attribute and the comment between two M elements must not upset the count of
    // parts.
    const std::string xmlStreamReaderNested =
        "<K><PROJECT>\n"
        "  <DEVICE ID=\"1\">\n"
        "    <S N=\"a\">\n"
        "      <M ID=\"1\"><V P=\"0\"/><V P=\"1\"/></M>\n"
        "      <!-- between -->\n"
        "      <M ID=\"2\" T=\"&lt;/S&gt;\"/>\n"
        "      <M ID=\"3\"><S N=\"inner\"><M ID=\"4\"/></S></M>\n"
        "    </S>\n"
        "    <IN N=\"x\"><S N=\"deeper\"><M ID=\"5\"/></S></IN>\n"
        "    <S N=\"empty\"/>\n"
        "    <S N=\"b\"><M ID=\"6\"/></S>\n"
        "    <S\v N=\"read as S by the parser\"><M ID=\"8\"/></S\v>\n"
        "  </DEVICE>\n"
        "  <S N=\"top\"><M ID=\"7\"/></S>\n"
        "  <DEVICE ID=\"2\"/>\n"
        "</PROJECT></K>\n";
}

TEST (XXMLStreamReader, LeavesOutTheChildrenOfNamedElementsAndHandsThemOutOneByOne)
{
    // Put back, the children give what the whole tree gives; only the
    // elements named so among a child's own children lose theirs.
    const auto whole = read (xmlStreamReaderNested);
    const auto leavingOut = read (xmlStreamReaderNested, "PROJECT", "S");

    ASSERT_TRUE (whole.accepted) << whole.error;
    ASSERT_TRUE (leavingOut.accepted) << leavingOut.error;
    // Covers all five children of the first DEVICE, including the one whose name is followed by a
    // vertical tab, which the checks further down do not reach.
    EXPECT_EQ (leavingOut.children, whole.children);

    TemporaryBytes source (xmlStreamReaderNested);
    XXMLStreamReader reader (source.file);
    reader.XdeferChildrenOf ("S");
    ASSERT_NE (reader.XopenElement ("PROJECT"), nullptr);

    auto device = reader.XreadNextChild();
    ASSERT_NE (device, nullptr);
    // Plain pointers into the tree owned by device, valid only while device lives.
    const juce::XmlElement* s[4] = {};
    int found = 0;

    // Keeps the first four children and passes over the fifth, so the array cannot overflow.
    for (auto* element : device->getChildIterator())
        if (found < 4)
            s[found++] = element;

    ASSERT_EQ (found, 4);
    // The parts are M 1, 2 and 3. M 4 belongs to part 3 and is not counted on its own, and neither
    // are the comment and the white space.
    EXPECT_EQ (reader.XgetNumDeferredChildren (*s[0]), 3);
    EXPECT_EQ (reader.XgetNumDeferredChildren (*s[1]), -1) << "an element of another name keeps its children";
    // The S inside IN is one level too deep to be left out, so IN keeps it.
    EXPECT_EQ (s[1]->getNumChildElements(), 1);
    // 0 and not -1: the element is among those left out, it just has no children.
    EXPECT_EQ (reader.XgetNumDeferredChildren (*s[2]), 0);
    EXPECT_EQ (reader.XgetNumDeferredChildren (*s[3]), 1);

    // Starts as false so that the true expected after the first call must have been written by the
    // reader.
    bool firstTime = false;
    // The index counts from 0, so 2 is the third part, M 3. Parts can be asked for in any order.
    auto module = reader.XreadDeferredChild (*s[0], 2, {}, &firstTime);
    ASSERT_NE (module, nullptr);
    EXPECT_TRUE (firstTime);
    EXPECT_EQ (textOf (*module), "<M ID=\"3\"><S N=\"inner\"><M ID=\"4\"/></S></M>") << "deeper elements keep theirs";

    // The same part may be fetched again, with the element from before handed back; the flag then
    // tells that this is no longer the first time.
    module = reader.XreadDeferredChild (*s[0], 2, std::move (module), &firstTime);
    ASSERT_NE (module, nullptr);
    EXPECT_FALSE (firstTime);
    // One past the last index, 0 to 2 being valid. This and the query for device, which was not
    // left out, give null without setting an error, as the end of the test confirms.
    EXPECT_EQ (reader.XreadDeferredChild (*s[0], 3), nullptr);
    EXPECT_EQ (reader.XreadDeferredChild (*device, 0), nullptr);

    // Once the reader moves on, the elements of the child before are no
    // longer answered for.
    const auto* first = s[0];
    // device is not handed back here, so the element behind first still exists and may be passed
    // on. The -1 below therefore comes from the reader having moved on.
    auto top = reader.XreadNextChild();
    ASSERT_NE (top, nullptr);
    EXPECT_EQ (reader.XgetNumDeferredChildren (*first), -1);
    // top is itself named S, but the rule applies to the children of a child, so M 7 stays in
    // place.
    EXPECT_EQ (top->getNumChildElements(), 1) << "the child itself keeps its children";
    EXPECT_TRUE (reader.XgetError().isEmpty()) << reader.XgetError();
}

TEST (XXMLStreamReader, TextAroundLeftOutChildrenReadsAsInPlace)
{
    // The parser joins the texts on both sides of an element when nothing
    // stands between them: a left-out child must still part them.
    const std::string bytes = "<K><PROJECT><D><SCHEMATIC>left <M ID=\"1\"/> right<M ID=\"2\"><X/></M>end</SCHEMATIC></D></PROJECT></K>";

    // Collects the text elements alone, in order, so that a tree with left-out elements can be
    // compared with a whole one.
    const auto textsOf = [] (const juce::XmlElement& element)
    {
        juce::StringArray texts;

        for (auto* child : element.getChildIterator())
            if (child->isTextElement())
                texts.add (child->getText());

        return texts;
    };

    const auto whole = juce::parseXML (juce::String (bytes));
    ASSERT_NE (whole, nullptr);
    const auto* wholeSchematic = whole->getChildByName ("PROJECT")->getChildByName ("D")->getChildByName ("SCHEMATIC");
    // Makes sure of the starting point: with the elements in place the parser gives three separate
    // texts.
    ASSERT_EQ (textsOf (*wholeSchematic), juce::StringArray ({ "left ", " right", "end" }));

    TemporaryBytes source (bytes);
    // Drives the reader directly because read() expects a left-out element to be empty, and texts
    // count as child elements.
    XXMLStreamReader reader (source.file);
    reader.XdeferChildrenOf ("SCHEMATIC");
    ASSERT_NE (reader.XopenElement ("PROJECT"), nullptr);
    auto device = reader.XreadNextChild();
    ASSERT_NE (device, nullptr);
    auto* schematic = device->getChildByName ("SCHEMATIC");
    ASSERT_NE (schematic, nullptr);

    EXPECT_EQ (reader.XgetNumDeferredChildren (*schematic), 2);
    // Had the texts on both sides of M 1 been joined, there would be two: "left  right" and "end".
    EXPECT_EQ (schematic->getNumChildElements(), 3) << "only its texts stay";
    EXPECT_EQ (textsOf (*schematic), textsOf (*wholeSchematic));

    // Fetched without asking for part 0 first.
    const auto second = reader.XreadDeferredChild (*schematic, 1);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (textOf (*second), "<M ID=\"2\"><X/></M>");
    // D is the only child, so this call reaches the end of PROJECT before the verdict is asked
    // for.
    EXPECT_EQ (reader.XreadNextChild(), nullptr);
    EXPECT_TRUE (reader.XfinishedCleanly()) << reader.XgetError();
}
