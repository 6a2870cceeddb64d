/*
 * Ties a device to its Lua driver by id and by signature, so the link survives saving, reopening
 * and a change of driver id. Loading fills five text members from the element, and saving
 * refreshes four of them from the driver library before writing. After a load, the driver check
 * looks up the signature that was read and reports the id to use, but changes nothing on the
 * device itself. Moving to that id is the separate remap step, which rebuilds the points through
 * the definition and then re-addresses the controls on the device's pages.
 */
#include "XDanteLuaDevice.h"

#include <model/cards/KavrelCardTypes.h>
#include <model/component/XComponentPrompt.h>
#include <model/component/XComponentXML.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/panel/XControlPanelContainer.h>

#include <base/core/XLogger.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

// Reading and writing share these constants, so an attribute is looked up under the spelling it
// was saved with.
const juce::String XDanteLuaDevice::C_luaManufacturerTag (XComponentXML::XmakeTag ("LUA_MANF"));
const juce::String XDanteLuaDevice::C_luaDescriptionTag (XComponentXML::XmakeTag ("LUA_DESC"));
const juce::String XDanteLuaDevice::C_luaAuthorTag (XComponentXML::XmakeTag ("LUA_AUTHOR"));
const juce::String XDanteLuaDevice::C_luaCreationDateTag (XComponentXML::XmakeTag ("LUA_CDATE"));
const juce::String XDanteLuaDevice::C_luaSignatureTag (XComponentXML::XmakeTag ("LUA_SIGN"));

namespace
{
    constexpr int luaControlKind = 4;
}

//==============================================================================
XDanteLuaDevice::XDanteLuaDevice (XPhysicalDevice* device)
    : XDanteDevice (device)
{
}

// The upper bound is exclusive: 4000000 + 2000000 gives 6000000, so 5999999 passes and 6000000
// does not.
bool XDanteLuaDevice::XisLuaDriverID (juce::int64 id) noexcept
{
    return id >= C_firstLuaDriverID && id < (juce::int64) C_firstLuaDriverID + C_numLuaDriverIDs;
}

// The custom range has no upper bound of its own; XisLuaDriverID supplies it.
bool XDanteLuaDevice::XisCustomLuaDriverID (juce::int64 id) noexcept
{
    return XisLuaDriverID (id) && id >= (juce::int64) XLuaDeviceDriverDefinition::C_firstCustomDriverID;
}

//==============================================================================
bool XDanteLuaDevice::XloadXMLAttribute (juce::XmlElement* element)
{
    // Names the Pelmor base directly, so the override in XDanteDevice is passed over.
    XPelmorBaseDevice::XloadXMLAttribute (element);

    // An absent attribute gives the empty default, so no text from an earlier load stays behind.
    luaManufacturer = XComponentXML::XreadText (element, C_luaManufacturerTag, {});
    luaDescription = XComponentXML::XreadText (element, C_luaDescriptionTag, {});
    luaAuthor = XComponentXML::XreadText (element, C_luaAuthorTag, {});
    luaCreationDate = XComponentXML::XreadText (element, C_luaCreationDateTag, {});
    luaSignature = XComponentXML::XreadText (element, C_luaSignatureTag, {});
    return true;
}

bool XDanteLuaDevice::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    if (! XPelmorBaseDevice::XupdateXMLAttribute (stream, second, third))
        return false;

    // An id outside the Lua range is no failure: the base's attributes are complete and no driver
    // text follows.
    if (! XisLuaDriverID (objectID))
        return true;

    // A driver removed while the project is open leaves the texts read from
    // the file, so the saved project still names the driver it needs.
    auto signature = luaSignature;

    if (const auto* driver = XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition ((juce::uint32) objectID))
    {
        luaManufacturer = driver->XgetManufacturer();
        luaAuthor = driver->XgetAuthor();
        luaCreationDate = driver->XgetCreationDate();
        luaDescription = driver->XgetDescription();
        // Only the local copy takes the driver's signature. luaSignature keeps what was read, and
        // that member is what XcheckAndValidateCustomLuaDriver searches with.
        signature = driver->XgetSignature();
    }

    // Holds pointers to the members, so the loop writes the values just refreshed, or those from
    // the file when no driver was found.
    const std::pair<const juce::String*, const juce::String*> texts[] = {
        { &C_luaManufacturerTag, &luaManufacturer }, { &C_luaAuthorTag, &luaAuthor },
        { &C_luaCreationDateTag, &luaCreationDate }, { &C_luaDescriptionTag, &luaDescription } };

    // A skipped empty text reads back as empty, so nothing is lost by leaving it out.
    for (auto& [tag, text] : texts)
        if (text->isNotEmpty() && ! XComponentXML::XwriteText (stream, *tag, *text))
            return false;

    // Escaped like every attribute: a quote in a file's signature would
    // otherwise end the element early on the next save.
    return ! XisCustomLuaDriverID (objectID) || XComponentXML::XwriteText (stream, C_luaSignatureTag, signature);
}

