// A definition library document, the form in which every object kind of the
// catalogue is described, read into one of the manager's libraries.
//
// Input: a byte choosing the library (and, with bit 7, reading from a file
// rather than from text), then the document.

#include "XFuzzTarget.h"

#include <definitions/library/XDefinitionLibraryManager.h>

KAVREL_FUZZ_TARGET (DefinitionLibrary)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);

    const auto choice = input.takeByte();
    const auto slot = (XDefinitionLibraryManager::XLibrarySlot) ((choice & 0x7F) % XDefinitionLibraryManager::XLIB_NUM_SLOTS);
    const auto document = input.takeRest();

    auto* library = XDefinitionLibraryManager::XgetLibrary (slot);
    XfuzzCheck (library != nullptr, "a library slot has no library");

    if ((choice & 0x80) != 0)
        library->XloadLibraryFile (XFuzzScope::writeDataFile ("Library.xml", document));
    else
        library->XloadLibraryText (document.toString());

    // The lookups every part of the program makes once the catalogue is loaded.
    for (auto id : library->XgetDefinitionIDList())
        if (auto* definition = library->XgetDefinition (id))
            XDefinitionLibraryManager::XgetDefinition (definition->XgetName());

    XDefinitionLibraryManager::XcleanupLibraries();
    return 0;
}
