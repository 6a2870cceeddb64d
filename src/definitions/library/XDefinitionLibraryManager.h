#pragma once

#include "XObjectDefinitionLibrary.h"
#include <definitions/components/XIODefinitionLibrary.h>
#include <definitions/components/XLinkDefinitionLibrary.h>
#include <definitions/devices/XDeviceModelDefinitionLibrary.h>
#include <definitions/devices/XDeviceProcessorDefinitionLibrary.h>
#include <definitions/devices/XIOBoardDefinition.h>
#include <definitions/components/XControlDefinitionLibrary.h>
#include <definitions/components/XEditorDefinitionLibrary.h>
#include <definitions/devices/XMiniPanelDefinitionLibrary.h>
#include <definitions/modules/XAWDSPModuleDefinition.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <definitions/devices/XSystemComponentDefinition.h>
#include <definitions/devices/XOstrevinDeviceDefinitionLibrary.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/thirdparty/XGenericProtocolDefinition.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <definitions/thirdparty/XLuaDriverStore.h>

//==============================================================================
/** The library kinds whose id lists XDefinitionLibraryManager::XgetDefinitionIDList
    hands out; the other libraries have no kind. */
enum KavrelDefintionLibraryType : int
{
    KAVREL_DEF_LIB_CONTROL              = 5,
    KAVREL_DEF_LIB_CONTAINER            = 6,
    KAVREL_DEF_LIB_EDITOR               = 7,
    KAVREL_DEF_LIB_MINI_PANEL           = 8,
    KAVREL_DEF_LIB_DSP                  = 9,
    KAVREL_DEF_LIB_CTL                  = 10,
    KAVREL_DEF_LIB_SYSTEM_COMPONENT     = 11,
    KAVREL_DEF_LIB_OSTREVIN_DEVICE      = 12,
    KAVREL_DEF_LIB_PELMOR_DEVICE        = 13,
    KAVREL_DEF_LIB_3RD_PARTY_CONTROL    = 14,
    KAVREL_DEF_LIB_GENERIC_CONTROL      = 15,
    KAVREL_DEF_LIB_GENERIC_PROTOCOL     = 16
};

//==============================================================================
/**
    The catalogue of every object kind: one process-wide object, C_Singleton,
    that owns the 19 definition libraries, with static functions that load them
    at start-up, look definitions up across them and free them at shut-down.

    The libraries are public members in a fixed declaration order (the order of
    XLibrarySlot); the rest of the system reaches them directly or by slot:
    @code
    auto* model = XDefinitionLibraryManager::XgetDeviceModelDefinition (bootID);
    auto ids = XDefinitionLibraryManager::XgetDefinitionIDList (KAVREL_DEF_LIB_DSP);
    XDefinitionLibraryManager::C_Singleton.dspLibrary.XgetDefinition (id);
    @endcode

    Threads: loaded and cleaned up on the message thread; lookups read without
    locks. The Lua driver operations also run on the version checker's thread
    (see there).
*/
class XDefinitionLibraryManager
{
public:
    /** The library instances, in declaration order. */
    enum XLibrarySlot : int
    {
        XLIB_IO = 0,
        XLIB_LINK,
        XLIB_DEVICE_MODEL,
        XLIB_DEVICE_PROCESSOR,
        XLIB_IO_BOARD,
        XLIB_CONTROL,
        XLIB_CONTAINER,
        XLIB_EDITOR,
        XLIB_MINI_PANEL,
        XLIB_AW_DSP,
        XLIB_DSP,
        XLIB_CTL,
        XLIB_SYSTEM_COMPONENT,
        XLIB_OSTREVIN_DEVICE,
        XLIB_PELMOR_DEVICE,
        XLIB_CONTROL_SECOND,        ///< third-party controls
        XLIB_CONTROL_THIRD,         ///< generic controls
        XLIB_GENERIC_PROTOCOL,
        XLIB_LUA_DEVICE_DRIVER,
        XLIB_NUM_SLOTS
    };

