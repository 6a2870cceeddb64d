#pragma once

#include "dante_domain_handler.h"
#include "dante_domain_handler_link.h"
#include <dante/kit/common/dante_runtime.h>

#include <cstdint>
#include <vector>

//==============================================================================
// The domain handler's record and the steps its two source files share.

/** Internal states; the public state is {0, 1, 2, 3, 3, 3, 4} of them. */
enum : int
{
    DDH_STATE_CREATED        = 0,
    DDH_STATE_RESOLVING      = 1,
    DDH_STATE_LINK_LOST      = 2,
    DDH_STATE_AUTHENTICATING = 3,
    DDH_STATE_WATCHING       = 4,
    DDH_STATE_ACTIVE         = 5,
    DDH_STATE_CONNECTED      = 6
};

/** Link message types. */
enum : unsigned int
{
    DDH_MESSAGE_STARTUP     = 1,
    DDH_MESSAGE_DDP         = 2,
    DDH_MESSAGE_DOMAIN_LIST = 3,
    DDH_MESSAGE_HELLO       = 5
};

struct dante_domain_handler
{
    aud_env* env;
    dapi* context;
    int state;
    dante_sockets watched;
    dante_domain_info current;
    dante_domain_list available;
    dante_domain_list received;
    std::uint32_t includeAdhoc;
    std::uint32_t defaultToAdhoc;
    std::vector<std::uint8_t> unusedBuffer;
    std::vector<std::uint8_t> startupBuffer;    ///< sent as the type-1 message when the link becomes active
    tls_tcp_client* tls;
    std::uint32_t disconnectExpected;
    dante_domain_handler_change_fn changeListener;
    void* changeContext;
    dante_domain_handler_callbacks callbacks;
    std::uint32_t suppressNotifications;
    dante_domain_handler_changes changes;
    std::uint64_t sentMessages, sentBytes;
    std::uint64_t receivedMessages, receivedBytes;
};

/** The available list replaced by received: wholly, or for the ids of range
    (first, last) only when range is given and the list is not empty. */
void ddh__set_available_domains (dante_domain_handler* handler, const dante_domain_list* received,
                                 const std::uint32_t* range);

/** Falls back to the ad-hoc (or no) domain when the current one is gone. */
void ddh__choose_fallback_domain (dante_domain_handler* handler);

/** Reads a domain-list packet from the manager into the available domains. */
void ddh__process_domain_list (dante_domain_handler* handler, const void* data, std::uint32_t length);

/** Reports and clears the change bits. */
void ddh__flush_changes (dante_domain_handler* handler);

/** Stores entry as the current domain (bit 2, callback) when its UUID differs;
    only calls back when just the access policy differs. */
void ddh__adopt_current_domain (dante_domain_handler* handler, const dante_domain_info& entry);
