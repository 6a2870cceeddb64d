#pragma once

#include <dante/kit/aud/aud_env.h>
#include <dante/kit/domain/dante_domain_handler.h>
#include <dante/kit/common/dante_runtime.h>
#include "dapi_core.h"
#include "dapi_ddp.h"

//==============================================================================
/**
    The root of one instance of the Dante kit: its own environment (log and
    event loop), the runtime the program polls, the domain handler, and the
    DDP demultiplexer through which every component exchanges DDP packets
    with a Dante Domain Manager. Kit clients attach to its core as components
    (aud_env_get_dapi_core of dapi_get_env).

    @code
    dapi* api = nullptr;
    if (dapi_new (&api) == AUD_SUCCESS)
    {
        dante_runtime* runtime = dapi_get_runtime (api);
        // ... create the kit clients on api, drive runtime from one thread ...
        // ... delete every client ...
        dapi_delete (api);
    }
    @endcode

    Made once at start-up and deleted at shut-down, after every component;
    everything runs on the thread that drives its runtime.
*/

/** Builds the object; INVALIDPARAMETER for null, NOMEMORY, or the first
    failing step's result (nothing is left behind). */
aud_error_t dapi_new (dapi** out);

/** Releases the demultiplexer, the domain handler, the runtime, the core and
    both environments. Null is ignored. */
void dapi_delete (dapi* api);

aud_env* dapi_get_env (const dapi* api);
dante_runtime* dapi_get_runtime (const dapi* api);
dante_domain_handler* dapi_get_domain_handler (const dapi* api);
