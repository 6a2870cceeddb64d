#pragma once

#include <definitions/devices/XCardBasedDeviceDefinition.h>
#include <definitions/library/XObjectDefinitionLibrary.h>

#include <base/parameters/XUniqueName.h>

class XDeviceGenericParameterID;
class XDSPGenericParameterID;

//==============================================================================
/**
    One Lua driver that controls a device of another maker: the card-based device
    data, the driver's signature, version, author and dates, the script, the
    custom flag, the download address, the driven device's IO counts and the
    per-device parameters the script receives at start.

    Driver ids: 4000000 up to 5999999; below 4500000 official, from 4500000 on
    custom. Downloaded and saved driver files lie in "LuaDriverCache" of the
    application data folder, one "Lua_<id>.xml" per driver.

    A new definition is ready to serve as a new custom driver (its constructor
    prepares it); loading overwrites what the file carries. Message thread.
*/
class XLuaDeviceDriverDefinition : public XCardBasedDeviceDefinition
{
public:
    /** One parameter of the driven device (a user name, a password...), written
        as a "DEVICE_PARAM_ID" child: id (-1 unset), data type code of the
        generic attribute buffer, name and default text. */
    struct XDeviceParameter
    {
        int id = -1;
        int dataType = 0;
        juce::String name;
        juce::String defaultValue;

        bool operator== (const XDeviceParameter& other) const
        {
            return id == other.id && dataType == other.dataType && name == other.name && defaultValue == other.defaultValue;
        }
    };

    XLuaDeviceDriverDefinition();
    ~XLuaDeviceDriverDefinition() override = default;

    /** Card-based part, then the driver attributes and the "DEVICE_PARAM_ID"
        children (those with a negative or absent id are dropped), then the
        status refresh. Returns the card-based result. */
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    /** Writes the whole "\n<DEFINITION ...>...\n</DEFINITION>" element. Every
        attribute is escaped, the signature included. False at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream) override;

    /** Card-based fields; every driver field (script, custom flag, parameters,
        signature, version, author, dates, download URL, IO counts) when target
        is an XLuaDeviceDriverDefinition. Status flags stay with the target. */
    void XcloneObject (XObjectDefinition* target) override;

    /** A new custom driver: card-based preparation, a name and description no
        other driver has, the template script, version "1.0.0", the account's
        full name as author, both dates now, no parameters. */
    void XinitDefinitionForLuaDriver() override;

    /** Refreshes installed / downloading / cached-version-differs from the
        cached file of this definition's id: installed exactly when
        XisLuaDriverFile accepts that file. */
    void XupdateDriverDefinitionStatus();

    /** Whether file is a Lua driver file: the whole document parses, its root
        is KAVREL and its header carries XML type 15 written by this
        application. luaVersion, when given, receives the header's
        "XML_LUA_VERSION" of an accepted file. The one test of what may be
        installed into the cache and of what counts there as installed, so a
        file cannot be taken in and then shown as missing. */
    static bool XisLuaDriverFile (const juce::File& file, juce::String* luaVersion = nullptr);

    //==============================================================================
    /** The driver cache folder: the data folder, "/LuaDriverCache/". */
    static juce::String XgetLuaDriverCachedDirectory();

    /** "Lua_" + id in unsigned decimal + ".xml". */
    static juce::String XgetLuaDriverCachedFileName (unsigned int id);

    /** The cache folder followed by the cached file name of id; empty when
        there is no data folder. */
    static juce::String XgetLuaDriverCachedFileFullName (unsigned int id);

    /** The driver id a cached file name carries: the leading decimal digits of
        the text between the last "Lua_" and the last ".xml" (without "Lua_" the
        text starts at the fourth character). 0 when there are no digits, when
        ".xml" is missing or when the number does not fit 32 bits. */
    static juce::uint32 XgetLuaDriverIDFromFileName (const juce::String& fileName);

    //==============================================================================
    /** Empties id and appends one typed attribute per device parameter, in list
        order, converting the parameter's default text by its data type code:
        1 bytes (hexadecimal tokens separated by blanks, line feeds, carriage
        returns or tabs, each cut to 8 bits; an empty text is one zero byte),
        2 to 9 the unsigned and signed integers of 8, 16, 32 and 64 bits (C
        atoi / atoll reading, cut to the width), 10 double, 11 bool (true only
        for 1), 12 the text itself, 13 float. Other codes add nothing. Null:
        nothing happens. */
    void XinitializeDeviceParameterIDData (XDeviceGenericParameterID* id) const;

    /** Empties id and gives it the single key attribute "Default". Null: nothing. */
    static void XinitializeLuaDriverParameterIDData (XDSPGenericParameterID* id);

    //==============================================================================
    const juce::String& XgetSignature() const noexcept       { return signature; }
    const juce::String& XgetVersion() const noexcept         { return version; }
    const juce::String& XgetScript() const noexcept          { return script; }
    bool XisCustom() const noexcept                          { return custom; }
    const juce::String& XgetDownloadURL() const noexcept     { return downloadURL; }
    const juce::String& XgetAuthor() const noexcept          { return author; }
    const juce::String& XgetCreationDate() const noexcept    { return creationDate; }
    const juce::String& XgetModificationDate() const noexcept { return modificationDate; }
    bool XisInstalled() const noexcept                       { return installed; }
    bool XisDownloading() const noexcept                     { return downloading; }
    bool XisCachedVersionDifferent() const noexcept          { return cachedVersionDiffers; }
    /** IO counts in the order NUM_IN, NUM_OUT, NUM_NET_IN, NUM_NET_OUT. */
    juce::uint16 XgetIOCount (int index) const noexcept      { return index >= 0 && index < 4 ? ioCounts[index] : (juce::uint16) 0; }
    const juce::Array<XDeviceParameter>& XgetDeviceParameters() const noexcept { return deviceParameters; }

