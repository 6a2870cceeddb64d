/*
 * Zeroes a browse configuration, then sets the fields whose default is not zero; null is ignored.
 */
#include "db_browse_types.h"

#include <cstring>

void db_browse_config_init_defaults (db_browse_config* config)
{
    if (config == nullptr)
        return;

    std::memset (config, 0, sizeof (*config));
    config->num_interface_indexes = 1;
    config->network_mask = 0xFFFFFFFFu;
    config->loopback_allowed = 1;
    config->resolve_timeout = { 30, 0 };
}
