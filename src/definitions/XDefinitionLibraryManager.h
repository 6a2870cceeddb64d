#pragma once

#include "XObjectDefinitionLibrary.h"

class XDeviceModelDefinition;

//==============================================================================
/**
    The lookups across the definition libraries.

    The manager knows its 19 libraries by slot; whoever builds them (start-up)
    registers each instance in its slot with XsetLibrary and clears the slots
    before the libraries go. The manager does not own them. Lookups skip empty
    slots.

    Message thread at start-up for registration; lookups read without locks.
*/
class XDefinitionLibraryManager
{
public:
    /** The library instances, in the manager's declaration order. */
    enum XLibrarySlot : int
    {
        XLIB_IO = 0,
        XLIB_LINK,
        XLIB_DEVICE_MODEL,
        XLIB_DEVICE_PROCESSOR,
        XLIB_IO_BOARD,
        XLIB_CONTROL,
        XLIB_CONTAINER,
        XLIB_EDITOR,
        XLIB_MINI_PANEL,
        XLIB_AW_DSP,
        XLIB_DSP,
        XLIB_CTL,
        XLIB_SYSTEM_COMPONENT,
        XLIB_OSTREVIN_DEVICE,
        XLIB_PELMOR_DEVICE,
        XLIB_CONTROL_SECOND,
        XLIB_CONTROL_THIRD,
        XLIB_GENERIC_PROTOCOL,
        XLIB_LUA_DEVICE_DRIVER,
        XLIB_NUM_SLOTS
    };

    /** Puts library (not owned; null empties the slot) into slot. */
    static void XsetLibrary (XLibrarySlot slot, XObjectDefinitionLibrary* library) noexcept;

    /** The library in slot, or null. */
    static XObjectDefinitionLibrary* XgetLibrary (XLibrarySlot slot) noexcept;

    /** Empties every slot. */
    static void XclearLibraries() noexcept;

    /** First definition of that name in the order DSP, Pelmor device, Ostrevin
        device, system component, control, control (second), control (third),
        container, IO, link, editor, mini panel, device model, device processor,
        AW-DSP, CTL, IO board, generic protocol (Lua drivers are not searched);
        null with a WARNING line when none holds it. */
    static XObjectDefinition* XgetDefinition (const juce::String& name);

    /** First definition with that id in the same order, except CTL before AW-DSP;
        null with an ERROR line when none holds it. */
    static XObjectDefinition* XgetDefinition (juce::uint32 id);

    /** The device model held under bootID in the registered device model
        library's boot-id index, or null; logs nothing. */
    static XDeviceModelDefinition* XgetDeviceModelDefinition (juce::uint16 bootID);
};
