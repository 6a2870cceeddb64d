#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <gui/windows/XBaseTableScreen.h>
#include <gui/windows/XScrollWindow.h>

#include <memory>

class XProjectContainer;
struct XModuleValue;

//==============================================================================
/**
    The values every DSP device of a project stores for one preset, one row
    per value, sorted by device, module, channel, band and parameter. A device
    name shows only on the first row of its run, a module name only on the
    first row of its run within a device.

    The rows point into the devices' module presets and are never deleted
    here; fill the screen again before every showing. Message thread only.
*/
class XConsolePresetDetailScreen : public XBaseTableScreen
{
public:
    XConsolePresetDetailScreen();
    ~XConsolePresetDetailScreen() override;

    /** Lists the values of preset (0-199) of every DSP device of project,
        in child order; a null project lists nothing. */
    void XfillPresetValues (XProjectContainer* project, juce::uint16 preset);

    /** The text of a cell (columns 1 to 6), as painted; empty for an unknown
        row or column. */
    juce::String XgetCellText (int row, int column) const;

    XProjectContainer* project = nullptr;
    juce::Array<XModuleValue*> rows;
    juce::TableListBox table;

    void paint (juce::Graphics&) override;
    void resized() override;
    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int column, int width, int height, bool selected) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XConsolePresetDetailScreen)
};

//==============================================================================
/**
    The preset detail dialog: the screen in a scrolling view and "Ok", which
    ends it with 1. Made by the preset manager on first need and kept until
    shut-down. Message thread only.
*/
class XConsolePresetDetailDialog : public XBaseDialog,
                                   public juce::Component,
                                   public juce::Button::Listener
{
public:
    XConsolePresetDetailDialog();
    ~XConsolePresetDetailDialog() override;

    /** Deletes the dialog, its screen and its view (shut-down). */
    static void XdeleteInstance();

    static constexpr int C_okResult = 1;

    static XConsolePresetDetailDialog* C_Singleton;
    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XConsolePresetDetailScreen* C_presetDetailScreen;
    static XScrollWindow* C_presetDetailScroll;

    juce::TextButton okButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    std::unique_ptr<XConsolePresetDetailScreen> presetDetailScreen;
    std::unique_ptr<XScrollWindow> presetDetailScroll;

    JUCE_DECLARE_NON_COPYABLE (XConsolePresetDetailDialog)
};
