// devsim: simulated devices of the maker's families on one event loop, for the
// device rig (tools/devsim/rig). Each device gets one address, counting up
// from --first-address; the control channel listens on --control.
//
//   devsim --devices pelmor:20 --first-address 198.18.0.10 --control 198.18.0.2:19099 [--seconds N]
//   devsim --help
//
// It runs until "quit" arrives on the control channel, SIGINT or SIGTERM, or
// --seconds have passed.

#include "XDevsimControlServer.h"
#include "XDevsimFamily.h"
#include "XDevsimModels.h"
#include "XDevsimText.h"
#include "ostrevin/XDevsimOstrevinBootLoader.h"
#include "serial/XDevsimPelmorBootLoader.h"
#include "serial/XDevsimPelmorRecoveryImage.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <sstream>
#include <iostream>
#include <sys/resource.h>

namespace
{
    const char* const xDevsimMainUsageLine = "usage: devsim --devices FAMILY|MODEL:COUNT[,FAMILY|MODEL:COUNT...] --first-address A.B.C.D "
                                             "--control A.B.C.D:PORT [--seconds N] [--state DIR]\n";

    // Returns 2, the exit status for a command line that can't be used, so callers can write
    // "return usage()". Failures while setting up or running give 1.
    int usage()
    {
        std::cerr << xDevsimMainUsageLine << "       devsim --help\n";
        return 2;
    }

    /** What --help prints: the families, the options and the control channel's
        commands, one line each. */
    int help()
    {
        std::cout << xDevsimMainUsageLine
                  << "\nSimulated devices on one event loop, for the device rig (tools/devsim/rig/RunInDeviceRig.sh).\n"
                  << "\nFamilies:\n";

        for (auto& name : XDevsimFamilies::names())
            std::cout << "  " << name << "\n";

        // KAVREL_DEVSIM_MODELS is joined to its neighbours by the compiler, so the build must
        // define it as a string literal.
        std::cout << "\nModels (" KAVREL_DEVSIM_MODELS "; a family's first is its default):\n";

        std::string error;

        // The help needs no model table: when it can't be loaded, the model lines are left out and
        // the rest is still printed.
        if (XDevsimModels::load (KAVREL_DEVSIM_MODELS, error))
        {
            for (auto& name : XDevsimFamilies::names())
                if (const auto* model = XDevsimModels::defaultOf (name))
                    std::cout << "  " << name << ": " << model->model << ", firmware " << model->firmware << "\n";
        }

        std::cout << "\nEvery Pelmor and Ostrevin device reports the password " << XDevsimModels::C_defaultPassword
                  << " until the application sets another (type it in any case: the application upper-cases it);\n"
                     "\"FAMILY knob DEVICE password none\" makes a device without one.\n"
                     "\nOptions:\n"
                     "  --devices FAMILY:COUNT,...   devices to simulate, per family, in this order (at least one); a model or\n"
                     "                               alias of the model table in place of FAMILY (TARPA-AMP:1, amplifier:1, wallplate:1,\n"
                     "                               wallcontroller:1, touchpanel:1, sitemanager:1) gives devices of that model\n"
                     "  --first-address A.B.C.D      address of the first device; each next device takes the next address\n"
                     "  --control A.B.C.D:PORT       where the control channel listens (TCP, one command per line)\n"
                     "  --seconds N                  end after N seconds (0 or left out: run until quit)\n"
                     "  --state DIR                  where devices that keep state (Ostrevin) keep it, one folder each;\n"
                     "                               read at start, written as it changes (default: KAVREL_DEVSIM_STATE, or none)\n"
                     "  --help                       print this text\n"
                     "  devsim --serial-bootloader [--record-length N] [--seconds N]: an Ostrevin boot loader on a new\n"
                     "  pseudo-terminal (its path printed), for USB recovery without a device\n"
                     "  devsim --serial-pelmor cpu|mainio|wallplate|boot|diagnostic [--fault none|bootid|lonebyte|erase|verify|crc|write|spi|silent]\n"
                     "         [--block N] [--kind 2|4|5] [--blocks N] [--program BYTES] [--link FOLDER]: a Pelmor-line boot loader on a\n"
                     "  new pseudo-terminal (linked into FOLDER as ttyUSB-devsim0), playing one procedure; prints its transcript.\n"
                     "  mainio asks for every block the application sends, or at most --blocks N\n"
                     "  devsim --serial-pelmor cpu|mainio|wallplate --write-image FILE [--blocks N] [--program BYTES]: writes a\n"
                     "  recovery file (.xfw) the loader of that procedure takes (mainio: N blocks of 4098 bytes, 16 by default), and ends\n"
                     "\nControl channel commands (answers are one line, \"ok ...\" or \"error ...\"):\n"
                     "  ping                                  answers \"ok pong\" once devsim is ready\n"
                     "  families                              the families running here\n"
                     "  FAMILY count                          how many devices the family simulates\n"
                     "  FAMILY ip DEVICE                      a device's address (DEVICE: index from 0 within the family)\n"
                     "  FAMILY mac DEVICE                     a device's MAC address\n"
                     "  FAMILY knob DEVICE|all NAME VALUE     change how a device behaves (knob names: tools/devsim/README.md)\n"
                     "  FAMILY model DEVICE|all MODEL         put a unit of another model in the device's place (pelmor, ostrevin)\n"
                     "  quit                                  end devsim\n";
        return 0;
    }

