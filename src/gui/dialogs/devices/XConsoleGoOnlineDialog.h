#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <model/devices/KavrelDeviceTypes.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class XBaseDevice;
class XScrollWindow;

//==============================================================================
/**
    What the project compile found for going online, one entry per project
    device (index i of every array), and the few values that go with it. The
    project panel owns it; the go-online dialog shows it and writes the user's
    choices (connect, load, skip Dante) back on Ok.

    A read past the end of an array gives an empty text, false or kind 0.
*/
struct XGoOnlineRecord
{
    juce::Array<XBaseDevice*> devices;                  ///< not owned
    juce::StringArray deviceNames;
    juce::Array<bool> mapped;
    juce::StringArray physicalNames;
    juce::Array<bool> online;
    juce::Array<bool> connect;
    juce::Array<KavrelDSPNetlistModifiedType> kinds;
    juce::Array<bool> load;
    juce::Array<bool> backupMaster;
    juce::String infoText;                              ///< the verdict of the backup size check
    bool backupWanted = false;
    bool skipDante = false;
    juce::String backupTarget;                          ///< set by Ok: the physical device the project backup goes to, empty for none

    /** Empties every array, the info text and the backup target; clears the flags. */
    void XclearRecord();

    int XgetRowCount() const noexcept   { return devices.size(); }
};

//==============================================================================
/**
    The table of the go-online dialog: a fixed head (the instruction, the Skip
    Dante choice, the backup info line, five column headers) over one row per
    project device: its name, the physical device it is mapped to, its online
    state, a tick box for loading or connecting and a remark.

    It works on a copy of the owner's record; Ok writes the connect and load
    flags and the skip-Dante choice back into the owner's record, Cancel
    leaves it untouched. The owner withdraws its record when it goes away
    (XdetachRecord), so the screen never reads a record that is gone.

    Message thread only.
*/
class XConsoleGoOnlineScreen : public juce::Component,
                               public juce::Button::Listener
{
public:
    XConsoleGoOnlineScreen();
    ~XConsoleGoOnlineScreen() override;

    /** Fills the table from owner (kept, not owned) and the setting SKIP_DANTE;
        shows the "Warning Detected." box first when a row's sampling rate
        differs. */
    void XsetDeviceList (XGoOnlineRecord& owner);

    /** Removes and deletes every row widget. */
    void xclearList();

    /** Writes the choices into the owner's record, saves a changed Skip Dante
        choice into the settings, then drops the rows and the owner. */
    void XacceptChoices();

    /** Drops the owner without writing anything. */
    void XdropOwner() noexcept                          { owner = nullptr; }

    /** Drops owner when the screen refers to it (its owner is going away). */
    void XdetachRecord (const XGoOnlineRecord* record) noexcept  { if (owner == record) owner = nullptr; }

    void paint (juce::Graphics&) override;
    void resized() override {}
    void buttonClicked (juce::Button*) override;

    //==============================================================================
    /** For the owner's tests: the values the table works on and its widgets. */
    const XGoOnlineRecord& XgetRows() const noexcept    { return rows; }
    const XGoOnlineRecord* XgetOwner() const noexcept   { return owner; }
    int XgetRowCount() const noexcept                   { return rowCount; }
    juce::ToggleButton* XgetTickBox (int row) const     { return tickBoxes[row]; }
    juce::Label* XgetRemark (int row) const             { return remarks[row]; }
    juce::Label* XgetPhysicalLabel (int row) const      { return physicalLabels[row]; }
    juce::Label* XgetNameLabel (int row) const          { return nameLabels[row]; }
    juce::Label& XgetInfoLine() noexcept                { return infoLine; }
    juce::ToggleButton& XgetSkipDanteBox() noexcept     { return skipDanteBox; }

    /** The height of the fixed head; each row adds C_rowHeight below it. */
    static constexpr int C_headHeight = 225;
    static constexpr int C_rowHeight = 25;
    static constexpr int C_width = 850;

    /** The widest a name column grows to show a long device name; a longer
        name is cut, and whole in its tip. */
    static constexpr int C_widestNameColumn = 400;

private:
    void xsetRowState (int row);
    void xfinishInfoLine();

    /** Widens the two name columns to their longest names (150 px at least,
        C_widestNameColumn at most), moves the columns right of them along,
        and gives a name still cut its whole text as tip; then the screen's
        width, and the dialog's to show it across. */
    void xlayOutColumns();

    /** Whether row stands for a device mapped to a physical device: its
        mapped flag, and a physical name to show. */
    bool xisRowMapped (int row) const;

    juce::Label title, danteHint, skipDanteLabel, infoLine;
    juce::Label headers[5];
    juce::ToggleButton skipDanteBox;

    juce::OwnedArray<juce::Label> nameLabels, physicalLabels, remarks;
    juce::OwnedArray<juce::ToggleButton> tickBoxes;

    XGoOnlineRecord rows;                   ///< the copy the table works on
    juce::Array<bool> initialLoad;          ///< the load flags as the fill found them
    juce::Array<bool> initialConnect;       ///< the connect flags as the fill found them
    XGoOnlineRecord* owner = nullptr;       ///< not owned; null once answered or withdrawn
    int rowCount = 0;
    juce::String infoLineText;
    int columnShift = 0;                    ///< how far the columns right of the names moved, in pixels

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleGoOnlineScreen)
};

//==============================================================================
/**
    The dialog in which the user chooses, device by device, what going online
    loads: the table in a scroll window, with Ok (0) and Cancel (-1).

    A singleton, made on first use and deleted by the main controller at
    shut-down. Message thread only.
*/
class XConsoleGoOnlineDialog : public XBaseDialog,
                               public juce::Component,
                               public juce::Button::Listener
{
public:
    ~XConsoleGoOnlineDialog() override;

    /** The dialog, built on the first call. */
    static XConsoleGoOnlineDialog* XgetInstance();

    /** Deletes the dialog (shut-down and tests). */
    static void XdeleteInstance();

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    juce::TextButton& XgetOkButton() noexcept           { return okButton; }
    juce::TextButton& XgetCancelButton() noexcept       { return cancelButton; }

    static constexpr int C_okResult = 0;
    static constexpr int C_cancelResult = -1;

    static XConsoleGoOnlineDialog* C_Singleton;
    static XConsoleGoOnlineScreen* C_onlineScreen;      ///< owned by the dialog
    static XScrollWindow* C_onlineScroll;               ///< owned by the dialog

private:
    XConsoleGoOnlineDialog();

    juce::TextButton okButton, cancelButton;
    std::unique_ptr<XConsoleGoOnlineScreen> screen;
    std::unique_ptr<XScrollWindow> scroll;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XConsoleGoOnlineDialog)
};
