// A project file (".pjxml") chosen by the user, and saved again.

#include "XFuzzTarget.h"

#include <model/container/XProjectContainer.h>

KAVREL_FUZZ_TARGET (ProjectFile)
{
    XFuzzScope scope;
    const auto file = XFuzzScope::writeDataFile ("Project.pjxml", data, size);

    XProjectContainer project;

    if (project.XloadProjectXML (file))
    {
        const auto copy = XFuzzScope::dataFolder().getChildFile ("Copy.pjxml");
        XfuzzCheck (project.XsaveProjectXML (copy), "saving the project failed");

        XProjectContainer reopened;
        XfuzzCheck (reopened.XloadProjectXML (copy), "a saved project does not open again");
        XfuzzCheck (reopened.name == project.name && reopened.projectID == project.projectID
                     && reopened.projectType == project.projectType && reopened.key == project.key,
                    "a saved project opens with other values");
    }

    return 0;
}
