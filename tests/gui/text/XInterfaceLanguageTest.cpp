// What the Chinese interface showed in English, and the small faults of its
// texts: each case names what the user reads and how the program produces
// it, in English, Simplified and Traditional Chinese.

#include "../XScopedLanguage.h"

#include <base/settings/XOem.h>
#include <definitions/devices/XCardBasedDeviceDefinition.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/panels/XObjectPropertyDisplay.h>
#include <gui/text/XColourNames.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/text/XTextTables.h>
#include <gui/widgets/XBooleanCheckBox.h>

#include <base/utilities/XUtility.h>

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // Finds the row by colour name, so the table below holds no row numbers for colours that would
    // go stale if the colour table were reordered.
    int colourRow (const char* name)   { return XUtility::XfindColourRow (name); }

    // One expectation: a way to produce a text and what it must read in each language. The rows
    // are plain aggregates, so the order of the fields is the order of the values in the table.
    struct Shown
    {
        // Streamed into the failure message, so it has to identify the row on its own.
        const char* what;
        // A callable and not a finished string: the table is built before any test runs, while the
        // text must be looked up after the test has switched the language.
        std::function<juce::String()> text;
        // The three expected texts are UTF-8 bytes and have to go through juce::String::fromUTF8
        // before they are compared. Holding u8 literals in a const char* needs a language mode in
        // which those literals are still made of char.
        const char* english;
        const char* simplified;
        const char* traditional;
    };

    // Some rows look redundant but are not. Labels 490 and 1163 both read "Number" in English yet
    // differ in Chinese (编号 against 数字), so the two ids can't be merged. FLNM must come through
    // every translation unchanged. A language's own name, "Parametric EQ" and "Grayspring" expect
    // the same text in all three columns. juce::Time counts months from 0, so month 11 gives "07
    // Dec", and 2048 bytes divided by 1024 gives "2.0 KB".
    const Shown shownTexts[] =
    {
        { "the region box's China",       [] { return XTextTables::XgetRegionName (6); },             "China",            u8"中国",            u8"中國" },
        { "a language in its own name",   [] { return XTextTables::XgetLanguageOwnName (1); },        u8"简体中文",        u8"简体中文",        u8"简体中文" },
        { "the other Chinese",            [] { return XTextTables::XgetLanguageOwnName (2); },        u8"繁體中文",        u8"繁體中文",        u8"繁體中文" },
        { "the project's type",           [] { return XObjectPropertyDisplay::XgetShownTypeName ("Project"); },       "Project",       u8"项目",         u8"專案" },
        { "a schematic's type",           [] { return XObjectPropertyDisplay::XgetShownTypeName ("DSP Schematic"); }, "DSP Schematic", u8"DSP 原理图",   u8"DSP 電路圖" },
        { "a web page's type",            [] { return XObjectPropertyDisplay::XgetShownTypeName ("Web Page"); },      "Web Page",      u8"网页",         u8"網頁" },
        { "a module's type as named",     [] { return XObjectPropertyDisplay::XgetShownTypeName ("Parametric EQ"); }, "Parametric EQ", "Parametric EQ", "Parametric EQ" },
        { "a colour",                     [] { return XColourNames::XgetText (colourRow ("Red")); },       "Red",          u8"红色",           u8"紅色" },
        { "the default colour",           [] { return XColourNames::XgetText (colourRow ("DEFAULT")); },   "DEFAULT",      u8"默认",           u8"預設" },
        { "a tick box's off caption",     [] { return XBooleanCheckBox().offCaption; },              "OFF",              u8"关",              u8"關" },
        { "the chooser's file caption",   [] { return juce::translate ("file:"); },                    "file:",            u8"文件：",          u8"檔案：" },
        { "the chooser's Open",           [] { return juce::translate ("Open"); },                     "Open",             u8"打开",            u8"開啟" },
        { "the chooser's Cancel",         [] { return juce::translate ("Cancel"); },                   "Cancel",           u8"取消",            u8"取消" },
        { "the overwrite question",       [] { return juce::translate ("There's already a file called: FLNM"); },
                                          "There's already a file called: FLNM", u8"已存在名为 FLNM 的文件", u8"已有名為 FLNM 的檔案" },
        { "a core's group title",         [] { return XLabelText::XgetText ((XLabelTextID) 102) + XLabelText::XgetText ((XLabelTextID) 1151); },
                                          "Resource Usage (Core 1)", u8"资源占用 (核心 1)", u8"資源使用量 (核心 1)" },
        { "the custom time zone",         [] { return XLabelText::XgetText ((XLabelTextID) 1153); },   "Custom TimeZone",  u8"自定义时区",      u8"自訂時區" },
        { "an offline start's interfaces", [] { return XLabelText::XgetText ((XLabelTextID) 1162); },  "No interface detected.", u8"未检测到网络接口。", u8"未偵測到網路介面。" },
        { "a new page's name",            [] { return XUtility::XgetLabel (1189, "Page 1"); },         "Page 1",           u8"页面 1",          u8"頁面 1" },
        { "MIPS used",                    [] { return XLabelText::XgetText ((XLabelTextID) 160); },    "MIPs %",           u8"MIPS 使用率 %",   u8"MIPS 使用率 %" },
        { "a document's number",          [] { return XLabelText::XgetText ((XLabelTextID) 490); },    "Number",           u8"编号",            u8"編號" },
        { "a data type's number",         [] { return XLabelText::XgetText ((XLabelTextID) 1163); },   "Number",           u8"数字",            u8"數字" },
        { "the BOM's project caption",    [] { return XLabelText::XgetText ((XLabelTextID) 298); },    "Project :",        u8"项目：",          u8"專案：" },
        { "the offline interval",         [] { return XLabelText::XgetText ((XLabelTextID) 266); },    "3 Seconds",        u8"3 秒",            u8"3 秒" },
        { "the polling interval",         [] { return XLabelText::XgetText ((XLabelTextID) 508); },    "5 Seconds",        u8"5 秒",            u8"5 秒" },
        { "the Lua list's title",         [] { return XLabelText::XgetText ((XLabelTextID) 894); },    "Lua Device Drivers", u8"Lua 设备驱动程序", u8"Lua 設備驅動程式" },
        { "the device rename's answer",   [] { return XLiteral::XgetText (49); },                      "Device name set successfully.", u8"设备名称设置成功。", u8"設備名稱設定成功。" },
        { "a card slot's empty choice",   [] { return XUtility::XgetLabel (XCardBasedDeviceDefinition::C_noCardLabelRow, "None"); },
                                          "None",             u8"空插槽",          u8"空插槽" },
        { "Device Setup's empty slot",    [] { return XLabelText::XgetText ((XLabelTextID) 676); },    "Empty Slot",       u8"空插槽",          u8"空插槽" },
        { "the start-up window's title",  [] { return XLabelText::XgetText ((XLabelTextID) 524); },    "Designer Application Startup", u8"设计软件启动", u8"設計軟體啟動" },
        { "an edition's update menu",     [] { return XTextTables::XlocaliseLabelText (XOem::C_oemLabel[1][OEM_ORVANE], 1192); },
                                          "Pelmor System (BIOS) Update", u8"Pelmor 系统 (BIOS) 更新", u8"Pelmor 系統 (BIOS) 更新" },
        { "a text of no row kept",        [] { return XTextTables::XlocaliseLabelText ("Grayspring", 1192); }, "Grayspring", "Grayspring", "Grayspring" },
        { "a block's MAC line",           [] { return XLabelText::XgetText ((XLabelTextID) 1194) + XLabelText::XgetText (XLABEL_NOT_MAPPED); },
                                          "Mac : Not Mapped", u8"MAC：未映射", u8"MAC：未對應" },
        { "a rectangle's type",           [] { return XObjectPropertyDisplay::XgetShownTypeName ("Rectangle"); },     "Rectangle",     u8"矩形",         u8"矩形" },
        { "a line's type",                [] { return XObjectPropertyDisplay::XgetShownTypeName ("Line"); },          "Line",          u8"直线",         u8"直線" },
        { "an ellipse's type",            [] { return XObjectPropertyDisplay::XgetShownTypeName ("Ellipse"); },       "Ellipse",       u8"椭圆",         u8"橢圓" },
        { "a label's type",               [] { return XObjectPropertyDisplay::XgetShownTypeName ("Label"); },         "Label",         u8"标签",         u8"標籤" },
        { "an image's type",              [] { return XObjectPropertyDisplay::XgetShownTypeName ("Image"); },         "Image",         u8"图像",         u8"影像" },
        { "a web browser's type",         [] { return XObjectPropertyDisplay::XgetShownTypeName ("Web Browser"); },   "Web Browser",   u8"网页浏览器",   u8"網頁瀏覽器" },
        { "a chooser row's one byte",     [] { return XLookAndFeel::XgetFileSizeText (1); },            "1 byte",           u8"1 字节",          u8"1 位元組" },
        { "a chooser row's bytes",        [] { return XLookAndFeel::XgetFileSizeText (512); },          "512 bytes",        u8"512 字节",        u8"512 位元組" },
        { "a chooser row's kilobytes",    [] { return XLookAndFeel::XgetFileSizeText (2048); },         "2.0 KB",           "2.0 KB",            "2.0 KB" },
        { "a chooser row's time",         [] { return XLookAndFeel::XgetFileTimeText (juce::Time (2026, 11, 7, 9, 5)); },
                                          "07 Dec '26 09:05", "2026/12/07 09:05", "2026/12/07 09:05" },
    };

    /** The cell's words, each of its characters that a box may break a line at
        (only spaces and line feeds do), and the longest run between them. */
    float widestUnbrokenRun (const juce::String& text, const juce::Font& font)
    {
        // Stays 0 for a text without words, which would pass any upper limit, so a caller has to
        // check separately that there is text to measure.
        float widest = 0.0f;

        // Lines are split first, then each line at spaces. The empty set of quote characters keeps
        // quoted phrases from being held together as one token. "ab cde" is measured as "ab" and
        // "cde", while a Chinese clause without spaces is measured whole.
        for (auto& line : juce::StringArray::fromLines (text))
            for (auto& word : juce::StringArray::fromTokens (line, " ", {}))
                widest = juce::jmax (widest, font.getStringWidthFloat (word));

        return widest;
    }

    // Adds nothing but the int parameter, the language number that TEST_P reads through GetParam.
    // The plain TEST cases further down share the name but do not derive from this class, so they
    // have no parameter and run once.
    class XInterfaceLanguage : public ::testing::TestWithParam<int> {};
}

