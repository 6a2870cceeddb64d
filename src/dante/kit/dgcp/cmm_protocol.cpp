// The configuration service's body codecs and the record helpers.

#include "cmm_client.h"

#include <dante/kit/dnssd/dt_text.h>

#include <cstdio>
#include <cstring>

const cmm_interface k_cmm_interface_zero {};

namespace
{
    /** The array16 at offset with at least minimum elements (NODATA otherwise). */
    aud_error_t cmmProtocolArray (const dgcp2_message* m, std::uint16_t offset, std::uint16_t minimum, dgcp2_const_array16* a)
    {
        const aud_error_t result = dgcp2_heap_get_array16 (m, offset, a);

        if (result != AUD_SUCCESS)
            return result;

        return a->count < minimum ? AUD_ERR_NODATA : AUD_SUCCESS;
    }

    aud_error_t cmmProtocolReadInterfaceList (const dgcp2_message* m, std::uint16_t offset, std::uint16_t max,
                                              cmm_interface* interfaces, std::uint16_t* count)
    {
        dgcp2_const_array16 list {};
        aud_error_t result = dgcp2_heap_get_array16 (m, offset, &list);

        if (result != AUD_SUCCESS)
            return result;

        const std::uint16_t n = list.count < max ? list.count : max;

        for (std::uint16_t i = 0; i < n; ++i)
            if ((result = cmmp_read_interface (m, dgcp2_array16_get (&list, i), &interfaces[i])) != AUD_SUCCESS)
                return result;

        *count = n;
        return AUD_SUCCESS;
    }

    /** A one-element array16 holding the offset of an interface list: the
        body of an options event and the configuration item alike. */
    aud_error_t cmmProtocolWriteListItem (dgcp2_message* m, std::uint16_t count, const cmm_interface* interfaces,
                                          std::uint16_t* offset)
    {
        dgcp2_array16 item {};
        aud_error_t result = dgcp2_heap_alloc_array16 (m, 1, &item);
        std::uint16_t list = 0;

        if (result != AUD_SUCCESS || (result = cmmp_write_interfaces (m, count, interfaces, &list)) != AUD_SUCCESS)
            return result;

        dgcp2_array16_set (&item, 0, list);
        *offset = item.offset;
        return AUD_SUCCESS;
    }

    aud_error_t cmmProtocolWriteConfigItem (dgcp2_message* m, const cmm_config* config, std::uint16_t* offset)
    {
        const std::uint16_t count = config->num_interfaces < CMM_MAX_CONFIG_INTERFACES ? config->num_interfaces
                                                                                       : (std::uint16_t) CMM_MAX_CONFIG_INTERFACES;
        return cmmProtocolWriteListItem (m, count, config->interfaces, offset);
    }

    /** Reads the item at offset (a one-element array16 and its interface
        list), at most max interfaces. */
    aud_error_t cmmProtocolReadListItem (const dgcp2_message* m, std::uint16_t offset, std::uint16_t max,
                                         cmm_interface* interfaces, std::uint16_t* count)
    {
        dgcp2_const_array16 item {};
        const aud_error_t result = cmmProtocolArray (m, offset, 1, &item);
        return result != AUD_SUCCESS ? result : cmmProtocolReadInterfaceList (m, dgcp2_array16_get (&item, 0), max, interfaces, count);
    }

    struct CmmProtocolStatusRow
    {
        std::uint16_t status;
        const char* text;
        aud_error_t error;
    };

    const CmmProtocolStatusRow cmmProtocolStatuses[] = {
        { 256, "Invalid API", AUD_ERR_INVALIDDATA },   { 257, "Invalid Data", AUD_ERR_INVALIDDATA },
        { 258, "Invalid State", AUD_ERR_INVALIDSTATE }, { 259, "System error", AUD_ERR_SYSTEM }
    };

    const char* const cmmProtocolSystemStatusNames[] = { "Unknown", "Ready", "Changing", "Invalid Config", "Options Changed" };

    void cmmProtocolLogInterfaces (aud_logger* log, std::uint32_t level, const cmm_interface* interfaces,
                                   std::uint16_t count, const char* prefix)
    {
        for (std::uint16_t i = 0; i < count; ++i)
        {
            char name[1024];
            aud_wchar_print_to_ascii_or_hex (reinterpret_cast<const wchar_t*> (interfaces[i].name), name, sizeof (name));
            const auto* mac = interfaces[i].mac;
            aud_log (log, level, "%sInterface %d: %s (%02x:%02x:%02x:%02x:%02x:%02x)\n", prefix, (int) i, name, mac[0],
                     mac[1], mac[2], mac[3], mac[4], mac[5]);
        }
    }
}

