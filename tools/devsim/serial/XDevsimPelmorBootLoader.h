#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

//==============================================================================
/**
    The boot loader of a Pelmor-line device or wall plate on a pseudo-terminal
    of its own: it plays the device side of the USB recovery procedures (CPU
    board, main board and I/O boards, wall plate) and of the boot into recovery
    or diagnostic mode, checks what the application sends (bytes, frames and
    their big-endian CRC-32, and the line speed of each step, read with
    tcgetattr on the master), and keeps a transcript of bytes, speed and time.

    Faults stand in for a device that refuses: a wrong boot ID, a lone boot-ID
    byte, an erase error, a verification, CRC, write or SPI error at a chosen
    block, or silence.

    Plain C++: devsim runs it as its "serial" family, and tests link it to
    drive the application's dialogues in the same process. start() and stop()
    on one thread; the loader's own thread does the rest.
*/
class XDevsimPelmorBootLoader
{
public:
    enum class Procedure { cpuBoard, mainIO, wallPlate, bootRecovery, bootDiagnostic };
    enum class Fault { none, bootID, loneBootIDByte, erase, verify, crc, write, spi, silent };

    struct Options
    {
        Procedure procedure = Procedure::cpuBoard;
        Fault fault = Fault::none;
        int faultBlock = 0;               ///< the block whose answer is the fault
        int mainIOKind = 2;               ///< the start request the loader expects: 2, 4 or 5
        int mainIOBlocks = 0;             ///< the most blocks the board asks for; 0: every block the application sends, as a real board
        std::uint8_t bootIDHigh = 0x50;   ///< the board's boot ID (main board) or the expected one (kinds 4, 5)
        std::uint8_t bootIDLow = 0x20;
        std::uint32_t programLength = 8;  ///< the CPU board's recovery program, in bytes
        bool enterPrompt = false;         ///< "Hit 'ENTER' ..." in place of "Hit any key ..."
        int eraseMs = 50;                 ///< how long the erase takes
        int replyWaitMs = 60000;          ///< how long it waits for each next step of the application
        int contactWaitMs = -1;           ///< how long it waits for the application's first bytes; -1: until stopped
        std::string linkFolder;           ///< when set: a link to the terminal is made in it
        std::string linkName = "ttyUSB-devsim0";
    };

    struct Entry
    {
        double ms = 0;          ///< since the start
        char direction = '<';   ///< '<' from the application, '>' to it
        int speed = 0;          ///< bits per second at that moment
        std::size_t length = 0;
        std::vector<std::uint8_t> bytes;   ///< the first 64 at most
    };

    XDevsimPelmorBootLoader() = default;
    ~XDevsimPelmorBootLoader();

    /** Opens the terminal and starts the loader's thread; false when no
        terminal could be had. */
    bool start (const Options& options);

    /** Ends the thread and closes the terminal (and removes the link). */
    void stop();

    /** The terminal the application opens (the link when one was made). */
    std::string path() const    { return linkPath.empty() ? terminalPath : linkPath; }

    /** Waits until the procedure ended (or ms passed); true when it did. */
    bool waitFinished (int ms) const;

    //==============================================================================
    /** What the loader saw; read after waitFinished. */
    std::vector<Entry> transcript() const;
    std::vector<std::string> steps() const;       ///< "label@speed", in order
    std::string failure() const;                  ///< empty while everything matched
    std::vector<std::uint8_t> program() const;    ///< the recovery program received
    std::vector<std::vector<std::uint8_t>> blocks() const;   ///< data blocks received; erased ones empty
    int erasedBlocks() const;
    bool completed() const       { return done.load(); }

    /** The speed the application set on the line now. */
    int currentSpeed() const;

    /** The standard CRC-32 (IEEE 802.3) of n bytes. */
    static std::uint32_t crc32 (const std::uint8_t* bytes, std::size_t n);

private:
    void run();
    bool cpuBoard();
    bool mainIO();
    bool wallPlate();
    bool bootConsole();

    bool readExact (std::vector<std::uint8_t>& into, std::size_t n, int timeoutMs);

    /** Lets go of the loader's own end of the line once the application holds
        it: the line then hangs up when the application closes it. */
    void releaseSlave();
    bool readUntil (const std::vector<std::uint8_t>& pattern, int timeoutMs, std::size_t skipLimit);
    bool waitSpeed (int speed, int timeoutMs);
    void send (const std::vector<std::uint8_t>& bytes);
    bool receiveFrame (std::size_t blockSize, int index);
    void step (const std::string& label);
    bool fail (const std::string& why);
    void record (char direction, const std::uint8_t* bytes, std::size_t n);
    double elapsedMs() const;

    Options options;
    int master = -1, slave = -1;
    std::string terminalPath, linkPath;
    std::thread thread;
    std::atomic<bool> stopping { false }, done { false };
    bool hungUp = false;                  ///< the application closed the line (loader thread only)

    mutable std::mutex lock;
    std::vector<Entry> entries;
    std::vector<std::string> stepList;
    std::string failureText;
    std::vector<std::uint8_t> programBytes;
    std::vector<std::vector<std::uint8_t>> blockList;
    int erased = 0;
    std::chrono::steady_clock::time_point started;
};
