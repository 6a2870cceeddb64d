/*
 * Keeps the model of what browsing has found, devices owning channels owning labels, and reports
 * changes to it through a node callback. An add finds or makes the records, sets a type bit in the
 * slot of the interface the advertisement came from and stores its fields; a remove clears that
 * bit and deletes a record that has neither bits nor children left. The sorted arrays hold
 * pointers, so a record keeps its address while indexes shift with every insertion and removal.
 * The callback runs in the middle of these functions, and a removed record is freed right after
 * its notice.
 */
#include "db_browse_network.h"

#include <cstdlib>
#include <initializer_list>
#include <cstring>
#include <strings.h>

struct db_browse_network
{
    db_browse* context;
    // Borrowed, not copied: the interface count is read from it at each call, so the configuration
    // has to outlive the model.
    const db_browse_config* config;
    // The browse types asked for; here they only decide whether a new device gets room for
    // channels at once.
    std::uint32_t types;
    db_browse_node_changed_fn node_changed;
    db_browse_network_changed_fn network_changed;
    std::uint32_t num_devices;
    // Capacity of the array below, as opposed to the num_devices entries in use.
    std::uint32_t max_devices;
    db_browse_device** devices;
    std::uint32_t num_records;      ///< channels and labels, against the flood limit
};

namespace
{
    // Maps an interface number to its slot; anything beyond the configured interfaces shares the
    // last slot. With one interface configured, net 0 gets slot 0 and net 1 the last one. The add
    // and the remove of one advertisement must reach the same slot, so the interface count must
    // not change while the model holds records.
    std::uint32_t dbNetworkSlot (const db_browse_network* network, std::uint32_t net)
    {
        const std::uint32_t configured = network->config != nullptr ? network->config->num_interface_indexes : 1;
        return net < configured && net < DB_BROWSE_NETWORK_SLOTS - 1 ? net : DB_BROWSE_NETWORK_SLOTS - 1;
    }

    // A type holds as long as one slot still has it: a device seen on two interfaces and withdrawn
    // on one keeps its type. The three slots are written out, so a larger DB_BROWSE_NETWORK_SLOTS
    // needs a change here.
    std::uint32_t dbNetworkRecompute (const std::uint32_t (&slots)[DB_BROWSE_NETWORK_SLOTS])
    {
        return slots[0] | slots[1] | slots[2];
    }

    // The record is passed untyped, so type has to name what it really points to. The node itself
    // lives on the stack and is gone when the callback returns; a listener may not keep its
    // address.
    void dbNetworkNotify (db_browse_network* network, std::uint32_t type, void* record, db_node_change_t change)
    {
        if (network->node_changed == nullptr)
            return;

        db_node_t node {};
        node.type = type;
        node._.any = record;
        network->node_changed (network->context, &node, change);
    }

    // The flag is only ever raised, never cleared: the caller sets it to 0 first and can gather
    // several calls in one flag.
    void dbNetworkSetChanged (int* changed)
    {
        if (changed != nullptr)
            *changed = 1;
    }

    // Cuts the text at DANTE_NAME_LENGTH - 1 bytes and ends it with a zero; null gives an empty
    // name. Names that serve as keys are checked for length before they come here, because a cut
    // key would no longer match its own advertisement.
    void dbNetworkCopyName (char (&field)[DANTE_NAME_LENGTH], const char* text)
    {
        const size_t length = text != nullptr ? strnlen (text, DANTE_NAME_LENGTH - 1) : 0;

        if (length > 0)
            std::memcpy (field, text, length);

        field[length] = '\0';
    }

    /** Doubles an array of pointers when it is full; false (unchanged) when
        memory runs out. */
    template <typename T>
    bool dbNetworkGrow (T**& array, std::uint32_t count, std::uint32_t& capacity)
    {
        if (count < capacity && array != nullptr)
            return true;

        // Capacities run 0, 2, 4, 8 and so on; a channel's label array starts at 1 and goes to 2,
        // the device array starts at 8 and goes to 16.
        const std::uint32_t larger = capacity == 0 ? 2 : capacity * 2;
        auto** grown = static_cast<T**> (std::calloc (larger, sizeof (T*)));

        // The old array is released only after the new one exists, so on failure the model is
        // unchanged and the caller can simply return.
        if (grown == nullptr)
            return false;

        if (count > 0)
            std::memcpy (grown, array, count * sizeof (T*));

        std::free (array);
        array = grown;
        capacity = larger;
        return true;
    }

    // Needs a free entry, so dbNetworkGrow must have succeeded just before, and an index of at
    // most count. Inserting at 1 into three entries moves the last two up by one place.
    template <typename T>
    void dbNetworkInsertAt (T** array, std::uint32_t& count, std::uint32_t index, T* item)
    {
        std::memmove (array + index + 1, array + index, (count - index) * sizeof (T*));
        array[index] = item;
        ++count;
    }

    // Only takes the pointer out of the array; the caller must have fetched it beforehand and has
    // to free the record. The index must be below count, or the unsigned length of the move wraps
    // round. Removing index 1 of four entries moves two down and clears the fourth.
    template <typename T>
    void dbNetworkRemoveAt (T** array, std::uint32_t& count, std::uint32_t index)
    {
        std::memmove (array + index, array + index + 1, (count - index - 1) * sizeof (T*));
        --count;
        array[count] = nullptr;
    }

    void dbNetworkFreeChannel (db_browse_network* network, db_browse_channel* channel)
    {
        for (std::uint32_t i = 0; i < channel->num_labels; ++i)
            std::free (channel->labels[i]);

        // Gives back one record for the channel and one for each label, the same amounts the adds
        // counted: a channel with three labels returns 4.
        network->num_records -= channel->num_labels + 1;
        std::free (channel->labels);
        std::free (channel);
    }

