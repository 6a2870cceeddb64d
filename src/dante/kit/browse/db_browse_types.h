#pragma once

#include <dante/kit/aud/aud_utime.h>

#include <cstdint>

//==============================================================================
/**
    What the browsing layer shares: the browse-type bits, the browse
    configuration, and the node a node-changed callback receives.
*/
struct db_browse;

/** Browse types: one bit per kind of advertisement. */
enum : std::uint32_t
{
    DB_BROWSE_TYPE_MEDIA_DEVICE  = 0x01,
    DB_BROWSE_TYPE_MEDIA_CHANNEL = 0x02,   ///< channels and labels
    DB_BROWSE_TYPE_CONMON_DEVICE = 0x04,
    DB_BROWSE_TYPE_SAFE_MODE     = 0x08,
    DB_BROWSE_TYPE_UPGRADE_MODE  = 0x10,
    DB_BROWSE_TYPE_VIA_DEVICE    = 0x20,
    DB_BROWSE_TYPE_AES67_DEVICE  = 0x40,   ///< found by SAP, not stored in the network model
    DB_BROWSE_TYPES_ALL          = 0x7F
};

/** The number of interface indexes a configuration holds. */
enum { DB_BROWSE_MAX_INTERFACE_INDEXES = 2 };

/** A browse configuration; the caller's, copied at start. */
struct db_browse_config
{
    std::uint32_t num_interface_indexes;                         ///< 1 by default, at most 2
    std::uint32_t interface_indexes[DB_BROWSE_MAX_INTERFACE_INDEXES]; ///< 0: adopt the first advertisement's interface
    std::uint32_t network_mask;                                  ///< bit i enables network i
    std::uint32_t loopback_allowed;                              ///< advertisements on the loopback go to the loopback slot
    aud_utime resolve_timeout;                                   ///< 30 s by default
};

/** Writes the defaults: one network adopting the first interface seen, every
    network enabled, the loopback allowed, resolves of at most 30 s. */
void db_browse_config_init_defaults (db_browse_config* config);

//==============================================================================
/** What a node-changed callback reports. */
typedef enum
{
    DB_NODE_CHANGE_ADDED    = 0,
    DB_NODE_CHANGE_MODIFIED = 1,
    DB_NODE_CHANGE_REMOVED  = 2
} db_node_change_t;

/** The kinds of node. */
enum : std::uint32_t
{
    DB_NODE_TYPE_DEVICE  = 0,   ///< a db_browse_device
    DB_NODE_TYPE_CHANNEL = 1,   ///< a db_browse_channel
    DB_NODE_TYPE_LABEL   = 2,   ///< a db_browse_label
    DB_NODE_TYPE_AES67   = 3    ///< a db_browse_aes67_session
};

struct db_browse_device;
struct db_browse_channel;
struct db_browse_label;
struct db_browse_aes67_session;

/** One node, built for one callback: valid until the callback returns. */
struct db_node_t
{
    std::uint32_t type;
    union
    {
        void* any;
        db_browse_device* device;
        db_browse_channel* channel;
        db_browse_label* label;
        db_browse_aes67_session* aes67;
    } _;
};

/** The callbacks of a browse object; they run on the kit's thread, inside the
    event loop's processing. */
typedef void (*db_browse_node_changed_fn) (db_browse* browse, const db_node_t* node, db_node_change_t change);
typedef void (*db_browse_network_changed_fn) (db_browse* browse);
typedef void (*db_browse_sockets_changed_fn) (db_browse* browse);