//==============================================================================
aud_error_t cmmp_write_process (dgcp2_message* m, const cmm_process* process, std::uint16_t* offset)
{
    dgcp2_array16 item {};
    aud_error_t result = dgcp2_heap_alloc_array16 (m, 3, &item);

    if (result != AUD_SUCCESS)
        return result;

    std::uint16_t name = 0, pid = 0;
    char text[64];
    std::memcpy (text, process->name, sizeof (text));
    text[63] = 0;

    if ((result = dgcp2_heap_write_str (m, text, &name)) != AUD_SUCCESS
        || (result = dgcp2_heap_write_uint32 (m, process->process_id, &pid)) != AUD_SUCCESS)
        return result;

    dgcp2_array16_set (&item, 0, name);
    dgcp2_array16_set (&item, 1, pid);
    dgcp2_array16_set (&item, 2, process->flag != 0 ? 1 : 0);

    if (offset != nullptr)
        *offset = item.offset;

    return AUD_SUCCESS;
}

aud_error_t cmmp_read_process (const dgcp2_message* m, std::uint16_t offset, cmm_process* out)
{
    std::memset (out, 0, sizeof (*out));
    dgcp2_const_array16 item {};
    aud_error_t result = dgcp2_heap_get_array16 (m, offset, &item);

    if (result != AUD_SUCCESS || item.count == 0)
        return result;

    std::size_t size = sizeof (out->name);

    if ((result = dgcp2_heap_read_str (m, dgcp2_array16_get (&item, 0), out->name, &size)) != AUD_SUCCESS)
        return result;

    if (item.count > 1 && (result = dgcp2_heap_read_uint32 (m, dgcp2_array16_get (&item, 1), &out->process_id)) != AUD_SUCCESS)
        return result;

    if (item.count > 2)
        out->flag = dgcp2_array16_get (&item, 2) != 0 ? 1 : 0;

    return AUD_SUCCESS;
}

aud_error_t cmmp_read_info (const dgcp2_message* m, cmm_system_info* out)
{
    std::memset (out, 0, sizeof (*out));
    dgcp2_const_array16 root {};
    const aud_error_t result = cmmProtocolArray (m, 0, 4, &root);

    if (result != AUD_SUCCESS)
        return result;

    out->value0 = (std::uint8_t) dgcp2_array16_get (&root, 0);
    out->value1 = (std::uint8_t) dgcp2_array16_get (&root, 1);
    out->value2 = dgcp2_array16_get (&root, 2);
    out->max_dante_networks = dgcp2_array16_get (&root, 3);
    return AUD_SUCCESS;
}

aud_error_t cmmp_write_info (dgcp2_message* m, const cmm_system_info* info)
{
    dgcp2_array16 root {};
    const aud_error_t result = dgcp2_heap_alloc_array16 (m, 4, &root);

    if (result != AUD_SUCCESS)
        return result;

    dgcp2_array16_set (&root, 0, info->value0);
    dgcp2_array16_set (&root, 1, info->value1);
    dgcp2_array16_set (&root, 2, info->value2);
    dgcp2_array16_set (&root, 3, info->max_dante_networks);
    return AUD_SUCCESS;
}

aud_error_t cmmp_read_interface (const dgcp2_message* m, std::uint16_t offset, cmm_interface* out)
{
    std::memset (out, 0, sizeof (*out));
    dgcp2_const_array16 item {};
    aud_error_t result = cmmProtocolArray (m, offset, 2, &item);

    if (result != AUD_SUCCESS)
        return result;

    std::size_t count = 64;

    if ((result = dgcp2_heap_read_wcs32 (m, dgcp2_array16_get (&item, 0), out->name, &count)) != AUD_SUCCESS)
        return result;

    return dgcp2_heap_read_fixed_raw (m, dgcp2_array16_get (&item, 1), 6, out->mac);
}