    // Frees without a notice and leaves the device array alone; the caller deals with both.
    // Devices have a limit of their own and are not part of num_records.
    void dbNetworkFreeDevice (db_browse_network* network, db_browse_device* device)
    {
        for (std::uint32_t i = 0; i < device->num_channels; ++i)
            dbNetworkFreeChannel (network, device->channels[i]);

        std::free (device->channels);
        std::free (device);
    }

    /** The index of the device named name (letter case ignored), or
        num_devices. */
    std::uint32_t dbNetworkFindDevice (const db_browse_network* network, const char* name)
    {
        // The array is ordered by this same comparison, so at most one device can match.
        for (std::uint32_t i = 0; i < network->num_devices; ++i)
            if (strcasecmp (network->devices[i]->name, name) == 0)
                return i;

        return network->num_devices;
    }

    // Compares field by field, since a comparison of the whole structure would also look at
    // padding bytes.
    bool dbNetworkInstanceEquals (const dante_instance_id& a, const dante_instance_id& b)
    {
        return std::memcmp (a.device_id.data, b.device_id.data, 8) == 0 && a.process_id == b.process_id;
    }

    bool dbNetworkId64Equals (const dante_id64& a, const dante_id64& b)
    {
        return std::memcmp (a.data, b.data, 8) == 0;
    }

    /** Copies value into field when it differs; true when it did. */
    template <typename T, typename Equals>
    bool dbNetworkUpdate (T& field, const T& value, Equals equals)
    {
        if (equals (field, value))
            return false;

        // Storing only on a difference is what lets a repeated advertisement pass without a
        // notice.
        field = value;
        return true;
    }

    bool dbNetworkUpdateVersion (dante_version& field, const dante_version& value)
    {
        return dbNetworkUpdate (field, value, [] (const dante_version& a, const dante_version& b) { return dante_version_equals (a, b); });
    }

    bool dbNetworkUpdateId64 (dante_id64& field, const dante_id64& value)
    {
        return dbNetworkUpdate (field, value, dbNetworkId64Equals);
    }

    bool dbNetworkUpdateInstance (dante_instance_id& field, const dante_instance_id& value)
    {
        return dbNetworkUpdate (field, value, dbNetworkInstanceEquals);
    }

    template <typename T>
    bool dbNetworkUpdatePlain (T& field, T value)
    {
        return dbNetworkUpdate (field, value, [] (T a, T b) { return a == b; });
    }
}

//==============================================================================
/** Finds the device by name or makes it at its sorted place. */
static aud_error_t db_browse_network_get_device (db_browse_network* network, const char* name, std::uint32_t* index,
                                                 int* created)
{
    // The scan serves two purposes: it finds the device, or stops where a new one belongs. With
    // "amp" and "mixer" known, "Desk" stops at index 1, letter case being ignored.
    std::uint32_t at = 0;

    for (; at < network->num_devices; ++at)
    {
        const int order = strcasecmp (network->devices[at]->name, name);

        if (order == 0)
        {
            *index = at;
            *created = 0;
            return AUD_SUCCESS;
        }

        if (order > 0)
            break;
    }

    // A stored name is always shorter than this limit, so an overlong one never matches above and
    // ends here. Storing it cut would make a new device at each advertisement, as the full name
    // would again find no match.
    if (strnlen (name, DANTE_NAME_LENGTH) >= DANTE_NAME_LENGTH)
        return AUD_ERR_INVALIDPARAMETER;

    // Tested after the search, so devices already known can still be updated when the model is
    // full.
    if (network->num_devices >= DB_BROWSE_NETWORK_MAX_DEVICES)
        return AUD_ERR_RANGE;

    if (! dbNetworkGrow (network->devices, network->num_devices, network->max_devices))
        return AUD_ERR_NOMEMORY;

    auto* device = static_cast<db_browse_device*> (std::calloc (1, sizeof (db_browse_device)));

    if (device == nullptr)
        return AUD_ERR_NOMEMORY;

    device->network = network;

    // Room for the first channels is taken now when channels are browsed. Without that type the
    // array stays null, and dbNetworkGrow makes it if a channel comes after all.
    if ((network->types & DB_BROWSE_TYPE_MEDIA_CHANNEL) != 0 && ! dbNetworkGrow (device->channels, 0, device->max_channels))
    {
        std::free (device);
        return AUD_ERR_NOMEMORY;
    }

    dbNetworkCopyName (device->name, name);
    // The insertion comes after everything that can fail, so no half-made device is ever in the
    // array.
    dbNetworkInsertAt (network->devices, network->num_devices, at, device);
    *index = at;
    *created = 1;
    return AUD_SUCCESS;
}

// Takes the device out of the array first, so that a listener reading the model no longer finds
// it, and frees it last, so that the record can still be read during the notice. Channels and
// labels that go with it are not reported one by one.
static void db_browse_network_delete_device (db_browse_network* network, std::uint32_t index)
{
    db_browse_device* device = network->devices[index];
    dbNetworkRemoveAt (network->devices, network->num_devices, index);
    dbNetworkNotify (network, DB_NODE_TYPE_DEVICE, device, DB_NODE_CHANGE_REMOVED);
    dbNetworkFreeDevice (network, device);
}

