#pragma once

#include <cstddef>

class XBaseObject;
class XDeviceID;
class XIOBoardDefinition;
class XPhysicalDevice;

//==============================================================================
/**
    The factory's extra argument: what a family of classes needs at
    construction beside its kind and its owner, kept with the type it was
    handed over as.

    Each family takes one kind of pointer: a view, twin or editor the model
    object it shows (XBaseObject), a proxy the identity it takes over
    (XDeviceID), a card its board (XIOBoardDefinition), a project device the
    physical device it stands for (XPhysicalDevice).

    A caller passes a pointer of any class derived from one of these and the
    compiler converts it to that base, moving the address where the base is
    not the first one of the class, so a constructor reads back exactly the
    object it was given. Asking for another kind than the one handed over
    gives null; a pointer of any other type does not compile.

    @code
    XBaseObject::XcreateObject (XSchematicContainer::C_editorObjectID, owner, schematic);   // an XSchematicContainer*
    auto* shown = extra.XgetObject();                                                       // the same object, as XBaseObject
    @endcode
*/
class XObjectExtra
{
public:
    XObjectExtra() noexcept = default;
    XObjectExtra (std::nullptr_t) noexcept {}
    XObjectExtra (XBaseObject* object) noexcept                : kind (Kind::object), pointer (object) {}
    XObjectExtra (XDeviceID* identity) noexcept                : kind (Kind::identity), pointer (identity) {}
    XObjectExtra (const XIOBoardDefinition* board) noexcept    : kind (Kind::board), pointer (board) {}

    /** A physical device is named, not converted: the proxies' devices are
        model objects too, and an object handed over must not turn into a
        physical device by overload. */
    static XObjectExtra XforPhysicalDevice (XPhysicalDevice* device) noexcept
    {
        XObjectExtra extra;
        extra.kind = Kind::physicalDevice;
        extra.pointer = device;
        return extra;
    }

    //==============================================================================
    /** The object handed over, or null when something else (or nothing) was. */
    XBaseObject* XgetObject() const noexcept                   { return as<XBaseObject> (Kind::object); }
    XDeviceID* XgetIdentity() const noexcept                   { return as<XDeviceID> (Kind::identity); }
    const XIOBoardDefinition* XgetBoard() const noexcept       { return as<const XIOBoardDefinition> (Kind::board); }
    XPhysicalDevice* XgetPhysicalDevice() const noexcept       { return as<XPhysicalDevice> (Kind::physicalDevice); }

    bool XisEmpty() const noexcept                             { return pointer == nullptr; }

    /** The address handed over, whatever its kind: for comparisons only. */
    const void* XgetAddress() const noexcept                   { return pointer; }

private:
    enum class Kind { none, object, identity, board, physicalDevice };

    // The address was stored from a pointer of exactly this type, so the cast
    // back is exact.
    template <class T>
    T* as (Kind wanted) const noexcept
    {
        return kind == wanted ? static_cast<T*> (const_cast<void*> (pointer)) : nullptr;
    }

    Kind kind = Kind::none;
    const void* pointer = nullptr;
};