    /** Writes the recovery file the loader of o's procedure takes to path; 0
        when written. Its blocks are the loader's --blocks, 16 when left out. */
    int writeRecoveryImage (const XDevsimPelmorBootLoader::Options& o, const std::string& path)
    {
        std::string why;
        // Zero and negative block counts also fall back to 16.
        const auto bytes = XDevsimPelmorRecoveryImage::make (o, o.mainIOBlocks > 0 ? o.mainIOBlocks : 16, why);

        // An empty result means that no image could be made from these options, with the reason in
        // why. That gives 2, like a bad command line, while a file that can't be written gives 1.
        if (bytes.empty())
        {
            std::cerr << "devsim: no recovery file: " << why << "\n";
            return 2;
        }

        std::ofstream out (path, std::ios::binary | std::ios::trunc);
        out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
        // Closed before the check, because bytes still in the stream's buffer are only written
        // now; a full disk may not show until this point.
        out.close();

        if (! out)
        {
            std::cerr << "devsim: cannot write " << path << "\n";
            return 1;
        }

        std::cout << "devsim recovery file " << path << ": " << bytes.size() << " bytes" << std::endl;
        return 0;
    }

    /** The Pelmor-line boot loader on a pseudo-terminal, for one procedure;
        its transcript on standard output when it ends. */
    int runPelmorBootLoader (int argc, char** argv)
    {
        using Loader = XDevsimPelmorBootLoader;
        Loader::Options o;
        // main() calls this only with argc above 2, so argv[2] exists.
        const std::string procedure (argv[2]);
        std::string imageFile;

        if (procedure == "cpu")              o.procedure = Loader::Procedure::cpuBoard;
        else if (procedure == "mainio")      o.procedure = Loader::Procedure::mainIO;
        else if (procedure == "wallplate")   o.procedure = Loader::Procedure::wallPlate;
        else if (procedure == "boot")        o.procedure = Loader::Procedure::bootRecovery;
        else if (procedure == "diagnostic")  o.procedure = Loader::Procedure::bootDiagnostic;
        else                                 return usage();

        // The procedure sits in argv[2], so the options start at 3, each a name followed by its
        // value.
        for (int i = 3; i + 1 < argc; i += 2)
        {
            const std::string option (argv[i]), value (argv[i + 1]);
            // Filled by XDevsimText::number in the chain below. The conversion is part of each
            // numeric option's condition, so "--blocks abc" fails its own branch, matches none of
            // the others and ends in usage().
            long long n = 0;

            if (option == "--fault")
            {
                static const std::pair<const char*, Loader::Fault> faults[] = {
                    { "none", Loader::Fault::none }, { "bootid", Loader::Fault::bootID }, { "lonebyte", Loader::Fault::loneBootIDByte },
                    { "erase", Loader::Fault::erase }, { "verify", Loader::Fault::verify }, { "crc", Loader::Fault::crc },
                    { "write", Loader::Fault::write }, { "spi", Loader::Fault::spi }, { "silent", Loader::Fault::silent } };
                bool known = false;

                // An unknown fault name must not pass as "none", or a run meant to fail would play
                // the normal procedure; known tells the two apart.
                for (auto& f : faults)
                    if (value == f.first)
                        o.fault = f.second, known = true;

                if (! known)
                    return usage();
            }
            else if (option == "--link")                                     o.linkFolder = value;
            else if (option == "--write-image")                              imageFile = value;
            else if (option == "--block" && XDevsimText::number (value, n))    o.faultBlock = (int) n;
            else if (option == "--kind" && XDevsimText::number (value, n))     o.mainIOKind = (int) n;
            else if (option == "--blocks" && XDevsimText::number (value, n))   o.mainIOBlocks = (int) n;
            else if (option == "--program" && XDevsimText::number (value, n))  o.programLength = (std::uint32_t) n;
            else                                                               return usage();
        }

        // Decided after the loop, so that --blocks and --program count even when they come after
        // --write-image. No pseudo-terminal is opened in this case.
        if (! imageFile.empty())
            return writeRecoveryImage (o, imageFile);

        Loader loader;

        if (! loader.start (o))
        {
            std::cerr << "devsim: no pseudo-terminal for the boot loader\n";
            return 1;
        }

        // The line is flushed at once, since whoever starts this program through a pipe needs the
        // path before the procedure can begin.
        std::cout << "devsim Pelmor boot loader on " << loader.path() << std::endl;

        // This thread only looks every 50 ms whether the procedure has ended; the transcript and
        // the steps are read after that.
        while (! loader.completed())
            std::this_thread::sleep_for (std::chrono::milliseconds (50));

        for (auto& e : loader.transcript())
        {
            std::cout << e.ms << " ms " << e.direction << " " << e.speed << " baud " << e.length << " bytes:";

            // Two hexadecimal digits per byte, high half first: 0x3F gives 3 and 15, printed as
            // "3F".
            for (auto b : e.bytes)
                std::cout << " " << "0123456789ABCDEF"[b >> 4] << "0123456789ABCDEF"[b & 15];

            std::cout << "\n";
        }

        for (auto& step : loader.steps())
            std::cout << "step " << step << "\n";

        // An empty failure text means that the procedure succeeded. It is kept in a local because
        // it decides both the last line and the exit status, the latter after the loader has been
        // stopped.
        const auto failure = loader.failure();
        std::cout << (failure.empty() ? std::string ("devsim Pelmor boot loader: done") : "devsim Pelmor boot loader: " + failure) << std::endl;
        loader.stop();
        return failure.empty() ? 0 : 1;
    }

