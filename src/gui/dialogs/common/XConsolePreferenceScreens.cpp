/*
 * Builds the three preference pages and ties their controls to the shared settings object and the
 * logger's current level. XactivateScreen copies stored values into the controls, and the listener
 * callbacks write choices back at once, raising settingsChanged for those held in the settings;
 * saving is left to the dialog. Typeface and size differ: they are only previewed until the Apply
 * button stores them and passes them to the look and feel. Combo ids are a value or table position
 * plus one, since JUCE keeps id 0 for no selection. Each constructor needs its row labels before
 * controlX, and controlX before setSize, whose resized() uses it.
 */
#include "XConsolePreferenceScreens.h"
#include "XBaseDialog.h"

#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

#include <cmath>

namespace
{
    const juce::String& xPreferenceLabel (int row)      { return XLabelText::XgetText ((XLabelTextID) row); }
    const juce::String& xPreferenceMessage (int row)    { return XLiteral::XgetText (row); }

    XSystemSetting& xPreferenceSettings()               { return XSystemSetting::XgetSettings(); }

    // Compares ids, not positions, because the region and language lists leave gaps in their ids.
    bool xPreferenceHasItem (const juce::ComboBox& box, int id)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemId (i) == id)
                return true;

        return false;
    }

    // An id the box does not list shows as no selection (JUCE would keep the
    // id as selected with an empty text).
    void xPreferenceSelect (juce::ComboBox& box, int id, juce::NotificationType notification = juce::dontSendNotification)
    {
        // Id 0 clears the box. The default sends no notification, so showing a stored value does
        // not come back through comboBoxChanged as a user's choice.
        box.setSelectedId (xPreferenceHasItem (box, id) ? id : 0, notification);
    }

    // Item i gets id i + 1, so a callback finds its value at table index id - 1. The row table and
    // the value table beside it must therefore keep the same order.
    void xPreferenceFill (juce::ComboBox& box, const int* labelRows, int count)
    {
        for (int i = 0; i < count; ++i)
            box.addItem (xPreferenceLabel (labelRows[i]), i + 1);
    }

    // Adds one right-aligned row label to page. The array owns the label and the page only shows
    // it; its position in the array is the row number that resized() uses.
    juce::Label* xPreferenceRowLabel (juce::Component& page, juce::OwnedArray<juce::Label>& labels, const juce::String& text)
    {
        auto* label = labels.add (new juce::Label ({}, text));
        // The font must be set before xPreferenceControlLeft measures the labels, or the column
        // would be placed for the wrong text width.
        label->setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        label->setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenLabelColour);
        label->setJustificationType (juce::Justification::centredRight);
        page.addAndMakeVisible (label);
        return label;
    }

    // Draws a group's frame 50 in from both sides, so a page 500 wide has it from 50 to 450, with
    // the caption just inside the top edge. Top and height must agree with the rows that resized()
    // places.
    void xPreferenceGroup (juce::Graphics& g, int width, int top, int height, int captionRow)
    {
        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        g.drawRoundedRectangle (50.0f, (float) top, (float) (width - 100), (float) height, 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
        g.drawText (xPreferenceLabel (captionRow), 55, top + 2, 400, 15, juce::Justification::centredLeft);
    }

    // Stores value when it differs and marks the settings unsaved.
    template <typename Value>
    void xPreferenceStore (Value& setting, Value value)
    {
        // Choosing the value already stored leaves the flag alone, so it causes no save. The flag
        // is only ever raised here; the dialog's Done button lowers it.
        if (setting == value)
            return;

        setting = value;
        xPreferenceSettings().settingsChanged = true;
    }

    // Rows are 20 high, which leaves 5 between them.
    constexpr int xPreferenceRowGap = 25;
    constexpr int xPreferenceControlX = 190;
    constexpr int xPreferenceLabelX = 55;

    /** The width label needs to show text (its own by default) whole. */
    int xPreferenceTextWidth (const juce::Label& label, const juce::String& text)
    {
        // Rounds up so that a fraction of a pixel does not cut the last letter: a text 83.2 wide
        // counts as 84, plus the label's left and right border.
        return (int) std::ceil (label.getFont().getStringWidthFloat (text)) + label.getBorderSize().getLeftAndRight();
    }

    int xPreferenceTextWidth (const juce::Label& label)
    {
        return xPreferenceTextWidth (label, label.getText());
    }

    /** Where the controls stand: right of the widest row label, and never
        left of the usual column, so that no label is cut short. */
    int xPreferenceControlLeft (const juce::OwnedArray<juce::Label>& labels)
    {
        int widest = 0;

        for (auto* label : labels)
            widest = juce::jmax (widest, xPreferenceTextWidth (*label));

        // The 5 is the gap between label and control, which resized() takes off again. A widest
        // label of 150 puts the controls at 210; one of 100 would give 160, so the usual 190 is
        // kept.
        return juce::jmax (xPreferenceControlX, xPreferenceLabelX + 5 + widest);
    }

    /** The width a list box needs to show its longest item and its arrow. */
    int xPreferenceBoxWidth (juce::ComboBox& box)
    {
        // Asks the box's look and feel for the font, since that is what draws the text. An empty
        // list yields just the 40 added below.
        const auto font = box.getLookAndFeel().getComboBoxFont (box);
        int widest = 0;

        for (int i = 0; i < box.getNumItems(); ++i)
            widest = juce::jmax (widest, (int) std::ceil (font.getStringWidthFloat (box.getItemText (i))));

        return widest + 40;
    }
}

