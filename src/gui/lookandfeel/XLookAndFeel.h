#pragma once

#include <gui/twins/XDrawnText.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

//==============================================================================
/**
    The application-wide look and feel.

    It picks the user-interface typeface for the settings' language from a fixed
    candidate table, and from that pick a size class; the size class gives a
    scale factor and the six font heights below, which every panel, dialog and
    widget reads when it makes a font:

    @code
    label.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    @endcode

    Nothing notifies components when the sizes change; each component reads the
    statics when it makes a font. Only XapplyFontSizeClass writes them.

    Size classes (numbered out of size order; 4 and 5 lie between 0 and 1):

    | class | factor | shown as      |
    |-------|--------|---------------|
    | 0     | 1.3    | "Huge"        |
    | 1     | 1.0    | "Normal"      |
    | 2     | 0.9    | "Medium"      |
    | 3     | 0.8    | "Small"       |
    | 4     | 1.2    | "Extra Large" |
    | 5     | 1.1    | "Large"       |

    One object exists while the application runs; the settings singleton owns it
    (XSystemSetting::lookAndFeel) and the application makes it the default look
    and feel. Message thread only; the statics are plain globals with no lock.
*/
class XLookAndFeel : public juce::LookAndFeel_V3
{
public:
    //==============================================================================
    /** Takes the installed typeface names from juce::Font::findAllTypefaceNames()
        and picks the typeface for the settings' language; logs a warning when no
        candidate is installed (JUCE's default typeface and the unscaled sizes
        then stay in force). */
    XLookAndFeel();

    /** As the default constructor, but with the given list standing for the
        installed typefaces (tests inject one). */
    explicit XLookAndFeel (const juce::StringArray& installedTypefaces);

    ~XLookAndFeel() override;

    //==============================================================================
    /** Chooses the typeface and the size class of the settings' current language
        from the candidate table: the first candidate found in
        installedTypefaceNames (exact, case-sensitive match) becomes
        defaultTypefaceName and this object's default sans-serif typeface, and its
        size class is applied. False, with nothing changed, when none is
        installed. */
    bool XpickPerferredFonts();

    /** Makes an installed typeface the one in force, keeping the size class.
        False, silently and with nothing changed, when name is not installed
        (an empty name included). */
    bool XsetDefaultFontTypeFaceName (const juce::String& name);

    /** Makes sizeClass the one in force and recomputes the six sizes. A class
        outside 0 to 5 is stored but leaves the factor as it was. */
    void XapplyFontSizeClass (int sizeClass);

    //==============================================================================
    // Fonts JUCE asks for; all plain, with no typeface name of their own, so
    // they resolve to defaultTypefaceName once a pick or switch succeeded.

    /** min (0.6 * t, 15), t = buttonHeight * C_fontScaleFactor cut to a whole number. */
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    /** 17 * C_fontScaleFactor. */
    juce::Font getPopupMenuFont() override;

    /** The text's width in getMenuBarFont plus the bar's height; at least 40. */
    int getMenuBarItemWidth (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;

    /** A row of the file chooser, its time and size in the interface
        language (XgetFileTimeText, XgetFileSizeText) in place of the
        framework's English month and bytes. */
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File& file, const juce::String& filename,
                             juce::Image* icon, const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent&) override;

    /** A file's time as the file chooser shows it, in the date format of the
        interface language (label row 1198: "%d %b '%y %H:%M", the framework's
        own, in English; year, month and day in figures in Chinese). */
    static juce::String XgetFileTimeText (const juce::Time& time);

    /** The name, size and time of a file chooser row width x height, as
        drawFileBrowserRow draws them (rows over 450 px wide): in the
        framework's type and places, except that a size or time wider than
        the framework's tenth and fifth of the row (a Chinese date in
        figures) takes the room it needs from the column left of it rather
        than being squeezed or cut. */
    struct XFileRowTexts
    {
        XDrawnText name, size, time;
    };

    static XFileRowTexts XgetFileRowTexts (int width, int height, const juce::String& name, const juce::String& size,
                                           const juce::String& time);

    /** A file's size as the file chooser shows it: the framework's
        "1 byte", "12 bytes", "2.0 KB", "3.5 MB", "1.2 GB", with the byte
        named in the interface language (label rows 1205 and 1206: 1 字节);
        KB, MB and GB read alike in every language. */
    static juce::String XgetFileSizeText (juce::int64 bytes);

    /** Menu bar height * 0.7 * C_fontScaleFactor. */
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;

    /** Combo box height * 0.8 * C_fontScaleFactor, with no upper limit. */
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    /** The framework's typeface for font, drawing the characters it has no
        glyph for with fallbackTypefaceName (an XFallbackTypeface), so that a
        name in any script shows in every interface language. The typeface as
        it is when there is no fallback face or it is the fallback face itself.
        Any thread that makes a font. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    /** A message box as the framework draws it, but with its icon wholly
        inside the box and left of the text: the framework's icon reaches past
        the box's corner and under the first words. */
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;

