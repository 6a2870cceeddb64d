#pragma once

#include <model/devices/XDSPBaseDevice.h>
#include <model/devices/XOstrevinDevice.h>

#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <base/images/XDSPKavrelNetlist.h>
#include <base/images/XDSPKavrelPreset.h>
#include <base/images/XDSPKavrelSchematic.h>
#include <base/parameters/XUniqueName.h>

struct XModuleValue;
class XProjectContainer;
class XSchematicContainer;

//==============================================================================
/**
    A DSP processor of the second family: a device block whose one child is
    its DSP schematic (SCHEMATIC), saved as OSTREVIN_DEVICE.

    A compile turns the schematic into the family's four images (netlist,
    preset, design, third-party table) and compares them with what the bound
    box reports; the push hands them to the box's proxy in one load command.
    The images live only from a compile to the next push.

    The two generic routines are shared with the console device, which builds
    its images the same way.

    Message thread only.
*/
class XOstrevinDSPDevice : public XOstrevinDevice,
                           public XDSPBaseDevice
{
public:
    /** device may be null (offline). Block 250 by 120. */
    explicit XOstrevinDSPDevice (XPhysicalDevice* device);
    ~XOstrevinDSPDevice() override;

    //==============================================================================
    /** @name Object and file (XOstrevinDSPDevice.cpp) */
    /** @{ */
    /** The family's reading (attributes, SCHEMATIC, points, master card),
        the binding for a positive stored id, the physical IO update and the
        third-party count and names rebuilt. False when the family's reading
        fails. */
    bool XloadXML (juce::XmlElement* element) override;

    /** "\n<OSTREVIN_DEVICE", the family's attributes, the schematic, the
        points and the master card, "\n</OSTREVIN_DEVICE>". False at the
        first failed write. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** Validates every schematic child; false at the first that fails. */
    bool XvalidateDeviceForSave (KavrelResultStatus& status, juce::String& message) override;

    /** Reads the module values from the bound box into every schematic when
        it is a processor of this family and online. Always true. */
    bool XretreveDataFromPhysicalDevice (KavrelResultStatus& status, juce::String& message) override;

    /** The schematic editor (220001) of the first child; panel type 0. False,
        logged, when the first child is no schematic. */
    bool XcreateObjectEditor (XBaseObject* owner, KavrelEditingPanelType& panelType,
                              juce::Array<XBaseObject*>& editors) override;
    /** The schematic editor of child, a schematic child of this device; null,
        logged, otherwise. */
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;

    bool XisDSPDevice() override                                    { return true; }

    /** Sets the label of the device point with the point's number (by kind
        with byKind) in the list of its direction; a blank label is stored
        empty, other labels keep their blanks. False for no such point. */
    bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* point, XComponent* requester,
                                                   bool byKind, juce::String& label) override;

    /** Carries the label to the schematic's IO module point of the same
        number among the device points of its kind and direction. True. */
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* point,
                                                                 XComponent* requester, juce::String& label) override;

    /** The module requests go to the owner with this device's component id;
        false (0) without an owning component. */
    bool XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short deviceID, juce::String& name) override;
    int XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short deviceID) override;
    bool XpropagateParentSet3rdPartyControlConfigRequest (int key, unsigned short deviceID,
                                                         unsigned short moduleID, juce::String& name) override;
    bool XpropagateParentRemove3rdPartyControlConfigRequest (int key, unsigned short deviceID,
                                                            unsigned short moduleID) override;
    /** @} */

    //==============================================================================
    /** @name The design (XOstrevinDSPDeviceDesign.cpp) */
    /** @{ */
    /** The schematic of the definition's CHILD template, added, with the
        physical IO update; null, logged, when it cannot be made. */
    XBaseObject* XcreateDefaultChild() override;

    /** Keeps every schematic in line with the definition: hardware panel
        name, channel counts and limits of the fixed modules, DSP type and core
        count, available physical IO (only for DSP type 0), then the
        processor's resources. Nothing without a Pelmor device definition. */
    void xupdateSchematicPhysicalIO();

    /** Replaces the design by the schematic in source. Refused (message 140
        without a definition, 260 when it does not read, 261 for another DSP
        type) with the old design kept. The message is replaced. */
    bool XimportSchematic (const juce::File& source, juce::String& message);

    /** The first schematic written as a design file; false without one. */
    bool XexportSchematic (const juce::File& target);

    /** The first child when it is a schematic, else null. */
    XSchematicContainer* XgetFirstSchematic() const;

    juce::String XgetDSPModuleName (juce::uint16 module) override;
    juce::String XgetDSPModuleParamName (juce::uint16 module, juce::uint8 parameter) override;
    void XgetDSPModuleParameterRange (juce::uint16 module, juce::uint8 parameter, double& maximum, double& minimum,
                                      int& rawMaximum, int& rawMinimum, juce::String& unit) override;
    bool XhasPresetDefined (juce::uint16 preset) override;
    bool Xhas3rdPartyConfigDefined();
    bool XsetCurrentValueToPreset (juce::uint16 preset);
    bool XcopyPresetValues (juce::uint16 source, juce::uint16 destination);
    bool XremovePresetValues (juce::uint16 preset);
    void XfillDevicePresetList (juce::Array<XModuleValue*>& values, juce::uint16 preset);

    bool Xcheck3rdPartyControlConfigName (juce::String& name) override;
    int Xget3rdPartyControlConfigCount() override                   { return (int) thirdPartyConfigCount; }
    bool Xset3rdPartyControlConfig (int key, juce::uint16 module, juce::String& name) override;
    bool Xremove3rdPartyControlConfig (int key, juce::uint16 module) override;
    void XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list) override;
    /** Adds every schematic's number of configurations to count (not reset). */
    void Xcheck3rdPartyControlConfigCount (unsigned int& count);
    /** Empties the name set, then every schematic adds its names. */
    void Xregenerate3rdPartyControlNameChecker();
    /** @} */

    //==============================================================================
    /** @name Compile and push (XOstrevinDSPDeviceCompile.cpp) */
    /** @{ */
    /** Unbound or bound to another kind of box: true, not selected, status 1.
        Otherwise builds the four images (presets 0 to 69 from the project),
        runs XgenericCompileDSPDevice and, with the box online, compares
        netlist, design and preset 0-69 hashes with the box's: modified 1 when
        all match, 2 at the first difference. False (status 2) without a
        project or preset container; a failed generic compile releases the
        images. */
    bool XcompileDevice (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                         XDeviceDSPTypeMap& dspTypes, bool& selected, juce::String& targetName,
                         bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                         juce::String& message, KavrelResultStatus& status) override;

    /** The generic push, the images released whatever its result, then the
        family's Dante part when it succeeded. Unbound: the not-mapped line. */
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                       bool skipDante, juce::String& message) override;

    /** Online: command 21 with preset to the bound box's processor proxy
        (true and nothing sent for another kind of box or none; false for a
        box without that proxy). Offline: every schematic applies it; true. */
    bool XactivateDevicePreset (bool online, juce::uint16 preset);

    /** Validates the first schematic among children against physicalDevice,
        compiles it into netlist, preset and thirdPartyConfig, and fills
        schematic with the design saved as XML (through the temporary file
        "<box id>temp_Schematic.xml" in the data folder, gone afterwards) and
        its MD5. physicalDevice must be a processor of this family. False with
        the reason appended to message (rebuilt around the validation text
        for unsupported modules); status 2 for a design that cannot be saved
        or read back or is missing. */
    static bool XgenericCompileDSPDevice (XBaseDevice* device, juce::Array<XBaseObject*>& children,
                                          const juce::String& deviceName, XPhysicalDevice* physicalDevice,
                                          XDSPKavrelNetlist* netlist, XDSPKavrelPreset* preset,
                                          XDSPKavrelSchematic* schematic,
                                          XDSPKavrel3rdPartyControlConfig* thirdPartyConfig,
                                          KavrelResultStatus& status, juce::String& message);

    /** Hands the four images and the name to the box's processor proxy as
        command 13 (14 with forceLoad) on a pool thread, the box and proxy at
        ready status 3 before it is queued. The box is appended to devices
        once the images and the design are there, before its proxy is
        checked. False with the reason appended to message. */
    static bool XgenericPushProjectToPhysicalDevice (const juce::String& deviceName, juce::Array<XBaseObject*>& children,
                                                     XPhysicalDevice* physicalDevice, XDSPKavrelNetlist* netlist,
                                                     XDSPKavrelPreset* preset, XDSPKavrelSchematic* schematic,
                                                     XDSPKavrel3rdPartyControlConfig* thirdPartyConfig,
                                                     juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                                     juce::String& message);

    /** The compile of the family's four images for a device bound to box
        with id: netlist (one core), preset image with the project's named
        presets 0 to 69, design image with the project's power-on preset and
        third-party table, then XgenericCompileDSPDevice; a failed compile
        releases the four. With the box online, targetOnline becomes true and
        modified 1 when netlist, design and the 70 preset hashes all match
        what the box reports, 2 otherwise; offline both stay as they were.
        project must hold a preset container. Shared with the console device. */
    static bool XcompileProcessorImages (XBaseDevice* device, juce::Array<XBaseObject*>& children,
                                         const juce::String& deviceName, XPhysicalDevice& box, juce::int64 id,
                                         XProjectContainer& project, XDSPKavrelNetlist::Ptr& netlist,
                                         XDSPKavrelPreset::Ptr& preset, XDSPKavrelSchematic::Ptr& schematic,
                                         XDSPKavrel3rdPartyControlConfig::Ptr& thirdPartyConfig, bool& targetOnline,
                                         KavrelDSPNetlistModifiedType& modifiedType, KavrelResultStatus& status,
                                         juce::String& message);

    /** Every schematic among children reads its modules' current values from
        box when box is an online processor of the family. Shared with the
        console device. */
    static void XreadCurrentValues (juce::Array<XBaseObject*>& children, XPhysicalDevice* box, juce::int64 id);

    /** The box's proxy reports online, or the box itself without a proxy. */
    static bool XisPhysicalDeviceOnline (const XPhysicalDevice& device);

    /** Drops the four images. */
    void XreleaseImages();
    /** @} */

    //==============================================================================
    XDSPKavrelNetlist::Ptr netlistImage;
    XDSPKavrelPreset::Ptr presetImage;
    XDSPKavrelSchematic::Ptr schematicImage;
    XDSPKavrel3rdPartyControlConfig::Ptr thirdPartyImage;
    XUniqueName thirdPartyNames;                    ///< configuration names across the schematics
    unsigned int thirdPartyConfigCount = 0;

    static constexpr int C_blockWidth = 250, C_blockHeight = 120;
    static constexpr int C_numDevicePresets = 70;   ///< presets the family's preset image holds
    static const juce::String C_allowedXMLNode[1];  ///< "SCHEMATIC"
    static const juce::String C_elementName;        ///< "OSTREVIN_DEVICE"
    static const juce::String C_temporaryDesignName;    ///< "temp_Schematic.xml"

private:
    JUCE_DECLARE_NON_COPYABLE (XOstrevinDSPDevice)
};
