#include "XDiskSync.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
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

bool XonOneFileSystem (const juce::File& a, const juce::File& b)
{
    struct stat first {}, second {};
    return ::stat (a.getFullPathName().toRawUTF8(), &first) == 0 && ::stat (b.getFullPathName().toRawUTF8(), &second) == 0
        && first.st_dev == second.st_dev;
}