//==============================================================================
bool XDanteLuaDevice::XreConstructIOPointsFromDefinition()
{
    const auto* model = dynamic_cast<const XPelmorDeviceDefinition*> (definition);

    // The counts go onto the card ahead of the rebuild below, which runs even when this block is
    // skipped.
    if (model != nullptr && masterCard != nullptr && masterCard->XisConfigurable())
    {
        // Each count is tried on its own: one the card refuses keeps its old
        // value (the card logs why) and the next is still set.
        masterCard->XsetCustomInputPointsForType (XCARD_IO_AUDIO, model->XgetCount (XPelmorDeviceDefinition::XCOUNT_IN));
        masterCard->XsetCustomOutputPointsForType (XCARD_IO_AUDIO, model->XgetCount (XPelmorDeviceDefinition::XCOUNT_OUT));
        masterCard->XsetCustomInputPointsForType (XCARD_IO_DANTE, model->XgetCount (XPelmorDeviceDefinition::XCOUNT_NET_IN));
        masterCard->XsetCustomOutputPointsForType (XCARD_IO_DANTE, model->XgetCount (XPelmorDeviceDefinition::XCOUNT_NET_OUT));
    }

    return XCardConnectivityComponent::XreConstructIOPointsFromDefinition();
}

void XDanteLuaDevice::XreMapObjectID (KavrelObjectID id)
{
    // The object id, the definition and the points.
    XDanteDevice::XreMapObjectID (id);

    // Only items placed directly on the device's own pages are visited; children of another type
    // are passed over.
    for (auto* child : children)
    {
        auto* page = dynamic_cast<XControlPanelContainer*> (child);

        if (page == nullptr)
            continue;

        for (auto* item : page->children)
        {
            auto* control = dynamic_cast<XControlBaseComponent*> (item);

            if (control == nullptr || control->parameterIDs.isEmpty())
                continue;

            // The first binding alone decides, and it alone gets the new driver id. A control
            // bound first to another parameter type keeps its kind and its bindings.
            if (auto* parameter = dynamic_cast<XDSPGenericParameterID*> (control->parameterIDs.getFirst()))
            {
                control->controlKind = luaControlKind;
                parameter->protocolID = (juce::uint32) id;
            }
        }
    }
}

//==============================================================================
bool XDanteLuaDevice::XcheckAndValidateCustomLuaDriver (int& newID, bool& remap, juce::String& text)
{
    // Both outputs are reset before the first return, so a caller sees no id and no remap on every
    // failing path that finds no driver.
    newID = 0;
    remap = false;

    const auto id = (juce::int64) objectID;

    if (! XisLuaDriverID (id))
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteLuaDevice::XcheckValidCustomLuaDriver: Object ID not Lua device : "
                                       + juce::String ((int) objectID));
        return false;
    }

    // An official driver is looked up by its id alone. newID stays 0 even on success, so the
    // result and remap carry the answer here.
    if (! XisCustomLuaDriverID (id))
    {
        if (auto* driver = XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition ((juce::uint32) id))
        {
            // Installed means its cache file is there and valid now, not when
            // the library was read.
            driver->XupdateDriverDefinitionStatus();

            if (driver->XisInstalled())
                return true;
        }

        // Reached both when the library has no definition under this id and when it has one that
        // is not installed.
        text = xmissingDriverText (true);
        return false;
    }

    // A custom driver is matched by signature because its id may differ between computers. For a
    // device of id 4500007, a match at 4500012 gives newID 4500012 and remap true, while a match
    // at 4500007 gives remap false.
    newID = (int) XDefinitionLibraryManager::XsearchLuaDefinitionIDWithSignature (luaSignature);

    if (newID > 0)
    {
        remap = newID != (int) id;
        return true;
    }

    text = xmissingDriverText (false);
    return false;
}

// Uses the texts as they stand in the members, which after a load are those from the project file;
// that is how a driver absent here can still be described.
juce::String XDanteLuaDevice::xmissingDriverText (bool official) const
{
    // Puts each detail on a line of its own; an empty value still shows its label.
    const auto item = [] (int labelRow, const juce::String& value)
    {
        return "\n      - " + XComponentPrompt::XlabelText (labelRow) + value;
    };

    auto text = XComponentPrompt::XmessageText (official ? C_officialDriverMessageRow : C_customDriverMessageRow)
              + juce::String ((int) objectID)
              + item (C_descriptionLabelRow, luaDescription)
              + item (C_manufacturerLabelRow, luaManufacturer)
              + item (C_authorLabelRow, luaAuthor)
              + item (C_creationDateLabelRow, luaCreationDate);

    if (official)
        text += XComponentPrompt::XmessageText (C_officialDriverHintRow);

    return text;
}
