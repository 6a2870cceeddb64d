// The frame of every XML file the program saves, read to tell what a file
// holds (project, library, Lua driver...) before it is opened.

#include "XFuzzTarget.h"

#include <base/settings/XXMLUtility.h>

KAVREL_FUZZ_TARGET (XmlFrameHeader)
{
    XFuzzScope scope;
    auto file = XFuzzScope::writeDataFile ("Unknown.xml", data, size);

    juce::String application, version;
    KavrelOemID edition = OEM_KAVREL;
    XXMLUtility::XretrieverKavrelXMLType (file, application, version, edition);

    // The edition indexes every edition table.
    XfuzzCheck ((int) edition >= 0 && (int) edition < XOEM_COUNT, "a file's header gave an edition outside the tables");
    return 0;
}
