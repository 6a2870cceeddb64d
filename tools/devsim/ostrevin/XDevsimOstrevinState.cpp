/*
 * Keeps one simulated device's state as a folder of plain files and reads it back from there.
 * Loading fills a separate object and replaces the current state only after every file it reads
 * was accepted, so a bad folder changes nothing. Saving writes a single named item, through a
 * temporary file that is then renamed. Loading and saving have to agree on the item names and text
 * layouts, and safeName decides which image names may become file names.
 */
#include "XDevsimOstrevinState.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
    namespace fs = std::filesystem;

    // Nothing a device keeps comes near this; a larger file is not its.
    constexpr std::uintmax_t xDevsimOstrevinStateMaxFile = 64u * 1024u * 1024u;

    const char* const xDevsimOstrevinStateTexts[] = { "name", "password", "address", "clock",
                                                      "netlist.info", "schematic.info", "files.info" };

    bool xDevsimOstrevinStateRead (const fs::path& path, std::string& bytes, std::string& error)
    {
        std::error_code code;
        const auto size = fs::file_size (path, code);

        // The size is checked before reading, so an oversized file costs no memory. A path that is
        // missing also ends here, through the error code.
        if (code || size > xDevsimOstrevinStateMaxFile)
        {
            error = path.string() + ": unreadable or too large";
            return false;
        }

        std::ifstream in (path, std::ios::binary);
        bytes.assign (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());

        // A file that could not be opened leaves the stream with neither good nor eof set, which
        // is the case caught here.
        if (! in.good() && ! in.eof())
        {
            error = path.string() + ": unreadable";
            return false;
        }

        return true;
    }

    bool xDevsimOstrevinStateWrite (const fs::path& path, const char* data, std::size_t size)
    {
        // The temporary file lies beside its target, so the rename stays within one file system. A
        // leftover "netlist.bin.part" has the extension ".part" and is skipped by load.
        const auto temporary = fs::path (path.string() + ".part");

        {
            // The inner block closes the stream before the rename below. The flush makes a write
            // error that was still buffered show in good().
            std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
            out.write (data, (std::streamsize) size);
            out.flush();

            if (! out.good())
                return false;
        }

        std::error_code code;
        fs::rename (temporary, path, code);
        return ! code;
    }

    /** "SIZE HASH" (the hash may be missing: empty). */
    bool xDevsimOstrevinStateInfo (const std::string& text, XDevsimOstrevinState::XInfo& info)
    {
        std::istringstream in (text);
        unsigned long long size = 0;

        // The size has to fit 32 bits. "1200 abc" gives 1200 and "abc", while "1200" alone leaves
        // the hash empty and is still accepted.
        if (! (in >> size) || size > 0xFFFFFFFFull)
            return false;

        info.size = (std::uint32_t) size;
        info.hash.clear();
        in >> info.hash;
        return info.hash.size() <= 32;
    }

    std::string xDevsimOstrevinStateInfoText (const XDevsimOstrevinState::XInfo& info)
    {
        return std::to_string (info.size) + " " + info.hash + "\n";
    }

    std::string xDevsimOstrevinStateLine (const std::string& text)
    {
        // Without a newline, find gives npos and substr then takes the whole text.
        return text.substr (0, text.find ('\n'));
    }
}

//==============================================================================
std::string XDevsimOstrevinState::presetName (int n)
{
    char text[16];
    std::snprintf (text, sizeof (text), "preset-%02d", n);
    return text;
}

std::string XDevsimOstrevinState::safeName (const std::string& text)
{
    std::string safe;

    for (auto c : text.substr (0, 100))
    {
        // Plain ranges keep the result independent of the locale. "a/b c" becomes "a_b_c", and a
        // UTF-8 letter of two bytes becomes two underscores.
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                           || c == '.' || c == '-' || c == '_';
        safe += kept ? c : '_';
    }

    return safe;
}

