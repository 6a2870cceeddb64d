#pragma once

#include <definitions/library/XDefinitionLibraryManager.h>

#include <juce_core/juce_core.h>

//==============================================================================
/** The definition libraries loaded for one test, and cleaned up after it, for
    the rig tests that check what a simulated device reports against the
    catalogue. */
struct XRigLibraries
{
    XRigLibraries() : loaded (XDefinitionLibraryManager::XloadLibraries (luaErrors)) {}
    ~XRigLibraries()  { XDefinitionLibraryManager::XcleanupLibraries(); }

    XRigLibraries (const XRigLibraries&) = delete;
    XRigLibraries& operator= (const XRigLibraries&) = delete;

    juce::String luaErrors;
    const bool loaded;
};
