/*
 * Plays the device side of a serial recovery dialogue on the master end of a pseudo-terminal.
 * start() opens the terminal, empties the results and launches one thread in run(), which follows
 * a single procedure to its end. Each procedure reads with readExact, readUntil or receiveFrame,
 * compares the line speed, and answers with send; step and fail note how far it came. Those
 * results sit behind lock and are handed out as copies, and done is set after the last of them.
 * stop() joins the thread before it closes the descriptors the thread uses.
 */
#include "XDevsimPelmorBootLoader.h"

#include <algorithm>
#include <cstring>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace
{
    using XDevsimSerialBytes = std::vector<std::uint8_t>;

    // The boot-detected bytes open the answer in all three recovery procedures. The other replies
    // serve the CPU board and the wall plate; mainIO answers its blocks with four-byte sequences
    // of its own.
    const XDevsimSerialBytes devsimSerialBootDetected { 0x0C, 0x06, 0x09 };
    const XDevsimSerialBytes devsimSerialAck { 0x06, 0x02, 0x03 };
    const XDevsimSerialBytes devsimSerialEraseError { 0x05, 0x08, 0x01 };
    const XDevsimSerialBytes devsimSerialVerifyError { 0x09, 0x04, 0x07 };
    const XDevsimSerialBytes devsimSerialCRCError { 0x08, 0x02, 0x09 };


    // A speed_t is a termios code that need not equal the rate, so it is mapped and not cast. An
    // unlisted speed gives -1, which matches no speed a procedure waits for.
    int devsimSerialBaud (speed_t s)
    {
        switch (s)
        {
            case B57600:   return 57600;
            case B115200:  return 115200;
            case B460800:  return 460800;
            case B9600:    return 9600;
            case B19200:   return 19200;
            case B38400:   return 38400;
            case B230400:  return 230400;
            default:       return -1;
        }
    }
}

// Destroying a std::thread that is still joinable ends the program, so the thread is joined here
// first.
XDevsimPelmorBootLoader::~XDevsimPelmorBootLoader()
{
    stop();
}

std::uint32_t XDevsimPelmorBootLoader::crc32 (const std::uint8_t* bytes, std::size_t n)
{
    // Bitwise on purpose: the loader checks the application's table-driven CRC
    // with an implementation that shares nothing with it.
    std::uint32_t crc = 0xFFFFFFFFu;

    for (std::size_t i = 0; i < n; ++i)
    {
        crc ^= bytes[i];

        // 0u - 1u is all ones and 0u - 0u is zero, so the polynomial is mixed in exactly when the
        // bit shifted out is 1. With n = 0 the loop never runs and the result is ~0xFFFFFFFF,
        // which is 0.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }

    return ~crc;
}

bool XDevsimPelmorBootLoader::start (const Options& o)
{
    // An earlier run's thread must be gone before options and the results it uses are replaced.
    stop();
    options = o;
    char name[256] = {};

    // The loader keeps the slave end open too, so the master sees no hang-up while the application
    // has not opened the terminal yet. Only mainIO gives that end up.
    if (openpty (&master, &slave, name, nullptr, nullptr) != 0)
        return false;

    // Raw at once: in its default mode the terminal would echo and take 0x03
    // for an interrupt before the application sets the line up.
    termios raw {};

    if (tcgetattr (slave, &raw) == 0)
    {
        cfmakeraw (&raw);
        tcsetattr (slave, TCSANOW, &raw);
    }

    terminalPath = name;

    if (! options.linkFolder.empty())
    {
        // symlink fails when the name exists, so a leftover is removed first. If the link still
        // cannot be made, linkPath is emptied: path() then gives the terminal itself and stop()
        // has no link to remove.
        linkPath = options.linkFolder + "/" + options.linkName;
        ::unlink (linkPath.c_str());

        if (::symlink (terminalPath.c_str(), linkPath.c_str()) != 0)
            linkPath.clear();
    }

    {
        std::lock_guard<std::mutex> g (lock);
        entries.clear();
        stepList.clear();
        failureText.clear();
        programBytes.clear();
        blockList.clear();
        erased = 0;
    }

    // The stop() above left stopping set, and every read loop would end at once if it stayed so.
    // All flags and the start time must be in place before the thread exists, or waitFinished
    // could report the previous run's end.
    stopping = false;
    done = false;
    hungUp = false;
    started = std::chrono::steady_clock::now();
    thread = std::thread ([this] { run(); });
    return true;
}

// The read loops look at stopping about every 20 ms, but an erase pause is slept to its end, so
// the join can take that long. Closing before the join would leave the thread working on
// descriptor numbers that may already belong to another file. A second call finds no thread, no
// link and both descriptors at -1, and does nothing.
void XDevsimPelmorBootLoader::stop()
{
    stopping = true;

    if (thread.joinable())
        thread.join();

    if (! linkPath.empty())
        ::unlink (linkPath.c_str());

    linkPath.clear();

    if (master >= 0)  ::close (master);
    if (slave >= 0)   ::close (slave);

    master = slave = -1;
}

// True means only that the procedure is over, whether it matched, failed or was stopped; failure()
// tells which. With ms at 0 it gives the present state without sleeping.
bool XDevsimPelmorBootLoader::waitFinished (int ms) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (ms);

    while (! done && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));

    return done;
}

