#pragma once

#include "XLuaDeviceDriverDefinition.h"

class XPelmorDeviceDefinitionLibrary;

//==============================================================================
/**
    The official driver list as read from "LuaOfficalDriver.xml", not yet
    installed: the DRIVER_FILE_VERSION of each "LUA_DRIVER_LIST" and copies of
    its "DEFINITION" elements with a non-zero ID, in document order.

    Made by XLuaDriverStore::XparseOfficialDriverList on any thread and handed
    to the message thread, which installs it; it shares nothing with the
    libraries.
*/
struct XLuaOfficialDriverList
{
    /** True when the file was found and parsed. */
    bool valid = false;

    /** One version text per list element, in order (empty when absent). */
    juce::StringArray listVersions;

    /** The driver elements to install, each a driver and its device. */
    juce::OwnedArray<juce::XmlElement> definitions;
};

//==============================================================================
/**
    The Lua driver store: the official driver list, the driver cache and the
    operations on the drivers and the devices they drive.

    Each driver is held twice under one id: as an XLuaDeviceDriverDefinition
    in the Lua driver library and as an XPelmorDeviceDefinition in the Pelmor
    device library, so that the driven device can be placed like any other.
    Ids below 4500000 are official drivers, from 4500000 on the user's own.

    Files: the official list is "<data folder>/LuaOfficalDriver.xml"; each
    driver's file is "<data folder>/LuaDriverCache/Lua_<id>.xml". Both are only
    read here (downloads are made elsewhere), and a driver's script is data
    here, never run. Paths are built from numeric ids only, so a list cannot
    name a file outside the cache folder.

    The functions work on the two libraries they are given, so the manager
    passes its own and tests pass local ones.

    Threads: XparseOfficialDriverList may run on any thread (the version
    checker's); every other function changes or reads the libraries and runs on
    the message thread:
    @code
    // version checker thread
    auto list = std::make_shared<XLuaOfficialDriverList> (XLuaDriverStore::XparseOfficialDriverList (file));
    // then, on the message thread
    XLuaDriverStore::XinstallOfficialDriverList (*list, drivers, devices);
    @endcode
*/
class XLuaDriverStore
{
public:
    //==============================================================================
    /** "<data folder>/LuaOfficalDriver.xml", or juce::File() without a data folder. */
    static juce::File XgetOfficialDriverListFile();

    /** Reads the official list. Its "LUA_DRIVER_LIST" elements (case ignored)
        are the root itself when the root has that tag, otherwise the root's
        children of that tag. A missing file or one that does not parse (also a
        truncated one) is logged at ERROR and gives an invalid result. Touches
        no library and no setting: any thread. */
    static XLuaOfficialDriverList XparseOfficialDriverList (const juce::File& file);

    /** Installs a parsed list: the last list version goes into the settings,
        then each element is loaded as a driver and as a device. A driver or
        device already held is re-read in place (all or nothing) and stays the
        same object; the duplicate-id line is logged for it. A new one is added.
        One that does not load is logged at ERROR and, when new, discarded.
        An invalid list changes nothing. Message thread. */
    static void XinstallOfficialDriverList (const XLuaOfficialDriverList& list,
                                            XLuaDeviceDriverDefinitionLibrary& drivers,
                                            XPelmorDeviceDefinitionLibrary& devices);

    /** The device part of a driver file: the steps of
        XLuaDeviceDriverDefinitionLibrary::XreInstallLuaDriverXML on the Pelmor
        device library, except that a DEFINITION without a usable ID ends the
        walk at once with false and no signature is kept. Message thread. */
    static bool XreInstallLuaDriverDeviceXML (XPelmorDeviceDefinitionLibrary& devices, const juce::String& path);

    /** The start-up installation of the cached drivers, after the official list:
        every driver of the library with a cached file is reinstalled from it;
        then every id of the settings' installed custom drivers (each once, 0
        skipped) raises C_maxCustomDriverID and is reinstalled as driver and, on
        success, as device. Each failure appends "Lua Driver ID : <id> Error
        loading in driver definition cache file : <path>\n" to errorText.
        Message thread. */
    static void XinstallCachedDrivers (juce::String& errorText, XLuaDeviceDriverDefinitionLibrary& drivers,
                                       XPelmorDeviceDefinitionLibrary& devices);

    /** Reinstalls one driver from its cached file, driver then device. Id 0:
        true, nothing done. On failure the line above is appended to errorText
        and false returned. A custom id (4500000 and up) is then recorded in the
        settings' installed drivers (once) and the settings are saved.
        Message thread. */
    static bool XreInstallSpecificLuaDriverDefinition (juce::uint32 id, juce::String& errorText,
                                                       XLuaDeviceDriverDefinitionLibrary& drivers,
                                                       XPelmorDeviceDefinitionLibrary& devices);

    //==============================================================================
    /** The driver held under id, or null logged at WARNING. */
    static XLuaDeviceDriverDefinition* XgetLuaDeviceDriverDefinition (juce::uint32 id,
                                                                       const XLuaDeviceDriverDefinitionLibrary& drivers);

    /** The id of the custom driver with this signature, when it is held and
        not marked removed; 0 otherwise (an empty signature matches nothing). */
    static juce::uint32 XsearchLuaDefinitionIDWithSignature (const juce::String& signature,
                                                             const XLuaDeviceDriverDefinitionLibrary& drivers);

    /** Fills ids (emptied first) with the official drivers without a cached file. */
    static void XgetListOfAllNonCachedOfficialLuaDriverID (juce::Array<juce::uint32>& ids,
                                                           const XLuaDeviceDriverDefinitionLibrary& drivers);

    /** Sets the removed mark of the driver and of its device; both stay in
        their libraries and are still found by id. */
    static void XremoveLuaDeviceAndDriverID (juce::uint32 id, XLuaDeviceDriverDefinitionLibrary& drivers,
                                             XPelmorDeviceDefinitionLibrary& devices);

    /** text, or the first generated variant of it that no driver uses as name
        (description). Registers nothing. */
    static juce::String XgenerateLuaDriverName (const juce::String& text);
    static juce::String XgenerateLuaDriverDescription (const juce::String& text);

    //==============================================================================
    static const juce::String C_officialListFileName;   ///< "LuaOfficalDriver.xml"
    static const juce::String C_driverListTag;          ///< "LUA_DRIVER_LIST"
    static const juce::String C_listVersionTag;         ///< "DRIVER_FILE_VERSION"
    static const juce::String C_driverDefTag;           ///< "DRIVER_DEF"
};
