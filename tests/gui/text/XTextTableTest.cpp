/*
 * Checks the three text tables cell by cell, then the lookups that read them. Each table is a flat
 * run of cells, seven to a row with English in column 0, so a cell sits at row * C_columnCount +
 * column. The first tests read cells directly and pin row counts, filled cells and exact wording,
 * with no fallback in play. Later ones set the current language, which the lookups share, and
 * expect English for an empty cell or an unusable language, and a fixed text from guarded lookups
 * for a row outside the table.
 */
#include "../XScopedLanguage.h"

#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/text/XTooltips.h>

#include <gtest/gtest.h>

#include <set>

namespace
{
    struct TableCase
    {
        const char* name;
        const XTextTable& table;
    };

    // Short names for the tables, bound by reference so that nothing is copied.
    const XTextTable& labels   = XLabelText::C_LabelText;
    const XTextTable& messages = XLiteral::C_Literal;
    const XTextTable& tooltips = XTooltips::C_Tooltips;

    // "3, 51-53, 60" as a set of rows.
    std::set<int> rowsOf (const char* list)
    {
        std::set<int> rows;

        // Splits at commas only; "51-53" stays one part and is expanded below, both ends included.
        // An empty list gives an empty set, which the cases use for a column without any text.
        for (auto& part : juce::StringArray::fromTokens (list, ",", {}))
        {
            const auto range = part.trim();

            // An empty part, such as one after a trailing comma, would read as 0 and wrongly add
            // row 0.
            if (range.isEmpty())
                continue;

            // Without a dash, upToFirstOccurrenceOf returns the whole part, but
            // fromFirstOccurrenceOf returns an empty string, which would read as 0. That is why
            // only the upper end needs the contains test. Rows must not be negative, as a minus
            // sign would be taken for the dash.
            const int first = range.upToFirstOccurrenceOf ("-", false, false).getIntValue();
            const int last = range.contains ("-") ? range.fromFirstOccurrenceOf ("-", false, false).getIntValue() : first;

            for (int r = first; r <= last; ++r)
                rows.insert (r);
        }

        return rows;
    }

    // Collects the rows whose own cell in this column has text. The column must lie in 0 to 6: a 7
    // would silently read the English cell of the next row, and for the last row run past the
    // table.
    std::set<int> filledRows (const XTextTable& table, int column)
    {
        std::set<int> rows;

        for (int r = 0; r < table.XgetRowCount(); ++r)
            if (table[r * XTextTable::C_columnCount + column].isNotEmpty())
                rows.insert (r);

        return rows;
    }

    // Indexed by column, so the order must be that of the table columns. The tags end up in test
    // names, where GoogleTest accepts only letters, digits and underscores, hence "zh_Hans"
    // without a hyphen.
    const char* const languageTags[] = { "en", "zh_Hans", "zh_Hant", "de", "it", "fr", "es" };
}

//==============================================================================
TEST (XTextTable, TablesHaveTheirRowCounts)
{
    // The count is checked both as the table reports it and as the constant of its class, so the
    // two cannot drift apart. Rows start at 0, which makes 1206, 579 and 290 the last valid ones.
    EXPECT_EQ (labels.XgetRowCount(), 1207);
    EXPECT_EQ (messages.XgetRowCount(), 580);
    EXPECT_EQ (tooltips.XgetRowCount(), 291);
    EXPECT_EQ (XLabelText::C_rowCount, 1207);
    EXPECT_EQ (XLiteral::C_rowCount, 580);
    EXPECT_EQ (XTooltips::C_rowCount, 291);
}

//==============================================================================
// The filled cells of every column. The English column lists the rows without
// text; every other column lists the rows that have English but no text there,
// or, where that is shorter, the only rows it fills.
namespace
{
    // Expected fill of one column of one table, given in one of two ways: as the rows left out
    // (englishEmpty and missing together) or as the rows filled (only).
    struct ColumnCase
    {
        const char* table;
        int column;
        const char* englishEmpty;   // rows without English text
        const char* missing;        // rows with English but without text in this column
        // Null and "" differ: null selects the other two lists, while "" states that the column
        // has no text at all. When this is set, englishEmpty and missing are not read.
        const char* only;           // or: exactly these rows are filled (null: use missing)
        // Number of filled cells, a cross-check on the lists. For labels in English, 10 single
        // rows and the 148 rows of 1002-1149 are empty, and 1207 - 158 = 1049.
        int count;
    };