aud_error_t cmmp_write_interfaces (dgcp2_message* m, std::uint16_t count, const cmm_interface* interfaces,
                                   std::uint16_t* offset)
{
    dgcp2_array16 list {};
    aud_error_t result = dgcp2_heap_alloc_array16 (m, count, &list);

    if (result != AUD_SUCCESS)
        return result;

    for (std::uint16_t i = 0; i < count; ++i)
    {
        dgcp2_array16 item {};
        std::uint16_t name = 0, mac = 0;
        std::uint32_t text[64];
        std::memcpy (text, interfaces[i].name, sizeof (text));
        text[63] = 0;

        if ((result = dgcp2_heap_alloc_array16 (m, 2, &item)) != AUD_SUCCESS
            || (result = dgcp2_heap_write_wcs32 (m, text, &name)) != AUD_SUCCESS
            || (result = dgcp2_heap_write_fixed_raw (m, 6, interfaces[i].mac, &mac)) != AUD_SUCCESS)
            return result;

        dgcp2_array16_set (&item, 0, name);
        dgcp2_array16_set (&item, 1, mac);
        dgcp2_array16_set (&list, i, item.offset);
    }

    if (offset != nullptr)
        *offset = list.offset;

    return AUD_SUCCESS;
}

aud_error_t cmmp_read_options (const dgcp2_message* m, cmm_system_options* out)
{
    std::memset (out, 0, sizeof (*out));
    return cmmProtocolReadListItem (m, 0, CMM_MAX_INTERFACES, out->interfaces, &out->num_interfaces);
}

aud_error_t cmmp_write_options (dgcp2_message* m, const cmm_system_options* options)
{
    std::uint16_t offset = 0;
    const std::uint16_t count = options->num_interfaces < CMM_MAX_INTERFACES ? options->num_interfaces
                                                                             : (std::uint16_t) CMM_MAX_INTERFACES;
    return cmmProtocolWriteListItem (m, count, options->interfaces, &offset);
}

aud_error_t cmmp_read_config (const dgcp2_message* m, std::uint16_t offset, cmm_config* out)
{
    std::memset (out, 0, sizeof (*out));
    return cmmProtocolReadListItem (m, offset, CMM_MAX_CONFIG_INTERFACES, out->interfaces, &out->num_interfaces);
}

aud_error_t cmmp_write_system_config (dgcp2_message* m, const cmm_system_config* config, std::uint16_t* offset)
{
    dgcp2_array16 root {};
    aud_error_t result = dgcp2_heap_alloc_array16 (m, 3, &root);

    if (result != AUD_SUCCESS)
        return result;

    dgcp2_array16_set (&root, 0, config->flags);

    if ((config->flags & CMM_SYSTEM_CONFIG_FLAG_CONFIG) != 0 && config->config != nullptr)
    {
        std::uint16_t item = 0;

        if ((result = cmmProtocolWriteConfigItem (m, config->config, &item)) != AUD_SUCCESS)
            return result;

        dgcp2_array16_set (&root, 1, item);
    }

    if ((config->flags & CMM_SYSTEM_CONFIG_FLAG_LOCK) != 0)
    {
        dgcp2_array16_set (&root, 2, config->lock != 0 ? 1 : 0);
        std::fprintf (stderr, "writing lock value %d\n", config->lock != 0 ? 1 : 0);
    }

    if (offset != nullptr)
        *offset = root.offset;

    return AUD_SUCCESS;
}

aud_error_t cmmp_read_system_config (const dgcp2_message* m, cmm_system_config* out, cmm_config* config)
{
    std::memset (out, 0, sizeof (*out));
    std::memset (config, 0, sizeof (*config));
    dgcp2_const_array16 root {};
    aud_error_t result = cmmProtocolArray (m, 0, 3, &root);

    if (result != AUD_SUCCESS)
        return result;

    out->flags = dgcp2_array16_get (&root, 0);

    if ((out->flags & CMM_SYSTEM_CONFIG_FLAG_CONFIG) != 0)
    {
        if ((result = cmmp_read_config (m, dgcp2_array16_get (&root, 1), config)) != AUD_SUCCESS)
            return result;

        out->config = config;
    }

    out->lock = (out->flags & CMM_SYSTEM_CONFIG_FLAG_LOCK) != 0 ? dgcp2_array16_get (&root, 2) : 0;
    return AUD_SUCCESS;
}