//==============================================================================
std::vector<XDevsimPelmorBootLoader::Entry> XDevsimPelmorBootLoader::transcript() const
{
    // The copy is made under the lock, so the caller can keep it while the loader's thread goes on
    // adding entries. The accessors below do the same.
    std::lock_guard<std::mutex> g (lock);
    return entries;
}

std::vector<std::string> XDevsimPelmorBootLoader::steps() const
{
    std::lock_guard<std::mutex> g (lock);
    return stepList;
}

std::string XDevsimPelmorBootLoader::failure() const
{
    std::lock_guard<std::mutex> g (lock);
    return failureText;
}

std::vector<std::uint8_t> XDevsimPelmorBootLoader::program() const
{
    std::lock_guard<std::mutex> g (lock);
    return programBytes;
}

std::vector<std::vector<std::uint8_t>> XDevsimPelmorBootLoader::blocks() const
{
    std::lock_guard<std::mutex> g (lock);
    return blockList;
}

int XDevsimPelmorBootLoader::erasedBlocks() const
{
    std::lock_guard<std::mutex> g (lock);
    return erased;
}

int XDevsimPelmorBootLoader::currentSpeed() const
{
    // On a pseudo-terminal the master reads the settings the application made
    // on its side.
    termios line {};
    // No open terminal, a failed query and a speed missing from the table all give -1.
    return master >= 0 && tcgetattr (master, &line) == 0 ? devsimSerialBaud (cfgetospeed (&line)) : -1;
}

double XDevsimPelmorBootLoader::elapsedMs() const
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - started).count();
}

// A read is recorded when it ends, so time and speed are those of its last moment. length keeps
// the true count while bytes is cut: a 16388-byte frame body is stored as length 16388 with 64
// bytes.
void XDevsimPelmorBootLoader::record (char direction, const std::uint8_t* bytes, std::size_t n)
{
    Entry e;
    e.ms = elapsedMs();
    e.direction = direction;
    e.speed = currentSpeed();
    e.length = n;
    e.bytes.assign (bytes, bytes + std::min<std::size_t> (n, 64));

    std::lock_guard<std::mutex> g (lock);
    entries.push_back (std::move (e));
}

// The label "ping" taken at 460800 becomes "ping@460800".
void XDevsimPelmorBootLoader::step (const std::string& label)
{
    const auto text = label + "@" + std::to_string (currentSpeed());
    std::lock_guard<std::mutex> g (lock);
    stepList.push_back (text);
}

// The first reason is kept, since later ones tend to follow from it. It returns false so that a
// procedure can leave with "return fail (...)". The mutex is not recursive: never call this, step
// or record while holding lock.
bool XDevsimPelmorBootLoader::fail (const std::string& why)
{
    std::lock_guard<std::mutex> g (lock);

    if (failureText.empty())
        failureText = why;

    return false;
}