    // Shared by all seven columns of a table, so a row that gains English text has to leave its
    // list here, and the counts below change with it. labelsEmpty also drives the lookup test for
    // rows without text.
    const char* const labelsEmpty   = "107, 108, 110, 125, 157, 158, 169, 303, 843, 996, 1002-1149";
    const char* const messagesEmpty = "171, 202-204, 212, 219, 297, 369-370, 374-380, 438, 470, 509-539, 542-559, 571-579";
    const char* const tooltipsEmpty = "240-289";

    // A missing range may run across rows that are empty in English too, since a row is left out
    // once however often it is listed. In messages column 5, 281-508 spans 228 rows, 12 of them
    // already in messagesEmpty; with 201, 221 and 254 that takes 219 from 504 and leaves 285.
    const ColumnCase columnCases[] = {
        { "labels", 0, labelsEmpty, "", nullptr, 1049 },
        { "labels", 1, labelsEmpty, "35, 103, 132-133, 137, 159, 603", nullptr, 1042 },
        { "labels", 2, labelsEmpty, "35, 103, 132-133, 137, 159, 603, 757", nullptr, 1041 },
        { "labels", 3, labelsEmpty, "35, 51-53, 55-59, 103, 132-133, 137, 153, 155-156, 345, 484, 594-603, 630-641, 655, "
                                    "657-658, 661-663, 674, 722, 789-795, 825-827, 841-842, 844-995, 1001, 1194-1195, 1197", nullptr, 833 },
        { "labels", 4, labelsEmpty, "", "569, 1150-1189", 41 },
        { "labels", 5, labelsEmpty, "103, 132-133, 137, 153, 155-156, 344, 396, 597-603, 712-842, 844-954, 957-995, 1001, 1194-1195, 1197", nullptr, 748 },
        { "labels", 6, labelsEmpty, "103, 132-133, 137, 153, 155-156, 313, 597-603, 712-842, 844-954, 957-995, 1001, 1194-1195, 1197", nullptr, 749 },

        { "messages", 0, messagesEmpty, "", nullptr, 504 },
        { "messages", 1, messagesEmpty, "23, 217, 294, 397, 473-496, 498-499", nullptr, 474 },
        { "messages", 2, messagesEmpty, "23, 217, 294, 397, 473-496, 498-499", nullptr, 474 },
        { "messages", 3, messagesEmpty, "23, 201, 221, 228-231, 233, 235, 259, 290, 294, 312-313, 315, 360-361, 367-368, 401-508", nullptr, 379 },
        { "messages", 4, messagesEmpty, "", "", 0 },
        { "messages", 5, messagesEmpty, "201, 221, 254, 281-508", nullptr, 285 },
        { "messages", 6, messagesEmpty, "201, 221, 281-508", nullptr, 286 },

        { "tooltips", 0, tooltipsEmpty, "", nullptr, 241 },
        { "tooltips", 1, tooltipsEmpty, "221-236", nullptr, 225 },
        { "tooltips", 2, tooltipsEmpty, "38, 221-236", nullptr, 224 },
        { "tooltips", 3, tooltipsEmpty, "72, 115, 118, 143, 144, 157-159, 163-166, 170, 179, 194-239", nullptr, 181 },
        { "tooltips", 4, tooltipsEmpty, "", "", 0 },
        { "tooltips", 5, tooltipsEmpty, "", "0-33, 290", 35 },
        { "tooltips", 6, tooltipsEmpty, "", "0-33, 290", 35 },
    };

    // Every name other than "labels" and "messages" selects the tooltips, so a further table needs
    // a branch of its own here.
    const XTextTable& tableNamed (const juce::String& name)
    {
        return name == "labels" ? labels : name == "messages" ? messages : tooltips;
    }

    // Makes each ColumnCase a separate test, so a wrong column fails under its own name and the
    // others still run.
    class XTextTableColumn : public ::testing::TestWithParam<ColumnCase> {};
}