    void XsetSignature (const juce::String& text)            { signature = text; }
    void XsetVersion (const juce::String& text)              { version = text; }
    void XsetScript (const juce::String& text)               { script = text; }
    void XsetCustom (bool isCustom) noexcept                 { custom = isCustom; }
    void XsetDownloadURL (const juce::String& text)          { downloadURL = text; }
    void XsetAuthor (const juce::String& text)               { author = text; }
    void XsetDates (const juce::String& created, const juce::String& modified) { creationDate = created; modificationDate = modified; }
    void XsetDownloading (bool on) noexcept                  { downloading = on; }
    void XsetIOCount (int index, juce::uint16 count) noexcept { if (index >= 0 && index < 4) ioCounts[index] = count; }
    void XsetDeviceParameters (const juce::Array<XDeviceParameter>& parameters) { deviceParameters = parameters; }

    //==============================================================================
    /** Names and descriptions of every driver in the library. */
    static XUniqueName C_nameChecker;
    static XUniqueName C_descriptionChecker;

    static const juce::String C_templateScript;
    static const juce::String C_signTag, C_versionTag, C_luaScriptTag, C_customTag, C_downloadURLTag,
                              C_authorTag, C_creationDateTag, C_modificationDateTag, C_deviceParamTag,
                              C_paramIDTag, C_paramDataTypeTag, C_paramNameTag, C_paramDefaultTag;
    static const juce::String C_ioCountTags[4];     ///< "NUM_IN", "NUM_OUT", "NUM_NET_IN", "NUM_NET_OUT"
    static const juce::String C_newDriverName;       ///< "NewDriver"
    static const juce::String C_newDriverDescription;///< "Custom Lua Driver"
    static constexpr juce::uint32 C_firstCustomDriverID = 4500000;
    static const juce::String C_defaultKeyAttribute; ///< "Default"
    static const juce::String C_luaVersionAttribute; ///< "XML_LUA_VERSION", of a driver file's header

    /** The highest custom driver id in use; a new custom driver takes the next.
        Starts at the first custom id, so the first new driver gets the one
        after it. Message thread. */
    static juce::uint32 C_maxCustomDriverID;

private:
    juce::String signature;
    juce::String version;
    juce::String script;
    bool custom = true;
    juce::String downloadURL;
    juce::String author;
    juce::String creationDate;
    juce::String modificationDate;
    bool installed = false;
    bool downloading = false;
    bool cachedVersionDiffers = false;
    juce::uint16 ioCounts[4] {};
    juce::Array<XDeviceParameter> deviceParameters;
};

//==============================================================================
/**
    The Lua device drivers, with the drivers' name and description registers
    (XLuaDeviceDriverDefinition::C_nameChecker / C_descriptionChecker) and an
    index from the hash of a custom driver's signature to its id.

    Threads: the library, the registers and the signature index are changed on
    the message thread only, and read there. A reload of the official driver
    list prepared on another thread is parsed there and handed over
    (XLuaDriverStore::XparseOfficialDriverList), then installed on the message
    thread; it never writes the library itself.
*/
class XLuaDeviceDriverDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XLuaDeviceDriverDefinitionLibrary() = default;
    ~XLuaDeviceDriverDefinitionLibrary() override = default;

    /** The base clean-up; then both registers and the signature index are emptied. */
    void XcleanupLibraries() override;

    /** The base add. A new driver's name and description are registered and a
        custom driver's non-empty signature is mapped to its id (replacing the
        id's older mappings). A definition the library already holds is only
        logged as a duplicate id (true). */
    bool xaddDefinition (XObjectDefinition* definition) override;

    /** Drops the signature mapping, releases name and description, then the base remove. */
    void xremoveDefinition (XObjectDefinition* definition) override;

    /** Creates, loads and adds an XLuaDeviceDriverDefinition; false (logged,
        destroyed) when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;

    //==============================================================================
    /** Installs the drivers of one driver file (a cached "Lua_<id>.xml"): header
        XML_TYPE 15, root "KAVREL", every "DEFINITION" of every "DRIVER_DEF" of
        every "LIBRARY" (case ignored). A driver already held is re-read in place
        (XreloadDriver), a new one is added. The text of the file is data only;
        the script is never run here.
        - missing or relative path, a header of another XML_TYPE or none (a
          file that is not XML, is cut short, or whose root is not "KAVREL"
          has none): logged at ERROR, false, nothing changed;
        - a DEFINITION without a usable ID, or one that does not load: logged,
          the answer becomes false and the walk goes on.
        Message thread. */
    bool XreInstallLuaDriverXML (const juce::String& path);

    /** Re-reads held from element (XreloadDefinition: all or nothing) and, on
        success, keeps the registers and the signature index in step: a renamed
        driver releases its old name and description, and a custom driver's
        signature mapping is rewritten (an empty signature maps nothing).
        Message thread. */
    bool XreloadDriver (XLuaDeviceDriverDefinition& held, juce::XmlElement* element);

    /** The custom driver id mapped to the signature's hash; 0 when none or when
        the signature is empty. */
    juce::uint32 XgetDriverIDForSignature (const juce::String& signatureText) const;

    /** h = h * 101 + code point over the signature, 64-bit wrapping. */
    static juce::int64 XgetSignatureHash (const juce::String& signatureText) noexcept;

protected:
    void xdefinitionReloaded (XObjectDefinition& held, const juce::String& oldName,
                              const juce::String& oldDescription) override;

private:
    void xforgetSignatureOf (juce::uint32 id);
    void xmapSignature (const XLuaDeviceDriverDefinition& driver);

    juce::HashMap<juce::int64, juce::uint32> signatureIndex;
};