aud_error_t cmmp_read_state (const dgcp2_message* m, cmm_system_state* out)
{
    std::memset (out, 0, sizeof (*out));
    dgcp2_const_array16 root {};
    aud_error_t result = cmmProtocolArray (m, 0, 5, &root);

    if (result != AUD_SUCCESS)
        return result;

    out->system_status = dgcp2_array16_get (&root, 0);
    std::size_t size = sizeof (out->dante_device_name);

    if ((result = dgcp2_heap_read_str (m, dgcp2_array16_get (&root, 1), out->dante_device_name, &size)) != AUD_SUCCESS
        || (result = cmmp_read_config (m, dgcp2_array16_get (&root, 2), &out->current)) != AUD_SUCCESS)
        return result;

    if (dgcp2_array16_get (&root, 3) != 0 && (result = cmmp_read_config (m, dgcp2_array16_get (&root, 3), &out->pending)) != AUD_SUCCESS)
        return result;

    dgcp2_const_array16 processes {};

    if ((result = dgcp2_heap_get_array16 (m, dgcp2_array16_get (&root, 4), &processes)) != AUD_SUCCESS)
        return result;

    const std::uint16_t n = processes.count < CMM_MAX_PROCESSES ? processes.count : (std::uint16_t) CMM_MAX_PROCESSES;

    for (std::uint16_t i = 0; i < n; ++i)
        if ((result = cmmp_read_process (m, dgcp2_array16_get (&processes, i), &out->processes[i])) != AUD_SUCCESS)
            return result;

    out->num_processes = n;
    return AUD_SUCCESS;
}

aud_error_t cmmp_write_state (dgcp2_message* m, const cmm_system_state* state)
{
    dgcp2_array16 root {};
    aud_error_t result = dgcp2_heap_alloc_array16 (m, 5, &root);
    std::uint16_t name = 0, current = 0, pending = 0;
    char text[32];
    std::memcpy (text, state->dante_device_name, sizeof (text));
    text[31] = 0;

    if (result != AUD_SUCCESS || (result = dgcp2_heap_write_str (m, text, &name)) != AUD_SUCCESS
        || (result = cmmProtocolWriteConfigItem (m, &state->current, &current)) != AUD_SUCCESS)
        return result;

    if (state->pending.num_interfaces > 0 && (result = cmmProtocolWriteConfigItem (m, &state->pending, &pending)) != AUD_SUCCESS)
        return result;

    const std::uint16_t n = state->num_processes < CMM_MAX_PROCESSES ? state->num_processes : (std::uint16_t) CMM_MAX_PROCESSES;
    dgcp2_array16 list {};

    if ((result = dgcp2_heap_alloc_array16 (m, n, &list)) != AUD_SUCCESS)
        return result;

    for (std::uint16_t i = 0; i < n; ++i)
    {
        std::uint16_t item = 0;

        if ((result = cmmp_write_process (m, &state->processes[i], &item)) != AUD_SUCCESS)
            return result;

        dgcp2_array16_set (&list, i, item);
    }

    dgcp2_array16_set (&root, 0, state->system_status);
    dgcp2_array16_set (&root, 1, name);
    dgcp2_array16_set (&root, 2, current);
    dgcp2_array16_set (&root, 3, pending);
    dgcp2_array16_set (&root, 4, list.offset);
    return AUD_SUCCESS;
}

const char* cmmp_status_to_string (std::uint16_t status)
{
    for (const auto& row : cmmProtocolStatuses)
        if (row.status == status)
            return row.text;

    return dgcp2_status_to_string (status);
}

aud_error_t cmmp_status_to_error (std::uint16_t status)
{
    for (const auto& row : cmmProtocolStatuses)
        if (row.status == status)
            return row.error;

    return dgcp2_status_to_error (status);
}

//==============================================================================
std::uint16_t cmm_info_max_dante_networks (const cmm_system_info* info) { return info != nullptr ? info->max_dante_networks : 0; }
std::uint16_t cmm_options_num_interfaces (const cmm_system_options* o)  { return o != nullptr ? o->num_interfaces : 0; }

const cmm_interface* cmm_options_interface_at_index (const cmm_system_options* o, std::uint16_t index)
{
    return o != nullptr && index < o->num_interfaces && index < CMM_MAX_INTERFACES ? &o->interfaces[index] : nullptr;
}

const cmm_interface* cmm_options_interface_with_name (const cmm_system_options* o, const std::uint32_t* name)
{
    if (o == nullptr || name == nullptr)
        return nullptr;

    for (std::uint16_t i = 0; i < o->num_interfaces && i < CMM_MAX_INTERFACES; ++i)
    {
        const auto* n = o->interfaces[i].name;
        std::size_t k = 0;

        while (k < 64 && n[k] == name[k] && n[k] != 0)
            ++k;

        if (k < 64 && n[k] == name[k])
            return &o->interfaces[i];
    }

    return nullptr;
}

std::uint16_t cmm_config_num_interfaces (const cmm_config* c) { return c != nullptr ? c->num_interfaces : 0; }

const cmm_interface* cmm_config_interface_at_index (const cmm_config* c, std::uint16_t index)
{
    return c != nullptr && index < c->num_interfaces && index < CMM_MAX_CONFIG_INTERFACES ? &c->interfaces[index] : nullptr;
}