// Builds the expected set of rows from the lists, checks it against the given count, then compares
// it with the rows that really hold text.
TEST_P (XTextTableColumn, FillsExactlyTheListedCells)
{
    const auto& c = GetParam();
    const auto& table = tableNamed (c.table);

    std::set<int> expected;

    if (c.only != nullptr)
    {
        expected = rowsOf (c.only);
    }
    else
    {
        const auto empty = rowsOf (c.englishEmpty);
        const auto missing = rowsOf (c.missing);

        // A row is expected when neither list names it. Walking the table's real row count means
        // that added rows are expected to be filled until a list says otherwise.
        for (int r = 0; r < table.XgetRowCount(); ++r)
            if (empty.count (r) == 0 && missing.count (r) == 0)
                expected.insert (r);
    }

    // Stops here on a mismatch, because a mistyped list would make the comparison below report
    // cells that are not at fault.
    ASSERT_EQ ((int) expected.size(), c.count);   // the lists agree with the counts given beside them

    const auto actual = filledRows (table, c.column);
    // The difference is taken both ways, to tell text that should not be there from text that is
    // lost. set_difference needs sorted input, which std::set provides, and its output is sorted
    // as well, so front() is the lowest row concerned.
    std::vector<int> extra, absent;
    std::set_difference (actual.begin(), actual.end(), expected.begin(), expected.end(), std::back_inserter (extra));
    std::set_difference (expected.begin(), expected.end(), actual.begin(), actual.end(), std::back_inserter (absent));

    EXPECT_TRUE (extra.empty()) << extra.size() << " unexpected cells, first row " << (extra.empty() ? -1 : extra.front());
    EXPECT_TRUE (absent.empty()) << absent.size() << " missing cells, first row " << (absent.empty() ? -1 : absent.front());
}

// Names each test after table and language, for example labels_zh_Hans. The names must be unique
// within the suite, so each pair of table and column may occur only once in columnCases.
INSTANTIATE_TEST_SUITE_P (Columns, XTextTableColumn, ::testing::ValuesIn (columnCases),
                          [] (const auto& p)
                          {
                              // The std::string is needed for the joining, as two char pointers
                              // cannot be added.
                              return std::string (p.param.table) + "_" + languageTags[p.param.column];
                          });

//==============================================================================
// Rows whose every column is given; the texts are byte for byte what the user sees.
namespace
{
    // One row with its text in all seven columns, in the order of languageTags. The u8 literals
    // fit const char* only before C++20, where they become char8_t, or with char8_t switched off.
    struct VerbatimRow
    {
        int row;
        // Needs all seven entries: one left out would be a null pointer, whereas "" states that
        // the cell is empty.
        const char* text[7];
    };