    XDefinitionLibraryManager();

    /** Destroys the libraries in reverse declaration order, each deleting the
        definitions it still holds. */
    ~XDefinitionLibraryManager();

    XDefinitionLibraryManager (const XDefinitionLibraryManager&) = delete;
    XDefinitionLibraryManager& operator= (const XDefinitionLibraryManager&) = delete;

    //==============================================================================
    // The 19 libraries, in this declaration order (= XLibrarySlot).
    XIODefinitionLibrary ioLibrary;
    XLinkDefinitionLibrary linkLibrary;
    XDeviceModelDefinitionLibrary deviceModelLibrary;
    XDeviceProcessorDefinitionLibrary deviceProcessorLibrary;
    XIOBoardDefinitionLibrary ioBoardLibrary;
    XControlDefinitionLibrary controlLibrary;
    XContainerDefinitionLibrary containerLibrary;
    XEditorDefinitionLibrary editorLibrary;
    XMiniPanelDefinitionLibrary miniPanelLibrary;
    XAWDSPDefinitionLibrary awDSPLibrary;
    XDSPDefinitionLibrary dspLibrary;
    XCTLDefinitionLibrary ctlLibrary;
    XSystemComponentDefinitionLibrary systemComponentLibrary;
    XOstrevinDeviceDefinitionLibrary ostrevinDeviceLibrary;
    XPelmorDeviceDefinitionLibrary pelmorDeviceLibrary;        ///< main family, third-party and Lua-driven devices
    XControlDefinitionLibrary thirdPartyControlLibrary;
    XControlDefinitionLibrary genericControlLibrary;
    XGenericProtocolDefinitionLibrary genericProtocolLibrary;
    XLuaDeviceDriverDefinitionLibrary luaDeviceDriverLibrary;

    /** The one instance, built during static initialisation with every library
        empty and destroyed at process exit. */
    static XDefinitionLibraryManager C_Singleton;

    /** The answer of XgetDefinitionIDList for a kind that has no list. */
    static const juce::Array<int> C_emptyIntArray;

    /** The user's generic-protocol file read after the embedded libraries. */
    static const char* const C_userProtocolFileName;   ///< "CustomGenericProtocolConf.xml"

    //==============================================================================
    /** The library in slot, or null for a slot out of range. */
    static XObjectDefinitionLibrary* XgetLibrary (XLibrarySlot slot) noexcept;

    //==============================================================================
    /** One embedded library document and the library it goes into. */
    struct XLibraryResource
    {
        XLibrarySlot slot;
        const char* resourceName;
    };

    /** The 19 documents of the start-up load, in order; the main-family device
        library takes two (its own, then "Kavrel3rdPartyDeviceConf_xml"). */
    static const XLibraryResource C_libraryResources[19];

    /** The start-up load: XloadLibraryResources of C_libraryResources, then the
        user's generic-protocol file (XloadLibraryConfigFile of
        C_userProtocolFileName on the generic-protocol library), the official Lua
        driver list (XreloadDeviceAndDriverFromConfigFile) and the cached Lua
        drivers (XinstallCachedLuaDrivers, whose lines for the user are appended
        to luaDriverErrorText). The user file and the drivers are read even when
        a document failed.
        @returns true when all 19 documents loaded.
        Message thread, once, before any lookup. */
    static bool XloadLibraries (juce::String& luaDriverErrorText);

    /** Loads each document of resources into its library through
        XloadLibraryXML, in order. A document that does not load is logged at
        ERROR with its name and the ones after it still load (a single broken
        file must not leave the rest of the catalogue empty).
        @returns true when every document loaded. Message thread. */
    static bool XloadLibraryResources (const XLibraryResource* resources, int numResources);

    /** Shut-down: XcleanupLibraries of every library in declaration order, each
        class's own version. Message thread. */
    static void XcleanupLibraries();

