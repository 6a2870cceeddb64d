#pragma once

#include <cstddef>
#include <typeinfo>

//==============================================================================
/**
    What a drag or a tree leaf carries: a pointer kept with the type it was
    stored as (a definition, a preset, a page, the shared list of dragged
    views). Not owned.

    It reads back only as that type: asking for another gives null, so an
    object is never read through a class it was not stored as (the address of
    a base that is not an object's first one is not the object's own).

    @code
    leaf->payload = preset;                                   // an XProjectPreset*
    auto* dropped = data->payload.Xget<XProjectPreset>();     // the same preset
    auto* wrong = data->payload.Xget<XBaseObject>();          // null
    @endcode
*/
class XDragPayload
{
public:
    XDragPayload() noexcept = default;
    XDragPayload (std::nullptr_t) noexcept {}

    template <class T>
    XDragPayload (T* object) noexcept : pointer (object), type (object != nullptr ? &typeid (T) : nullptr) {}

    /** The object when it was stored as a T, else null. */
    template <class T>
    T* Xget() const noexcept
    {
        return type != nullptr && *type == typeid (T) ? static_cast<T*> (const_cast<void*> (pointer)) : nullptr;
    }

    bool operator== (std::nullptr_t) const noexcept   { return pointer == nullptr; }
    bool operator!= (std::nullptr_t) const noexcept   { return pointer != nullptr; }

private:
    const void* pointer = nullptr;
    const std::type_info* type = nullptr;
};
