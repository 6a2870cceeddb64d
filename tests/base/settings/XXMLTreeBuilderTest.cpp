#include <base/settings/XXMLTreeBuilder.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    std::unique_ptr<juce::XmlElement> treeBuilderFrameworkParse (const std::string& text)
    {
        juce::XmlDocument parser (juce::String::fromUTF8 (text.data(), (int) text.size()));
        return parser.getDocumentElement();
    }

    std::unique_ptr<juce::XmlElement> treeBuilderBuild (const std::string& text)
    {
        return XXMLTreeBuilder::Xbuild (text.data(), text.size());
    }

    /** The builder takes text on and gives the framework's tree: names,
        attributes in order, text elements and children alike. */
    void expectFrameworksTree (const std::string& text)
    {
        const auto built = treeBuilderBuild (text);
        const auto parsed = treeBuilderFrameworkParse (text);

        ASSERT_NE (built, nullptr) << "not taken on: " << text;
        ASSERT_NE (parsed, nullptr) << "the framework refuses: " << text;
        EXPECT_TRUE (built->isEquivalentTo (parsed.get(), false))
            << text << "\nbuilt:  " << built->toString().toStdString() << "\nparsed: " << parsed->toString().toStdString();
    }

    std::string treeBuilderNested (int depth)
    {
        std::string text;

        for (int i = 0; i < depth; ++i)
            text += "<e a=\"" + std::to_string (i) + "\">";

        for (int i = 0; i < depth; ++i)
            text += "</e>";

        return text;
    }
}

TEST (XXMLTreeBuilder, BuildsTheFrameworksTreeFromTheOrdinaryForms)
{
    const std::vector<std::string> texts {
        "<a/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROJECT name=\"Site\" v='2'>\n  <DEVICE id=\"1\"/>\n</PROJECT>\n",
        "<!-- made by hand --><?editor x?>\n<a><b c=\"1\"><d/></b><b c=\"2\"/></a>",
        "<a>x &amp; y &LT; &Gt;&quot;&apos; &#65;&#x42;&#X43;&#0000000068;</a>",
        "<a>line 1\r\nline 2\rline 3\n</a>",
        "<a>   <b/>\n\t  <c/>  </a>",
        "<a>t1<b/>t2 <c/> t3</a>",
        "<a><!--c--> text <!--d-->more<b/><!--e--></a>",
        "<a> <!-- only a comment --> </a>",
        "<a><![CDATA[<x> & \"]]><![CDATA[]]><![CDATA[  ]]></a>",
        "<a v=\"x&quot;y&#10;z\" w='&apos;' q=\"'\" r='\"' s=\"&lt;&amp;\" e=\"\"/>",
        "<a v=\"line\nbreak\r\nkept\">  </a>",
        "<a v=\"\xC3\xA9t\xC3\xA9\">\xC3\xBC \xE2\x88\x91 \xF0\x9F\x8E\xB5</a>",
        "<a>&#x20;&#9;</a>",
        "<a>&#x10FFFF;&#xFFFD;</a>",
        "<a><b></c></a>",                      // the framework matches no end tag's name
        "<a/>trailing text <b> and markup",    // nor reads past the root
        "<a\n  b = \"1\"\n\tc\t=\t'2' ></a   >",
        "<n.s:t-1_2 a.b:c-d_e=\"1\"/>",
        "<a <!--c--> b=\"1\" <!--d-->/>",
        "<a x=\"1\" X=\"2\"/>",
        // Names alike in length and in their first, middle and last bytes,
        // met in turn: each is told from the other.
        "<a A1BCD=\"1\" A2BCD=\"2\"><A1BCD A2BCD=\"3\"/><A2BCD A1BCD=\"4\"/><A1BCD/></a>",
        treeBuilderNested (XXMLTreeBuilder::C_deepest),
    };

    for (const auto& text : texts)
        expectFrameworksTree (text);
}

TEST (XXMLTreeBuilder, LeavesEveryOtherFormToTheFramework)
{
    const std::vector<std::string> texts {
        "",
        "   ",
        "text before any element",
        "<!DOCTYPE a><a/>",
        "<![CDATA[x]]><a/>",
        "< a/>",                               // the framework looks past the gap
        "<\xC3\xA9/>",                         // a name outside ASCII
        "<a b\xC3\xA9=\"1\"/>",
        "<a x=\"1\" x=\"2\"/>",                // kept twice by the framework
        "<a x/>",
        "<a x=1/>",
        "<a !/>",
        "<a / >",
        "<a x=\"1",
        "<a>",
        "<a><b></b",
        "<a>text",
        "<a><!-- open",
        "<a><![CDATA[open</a>",
        "<a><!x></a>",
        "<a>&foo;</a>",
        "<a>&#;</a>",
        "<a>&#x;</a>",
        "<a>&#0;</a>",
        "<a>&#xD800;</a>",
        "<a>&#x110000;</a>",
        "<a>&#1234567890123;</a>",
        "<a v=\"&#12a;\"/>",
        "<a>x<?pi?>y</a>",
        "<a><b/ ></a>",
        "\xEF\xBB\xBF<a/>",                   // a byte order mark is the caller's to skip
        treeBuilderNested (XXMLTreeBuilder::C_deepest + 2),
    };

    for (const auto& text : texts)
        EXPECT_EQ (treeBuilderBuild (text), nullptr) << text;

    // White space outside ASCII is the C library's to judge, by locale: the
    // builder either leaves it or builds what the framework builds.
    for (const std::string text : { "<a>\xE2\x80\x83<b/></a>", "<a>&#160;</a>", "<a>\xC2\xA0</a>", "<a>\x1C</a>" })
        if (const auto built = treeBuilderBuild (text))
            expectFrameworksTree (text);
}

TEST (XXMLTreeBuilder, ShippedFilesAndManyNamesBuildAsTheFrameworkParsesThem)
{
    for (const char* path : { "resources/embedded/libraries/KavrelDSPComponentConf.xml",
                              "resources/embedded/schematics/Ostrevin_1616_N_Schematic.xml",
                              "tests/app/SystemCanvasSite.pjxml" })
    {
        const auto file = juce::File (KAVREL_SOURCE_DIR).getChildFile (path);
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes)) << path;
        std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());

        if (text.rfind ("\xEF\xBB\xBF", 0) == 0)
            text.erase (0, 3);

        expectFrameworksTree (text);
    }

    // More names than the builder keeps at once: each is found again after
    // the names it kept were let go.
    std::string many = "<root>";

    for (int i = 0; i < 20000; ++i)
        many += "<n" + std::to_string (i) + " a" + std::to_string (i % 7) + "=\"v\"/><n" + std::to_string (i / 2) + "/>";

    many += "</root>";
    expectFrameworksTree (many);
}
