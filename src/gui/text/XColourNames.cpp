/*
 * Wraps the generated colour name cells in a table that is read in the label table's language.
 */
#include "XColourNames.h"

#include "XLabelText.h"
#include "XTextTableData.h"

#include <base/utilities/XUtility.h>

// A colour row added in one place only stops the build here.
static_assert (XColourNames::C_rowCount == XTextTableData::C_colourRowCount);
static_assert (XColourNames::C_rowCount == XUtility::C_colourCount);

const XTextTable XColourNames::C_ColourNames { XTextTableData::C_colourCells, XTextTableData::C_colourRowCount };

const juce::String& XColourNames::XgetText (int row)
{
    return C_ColourNames.XgetText (row, XLabelText::C_CurrentLanguage.load (std::memory_order_relaxed));
}
