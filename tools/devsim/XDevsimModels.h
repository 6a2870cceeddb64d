#pragma once

#include <string>
#include <vector>

//==============================================================================
/** One model a simulated device can be: what it reports of itself. */
struct XDevsimModel
{
    std::string family, model, alias;
    int bootID = -1;                ///< -1: the family reports none
    std::string firmware;
    int danteCard = 0;              ///< the Dante card type; 0: none
    std::vector<int> slotCards;     ///< the card type of each option slot, from slot 1
};

//==============================================================================
/**
    The models devsim's devices take (DeviceModels.tsv, read once): each
    family's first model is its default.
*/
struct XDevsimModels
{
    /** Reads the table from path; false, with the reason in error, when the
        file is missing or a line is malformed. */
    static bool load (const std::string& path, std::string& error);

    /** The model or alias of that name, or null. */
    static const XDevsimModel* find (const std::string& name);

    /** A family's default model, or null when the table names none. */
    static const XDevsimModel* defaultOf (const std::string& family);

    /** The model of a family with that name, its default when none matches. */
    static const XDevsimModel* modelOrDefault (const std::string& family, const std::string& name);

    /** The password every device reports until the application sets another:
        upper case, as the application sends what a user types. */
    static constexpr const char* C_defaultPassword = "DEVSIM";
};