void XDevsimPelmorBootLoader::send (const XDevsimSerialBytes& bytes)
{
    if (bytes.empty())
        return;

    // Recorded before the write, because the application may change the speed as soon as it has
    // the bytes, and the entry should show the speed they went out at.
    record ('>', bytes.data(), bytes.size());
    (void) ::write (master, bytes.data(), bytes.size());
}

// The deadline covers the whole read, not each piece, and a negative timeout waits until stopped.
// On failure the bytes that did arrive stay in "into" and in the transcript, so a caller can tell
// nothing from a cut-off block.
bool XDevsimPelmorBootLoader::readExact (XDevsimSerialBytes& into, std::size_t n, int timeoutMs)
{
    into.clear();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (std::max (0, timeoutMs));

    while (into.size() < n && ! stopping && (timeoutMs < 0 || std::chrono::steady_clock::now() < end))
    {
        pollfd p { master, POLLIN, 0 };

        if (::poll (&p, 1, 20) > 0 && (p.revents & POLLIN) != 0)
        {
            std::uint8_t chunk[65536];
            // Asking for no more than is still missing leaves the bytes of the next step in the
            // terminal.
            const auto r = ::read (master, chunk, std::min (sizeof (chunk), n - into.size()));

            if (r > 0)
                into.insert (into.end(), chunk, chunk + r);
        }
        else if (slave < 0 && (p.revents & POLLHUP) != 0)
        {
            // Reached only when no input is pending, so bytes written just before the application
            // closed the line are read first.
            hungUp = true;
            break;
        }
    }

    if (! into.empty())
        record ('<', into.data(), into.size());

    return into.size() == n;
}

// The value -1 also tells readExact to heed a hang-up. The loader's thread may close the
// descriptor here because stop() touches it only after the join.
void XDevsimPelmorBootLoader::releaseSlave()
{
    if (slave >= 0)
        ::close (slave);

    slave = -1;
}

// Takes one byte at a time so that nothing behind the pattern is consumed. Other bytes may come
// first, but it gives up once more than skipLimit + pattern.size() have been read: with 4096 and a
// four-byte pattern, at 4101 bytes. A failed search is recorded as well.
bool XDevsimPelmorBootLoader::readUntil (const XDevsimSerialBytes& pattern, int timeoutMs, std::size_t skipLimit)
{
    XDevsimSerialBytes seen;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (std::max (0, timeoutMs));

    while (! stopping && (timeoutMs < 0 || std::chrono::steady_clock::now() < end) && seen.size() <= skipLimit + pattern.size())
    {
        pollfd p { master, POLLIN, 0 };

        if (::poll (&p, 1, 20) > 0 && (p.revents & POLLIN) != 0)
        {
            std::uint8_t byte = 0;

            if (::read (master, &byte, 1) == 1)
            {
                seen.push_back (byte);

                // Only the tail is compared, so the pattern may begin anywhere: after 7E 02 50 20
                // 03 the last four bytes match 02 50 20 03.
                if (seen.size() >= pattern.size() && std::equal (pattern.begin(), pattern.end(), seen.end() - (long) pattern.size()))
                {
                    record ('<', seen.data(), seen.size());
                    return true;
                }
            }
        }
    }

    if (! seen.empty())
        record ('<', seen.data(), seen.size());

    return false;
}

