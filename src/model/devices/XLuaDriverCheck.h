#pragma once

#include <base/core/XBaseObject.h>

#include <map>

class XDanteLuaDevice;
class XProjectContainer;

//==============================================================================
/**
    The Lua driver steps of opening a project, around the Lua-driven devices'
    own check (XDanteLuaDevice::XcheckAndValidateCustomLuaDriver).

    Opening runs XcheckProjectElement before the project is read, so a project
    whose drivers are missing is refused with the texts that name them; the
    application then re-checks the devices it read, re-maps those whose custom
    driver is installed here under another id (asking the user first) and
    calls XrepointBindings with what it moved.

    Message thread only.
*/
struct XLuaDriverCheck
{
    /** What the check of one device found. */
    struct Outcome
    {
        bool passed = false;
        int newID = 0;          ///< with remap: the installed custom driver to move to
        bool remap = false;
    };

    /** The device's own check (XDanteLuaDevice::XcheckAndValidateCustomLuaDriver);
        when it fails, the text that names the missing driver is appended to
        messages. */
    static Outcome XcheckDevice (XDanteLuaDevice& device, juce::String& messages);

    /** Checks the driver of every child of the PROJECT element whose DEF_ID
        lies in the Lua driver range, whatever its element name (the DEF_ID
        makes the device; saved, it is a DANTE_DEVICE): a device made for it
        (owner as its owner), read and checked, then deleted.
        Every such child is checked; the texts of the failed checks are
        appended to messages. False when any check failed. */
    static bool XcheckProjectElement (const juce::XmlElement& project, XBaseObject* owner, juce::String& messages);

    /** For every control on a panel page of a project device and every block
        of the control schematic whose first binding is a generic parameter of
        a renumbered device (key: the device's 16-bit project id), PROTOCOL
        becomes that device's new driver id. Other bindings are left alone. */
    static void XrepointBindings (XProjectContainer& project, const std::map<uint16_t, juce::uint32>& renumbered);

    XLuaDriverCheck() = delete;
};
