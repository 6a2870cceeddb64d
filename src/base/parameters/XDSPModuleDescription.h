#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The address of one DSP module instance inside a device: which device
    (physical id, perm id within the project), which module (perm id) and of
    which kind (definition name). Held by value by the processor and Halvercott
    parameter identifiers, which read and write the fields directly.

    Writes only attributes into an element its holder has opened and reads them
    from an element its holder has found. Written in the short form ("MN",
    "MID", "DEVICE_PHYSICAL_ID", "DEVICE_PERM_ID"); the long form of older
    project files ("MOD_DEF_NAME", "MOD_ID", "DEV_ID") is read as well.
*/
class XDSPModuleDescription
{
public:
    /** Writes "MN" always, then "MID", "DEVICE_PHYSICAL_ID" and
        "DEVICE_PERM_ID" each only when not 0; one write per attribute, numbers
        in unsigned decimal, the name escaped. False at the first failed write
        (or for a null stream); the attributes after it are not written. */
    bool XupdateDSPModuleDescriptionXMLAttribute (juce::OutputStream* stream) const;

    /** Reads the long form when "MOD_DEF_NAME" is present and not empty
        (device physical id 0 then), otherwise the short form. Absent numbers
        read 0, numbers are read as C atoi reads them and cut to the field's
        width. Never fails; a null element leaves the record unchanged. */
    void XloadDSPModuleDescriptionXMLAttribute (const juce::XmlElement* element);

    bool operator== (const XDSPModuleDescription& other) const noexcept;
    bool operator!= (const XDSPModuleDescription& other) const noexcept   { return ! operator== (other); }

    //==============================================================================
    unsigned long long devicePhysicalID = 0;
    unsigned short deviceProjectPermID = 0;
    unsigned short modulePermID = 0;
    juce::String moduleDefinitionName;

    //==============================================================================
    static const juce::String C_moduleNameTag;            ///< " MN=\""
    static const juce::String C_modulePermIDTag;          ///< " MID=\""
    static const juce::String C_devicePhysicalIDTag;      ///< " DEVICE_PHYSICAL_ID=\""
    static const juce::String C_deviceProjectPermIDTag;   ///< " DEVICE_PERM_ID=\""

    static const juce::String C_moduleNameAttribute;          ///< "MN"
    static const juce::String C_modulePermIDAttribute;        ///< "MID"
    static const juce::String C_devicePhysicalIDAttribute;    ///< "DEVICE_PHYSICAL_ID"
    static const juce::String C_deviceProjectPermIDAttribute; ///< "DEVICE_PERM_ID"
    static const juce::String C_legacyModuleNameAttribute;    ///< "MOD_DEF_NAME"
    static const juce::String C_legacyModulePermIDAttribute;  ///< "MOD_ID"
    static const juce::String C_legacyDevicePermIDAttribute;  ///< "DEV_ID"

};
