#include "XDefinitionLibraryManager.h"

#include <base/core/XLogger.h>

#include <iterator>

XDefinitionLibraryManager XDefinitionLibraryManager::C_Singleton;
const juce::Array<int> XDefinitionLibraryManager::C_emptyIntArray;
const char* const XDefinitionLibraryManager::C_userProtocolFileName = "CustomGenericProtocolConf.xml";

namespace
{
    using Slot = XDefinitionLibraryManager::XLibrarySlot;

    // Lookups by id and by name walk the libraries in this order; the Lua driver
    // library has its own lookups.
    const Slot searchOrder[] = {
        XDefinitionLibraryManager::XLIB_DSP,             XDefinitionLibraryManager::XLIB_PELMOR_DEVICE,
        XDefinitionLibraryManager::XLIB_OSTREVIN_DEVICE, XDefinitionLibraryManager::XLIB_SYSTEM_COMPONENT,
        XDefinitionLibraryManager::XLIB_CONTROL,         XDefinitionLibraryManager::XLIB_CONTROL_SECOND,
        XDefinitionLibraryManager::XLIB_CONTROL_THIRD,   XDefinitionLibraryManager::XLIB_CONTAINER,
        XDefinitionLibraryManager::XLIB_IO,              XDefinitionLibraryManager::XLIB_LINK,
        XDefinitionLibraryManager::XLIB_EDITOR,          XDefinitionLibraryManager::XLIB_MINI_PANEL,
        XDefinitionLibraryManager::XLIB_DEVICE_MODEL,    XDefinitionLibraryManager::XLIB_DEVICE_PROCESSOR,
        XDefinitionLibraryManager::XLIB_CTL,             XDefinitionLibraryManager::XLIB_AW_DSP,
        XDefinitionLibraryManager::XLIB_IO_BOARD,        XDefinitionLibraryManager::XLIB_GENERIC_PROTOCOL
    };
}

const XDefinitionLibraryManager::XLibraryResource XDefinitionLibraryManager::C_libraryResources[19] = {
    { XLIB_IO,               "KavrelIOConf_xml" },
    { XLIB_LINK,             "KavrelLinkConf_xml" },
    { XLIB_DEVICE_MODEL,     "KavrelDeviceModelComponentConf_xml" },
    { XLIB_DEVICE_PROCESSOR, "KavrelDeviceProcessorConf_xml" },
    { XLIB_IO_BOARD,         "KavrelIOBoardConf_xml" },
    { XLIB_CONTROL,          "KavrelControlComponentConf_xml" },
    { XLIB_CONTAINER,        "KavrelContainerConf_xml" },
    { XLIB_EDITOR,           "KavrelEditorConf_xml" },
    { XLIB_MINI_PANEL,       "KavrelMiniPanelConf_xml" },
    { XLIB_AW_DSP,           "KavrelAWDSPComponentConf_xml" },
    { XLIB_DSP,              "KavrelDSPComponentConf_xml" },
    { XLIB_CTL,              "KavrelCTLComponentConf_xml" },
    { XLIB_SYSTEM_COMPONENT, "KavrelSystemComponentConf_xml" },
    { XLIB_OSTREVIN_DEVICE,  "KavrelOstrevinDeviceComponentConf_xml" },
    { XLIB_PELMOR_DEVICE,    "KavrelPelmorDeviceComponentConf_xml" },
    { XLIB_PELMOR_DEVICE,    "Kavrel3rdPartyDeviceConf_xml" },
    { XLIB_CONTROL_SECOND,   "Kavrel3rdPartyControlComponentConf_xml" },
    { XLIB_CONTROL_THIRD,    "KavrelGenericControlComponentConf_xml" },
    { XLIB_GENERIC_PROTOCOL, "KavrelGenericProtocolConf_xml" }
};

//==============================================================================
XDefinitionLibraryManager::XDefinitionLibraryManager() = default;
XDefinitionLibraryManager::~XDefinitionLibraryManager() = default;

XObjectDefinitionLibrary* XDefinitionLibraryManager::XgetLibrary (XLibrarySlot slot) noexcept
{
    auto& m = C_Singleton;

    switch (slot)
    {
        case XLIB_IO:                   return &m.ioLibrary;
        case XLIB_LINK:                 return &m.linkLibrary;
        case XLIB_DEVICE_MODEL:         return &m.deviceModelLibrary;
        case XLIB_DEVICE_PROCESSOR:     return &m.deviceProcessorLibrary;
        case XLIB_IO_BOARD:             return &m.ioBoardLibrary;
        case XLIB_CONTROL:              return &m.controlLibrary;
        case XLIB_CONTAINER:            return &m.containerLibrary;
        case XLIB_EDITOR:               return &m.editorLibrary;
        case XLIB_MINI_PANEL:           return &m.miniPanelLibrary;
        case XLIB_AW_DSP:               return &m.awDSPLibrary;
        case XLIB_DSP:                  return &m.dspLibrary;
        case XLIB_CTL:                  return &m.ctlLibrary;
        case XLIB_SYSTEM_COMPONENT:     return &m.systemComponentLibrary;
        case XLIB_OSTREVIN_DEVICE:      return &m.ostrevinDeviceLibrary;
        case XLIB_PELMOR_DEVICE:        return &m.pelmorDeviceLibrary;
        case XLIB_CONTROL_SECOND:       return &m.thirdPartyControlLibrary;
        case XLIB_CONTROL_THIRD:        return &m.genericControlLibrary;
        case XLIB_GENERIC_PROTOCOL:     return &m.genericProtocolLibrary;
        case XLIB_LUA_DEVICE_DRIVER:    return &m.luaDeviceDriverLibrary;
        case XLIB_NUM_SLOTS:
        default:                        return nullptr;
    }
}

