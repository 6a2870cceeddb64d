// A project file (".pjxml") chosen by the user: its PROJECT element with the
// devices (701002 a Dante device, 701004 the user-defined device), presets,
// schedule and control-logic schematic with the shipped control-logic blocks, opened, saved, opened and saved again
// until the bytes settle.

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
    const char* const projectFileBoards =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"600000\" NAME=\"CARD_CUSTOM_MASTER\"><IO/></DEFINITION>"
        "</LIBRARY></KAVREL>";

    const char* const projectFileDevices =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"701002\" NAME=\"GENERIC_DANTE\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" CONF_MAP=\"TRUE\"/>"
        "<DEFINITION ID=\"701004\" NAME=\"GENERIC_DEVICE\" MANUFACTURER=\"Unknown\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\"/>"
        "</LIBRARY></KAVREL>";

    /** The shipped control-logic blocks and the classes, made once per
        process: reading the block library for every input left the fuzzer a
        few dozen inputs a second. A project reads the blocks and never
        changes them. Emptied when the process ends. */
    struct ProjectFileWorld
    {
        ProjectFileWorld()
        {
            XBaseContainer::XregisterClasses();
            XProjectContainer::XregisterClasses();
            XIO::XregisterClasses();
            XCompilableIO::XregisterClasses();
            XSystemIO::XregisterClasses();
            XDeviceIOCard::XregisterClasses();
            XBaseDevice::XregisterClasses();

            int size = 0;
            const char* blocks = BinaryData::getNamedResource ("KavrelCTLComponentConf_xml", size);
            XfuzzCheck (blocks != nullptr
                            && XDefinitionLibraryManager::C_Singleton.ctlLibrary.XloadLibraryText (juce::String::fromUTF8 (blocks, size)),
                        "the control-logic blocks do not load");
        }

        ~ProjectFileWorld()  { XDefinitionLibraryManager::XcleanupLibraries(); }
    };

    /** The board and device fixtures, made afresh for each input: a project's
        devices may add to their libraries. */
    struct ProjectFileDefinitions
    {
        ProjectFileDefinitions()
        {
            auto& manager = XDefinitionLibraryManager::C_Singleton;
            manager.ioBoardLibrary.XcleanupLibraries();
            manager.pelmorDeviceLibrary.XcleanupLibraries();
            XfuzzCheck (manager.ioBoardLibrary.XloadLibraryText (projectFileBoards), "the board definitions do not load");
            XfuzzCheck (manager.pelmorDeviceLibrary.XloadLibraryText (projectFileDevices), "the device definitions do not load");
        }

        ~ProjectFileDefinitions()
        {
            auto& manager = XDefinitionLibraryManager::C_Singleton;
            manager.ioBoardLibrary.XcleanupLibraries();
            manager.pelmorDeviceLibrary.XcleanupLibraries();
        }
    };

    /** Opens file and saves it to target; false when it does not open or is
        refused (control logic that cannot be ordered is never saved, and no
        user is there to accept a warning). */
    bool openAndSave (const juce::File& file, const juce::File& target)
    {
        XProjectContainer project;

        if (! project.XloadProjectXML (file))
            return false;

        XfuzzCheck (! project.modified, "an opened project is marked modified");
        return project.XsaveProjectXML (target);
    }
}

KAVREL_FUZZ_TARGET (ProjectFile)
{
    XFuzzScope scope;
    static ProjectFileWorld world;
    ProjectFileDefinitions definitions;

    const auto file = XFuzzScope::writeDataFile ("Project.pjxml", data, size);
    const auto first = XFuzzScope::dataFolder().getChildFile ("First.pjxml");
    const auto second = XFuzzScope::dataFolder().getChildFile ("Second.pjxml");
    const auto third = XFuzzScope::dataFolder().getChildFile ("Third.pjxml");

    if (! openAndSave (file, first))
        return 0;

    XfuzzCheck (openAndSave (first, second), "a saved project does not open again");
    XfuzzCheck (openAndSave (second, third), "a saved project does not open again");
    XfuzzCheck (second.loadFileAsString() == third.loadFileAsString(), "a saved project does not settle");
    return 0;
}