    // These are raw cells, so "" means empty even where a lookup would show English: row 35 is ""
    // in column 1, but its English is "Clear". Blanks count as well, such as the one after
    // "Projekt: " in row 298. The empty entries have to agree with the missing lists above.
    const VerbatimRow labelRows[] = {
    { 0, { u8"Network View", u8"网络模式", u8"網路模式", u8"Netzwerk", u8"", u8"Vue Réseau", u8"Visualización Red" } },
    { 2, { u8"File", u8"文件", u8"文件", u8"Datei", u8"", u8"Fichier", u8"Archivo" } },
    { 35, { u8"Clear", u8"", u8"", u8"", u8"", u8"Effacer", u8"Borrar" } },
    { 116, { u8"X", u8"X", u8"X", u8"X", u8"", u8"X", u8"X" } },
    { 177, { u8"Drag & Move Device to change display order.\nRight mouse click on device to setup.", u8"拖放移动设备改变显示顺序。\n鼠标右键点击设备设置。", u8"拖放設備可變更顯示順序。\n以滑鼠右鍵按一下設備可進行設定。", u8"Anklicken & ziehen, um die Anordnung der Geräte zu ändern.\nRechtsklick auf das Gerät für Einstellungen", u8"", u8"Glissez/Déposez l'Appareil pour modifier l'ordre d'affichage.\nClic droit sur l'Appareil pour le configurer ", u8"Arrastrar y Mover Dispositivo para cambiar el orden de visualización. \nClick botón derecho ratón sobre dispositivo para configurar" } },
    { 298, { u8"Project :", u8"项目：", u8"專案：", u8"Projekt: ", u8"", u8"Projet :", u8"Proyecto :" } },
    { 313, { u8"Online Control", u8"在线控制", u8"線上控制", u8"Control Online", u8"", u8"Contrôle Online", u8"" } },
    { 338, { u8"Card Slot ", u8"卡插槽 ", u8"卡插糟 ", u8"Kartenplatz", u8"", u8"Slot pour Carte", u8"Ranura tarjeta" } },
    { 344, { u8"Product Version :", u8"产品版本：", u8"產品版本：", u8"Produktversion", u8"", u8"", u8"Versión producto :" } },
    { 569, { u8"Company :", u8"公司名称：", u8"公司名稱：", u8"Firmen :", u8"Firma : ", u8"Société :", u8"Empresa :" } },
    { 603, { u8"Wing", u8"", u8"", u8"", u8"", u8"", u8"" } },
    { 675, { u8"    WARNING       Device Physical card configuration does not match with Design.", u8"\t警告！！！！ 设备物理卡配置与设计不匹配！", u8"\t警告！！！！ 設備物理卡配置與設計不匹配！", u8"WARNUNG ! ! ! Kartenkonfiguration des physikalischen Geräts stimmt nicht mit Ihrem Design überein!", u8"", u8"ATTENTION !!! La configuration de carte de l'appareil physique ne correspond pas au Design !", u8"¡¡¡Atención!!! La configuración de la tarjeta de Dispositivo Físico no coincide con el Diseño" } },
    { 748, { u8" (Not Loaded Yet!)", u8"（未加载！）", u8"（未載入！）", u8"(Noch nicht geladen!)", u8"", u8"", u8"" } },
    { 757, { u8"Download Latest\nSoftware", u8"下载最新\n软件", u8"", u8"Lade aktuellste \nSoftware", u8"", u8"", u8"" } },
    { 955, { u8"Enable auto startup:", u8"开机启动：", u8"開機啟動：", u8"", u8"", u8"Boot :", u8"Inicializar:" } },
    { 956, { u8"Auto startup app:", u8"启动软件：", u8"啟動軟體：", u8"", u8"", u8"App. Boot :", u8"Incializar App:" } },
    };

    // Row 416 ends in a quote and row 417 starts with one, so an import that strips quotes would
    // show up here. Row 20 uses the single character "…" in German and three dots in the other
    // columns; the two do not compare equal.
    const VerbatimRow messageRows[] = {
    { 0, { u8"Please select the project file to open.", u8"请选择项目", u8"請選擇專案", u8"Bitte wählen Sie das Projekt aus, das geöffnet werden soll", u8"", u8"Veuillez sélectionner le fichier de Projet à ouvrir.", u8"Por favor, seleccione el archivo de proyecto que desea abrir" } },
    { 1, { u8"Open Project Error", u8"打开项目错误", u8"開啟專案錯誤", u8"Fehler beim Öffnen des Projekts", u8"", u8"Erreur lors de l'ouverture du Projet", u8"Error de Apertura de Proyecto" } },
    { 2, { u8"Invalid Project File. Cannot Open. Please retry with a different file.", u8"无效的项目文件.无法打开.请重试使用不同的文件。", u8"無效的專案檔案。無法開啟，請改用其他檔案重試。", u8"Ungültige Datei! Bitte versuchen Sie es mit einer anderen Datei ", u8"", u8"Fichier de Projet corrompu. Ouverture impossible. Réessayez avec un autre fichier", u8"¡Archivo de Proyecto no válido! No puede abrirse. Por favor, inténtelo con otro archivo" } },
    { 20, { u8"Starting Application.\n\nPlease Wait... ", u8"启动应用程序。\n\n请稍候... ", u8"啟動應用程式。\n\n請稍候... ", u8"Starte Programm.\n\nBitte warten… ", u8"", u8"Lancement de l'application.\n\nVeuillez patienter... ", u8"Inciando la Aplicación.\n\nEspere, por favor..." } },
    { 21, { u8"Shutting down application... ", u8"清理和关闭应用程序。\n\n请稍候... ", u8"清理並關閉應用程式。\n\n請稍候... ", u8"Aufräumen und Programm schließen. \n\nBitte warten… ", u8"", u8"Nettoyage et fermeture de l'Application.\n\nVeuillez patienter... ", u8"Limpiando y Apagando la aplicación. \n\nEspere por favor ..." } },
    { 27, { u8"Select the IP address you would like to use for\nthis application.", u8"检查到超过1个网络接口\n\n请选择此应用程序使用的IP地址", u8"偵測到超過 1 個網路介面\n\n請選擇此應用程式使用的 IP 位址", u8"Mehr als 1 Netzwerkinterface erkannt! \n\nBitte wählen Sie die IP Adresse, die Sie für dieses Programm nutzen möchten. ", u8"", u8"Pluieurs interfaces réseau ont été détectées !\n\nVeuillez sélectionner l'adresse IP que vous voulez utiliser pour cette application.", u8"¡Se ha detectado más de 1 interfaz de red!\n\nPor favor, seleccione las direcciones IP que desea utilizar para esta aplicación" } },
    { 65, { u8"Parameter count exceed system limit. Count is: ", u8"参数数量超出系统限制。计数是：", u8"參數數量超出系統限制。計數是：", u8"Parameteranzahl überschreitet Systemlimit. Anzahl ist: ", u8"", u8"Le nombre de Paramètres dépasse les limites du système. Il est de :", u8"El conteo de parámetros excede el límite del sistema. El número es: " } },
    { 416, { u8"The following design templates are available for device \"", u8"以下设计模板可用于设备 \"", u8"以下設計模板可用於設備 \"", u8"", u8"", u8"", u8"" } },
    { 417, { u8"\"\nPlease select the design template to apply to device.", u8"\"\n请选择要应用于设备的设计模板。", u8"\"\n請選擇要應用於設備的設計模板。", u8"", u8"", u8"", u8"" } },
    };