// The speed is polled every millisecond and looked at once more after the loop, so a change right
// at the deadline still counts. Unlike in the reads, a negative timeout here is over at once.
bool XDevsimPelmorBootLoader::waitSpeed (int speed, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    while (currentSpeed() != speed && ! stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    return currentSpeed() == speed;
}

// Takes one block: marker 0x02 stands alone for an erased block, while 0x01 is followed by the
// data and four CRC bytes, so a 16384-byte block has a body of 16388. It sends nothing; the caller
// answers.
bool XDevsimPelmorBootLoader::receiveFrame (std::size_t blockSize, int index)
{
    XDevsimSerialBytes marker, body;

    if (! readExact (marker, 1, options.replyWaitMs))
        return fail ("block " + std::to_string (index) + ": no marker");

    if (marker[0] == 0x02)
    {
        // An empty entry is stored for an erased block so that the position in blockList stays the
        // block's number.
        std::lock_guard<std::mutex> g (lock);
        blockList.emplace_back();
        ++erased;
        return true;
    }

    if (marker[0] != 0x01)
        return fail ("block " + std::to_string (index) + ": marker " + std::to_string (marker[0]));

    if (! readExact (body, blockSize + 4, options.replyWaitMs))
        return fail ("block " + std::to_string (index) + ": cut short");

    const auto crc = crc32 (body.data(), blockSize);
    const std::uint8_t* check = body.data() + blockSize;

    // The CRC covers the data without the marker and comes high byte first: 0x12345678 is expected
    // as 12 34 56 78.
    if (check[0] != (std::uint8_t) (crc >> 24) || check[1] != (std::uint8_t) (crc >> 16)
         || check[2] != (std::uint8_t) (crc >> 8) || check[3] != (std::uint8_t) crc)
        return fail ("block " + std::to_string (index) + ": CRC");

    std::lock_guard<std::mutex> g (lock);
    blockList.emplace_back (body.begin(), body.begin() + (long) blockSize);
    return true;
}

//==============================================================================
void XDevsimPelmorBootLoader::run()
{
    // The procedures' return values are not used; the outcome is read from failureText and
    // stepList.
    switch (options.procedure)
    {
        case Procedure::cpuBoard:        cpuBoard(); break;
        case Procedure::mainIO:          mainIO(); break;
        case Procedure::wallPlate:       wallPlate(); break;
        case Procedure::bootRecovery:
        case Procedure::bootDiagnostic:  bootConsole(); break;
    }

    // Set last, so whoever sees it true finds the results complete.
    done = true;
}

// Follows the CPU board from the start request through loader, recovery program, ping, erase and
// blocks to the reboot. A fault that was asked for ends it with true and no failure text, since
// playing the fault is what was wanted; false means the application did something unexpected.
bool XDevsimPelmorBootLoader::cpuBoard()
{
    XDevsimSerialBytes got;

    // A board on the cable waits for the application as long as it is powered.
    if (! readExact (got, 3, options.contactWaitMs) || got != XDevsimSerialBytes { 0x07, 0x01, 0x06 })
        return fail ("start request");

    step ("start");

    if (options.fault == Fault::silent)
        return true;

    send (devsimSerialBootDetected);
    std::this_thread::sleep_for (std::chrono::milliseconds (5));

    if (options.fault == Fault::loneBootIDByte)
        return send ({ 0x20 }), true;

    if (options.fault == Fault::bootID)
        return send ({ 0x22, 0x50 }), true;

    send ({ 0x20, 0x50 });

    // A pseudo-terminal carries bytes unchanged whatever speed is set, so a wrong speed would go
    // unnoticed if it were not compared explicitly.
    if (! waitSpeed (115200, options.replyWaitMs) || ! readExact (got, 1, options.replyWaitMs) || got[0] != 0x40)
        return fail ("switch to the loader");

    step ("loader");
    send ({ 0xBF, 0x0D, 0x00, 0x00 });

    // Nothing read before this names the length, so programLength must equal that of the program
    // sent. If it is too large the read runs out of time; if too small, program bytes are left
    // where the ping is looked for.
    if (! readExact (got, options.programLength, options.replyWaitMs))
        return fail ("recovery program");

    {
        std::lock_guard<std::mutex> g (lock);
        programBytes = got;
    }

    if (! waitSpeed (460800, options.replyWaitMs) || ! readUntil ({ 0x7E }, options.replyWaitMs, 0))
        return fail ("ping");

    step ("ping");
    send ({ 0x03, 0x03 });

    // The wide skip limit lets further pings pass before the request.
    if (! readUntil ({ 0x02, 0x50, 0x20, 0x03 }, options.replyWaitMs, 4096))
        return fail ("erase request");

    step ("erase");
    std::this_thread::sleep_for (std::chrono::milliseconds (options.eraseMs));

    if (options.fault == Fault::erase)
        return send (devsimSerialEraseError), true;

    send (devsimSerialAck);

    // 2048 blocks of 16384 bytes make 33554432 bytes, the whole flash image.
    for (int b = 0; b < 2048; ++b)
    {
        // Whatever went wrong with the frame, the application is told of a CRC error; the exact
        // cause is already in failureText.
        if (! receiveFrame (16384, b))
            return send (devsimSerialCRCError), false;

        if (currentSpeed() != 460800)
            return fail ("block " + std::to_string (b) + " at " + std::to_string (currentSpeed()));

        // The block is stored before its fault is sent: with faultBlock 3, blocks 0 to 2 are
        // acknowledged and blocks() holds four entries.
        if (b == options.faultBlock && options.fault == Fault::verify)
            return send (devsimSerialVerifyError), true;

        if (b == options.faultBlock && options.fault == Fault::crc)
            return send (devsimSerialCRCError), true;

        send (devsimSerialAck);
    }

    step ("blocks");

    if (! waitSpeed (57600, options.replyWaitMs))
        return fail ("reboot speed");

    step ("reboot");
    // The procedure is still cpuBoard here, so bootConsole plays the recovery prompt and not the
    // diagnostic one.
    return bootConsole();
}

bool XDevsimPelmorBootLoader::mainIO()
{
    XDevsimSerialBytes got, expected;

    // Kinds 4 and 5 carry the boot ID in the request, high byte first: with the default ID, kind 4
    // expects 06 09 02 50 20. The size of expected also sets how many bytes are read.
    switch (options.mainIOKind)
    {
        case 4:   expected = { 0x06, 0x09, 0x02, options.bootIDHigh, options.bootIDLow }; break;
        case 5:   expected = { 0x08, 0x02, 0x07, options.bootIDHigh, options.bootIDLow }; break;
        default:  expected = { 0x05, 0x03, 0x08 }; break;
    }

    if (! readExact (got, expected.size(), options.contactWaitMs) || got != expected)
        return fail ("start request");

    step ("start");

    // The board does not know the image's size: it asks for blocks until the
    // application, past its last block, closes the line.
    releaseSlave();

    if (options.fault == Fault::silent)
        return true;

    send (devsimSerialBootDetected);

    // Only kind 2 is told the board's ID, low byte first; in kinds 4 and 5 the request has already
    // named it.
    if (options.mainIOKind == 2)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (5));

        if (options.fault == Fault::loneBootIDByte)
            return send ({ options.bootIDLow }), true;

        if (options.fault == Fault::bootID)
            return send ({ (std::uint8_t) (options.bootIDLow + 1), options.bootIDHigh }), true;

        send ({ options.bootIDLow, options.bootIDHigh });
    }

    const bool limited = options.mainIOBlocks > 0;

    // Each request also answers the block before it, so a limited run sends one more than it
    // reads: with mainIOBlocks at 3, four requests go out for three blocks, and the loop ends
    // after the fourth.
    for (int b = 0; ! limited || b <= options.mainIOBlocks; ++b)
    {
        // The fault takes the place of the request for block b and so answers block b - 1; at 0 it
        // comes before any data.
        if (b == options.faultBlock)
        {
            if (options.fault == Fault::write)   return send ({ 0x01, 0x02, 0x03, 0x05 }), true;
            if (options.fault == Fault::crc)     return send ({ 0x01, 0x02, 0x03, 0x06 }), true;
            if (options.fault == Fault::spi)     return send ({ 0x01, 0x02, 0x03, 0x07 }), true;
        }

        send ({ 0x01, 0x02, 0x03, 0x04 });

        if (limited && b == options.mainIOBlocks)
            break;

        if (! readExact (got, 4098, options.replyWaitMs))
        {
            // Without a limit, a hang-up between blocks is the normal end. One in the middle of a
            // block leaves got partly filled and counts as a failure.
            if (! limited && got.empty() && hungUp)
                break;

            return fail ("block " + std::to_string (b));
        }

        if (currentSpeed() != 57600)
            return fail ("block " + std::to_string (b) + " at " + std::to_string (currentSpeed()));

        // Taken only after the checks, because fail locks the same mutex. The 4098 bytes are kept
        // whole, with nothing taken off as receiveFrame does.
        std::lock_guard<std::mutex> g (lock);
        blockList.push_back (got);
    }

    step ("blocks");
    return true;
}