//==============================================================================
const int XConsolePreferenceGeneralScreen::C_offlineToranceTime[C_offlineCount] = { 3, 6, 12 };
// Label rows for the times above, matched by position: row 267 names the time 6.
const int XConsolePreferenceGeneralScreen::C_offlineToranceName[C_offlineCount] = { 266, 267, 268 };
// Must stay in ascending order, because XactivateScreen takes the first entry that is not below
// the stored time. The same holds for the offline times.
const int XConsolePreferenceGeneralScreen::C_3rdPartySyncTime[C_syncCount] = { 0, 5, 10, 30, 60, 120, 300 };
const int XConsolePreferenceGeneralScreen::C_3rdPartySyncName[C_syncCount] = { 269, 508, 507, 479, 270, 271, 272 };
const char* const XConsolePreferenceGeneralScreen::C_advanceManagementText = "Advance Management";

XConsolePreferenceGeneralScreen::XConsolePreferenceGeneralScreen()
{
    // Region 0 ("All") and Italian (4) are never offered; the China edition
    // offers its region and the English and Chinese columns only.
    const bool chinaEdition = XOem::C_CurrentOEM != 0;

    // The id is the region number plus one, whatever is left out, so region 6 has id 7 even when
    // it is the only item.
    for (int region = 1; region < XREGION_COUNT; ++region)
        if (! chinaEdition || region == 6)
            regionBox.addItem (XTextTables::XgetRegionName (region), region + 1);

    // Language 4 is missing from this list, so id 5 does not exist, and a stored 4 shows as no
    // selection.
    for (int language : { 0, 1, 2, 3, 5, 6 })
        if (! chinaEdition || language <= 2)
            languageBox.addItem (XTextTables::XgetLanguageOwnName (language), language + 1);

    xPreferenceFill (offlineBox, C_offlineToranceName, C_offlineCount);
    xPreferenceFill (pollingBox, C_3rdPartySyncName, C_syncCount);

    for (auto* box : { &regionBox, &languageBox, &offlineBox, &pollingBox })
    {
        XBaseDialog::XsetFieldColours (*box);
        box->addListener (this);
        addAndMakeVisible (box);
    }

    // The order of these labels, through the last one added below, is the row order of resized():
    // indices 0 to 7 fall in the first group, 8 and 9 in the second.
    for (int row : { 380, 209, 381, 382, 850, 514 })
        xPreferenceRowLabel (*this, rowLabels, xPreferenceLabel (row));

    xPreferenceRowLabel (*this, rowLabels, C_advanceManagementText);
    xPreferenceRowLabel (*this, rowLabels, xPreferenceLabel (746));
    xPreferenceRowLabel (*this, rowLabels, xPreferenceLabel (265));
    xPreferenceRowLabel (*this, rowLabels, xPreferenceLabel (534));

    // The fonts are set here rather than on loading, because XgetWantedWidth measures with them
    // before the page may have been loaded.
    for (auto* text : { &versionText, &dataFolderText })
    {
        text->setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        text->setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
        addAndMakeVisible (text);
    }

    danteNotice.setText (xPreferenceMessage (409), juce::dontSendNotification);
    restartNotice.setText (xPreferenceMessage (25), juce::dontSendNotification);
    restartNotice.setJustificationType (juce::Justification::centred);

    // Both notices start hidden. The restart notice is then shown for good, while the other
    // follows the skipDante setting.
    for (auto* notice : { &danteNotice, &restartNotice })
    {
        notice->setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
        notice->setColour (juce::Label::textColourId, juce::Colours::red);
        addChildComponent (notice);
    }

    restartNotice.setVisible (true);

    for (auto* box : { &skipDanteBox, &displayStartupBox, &advanceManagementBox, &newVersionBox })
    {
        box->addListener (this);
        addAndMakeVisible (box);
    }

    // Must follow the last row label, since the widest one decides the column.
    controlX = xPreferenceControlLeft (rowLabels);
    // A first size only: the dialog sets the width later, and XactivateScreen the height.
    setSize (500, 405);
}

