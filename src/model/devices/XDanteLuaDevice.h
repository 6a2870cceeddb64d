#pragma once

#include "XDanteDevice.h"

//==============================================================================
/**
    A device of another maker operated by a Lua driver. Every installed driver
    defines a device model whose object id is the driver id, so the device's
    object id is its driver's: 4000000-4499999 an official driver,
    4500000-5999999 a custom one.

    Beside what a Dante device keeps, the project file carries the identity of
    the driver, so that a project can find it again on another computer:

    @code
    <DANTE_DEVICE DEF_ID="4500007" ... LUA_MANF="Acme" LUA_AUTHOR="Ann" LUA_CDATE="2026-01-02 03:04:05"
                  LUA_DESC="Acme projector" LUA_SIGN="0f3c...">
    @endcode

    The four texts are refreshed from the installed driver at every save;
    LUA_SIGN (custom drivers only) is the driver's signature, which names the
    driver but proves nothing about its origin.

    When a project opens, XcheckAndValidateCustomLuaDriver tells whether the
    driver is installed, finds a custom driver of the same signature under
    another id, or builds the text that names the missing driver; XreMapObjectID
    moves the device and its own page controls to another driver id.

    Message thread only.
*/
class XDanteLuaDevice : public XDanteDevice
{
public:
    /** Block 250 x 120, the five driver texts empty; device may be null. */
    explicit XDanteLuaDevice (XPhysicalDevice* device);
    ~XDanteLuaDevice() override = default;

    //==============================================================================
    /** The Pelmor base's attributes (their result ignored), then LUA_MANF,
        LUA_DESC, LUA_AUTHOR, LUA_CDATE and LUA_SIGN (absent: empty). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The Pelmor base's attributes, then the driver's identity: refreshed
        from the installed driver of this id, LUA_MANF, LUA_AUTHOR, LUA_CDATE
        and LUA_DESC each when not empty, and for a custom driver LUA_SIGN
        (the driver's signature), even when empty. Without an installed
        driver the texts read from the file are written under the same rules,
        so the next opening can still find the driver. All escaped. False at
        the first failed write. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** Object id and definition become id's, the points are rebuilt, and each
        control on this device's pages whose first binding is a generic
        parameter becomes a Lua driver control (kind 4) of driver id. */
    void XreMapObjectID (KavrelObjectID id) override;

    /** With a device model and a configurable master card, the card's audio
        and Dante counts become the model's NUM_IN, NUM_OUT, NUM_NET_IN and
        NUM_NET_OUT (a count that would pass 256 points is refused and logged
        by the card, and the others are still set); then the card component's
        rebuild, whose result is returned. */
    bool XreConstructIOPointsFromDefinition() override;

    //==============================================================================
    /** The driver check of project opening. newID := 0, remap := false, then:
        - an id outside the Lua range: logged, false, text unchanged;
        - an official driver: true when installed; otherwise text names the
          missing driver (message rows 466 and 468), false;
        - a custom driver: newID := the installed custom driver of the same
          signature (0: none, text names it with message row 467, false);
          remap := newID differs from the device's id; true. */
    bool XcheckAndValidateCustomLuaDriver (int& newID, bool& remap, juce::String& text);

    /** The device's object id is a Lua driver's: official or custom. */
    static bool XisLuaDriverID (juce::int64 id) noexcept;
    static bool XisCustomLuaDriverID (juce::int64 id) noexcept;

    //==============================================================================
    juce::String luaManufacturer;       ///< LUA_MANF
    juce::String luaDescription;        ///< LUA_DESC
    juce::String luaAuthor;             ///< LUA_AUTHOR
    juce::String luaCreationDate;       ///< LUA_CDATE
    juce::String luaSignature;          ///< LUA_SIGN as read

    static const juce::String C_luaManufacturerTag;     ///< " LUA_MANF=\""
    static const juce::String C_luaDescriptionTag;      ///< " LUA_DESC=\""
    static const juce::String C_luaAuthorTag;           ///< " LUA_AUTHOR=\""
    static const juce::String C_luaCreationDateTag;     ///< " LUA_CDATE=\""
    static const juce::String C_luaSignatureTag;        ///< " LUA_SIGN=\""

    static constexpr int C_officialDriverMessageRow = 466;
    static constexpr int C_customDriverMessageRow = 467;
    static constexpr int C_officialDriverHintRow = 468;
    static constexpr int C_descriptionLabelRow = 405;
    static constexpr int C_manufacturerLabelRow = 24;
    static constexpr int C_authorLabelRow = 401;
    static constexpr int C_creationDateLabelRow = 935;

private:
    juce::String xmissingDriverText (bool official) const;

    JUCE_DECLARE_NON_COPYABLE (XDanteLuaDevice)
};
