#include "XEmptyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool XcreateEmptyFile (const juce::File& file, bool ownerOnly)
{
    if (file.getFullPathName().isEmpty() || file.isDirectory())
        return false;

    file.getParentDirectory().createDirectory();
    ::unlink (file.getFullPathName().toRawUTF8());

    // O_EXCL: if something recreated the path between the unlink and here, we
    // refuse rather than inherit its permissions (or follow a planted link).
    const mode_t mode = ownerOnly ? (S_IRUSR | S_IWUSR) : (S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    const int fd = ::open (file.getFullPathName().toRawUTF8(),
                           O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0)
        return false;

    ::close (fd);
    return true;
}
