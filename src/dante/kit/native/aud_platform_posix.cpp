/*
 * One process-wide Mersenne Twister feeds the random calls, repeating its default sequence until
 * aud_random32_init reseeds it from std::random_device; the process id comes from getpid.
 */
#include <dante/kit/aud/aud_env.h>

#include <random>
#include <unistd.h>

namespace
{
    std::mt19937& audPlatformGenerator()
    {
        static std::mt19937 generator;
        return generator;
    }
}

void aud_random32_init()
{
    std::random_device entropy;
    audPlatformGenerator().seed (entropy());
}

std::uint32_t aud_random32()
{
    return (std::uint32_t) audPlatformGenerator()();
}

aud_error_t aud_pid_get (std::uint32_t* out)
{
    if (out != nullptr)
        *out = (std::uint32_t) getpid();

    return AUD_SUCCESS;
}