    // All three rows lie in 0-33, the range that columns 5 and 6 fill, so only column 4 is empty
    // here.
    const VerbatimRow tooltipRows[] = {
    { 0, { u8"Device not Online.", u8"设备不在线.", u8"設備離線。", u8"Gerät nicht Online.", u8"", u8"Appareil pas Online.", u8"¡Dispositivo no OnLine." } },
    { 1, { u8"Device not Ready.", u8"设备未准备.", u8"設備未準備.", u8"noch kein Projekt hochgeladen.", u8"", u8"Aucun Projet chargé .", u8"¡Dispositivo no Preparado." } },
    { 17, { u8"Save Project", u8"保存项目", u8"儲存專案", u8"Projekt speichern", u8"", u8"Enregistrer Projet", u8"Guardar proyecto" } },
    };

    // Compares one raw cell. The expected text goes through fromUTF8 because juce::String's plain
    // char constructor is meant for ASCII. Every comparison fails at this same source line, so row
    // and column are added to the message to tell them apart.
    void expectVerbatim (const XTextTable& table, const VerbatimRow& row, int column)
    {
        EXPECT_EQ (table[row.row * XTextTable::C_columnCount + column], juce::String::fromUTF8 (row.text[column]))
            << "row " << row.row << " column " << column;
    }

    // The parameter is the column, which gives one test per language across all three tables.
    class XTextTableVerbatim : public ::testing::TestWithParam<int> {};
}

TEST_P (XTextTableVerbatim, RowsGivenInEveryColumnMatch)
{
    const int column = GetParam();

    // EXPECT rather than ASSERT is used inside, so one run lists every differing row of the
    // column.
    for (const auto& row : labelRows)   expectVerbatim (labels, row, column);
    for (const auto& row : messageRows) expectVerbatim (messages, row, column);
    for (const auto& row : tooltipRows) expectVerbatim (tooltips, row, column);
}

// Range leaves out its end, so the columns are 0 to 6. The prefix "Columns" can be used again
// because the fixture is a different one.
INSTANTIATE_TEST_SUITE_P (Columns, XTextTableVerbatim, ::testing::Range (0, 7),
                          [] (const auto& p) { return std::string (languageTags[p.param]); });

// Single translations quoted beside the rows above.
TEST (XTextTable, QuotedTranslationsMatch)
{
    struct Cell { const XTextTable& table; int row; int column; const char* text; };

    // Column 3 is German and column 1 is zh_Hans. Tooltip 38 sits at cell 38 * 7 + 1 = 267; the
    // cell after it, column 2, is empty, which the fallback test below relies on.
    const Cell cells[] = {
        { labels,   37,  3, u8"Remote Reset" },
        { labels,   218, 3, u8"Remote Reset / Zurücksetzen" },
        { messages, 12,  3, u8"Gerät \"" },
        { tooltips, 38,  1, u8"最大化窗口" },
    };

    for (const auto& c : cells)
        EXPECT_EQ (c.table[c.row * XTextTable::C_columnCount + c.column], juce::String::fromUTF8 (c.text))
            << "row " << c.row << " column " << c.column;
}