// Works resized() backwards: controls get the page width less controlX and 70, so a controlX of
// 190 and a widest control of 220 ask for 480. The centred notice, 55 in from both sides, may ask
// for more.
int XConsolePreferenceGeneralScreen::XgetWantedWidth()
{
    // The values as the page shows them once loaded, whether it was yet or not.
    const auto& settings = xPreferenceSettings();
    int control = juce::jmax (xPreferenceTextWidth (versionText, settings.applicationVersion),
                              xPreferenceTextWidth (dataFolderText, settings.dataFolder),
                              30 + xPreferenceTextWidth (danteNotice));

    for (auto* box : { &regionBox, &languageBox, &offlineBox, &pollingBox })
        control = juce::jmax (control, xPreferenceBoxWidth (*box));

    return juce::jmax (controlX + control + 70, xPreferenceTextWidth (restartNotice) + 2 * xPreferenceLabelX);
}

XConsolePreferenceGeneralScreen::~XConsolePreferenceGeneralScreen() = default;

// Loads the page without notifications, so showing it does not mark the settings as changed. The
// one exception is the region replaced below, which is stored and so gets saved.
void XConsolePreferenceGeneralScreen::XactivateScreen()
{
    auto& settings = xPreferenceSettings();

    // The China edition offers its own region only; a stored region it does
    // not list (the general default, "Europe") becomes "China" rather than no
    // choice at all.
    if (XOem::C_CurrentOEM != 0 && ! xPreferenceHasItem (regionBox, settings.region + 1))
        xPreferenceStore (settings.region, 6);

    // A region or language the box does not list shows as no choice, and the stored value stays
    // until the user picks another.
    xPreferenceSelect (regionBox, settings.region + 1);
    xPreferenceSelect (languageBox, settings.language + 1);

    versionText.setText (settings.applicationVersion, juce::dontSendNotification);
    dataFolderText.setText (settings.dataFolder, juce::dontSendNotification);

    skipDanteBox.setToggleState (settings.skipDante, juce::dontSendNotification);
    displayStartupBox.setToggleState (settings.displayStartup, juce::dontSendNotification);
    advanceManagementBox.setToggleState (settings.advanceManagement, juce::dontSendNotification);
    newVersionBox.setToggleState (settings.displayNewVersionMessage, juce::dontSendNotification);
    danteNotice.setVisible (settings.skipDante);

    // A stored time between the listed ones shows the next longer; one above
    // the longest keeps whatever the box showed.
    const int offline = settings.offlineTolerance;

    // Only the display is rounded, not the setting: a stored 5 shows as 6 but remains 5 until the
    // user chooses. A stored 13 matches nothing here.
    for (int i = 0; i < C_offlineCount; ++i)
        if (offline <= C_offlineToranceTime[i])
        {
            offlineBox.setSelectedId (i + 1, juce::dontSendNotification);
            break;
        }

    const int polling = settings.thirdPartyPeriodicRead;

    // A stored 45 passes over 0, 5, 10 and 30 and selects 60, which is id 5.
    for (int i = 0; i < C_syncCount; ++i)
        if (polling <= C_3rdPartySyncTime[i])
        {
            pollingBox.setSelectedId (i + 1, juce::dontSendNotification);
            break;
        }

    // Keeps the width the dialog gave and sets the height to reach 50 below the second group's
    // frame, which is 80 high.
    setSize (getWidth(), secondGroupTop + 130);
}

void XConsolePreferenceGeneralScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    // The 255 holds eight rows and the restart notice, which ends 240 below the group's top.
    xPreferenceGroup (g, getWidth(), firstGroupTop, 255, 214);
    xPreferenceGroup (g, getWidth(), secondGroupTop, 80, 215);
}