    //==============================================================================
    /** The first definition with this id in the order DSP, main-family device,
        second-family device, system component, control, third-party control,
        generic control, container, IO, link, editor, mini panel, device model,
        device processor, control logic, Audio Weaver, IO board, generic protocol.
        The Lua driver library and removed definitions are not searched. Null
        with a WARNING line when none holds it. */
    static XObjectDefinition* XgetDefinition (juce::uint32 id);

    /** The same search by name hash; null with a WARNING line when none holds it. */
    static XObjectDefinition* XgetDefinition (const juce::String& name);

    /** The device model held under bootID by the device model library, or null;
        logs nothing. */
    static XDeviceModelDefinition* XgetDeviceModelDefinition (juce::uint16 bootID);

    /** The ids held by the library of that kind, in the library's map order
        (unsorted); a copy of C_emptyIntArray for any other kind. */
    static juce::Array<int> XgetDefinitionIDList (KavrelDefintionLibraryType kind);

    //==============================================================================
    // The Lua driver store (XLuaDriverStore) on luaDeviceDriverLibrary and
    // pelmorDeviceLibrary. Every function changes or reads the libraries on the
    // message thread, except XparseOfficialLuaDriverList.

    /** Reads the official Lua driver list ("LuaOfficalDriver.xml" in the data
        folder) into the Lua driver and main-family device libraries:
        XinstallOfficialLuaDriverList (XparseOfficialLuaDriverList()). Message
        thread (start-up). */
    static void XreloadDeviceAndDriverFromConfigFile();

    /** The first half of a reload made off the message thread (the version
        checker after a new list arrived): reads and parses the list file into a
        result that shares nothing with the libraries. Any thread. */
    static XLuaOfficialDriverList XparseOfficialLuaDriverList();

    /** The second half: installs a parsed list into the libraries and its
        version into the settings. Message thread. */
    static void XinstallOfficialLuaDriverList (const XLuaOfficialDriverList& list);

    /** The start-up steps after the official list: reinstalls every driver with
        a cached file, then every installed custom driver (driver and device),
        raising XLuaDeviceDriverDefinition::C_maxCustomDriverID. One line per
        failed driver is appended to errorText for the user. Message thread. */
    static void XinstallCachedLuaDrivers (juce::String& errorText);

    /** Reinstalls one driver and its device from its cached file; see
        XLuaDriverStore::XreInstallSpecificLuaDriverDefinition. Message thread. */
    static bool XreInstallSpecificLuaDriverDefinition (juce::uint32 id, juce::String& errorText);

    /** The driver held under id in the Lua driver library, or null logged at WARNING. */
    static XLuaDeviceDriverDefinition* XgetLuaDeviceDriverDefinition (juce::uint32 id);

    /** The id of the custom driver with this signature that is held and not
        removed, else 0 (also for an empty signature). */
    static juce::uint32 XsearchLuaDefinitionIDWithSignature (const juce::String& signature);

    /** Fills ids (emptied first) with the official drivers that have no cached file. */
    static void XgetListOfAllNonCachedOfficialLuaDriverID (juce::Array<juce::uint32>& ids);

    /** Marks the driver and its device removed; both stay registered. */
    static void XremoveLuaDeviceAndDriverID (juce::uint32 id);

    /** text, or the first variant of it no driver uses as name (description). */
    static juce::String XgenerateLuaDriverName (const juce::String& text);
    static juce::String XgenerateLuaDriverDescription (const juce::String& text);

    //==============================================================================
    /** Starts an exported protocol library: the common header of XML_TYPE 4,
        then "\n<LIBRARY>\n". A failed write is logged at ERROR. The stream stays
        the caller's. */
    static void XexportGenericProtocolXMLHeader (juce::OutputStream* stream);

    /** Ends it: "\n</LIBRARY>\n", then the common footer. A failed write is
        logged at ERROR (no footer after a failed end tag). */
    static void XexportGenericProtocolXMLFooter (juce::OutputStream* stream);
};
