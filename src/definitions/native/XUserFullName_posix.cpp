#include "XUserFullName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

juce::String XgetUserFullName()
{
    // getpwuid_r keeps us clear of the static buffer getpwuid shares with any
    // other thread that asks the user database at the same time.
    long bufferSize = sysconf (_SC_GETPW_R_SIZE_MAX);
    if (bufferSize <= 0)
        bufferSize = 16384;

    std::vector<char> buffer ((size_t) bufferSize);
    struct passwd entry {};
    struct passwd* found = nullptr;

    if (getpwuid_r (getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};

    if (found->pw_gecos != nullptr)
    {
        auto fullName = juce::String::fromUTF8 (found->pw_gecos).upToFirstOccurrenceOf (",", false, false).trim();
        if (fullName.isNotEmpty())
            return fullName;
    }

    return found->pw_name != nullptr ? juce::String::fromUTF8 (found->pw_name) : juce::String();
}
