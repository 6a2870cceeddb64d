// A project file (".pjxml") chosen by the user: its PROJECT element with the
// devices (701002 a Dante device, 701004 the user-defined device), presets,
// schedule and control-logic schematic with the shipped DSP modules and
// control-logic blocks, opened, saved, opened and saved again until the bytes
// settle.

#include "XFuzzProjectWorld.h"
#include "XFuzzTarget.h"

#include <model/container/XProjectContainer.h>

namespace
{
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
    static XFuzzProjectWorld world;
    XFuzzProjectDefinitions definitions;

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
