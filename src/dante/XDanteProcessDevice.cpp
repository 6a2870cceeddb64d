/*
 * Holds what is remembered of each Dante device and the list that owns those records. A record's
 * setters check the index, compare with the stored value and return true only on a change, so a
 * caller can pass on real news alone. The list keeps two maps that must be edited together: byName
 * owns the records under lower-cased names, byId points at the same objects. Code that may outlive
 * a record keeps the reference from XrefOf and asks Xresolve for the pointer each time. The two
 * text helpers at the end bound and escape device text before it is stored or logged.
 */
#include "XDanteProcessDevice.h"
#include "XDanteRequestSlots.h"

#include <base/core/XLogger.h>
#include <base/core/XSingletonHolder.h>
#include <base/utilities/XStoreIfChanged.h>

#include <cstring>

namespace
{
    XSingletonHolder<XDanteProcessDeviceList> xDanteProcessDeviceListSingleton;

    void xDanteProcessDeviceBadNumber (const char* operation, const char* what, int number)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XDanteProcessDevice->") + operation + ": " + what + " "
                                       + juce::String (number));
    }

    // T is deduced from both the array and the value, so the two must agree in type, and only
    // arrays of exactly C_maxInterfaces entries compile. A bad index is logged and then returns
    // false, the same answer as an unchanged value. With two interfaces, index 1 is stored and
    // index 2 is refused.
    template <typename T>
    bool xDanteProcessDeviceSetIndexed (const char* operation, T (&field)[XDanteProcessDevice::C_maxInterfaces],
                                        int index, T value)
    {
        if (index < 0 || index >= XDanteProcessDevice::C_maxInterfaces)
        {
            xDanteProcessDeviceBadNumber (operation, "Invalid interface Number", index);
            return false;
        }

        if (field[index] == value)
            return false;

        field[index] = value;
        return true;
    }
}

//==============================================================================
XDanteProcessDevice::XDanteProcessDevice (const juce::String& deviceName, juce::int64 deviceId,
                                          juce::uint64 recordGeneration)
    : name (deviceName), id (deviceId), generation (recordGeneration)
{
}

bool XDanteProcessDevice::XupdateTransmitChannelName (int channel, const juce::String& channelName,
                                                      const juce::String& label)
{
    if (channel < 0 || channel >= C_maxChannels)
    {
        xDanteProcessDeviceBadNumber ("XupdateTransmitChannelName", "Invalid Out Channel", channel);
        return false;
    }

    auto& entry = tx[channel];

    // Name and label count as one unit: a difference in either stores both and reports a single
    // change.
    if (entry.name == channelName && entry.label == label)
        return false;

    entry.name = channelName;
    entry.label = label;
    return true;
}

bool XDanteProcessDevice::XupdateTransmitChannelInfo (int channel, juce::uint32 rate, bool enabled, bool muted)
{
    if (channel < 0 || channel >= C_maxChannels)
    {
        xDanteProcessDeviceBadNumber ("XupdateTransmitChannelInfo", "Invalid Out Channel", channel);
        return false;
    }

    auto& entry = tx[channel];
    bool changed = XstoreIfChanged (entry.sampleRate, rate);
    // The store stands to the left of ||, so it runs even when changed is already true. The other
    // way round, a new rate would short-circuit the expression and leave enabled and muted at
    // their old values.
    changed = XstoreIfChanged (entry.enabled, enabled) || changed;
    return XstoreIfChanged (entry.muted, muted) || changed;
}

bool XDanteProcessDevice::XupdateReceiveChannelName (int channel, const juce::String& channelName)
{
    if (channel < 0 || channel >= C_maxChannels)
    {
        xDanteProcessDeviceBadNumber ("XupdateReceiveChannelName", "Invalid Input Channel", channel);
        return false;
    }

    return XstoreIfChanged (rx[channel].name, channelName);
}

bool XDanteProcessDevice::XupdateReceiveChannelConnectionName (int channel, const juce::String& connection)
{
    if (channel < 0 || channel >= C_maxChannels)
    {
        xDanteProcessDeviceBadNumber ("XupdateReceiveChannelConnectionName", "Invalid Input Channel", channel);
        return false;
    }

    return XstoreIfChanged (rx[channel].connection, connection);
}

