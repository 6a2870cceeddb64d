/*
 * Switches the label, message and tool-tip tables to one language together and lends their lookups
 * to the foundation through hooks. XinstallSeams places the hooks; a language change then arrives
 * at XsetCurrentLanguage, which stores the column in the three tables and gives the framework a
 * matching translation table built by XgetFrameworkMappings. The other lookups turn a row, region
 * or English name into a text and return it by value. Colour names follow the label table's
 * language and need no switch of their own.
 */
#include "XTextTables.h"

#include "XColourNames.h"
#include "XLabelText.h"
#include "XLiteral.h"
#include "XTooltips.h"

#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>

void XTextTables::XinstallSeams()
{
    XSystemSetting::C_textLanguageHook = &XTextTables::XsetCurrentLanguage;
    XUtility::XsetMessageLookup (&XTextTables::XlookupMessage);
    XUtility::XsetLabelLookup (&XTextTables::XlookupLabel);

    // Settings initialised before the hook was in place could not announce their language, so it
    // is fetched here.
    if (XSystemSetting::C_classInitialized)
        XsetCurrentLanguage (XSystemSetting::C_Singleton.language);
}

// Reading one element is enough, because the first access to a table converts all its cells.
void XTextTables::XbuildTables()
{
    (void) XLabelText::C_LabelText[0];
    (void) d_UnknownLabel.get();
    (void) XLiteral::C_Literal[0];
    (void) d_LiteralUnknownMessage.get();
    (void) XTooltips::C_Tooltips[0];
    (void) d_TooltipsUnknownMessage.get();
    (void) XColourNames::C_ColourNames[0];
}

namespace
{
    // The framework's own texts that the user meets (its file chooser and the
    // boxes it opens) and the label rows that say them.
    const std::pair<const char*, int> frameworkTexts[] =
    {
        { "file:", 1175 }, { "Open", 1176 }, { "Save", 937 }, { "Choose", 1177 }, { "Cancel", 80 },
        { "Go up to parent directory", 1178 }, { "File already exists", 1179 },
        { "There's already a file called: FLNM", 1180 }, { "Are you sure you want to overwrite it?", 1181 },
        { "Overwrite", 1182 }, { "Home folder", 1183 }, { "Desktop", 1184 }, { "New Folder", 1185 },
        { "Please enter the name for the folder", 1186 }, { "Create Folder", 1187 }, { "Couldn't create the folder!", 1188 },
    };

    juce::String quotedForMappings (const juce::String& text)
    {
        // Backslashes are doubled first; done later, this would also double the ones added before
        // quotes and line feeds. A line feed becomes the two characters \n, since each mapping
        // must stay on one line.
        return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"").replace ("\n", "\\n") + "\"";
    }
}

juce::String XTextTables::XgetFrameworkMappings (int language)
{
    if (! juce::isPositiveAndBelow (language, XTextTable::C_columnCount) || language == 0)
        return {};

    juce::String mappings ("language: " + XSystemSetting::C_languageName[language] + "\n");

    for (const auto& [english, row] : frameworkTexts)
        mappings << quotedForMappings (english) << " = " << quotedForMappings (XLabelText::C_LabelText.XgetText (row, language)) << "\n";

    return mappings;
}

void XTextTables::XsetCurrentLanguage (int language) noexcept
{
    XLabelText::C_CurrentLanguage = language;
    XLiteral::C_CurrentLanguage = language;
    XTooltips::C_CurrentLanguage = language;

    // The framework asks its translation table for the texts it draws.
    try
    {
        const auto mappings = XgetFrameworkMappings (language);
        // setCurrentMappings takes ownership of the new object; null removes the previous
        // mappings, so a switch back to English leaves no old translation. The catch matters
        // because an exception leaving this noexcept function would end the program.
        juce::LocalisedStrings::setCurrentMappings (mappings.isEmpty() ? nullptr : new juce::LocalisedStrings (mappings, false));
    }
    catch (...)
    {
        // Without memory for the table the framework speaks English.
    }
}

juce::String XTextTables::XgetLanguageOwnName (int language)
{
    constexpr int ownNamesRow = 1154;

    if (! juce::isPositiveAndBelow (language, XTextTable::C_columnCount))
        return {};

    // Reads the cell directly, for German 1154 * 7 + 3 = 8081. XgetText would replace an empty
    // cell with the English column, which here names English and not the wanted language.
    const auto& own = XLabelText::C_LabelText[ownNamesRow * XTextTable::C_columnCount + language];
    return own.isNotEmpty() ? own : XSystemSetting::C_languageName[language];
}

juce::String XTextTables::XgetRegionName (int region)
{
    // Region 0, "All", is never offered and has no row.
    constexpr int firstRegionRow = 1155 - 1;

    if (! juce::isPositiveAndBelow (region, XREGION_COUNT))
        return {};

    // Region 1 reads row 1155 and region 7 row 1161; region 0 would land on row 1154, the
    // languages' own names.
    return region == 0 ? XSystemSetting::C_regionName[0] : XlookupLabel (firstRegionRow + region);
}

juce::String XTextTables::XgetKindName (const juce::String& english)
{
    // The kinds of the project's drawings and pages, and of the drawing and
    // image elements, by their definitions' descriptions.
    static const std::pair<const char*, int> kinds[] =
    {
        { "Project", 4 }, { "Lua Driver", 917 },
        { "DSP Schematic", 1164 }, { "Control Schematic", 1165 }, { "PC Panel Page", 1166 }, { "Mini Panel Page", 1167 },
        { "Touch Panel Page", 1168 }, { "Web Page", 1169 }, { "Control Panel Page", 1170 },
        { "Expandable Control Panel Page", 1171 }, { "Wall Controller Panel", 1172 }, { "CAN Panel Page", 1173 },
        { "Lua Panel Page", 1174 },
        { "Label", 112 }, { "Rectangle", 1200 }, { "Line", 1201 }, { "Ellipse", 1202 }, { "Image", 1203 },
        { "Web Browser", 1204 },
    };

    // The comparison is exact, including case.
    for (const auto& [name, row] : kinds)
        if (english == name)
            return XlookupLabel (row);

    return english;
}

juce::String XTextTables::XlookupLabel (int row)
{
    if (row < 0 || row >= XLabelText::C_rowCount)
        return {};

    return XLabelText::XgetText ((XLabelTextID) row);
}

juce::String XTextTables::XlocaliseLabelText (const juce::String& english, int row)
{
    // The English cell must match before the row is trusted: "Project" with row 4 is translated
    // only if row 4 says "Project" in English.
    if (row < 0 || row >= XLabelText::C_rowCount || XLabelText::C_LabelText.XgetText (row, 0) != english)
        return english;

    return XLabelText::XgetText ((XLabelTextID) row);
}

juce::String XTextTables::XlookupMessage (int row)
{
    if (! XLiteral::C_Literal.XisValidRow (row))
        return {};

    return XLiteral::XgetText (row);
}
