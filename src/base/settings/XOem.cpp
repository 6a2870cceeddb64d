#include "XOem.h"

namespace
{
    // Both hosts are named once here so that moving a service is a single edit.
    constexpr const char* downloadHost = "download.kavrel.com";
    constexpr const char* grayspringDocsHost = "docs.grayspring-audio.com";

    // The scheme belongs to the location, not to the host: the help archive is
    // fetched over plain HTTP while the lists on the same host use HTTPS.
    juce::URL helpArchive (const char* host, const char* path)
    {
        return juce::URL (juce::String ("http://") + host + path);
    }

    juce::URL downloadList (const char* path)
    {
        return juce::URL (juce::String ("https://") + downloadHost + path);
    }

    juce::URL kavrelHelpArchive()      { return helpArchive (downloadHost, "/designer/KavrelDesignerHelp/PelmorHelp.zip"); }
    juce::URL grayspringHelpArchive()  { return helpArchive (grayspringDocsHost, "/f/5009/grayspring-designer-user-guide.zip"); }

    constexpr const char* ostrevinFamily = "Ostrevin / Garvo / Hesk";
    constexpr const char* deviceRecovery = "Device USB Firmware Recovery";
    constexpr const char* systemUpdate   = "Pelmor System (BIOS) Update";
    constexpr const char* kavrelLogo     = "LogoWhiteOnBlack_png";

    constexpr const char* firmwareList   = "/designer/Software/FirmwareVersion.xml";
    constexpr const char* templateList   = "/designer/Software/DSPTemplateList.xml";
    constexpr const char* luaDriverList  = "/designer/Software/LuaOfficalDriver.xml";
}

// Every help-table row carries the same entry in each language column.
static_assert (XLANGUAGE_COUNT == 7, "the help rows below spell out one entry per language");
#define XOEM_ALL_LANGUAGES(entry) { entry, entry, entry, entry, entry, entry, entry }

//==============================================================================
KavrelOemID XOem::C_CurrentOEM = OEM_KAVREL;

const juce::String XOem::C_oemName[XOEM_COUNT] =
{
    "Kavrel", "Murek", "Tessaly", "Movri", "Calnor", "Dunmere", "Pravik", "Orvane"
};

const juce::String XOem::C_oemLabel[2][XOEM_COUNT] =
{
    { ostrevinFamily, "Grayspring Device USB Firmware Recovery", deviceRecovery, deviceRecovery,
      deviceRecovery, deviceRecovery, deviceRecovery, ostrevinFamily },
    { systemUpdate, systemUpdate, systemUpdate, systemUpdate,
      systemUpdate, systemUpdate, systemUpdate, systemUpdate }
};

const juce::String XOem::C_oemLiteral[2][XOEM_COUNT] =
{
    {
        "\n\nCopyright (c) 2024 Kavrel Audio Technology Ltd. All rights reserved.",
        "\n\nCopyright (c) 2024 Murek Pro Audio Group. All rights reserved.",
        "\n\nCopyright (c) 2024 Tessaly Sound Systems Ltd. All rights reserved.",
        "\n\nCopyright (c) 2024 Movri Elettroacustica S.r.l. All rights reserved.",
        "\n\nCopyright (c) 2024 Calnor Acoustics Inc. All rights reserved.",
        "\n\nCopyright (c) 2024 Dunmere Audio Pty Ltd. All rights reserved.",
        "\n\nCopyright (c) 2024 Pravik Audiotechnik GmbH. All rights reserved.",
        "\n\nCopyright (c) 2024 Kavrel Audio Technology Ltd. All rights reserved."
    },
    {
        "Kavrel Designer", "Grayspring Designer II", "Vorlix", "Brendo Designer",
        "Nimbre Designer", "Zelconsole", "Pravik Console", "Kavrel Designer (China)"
    }
};

const juce::String XOem::C_oemImageName[XOEM_COUNT] =
{
    kavrelLogo, "MurekLogo_png", {}, {}, {}, {}, {}, kavrelLogo
};

const juce::URL XOem::C_oemHelpURLZIPName[XOEM_COUNT][XLANGUAGE_COUNT] =
{
    XOEM_ALL_LANGUAGES (kavrelHelpArchive()),
    XOEM_ALL_LANGUAGES (grayspringHelpArchive()),
    XOEM_ALL_LANGUAGES (kavrelHelpArchive()),
    XOEM_ALL_LANGUAGES (kavrelHelpArchive()),
    XOEM_ALL_LANGUAGES (kavrelHelpArchive()),
    XOEM_ALL_LANGUAGES (kavrelHelpArchive()),
    XOEM_ALL_LANGUAGES (kavrelHelpArchive()),
    XOEM_ALL_LANGUAGES (kavrelHelpArchive())
};

