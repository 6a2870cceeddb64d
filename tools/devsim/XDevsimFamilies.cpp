/*
 * Maps family names to the functions that build them, through one table that both create() and
 * names() walk. A family added to the table is therefore accepted by the command line and listed
 * by the help without further changes there.
 */
#include "XDevsimFamily.h"

#include "dante/XDevsimDanteFamily.h"
#include "generic/XDevsimGenericFamily.h"
#include "halvercott/XDevsimHalvercottFamily.h"
#include "ostrevin/XDevsimOstrevinFamily.h"
#include "pelmor/XDevsimPelmorFamily.h"
#include "qb770/XDevsimQB770Family.h"

namespace
{
    struct XRegistration
    {
        const char* name;
        // A plain function pointer, so the table's lambdas must not capture anything; the loop
        // comes in as the argument.
        std::unique_ptr<XDevsimFamily> (*make) (asio::io_context&);
    };

    // One line per family.
    const XRegistration registrations[] =
    {
        { "pelmor", [] (asio::io_context& loop) -> std::unique_ptr<XDevsimFamily> { return std::make_unique<XDevsimPelmorFamily> (loop); } },
        { "ostrevin", [] (asio::io_context& loop) -> std::unique_ptr<XDevsimFamily> { return std::make_unique<XDevsimOstrevinFamily> (loop); } },
        { "dante", [] (asio::io_context& loop) -> std::unique_ptr<XDevsimFamily> { return std::make_unique<XDevsimDanteFamily> (loop); } },
        { "generic", [] (asio::io_context& loop) -> std::unique_ptr<XDevsimFamily> { return std::make_unique<XDevsimGenericFamily> (loop); } },
        { "qb770", [] (asio::io_context& loop) -> std::unique_ptr<XDevsimFamily> { return std::make_unique<XDevsimQB770Family> (loop); } },
        { "halvercott", [] (asio::io_context& loop) -> std::unique_ptr<XDevsimFamily> { return std::make_unique<XDevsimHalvercottFamily> (loop); } },
    };
}

// The whole name must match, case included. The caller owns the new family, which is not started
// yet.
std::unique_ptr<XDevsimFamily> XDevsimFamilies::create (const std::string& name, asio::io_context& loop)
{
    for (auto& registration : registrations)
        if (name == registration.name)
            return registration.make (loop);

    return nullptr;
}

// Keeps the table's order, which is the order the help prints.
std::vector<std::string> XDevsimFamilies::names()
{
    std::vector<std::string> result;

    for (auto& registration : registrations)
        result.emplace_back (registration.name);

    return result;
}
