#pragma once

#include <base/core/KavrelTypes.h>

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Everything that differs between the eight editions of the program: texts,
    logo, help files and download locations, one row per KavrelOemID, plus the
    row of the edition that runs.

    The tables are built before main and never change; they are read without
    locks from any thread. C_CurrentOEM holds OEM_KAVREL from program load until
    the application's start-up sets OEM_ORVANE, before any other thread exists;
    it takes no other value, so lookups need no range check.

    Readers index the tables with C_CurrentOEM, and the help tables also with the
    current language (the column order of XSystemSetting::C_languageName), except
    for the firmware, design-template and Lua-driver list locations, which always
    come from row 0 whatever the edition.
*/
class XOem
{
public:
    XOem() = delete;

    //==============================================================================
    /** The edition code of the current edition ("Kavrel", "Orvane"...). */
    static const juce::String& XgetEditionCode() noexcept;

    /** The product name shown in the about box and start-up dialog. */
    static const juce::String& XgetProductName() noexcept;

    /** Two newlines followed by the copyright holder and year. */
    static const juce::String& XgetCopyright() noexcept;

    /** The embedded logo resource name; empty when the edition has no logo. */
    static const juce::String& XgetImageName() noexcept;

    /** Path of the main help document, relative to the data folder. */
    static const juce::String& XgetHelpFileLocalName (int language) noexcept;

    /** Path of the Ostrevin-family help document, relative to the data folder. */
    static const juce::String& XgetOstrevinHelpFileLocalName (int language) noexcept;

    /** Where the current edition's help archive is downloaded from. */
    static const juce::URL& XgetHelpURLZIPName (int language) noexcept;

    /** The software version list of the current edition. */
    static const juce::URL& XgetVersionCheckURL() noexcept;

    /** The firmware version list: always row 0's, whatever the edition. */
    static const juce::URL& XgetFirmwareListURL() noexcept;

    /** The design-template list: always row 0's, whatever the edition. */
    static const juce::URL& XgetTemplateListURL() noexcept;

    /** The Lua driver list: always row 0's, whatever the edition. */
    static const juce::URL& XgetLuaDriverListURL() noexcept;

    //==============================================================================
    static KavrelOemID C_CurrentOEM;

    static const juce::String C_oemName[XOEM_COUNT];                  ///< edition code
    static const juce::String C_oemLabel[2][XOEM_COUNT];              ///< [0] USB-recovery menu title, [1] system-update menu title
    static const juce::String C_oemLiteral[2][XOEM_COUNT];            ///< [0] copyright line, [1] product name
    static const juce::String C_oemImageName[XOEM_COUNT];             ///< logo resource, empty for none
    static const juce::URL C_oemHelpURLZIPName[XOEM_COUNT][XLANGUAGE_COUNT];
    static const juce::String C_oemHelpFileLocalName[XOEM_COUNT][XLANGUAGE_COUNT];
    static const juce::String C_oemOstrevinHelpFileLocalName[XOEM_COUNT][XLANGUAGE_COUNT];
    static const juce::URL C_oemConsoleVersionCheckURL[XOEM_COUNT];    ///< empty in rows 1 to 6
    static const juce::URL C_oemConsoleFirmwareDetailURL[XOEM_COUNT];  ///< empty in rows 1 to 6
    static const juce::URL C_oemConsoleTemplateDetailURL[XOEM_COUNT];  ///< empty in rows 1 to 6
    static const juce::URL C_oemConsoleLuaDriverDetailURL[XOEM_COUNT]; ///< empty in rows 1 to 6

    /** The download host's base address: scheme, host and optional port, no
        trailing slash; "https://download.kavrel.com" unless changed. Every
        table location on the download host is fetched from this base instead
        (XonDownloadHost), so moving the host, or pointing tests at a loopback
        server, is this one setting. Change it only while no download runs. */
    static juce::String C_downloadHostBase;

    /** entry with its scheme, host and port replaced by C_downloadHostBase,
        path and query kept, when entry names the download host; any other
        location unchanged. Any thread. */
    static juce::URL XonDownloadHost (const juce::URL& entry);
};
