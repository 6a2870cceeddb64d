#include "XDiskSync.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int XsyncToDisk (const juce::File& fileOrFolder)
{
    if (fileOrFolder.getFullPathName().isEmpty())
        return ENOENT;

    // A descriptor opened for reading is enough: fsync writes out the
    // file's or folder's state, not what this descriptor wrote.
    const int descriptor = ::open (fileOrFolder.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);

    if (descriptor < 0)
        return errno;

    int result = 0;

    while (::fsync (descriptor) != 0)
    {
        if (errno != EINTR)
        {
            result = errno;
            break;
        }
    }

    ::close (descriptor);
    return result;
}