//==============================================================================
TEST (XTextTable, TrickyEnglishTextsSurviveExactly)
{
    struct Cell { const XTextTable& table; int row; const char* text; };

    // English texts that trimming, unquoting or whitespace clean-up would damage. Row 624 ends in
    // line feeds with blanks between and after them. Row 673 opens "Panel-Defined" with a
    // typographic quote but closes it with a plain apostrophe, and that mix is part of the
    // expected text.
    const Cell cells[] = {
        { labels,   499, "Change 3rd Party Control Object Name : \"" },                  // ends in a quote
        { labels,   517, "Start \"Network View\"" },                                      // quotes inside
        { labels,   346, "-   Zoom   +" },                                                // runs of blanks
        { labels,   675, "    WARNING       Device Physical card configuration does not match with Design." },
        { labels,   748, " (Not Loaded Yet!)" },                                          // leading blank
        { labels,   338, "Card Slot " },                                                  // trailing blank
        { labels,   624, "FIRMWARE UPDATE IN PROGRESS.\nThis may take up to 10 minutes.\nDO NOT power off the device. "
                         "When complete,\ndevice will come back online.\n \n " },
        { labels,   673, u8"Parameter Read Mode sets type of data transfer from DSP to the Gliven UI. For complex Gliven "
                         u8"designs that include more than 20 DSP-driven parameters, select \u2018All Parameters\u2019 to "
                         u8"improve performance, otherwise select \u2018Panel-Defined'" },    // typographic quotes
        { messages, 8,   "\n\nError Setting Project ONLINE:\n\nPlease fix the following error and retry.\n\n" },
        { messages, 12,  "Device \"" },
        { messages, 13,  "\" is NOT ONLINE, will skip loading this device." },
        { messages, 287, "Select each device below that you wish to load the configuration file to and/or control in\n"
                         "Online mode. Uncheck devices that already have this project's configuration file,\n"
                         "or devices that you do not want to connect in Online mode." },
        { tooltips, 24,  "Detected outdated firmware version, may still be compatible with the software, recommend to "
                         "upgrade device firmware.\n" },
    };

    // Without an added column the index hits column 0, the English cell.
    for (const auto& c : cells)
        EXPECT_EQ (c.table[c.row * XTextTable::C_columnCount], juce::String::fromUTF8 (c.text)) << "row " << c.row;

    // Only the ending is checked for these four rows, including its trailing blank, which is what
    // trimming would remove.
    for (int row = 84; row <= 87; ++row)
        EXPECT_TRUE (tooltips[row * XTextTable::C_columnCount].endsWith ("in core ")) << "row " << row;

    // A leading tab in a translation.
    EXPECT_TRUE (labels[675 * XTextTable::C_columnCount + 1].startsWithChar ('\t'));
}

//==============================================================================
TEST (XTextTable, EmptyCellsFallBackToEnglish)
{
    // Column 2 is empty in all three rows looked up next: label 757, tooltip 38 and message 473.
    // Each lookup therefore has to return the English cell, for the message cell 473 * 7 = 3311.
    XScopedLanguage language (2);
    EXPECT_EQ (XLabelText::XgetText (XLabelTextID (757)), "Download Latest\nSoftware");
    EXPECT_EQ (XTooltips::XgetText (38), "Maximize Window");
    EXPECT_EQ (XLiteral::XgetText (473), XLiteral::C_Literal[473 * 7]);

    // Column 4 has no messages or tooltips and only 41 labels, so nearly everything falls back.
    // Label 569 is one of the 41 and must come from its own cell, 569 * 7 + 4 = 3987, which shows
    // that the fallback works per cell and not per language.
    XTextTables::XsetCurrentLanguage (4);
    EXPECT_EQ (XLabelText::XgetText (XLABEL_NETWORK_VIEW), "Network View");
    EXPECT_EQ (XLabelText::XgetText (XLabelTextID (569)), XLabelText::C_LabelText[569 * 7 + 4]);
    EXPECT_EQ (XLiteral::XgetText (0), "Please select the project file to open.");
    EXPECT_EQ (XTooltips::XgetText (0), "Device not Online.");

    // Column 5 fills tooltips 0-33 and 290, so row 34 is the first one to fall back.
    XTextTables::XsetCurrentLanguage (5);
    EXPECT_EQ (XTooltips::XgetText (34), "Edit Project Web Interface Configuration");
}

