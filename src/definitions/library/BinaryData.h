#pragma once

#include <cstdint>

//==============================================================================
/**
    The files built into the program: definition libraries, templates, images,
    web files and netlists, each found by its resource name.

    A resource name is the source file's name with every '-' and '.' turned
    into '_', case kept ("Settings.xml" is "Settings_xml"); a file name met at
    run time is turned into one with XUtility::XconvertFileNameToResourceName.

    The store is generated at build time from resources/embedded (see
    tools/embed). It is constant, keeps no state and allocates nothing, so any
    thread may call it.
*/
namespace BinaryData
{
    /** The bytes of the resource called resourceNameUTF8, or null.

        On a hit dataSizeInBytes receives the resource's length and the result
        points at its first byte; one zero byte follows the last one (not
        counted), so a text resource can be read as a zero-terminated UTF-8
        string. The bytes live as long as the program; never free or change them.

        A null or empty name, or a name of no resource, gives null and a length
        of 0. dataSizeInBytes is written on every call. Names are case-sensitive.
    */
    const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);

    /** The key the store files a resource under: h = 31 * h + byte over the
        name up to its terminating zero, each byte taken as a signed 8-bit
        number, modulo 2^32, read as a signed 32-bit value. Shared by the store
        and its generator (tools/embed), which refuses two names of one hash.
        A null name gives 0. */
    constexpr std::int32_t getResourceNameHash (const char* resourceNameUTF8) noexcept
    {
        std::uint32_t h = 0;

        if (resourceNameUTF8 != nullptr)
            for (auto* p = resourceNameUTF8; *p != 0; ++p)
                h = 31u * h + (std::uint32_t) (std::int32_t) (signed char) *p;

        return (std::int32_t) h;
    }
}
