#pragma once

#include <gui/windows/XScrollWindow.h>

#include <juce_gui_basics/juce_gui_basics.h>

class XSystemSetting;
class XLookAndFeel;

//==============================================================================
/**
    The "General" page of the preferences: region, language, version, data
    folder, the four notices and the advanced management, and the device
    offline and polling intervals.

    Each control changes the settings in memory at once and sets their
    unsaved-changes mark (settingsChanged) when the value differs; the
    dialog's "Done" writes the file. Message thread only.
*/
class XConsolePreferenceGeneralScreen : public juce::Component,
                                        public juce::ComboBox::Listener,
                                        public juce::Button::Listener
{
public:
    XConsolePreferenceGeneralScreen();
    ~XConsolePreferenceGeneralScreen() override;

    /** The width that shows every label, value and list whole. */
    int XgetWantedWidth();

    /** Loads the page from the settings; sends no change notification. */
    void XactivateScreen();

    static constexpr int C_offlineCount = 3;
    static const int C_offlineToranceTime[C_offlineCount];     ///< seconds
    static const int C_offlineToranceName[C_offlineCount];     ///< label rows
    static constexpr int C_syncCount = 7;
    static const int C_3rdPartySyncTime[C_syncCount];          ///< seconds; 0 disables
    static const int C_3rdPartySyncName[C_syncCount];          ///< label rows

    /** The fixed text of the advanced management's tick box. */
    static const char* const C_advanceManagementText;          ///< "Advance Management"

    int firstGroupTop = 10, secondGroupTop = 275;
    int controlX = 190;     ///< the left of the controls, right of the widest label

    juce::ComboBox regionBox, languageBox, offlineBox, pollingBox;
    juce::Label versionText, dataFolderText, danteNotice, restartNotice;
    juce::ToggleButton skipDanteBox, displayStartupBox, advanceManagementBox, newVersionBox;
    juce::OwnedArray<juce::Label> rowLabels;

    void paint (juce::Graphics&) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XConsolePreferenceGeneralScreen)
};

//==============================================================================
/**
    The "Look & Feel" page: the simplified drawing of moved objects, and the
    typeface and size class of the current language, which take effect on
    "Apply Font" or "Restore Default". Message thread only.
*/
class XConsolePreferenceEditingScreen : public juce::Component,
                                        public juce::ComboBox::Listener,
                                        public juce::Button::Listener
{
public:
    XConsolePreferenceEditingScreen();
    ~XConsolePreferenceEditingScreen() override;

    /** The width that shows every label, value and list whole. */
    int XgetWantedWidth();

    /** Loads the page from the settings; "Apply Font" ends disabled. */
    void XactivateScreen();

    static constexpr int C_simpleEditCount = 3;
    static const int C_simpleEditGUINum[C_simpleEditCount];    ///< 5, 10, 0 objects
    static const int C_simpleEditGUIName[C_simpleEditCount];   ///< label rows
    static constexpr int C_fontSizeCount = 6;
    static const int C_fontSizeNum[C_fontSizeCount];           ///< size class per list position
    static const int C_fontSizeName[C_fontSizeCount];          ///< label rows

    /** The list position (from 1) of a size class 0 to 5; 0 for another. */
    static int XgetSizeClassPosition (int sizeClass) noexcept;

    /** The sample height of a size class: 15 times its factor; 13.5 for a
        class outside 0 to 5. */
    static float XgetSampleHeight (int sizeClass) noexcept;

    int firstGroupTop = 10, secondGroupTop = 75;
    int controlX = 190;     ///< the left of the controls, right of the widest label
    float sampleHeight = 13.5f;

    juce::ComboBox simplifyBox, fontBox, sizeBox;
    juce::TextButton restoreDefaultButton, applyFontButton;
    juce::Label sampleText;
    juce::OwnedArray<juce::Label> rowLabels;

    void paint (juce::Graphics&) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

private:
    XLookAndFeel* xgetLookAndFeel() const;
    int xchosenSizeClass() const;
    void xshowSample (const juce::String& typeface, float height);

    JUCE_DECLARE_NON_COPYABLE (XConsolePreferenceEditingScreen)
};

//==============================================================================
/**
    The "Debug Info" page: the log level (for this run only), the log file,
    logging to the file, DSP debug data, and the release notes of the
    running version. Message thread only.
*/
class XConsolePreferenceDebugScreen : public juce::Component,
                                      public juce::ComboBox::Listener,
                                      public juce::Button::Listener
{
public:
    XConsolePreferenceDebugScreen();
    ~XConsolePreferenceDebugScreen() override;

    /** The width that shows every label, value and list whole. */
    int XgetWantedWidth();

    /** Loads the page from the settings and the logger. */
    void XactivateScreen();

    static constexpr int C_debugLevelCount = 5;
    static const int C_debugLevelNum[C_debugLevelCount];       ///< XLogLevel 0 to 4
    static const int C_debugLevelName[C_debugLevelCount];      ///< label rows

    int firstGroupTop = 10, secondGroupTop = 175;
    int controlX = 190;     ///< the left of the controls, right of the widest label

    juce::ComboBox levelBox;
    juce::Label logFileText, debugWarning, releaseNotes;
    juce::ToggleButton logToFileBox, dspDebugBox;
    XScrollWindow releaseNotesScroll;
    juce::OwnedArray<juce::Label> rowLabels;

    void paint (juce::Graphics&) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

private:
    void xlayOutReleaseNotes();

    JUCE_DECLARE_NON_COPYABLE (XConsolePreferenceDebugScreen)
};
