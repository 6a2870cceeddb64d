/*
 * Prepares the definition libraries that project-loading fuzz targets depend on, all held in the
 * one XDefinitionLibraryManager::C_Singleton. Two lifetimes share it: the world fills the control
 * and DSP libraries from embedded resources, while the definitions object fills and empties the
 * board and device libraries around an input. Each load is verified with XfuzzCheck, so a broken
 * fixture is not mistaken for a result of the input.
 */
#include "XFuzzProjectWorld.h"
#include "XFuzzTarget.h"

#include <model/cards/XDeviceIOCard.h>
#include <model/compilable/XCompilableIO.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/XBaseDevice.h>
#include <model/system/XSystemIO.h>
#include <definitions/library/BinaryData.h>
#include <definitions/library/XDefinitionLibraryManager.h>

namespace
{
    const char* const projectWorldBoards =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"600000\" NAME=\"CARD_CUSTOM_MASTER\"><IO/></DEFINITION>"
        "</LIBRARY></KAVREL>";

    // Both devices refer to their master card by the NAME given in the board text above, so a
    // rename has to be made in both texts.
    const char* const projectWorldDevices =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"701002\" NAME=\"GENERIC_DANTE\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"701004\" NAME=\"GENERIC_DEVICE\" MANUFACTURER=\"Unknown\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\"/>"
        "</LIBRARY></KAVREL>";

    void loadShippedLibrary (XObjectDefinitionLibrary& library, const char* resource)
    {
        int size = 0;
        const char* text = BinaryData::getNamedResource (resource, size);
        // The null test comes first, so an unknown resource name fails the check before any text
        // is built from it.
        XfuzzCheck (text != nullptr && library.XloadLibraryText (juce::String::fromUTF8 (text, size)),
                    "a shipped module library does not load");
    }
}

// Registers the classes and then loads the libraries. The destructor does not undo the
// registration, so a second object would register everything again.
XFuzzProjectWorld::XFuzzProjectWorld()
{
    XBaseContainer::XregisterClasses();
    XProjectContainer::XregisterClasses();
    XIO::XregisterClasses();
    XCompilableIO::XregisterClasses();
    XSystemIO::XregisterClasses();
    XDeviceIOCard::XregisterClasses();
    XBaseDevice::XregisterClasses();

    auto& manager = XDefinitionLibraryManager::C_Singleton;
    loadShippedLibrary (manager.ctlLibrary, "KavrelCTLComponentConf_xml");
    loadShippedLibrary (manager.dspLibrary, "KavrelDSPComponentConf_xml");
}

XFuzzProjectWorld::~XFuzzProjectWorld()
{
    XDefinitionLibraryManager::XcleanupLibraries();
}

XFuzzProjectDefinitions::XFuzzProjectDefinitions()
{
    auto& manager = XDefinitionLibraryManager::C_Singleton;
    // Emptying first means that whatever an earlier user left in these two libraries cannot mix
    // with the fixtures.
    manager.ioBoardLibrary.XcleanupLibraries();
    manager.pelmorDeviceLibrary.XcleanupLibraries();
    XfuzzCheck (manager.ioBoardLibrary.XloadLibraryText (projectWorldBoards), "the board definitions do not load");
    XfuzzCheck (manager.pelmorDeviceLibrary.XloadLibraryText (projectWorldDevices), "the device definitions do not load");
}

XFuzzProjectDefinitions::~XFuzzProjectDefinitions()
{
    // Only the two per-input libraries are emptied here; the control and DSP libraries stay loaded
    // for the next input.
    auto& manager = XDefinitionLibraryManager::C_Singleton;
    manager.ioBoardLibrary.XcleanupLibraries();
    manager.pelmorDeviceLibrary.XcleanupLibraries();
}
