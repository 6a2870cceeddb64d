#pragma once

#include <model/devices/KavrelDeviceTypes.h>

#include <juce_core/juce_core.h>

class XControlBaseComponent;
class XControlValueConverter;
class XDSPKavrelParameterID;
class XDSPParameterID;
class XParameterDefinition;

//==============================================================================
/**
    The binding list of a control and what hangs on it: the parameter keys,
    the parameter cache of the primary binding (its definition for kinds 1
    and 5, the binding itself for kinds 2 to 4), adding and removing
    bindings, re-addressing them to devices, modules and offsets, and the
    fan-out of one maker binding to every listed device.

    Works on the control's binding fields (parameterIDs, parameterKeys, the
    caches, the fan-out lists) and resets its value cache through the value
    converter. Leaving proxies and module goes through the control's own
    (virtual) operations, so a widget with proxies of its own leaves those
    too. Message thread only.
*/
class XControlBindings
{
public:
    XControlBindings (XControlBaseComponent& control, XControlValueConverter& valueConverter) noexcept
        : owner (control), converter (valueConverter) {}

    //==============================================================================
    /** A new binding of the class that kind gives (1 maker DSP, 2 third
        party, 3 and 4 generic, 5 Halvercott); null for any other kind. */
    static XDSPParameterID* xcreateBindingOfKind (int kind);

    /** Copies the bindings (in the class of this control's kind) and the
        graph links into target, whose bindings go first; the first copy
        gives target its caches. False, after logging, when the kind has no
        binding class: the rest is not copied. */
    bool XcloneInto (XControlBindings& target) const;

    /** Empties the list, the keys and the binding caches. */
    void xclearBindings();

    /** Regenerates id's proxy key and appends it with its parameter key. */
    void xappendBinding (XDSPParameterID* id);

    void xrebuildParameterKeys();

    //==============================================================================
    XParameterDefinition* xobtainDSPParameterCache (XDSPParameterID* id);
    void XupdateDSPParameterCache();
    bool XaddDSPParameter (XDSPParameterID* id);
    bool XremoveDSPParameter (XDSPParameterID* id);
    void XclearAllDSPControlParameters();
    void XcreateInitialGenericControlParameter();
    void XcreateInitialLuaDriverControlParameter();

    //==============================================================================
    /** The project device a binding names, with the scheduler (65535) and
        controller (65534) placeholders resolved through the project; 0 when
        no device holds the role. */
    juce::uint16 xresolveRoleDevice (juce::uint16 projectDeviceID);

    void XupdateDSPParameterPhysicalDeviceID (const XDeviceIDMap& projectToPhysical, const XDeviceIDMap& allDevices,
                                              const XDeviceParameterMap& genericDevices, const XDeviceDSPTypeMap& deviceTypes);
    void XupdateKavrelDSPParameterDSPDeviceType (int dspType);
    void XsetDSPParameterDeviceProjectID (juce::uint16 id);
    void XsetDSPParameterModuleID (juce::uint16 id);
    void XsetAWDSPParameterOffset (int offset);
    void xexpandToAllDeviceDSPParameterList (XDSPKavrelParameterID* id);
    void xupdateLuaControlParameterMaxMinFromUI();

private:
    XControlBaseComponent& owner;
    XControlValueConverter& converter;

    JUCE_DECLARE_NON_COPYABLE (XControlBindings)
};
