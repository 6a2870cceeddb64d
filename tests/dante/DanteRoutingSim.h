#pragma once

#include <dante/XDevsimDanteRouter.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

//==============================================================================
/**
    devsim's simulated Dante device (its routing side) served on 127.0.0.1 by
    a thread of its own: requests arrive on port(), answers leave from it, or
    from otherPort() while the device's "otherport" knob is on. A test can
    change every answer before it leaves (mutate) and reads or changes the
    device under its lock (with).
*/
class DanteRoutingSim
{
public:
    DanteRoutingSim (const std::string& name, int channels, const std::string& arcpVersion = "2.7.41",
                     int profile = 0);
    ~DanteRoutingSim();

    std::uint16_t port() const { return mainPort; }
    std::uint16_t otherPort() const { return secondPort; }

    /** Requests received so far. */
    int requests() const { return received.load(); }

    template <typename F>
    auto with (F f)
    {
        std::lock_guard<std::mutex> lock (mutex);
        return f (*router);
    }

    /** Applied to every answer before it is sent, under the lock. */
    void mutate (std::function<void (std::vector<std::uint8_t>&)> f)
    {
        std::lock_guard<std::mutex> lock (mutex);
        mutator = std::move (f);
    }

    /** The profiles devsim reads. */
    static std::vector<XDevsimDanteProfile> profiles();

private:
    void run();

    std::mutex mutex;
    std::unique_ptr<XDevsimDanteRouter> router;
    std::function<void (std::vector<std::uint8_t>&)> mutator;
    int socket = -1, other = -1;
    std::uint16_t mainPort = 0, secondPort = 0;
    std::atomic<bool> stopping { false };
    std::atomic<int> received { 0 };
    std::thread thread;
};