//==============================================================================
bool XDefinitionLibraryManager::XloadLibraries (juce::String& luaDriverErrorText)
{
    const bool allLoaded = XloadLibraryResources (C_libraryResources, (int) std::size (C_libraryResources));

    C_Singleton.genericProtocolLibrary.XloadLibraryConfigFile (C_userProtocolFileName);
    XreloadDeviceAndDriverFromConfigFile();
    XinstallCachedLuaDrivers (luaDriverErrorText);

    return allLoaded;
}

bool XDefinitionLibraryManager::XloadLibraryResources (const XLibraryResource* resources, int numResources)
{
    bool allLoaded = true;

    for (int i = 0; i < numResources && resources != nullptr; ++i)
    {
        auto* library = XgetLibrary (resources[i].slot);

        // The loader has logged the cause already; this line names the library.
        if (library == nullptr || ! library->XloadLibraryXML (resources[i].resourceName))
        {
            XLogger::Xlog (XLOG_ERROR, juce::String ("XDefinitionLibraryManager::XloadLibraryResources: Library not loaded: ")
                                           + juce::String (juce::CharPointer_UTF8 (resources[i].resourceName != nullptr
                                                                                       ? resources[i].resourceName : "")));
            allLoaded = false;
        }
    }

    return allLoaded;
}

void XDefinitionLibraryManager::XcleanupLibraries()
{
    for (int slot = 0; slot < XLIB_NUM_SLOTS; ++slot)
        XgetLibrary ((XLibrarySlot) slot)->XcleanupLibraries();
}

//==============================================================================
XObjectDefinition* XDefinitionLibraryManager::XgetDefinition (juce::uint32 id)
{
    for (auto slot : searchOrder)
        if (auto* definition = XgetLibrary (slot)->XgetDefinition (id))
            return definition;

    XLogger::Xlog (XLOG_WARNING, "XDefinitionLibraryManager->XgetDefinition: Definition ID not found: " + juce::String (id));
    return nullptr;
}

XObjectDefinition* XDefinitionLibraryManager::XgetDefinition (const juce::String& name)
{
    for (auto slot : searchOrder)
        if (auto* definition = XgetLibrary (slot)->XgetDefinition (name))
            return definition;

    XLogger::Xlog (XLOG_WARNING, "XDefinitionLibraryManager->XgetDefinition: Definition Name not found: " + name);
    return nullptr;
}

XDeviceModelDefinition* XDefinitionLibraryManager::XgetDeviceModelDefinition (juce::uint16 bootID)
{
    return C_Singleton.deviceModelLibrary.XgetDeviceModelDefinition (bootID);
}

juce::Array<int> XDefinitionLibraryManager::XgetDefinitionIDList (KavrelDefintionLibraryType kind)
{
    XObjectDefinitionLibrary* library = nullptr;

    switch (kind)
    {
        case KAVREL_DEF_LIB_CONTROL:            library = &C_Singleton.controlLibrary; break;
        case KAVREL_DEF_LIB_CONTAINER:          library = &C_Singleton.containerLibrary; break;
        case KAVREL_DEF_LIB_EDITOR:             library = &C_Singleton.editorLibrary; break;
        case KAVREL_DEF_LIB_MINI_PANEL:         library = &C_Singleton.miniPanelLibrary; break;
        case KAVREL_DEF_LIB_DSP:                library = &C_Singleton.dspLibrary; break;
        case KAVREL_DEF_LIB_CTL:                library = &C_Singleton.ctlLibrary; break;
        case KAVREL_DEF_LIB_SYSTEM_COMPONENT:   library = &C_Singleton.systemComponentLibrary; break;
        case KAVREL_DEF_LIB_OSTREVIN_DEVICE:    library = &C_Singleton.ostrevinDeviceLibrary; break;
        case KAVREL_DEF_LIB_PELMOR_DEVICE:      library = &C_Singleton.pelmorDeviceLibrary; break;
        case KAVREL_DEF_LIB_3RD_PARTY_CONTROL:  library = &C_Singleton.thirdPartyControlLibrary; break;
        case KAVREL_DEF_LIB_GENERIC_CONTROL:    library = &C_Singleton.genericControlLibrary; break;
        case KAVREL_DEF_LIB_GENERIC_PROTOCOL:   library = &C_Singleton.genericProtocolLibrary; break;
        default:                                break;
    }

    if (library == nullptr)
        return C_emptyIntArray;

    juce::Array<int> ids;

    for (auto id : library->XgetDefinitionIDList())
        ids.add ((int) id);

    return ids;
}