bool XDanteProcessDevice::XudpateReceiveChannelInfo (int channel, juce::uint32 rate, bool muted)
{
    if (channel < 0 || channel >= C_maxChannels)
    {
        xDanteProcessDeviceBadNumber ("XudpateReceiveChannelInfo", "Invalid Input Channel", channel);
        return false;
    }

    // Stored in a statement of its own, so that a changed rate cannot keep the muted flag below
    // from being stored.
    const bool changed = XstoreIfChanged (rx[channel].sampleRate, rate);
    return XstoreIfChanged (rx[channel].muted, muted) || changed;
}

bool XDanteProcessDevice::XsetDanteDeviceClockState (int port, juce::uint32 state)
{
    // Ports share the interface range, so 0 and 1 are accepted, and a bad port is logged as an
    // interface number.
    return xDanteProcessDeviceSetIndexed ("XsetDanteDeviceClockState", clockPortState, port, state);
}

bool XDanteProcessDevice::XsetDanteDevieIfTxUtil (int i, juce::uint32 v)   { return xDanteProcessDeviceSetIndexed ("XsetDanteDevieIfTxUtil", txUtil, i, v); }
bool XDanteProcessDevice::XsetDanteDevieIfRxUtil (int i, juce::uint32 v)   { return xDanteProcessDeviceSetIndexed ("XsetDanteDevieIfRxUtil", rxUtil, i, v); }
bool XDanteProcessDevice::XsetDanteDevieIfTxError (int i, juce::uint32 v)  { return xDanteProcessDeviceSetIndexed ("XsetDanteDevieIfTxError", txErrors, i, v); }
bool XDanteProcessDevice::XsetDanteDevieIfRxError (int i, juce::uint32 v)  { return xDanteProcessDeviceSetIndexed ("XsetDanteDevieIfRxError", rxErrors, i, v); }
bool XDanteProcessDevice::XsetDanteDevieIfFlags (int i, juce::uint16 v)    { return xDanteProcessDeviceSetIndexed ("XsetDanteDevieIfFlags", statFlags, i, v); }
bool XDanteProcessDevice::XsetDanteDeviceInterfaceIP (int i, juce::uint32 v)      { return xDanteProcessDeviceSetIndexed ("XsetDanteDeviceInterfaceIP", ip, i, v); }
bool XDanteProcessDevice::XsetDanteDeviceInterfaceSubnet (int i, juce::uint32 v)  { return xDanteProcessDeviceSetIndexed ("XsetDanteDeviceInterfaceSubnet", subnet, i, v); }
bool XDanteProcessDevice::XsetDanteDeviceInterfaceGateway (int i, juce::uint32 v) { return xDanteProcessDeviceSetIndexed ("XsetDanteDeviceInterfaceGateway", gateway, i, v); }
bool XDanteProcessDevice::XsetDanteDeviceInterfaceDNS (int i, juce::uint32 v)     { return xDanteProcessDeviceSetIndexed ("XsetDanteDeviceInterfaceDNS", dns, i, v); }
bool XDanteProcessDevice::XsetDanteDeviceInterfaceDHCP (int i, bool v)            { return xDanteProcessDeviceSetIndexed ("XsetDanteDeviceInterfaceDHCP", dhcp, i, v); }

// A null address stands for six zero bytes, so it clears a stored address and reports a change
// only if one was there. Any other pointer must have six readable bytes behind it.
bool XDanteProcessDevice::XsetDanteDeviceInterfaceMac (int index, const juce::uint8* address)
{
    if (index < 0 || index >= C_maxInterfaces)
    {
        xDanteProcessDeviceBadNumber ("XsetDanteDeviceInterfaceMac", "Invalid interface Number", index);
        return false;
    }

    juce::uint8 value[6] {};

    if (address != nullptr)
        std::memcpy (value, address, 6);

    if (std::memcmp (mac[index], value, 6) == 0)
        return false;

    std::memcpy (mac[index], value, 6);
    return true;
}

//==============================================================================
XDanteProcessDeviceList::XDanteProcessDeviceList() = default;
XDanteProcessDeviceList::~XDanteProcessDeviceList() = default;

