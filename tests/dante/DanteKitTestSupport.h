#pragma once

#include <dante/kit/aud/aud_utime.h>
#include <dante/kit/common/dante_runtime.h>
#include <dante/kit/platform/XDnsSdAdapter.h>

#include <sys/select.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

//==============================================================================
/** Turns of the kit's loop without waiting, as many as given: each collects
    the sockets and the time-out, selects what is ready and processes it. */
inline void kitTurns (dante_runtime* runtime, int turns)
{
    for (int i = 0; i < turns; ++i)
    {
        dante_sockets sockets;
        dante_sockets_clear (&sockets);
        aud_utime timeout {};
        dante_runtime_get_sockets_and_timeout (runtime, &sockets, &timeout);
        timeval wait { 0, 0 };
        select (sockets.count, &sockets.read_fds, &sockets.write_fds, nullptr, &wait);
        dante_runtime_process_with_sockets (runtime, &sockets);
    }
}

//==============================================================================
/** Replaces the kit's clock for its lifetime: time stands still until the test
    moves it. */
class FakeKitClock
{
public:
    explicit FakeKitClock (aud_utime start = { 1000, 0 });
    ~FakeKitClock();

    aud_utime now() const { return current; }
    void set (aud_utime time) { current = time; }
    void advanceMicroseconds (std::int64_t micros);

private:
    static aud_error_t read (void* context, aud_utime* out);
    aud_utime current;
};

//==============================================================================
using KitBytes = std::vector<std::uint8_t>;

/** Bytes from a text of hexadecimal pairs; spaces are ignored ("00 08 0001"). */
KitBytes kitBytes (const std::string& hex);

/** The bytes as upper-case pairs separated by spaces, for failure messages. */
std::string kitHex (const std::uint8_t* data, size_t size);
inline std::string kitHex (const KitBytes& bytes) { return kitHex (bytes.data(), bytes.size()); }

//==============================================================================
/** Delivers the replies behind a DNS-SD connection's or operation's socket
    until done() or the seconds have passed; false when done() is still false
    or a delivery fails. */
bool kitServeDnsSd (XDnsSdRef ref, const std::function<bool()>& done, int seconds = 10);
