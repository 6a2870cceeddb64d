#include "XDevsimModels.h"

#include "XDevsimText.h"

#include <fstream>
#include <sstream>

namespace
{
    std::vector<XDevsimModel>& devsimModelTable()
    {
        static std::vector<XDevsimModel> table;
        return table;
    }

    std::vector<std::string> devsimModelColumns (const std::string& line)
    {
        std::vector<std::string> columns;
        std::string column;
        std::istringstream stream (line);

        while (std::getline (stream, column, '\t'))
            columns.push_back (column);

        return columns;
    }
}

bool XDevsimModels::load (const std::string& path, std::string& error)
{
    std::ifstream file (path);

    if (! file)
    {
        error = "cannot read the device models " + path;
        return false;
    }

    std::vector<XDevsimModel> table;
    std::string line;
    int number = 0;

    while (std::getline (file, line))
    {
        ++number;

        if (line.empty() || line[0] == '#')
            continue;

        const auto columns = devsimModelColumns (line);
        XDevsimModel model;
        long long value = 0;
        auto malformed = [&] (const std::string& why)
        {
            error = path + " line " + std::to_string (number) + ": " + why;
            return false;
        };

        if (columns.size() != 7 || columns[0].empty() || columns[1].empty() || columns[1].size() > 32)
            return malformed ("seven columns expected, the model at most 32 characters");

        model.family = columns[0];
        model.model = columns[1];
        model.alias = columns[2] == "-" ? std::string() : columns[2];
        model.firmware = columns[4];

        if (columns[3] != "-")
        {
            char* end = nullptr;
            model.bootID = (int) std::strtol (columns[3].c_str(), &end, 16);

            if (end == columns[3].c_str() || *end != 0 || model.bootID < 0 || model.bootID > 0xFFFF)
                return malformed ("a boot id of four hexadecimal digits expected");
        }

        if (! XDevsimText::number (columns[5], value) || value < 0)
            return malformed ("a Dante card type expected");

        model.danteCard = (int) value;

        if (columns[6] != "-")
        {
            std::istringstream slots (columns[6]);
            std::string slot;

            while (std::getline (slots, slot, ','))
            {
                if (! XDevsimText::number (slot, value) || value < 0 || model.slotCards.size() >= 24)
                    return malformed ("at most 24 card types expected");

                model.slotCards.push_back ((int) value);
            }
        }

        table.push_back (std::move (model));
    }

    devsimModelTable() = std::move (table);
    return true;
}

const XDevsimModel* XDevsimModels::find (const std::string& name)
{
    for (auto& model : devsimModelTable())
        if (model.model == name || (! model.alias.empty() && model.alias == name))
            return &model;

    return nullptr;
}

const XDevsimModel* XDevsimModels::defaultOf (const std::string& family)
{
    for (auto& model : devsimModelTable())
        if (model.family == family)
            return &model;

    return nullptr;
}

const XDevsimModel* XDevsimModels::modelOrDefault (const std::string& family, const std::string& name)
{
    const auto* found = find (name);
    return found != nullptr && found->family == family ? found : defaultOf (family);
}
