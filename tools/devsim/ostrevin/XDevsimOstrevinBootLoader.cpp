/*
 * Plays a serial boot loader on a pseudo-terminal in one polling loop with two states. While
 * waiting, it prompts and searches the received bytes for the start command; while loading, it
 * cuts the same buffer into records and acknowledges each. Two seconds of silence lead back to
 * waiting, and a signal or the time limit ends the loop.
 */
#include "XDevsimOstrevinBootLoader.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <vector>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace
{
    volatile std::sig_atomic_t devsimOstrevinBootLoaderStop = 0;

    void devsimOstrevinBootLoaderSignal (int)  { devsimOstrevinBootLoaderStop = 1; }

    bool devsimOstrevinBootLoaderWrite (int fd, std::initializer_list<std::uint8_t> bytes)
    {
        const std::vector<std::uint8_t> b (bytes);
        return ::write (fd, b.data(), b.size()) == (ssize_t) b.size();
    }
}

int XDevsimOstrevinBootLoader::run (long long recordLength, long long seconds)
{
    // Zero must not pass: the record loop below would erase nothing and never end.
    if (recordLength <= 0 || recordLength > 65535)
    {
        std::cerr << "devsim: the record length must be 1 to 65535\n";
        return 2;
    }

    // The slave end stays open here for the whole run, so the master does not report a hang-up
    // when a client closes the terminal between attempts.
    int master = -1, slave = -1;
    char name[256] = {};

    if (openpty (&master, &slave, name, nullptr, nullptr) != 0)
    {
        std::cerr << "devsim: no pseudo-terminal for the boot loader\n";
        return 1;
    }

    // Raw at once: a terminal in its default mode would take 0x03 for an
    // interrupt before the recovery sets the line up.
    termios raw {};

    if (tcgetattr (slave, &raw) == 0)
    {
        cfmakeraw (&raw);
        tcsetattr (slave, TCSANOW, &raw);
    }

    std::signal (SIGINT, devsimOstrevinBootLoaderSignal);
    std::signal (SIGTERM, devsimOstrevinBootLoaderSignal);
    std::cout << "devsim boot loader on " << name << std::endl;

    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::seconds (seconds > 0 ? seconds : 0);
    // Set a second back so that the first prompt is due in the first pass.
    auto lastPrompt = Clock::now() - std::chrono::seconds (1);
    auto lastByte = Clock::now();
    std::vector<std::uint8_t> received;
    bool loading = false;
    long long records = 0;

    while (devsimOstrevinBootLoaderStop == 0 && (seconds <= 0 || Clock::now() < end))
    {
        pollfd p { master, POLLIN, 0 };
        const auto now = Clock::now();

        // The 20 ms limit keeps the prompt, the silence check and the stop flag working when no
        // bytes come.
        if (::poll (&p, 1, 20) > 0 && (p.revents & POLLIN) != 0)
        {
            std::uint8_t chunk[4096];
            const auto n = ::read (master, chunk, sizeof (chunk));

            if (n > 0)
            {
                received.insert (received.end(), chunk, chunk + n);
                lastByte = now;
            }
        }

        if (! loading)
        {
            // The start command anywhere in what came.
            for (std::size_t i = 0; i + 4 <= received.size(); ++i)
            {
                // The two bytes between may have any value. With 41 02 10 20 03 the match is at i
                // = 1 and five bytes go; whatever follows stays as the start of the first record.
                if (received[i] == 0x02 && received[i + 3] == 0x03)
                {
                    std::cout << "devsim boot loader: start " << (int) received[i + 1] << " " << (int) received[i + 2] << std::endl;
                    received.erase (received.begin(), received.begin() + (std::ptrdiff_t) i + 4);
                    loading = true;
                    records = 0;
                    devsimOstrevinBootLoaderWrite (master, { 0x06, 0x02, 0x03 });
                    break;
                }
            }

            if (! loading && now - lastPrompt >= std::chrono::milliseconds (500))
            {
                devsimOstrevinBootLoaderWrite (master, { 0x03, 0x03 });
                lastPrompt = now;

                if (received.size() > 4096)
                    received.clear();
            }

            continue;
        }

        // One read may bring several records: with length 34, 80 bytes give two acknowledgements
        // and leave 12 for the next pass.
        while (received.size() >= (std::size_t) recordLength)
        {
            received.erase (received.begin(), received.begin() + (std::ptrdiff_t) recordLength);
            ++records;
            devsimOstrevinBootLoaderWrite (master, { 0x06, 0x02, 0x03 });
        }

        // An incomplete last record is dropped uncounted.
        if (Clock::now() - lastByte > std::chrono::seconds (2))
        {
            std::cout << "devsim boot loader: " << records << " records" << std::endl;
            loading = false;
            received.clear();
        }
    }

    ::close (master);
    ::close (slave);
    return 0;
}
