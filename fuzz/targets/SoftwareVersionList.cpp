// The software version list the version checker downloads at every start
// ("KavrelDesignerVersion.xml"): the versions it announces decide which other
// lists are fetched and whether the user is told of new software.

#include "XFuzzTarget.h"

#include <app/downloads/XVersionChecker.h>

KAVREL_FUZZ_TARGET (SoftwareVersionList)
{
    XFuzzScope scope;
    const juce::MemoryBlock body (data, size);

    XVersionChecker::XhasClosingTag (body, "PELMOR_CONSOLE_VERSION", false);

    XVersionAnnouncement announcement;

    if (XVersionChecker::XreadVersionList (body, announcement))
    {
        XVersionChecker::XisNewerVersion (announcement.softwareVersion, "4.9.0.1");
        XVersionChecker::XisNewerVersion ("4.9.0.1", announcement.softwareVersion);
        XVersionChecker::XisNewerVersion (announcement.helpVersion, announcement.softwareVersion);
        XVersionChecker::XisNewerVersion (announcement.firmwareListVersion, announcement.templateListVersion);
    }

    return 0;
}