// Only the first of the three pings may wait as long as contactWaitMs allows; once the application
// has shown itself, replyWaitMs applies.
bool XDevsimPelmorBootLoader::wallPlate()
{
    // The application pings until the plate has booted.
    for (int i = 0; i < 3; ++i)
        if (! readUntil ({ 0x7E }, i == 0 ? options.contactWaitMs : options.replyWaitMs, 0))
            return fail ("ping");

    step ("ping");

    if (options.fault == Fault::silent)
        return true;

    send (devsimSerialBootDetected);
    std::this_thread::sleep_for (std::chrono::milliseconds (5));
    send ({ 0x12, 0x03, 0x45 });

    if (! readUntil ({ 0x08, 0x61, 0x20, 0x05 }, options.replyWaitMs, 4096))
        return fail ("erase request");

    if (! waitSpeed (460800, options.replyWaitMs))
        return fail ("erase speed");

    step ("erase");
    std::this_thread::sleep_for (std::chrono::milliseconds (options.eraseMs));

    if (options.fault == Fault::erase)
        return send (devsimSerialEraseError), true;

    send (devsimSerialAck);

    // 4096 blocks of 8192 bytes cover the same 33554432 bytes as the CPU board's 2048 larger ones.
    for (int b = 0; b < 4096; ++b)
    {
        if (! receiveFrame (8192, b))
            return send (devsimSerialCRCError), false;

        if (b == options.faultBlock && options.fault == Fault::verify)
            return send (devsimSerialVerifyError), true;

        if (b == options.faultBlock && options.fault == Fault::crc)
            return send (devsimSerialCRCError), true;

        send (devsimSerialAck);
    }

    step ("blocks");
    return true;
}

