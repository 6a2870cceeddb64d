#pragma once

#include "aud_error.h"
#include "aud_event_loop.h"
#include "aud_log.h"

#include <cstdint>

//==============================================================================
/**
    A kit environment: the logger, the event loop and one context pointer that
    every kit constructor receives. The API object makes one of its own (with
    its own logger and loop) and joins the process-wide one, which all API
    objects share and which starts and stops the platform.

    Kit thread only; the holder count of the process-wide environment is a plain
    number.
*/
struct aud_env
{
    void* context;                          ///< owned by the environment's user
    void (*contextRelease) (void* context); ///< stored, never called by the kit
    aud_logger* logger;
    aud_event_loop* eventLoop;
    std::int32_t referenceCount;            ///< 1 for a heap environment; the holders of the process-wide one
    std::uint32_t flags;                    ///< AUD_ENV_FLAG_...
};

enum : std::uint32_t
{
    AUD_ENV_FLAG_HEAP        = 1,   ///< made by aud_env_new
    AUD_ENV_FLAG_OWN_LOGGER  = 2,   ///< deletes its logger
    AUD_ENV_FLAG_OWN_LOOP    = 4,   ///< deletes its event loop
    AUD_ENV_FLAG_NO_RELEASE  = 8    ///< must not be given to aud_env_release
};

/** A heap environment; flags AUD_ENV_FLAG_OWN_LOGGER and AUD_ENV_FLAG_OWN_LOOP
    ask for an own logger and loop. NOMEMORY when anything fails (nothing is
    left behind). */
aud_error_t aud_env_new (std::uint32_t flags, aud_env** out);

/** Deletes a heap environment with what it owns; ignores null and anything
    else. The context release function is not called. */
void aud_env_delete (aud_env* env);

/** Joins the process-wide environment; the first holder starts the platform
    and creates its logger. */
aud_error_t aud_env_setup_dapi (aud_env** out);

/** Leaves the process-wide environment; the last holder deletes its logger
    and shuts the platform down. A heap environment is refused with a line on
    standard error. */
void aud_env_release (aud_env* env);

void aud_env_set_context (aud_env* env, void* context, void (*release) (void* context));
void* aud_env_get_context (const aud_env* env);

/** The number of holders of the process-wide environment (for tests). */
std::int32_t aud_env_shared_holders();

//==============================================================================
/** Seeds the process's pseudo-random generator from the system's entropy;
    the argument is not used. */
aud_error_t aud_platform_startup (void* argument);
aud_error_t aud_platform_shutdown();

/** Seeds the pseudo-random generator from the system's entropy source. */
void aud_random32_init();

/** A pseudo-random 32-bit number. */
std::uint32_t aud_random32();

/** Stores the process id when out is not null. */
aud_error_t aud_pid_get (std::uint32_t* out);