// Where English is empty too, the fallback has nothing to offer and the result must be an empty
// text, not a placeholder.
TEST (XTextTable, RowsWithoutTextAreEmptyInEveryLanguage)
{
    for (int language = 0; language < 7; ++language)
    {
        XScopedLanguage scoped (language);

        for (auto row : rowsOf (labelsEmpty))
            EXPECT_TRUE (XLabelText::XgetText (XLabelTextID (row)).isEmpty()) << row;

        // Five of the rows listed in messagesEmpty, each without text in every column.
        for (auto row : { 171, 212, 219, 297, 438 })
            EXPECT_TRUE (XLiteral::XgetText (row).isEmpty()) << row;

        // Row 995, next to the empty row 996, is the counter-check that lookups still return text.
        // It is filled only in columns 0 to 2, so languages 3 to 6 get the English wording.
        EXPECT_EQ (XLabelText::XgetText (XLabelTextID (995)),
                   juce::String::fromUTF8 (language == 1 ? u8"Corran 处理器" : language == 2 ? u8"Corran 處理器" : "Corran Processors"));
    }
}

TEST (XTextTable, LanguageOutsideTheColumnsReadsEnglish)
{
    // Covers the values just outside 0 to 6 and both ends of int. Used unchecked, language 7 would
    // turn message 1 into cell 1 * 7 + 7 = 14, the English text of row 2, and -1 would give cell
    // 6, the Spanish text of row 0.
    for (int language : { -1, 7, 100, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        XScopedLanguage scoped (language);
        EXPECT_EQ (XLabelText::XgetText (XLABEL_FILE), "File") << language;
        EXPECT_EQ (XLiteral::XgetText (1), "Open Project Error") << language;
        EXPECT_EQ (XTooltips::XgetText (17), "Save Project") << language;
    }
}

TEST (XTextTable, GuardedLookupsGiveTheUnknownTexts)
{
    // 1207 is the first row past the end and -1 the one before the start, so both limits are
    // tested. Row 996 is inside the table but empty and gives "", as the unknown text is kept for
    // rows that do not exist.
    EXPECT_EQ (XLabelText::XgetGuardedText (XLabelTextID (1207)), "*** Unknown ***");
    EXPECT_EQ (XLabelText::XgetGuardedText (XLabelTextID (-1)), "*** Unknown ***");
    EXPECT_EQ (XLabelText::XgetGuardedText (XLabelTextID (996)), "");
    // Row 0 is translated and no language has been set in this test yet, so this line relies on
    // the current language reading English at this point.
    EXPECT_EQ (XLabelText::XgetGuardedText (XLabelTextID (0)), "Network View");
    EXPECT_EQ (d_UnknownLabel.get(), "*** Unknown ***");

    // Tooltips and messages share an unknown text that differs from the one for labels. Tooltip
    // 236 has no translation in any column, so its English text is expected whatever the language.
    EXPECT_EQ (XTooltips::XgetGuardedText (291), "*** Unknown Message ***");
    EXPECT_EQ (XTooltips::XgetGuardedText (-1), "*** Unknown Message ***");
    EXPECT_EQ (XTooltips::XgetGuardedText (236), "Log files are available to download");

    EXPECT_EQ (XLiteral::XgetGuardedText (580), "*** Unknown Message ***");
    EXPECT_EQ (XLiteral::XgetGuardedText (-5), "*** Unknown Message ***");
    // Message 495 is likewise empty in every column but English, so this holds in any language.
    EXPECT_EQ (XLiteral::XgetGuardedText (495), XLiteral::C_Literal[495 * 7]);

    // The unknown texts are the same in every language.
    XScopedLanguage scoped (1);
    EXPECT_EQ (XLabelText::XgetGuardedText (XLabelTextID (5000)), "*** Unknown ***");
}
