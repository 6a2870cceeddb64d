#pragma once

#include "../XDevsimModels.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

//==============================================================================
/**
    What one simulated device of the older processor line keeps across
    requests, and, once it has a directory, across restarts of the simulator.

    Images are kept by name: "netlist", "schematic", "thirdparty" (the
    third-party control configuration), "minipanel", "firmware", "preset-00"
    to "preset-70" (70: the current values), "panel-NAME" for a computer-panel
    file and "file-PATH" for a site-manager file (names and paths with every
    character other than letters, digits, '.', '-' and '_' made '_').

    In its directory each image is the file NAME.bin, beside the text files
    "netlist.info" and "schematic.info" ("SIZE HASH"), "files.info" (one
    "SIZE MD5 PATH" line per file), "presetmask.bin", "name", "password",
    "address" ("IP GATEWAY MASK DHCP" as last set) and "clock" (the seconds the
    device's clock was set away from the computer's). Every file is written
    to a temporary file first and renamed over the old one, so that a
    simulator ended at any moment leaves whole files.

    Plain data, used on the simulator's event loop only.
*/
struct XDevsimOstrevinState
{
    using Bytes = std::vector<std::uint8_t>;

    /** Size and hash text of the netlist or schematic, as the application
        last loaded them; 0xFFFFFFFF: no design. */
    struct XInfo
    {
        std::uint32_t size = 0xFFFFFFFFu;
        std::string hash;
    };

    std::map<std::string, Bytes> images;
    XInfo netlistInfo, schematicInfo;
    std::map<std::string, XInfo> files;      ///< by device path: size and MD5 text
    Bytes presetMask;                        ///< 70 bytes once loaded
    std::string name, address;
    std::string password = XDevsimModels::C_defaultPassword;   ///< empty: none
    long long clockOffset = 0;               ///< seconds

    /** Where the state is written; empty: kept in memory only. */
    std::string directory;

    //==============================================================================
    /** The state held in directory (made when missing), replacing this one;
        what the directory does not hold takes the defaults, with name as the
        device's name. False, with the reason in error, when the directory
        cannot be made or one of its files is unreadable or malformed. */
    bool load (const std::string& directory, const std::string& defaultName, std::string& error);

    /** Writes one image, or one of the items "netlist.info",
        "schematic.info", "files.info", "presetmask", "name", "password",
        "address", "clock"; true without a directory. */
    bool save (const std::string& item) const;

    /** The image name of preset number n ("preset-07"). */
    static std::string presetName (int n);

    /** text with every character other than letters, digits, '.', '-' and
        '_' made '_', at most 100 characters. */
    static std::string safeName (const std::string& text);
};