const juce::String XOem::C_oemHelpFileLocalName[XOEM_COUNT][XLANGUAGE_COUNT] =
{
    XOEM_ALL_LANGUAGES ("PelmorHelp/PelmorHelp.pdf"),
    XOEM_ALL_LANGUAGES ("grayspring-designer-user-guide.pdf"),
    XOEM_ALL_LANGUAGES ("PelmorHelp.pdf"),
    XOEM_ALL_LANGUAGES ("PelmorHelp.pdf"),
    XOEM_ALL_LANGUAGES ("PelmorHelp.pdf"),
    XOEM_ALL_LANGUAGES ("PelmorHelp.pdf"),
    XOEM_ALL_LANGUAGES ("PelmorHelp.pdf"),
    XOEM_ALL_LANGUAGES ("PelmorHelp/PelmorHelp.pdf")
};

const juce::String XOem::C_oemOstrevinHelpFileLocalName[XOEM_COUNT][XLANGUAGE_COUNT] =
{
    XOEM_ALL_LANGUAGES ("PelmorHelp/OstrevinHelp.pdf"),
    XOEM_ALL_LANGUAGES ("OstrevinHelp.pdf"),
    XOEM_ALL_LANGUAGES ("OstrevinHelp.pdf"),
    XOEM_ALL_LANGUAGES ("OstrevinHelp.pdf"),
    XOEM_ALL_LANGUAGES ("OstrevinHelp.pdf"),
    XOEM_ALL_LANGUAGES ("OstrevinHelp.pdf"),
    XOEM_ALL_LANGUAGES ("OstrevinHelp.pdf"),
    XOEM_ALL_LANGUAGES ("PelmorHelp/OstrevinHelp.pdf")
};

#undef XOEM_ALL_LANGUAGES

const juce::URL XOem::C_oemConsoleVersionCheckURL[XOEM_COUNT] =
{
    downloadList ("/designer/Software/KavrelDesignerVersion.xml"),
    {}, {}, {}, {}, {}, {},
    downloadList ("/designer/Software/KavrelDesignerChinaVersion.xml")
};

const juce::URL XOem::C_oemConsoleFirmwareDetailURL[XOEM_COUNT] =
{
    downloadList (firmwareList), {}, {}, {}, {}, {}, {}, downloadList (firmwareList)
};

const juce::URL XOem::C_oemConsoleTemplateDetailURL[XOEM_COUNT] =
{
    downloadList (templateList), {}, {}, {}, {}, {}, {}, downloadList (templateList)
};

const juce::URL XOem::C_oemConsoleLuaDriverDetailURL[XOEM_COUNT] =
{
    downloadList (luaDriverList), {}, {}, {}, {}, {}, {}, downloadList (luaDriverList)
};

//==============================================================================
const juce::String& XOem::XgetEditionCode() noexcept   { return C_oemName[C_CurrentOEM]; }
const juce::String& XOem::XgetProductName() noexcept   { return C_oemLiteral[1][C_CurrentOEM]; }
const juce::String& XOem::XgetCopyright() noexcept     { return C_oemLiteral[0][C_CurrentOEM]; }
const juce::String& XOem::XgetImageName() noexcept     { return C_oemImageName[C_CurrentOEM]; }

const juce::String& XOem::XgetHelpFileLocalName (int language) noexcept
{
    jassert (juce::isPositiveAndBelow (language, XLANGUAGE_COUNT));
    return C_oemHelpFileLocalName[C_CurrentOEM][language];
}

const juce::String& XOem::XgetOstrevinHelpFileLocalName (int language) noexcept
{
    jassert (juce::isPositiveAndBelow (language, XLANGUAGE_COUNT));
    return C_oemOstrevinHelpFileLocalName[C_CurrentOEM][language];
}

const juce::URL& XOem::XgetHelpURLZIPName (int language) noexcept
{
    jassert (juce::isPositiveAndBelow (language, XLANGUAGE_COUNT));
    return C_oemHelpURLZIPName[C_CurrentOEM][language];
}

const juce::URL& XOem::XgetVersionCheckURL() noexcept   { return C_oemConsoleVersionCheckURL[C_CurrentOEM]; }

// Rows 0 and 7 share these lists, and the other rows have none of their own.
const juce::URL& XOem::XgetFirmwareListURL() noexcept   { return C_oemConsoleFirmwareDetailURL[OEM_KAVREL]; }
const juce::URL& XOem::XgetTemplateListURL() noexcept   { return C_oemConsoleTemplateDetailURL[OEM_KAVREL]; }
const juce::URL& XOem::XgetLuaDriverListURL() noexcept  { return C_oemConsoleLuaDriverDetailURL[OEM_KAVREL]; }

juce::String XOem::C_downloadHostBase = juce::String ("https://") + downloadHost;

juce::URL XOem::XonDownloadHost (const juce::URL& entry)
{
    if (entry.getDomain() != downloadHost)
        return entry;

    auto path = entry.getSubPath (true);
    return juce::URL (C_downloadHostBase + (path.startsWithChar ('/') ? path : "/" + path));
}
