// A Lua driver file opened in the driver editor: a driver exchanged between
// users or taken from the driver cache, read by the driver container with its
// pages, saved again and read back.
//
// Input: the file.

#include "XFuzzTarget.h"

#include <model/container/XBaseContainer.h>
#include <model/lua/XLuaDriverContainer.h>

KAVREL_FUZZ_TARGET (LuaDriverContainerFile)
{
    XFuzzScope scope;
    XBaseContainer::XregisterClasses();

    const auto file = XFuzzScope::writeDataFile ("in.xml", data, size);
    XLuaDriverContainer driver;

    if (driver.XloadDriverXML (file.getFullPathName()))
    {
        // Whatever was read must save, and the saved file must read again
        // with the same pages.
        const auto saved = XFuzzScope::dataFolder().getChildFile ("saved.xml").getFullPathName();
        XfuzzCheck (driver.XsaveDriverXML (saved), "a driver that was read cannot be saved");

        XLuaDriverContainer reread;
        XfuzzCheck (reread.XloadDriverXML (saved), "a saved driver does not read back");
        XfuzzCheck (reread.children.size() == driver.children.size(), "a saved driver reads back with other pages");
        XfuzzCheck (reread.definition.XgetSignature() == driver.definition.XgetSignature(),
                    "a saved driver reads back with another signature");
    }

    return 0;
}
