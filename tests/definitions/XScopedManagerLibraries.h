#pragma once

#include <definitions/library/XDefinitionLibraryManager.h>

/** Empties every library of the process-wide manager when a test starts and
    again when it ends, so fixtures loaded into them never leak into the next test. */
struct XScopedManagerLibraries
{
    XScopedManagerLibraries()   { XDefinitionLibraryManager::XcleanupLibraries(); }
    ~XScopedManagerLibraries()  { XDefinitionLibraryManager::XcleanupLibraries(); }

    XDefinitionLibraryManager& manager = XDefinitionLibraryManager::C_Singleton;
};
