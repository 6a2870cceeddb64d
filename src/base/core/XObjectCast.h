#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

//==============================================================================
/**
    dynamic_cast<Target*> (object), with the answer kept per class of object.

    The language's cast searches the whole class tree of the object for the
    target, and a module's tree (a dozen classes, most with several listener
    bases) made each cast cost about a thousand instructions; opening a large
    project cast each of its points and modules to its owner's kind several
    times. Where the target lies within an object, if anywhere, depends only
    on the object's class and on which of its parts object points at, so the
    first cast of each such pair is kept, per thread and per Target, and the
    next is two reads of the object's class table.

    @code
    auto* parent = XobjectCast<XComponent> (owner);
    @endcode

    Any thread; Source must be a polymorphic class.
*/
template <typename Target, typename Source>
Target* XobjectCast (Source* object) noexcept
{
    static_assert (std::is_polymorphic_v<Source>, "the class of the object must have a class table");

    if (object == nullptr)
        return nullptr;

    struct Kept
    {
        const std::type_info* type = nullptr;
        std::ptrdiff_t part = 0;        ///< where object lies in the whole object
        std::ptrdiff_t target = 0;      ///< where the target lies in it
        bool found = false;
    };

    constexpr std::size_t numKept = 32;
    thread_local std::array<Kept, numKept> kept {};

    const std::type_info* type = &typeid (*object);
    auto* whole = static_cast<char*> (dynamic_cast<void*> (const_cast<std::remove_cv_t<Source>*> (object)));
    const auto part = reinterpret_cast<const char*> (object) - whole;
    // Class records are aligned: their low bits tell nothing.
    const auto key = (reinterpret_cast<std::uintptr_t> (type) >> 4) ^ (std::uintptr_t) part;
    auto& slot = kept[(key ^ (key >> 5)) % numKept];

    if (slot.type == type && slot.part == part)
        return slot.found ? reinterpret_cast<Target*> (whole + slot.target) : nullptr;

    auto* cast = dynamic_cast<Target*> (object);
    slot = { type, part, cast != nullptr ? reinterpret_cast<const char*> (cast) - whole : 0, cast != nullptr };
    return cast;
}
