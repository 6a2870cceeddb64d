#include "XOwnerOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool XcreateOwnerOnlyFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || file.isDirectory())
        return false;

    file.getParentDirectory().createDirectory();
    ::unlink (file.getFullPathName().toRawUTF8());

    // O_EXCL: if something recreated the path between the unlink and here, we
    // refuse rather than inherit its permissions (or follow a planted link).
    const int fd = ::open (file.getFullPathName().toRawUTF8(),
                           O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                           S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;

    ::close (fd);
    return true;
}