// Runs once for each language and walks the whole table each time, so a new row is covered in all
// three languages without further code.
TEST_P (XInterfaceLanguage, EveryTextIsInTheInterfaceLanguage)
{
    // The model's texts (a new page's name) come through the foundation's seam.
    XTextTables::XinstallSeams();
    const int language = GetParam();
    // Has to be a named local: the language must stay selected while the loop calls the rows'
    // functions, and a temporary would end on this very line.
    XScopedLanguage scoped (language);

    for (const auto& shown : shownTexts)
    {
        // 0 is English, 1 Simplified, and any other value falls to Traditional. With language 2
        // the row "a colour" expects 紅色.
        const char* expected = language == 0 ? shown.english : language == 1 ? shown.simplified : shown.traditional;
        // EXPECT and not ASSERT, so one wrong text does not hide the rows after it.
        EXPECT_EQ (shown.text(), juce::String::fromUTF8 (expected)) << shown.what;
    }
}

// The last part of each test's name comes from this function, as in ".../Simplified". Names must
// be unique within the suite: a fourth value would also be called "Traditional" and needs its own
// branch here.
INSTANTIATE_TEST_SUITE_P (Languages, XInterfaceLanguage, ::testing::Values (0, 1, 2),
                          [] (const auto& p) { return std::string (p.param == 0 ? "English" : p.param == 1 ? "Simplified" : "Traditional"); });