bool XDevsimOstrevinState::load (const std::string& where, const std::string& defaultName, std::string& error)
{
    // Whatever the folder lacks keeps the defaults of this fresh object, and an early return
    // leaves the present state as it was.
    XDevsimOstrevinState loaded;
    loaded.directory = where;
    loaded.name = defaultName;
    std::error_code code;
    fs::create_directories (where, code);

    if (code || ! fs::is_directory (where))
    {
        error = where + ": cannot be made";
        return false;
    }

    for (const auto& entry : fs::directory_iterator (where, code))
    {
        const auto file = entry.path().filename().string();

        if (entry.path().extension() != ".bin" || ! entry.is_regular_file())
            continue;

        std::string bytes;

        if (! xDevsimOstrevinStateRead (entry.path(), bytes, error))
            return false;

        const auto item = entry.path().stem().string();

        // The preset mask has a member of its own and is no image. A file name that safeName would
        // change cannot come from save, so it is passed over without an error.
        if (item == "presetmask")
            loaded.presetMask.assign (bytes.begin(), bytes.end());
        else if (item == safeName (item))
            loaded.images[item].assign (bytes.begin(), bytes.end());
    }

    for (const auto* item : xDevsimOstrevinStateTexts)
    {
        const auto path = fs::path (where) / item;

        if (! fs::exists (path))
            continue;

        std::string text;

        if (! xDevsimOstrevinStateRead (path, text, error))
            return false;

        const std::string which (item);
        bool good = true;

        if (which == "name" || which == "password" || which == "address")
        {
            const auto line = xDevsimOstrevinStateLine (text);
            // A longer line is refused, not cut, and makes the whole load fail.
            good = line.size() <= (which == "password" ? 8u : 64u);
            (which == "name" ? loaded.name : which == "password" ? loaded.password : loaded.address) = line;
        }
        else if (which == "clock")
        {
            std::istringstream in (text);
            good = (bool) (in >> loaded.clockOffset);
        }
        else if (which == "files.info")
        {
            std::istringstream in (text);

            for (std::string line; good && std::getline (in, line);)
            {
                std::istringstream fields (line);
                XInfo info;
                std::string devicePath;
                // The path comes last because it may contain spaces: "1200 abc /web/my page.htm"
                // gives the path "/web/my page.htm". A blank line or one without a path counts as
                // malformed.
                good = (bool) (fields >> info.size >> info.hash) && std::getline (fields >> std::ws, devicePath) && ! devicePath.empty();

                // save writes "-" for an empty hash, since with nothing there the path would be
                // read as the hash.
                if (info.hash == "-")
                    info.hash.clear();

                if (good)
                    loaded.files[devicePath] = info;
            }
        }
        else
        {
            good = xDevsimOstrevinStateInfo (text, which == "netlist.info" ? loaded.netlistInfo : loaded.schematicInfo);
        }

        if (! good)
        {
            error = path.string() + ": malformed";
            return false;
        }
    }

    *this = std::move (loaded);
    return true;
}

bool XDevsimOstrevinState::save (const std::string& item) const
{
    if (directory.empty())
        return true;

    const auto folder = fs::path (directory);
    std::string text;

    if (item == "presetmask")
        return xDevsimOstrevinStateWrite (folder / "presetmask.bin", (const char*) presetMask.data(), presetMask.size());

    // An image whose name safeName would change is not written, because load would ignore its
    // file; the result is then false.
    if (const auto found = images.find (item); found != images.end())
        return item == safeName (item)
                && xDevsimOstrevinStateWrite (folder / (item + ".bin"), (const char*) found->second.data(), found->second.size());

    if (item == "name")                 text = name + "\n";
    else if (item == "password")        text = password + "\n";
    else if (item == "address")         text = address + "\n";
    else if (item == "clock")           text = std::to_string (clockOffset) + "\n";
    else if (item == "netlist.info")    text = xDevsimOstrevinStateInfoText (netlistInfo);
    else if (item == "schematic.info")  text = xDevsimOstrevinStateInfoText (schematicInfo);
    else if (item == "files.info")
    {
        for (const auto& [path, info] : files)
            text += std::to_string (info.size) + " " + (info.hash.empty() ? std::string ("-") : info.hash) + " " + path + "\n";
    }
    else
    {
        // Neither a held image nor a known item: false tells the caller that nothing was written.
        return false;
    }

    return xDevsimOstrevinStateWrite (folder / item, text.data(), text.size());
}
