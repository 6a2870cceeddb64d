// Each Chinese column says one thing one way: the Traditional column uses the
// terms of Taiwan throughout, the Simplified column those of the mainland, so
// a reader never meets "project" or "network" in two words.

#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/text/XTooltips.h>

#include <gtest/gtest.h>

namespace
{
    struct Term
    {
        const char* wrong;          // the other region's word
        const char* right;          // the word the column uses
        const char* unlessEnglish;  // the cell may keep wrong where English says this (any case)
        const char* partOf = nullptr;   // a right word that holds wrong (在線上 holds 在線)
    };

    // Traditional Chinese: mainland words beside the Taiwan ones of the column.
    const Term traditionalTerms[] = {
        { u8"項目", u8"專案", "item" },     // "item" keeps 項目
        { u8"项目", u8"專案", nullptr },    // the Simplified characters
        { u8"網絡", u8"網路", nullptr },
        { u8"應用程序", u8"應用程式", nullptr },
        { u8"接口", u8"介面", nullptr },
        { u8"軟件", u8"軟體", nullptr },
        { u8"鼠標", u8"滑鼠", nullptr },
        { u8"加載", u8"載入", nullptr },
        { u8"保存", u8"儲存", nullptr },
        { u8"打開", u8"開啟", nullptr },
        { u8"對話框", u8"對話方塊", nullptr },
        { u8"在線", u8"線上", nullptr, u8"在線上" },
    };

    // Simplified Chinese: Taiwan words beside the mainland ones of the column.
    const Term simplifiedTerms[] = {
        { u8"专案", u8"项目", nullptr },
        { u8"网路", u8"网络", nullptr },
        { u8"档案", u8"文件", nullptr },
        { u8"软体", u8"软件", nullptr },
        { u8"滑鼠", u8"鼠标", nullptr },
        { u8"视窗", u8"窗口", nullptr },
        { u8"萤幕", u8"屏幕", nullptr },
        { u8"伺服器", u8"服务器", nullptr },
        { u8"韧体", u8"固件", nullptr },
    };

    struct Table
    {
        const char* name;
        const XTextTable& table;
    };

    const Table tables[] = {
        { "labels", XLabelText::C_LabelText },
        { "messages", XLiteral::C_Literal },
        { "tooltips", XTooltips::C_Tooltips },
    };

    /** "table row: text" of every cell of column that holds a wrong word. */
    juce::StringArray cellsWithWrongTerms (int column, const Term* terms, size_t count)
    {
        juce::StringArray found;

        for (auto& t : tables)
        {
            for (int row = 0; row < t.table.XgetRowCount(); ++row)
            {
                const auto& text = t.table[row * XTextTable::C_columnCount + column];
                const auto& english = t.table[row * XTextTable::C_columnCount];

                for (size_t i = 0; i < count; ++i)
                {
                    const auto& term = terms[i];

                    auto checked = text;

                    if (term.partOf != nullptr)
                        checked = checked.replace (juce::CharPointer_UTF8 (term.partOf), "");

                    if (! checked.contains (juce::CharPointer_UTF8 (term.wrong)))
                        continue;

                    if (term.unlessEnglish != nullptr && english.containsIgnoreCase (term.unlessEnglish))
                        continue;

                    found.add (juce::String (t.name) + " " + juce::String (row) + ": " + text
                               + "  (" + juce::String (juce::CharPointer_UTF8 (term.right)) + ")");
                }
            }
        }

        return found;
    }
}

//==============================================================================
TEST (XTextTerms, TraditionalChineseUsesTheTermsOfTaiwan)
{
    const auto found = cellsWithWrongTerms (2, traditionalTerms, std::size (traditionalTerms));
    EXPECT_TRUE (found.isEmpty()) << found.joinIntoString ("\n");
}

TEST (XTextTerms, SimplifiedChineseUsesTheTermsOfTheMainland)
{
    const auto found = cellsWithWrongTerms (1, simplifiedTerms, std::size (simplifiedTerms));
    EXPECT_TRUE (found.isEmpty()) << found.joinIntoString ("\n");
}

TEST (XTextTerms, TheProjectIsOneWordInTraditionalChinese)
{
    // The project's own texts: open, its errors, save.
    EXPECT_EQ (XLiteral::C_Literal.XgetText (0, 2), juce::String (juce::CharPointer_UTF8 (u8"請選擇專案")));
    EXPECT_EQ (XLiteral::C_Literal.XgetText (1, 2), juce::String (juce::CharPointer_UTF8 (u8"開啟專案錯誤")));
    EXPECT_EQ (XTooltips::C_Tooltips.XgetText (17, 2), juce::String (juce::CharPointer_UTF8 (u8"儲存專案")));
    EXPECT_EQ (XLabelText::C_LabelText.XgetText (0, 2), juce::String (juce::CharPointer_UTF8 (u8"網路模式")));
}

TEST (XTextTerms, DanteTextsNameNoOtherCompanyOrProgram)
{
    // The Dante texts point at what is there on any computer, not at one
    // maker's program: the Dante services, or another Dante controller.
    juce::StringArray found;

    for (auto& t : tables)
        for (int cell = 0; cell < t.table.XgetRowCount() * XTextTable::C_columnCount; ++cell)
            for (auto* name : { "Audinate", "Dante Controller" })
                if (t.table[cell].contains (name))
                    found.add (juce::String (t.name) + " " + juce::String (cell / XTextTable::C_columnCount) + ": " + t.table[cell]);

    EXPECT_TRUE (found.isEmpty()) << found.joinIntoString ("\n");

    EXPECT_TRUE (XLiteral::C_Literal.XgetText (112, 0).contains ("The Dante services of this computer"));
    EXPECT_EQ (XLiteral::C_Literal.XgetText (409, 0), "Use a Dante routing tool to set up Dante connections");
    EXPECT_TRUE (XLiteral::C_Literal.XgetText (410, 0).contains ("another Dante controller"));
    EXPECT_TRUE (XTooltips::C_Tooltips.XgetText (169, 0).contains ("Dante controller"));
}
