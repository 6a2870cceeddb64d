/*
 * Builds and tears down the two kinds of kit environment: heap ones made by aud_env_new, and the
 * single static the_env that holders share by count. The flags field records what an environment
 * owns, and teardown frees only what is flagged. Each kind has its own way out, and handing one to
 * the other's function frees nothing. The count is changed without a lock.
 */
#include "aud_env.h"

#include <cstdio>
#include <new>

namespace
{
    aud_env the_env {};

    // Also serves half-built environments, because an ownership flag is set only once its object
    // exists.
    void audEnvFreeHeap (aud_env* env)
    {
        if ((env->flags & AUD_ENV_FLAG_OWN_LOGGER) != 0)
            aud_log_delete (env->logger);

        if ((env->flags & AUD_ENV_FLAG_OWN_LOOP) != 0 && env->eventLoop != nullptr)
            aud_event_loop_delete (env->eventLoop);

        delete env;
    }
}

aud_error_t aud_env_new (std::uint32_t flags, aud_env** out)
{
    if (out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *out = nullptr;
    auto* env = new (std::nothrow) aud_env {};

    if (env == nullptr)
        return AUD_ERR_NOMEMORY;

    env->referenceCount = 1;
    // The two own-object flags are left out here and added one by one below, so a failure part-way
    // frees just what was made.
    env->flags = AUD_ENV_FLAG_HEAP | AUD_ENV_FLAG_NO_RELEASE;

    if ((flags & AUD_ENV_FLAG_OWN_LOGGER) != 0)
    {
        env->logger = aud_log_new();

        if (env->logger == nullptr)
        {
            audEnvFreeHeap (env);
            return AUD_ERR_NOMEMORY;
        }

        env->flags |= AUD_ENV_FLAG_OWN_LOGGER;
    }

    if ((flags & AUD_ENV_FLAG_OWN_LOOP) != 0)
    {
        // Whatever the loop reports, the caller learns only that it is short of memory.
        if (aud_event_loop_new (&env->eventLoop) != AUD_SUCCESS)
        {
            // The logger, if asked for, is already flagged and goes too; the loop is not flagged,
            // so its pointer is left alone.
            audEnvFreeHeap (env);
            return AUD_ERR_NOMEMORY;
        }

        env->flags |= AUD_ENV_FLAG_OWN_LOOP;
    }

    *out = env;
    return AUD_SUCCESS;
}

void aud_env_delete (aud_env* env)
{
    if (env == nullptr || (env->flags & AUD_ENV_FLAG_HEAP) == 0)
        return;

    audEnvFreeHeap (env);
}

aud_error_t aud_env_setup_dapi (aud_env** out)
{
    if (out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    // A count of zero means first use or a full release since, so the logger is made anew.
    if (the_env.referenceCount == 0)
    {
        aud_platform_startup (nullptr);
        the_env.logger = aud_log_new();

        if (the_env.logger == nullptr)
            return AUD_ERR_NOMEMORY;

        the_env.flags |= AUD_ENV_FLAG_OWN_LOGGER;
    }

    ++the_env.referenceCount;
    *out = &the_env;
    return AUD_SUCCESS;
}

void aud_env_release (aud_env* env)
{
    if (env == nullptr)
        return;

    if ((env->flags & AUD_ENV_FLAG_NO_RELEASE) != 0)
    {
        std::fputs ("Error: This env cannot be cleaned up using aud_env_release!\n", stderr);
        return;
    }

    // Surplus releases end here, keeping the count from going below zero.
    if (env != &the_env || the_env.referenceCount <= 0)
        return;

    if (--the_env.referenceCount == 0)
    {
        aud_log_delete (the_env.logger);
        the_env.logger = nullptr;
        the_env.flags &= ~AUD_ENV_FLAG_OWN_LOGGER;
        aud_platform_shutdown();
    }
}

void aud_env_set_context (aud_env* env, void* context, void (*release) (void* context))
{
    if (env == nullptr)
        return;

    env->context = context;
    env->contextRelease = release;
}

void* aud_env_get_context (const aud_env* env)
{
    return env != nullptr ? env->context : nullptr;
}

std::int32_t aud_env_shared_holders()
{
    return the_env.referenceCount;
}

aud_error_t aud_platform_startup (void*)
{
    aud_random32_init();
    return AUD_SUCCESS;
}

aud_error_t aud_platform_shutdown()
{
    return AUD_SUCCESS;
}