// Same order as for a device: out of the array, notice, free. The callers come here only when the
// channel has no type and no label left.
static void db_browse_network_delete_channel (db_browse_network* network, db_browse_device* device, std::uint32_t index)
{
    db_browse_channel* channel = device->channels[index];
    dbNetworkRemoveAt (device->channels, device->num_channels, index);
    dbNetworkNotify (network, DB_NODE_TYPE_CHANNEL, channel, DB_NODE_CHANGE_REMOVED);
    dbNetworkFreeChannel (network, channel);
}

static aud_error_t db_browse_device_get_channel (db_browse_device* device, std::uint16_t id, const dante_formats* formats,
                                                 std::uint32_t* index, int* created)
{
    if (device == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    std::uint32_t at = 0;

    // Channels are sorted by id, which identifies them within the device; the name plays no part.
    // With ids 1, 2 and 5 known, id 3 stops at index 2.
    for (; at < device->num_channels; ++at)
    {
        if (device->channels[at]->id == id)
        {
            *index = at;
            *created = 0;
            return AUD_SUCCESS;
        }

        if (device->channels[at]->id > id)
            break;
    }

    db_browse_network* network = device->network;

    // A known channel has been returned by now, so the limit stops only new ones. It counts the
    // channels and labels of all devices together.
    if (network->num_records >= DB_BROWSE_NETWORK_MAX_RECORDS)
        return AUD_ERR_RANGE;

    if (! dbNetworkGrow (device->channels, device->num_channels, device->max_channels))
        return AUD_ERR_NOMEMORY;

    auto* channel = static_cast<db_browse_channel*> (std::calloc (1, sizeof (db_browse_channel)));

    if (channel == nullptr)
        return AUD_ERR_NOMEMORY;

    // The way back up to the device, which a listener can follow from the channel it is given.
    channel->device = device;
    channel->id = id;

    channel->labels = static_cast<db_browse_label**> (std::calloc (1, sizeof (db_browse_label*)));
    channel->max_labels = 1;

    if (channel->labels == nullptr)
    {
        std::free (channel);
        return AUD_ERR_NOMEMORY;
    }

    // The formats are taken only when the channel is made; a later advertisement of the same id
    // does not replace them. With null they stay zero, and the legacy encodings are derived from
    // that.
    if (formats != nullptr)
        channel->formats = *formats;

    dante_formats_get_legacy_encodings (&channel->formats, &channel->legacy_encodings);
    dbNetworkInsertAt (device->channels, device->num_channels, at, channel);
    // Matches the 1 that dbNetworkFreeChannel takes off again.
    ++network->num_records;
    *index = at;
    *created = 1;
    return AUD_SUCCESS;
}

//==============================================================================
db_browse_network* db_browse_network_new (const db_browse_config* config, std::uint32_t types)
{
    auto* network = static_cast<db_browse_network*> (std::calloc (1, sizeof (db_browse_network)));

    if (network == nullptr)
        return nullptr;

    // Only the address is kept, so later changes to the configuration show here.
    network->config = config;
    network->types = types;
    network->max_devices = 8;
    network->devices = static_cast<db_browse_device**> (std::calloc (network->max_devices, sizeof (db_browse_device*)));

    if (network->devices == nullptr)
    {
        std::free (network);
        return nullptr;
    }

    return network;
}

void db_browse_network_delete (db_browse_network* network)
{
    if (network == nullptr)
        return;

    // Without notices: whoever wants the devices reported as removed has to clear with notify set
    // before deleting.
    db_browse_network_clear (network, 0);
    std::free (network->devices);
    std::free (network);
}

// The setters and getters in this group use network unchecked and need a valid pointer, whereas
// the readers further down accept null.
void db_browse_network_set_context (db_browse_network* network, db_browse* context)       { network->context = context; }
void db_browse_network_set_node_changed_callback (db_browse_network* network, db_browse_node_changed_fn callback)      { network->node_changed = callback; }
void db_browse_network_set_network_changed_callback (db_browse_network* network, db_browse_network_changed_fn callback) { network->network_changed = callback; }
db_browse_node_changed_fn db_browse_network_get_node_changed_callback (const db_browse_network* network)  { return network->node_changed; }
db_browse* db_browse_network_get_context (const db_browse_network* network)  { return network->context; }

// The adds and removes in this file do not call this; they raise the changed flag, so a caller can
// fire once after a batch.
void db_browse_network_fire_network_changed (db_browse_network* network)
{
    if (network != nullptr && network->network_changed != nullptr)
        network->network_changed (network->context);
}

// Empties the model but keeps the device array at its size for further use. When asked to, it
// reports only the devices; their channels and labels go without a notice, and the record count
// falls as each device is freed.
void db_browse_network_clear (db_browse_network* network, int notify)
{
    if (network == nullptr)
        return;

    for (std::uint32_t i = 0; i < network->num_devices; ++i)
    {
        if (notify != 0)
            dbNetworkNotify (network, DB_NODE_TYPE_DEVICE, network->devices[i], DB_NODE_CHANGE_REMOVED);

        dbNetworkFreeDevice (network, network->devices[i]);
        network->devices[i] = nullptr;
    }

    network->num_devices = 0;
}

std::uint32_t db_browse_network_get_num_devices (const db_browse_network* network)
{
    return network != nullptr ? network->num_devices : 0;
}

db_browse_device* db_browse_network_device_at_index (const db_browse_network* network, std::uint32_t index)
{
    return network != nullptr && index < network->num_devices ? network->devices[index] : nullptr;
}

db_browse_device* db_browse_network_device_with_name (const db_browse_network* network, const char* name)
{
    if (network == nullptr || name == nullptr)
        return nullptr;

    // A name that is not found gives num_devices, which the bounds check in the call turns into
    // null.
    return db_browse_network_device_at_index (network, dbNetworkFindDevice (network, name));
}

//==============================================================================
namespace
{
    /** The common steps of every device-kind add around the kind's own field
        update. */
    template <typename UpdateFields>
    aud_error_t dbNetworkAddKind (db_browse_network* network, std::uint32_t net, const char* name, const char* target,
                                  std::uint32_t bit, int* changed, UpdateFields updateFields)
    {
        // A null name is refused here, while a null target is accepted and taken as an empty host
        // name further down.
        if (network == nullptr || name == nullptr)
            return AUD_ERR_INVALIDPARAMETER;

        std::uint32_t index = 0;
        int created = 0;
        const aud_error_t result = db_browse_network_get_device (network, name, &index, &created);

        if (result != AUD_SUCCESS)
            return result;

        db_browse_device* device = network->devices[index];
        const std::uint32_t slot = dbNetworkSlot (network, net);
        bool noted = false;

        // The test is per slot: a device already known on interface 0 and now heard on interface 1
        // counts as changed, although its combined types stay the same.
        if ((device->slot_types[slot] & bit) == 0)
        {
            device->slot_types[slot] |= bit;
            device->types = dbNetworkRecompute (device->slot_types);
            noted = true;
        }

        const char* host = target != nullptr ? target : "";

        // The stored name is cut at DANTE_NAME_LENGTH - 1, so only that many bytes are compared;
        // otherwise an overlong host name would differ at every repeat and be reported each time.
        // All kinds share this one field, and the latest advertisement wins.
        if (std::strncmp (device->target_name, host, DANTE_NAME_LENGTH - 1) != 0)
        {
            dbNetworkCopyName (device->target_name, host);
            noted = true;
        }

        // Called whatever was noted before, because the comparison is also what stores the new
        // values.
        if (updateFields (*device))
            noted = true;

        // A repeat that brings nothing new ends here, with neither a notice nor the changed flag.
        if (! noted && created == 0)
            return AUD_SUCCESS;

        dbNetworkSetChanged (changed);
        dbNetworkNotify (network, DB_NODE_TYPE_DEVICE, device, created != 0 ? DB_NODE_CHANGE_ADDED : DB_NODE_CHANGE_MODIFIED);
        return AUD_SUCCESS;
    }

    /** Clears a kind's fields once the kind is gone from every slot. */
    void dbNetworkClearKind (db_browse_device& device, std::uint32_t bit)
    {
        // Reads the combined types, which must be recomputed beforehand. The fields are shared by
        // all slots, so they stay while another interface still advertises the kind.
        if ((device.types & bit) != 0)
            return;

        if (bit == DB_BROWSE_TYPE_MEDIA_DEVICE)   device.media = {};
        if (bit == DB_BROWSE_TYPE_CONMON_DEVICE)  device.conmon = {};
        if (bit == DB_BROWSE_TYPE_VIA_DEVICE)     device.via = {};
    }

    /** Clears bit in the slot; true when it was set. */
    bool dbNetworkClearBit (db_browse_device& device, std::uint32_t slot, std::uint32_t bit)
    {
        if ((device.slot_types[slot] & bit) == 0)
            return false;

        device.slot_types[slot] &= ~bit;
        device.types = dbNetworkRecompute (device.slot_types);
        dbNetworkClearKind (device, bit);

        // The device can live on through its channels, but then has no kind left that gave it a
        // host name.
        if (device.types == 0)
            device.target_name[0] = '\0';

        return true;
    }

    /** Reports the device modified while it keeps a type or a channel, and
        deletes it otherwise. */
    void dbNetworkSettleDevice (db_browse_network* network, std::uint32_t index)
    {
        // After this call the device may be freed, so callers must not touch it or rely on index
        // any more.
        db_browse_device* device = network->devices[index];

        if (device->types != 0 || device->num_channels > 0)
            dbNetworkNotify (network, DB_NODE_TYPE_DEVICE, device, DB_NODE_CHANGE_MODIFIED);
        else
            db_browse_network_delete_device (network, index);
    }

    // Clears the given kinds in one slot and then settles the device. With always false nothing
    // happens unless a bit was really set; with always true the device is settled in either case.
    // A name that is not known gives its own result code, which leaves changed untouched.
    aud_error_t dbNetworkRemoveKinds (db_browse_network* network, std::uint32_t net, const char* name, std::uint32_t bits,
                                      bool always, int* changed)
    {
        if (network == nullptr || name == nullptr || network->num_devices == 0)
            return DB_BROWSE_NETWORK_NO_DEVICE;

        // The same case rule as the add: a goodbye whose letter case differs
        // from the advertisement's still removes the device.
        const std::uint32_t index = dbNetworkFindDevice (network, name);

        if (index >= network->num_devices)
            return DB_BROWSE_NETWORK_NO_DEVICE;

        db_browse_device& device = *network->devices[index];
        const std::uint32_t slot = dbNetworkSlot (network, net);
        bool cleared = false;

        // The kinds are taken one at a time because the clearing of fields compares its argument
        // with single bits and would match none for a combined mask.
        for (std::uint32_t bit : { DB_BROWSE_TYPE_MEDIA_DEVICE, DB_BROWSE_TYPE_CONMON_DEVICE, DB_BROWSE_TYPE_SAFE_MODE,
                                   DB_BROWSE_TYPE_UPGRADE_MODE, DB_BROWSE_TYPE_VIA_DEVICE })
            if ((bits & bit) != 0 && dbNetworkClearBit (device, slot, bit))
                cleared = true;

        if (! cleared && ! always)
            return AUD_SUCCESS;

        if (cleared)
            dbNetworkSetChanged (changed);

        // Comes after all bits are cleared, so that withdrawing several kinds gives one notice
        // instead of one for each.
        dbNetworkSettleDevice (network, index);
        return AUD_SUCCESS;
    }
}

aud_error_t db_browse_network_add_media_device_on_network (db_browse_network* network, std::uint32_t net, const char* name,
                                                           const char* target, std::uint16_t port,
                                                           const dante_txt_arcp* txt, int* changed)
{
    // A missing TXT record counts as an empty one: the device is still added, and versions or ids
    // known from before go back to zero.
    dante_txt_arcp empty {};
    const dante_txt_arcp& record = txt != nullptr ? *txt : empty;

    return dbNetworkAddKind (network, net, name, target, DB_BROWSE_TYPE_MEDIA_DEVICE, changed, [&] (db_browse_device& device)
    {
        auto& media = device.media;
        // The updates are joined with |= and not with ||, which would skip the remaining ones
        // after the first difference and leave old values in place.
        bool noted = dbNetworkUpdatePlain (media.port, port);
        noted |= dbNetworkUpdateVersion (media.arcp_vers, record.arcp_vers);
        noted |= dbNetworkUpdateVersion (media.arcp_min, record.arcp_min);
        noted |= dbNetworkUpdateVersion (media.router_vers, record.router_vers);

        // Compares and copies at most the field's size less one, which leaves room for the closing
        // zero.
        if (std::strncmp (media.router_info, record.router_info, sizeof (media.router_info) - 1) != 0)
        {
            const size_t length = strnlen (record.router_info, sizeof (media.router_info) - 1);
            std::memcpy (media.router_info, record.router_info, length);
            media.router_info[length] = '\0';
            noted = true;
        }

        // The flag tells whether the record carried this id. When it did not, the field is zeroed,
        // so an id from an earlier record does not linger.
        noted |= dbNetworkUpdateId64 (media.mf, (record.flags & DANTE_TXT_ARCP_MF) != 0 ? record.mf : dante_id64 {});
        noted |= dbNetworkUpdateId64 (media.model, (record.flags & DANTE_TXT_ARCP_MODEL) != 0 ? record.model : dante_id64 {});
        return noted;
    });
}

aud_error_t db_browse_network_add_conmon_device_on_network (db_browse_network* network, std::uint32_t net, const char* name,
                                                            const char* target, std::uint16_t port,
                                                            const dante_txt_cmcp* txt, int* changed)
{
    dante_txt_cmcp empty {};
    const dante_txt_cmcp& record = txt != nullptr ? *txt : empty;

    return dbNetworkAddKind (network, net, name, target, DB_BROWSE_TYPE_CONMON_DEVICE, changed, [&] (db_browse_device& device)
    {
        auto& conmon = device.conmon;
        // Zeroed first and then filled from the record's device and process ids; without a TXT
        // record the instance is therefore all zero.
        dante_instance_id instance {};
        instance.device_id = record.device_id;
        instance.process_id = record.process_id;

        bool noted = dbNetworkUpdatePlain (conmon.port, port);
        noted |= dbNetworkUpdateInstance (conmon.instance_id, instance);
        noted |= dbNetworkUpdateId64 (conmon.vid, (record.flags[0] & DANTE_TXT_CMCP_VID) != 0 ? record.vid : dante_id64 {});

        // Four raw bytes, compared and copied as an array rather than through the update helpers.
        if (std::memcmp (conmon.vba, record.vba, 4) != 0)
        {
            std::memcpy (conmon.vba, record.vba, 4);
            noted = true;
        }

        noted |= dbNetworkUpdateId64 (conmon.mf, (record.flags[0] & DANTE_TXT_CMCP_MF) != 0 ? record.mf : dante_id64 {});
        noted |= dbNetworkUpdateId64 (conmon.model, (record.flags[0] & DANTE_TXT_CMCP_MODEL) != 0 ? record.model : dante_id64 {});
        return noted;
    });
}

namespace
{
    // The common part of safe and upgrade mode, which store the same two fields in different
    // places. Any bit other than safe mode goes to upgrade_mode, so only these two may be passed.
    aud_error_t dbNetworkAddMode (db_browse_network* network, std::uint32_t net, const char* name, const char* target,
                                  const dante_instance_id* id, std::uint16_t value, std::uint32_t bit, int* changed)
    {
        const dante_instance_id instance = id != nullptr ? *id : dante_instance_id {};

        return dbNetworkAddKind (network, net, name, target, bit, changed, [&] (db_browse_device& device)
        {
            auto& mode = bit == DB_BROWSE_TYPE_SAFE_MODE ? device.safe_mode : device.upgrade_mode;
            bool noted = dbNetworkUpdateInstance (mode.instance_id, instance);
            noted |= dbNetworkUpdatePlain (mode.value, value);
            return noted;
        });
    }
}

aud_error_t db_browse_network_add_safe_mode_device_on_network (db_browse_network* network, std::uint32_t net, const char* name,
                                                               const char* target, const dante_instance_id* id,
                                                               std::uint16_t value, int* changed)
{
    return dbNetworkAddMode (network, net, name, target, id, value, DB_BROWSE_TYPE_SAFE_MODE, changed);
}

aud_error_t db_browse_network_add_upgrade_mode_device_on_network (db_browse_network* network, std::uint32_t net, const char* name,
                                                                  const char* target, const dante_instance_id* id,
                                                                  std::uint16_t value, int* changed)
{
    return dbNetworkAddMode (network, net, name, target, id, value, DB_BROWSE_TYPE_UPGRADE_MODE, changed);
}

aud_error_t db_browse_network_add_via_device_on_network (db_browse_network* network, std::uint32_t net, const char* name,
                                                         const char* target, std::uint16_t port, const dante_instance_id* id,
                                                         const dante_version* minimum, const dante_version* current,
                                                         int* changed)
{
    // The optional arguments become zero values, so a missing id or version overwrites one stored
    // earlier, just as a missing TXT record does for the other kinds.
    const dante_instance_id instance = id != nullptr ? *id : dante_instance_id {};
    const dante_version minVersion = minimum != nullptr ? *minimum : dante_version {};
    const dante_version currentVersion = current != nullptr ? *current : dante_version {};

    return dbNetworkAddKind (network, net, name, target, DB_BROWSE_TYPE_VIA_DEVICE, changed, [&] (db_browse_device& device)
    {
        auto& via = device.via;
        bool noted = dbNetworkUpdatePlain (via.port, port);
        noted |= dbNetworkUpdateInstance (via.instance_id, instance);
        noted |= dbNetworkUpdateVersion (via.min_version, minVersion);
        noted |= dbNetworkUpdateVersion (via.current_version, currentVersion);
        return noted;
    });
}

// This remove and the four single-kind ones after it pass always as false: a goodbye for a kind
// the interface did not have returns success without a notice.
aud_error_t db_browse_network_remove_media_device_on_network (db_browse_network* network, std::uint32_t net, const char* name, int* changed)
{
    return dbNetworkRemoveKinds (network, net, name, DB_BROWSE_TYPE_MEDIA_DEVICE, false, changed);
}

aud_error_t db_browse_network_remove_conmon_device_on_network (db_browse_network* network, std::uint32_t net, const char* name, int* changed)
{
    return dbNetworkRemoveKinds (network, net, name, DB_BROWSE_TYPE_CONMON_DEVICE, false, changed);
}

aud_error_t db_browse_network_remove_safe_mode_device_on_network (db_browse_network* network, std::uint32_t net, const char* name, int* changed)
{
    return dbNetworkRemoveKinds (network, net, name, DB_BROWSE_TYPE_SAFE_MODE, false, changed);
}

aud_error_t db_browse_network_remove_upgrade_mode_device_on_network (db_browse_network* network, std::uint32_t net, const char* name, int* changed)
{
    return dbNetworkRemoveKinds (network, net, name, DB_BROWSE_TYPE_UPGRADE_MODE, false, changed);
}

aud_error_t db_browse_network_remove_via_device_on_network (db_browse_network* network, std::uint32_t net, const char* name, int* changed)
{
    return dbNetworkRemoveKinds (network, net, name, DB_BROWSE_TYPE_VIA_DEVICE, false, changed);
}

// Withdraws every kind on one interface, but not the channels. A device that still has channels,
// or a kind on another interface, is reported modified and stays.
aud_error_t db_browse_network_remove_device_on_network (db_browse_network* network, std::uint32_t net, const char* name, int* changed)
{
    return dbNetworkRemoveKinds (network, net, name,
                                 DB_BROWSE_TYPE_MEDIA_DEVICE | DB_BROWSE_TYPE_CONMON_DEVICE | DB_BROWSE_TYPE_SAFE_MODE
                                     | DB_BROWSE_TYPE_UPGRADE_MODE | DB_BROWSE_TYPE_VIA_DEVICE,
                                 true, changed);
}

namespace
{
    // The device a channel or label advertisement names, made (and reported
    // added) when it is not known yet.
    aud_error_t dbNetworkDeviceOfChannel (db_browse_network* network, const char* deviceName, std::uint32_t* index,
                                          int* created, int* changed)
    {
        const aud_error_t result = db_browse_network_get_device (network, deviceName, index, created);

        if (result == AUD_SUCCESS && *created != 0)
        {
            // Sent before the caller goes on to the channel, so a listener hears of a device
            // before anything below it.
            dbNetworkNotify (network, DB_NODE_TYPE_DEVICE, network->devices[*index], DB_NODE_CHANGE_ADDED);
            dbNetworkSetChanged (changed);
        }

        return result;
    }

    // The device and channel an advertisement of channel id names, made when
    // not known yet (a new device reported added). When the channel cannot
    // be had, a device left with nothing is deleted again; a label's failure
    // counts as a change even when the device stays (failureChanges).
    aud_error_t dbNetworkChannelOfAdvertisement (db_browse_network* network, const char* deviceName, std::uint16_t id,
                                                 const dante_formats* formats, bool failureChanges, int* changed,
                                                 std::uint32_t* deviceIndex, std::uint32_t* channelIndex, int* created)
    {
        aud_error_t result = dbNetworkDeviceOfChannel (network, deviceName, deviceIndex, created, changed);

        if (result != AUD_SUCCESS)
            return result;

        db_browse_device* device = network->devices[*deviceIndex];
        // Overwrites created, which until now spoke of the device; from here on it tells the
        // caller whether the channel is new.
        result = db_browse_device_get_channel (device, id, formats, channelIndex, created);

        if (result != AUD_SUCCESS)
        {
            // True only for a device that has nothing else, such as one made a moment ago for this
            // advertisement; its added notice is then followed by a removed one.
            const bool emptied = device->types == 0 && device->num_channels == 0;

            if (emptied)
                db_browse_network_delete_device (network, *deviceIndex);

            if (emptied || failureChanges)
                dbNetworkSetChanged (changed);
        }

        return result;
    }
}

//==============================================================================
aud_error_t db_browse_network_add_media_channel_on_network (db_browse_network* network, std::uint32_t net,
                                                            const char* deviceName, const char* channelName, std::uint16_t id,
                                                            const dante_formats* formats, int* changed)
{
    if (network == nullptr || deviceName == nullptr || channelName == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    std::uint32_t deviceIndex = 0, channelIndex = 0;
    int created = 0;
    const aud_error_t result = dbNetworkChannelOfAdvertisement (network, deviceName, id, formats, false, changed,
                                                                &deviceIndex, &channelIndex, &created);

    if (result != AUD_SUCCESS)
        return result;

    // Looked up through the indexes after both arrays may have grown; nothing has been inserted
    // since they were returned.
    db_browse_channel* channel = network->devices[deviceIndex]->channels[channelIndex];
    const std::uint32_t slot = dbNetworkSlot (network, net);

    // A channel already known on this interface stays as it is, name included. A new channel has
    // no bits yet and always goes on.
    if ((channel->slot_types[slot] & DB_BROWSE_TYPE_MEDIA_CHANNEL) != 0)
        return AUD_SUCCESS;

    channel->slot_types[slot] |= DB_BROWSE_TYPE_MEDIA_CHANNEL;
    channel->types = dbNetworkRecompute (channel->slot_types);
    // Also fills in the name of a channel that a label brought in earlier: that one had no name
    // and no type, and is now reported modified rather than added.
    dbNetworkCopyName (channel->canonical_name, channelName);
    dbNetworkSetChanged (changed);
    dbNetworkNotify (network, DB_NODE_TYPE_CHANNEL, channel, created != 0 ? DB_NODE_CHANGE_ADDED : DB_NODE_CHANGE_MODIFIED);
    return AUD_SUCCESS;
}

aud_error_t db_browse_network_add_media_label_on_network (db_browse_network* network, std::uint32_t net,
                                                          const char* deviceName, const char* labelName, std::uint16_t id,
                                                          const dante_formats* formats, int* changed)
{
    if (network == nullptr || deviceName == nullptr || labelName == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    std::uint32_t deviceIndex = 0, channelIndex = 0;
    int created = 0;
    aud_error_t result = dbNetworkChannelOfAdvertisement (network, deviceName, id, formats, true, changed,
                                                          &deviceIndex, &channelIndex, &created);

    if (result != AUD_SUCCESS)
        return result;

    db_browse_device* device = network->devices[deviceIndex];
    db_browse_channel* channel = device->channels[channelIndex];

    // A channel made only to carry the label has no type bit and no name yet. It is reported added
    // before its label, so listeners see the parent first.
    if (created != 0)
    {
        dbNetworkNotify (network, DB_NODE_TYPE_CHANNEL, channel, DB_NODE_CHANGE_ADDED);
        dbNetworkSetChanged (changed);
    }

    db_browse_label* label = nullptr;
    int labelCreated = 0;

    // As with devices, a name too long to be stored is refused rather than cut, since the cut copy
    // would never match again.
    if (strnlen (labelName, DANTE_NAME_LENGTH) >= DANTE_NAME_LENGTH)
        result = AUD_ERR_INVALIDPARAMETER;
    else
    {
        std::uint32_t at = 0;

        for (; at < channel->num_labels; ++at)
        {
            // Labels are sorted and matched with letter case, unlike device names: "Left" and
            // "left" are two labels.
            const int order = std::strcmp (channel->labels[at]->name, labelName);

            if (order == 0)
            {
                label = channel->labels[at];
                break;
            }

            if (order > 0)
                break;
        }

        if (label == nullptr)
        {
            // The checks run from the limit through the array to the record itself, and the label
            // goes into the array only when all have passed; a failure leaves the existing labels
            // as they were.
            if (network->num_records >= DB_BROWSE_NETWORK_MAX_RECORDS)
                result = AUD_ERR_RANGE;
            else if (! dbNetworkGrow (channel->labels, channel->num_labels, channel->max_labels)
                     || (label = static_cast<db_browse_label*> (std::calloc (1, sizeof (db_browse_label)))) == nullptr)
                result = AUD_ERR_NOMEMORY;
            else
            {
                label->channel = channel;
                dbNetworkCopyName (label->name, labelName);
                dbNetworkInsertAt (channel->labels, channel->num_labels, at, label);
                // Counted on its own here; it is given back with the channel or when the label is
                // removed alone.
                ++network->num_records;
                labelCreated = 1;
            }
        }
    }

    if (result != AUD_SUCCESS)
    {
        // Undoes a channel that exists only for the label that failed, and then the device if that
        // was all it had. A channel with a type of its own or with other labels stays.
        if (channel->types == 0 && channel->num_labels == 0)
        {
            dbNetworkSetChanged (changed);
            db_browse_network_delete_channel (network, device, channelIndex);

            if (device->types == 0 && device->num_channels == 0)
                db_browse_network_delete_device (network, deviceIndex);
        }

        return result;
    }

    const std::uint32_t slot = dbNetworkSlot (network, net);

    // Already known on this interface, so there is nothing to report. A label made just now has no
    // bits and passes.
    if ((label->slot_types[slot] & DB_BROWSE_TYPE_MEDIA_CHANNEL) != 0)
        return AUD_SUCCESS;

    // Labels have no type of their own and use the media channel bit, in the same slots as the
    // channels.
    label->slot_types[slot] |= DB_BROWSE_TYPE_MEDIA_CHANNEL;
    label->types = dbNetworkRecompute (label->slot_types);
    dbNetworkSetChanged (changed);
    dbNetworkNotify (network, DB_NODE_TYPE_LABEL, label, labelCreated != 0 ? DB_NODE_CHANGE_ADDED : DB_NODE_CHANGE_MODIFIED);
    return AUD_SUCCESS;
}

// A goodbye brings only a name, not the channel id, so every channel of the device is searched,
// its own name first and then its labels, and the first match ends the search. Two result codes
// tell an unknown device from an unknown channel.
aud_error_t db_browse_network_remove_media_channel_or_label_on_network (db_browse_network* network, std::uint32_t net,
                                                                        const char* deviceName, const char* name, int* changed)
{
    if (network == nullptr || deviceName == nullptr || name == nullptr || network->num_devices == 0)
        return DB_BROWSE_NETWORK_NO_DEVICE;

    const std::uint32_t deviceIndex = dbNetworkFindDevice (network, deviceName);

    if (deviceIndex >= network->num_devices)
        return DB_BROWSE_NETWORK_NO_DEVICE;

    db_browse_device* device = network->devices[deviceIndex];

    if (device->num_channels == 0)
        return DB_BROWSE_NETWORK_NO_CHANNEL;

    const std::uint32_t slot = dbNetworkSlot (network, net);

    // Deletes the device when the record just removed was the last thing it had. It may free
    // device, so each use is followed directly by a return.
    auto settleDevice = [&]
    {
        if (device->types == 0 && device->num_channels == 0)
            db_browse_network_delete_device (network, deviceIndex);
    };

    for (std::uint32_t c = 0; c < device->num_channels; ++c)
    {
        db_browse_channel* channel = device->channels[c];

        // Matches with letter case, as the labels do; only the device name ignores it.
        if (std::strcmp (channel->canonical_name, name) == 0)
        {
            channel->slot_types[slot] &= ~DB_BROWSE_TYPE_MEDIA_CHANNEL;
            channel->types = dbNetworkRecompute (channel->slot_types);
            dbNetworkSetChanged (changed);

            // A channel that has lost its last type stays as long as it carries labels, because
            // the labels are reached through it.
            if (channel->types != 0 || channel->num_labels > 0)
                dbNetworkNotify (network, DB_NODE_TYPE_CHANNEL, channel, DB_NODE_CHANGE_MODIFIED);
            else
            {
                db_browse_network_delete_channel (network, device, c);
                settleDevice();
            }

            return AUD_SUCCESS;
        }

        for (std::uint32_t l = 0; l < channel->num_labels; ++l)
        {
            db_browse_label* label = channel->labels[l];

            if (std::strcmp (label->name, name) != 0)
                continue;

            label->slot_types[slot] &= ~DB_BROWSE_TYPE_MEDIA_CHANNEL;
            label->types = dbNetworkRecompute (label->slot_types);
            dbNetworkSetChanged (changed);

            // Another interface still advertises the label. The changed flag is raised, but no
            // node notice goes out.
            if (label->types != 0)
                return AUD_SUCCESS;

            // Out of the array before the notice and freed after it, like the larger records.
            // label->channel is still valid meanwhile, as the channel is removed only further
            // down.
            dbNetworkRemoveAt (channel->labels, channel->num_labels, l);
            dbNetworkNotify (network, DB_NODE_TYPE_LABEL, label, DB_NODE_CHANGE_REMOVED);
            std::free (label);
            // The label is freed by itself, not through dbNetworkFreeChannel, so its record is
            // given back here.
            --network->num_records;

            // The last label takes with it a channel that was never advertised itself or has been
            // withdrawn already.
            if (channel->types == 0 && channel->num_labels == 0)
            {
                db_browse_network_delete_channel (network, device, c);
                settleDevice();
            }

            // Returning at once is necessary: the channel, and with it the device the loops run
            // over, may have been freed.
            return AUD_SUCCESS;
        }
    }

    return DB_BROWSE_NETWORK_NO_CHANNEL;
}

//==============================================================================
std::uint32_t db_browse_device_get_browse_types (const db_browse_device* device)  { return device != nullptr ? device->types : 0; }
// The text belongs to the record and is not a copy, so it is valid only until the record is
// removed. The readers from here on answer null or 0 for a null argument.
const char* db_browse_device_get_name (const db_browse_device* device)           { return device != nullptr ? device->name : nullptr; }
const char* db_browse_device_get_target_name (const db_browse_device* device)    { return device != nullptr ? device->target_name : nullptr; }
std::uint32_t db_browse_device_get_num_channels (const db_browse_device* device) { return device != nullptr ? device->num_channels : 0; }

// An index follows the order of ids, not the id itself, and shifts when channels come or go. One
// out of range gives null, so a loop can also run until null.
db_browse_channel* db_browse_device_channel_at_index (const db_browse_device* device, std::uint32_t index)
{
    return device != nullptr && index < device->num_channels ? device->channels[index] : nullptr;
}

// Empty for a channel that is known only through its labels.
const char* db_browse_channel_get_name (const db_browse_channel* channel)         { return channel != nullptr ? channel->canonical_name : nullptr; }
std::uint16_t db_browse_channel_get_id (const db_browse_channel* channel)         { return channel != nullptr ? channel->id : 0; }
db_browse_device* db_browse_channel_get_device (const db_browse_channel* channel) { return channel != nullptr ? channel->device : nullptr; }
std::uint32_t db_browse_channel_get_num_labels (const db_browse_channel* channel) { return channel != nullptr ? channel->num_labels : 0; }

// Follows the sorted order of the label names; an index past the end gives null.
db_browse_label* db_browse_channel_label_at_index (const db_browse_channel* channel, std::uint32_t index)
{
    return channel != nullptr && index < channel->num_labels ? channel->labels[index] : nullptr;
}

const char* db_browse_label_get_name (const db_browse_label* label)          { return label != nullptr ? label->name : nullptr; }
db_browse_channel* db_browse_label_get_channel (const db_browse_label* label) { return label != nullptr ? label->channel : nullptr; }