void XConsolePreferenceGeneralScreen::resized()
{
    const int w = getWidth();
    // Never negative, even while the page is narrower than its label column.
    const int controlWidth = juce::jmax (0, w - controlX - 70);
    // Rows 0 to 7 in the first group, the two network rows in the second.
    const auto rowY = [this] (int row) { return row < 8 ? firstGroupTop + 20 + row * xPreferenceRowGap
                                                        : secondGroupTop + 20 + (row - 8) * xPreferenceRowGap; };

    for (int row = 0; row < rowLabels.size(); ++row)
        rowLabels[row]->setBounds (xPreferenceLabelX, rowY (row), controlX - xPreferenceLabelX - 5, 20);

    regionBox.setBounds (controlX, rowY (0), controlWidth, 20);
    languageBox.setBounds (controlX, rowY (1), controlWidth, 20);
    versionText.setBounds (controlX, rowY (2), controlWidth, 20);
    dataFolderText.setBounds (controlX, rowY (3), controlWidth, 20);
    skipDanteBox.setBounds (controlX, rowY (4), 24, 20);
    // Shares the row with its check box, which is 24 wide, and starts 30 further right.
    // XgetWantedWidth allows for the same 30.
    danteNotice.setBounds (controlX + 30, rowY (4), juce::jmax (0, controlWidth - 30), 20);
    displayStartupBox.setBounds (controlX, rowY (5), 24, 20);
    advanceManagementBox.setBounds (controlX, rowY (6), 24, 20);
    newVersionBox.setBounds (controlX, rowY (7), 24, 20);
    // Takes the place of a ninth row in the first group, which is why row 8 in rowY already
    // belongs to the second.
    restartNotice.setBounds (55, firstGroupTop + 20 + 8 * xPreferenceRowGap, w - 110, 20);
    offlineBox.setBounds (controlX, rowY (8), controlWidth, 20);
    pollingBox.setBounds (controlX, rowY (9), controlWidth, 20);
}

void XConsolePreferenceGeneralScreen::comboBoxChanged (juce::ComboBox* box)
{
    auto& settings = xPreferenceSettings();
    const int id = box->getSelectedId();

    // With nothing selected the id is 0, and going on would store -1 as region or language.
    if (id < 1)
        return;

    // Region and language come straight from the id, while the two times are looked up by
    // position. The upper bounds keep the lookup inside its table: id 5 of the polling box reads
    // index 4, which is 60.
    if (box == &regionBox)
        xPreferenceStore (settings.region, id - 1);
    else if (box == &languageBox)
        xPreferenceStore (settings.language, id - 1);
    else if (box == &offlineBox && id <= C_offlineCount)
        xPreferenceStore (settings.offlineTolerance, C_offlineToranceTime[id - 1]);
    else if (box == &pollingBox && id <= C_syncCount)
        xPreferenceStore (settings.thirdPartyPeriodicRead, C_3rdPartySyncTime[id - 1]);
}

// Stores the state of the clicked box and raises the flag without comparing, as a click always
// changes the state.
void XConsolePreferenceGeneralScreen::buttonClicked (juce::Button* button)
{
    auto& settings = xPreferenceSettings();
    // JUCE flips a toggling button before it reports the click, so this is already the new state.
    const bool on = button->getToggleState();

    if (button == &skipDanteBox)
    {
        settings.skipDante = on;
        danteNotice.setVisible (on);
    }
    else if (button == &displayStartupBox)
    {
        settings.displayStartup = on;
    }
    else if (button == &advanceManagementBox)
    {
        // Never written to the file, yet it counts as a change of the page.
        settings.advanceManagement = on;
    }
    else if (button == &newVersionBox)
    {
        settings.displayNewVersionMessage = on;
    }
    else
    {
        // Leaves before the flag is raised, so a button not handled above does not cause a save.
        return;
    }

    settings.settingsChanged = true;
}

//==============================================================================
const int XConsolePreferenceEditingScreen::C_simpleEditGUINum[C_simpleEditCount] = { 5, 10, 0 };
// Matched to the counts above by position, so the first item stands for 5 and the last for 0.
const int XConsolePreferenceEditingScreen::C_simpleEditGUIName[C_simpleEditCount] = { 387, 388, 386 };
// The size classes in the order the box lists them, which is not numeric order: the second item is
// class 4 and the fourth is class 1. Ids must therefore go through this table in both directions.
const int XConsolePreferenceEditingScreen::C_fontSizeNum[C_fontSizeCount] = { 0, 4, 5, 1, 2, 3 };
const int XConsolePreferenceEditingScreen::C_fontSizeName[C_fontSizeCount] = { 865, 425, 416, 866, 417, 418 };

