/*
 * Lists, in a table, the values one preset holds for the DSP devices of a project.
 * XfillPresetValues walks the project's children, has each supported device append its values to
 * one shared array, and then refreshes the table. The screen is the table's own model, so the
 * table calls back for the row count and for each cell, whose text comes from XgetCellText. The
 * array holds plain pointers and deletes nothing, so the values must stay alive until the next
 * fill or until the table stops drawing.
 */
#include "XConsolePresetDetailDialog.h"

#include <base/core/XLogger.h>
#include <gui/text/XLabelText.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/ostrevin/XOstrevinDSPDevice.h>
#include <model/devices/ostrevin/XQevConsoleDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <model/dsp/XModulePreset.h>

XConsolePresetDetailDialog* XConsolePresetDetailDialog::C_Singleton = nullptr;
XConsolePresetDetailScreen* XConsolePresetDetailDialog::C_presetDetailScreen = nullptr;
XScrollWindow* XConsolePresetDetailDialog::C_presetDetailScroll = nullptr;

namespace
{
    struct XPresetDetailColumn { int label, width; };
    // Position decides meaning: entry i becomes column id i + 1, and the switch in XgetCellText
    // and the range check in paintCell count on these six ids. Reordering or adding entries means
    // changing both.
    constexpr XPresetDetailColumn xPresetDetailColumns[] = { { 546, 180 }, { 547, 180 }, { 548, 60 },
                                                             { 549, 60 }, { 550, 100 }, { 563, 120 } };
    constexpr int xPresetDetailNotApplicable = 551;
    const juce::Colour xPresetDetailOddRow (0xffeeeeee);

    const juce::String& xPresetDetailLabel (int row)    { return XLabelText::XgetText ((XLabelTextID) row); }

    // Turns a missing name into an empty string, so names can be compared and drawn without
    // further null checks.
    const juce::String xPresetDetailName (const juce::String* name)   { return name != nullptr ? *name : juce::String(); }

    /** Appends the values of preset of one project child, when it holds a DSP design. */
    void xPresetDetailFillFrom (XBaseObject* child, juce::Array<XModuleValue*>& rows, juce::uint16 preset)
    {
        auto* device = dynamic_cast<XBaseDevice*> (child);

        // Children that are not devices, or are devices without a DSP, add no rows.
        if (device == nullptr || ! device->XisDSPDevice())
            return;

        // The first type that fits wins, so a device is asked at most once. A DSP device of none
        // of these three types adds nothing.
        if (auto* ostrevin = dynamic_cast<XOstrevinDSPDevice*> (child))
            ostrevin->XfillDevicePresetList (rows, preset);
        else if (auto* console = dynamic_cast<XQevConsoleDevice*> (child))
            console->XfillDevicePresetList (rows, preset);
        else if (auto* pelmor = dynamic_cast<XPelmorDSPDevice*> (child))
            pelmor->XfillDevicePresetList (rows, preset);
    }
}

//==============================================================================
XConsolePresetDetailScreen::XConsolePresetDetailScreen()
{
    auto& header = table.getHeader();
    const int flags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable
                      | juce::TableHeaderComponent::draggable | juce::TableHeaderComponent::appearsOnColumnMenu;

    // JUCE does not allow column id 0, hence the i + 1. The user may drag columns to another
    // order, but the ids move with them, so cells keep their right texts. 40 is the smallest width
    // and -1 means no largest one.
    for (int i = 0; i < (int) std::size (xPresetDetailColumns); ++i)
        header.addColumn (xPresetDetailLabel (xPresetDetailColumns[i].label), i + 1, xPresetDetailColumns[i].width, 40, -1, flags);

    table.setModel (this);
    table.setOutlineThickness (1);
    table.setColour (juce::ListBox::outlineColourId, juce::Colours::grey);
    table.setColour (juce::ListBox::backgroundColourId, juce::Colours::white);
    addAndMakeVisible (table);
    setSize (740, 530);
}

XConsolePresetDetailScreen::~XConsolePresetDetailScreen()
{
    // Detaches the table first, so it cannot call back into a screen that is already being
    // destroyed.
    table.setModel (nullptr);
}

void XConsolePresetDetailScreen::XfillPresetValues (XProjectContainer* newProject, juce::uint16 preset)
{
    project = newProject;
    // Emptied before the null check, so a null project leaves an empty table instead of the former
    // values.
    rows.clear();
    rows.minimiseStorageOverheads();

    if (project != nullptr)
        for (auto* child : project->children)
            xPresetDetailFillFrom (child, rows, preset);

    // updateContent makes the table ask for the row count again; the repaint also redraws the
    // cells when the count stayed the same.
    table.updateContent();
    table.repaint();
}