XDanteProcessDeviceList* XDanteProcessDeviceList::XgetInstance()                    { return xDanteProcessDeviceListSingleton.XgetInstance(); }
XDanteProcessDeviceList* XDanteProcessDeviceList::XgetExistingInstance() noexcept   { return xDanteProcessDeviceListSingleton.XgetExistingInstance(); }
void XDanteProcessDeviceList::XdeleteInstance()                                      { xDanteProcessDeviceListSingleton.XdeleteInstance(); }

// Unsigned arithmetic wraps on long names, which is harmless here: the map still compares whole
// keys, so a collision costs time but never mixes up two devices. "ab" gives 97 * 101 + 98 = 9895.
juce::uint64 XDanteProcessDeviceList::XnameHash (const juce::String& name) noexcept
{
    juce::uint64 h = 0;

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
        h = h * 101 + (juce::uint64) p.getAndAdvance();

    return h;
}

// The lookup lower-cases the name first, so "Amp-1" and "amp-1" find the same record. The list
// keeps ownership, and the pointer is good only until that record is destroyed.
XDanteProcessDevice* XDanteProcessDeviceList::XfindByName (const juce::String& name) const
{
    auto found = byName.find (XnameKey (name));
    return found != byName.end() ? found->second.get() : nullptr;
}

XDanteProcessDevice* XDanteProcessDeviceList::XfindById (juce::int64 id) const
{
    auto found = byId.find (id);
    return found != byId.end() ? found->second : nullptr;
}

// Matches the name first, then the generation. If "amp" was created as generation 3, destroyed and
// created again as 4, a reference holding 3 gives null and not the newer record. Generation 0 can
// mean null because numbering starts at 1.
XDanteProcessDevice* XDanteProcessDeviceList::Xresolve (const XDanteRecordRef& ref) const
{
    if (ref.isNull())
        return nullptr;

    auto found = byName.find (ref.key);
    return found != byName.end() && found->second->generation == ref.generation ? found->second.get() : nullptr;
}

XDanteProcessDevice* XDanteProcessDeviceList::XresolveInExisting (const XDanteRecordRef& ref)
{
    // Asks for the existing list only, so resolving a leftover reference after the list was
    // deleted gives null and does not ask for a new list.
    auto* list = XgetExistingInstance();
    return list != nullptr ? list->Xresolve (ref) : nullptr;
}

// The result holds a key and a number but no pointer, so it can be kept after the record has gone.
// The key must be made with XnameKey, as Xresolve looks it up unaltered.
XDanteRecordRef XDanteProcessDeviceList::XrefOf (const XDanteProcessDevice& record)
{
    return { XnameKey (record.name), record.generation };
}

XDanteProcessDevice* XDanteProcessDeviceList::XcreateProcessDevice (const juce::String& name)
{
    const auto key = XnameKey (name);

    // A flood of made-up devices advertises one after another past the list:
    // one line a second tells of them, with how many it stands for.
    if ((int) byName.size() >= C_maxRecords)
    {
        fullWarnings.Xlog (XLOG_ERROR, "XDanteProcessDeviceList->XcreateProcessDevice: Too many devices, not recording "
                                           + XdanteEscapeForLog (name), XDanteClock::Xget().XcounterMs());
        return nullptr;
    }

    // Drawn after the limit check, so devices turned away by a full list take no id from the pool.
    const auto id = (juce::int64) ids.XnextID (this);

    if (byName.count (key) != 0 || byId.count (id) != 0 || id == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteProcessDeviceList->XcreateProcessDevice: Device name " + XdanteEscapeForLog (name)
                                       + " or Device ID:" + juce::String (id) + " already exists!");

        // Only an id that no record holds goes back. Releasing one that byId still lists would let
        // the pool hand out an id that is in use.
        if (id != 0 && byId.count (id) == 0)
            ids.XreleaseID ((juce::uint64) id);

        return nullptr;
    }

    XLogger::Xlog (XLOG_INFO, "**** Creating Process Device name:" + XdanteEscapeForLog (name) + " ID:" + juce::String (id));

    auto record = std::make_unique<XDanteProcessDevice> (name, id, nextGeneration++);
    // Taken before the move below, after which record is empty. The heap object itself stays put
    // when byName rehashes, so the pointer kept in byId remains valid.
    auto* raw = record.get();
    byName.emplace (key, std::move (record));
    byId[id] = raw;
    return raw;
}