    /** A button as the framework draws it, with the focus mark over it
        while it holds the keyboard (XdrawFocusMark): the framework's own
        buttons show nothing, so Return and the space bar press a button
        that the user cannot pick out. */
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** A tick box as the framework draws it, its caption whole
        (XtoggleCaption) and its focus frame drawn as the buttons' focus mark. */
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    /** The caption drawToggleButton draws beside the tick, in the button's
        coordinates: at the framework's size, or smaller down to three
        quarters of it, the tick with it, where that size would squeeze or
        cut it. */
    static XDrawnText XtoggleCaption (const juce::ToggleButton& button);

    /** The mark of the control that holds the keyboard: area tinted with
        C_focusMarkColour and a 3 px bar of it along the foot. */
    static void XdrawFocusMark (juce::Graphics& g, juce::Rectangle<float> area);

    /** A deep blue that stands apart from the grey buttons, the white and
        grey dialog backgrounds and the dark sheets alike. */
    static const juce::Colour C_focusMarkColour;

    /** The square a message box's icon takes: inside the box's icon column
        (the 80 pixels the box keeps left of its text), 10 pixels from its
        top and left edges. Empty for a box without an icon. */
    static juce::Rectangle<int> XgetAlertIconArea (const juce::AlertWindow& alert);

    /** The pixels a table header of headerHeight takes to draw title, in the
        bold face of half the header's height the framework draws titles in;
        the caller adds the insets it keeps. */
    static int XgetTableHeaderTitleWidth (int headerHeight, const juce::String& title);

    //==============================================================================
    /** The typefaces installed on the machine, taken once at construction and
        never refreshed; the preferences list them (item id = index + 1). */
    juce::StringArray installedTypefaceNames;

    /** The typeface in force; empty until a pick or a switch succeeds. */
    juce::String defaultTypefaceName;

    /** The size class in force; 1 at construction, may hold a value outside 0 to
        5 taken from the settings file. */
    int fontSizeClass = 1;

    /** The installed typeface that draws what the typeface in force has no
        glyph for: the first of C_fallbackFonts installed, taken once at
        construction; empty when none is. */
    juce::String fallbackTypefaceName;

    //==============================================================================
    /** The factor of the size class in force (1.0 before the first pick). */
    static float C_fontScaleFactor;

    static float C_fontSizeHuge;     ///< 30 * C_fontScaleFactor
    static float C_fontSizeTitle;    ///< 18 * C_fontScaleFactor
    static float C_fontSizeLarge;    ///< 15 * C_fontScaleFactor
    static float C_fontSizeMedium;   ///< 12 * C_fontScaleFactor
    static float C_fontSizeSmall;    ///< 11 * C_fontScaleFactor
    static float C_fontSizeTinny;    ///< 10 * C_fontScaleFactor

    /** The number of size classes with a factor of their own (0 to 5). */
    static constexpr int C_sizeClassCount = 6;

    /** The scale factor of each size class 0 to 5. */
    static const float C_sizeClassFactor[C_sizeClassCount];

    /** Candidate slots per language row. The first three are the desktop
        typefaces the application was designed with; the rest are free typefaces
        of the same kind that Linux systems ship, tried when none of those is
        there. An empty name is an unused slot. */
    static constexpr int C_candidateCount = 6;

    /** The candidate typefaces, one row per language index (0 English,
        1 Simplified Chinese, 2 Traditional Chinese, 3 German, 4 Italian,
        5 French, 6 Spanish), in order of preference. */
    static const juce::String C_preferredFonts[7][C_candidateCount];

    /** The size class that goes with each candidate. */
    static const int C_preferredFontSize[7][C_candidateCount];

    /** Typefaces with CJK and Latin glyphs, in order of preference, one of
        which draws the characters the typeface in force lacks. Only faces in
        files JUCE's font scanner reads (.ttf, .otf) can serve. */
    static const juce::StringArray C_fallbackFonts;

    /** The candidate row for a language index; an index outside 0 to 6 (a
        hand-edited settings file) reads the English row. */
    static int XgetCandidateRow (int language) noexcept;

    /** The slot of the first of candidates that installed lists (exact,
        case-sensitive match; empty slots are skipped), or -1 when none is. */
    static int XfindInstalledCandidate (const juce::String (&candidates)[C_candidateCount],
                                        const juce::StringArray& installed);

private:
    juce::CriticalSection fallbackLock;
    std::map<juce::String, juce::Typeface::Ptr> fallbackFaces;   // by style, under fallbackLock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XLookAndFeel)
};