    /** Every device holds sockets of its own: the limit of open files is
        raised as far as the system lets this process. */
    void raiseFileLimit()
    {
        rlimit limit {};

        // Raises the soft limit to the hard one, which a process may do without special rights. If
        // either call fails, the program goes on with the limit it had.
        if (getrlimit (RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max)
        {
            limit.rlim_cur = limit.rlim_max;
            setrlimit (RLIMIT_NOFILE, &limit);
        }
    }
}

int main (int argc, char** argv)
{
    std::string devicesText, firstText, controlText;
    // The environment gives the default and --state, read later, replaces it. With neither, the
    // text stays empty and is still handed to each family.
    std::string stateText = std::getenv ("KAVREL_DEVSIM_STATE") != nullptr ? std::getenv ("KAVREL_DEVSIM_STATE") : "";
    long long seconds = 0;

    // Looked for in every position before the options are read in pairs, so --help wins even where
    // a value is expected, as in "--devices --help".
    for (int i = 1; i < argc; ++i)
        if (std::string (argv[i]) == "--help" || std::string (argv[i]) == "-h")
            return help();

    // The serial boot loader runs alone, without devices or control channel.
    if (argc > 1 && std::string (argv[1]) == "--serial-bootloader")
    {
        // These defaults hold when the options are left out. The pairs start at argv[2], as this
        // mode has no word of its own after its name.
        long long recordLength = 34, limit = 0;

        for (int i = 2; i + 1 < argc; i += 2)
        {
            const std::string option (argv[i]), value (argv[i + 1]);

            if (option == "--record-length")    XDevsimText::number (value, recordLength);
            else if (option == "--seconds")     XDevsimText::number (value, limit);
            else                                return usage();
        }

        return XDevsimOstrevinBootLoader::run (recordLength, limit);
    }

    // Needs the procedure's name as well. "--serial-pelmor" alone gives argc 2, so the pair loop
    // below runs zero times, devicesText stays empty and the usage is printed.
    if (argc > 2 && std::string (argv[1]) == "--serial-pelmor")
        return runPelmorBootLoader (argc, argv);

    // Options come as name and value, in any order; a repeated one replaces the earlier value.
    // Texts are only collected here and checked together afterwards.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option (argv[i]), value (argv[i + 1]);

        if (option == "--devices")              devicesText = value;
        else if (option == "--first-address")   firstText = value;
        else if (option == "--control")         controlText = value;
        else if (option == "--state")           stateText = value;
        else if (option == "--seconds")         XDevsimText::number (value, seconds);
        else                                    return usage();
    }

    asio::error_code error;
    // An empty or malformed address sets error instead of throwing; the check below covers both.
    const auto first = asio::ip::make_address_v4 (firstText, error);
    const auto colon = controlText.rfind (':');

    if (devicesText.empty() || error || colon == std::string::npos)
        return usage();

    const auto controlAddress = asio::ip::make_address_v4 (controlText.substr (0, colon), error);
    long long controlPort = 0;

    if (error || ! XDevsimText::number (controlText.substr (colon + 1), controlPort))
        return usage();

    // Must come before the device list is read, because XDevsimModels::find() looks entries up in
    // this table. It is required even if the list names only families.
    if (std::string modelsError; ! XDevsimModels::load (KAVREL_DEVSIM_MODELS, modelsError))
    {
        std::cerr << "devsim: " << modelsError << "\n";
        return 1;
    }

