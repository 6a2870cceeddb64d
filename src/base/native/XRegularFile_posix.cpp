#include "XRegularFile.h"
#include "XResolvedFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    /** The path of an open file, as the system names it. */
    juce::File xopenedFile (int descriptor)
    {
        char link[64] = {};
        char target[4096] = {};
        std::snprintf (link, sizeof (link), "/proc/self/fd/%d", descriptor);
        const auto length = ::readlink (link, target, sizeof (target) - 1);

        if (length <= 0 || target[0] != '/')
            return {};

        return juce::File (juce::String::fromUTF8 (target, (int) length));
    }
}

XRegularFile::XResult XRegularFile::XreadWhole (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    XResult result;
    bytes.reset();

    if (file.getFullPathName().isEmpty())
    {
        result.refusal = XRefusal::missing;
        return result;
    }

    // O_NONBLOCK: a named pipe's open waits for a writer without it, and so
    // may a device's.
    const int descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

    if (descriptor < 0)
    {
        const int error = errno;
        result.refusal = error == ENOENT || error == ENOTDIR ? XRefusal::missing
                       : error == ELOOP                      ? XRefusal::linkLoop
                                                             : XRefusal::unreadable;

        // A socket cannot be opened at all: what lies at the path tells why,
        // and where it is.
        struct stat found {};

        if (result.refusal == XRefusal::unreadable && ::stat (file.getFullPathName().toRawUTF8(), &found) == 0)
        {
            result.opened = XresolveLinks (file);

            if (S_ISDIR (found.st_mode))
                result.refusal = XRefusal::folder;
            else if (! S_ISREG (found.st_mode))
                result.refusal = XRefusal::notRegular;
        }

        return result;
    }

    struct stat status {};

    if (::fstat (descriptor, &status) != 0)
    {
        ::close (descriptor);
        return result;
    }

    result.opened = xopenedFile (descriptor);
    result.size = S_ISREG (status.st_mode) ? (juce::int64) status.st_size : 0;

    if (S_ISDIR (status.st_mode))
        result.refusal = XRefusal::folder;
    else if (! S_ISREG (status.st_mode))
        result.refusal = XRefusal::notRegular;
    else if (result.size > maxBytes)
        result.refusal = XRefusal::tooLarge;
    else
        result.refusal = XRefusal::none;

    if (result.refusal != XRefusal::none)
    {
        ::close (descriptor);
        return result;
    }

    // A regular file never makes a read wait. One that changes while it is
    // read is taken as far as it reaches, and refused when it grew.
    bytes.setSize ((size_t) result.size);
    auto* data = static_cast<char*> (bytes.getData());
    juce::int64 done = 0;

    while (done < result.size)
    {
        const auto got = ::read (descriptor, data + done, (size_t) (result.size - done));

        if (got < 0 && errno == EINTR)
            continue;

        if (got <= 0)
        {
            result.refusal = got < 0 ? XRefusal::unreadable : XRefusal::none;
            break;
        }

        done += got;
    }

    char beyond = 0;

    if (result.refusal == XRefusal::none && ::read (descriptor, &beyond, 1) != 0)
        result.refusal = XRefusal::unreadable;

    ::close (descriptor);

    if (result.refusal != XRefusal::none)
        bytes.reset();
    else
        bytes.setSize ((size_t) done);

    return result;
}