void XDanteProcessDeviceList::XchangeProcessDeviceID (const juce::String& name, juce::int64 newId)
{
    auto* record = XfindByName (name);

    if (record == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteProcessDeviceList->XchangeProcessDeviceID: Device Name not found :" + XdanteEscapeForLog (name));
        return;
    }

    // Besides saving work, this keeps a provisional id from being released below while its record
    // goes on using it.
    if (record->id == newId)
        return;

    // Two devices claiming one MAC: the second keeps its provisional id rather
    // than taking the first one's entry.
    if (auto* holder = XfindById (newId); holder != nullptr && holder != record)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteProcessDeviceList->XchangeProcessDeviceID: Device ID:" + juce::String (newId)
                                       + " already used by " + XdanteEscapeForLog (holder->name));
        return;
    }

    // The old entry has to go before the record takes its new id. Otherwise byId would list the
    // record twice, and XdestroyProcessDevice, which removes only the entry for the current id,
    // would leave a dangling pointer under the old one.
    const auto oldId = record->id;
    byId.erase (oldId);

    // Ids below 2^48 did not come from the pool and are not handed back. A record moving from 2^48
    // + 3 to a smaller id releases 2^48 + 3 here.
    if (oldId >= C_firstProvisionalId)
        ids.XreleaseID ((juce::uint64) oldId);

    record->id = newId;
    byId[newId] = record;
}

bool XDanteProcessDeviceList::XdestroyProcessDevice (const juce::String& name)
{
    auto found = byName.find (XnameKey (name));

    if (found == byName.end())
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteProcessDeviceList->XdestroyProcessDevice: Device Name not found :" + XdanteEscapeForLog (name));
        return false;
    }

    const auto id = found->second->id;

    // The pointer comparison makes sure that only this record's own entry is removed. It has to
    // happen while the record still exists, so before the erase from byName.
    if (auto entry = byId.find (id); entry != byId.end() && entry->second == found->second.get())
        byId.erase (entry);

    if (id >= C_firstProvisionalId)
        ids.XreleaseID ((juce::uint64) id);

    // This deletes the record. Raw pointers to it dangle from here on, as does name if the caller
    // passed the record's own field, while references to it resolve to null.
    byName.erase (found);
    return true;
}

juce::Array<XDanteProcessDevice*> XDanteProcessDeviceList::XgetRecords() const
{
    // byName has no useful order, so the records pass through a sorted map keyed by the
    // lower-cased name. The array returned is a snapshot of raw pointers: destroying a record
    // while walking it leaves that element dangling.
    std::map<juce::String, XDanteProcessDevice*> ordered;

    for (auto& entry : byName)
        ordered[entry.first] = entry.second.get();

    juce::Array<XDanteProcessDevice*> records;

    for (auto& entry : ordered)
        records.add (entry.second);

    return records;
}

//==============================================================================
juce::String XdanteEscapeForLog (const juce::String& text)
{
    constexpr int limit = 64;
    juce::String out;
    int count = 0;

    // The limit counts characters read, not written, so a name full of escapes comes out longer
    // than 64. The backslash is doubled so that one typed in a name cannot be mistaken for the
    // start of an escape.
    for (auto p = text.getCharPointer(); ! p.isEmpty() && count < limit; ++count)
    {
        const auto c = p.getAndAdvance();

        if (c >= 0x20 && c < 0x7F && c != '\\')
            out << juce::String::charToString (c);
        else if (c == '\\')
            out << "\\\\";
        else
            out << "\\x" << juce::String::toHexString ((int) c);
    }

    // A name of exactly 64 characters gets no dots; one of 65 is cut and marked.
    if (text.length() > limit)
        out << "...";

    return out;
}

juce::String XdanteTextFromNetwork (const char* text, int maxBytes)
{
    if (text == nullptr || maxBytes <= 0)
        return {};

    // Stops at maxBytes, so a field filled to its end without a NUL is not read past.
    const auto length = (int) strnlen (text, (size_t) maxBytes);

    // A cut at maxBytes can split a multi-byte character. The text then fails this test and takes
    // the path below.
    if (juce::CharPointer_UTF8::isValidString (text, length))
        return juce::String::fromUTF8 (text, length);

    std::string ascii (text, (size_t) length);

    for (auto& c : ascii)
        if ((unsigned char) c >= 0x80)
            c = '?';

    return juce::String (ascii.c_str());
}
