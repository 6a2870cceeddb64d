#include "XTextTables.h"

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

    if (XSystemSetting::C_classInitialized)
        XsetCurrentLanguage (XSystemSetting::C_Singleton.language);
}

void XTextTables::XbuildTables()
{
    (void) XLabelText::C_LabelText[0];
    (void) d_UnknownLabel.get();
    (void) XLiteral::C_Literal[0];
    (void) d_LiteralUnknownMessage.get();
    (void) XTooltips::C_Tooltips[0];
    (void) d_TooltipsUnknownMessage.get();
}

void XTextTables::XsetCurrentLanguage (int language) noexcept
{
    XLabelText::C_CurrentLanguage = language;
    XLiteral::C_CurrentLanguage = language;
    XTooltips::C_CurrentLanguage = language;
}

juce::String XTextTables::XlookupLabel (int row)
{
    if (row < 0 || row >= XLabelText::C_rowCount)
        return {};

    return XLabelText::XgetText ((XLabelTextID) row);
}

juce::String XTextTables::XlookupMessage (int row)
{
    if (! XLiteral::C_Literal.XisValidRow (row))
        return {};

    return XLiteral::XgetText (row);
}
