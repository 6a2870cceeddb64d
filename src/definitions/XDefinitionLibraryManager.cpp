/*
 * Keeps one process-wide table of library pointers and answers lookups by walking it. The table is
 * file-local, so it is reached only through the static methods here: the setter fills it, and the
 * two definition lookups try the filled slots in a fixed order until one library answers. Name and
 * id lookups each have their own order table, and a library whose slot is missing from a table is
 * not searched by that lookup.
 */
#include "XDefinitionLibraryManager.h"

#include "XDeviceModelDefinitionLibrary.h"

#include <base/XLogger.h>

#include <array>

namespace
{
    // Value-initialised, so each slot is null until it is registered.
    std::array<XObjectDefinitionLibrary*, XDefinitionLibraryManager::XLIB_NUM_SLOTS> libraries {};

    using Slot = XDefinitionLibraryManager::XLibrarySlot;

    // The Lua driver library is searched by neither lookup.
    const Slot nameOrder[] = {
        XDefinitionLibraryManager::XLIB_DSP,            XDefinitionLibraryManager::XLIB_PELMOR_DEVICE,
        XDefinitionLibraryManager::XLIB_OSTREVIN_DEVICE, XDefinitionLibraryManager::XLIB_SYSTEM_COMPONENT,
        XDefinitionLibraryManager::XLIB_CONTROL,        XDefinitionLibraryManager::XLIB_CONTROL_SECOND,
        XDefinitionLibraryManager::XLIB_CONTROL_THIRD,  XDefinitionLibraryManager::XLIB_CONTAINER,
        XDefinitionLibraryManager::XLIB_IO,             XDefinitionLibraryManager::XLIB_LINK,
        XDefinitionLibraryManager::XLIB_EDITOR,         XDefinitionLibraryManager::XLIB_MINI_PANEL,
        XDefinitionLibraryManager::XLIB_DEVICE_MODEL,   XDefinitionLibraryManager::XLIB_DEVICE_PROCESSOR,
        XDefinitionLibraryManager::XLIB_AW_DSP,         XDefinitionLibraryManager::XLIB_CTL,
        XDefinitionLibraryManager::XLIB_IO_BOARD,       XDefinitionLibraryManager::XLIB_GENERIC_PROTOCOL
    };

    // The order matters only when two libraries hold the same key: an id held by both XLIB_CTL and
    // XLIB_AW_DSP resolves to the XLIB_CTL entry, while a shared name resolves to the XLIB_AW_DSP
    // one.
    const Slot idOrder[] = {
        XDefinitionLibraryManager::XLIB_DSP,            XDefinitionLibraryManager::XLIB_PELMOR_DEVICE,
        XDefinitionLibraryManager::XLIB_OSTREVIN_DEVICE, XDefinitionLibraryManager::XLIB_SYSTEM_COMPONENT,
        XDefinitionLibraryManager::XLIB_CONTROL,        XDefinitionLibraryManager::XLIB_CONTROL_SECOND,
        XDefinitionLibraryManager::XLIB_CONTROL_THIRD,  XDefinitionLibraryManager::XLIB_CONTAINER,
        XDefinitionLibraryManager::XLIB_IO,             XDefinitionLibraryManager::XLIB_LINK,
        XDefinitionLibraryManager::XLIB_EDITOR,         XDefinitionLibraryManager::XLIB_MINI_PANEL,
        XDefinitionLibraryManager::XLIB_DEVICE_MODEL,   XDefinitionLibraryManager::XLIB_DEVICE_PROCESSOR,
        XDefinitionLibraryManager::XLIB_CTL,            XDefinitionLibraryManager::XLIB_AW_DSP,
        XDefinitionLibraryManager::XLIB_IO_BOARD,       XDefinitionLibraryManager::XLIB_GENERIC_PROTOCOL
    };
}

void XDefinitionLibraryManager::XsetLibrary (XLibrarySlot slot, XObjectDefinitionLibrary* library) noexcept
{
    // A slot outside 0 to 18, XLIB_NUM_SLOTS included, is ignored silently.
    if (slot >= 0 && slot < XLIB_NUM_SLOTS)
        libraries[(size_t) slot] = library;
}

XObjectDefinitionLibrary* XDefinitionLibraryManager::XgetLibrary (XLibrarySlot slot) noexcept
{
    return (slot >= 0 && slot < XLIB_NUM_SLOTS) ? libraries[(size_t) slot] : nullptr;
}

void XDefinitionLibraryManager::XclearLibraries() noexcept
{
    libraries.fill (nullptr);
}

XObjectDefinition* XDefinitionLibraryManager::XgetDefinition (const juce::String& name)
{
    // No range check is needed on the index, because the order tables hold only real slots.
    for (auto slot : nameOrder)
        if (auto* library = libraries[(size_t) slot])
            if (auto* definition = library->XgetDefinition (name))
                return definition;

    XLogger::Xlog (XLOG_WARNING, "XDefinitionLibraryManager->XgetDefinition: Definition Name not found: " + name);
    return nullptr;
}

XObjectDefinition* XDefinitionLibraryManager::XgetDefinition (juce::uint32 id)
{
    for (auto slot : idOrder)
        if (auto* library = libraries[(size_t) slot])
            if (auto* definition = library->XgetDefinition (id))
                return definition;

    XLogger::Xlog (XLOG_ERROR, "XDefinitionLibraryManager->XgetDefinition: Definition ID not found: " + juce::String (id));
    return nullptr;
}

XDeviceModelDefinition* XDefinitionLibraryManager::XgetDeviceModelDefinition (juce::uint16 bootID)
{
    // Reads no slot here; the device model library's own static lookup answers.
    return XDeviceModelDefinitionLibrary::XfindRegisteredDeviceModel (bootID);
}