// Blanks an owner or module name that repeats the row above, so groups read as blocks. It compares
// neighbours only, and so relies on the order in which the devices appended their values. Rows
// A/M, A/M, A/N and B/N show the owners A, blank, blank, B and the modules M, blank, N, N.
juce::String XConsolePresetDetailScreen::XgetCellText (int row, int column) const
{
    if (! juce::isPositiveAndBelow (row, rows.size()) || rows[row] == nullptr || rows[row]->listing == nullptr)
        return {};

    const auto& value = *rows[row]->listing;
    // Null for the first row, which therefore shows its names in full.
    const XModuleValueListing* above = row > 0 && rows[row - 1] != nullptr ? rows[row - 1]->listing.get() : nullptr;
    const auto owner = xPresetDetailName (value.ownerName);
    const bool sameOwner = above != nullptr && xPresetDetailName (above->ownerName) == owner;

    switch (column)
    {
        case 1: return sameOwner ? juce::String() : owner;
        case 2:
        {
            const auto module = xPresetDetailName (value.moduleName);
            // The owner has to match as well, so a module name is shown again when the next device
            // starts, even if it is the same.
            return sameOwner && xPresetDetailName (above->moduleName) == module ? juce::String() : module;
        }
        // Channels are stored from 0 and shown from 1: 0 reads "1" and 254 reads "255", while 255
        // and above give the not-applicable label.
        case 3: return value.listingChannel >= 255 ? xPresetDetailLabel (xPresetDetailNotApplicable) : juce::String (value.listingChannel + 1);
        // Also shown from 1, but here a negative value is the one that means not applicable.
        case 4: return value.listingAux < 0 ? xPresetDetailLabel (xPresetDetailNotApplicable) : juce::String (value.listingAux + 1);
        case 5: return xPresetDetailName (value.parameterName);
        case 6: return value.displayText;
        default: return {};
    }
}

void XConsolePresetDetailScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsolePresetDetailScreen::resized()
{
    table.setBounds (10, 10, getWidth() - 20, getHeight() - 20);
}

int XConsolePresetDetailScreen::getNumRows()
{
    return rows.size();
}

void XConsolePresetDetailScreen::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    // Selection goes before the striping; even rows draw nothing and keep the table's white
    // background.
    if (selected)
        g.fillAll (juce::Colours::lightblue);
    else if (row % 2 == 1)
        g.fillAll (xPresetDetailOddRow);
}

void XConsolePresetDetailScreen::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    // The grid lines are drawn before any check, so cells that end up without text still have
    // their borders.
    g.setColour (juce::Colours::grey);
    g.drawLine (0.0f, (float) height, (float) width, (float) height);
    g.drawLine ((float) width, 0.0f, (float) width, (float) height);

    if (! juce::isPositiveAndBelow (row, rows.size()) || rows[row] == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XConsolePresetDetailScreen::paintCell: Invalid row number");
        return;
    }

    if (column < 1 || column > 6)
    {
        XLogger::Xlog (XLOG_ERROR, "XConsolePresetDetailScreen::paintCell: Invalid Column ID");
        return;
    }

    const auto text = XgetCellText (row, column);

    if (text.isEmpty())
        return;

    g.setColour (juce::Colours::black);
    g.drawText (text, 2, 0, width - 4, height, juce::Justification::centredLeft, true);
}

//==============================================================================
XConsolePresetDetailDialog::XConsolePresetDetailDialog()
{
    C_Singleton = this;

    // Must run before setSize, because resized dereferences the screen and the scroll window made
    // here.
    XbuildScrollingScreen (*this, presetDetailScreen, presetDetailScroll, C_presetDetailScreen, C_presetDetailScroll);

    okButton.setButtonText (xPresetDetailLabel (79));
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    setSize (760, 580);
}

XConsolePresetDetailDialog::~XConsolePresetDetailDialog()
{
    // Takes the screen and scroll window down while the dialog is still whole, before the members
    // are destroyed.
    XdropScrollingScreen (*this, presetDetailScreen, presetDetailScroll, C_presetDetailScreen, C_presetDetailScroll);

    if (C_Singleton == this)
        C_Singleton = nullptr;
}

void XConsolePresetDetailDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

void XConsolePresetDetailDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsolePresetDetailDialog::resized()
{
    const int w = getWidth(), h = getHeight();

    presetDetailScroll->setSize (w - 4, juce::jmax (0, h - 54));
    // The screen stops shrinking at 680, and the scroll window then shows part of it. A width of
    // 760 gives 736; at 704 both rules give 680, so the change is smooth. The height stays as the
    // screen's constructor set it.
    presetDetailScreen->setSize (w < 704 ? 680 : w - 24, presetDetailScreen->getHeight());
    okButton.setBounds ((w - 74) / 2, h - 39, 70, 30);
}

void XConsolePresetDetailDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        XendDialog (*this, C_okResult);
}