// Turns a size class into its id in the size box: class 4 gives 2, class 1 gives 4. An unknown
// class gives 0, which no item uses.
int XConsolePreferenceEditingScreen::XgetSizeClassPosition (int sizeClass) noexcept
{
    for (int i = 0; i < C_fontSizeCount; ++i)
        if (C_fontSizeNum[i] == sizeClass)
            return i + 1;

    return 0;
}

float XConsolePreferenceEditingScreen::XgetSampleHeight (int sizeClass) noexcept
{
    // Also catches the -1 that xchosenSizeClass returns when no size is selected, which would
    // otherwise index before the factor table.
    if (sizeClass < 0 || sizeClass >= XLookAndFeel::C_sizeClassCount)
        return 13.5f;

    return 15.0f * XLookAndFeel::C_sizeClassFactor[sizeClass];
}

XConsolePreferenceEditingScreen::XConsolePreferenceEditingScreen()
{
    xPreferenceFill (simplifyBox, C_simpleEditGUIName, C_simpleEditCount);
    xPreferenceFill (sizeBox, C_fontSizeName, C_fontSizeCount);

    // The installed typefaces, in the look and feel's order; without a look
    // and feel the settings' (empty) default list.
    const auto* appLookAndFeel = xgetLookAndFeel();
    const auto& typefaces = appLookAndFeel != nullptr ? appLookAndFeel->installedTypefaceNames : XSystemSetting::C_defaultFontArray;

    // The ids only have to be unique here: the typeface is read and stored by its name, not by its
    // id.
    for (int i = 0; i < typefaces.size(); ++i)
        fontBox.addItem (typefaces[i], i + 1);

    fontBox.setEditableText (false);

    for (auto* box : { &simplifyBox, &fontBox, &sizeBox })
    {
        XBaseDialog::XsetFieldColours (*box);
        box->addListener (this);
        addAndMakeVisible (box);
    }

    // resized() reaches these labels by index: 0 is the simplify row, 1 the typeface, 2 the size.
    for (int row : { 383, 414, 415 })
        xPreferenceRowLabel (*this, rowLabels, xPreferenceLabel (row));

    restoreDefaultButton.setButtonText (xPreferenceLabel (420));
    applyFontButton.setButtonText (xPreferenceLabel (419));

    for (auto* button : { &restoreDefaultButton, &applyFontButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    // Stays off until comboBoxChanged finds a choice that differs from the stored one.
    applyFontButton.setEnabled (false);

    sampleText.setText (xPreferenceMessage (127), juce::dontSendNotification);
    sampleText.setJustificationType (juce::Justification::centred);
    sampleText.setColour (juce::Label::textColourId, juce::Colours::black);
    addAndMakeVisible (sampleText);

    controlX = xPreferenceControlLeft (rowLabels);
    setSize (500, 280);
}

XConsolePreferenceEditingScreen::~XConsolePreferenceEditingScreen() = default;

XLookAndFeel* XConsolePreferenceEditingScreen::xgetLookAndFeel() const
{
    // Null when the settings hold no look and feel or one of another class, so callers have to
    // check the result.
    return dynamic_cast<XLookAndFeel*> (xPreferenceSettings().lookAndFeel.get());
}

int XConsolePreferenceEditingScreen::xchosenSizeClass() const
{
    const int id = sizeBox.getSelectedId();
    // No choice is -1 rather than 0, because 0 is a real size class, the first in the list.
    return id >= 1 && id <= C_fontSizeCount ? C_fontSizeNum[id - 1] : -1;
}

void XConsolePreferenceEditingScreen::xshowSample (const juce::String& typeface, float height)
{
    // An empty name selects JUCE's default typeface at this height.
    sampleText.setFont (typeface.isEmpty() ? juce::Font (height) : juce::Font (typeface, height, juce::Font::plain));
}

void XConsolePreferenceEditingScreen::XactivateScreen()
{
    auto& settings = xPreferenceSettings();
    // Typeface and size are stored per language, and n picks the entry. The limit keeps a language
    // number outside the range from indexing past the arrays.
    const int n = juce::jlimit (0, XLANGUAGE_COUNT - 1, settings.language);

    // A stored count that is not in the table, such as 7, leaves the box as it was.
    for (int i = 0; i < C_simpleEditCount; ++i)
        if (settings.editingSimplifyCount == C_simpleEditGUINum[i])
            simplifyBox.setSelectedId (i + 1, juce::dontSendNotification);

    // Sets the text, not an id, so a stored typeface that is not installed still shows its name;
    // JUCE selects the item if the list has one with that text.
    fontBox.setText (settings.selectedFont[n], juce::dontSendNotification);

    const int sizeClass = settings.fontSize[n];

    // For an unknown class the size box keeps what it showed, and the sample falls back to 13.5.
    if (const int position = XgetSizeClassPosition (sizeClass); position > 0)
    {
        sizeBox.setSelectedId (position, juce::dontSendNotification);
        sampleHeight = XgetSampleHeight (sizeClass);
    }
    else
    {
        sampleHeight = 13.5f;
    }

    xshowSample (settings.selectedFont[n], sampleHeight);
    // The boxes have just been loaded from the settings, so there is nothing to apply. This also
    // switches the button off again after an apply or a restore.
    applyFontButton.setEnabled (false);
    setSize (getWidth(), firstGroupTop + 270);
}

void XConsolePreferenceEditingScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    xPreferenceGroup (g, getWidth(), firstGroupTop, 55, 378);
    xPreferenceGroup (g, getWidth(), secondGroupTop, 165, 413);

    g.setColour (juce::Colours::black);
    // Drawn by the page, 2 outside the label's bounds, so the frame follows the sample wherever
    // resized() puts it.
    g.drawRoundedRectangle (sampleText.getBounds().toFloat().expanded (2.0f), 5.0f, 1.0f);
}

int XConsolePreferenceEditingScreen::XgetWantedWidth()
{
    // The lists stand left of a column of 100 wide buttons, 160 from the right.
    const int lists = juce::jmax (xPreferenceBoxWidth (fontBox), xPreferenceBoxWidth (sizeBox));
    // Mirrors resized(): with controlX 190 and lists 150 wide the page asks for 510, which puts
    // the buttons at 350 and leaves the lists exactly 150 after the gap of 10.
    return juce::jmax (controlX + lists + 10 + 160, controlX + xPreferenceBoxWidth (simplifyBox) + 60);
}

void XConsolePreferenceEditingScreen::resized()
{
    const int w = getWidth();
    const int buttonX = w - 160;
    const int listWidth = juce::jmax (0, buttonX - 10 - controlX);

    rowLabels[0]->setBounds (xPreferenceLabelX, firstGroupTop + 20, controlX - xPreferenceLabelX - 5, 20);
    simplifyBox.setBounds (controlX, firstGroupTop + 20, juce::jmax (0, w - controlX - 60), 20);

    const int fontY = secondGroupTop + 20;
    rowLabels[1]->setBounds (xPreferenceLabelX, fontY, controlX - xPreferenceLabelX - 5, 20);
    fontBox.setBounds (controlX, fontY, listWidth, 20);
    restoreDefaultButton.setBounds (buttonX, fontY - 2, 100, 24);

    rowLabels[2]->setBounds (xPreferenceLabelX, fontY + xPreferenceRowGap, controlX - xPreferenceLabelX - 5, 20);
    sizeBox.setBounds (controlX, fontY + xPreferenceRowGap, listWidth, 20);
    applyFontButton.setBounds (buttonX, fontY + 2 * xPreferenceRowGap - 2, 100, 24);

    // Starts one row below the size box and ends 20 short of the button column, so it stays clear
    // of the Apply button beside it.
    sampleText.setBounds (72, fontY + 2 * xPreferenceRowGap + 2, juce::jmax (0, buttonX - 92), 80);
}

void XConsolePreferenceEditingScreen::comboBoxChanged (juce::ComboBox* box)
{
    auto& settings = xPreferenceSettings();
    const int n = juce::jlimit (0, XLANGUAGE_COUNT - 1, settings.language);

    // The simplify choice is stored at once, unlike typeface and size, and has no effect on the
    // sample.
    if (box == &simplifyBox)
    {
        const int id = simplifyBox.getSelectedId();

        if (id >= 1 && id <= C_simpleEditCount)
            xPreferenceStore (settings.editingSimplifyCount, C_simpleEditGUINum[id - 1]);

        return;
    }

    const auto typeface = fontBox.getText();
    const int sizeClass = xchosenSizeClass();

    // Either difference is enough to enable the button, and going back to the stored pair disables
    // it again.
    applyFontButton.setEnabled (! (typeface == settings.selectedFont[n] && sizeClass == settings.fontSize[n]));
    // Previews the choice on this label only; neither the settings nor the look and feel change
    // until Apply.
    xshowSample (typeface, XgetSampleHeight (sizeClass));
    repaint();
}

void XConsolePreferenceEditingScreen::buttonClicked (juce::Button* button)
{
    auto& settings = xPreferenceSettings();
    const int n = juce::jlimit (0, XLANGUAGE_COUNT - 1, settings.language);
    auto* appLookAndFeel = xgetLookAndFeel();

    if (button == &applyFontButton)
    {
        const auto typeface = fontBox.getText();
        const int sizeClass = xchosenSizeClass();

        // Setting and look and feel change together or not at all: without a look and feel the
        // choice is not stored either. An empty name is never stored.
        if (appLookAndFeel != nullptr && typeface.isNotEmpty() && typeface != settings.selectedFont[n])
        {
            settings.selectedFont[n] = typeface;
            appLookAndFeel->XsetDefaultFontTypeFaceName (typeface);
            settings.settingsChanged = true;
        }

        // Checked apart from the typeface, so changing only one of them applies just that one. The
        // lower bound keeps the -1 for no choice out of the settings.
        if (sizeClass >= 0 && sizeClass != settings.fontSize[n] && appLookAndFeel != nullptr)
        {
            settings.fontSize[n] = sizeClass;
            appLookAndFeel->XapplyFontSizeClass (sizeClass);
            settings.settingsChanged = true;
        }

        // Reloading shows what was really stored, so a choice that was not taken over drops back
        // to the old value.
        XactivateScreen();
    }
    else if (button == &restoreDefaultButton)
    {
        if (appLookAndFeel == nullptr)
            return;

        // Here the look and feel chooses and the settings follow, the reverse of Apply. The result
        // is copied to the current language's entry only, and only when the call returns true.
        if (appLookAndFeel->XpickPerferredFonts())
        {
            settings.selectedFont[n] = appLookAndFeel->defaultTypefaceName;
            settings.fontSize[n] = appLookAndFeel->fontSizeClass;
            settings.settingsChanged = true;
        }

        XactivateScreen();
    }
}

//==============================================================================
const int XConsolePreferenceDebugScreen::C_debugLevelNum[C_debugLevelCount] = { 0, 1, 2, 3, 4 };
// The levels above equal their positions, and XactivateScreen relies on it by selecting level + 1
// without a lookup.
const int XConsolePreferenceDebugScreen::C_debugLevelName[C_debugLevelCount] = { 389, 390, 391, 392, 393 };

XConsolePreferenceDebugScreen::XConsolePreferenceDebugScreen()
{
    xPreferenceFill (levelBox, C_debugLevelName, C_debugLevelCount);
    XBaseDialog::XsetFieldColours (levelBox);
    levelBox.addListener (this);
    addAndMakeVisible (levelBox);

    for (int row : { 384, 385, 664, 712 })
        xPreferenceRowLabel (*this, rowLabels, xPreferenceLabel (row));

    logFileText.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    logFileText.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    addAndMakeVisible (logFileText);

    debugWarning.setText (xPreferenceLabel (713), juce::dontSendNotification);
    debugWarning.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    debugWarning.setColour (juce::Label::textColourId, juce::Colours::red);
    addAndMakeVisible (debugWarning);

    for (auto* box : { &logToFileBox, &dspDebugBox })
    {
        box->addListener (this);
        addAndMakeVisible (box);
    }

    // This font also wraps the text in xlayOutReleaseNotes, so a later change needs a new layout.
    releaseNotes.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    releaseNotes.setJustificationType (juce::Justification::topLeft);
    // The 5 left and right are the 10 that xlayOutReleaseNotes takes off the wrapping width.
    releaseNotes.setBorderSize ({ 5, 5, 5, 5 });
    releaseNotes.setColour (juce::Label::textColourId, juce::Colours::grey);
    releaseNotes.setColour (juce::Label::backgroundColourId, juce::Colours::lightgrey);
    releaseNotes.setText (XSystemSetting::C_swReleaseNote, juce::dontSendNotification);
    // The false leaves ownership with the page, as the label is a member and must not be deleted
    // by the view.
    releaseNotesScroll.setViewedComponent (&releaseNotes, false);
    addAndMakeVisible (releaseNotesScroll);

    controlX = xPreferenceControlLeft (rowLabels);
    setSize (500, 495);
}

XConsolePreferenceDebugScreen::~XConsolePreferenceDebugScreen()
{
    // Detaches the label before the members are destroyed, so the view no longer refers to it
    // whichever of the two goes first.
    releaseNotesScroll.setViewedComponent (nullptr, false);
}

void XConsolePreferenceDebugScreen::XactivateScreen()
{
    auto& settings = xPreferenceSettings();
    const int level = XLogger::C_CurrentLogLevel.load();

    // The notification arrives later, from the message loop; comboBoxChanged then finds the level
    // already in force and leaves it. A level outside 0 to 4 keeps the box's selection.
    if (level >= 0 && level < C_debugLevelCount)
        levelBox.setSelectedId (level + 1, juce::sendNotificationAsync);

    logFileText.setText (settings.dataFolder + "/" + XLogger::C_logFileName, juce::dontSendNotification);
    logToFileBox.setToggleState (settings.logToFile, juce::dontSendNotification);
    dspDebugBox.setToggleState (settings.logDSPDebug, juce::dontSendNotification);
    // Called directly because setSize runs resized() only when the size really changes.
    xlayOutReleaseNotes();
    setSize (getWidth(), firstGroupTop + 485);
}

// Gives the label the height its wrapped text needs, so the view around it can scroll to the end.
// JUCE labels do not grow with their text.
void XConsolePreferenceDebugScreen::xlayOutReleaseNotes()
{
    // The view is 140 narrower than the page and the label 20 narrower again, which leaves space
    // for the scroll bar. A page 556 wide gives a label of 396, with text wrapped at 386.
    const int width = juce::jmax (1, getWidth() - 160);
    juce::AttributedString text;
    text.append (releaseNotes.getText(), releaseNotes.getFont());
    juce::TextLayout layout;
    layout.createLayout (text, (float) (width - 10));
    // The extra 50 covers the label's top and bottom border and leaves some space below the last
    // line.
    releaseNotes.setSize (width, (int) std::ceil (layout.getHeight()) + 50);
}

void XConsolePreferenceDebugScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    // The 155 holds four rows and the warning line, which ends 140 below the group's top.
    xPreferenceGroup (g, getWidth(), firstGroupTop, 155, 379);
    xPreferenceGroup (g, getWidth(), secondGroupTop, 280, 740);
}