    // Done before any family opens its sockets, so that a long device list has the higher limit
    // from the start.
    raiseFileLimit();
    // Declared before everything that works on it, so it is destroyed last: families, control
    // server, signals and timer all refer to it.
    asio::io_context loop;
    std::vector<std::unique_ptr<XDevsimFamily>> families;
    std::map<std::string, XDevsimFamily*> byName;
    auto next = first.to_uint();

    // Each entry names a family or a model of one; the devices of a family,
    // whatever their models, are one family's, with addresses in list order.
    struct XPlanned
    {
        std::vector<asio::ip::address_v4> addresses;
        std::vector<std::string> models, names;
    };

    // planned is sorted by name, so order keeps the sequence in which the families first appeared;
    // they are created and started in that sequence.
    std::vector<std::string> order;
    std::map<std::string, XPlanned> planned;
    std::string entry;
    std::istringstream list (devicesText);

    while (std::getline (list, entry, ','))
    {
        const auto separator = entry.find (':');
        long long count = 0;

        // An entry without a colon, such as the empty one in "pelmor:1,,dante:1", is refused, as
        // are negative counts. Zero is accepted: the family is started without devices and still
        // answers on the control channel.
        if (separator == std::string::npos || ! XDevsimText::number (entry.substr (separator + 1), count) || count < 0)
            return usage();

        auto name = entry.substr (0, separator);
        std::string model;
        const auto names = XDevsimFamilies::names();

        // Family names are tried first, so a model or alias spelled like a family would never be
        // reached here.
        if (std::find (names.begin(), names.end(), name) == names.end())
        {
            const auto* row = XDevsimModels::find (name);

            if (row == nullptr)
            {
                std::cerr << "devsim: unknown family or model " << name << "\n";
                return 2;
            }

            // From here on the entry counts as its family's. The table's own model name replaces
            // the alias that was typed; for an entry that names a family, model stays empty.
            name = row->family;
            model = row->model;
        }

        if (planned.count (name) == 0)
            order.push_back (name);

        auto& plan = planned[name];

        // The three lists grow together, so one position means the same device in each of them.
        for (long long i = 0; i < count; ++i)
        {
            // Must be built before next is advanced: the first device of the whole list is
            // "Simulated 0", and the number is always the distance from --first-address.
            plan.names.push_back ("Simulated " + std::to_string (next - first.to_uint()));
            plan.addresses.emplace_back (next++);
            plan.models.push_back (model);
        }
    }

    for (auto& name : order)
    {
        auto family = XDevsimFamilies::create (name, loop);

        // The text is empty when the directory was accepted; anything else is the reason, and it
        // ends the program before this family starts.
        if (const auto refused = family->useStateDirectory (stateText); ! refused.empty())
        {
            std::cerr << "devsim: " << refused << "\n";
            return 1;
        }

        family->useModels (planned[name].models);
        family->useNames (planned[name].names);

        if (! family->start (planned[name].addresses))
            return 1;

        // byName only borrows the pointer, taken before the move below leaves family empty. The
        // family object itself stays where it is while the vector grows. The key is the name the
        // family gives itself, which is the first word control commands are matched against.
        byName[family->name()] = family.get();
        families.push_back (std::move (family));
    }

    // Shared by "quit", the signals and the time limit. The families close first; loop.stop() is
    // then needed because the control server's pending accept would otherwise keep run() from
    // returning. It captures by reference, so it may only run while main's locals exist.
    auto stopAll = [&]
    {
        for (auto& family : families)
            family->stop();

        loop.stop();
    };

    // The stop is posted, not called, because "quit" arrives inside a connection's own handler.
    // That handler returns first, having already started the write of its answer.
    XDevsimControlServer control (loop, byName, [&] { asio::post (loop, stopAll); });

    if (! control.start (asio::ip::tcp::endpoint (controlAddress, (unsigned short) controlPort)))
        return 1;

    // Delivered as an ordinary handler on the loop, so stopAll() can close sockets there, which
    // would not be allowed inside a real signal handler.
    asio::signal_set signals (loop, SIGINT, SIGTERM);
    signals.async_wait ([&] (asio::error_code, int) { stopAll(); });

    // Declared outside the if, since destroying the timer would cancel its wait before the loop
    // runs.
    asio::steady_timer limit (loop);

    if (seconds > 0)
    {
        limit.expires_after (std::chrono::seconds (seconds));
        // An error here means that the wait was cancelled, not that the time has passed.
        limit.async_wait ([&] (asio::error_code e) { if (! e) stopAll(); });
    }

    // Printed once the families have started and the control port is listening. A client that
    // connects before run() begins simply waits to be accepted.
    std::cout << "devsim ready" << std::endl;
    loop.run();
    // No handlers run any more at this point. Closing here drops the remaining connections, which
    // hold references to the server, while the server and the loop still exist.
    control.stop();
    return 0;
}