bool XDevsimPelmorBootLoader::bootConsole()
{
    if (options.fault == Fault::silent)
        return true;

    const bool diagnostic = options.procedure == Procedure::bootDiagnostic;
    // enterPrompt matters only outside the diagnostic boot.
    const std::string prompt = diagnostic ? "Seting MAC Address"
                                          : options.enterPrompt ? "Hit 'ENTER' to stop autoboot: " : "Hit any key to stop autoboot: ";
    const std::string noise = "\r\nU-Boot 2019.04 (devsim)\r\nDRAM:  512 MiB\r\n";

    // The prompt in two writes, as a slow console prints it.
    const std::string first = noise + prompt.substr (0, 11);
    // The cut falls after "Hit any key" or "Hit 'ENTER'", both 11 characters. A prompt shorter
    // than that would make substr throw.
    const std::string rest = prompt.substr (11);
    send (XDevsimSerialBytes (first.begin(), first.end()));
    std::this_thread::sleep_for (std::chrono::milliseconds (30));
    send (XDevsimSerialBytes (rest.begin(), rest.end()));

    // The prompt's step is taken once its answer is in: the line's speed is
    // then the one the other end answered at (the prompt itself may go out
    // before the other end has set its speed).
    XDevsimSerialBytes got;

    if (diagnostic)
    {
        if (! readExact (got, 2, options.contactWaitMs))
            return fail ("diagnostic answer");

        step ("prompt");
        // Any two bytes are accepted and become a step of their own, so the reader of steps()
        // judges the answer.
        step (std::string (got.begin(), got.end()));
        return true;
    }

    // The parentheses matter: (5, 0x0D) is five carriage returns, while braces would make the two
    // bytes 5 and 13.
    if (! readExact (got, 5, options.contactWaitMs) || got != XDevsimSerialBytes (5, 0x0D))
        return fail ("five carriage returns");

    step ("prompt");

    // Exactly these 12 bytes are read, the closing carriage return included. The local name hides
    // the method run() from here on.
    const std::string run = "run rcvboot\r";

    if (! readExact (got, run.size(), options.replyWaitMs) || std::string (got.begin(), got.end()) != run)
        return fail ("run rcvboot");

    step ("rcvboot");
    return true;
}