int XConsolePreferenceDebugScreen::XgetWantedWidth()
{
    // Measures the path built from the settings, since the label itself is empty until the page is
    // first loaded. It must be put together as in XactivateScreen.
    const auto logFile = xPreferenceSettings().dataFolder + "/" + XLogger::C_logFileName;
    const int control = juce::jmax (xPreferenceBoxWidth (levelBox), xPreferenceTextWidth (logFileText, logFile));
    return juce::jmax (controlX + control + 70, xPreferenceTextWidth (debugWarning) + 2 * xPreferenceLabelX);
}

void XConsolePreferenceDebugScreen::resized()
{
    const int w = getWidth();
    const int controlWidth = juce::jmax (0, w - controlX - 70);
    const auto rowY = [this] (int row) { return firstGroupTop + 20 + row * xPreferenceRowGap; };

    for (int row = 0; row < rowLabels.size(); ++row)
        rowLabels[row]->setBounds (xPreferenceLabelX, rowY (row), controlX - xPreferenceLabelX - 5, 20);

    levelBox.setBounds (controlX, rowY (0), controlWidth, 20);
    logFileText.setBounds (controlX, rowY (1), controlWidth, 20);
    logToFileBox.setBounds (controlX, rowY (2), 24, 20);
    dspDebugBox.setBounds (controlX, rowY (3), 24, 20);
    debugWarning.setBounds (55, rowY (4), w - 110, 20);
    releaseNotesScroll.setBounds (70, secondGroupTop + 20, juce::jmax (0, w - 140), 250);
    // A new page width changes where the notes wrap, so their height has to be worked out again.
    xlayOutReleaseNotes();
}

void XConsolePreferenceDebugScreen::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &levelBox)
        return;

    const int id = levelBox.getSelectedId();

    // The level goes straight to the logger and takes effect at once. It is not stored in the
    // settings here, so it does not raise settingsChanged, unlike the two check boxes.
    if (id >= 1 && id <= C_debugLevelCount && XLogger::C_CurrentLogLevel.load() != C_debugLevelNum[id - 1])
        XLogger::C_CurrentLogLevel = C_debugLevelNum[id - 1];
}

void XConsolePreferenceDebugScreen::buttonClicked (juce::Button* button)
{
    auto& settings = xPreferenceSettings();

    if (button == &logToFileBox)
        settings.logToFile = logToFileBox.getToggleState();
    else if (button == &dspDebugBox)
        settings.logDSPDebug = dspDebugBox.getToggleState();
    else
        return;

    // Reached only for the two known boxes, as the branch above returns for others.
    settings.settingsChanged = true;
}