void cmm_config_reset (cmm_config* c)
{
    if (c != nullptr)
        c->num_interfaces = 0;
}

aud_error_t cmm_config_add_interface (cmm_config* c, const cmm_system_options* o, const std::uint8_t* mac)
{
    if (c == nullptr || o == nullptr || mac == nullptr || c->num_interfaces >= CMM_MAX_CONFIG_INTERFACES)
        return AUD_ERR_INVALIDPARAMETER;

    for (std::uint16_t i = 0; i < o->num_interfaces && i < CMM_MAX_INTERFACES; ++i)
        if (std::memcmp (o->interfaces[i].mac, mac, 6) == 0)
        {
            c->interfaces[c->num_interfaces++] = o->interfaces[i];
            return AUD_SUCCESS;
        }

    return AUD_ERR_INVALIDDATA;
}

aud_error_t cmm_config_add_null_interface (cmm_config* c)
{
    if (c == nullptr || c->num_interfaces >= CMM_MAX_CONFIG_INTERFACES)
        return AUD_ERR_INVALIDPARAMETER;

    c->interfaces[c->num_interfaces++] = k_cmm_interface_zero;
    return AUD_SUCCESS;
}

const std::uint32_t* cmm_interface_get_name (const cmm_interface* iface)   { return iface != nullptr ? iface->name : nullptr; }
const std::uint8_t* cmm_interface_get_mac_address (const cmm_interface* i) { return i != nullptr ? i->mac : nullptr; }

const cmm_config* cmm_state_get_current_config (const cmm_system_state* s)
{
    return s != nullptr && s->system_status != CMM_SYSTEM_STATUS_UNKNOWN ? &s->current : nullptr;
}

//==============================================================================
void cmm_log_options (aud_logger* log, std::uint32_t level, const cmm_system_options* o, const char* prefix)
{
    if (o != nullptr)
        cmmProtocolLogInterfaces (log, level, o->interfaces, cmm_options_num_interfaces (o) < CMM_MAX_INTERFACES
                                  ? o->num_interfaces : (std::uint16_t) CMM_MAX_INTERFACES, prefix != nullptr ? prefix : "");
}

void cmm_log_config (aud_logger* log, std::uint32_t level, const cmm_config* c, const char* prefix)
{
    if (c != nullptr)
        cmmProtocolLogInterfaces (log, level, c->interfaces, c->num_interfaces < CMM_MAX_CONFIG_INTERFACES
                                  ? c->num_interfaces : (std::uint16_t) CMM_MAX_CONFIG_INTERFACES, prefix != nullptr ? prefix : "");
}

void cmm_log_system_config (aud_logger* log, std::uint32_t level, const cmm_system_config* s, const char* prefix)
{
    if (s == nullptr)
        return;

    const char* p = prefix != nullptr ? prefix : "";
    char inner[256];
    std::snprintf (inner, sizeof (inner), "%s  ", p);

    if ((s->flags & CMM_SYSTEM_CONFIG_FLAG_CONFIG) != 0)
    {
        aud_log (log, level, "%sConfig:\n", p);
        cmm_log_config (log, level, s->config, inner);
    }

    if ((s->flags & CMM_SYSTEM_CONFIG_FLAG_LOCK) != 0)
        aud_log (log, level, "%sLock: %s\n", p, s->lock != 0 ? "true" : "false");
}

void cmm_log_state (aud_logger* log, std::uint32_t level, const cmm_system_state* s, const char* prefix)
{
    if (s == nullptr)
        return;

    const char* p = prefix != nullptr ? prefix : "";
    char inner[256];
    std::snprintf (inner, sizeof (inner), "%s  ", p);
    aud_log (log, level, "%sSystem status: %s\n", p, s->system_status <= 4 ? cmmProtocolSystemStatusNames[s->system_status] : "???");
    aud_log (log, level, "%sDevice Name: %s\n", p, s->dante_device_name);
    aud_log (log, level, "%sCurrent config:\n", p);
    cmm_log_config (log, level, &s->current, inner);
    aud_log (log, level, "%sPending config:\n", p);
    cmm_log_config (log, level, &s->pending, inner);
    aud_log (log, level, "%sProcesses:\n", p);

    for (std::uint16_t i = 0; i < s->num_processes && i < CMM_MAX_PROCESSES; ++i)
        aud_log (log, level, "%s  %d: %s %d %s\n", p, (int) i, s->processes[i].name, (int) s->processes[i].process_id,
                 s->processes[i].flag != 0 ? "true" : "false");
}
