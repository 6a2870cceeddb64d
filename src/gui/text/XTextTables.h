#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    What the three localised text tables (XLabelText, XLiteral, XTooltips) do
    together: switch language as one, and hand themselves to the foundation,
    which sits below them and reaches them only through its seams.
*/
class XTextTables
{
public:
    /** Installs the tables in the foundation:
        - XSystemSetting::C_textLanguageHook, so that every time the settings
          apply their language (the singleton's initialisation, the start-up
          after "Settings.xml" is read) all three tables switch to it;
        - XUtility::XsetMessageLookup, so that the foundation's own messages
          come from the message table in the current language.
        When the settings are already initialised their language is applied at
        once. Call on the message thread at start, before the settings are
        initialised; calling it again is harmless. */
    static void XinstallSeams();

    /** Sets the current language of all three tables to language (0 English ...
        6 Spanish). A value outside 0 to 6 is kept, and every lookup then reads
        English. Message thread, during start-up or the first-run language
        dialog. */
    static void XsetCurrentLanguage (int language) noexcept;

    /** The framework's translation table (juce::LocalisedStrings' text form)
        for language: its file chooser's texts from the label table. Empty
        for English and outside the columns, where the framework speaks its
        own English. XsetCurrentLanguage installs it. */
    static juce::String XgetFrameworkMappings (int language);

    /** The message row in the current language (English where that cell is
        empty); the empty text for a row outside the table. The lookup that
        XinstallSeams gives the foundation. Any thread. */
    static juce::String XlookupMessage (int row);

    /** The label row in the current language; empty outside the table. */
    static juce::String XlookupLabel (int row);

    /** For a text that a table of its own gives in English (an edition's
        menu title): label row row in the current language when english is
        that row's English text, else english as it is. */
    static juce::String XlocaliseLabelText (const juce::String& english, int row);

    /** The name of a language (0 English ... 6 Spanish) in that language
        itself, as a language box shows it whatever the interface speaks
        (label row 1154, read in the language's own column); the settings'
        English name outside the columns. Any thread. */
    static juce::String XgetLanguageOwnName (int language);

    /** The name of a region (0 All ... 7 Others) in the interface language,
        for the region boxes (label rows 1155 to 1161); the settings' name for
        "All" and outside the regions. Any thread. */
    static juce::String XgetRegionName (int region);

    /** The name of a kind of object as the palette and the property sheet's
        Type show it: the English description of its definition (a drawing
        element's "Rectangle", a page's "Web Page", the "Project") in the
        interface language; a name of no such kind (a module's, a device's)
        as it is. Any thread. */
    static juce::String XgetKindName (const juce::String& english);

    /** Converts every text of the three tables now, so that no later lookup
        pays for it. Each table converts on its first lookup anyway, once,
        and a lookup on another thread meanwhile waits for it. Any thread: the
        application runs it beside its start-up, off the message thread. */
    static void XbuildTables();

    XTextTables() = delete;
};