// The Dante warning says what is missing in words, and its Chinese lines
// break only where the text breaks them: the box's layout breaks at spaces
// alone, and a space beside "Dante" left the name alone on a line.
TEST (XInterfaceLanguage, TheDanteWarningSpeaksWordsAndKeepsItsLines)
{
    // The widths compared below depend on this height, so the limit of 300 only has meaning
    // together with it.
    const juce::Font font (15.0f);

    for (int language : { 0, 1, 2 })
    {
        // The language is passed as an argument here, so this test needs no XScopedLanguage.
        const auto text = XLiteral::C_Literal.XgetText (502, language);
        EXPECT_FALSE (text.containsIgnoreCase ("reason")) << language;
        EXPECT_FALSE (text.contains ("CONNREFUSED")) << language;
        // Also rules out an empty text, which would satisfy every other check in this loop.
        EXPECT_TRUE (text.contains ("Dante")) << language;

        // English separates its words with spaces, so "Dante" may stand beside one there; only the
        // Chinese texts are held to the stricter layout.
        if (language != 0)
        {
            EXPECT_FALSE (text.contains (" Dante") || text.contains ("Dante ")) << text;
            // No stretch between two break points may reach 300 pixels, since the box could not
            // wrap inside it.
            EXPECT_LT (widestUnbrokenRun (text, font), 300.0f) << text;
        }
    }
}

// A framework text with no row stays the framework's own English, and English
// installs no table at all.
TEST (XInterfaceLanguage, TheFrameworksTextsFollowTheLanguage)
{
    {
        // The inner braces end the Chinese selection before the English checks that follow.
        XScopedLanguage chinese (1);
        EXPECT_EQ (juce::translate ("Save"), juce::String::fromUTF8 (u8"保存"));
        // A key without a translation comes back as it was passed in.
        EXPECT_EQ (juce::translate ("Nothing of ours"), "Nothing of ours");
    }

    // With the Chinese scope closed the key itself is returned again, where the table above
    // expects 文件： for language 1.
    EXPECT_EQ (juce::translate ("file:"), "file:");
    EXPECT_TRUE (XTextTables::XgetFrameworkMappings (0).isEmpty());
    // A number beyond the three languages gives an empty table, just as English does, and not
    // another language's texts.
    EXPECT_TRUE (XTextTables::XgetFrameworkMappings (7).isEmpty());
}
