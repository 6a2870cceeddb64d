#pragma once

#include "XPelmorControlDevice.h"

#include <model/devices/XDSPBaseDevice.h>
#include <model/devices/XOstrevinDevice.h>

#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <base/images/XDSPKavrelNetlist.h>
#include <base/images/XDSPKavrelPreset.h>
#include <base/images/XDSPKavrelSchematic.h>
#include <base/parameters/XUniqueName.h>

class XCANControllerContainer;
struct XModuleValue;
class XPelmorDeviceDefinition;
class XSchematicContainer;

//==============================================================================
/**
    A DSP processor of the Pelmor family: a device block with ports and
    option-card slots whose design is one DSP schematic (SCHEMATIC).

    On top of the family's device it carries:
    - three project roles: web server, scheduler and controller. At most one
      processor of a project holds the scheduler role and at most one the
      controller role; switching one on where another device holds it asks
      the user (through XComponentPrompt) and moves it.
    - an optional built-in control device and the list of associated control
      devices (the project's touch panels that belong to this processor, by
      component id; 65535 stands for the built-in one), saved as GLIVEN_ID.
    - a CAN-bus controller container when the model has a CAN bus.

    The option cards in the device's slots appear as card modules in the
    schematic (slots 1 to 24; Dante 31, preset trigger 32, network logic 33,
    network control 34).

    Its design file is XPelmorDesignFile's, the netlist parts only the
    project knows at push time XPelmorNetlistCompletion's, and the walks over
    its schematics XDeviceSchematics'.

    @code
    <PELMOR_DSP_DEVICE DEF_ID="701001" ... SCHEDULE_OPTION="TRUE" GLIVEN_ID="3 7">
    <SCHEMATIC ...>...</SCHEMATIC> ...points...
    <PELMOR_CONTROL_DEVICE ...>...</PELMOR_CONTROL_DEVICE>
    <CAN_CONTROLLER ...>...</CAN_CONTROLLER>
    </PELMOR_DSP_DEVICE>
    @endcode

    Message thread only.
*/
class XPelmorDSPDevice : public XOstrevinDevice,
                         public XDSPBaseDevice
{
public:
    /** device may be null (offline). */
    explicit XPelmorDSPDevice (XPhysicalDevice* device);
    ~XPelmorDSPDevice() override;

    //==============================================================================
    /** @name Object and file (XPelmorDSPDevice.cpp) */
    /** @{ */
    /** Roles cleared, new, no associations, no built-in control device; the
        family's initialisation; a new CAN controller for a CAN model. */
    void XobjectInitialize() override;

    /** The family's clone, then the roles, a copy of the built-in control
        device and of the CAN controller; the project's processors rebuild
        their association lists. The association ids are not copied. */
    void XobjectClone (XBaseObject* target, bool deep) override;

    /** The base's copy of the children, then the built-in control device's
        contents into the target's. */
    void XcontainerClone (XBaseContainer* target) override;

    /** The family's reading, the binding, the first PELMOR_CONTROL_DEVICE
        child, the default association and the CAN controller. False at the
        first part that cannot be read. */
    bool XloadXML (juce::XmlElement* element) override;

    /** The family's attributes, the three roles (only "TRUE" is true) and
        GLIVEN_ID; the device is no longer new. True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The element: attributes, schematic, points, master card, built-in
        control device, CAN controller. False at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** The family's attributes, then WEB_OPTION, SCHEDULE_OPTION and
        CONTROLLER_OPTION when held, and GLIVEN_ID without 65535 when that
        leaves any id. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The family's rows, then 166 (scheduler) and 167 (controller) for a
        model able to hold the role. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The card rows; then 166 and 167 switch a role (see XsetRoleFromSheet). */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    /** The family's drawing, then a grey box per role held: "Project
        Controller" 29 units below the block, "Project Scheduler" below it (46)
        or in its place. */
    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    /** Validates every schematic child; false at the first that fails. */
    bool XvalidateDeviceForSave (KavrelResultStatus& status, juce::String& message) override;

    /** The schematic editor of the first child; panel type 0. False, logged,
        when the first child is no schematic. */
    bool XcreateObjectEditor (XBaseObject* owner, KavrelEditingPanelType& panelType,
                              juce::Array<XBaseObject*>& editors) override;
    XBaseObject* XcreateObjectEditorForChild (XBaseObject* owner, XBaseObject* child) override;
    /** @} */

    //==============================================================================
    /** @name Roles (XPelmorDSPDevice.cpp) */
    /** @{ */
    bool XisDSPDevice() override                                    { return true; }
    bool XisPelmorDSPDevice() override                              { return true; }
    bool XisNewDevice() override                                    { return newlyCreated; }
    bool XgetProjectRole (KavrelProjectOptionComponent role) override;
    void XsetProjectRole (KavrelProjectOptionComponent role, bool held) override;
    bool XisProjectRoleSupported (KavrelProjectOptionComponent role) override;

    /** Switches role to held as the property sheet asks: no change answers
        false; switching the scheduler on is refused (warning 286) beside a
        site manager; where another processor holds the role the user is asked
        (282 scheduler, 283 controller) and No changes nothing. On Yes every
        holder loses the role and this device takes it. Needs the project. */
    bool XsetRoleFromSheet (KavrelProjectOptionComponent role, bool held);
    /** @} */

    //==============================================================================
    /** @name Points and propagation (XPelmorDSPDevice.cpp) */
    /** @{ */
    /** Sets the label of the device point of an IO point's number (by kind
        with byKind); a blank label is stored empty. False for no such point. */
    bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* point, XComponent* requester,
                                                   bool byKind, juce::String& label) override;

    /** Carries the label to the schematic's physical IO card module. True. */
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* point,
                                                                 XComponent* requester, juce::String& label) override;

    /** The family's propagation, then the built-in control device. True. */
    bool XpropagateChildModifiedState (bool modified) override;

    bool XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short deviceID, juce::String& name) override;
    int XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short deviceID) override;
    bool XpropagateParentSet3rdPartyControlConfigRequest (int key, unsigned short deviceID,
                                                         unsigned short moduleID, juce::String& name) override;
    bool XpropagateParentRemove3rdPartyControlConfigRequest (int key, unsigned short deviceID,
                                                            unsigned short moduleID) override;
    /** @} */

    //==============================================================================
    /** @name Cards, default schematic and associated control devices (XPelmorDSPDeviceCards.cpp) */
    /** @{ */
    /** The schematic of the definition's CHILD template, added, with the
        definition's physical IO, a built-in Dante card clamped to its board,
        the network cards and the preset-trigger card; null, logged, when
        the schematic cannot be made. */
    XBaseObject* XcreateDefaultChild() override;

    /** A schematic (made by the factory, owned by owner) read from the
        embedded template the definition's CHILD names; null when there is no
        such definition, template or schematic class. Logs nothing. */
    static std::unique_ptr<XSchematicContainer> XmakeDefinitionSchematic (XBaseObject& owner,
                                                                         const XPelmorDeviceDefinition* device);

    /** The definition's physical IO and processor resources into every
        schematic child. */
    void xupdateSchematicPhysicalIO();

    bool xconstructCardPoints (XDeviceIOCard& card, juce::uint32 requested, int cardSlot,
                               KavrelIOCardAvailableType cardKind, KavrelIOType pointKind,
                               KavrelIOBehavior direction, juce::Array<XIO*>& existing,
                               juce::Array<XIO*>& newList, int& reusePosition, int& newCount) override;

    /** The first schematic child's sampling rate; 48 kHz (0) without one. */
    KavrelDSPSamplingRate XgetComponentSamplingRate() override;
    KavrelDSPSamplingRate XgetSchematicSamplingRate()               { return XgetComponentSamplingRate(); }

    /** The first child when it is a schematic, else null. */
    XSchematicContainer* XgetFirstSchematic() const;

    void XaddAssociatedControlDevice (XBaseDevice* controlDevice);
    void XremoveAssoicatedControlDevice (XBaseDevice* controlDevice) override;
    juce::Array<XBaseDevice*> XgetAssociatedControlDeviceList() const   { return associatedDevices; }
    juce::Array<juce::uint16> XgetAssociatedControlDeviceIDList() const { return associatedIDs; }

    /** Resolves every id through the parent (65535: the built-in control
        device); an id no device holds gives null. Nothing without a parent. */
    void XreGenerateAssociatedControlDeviceObject() override;

    /** Puts 65535 first when there is a built-in control device and the list
        lacks it; drops the first 65535 when there is none. */
    void xaddDefaultControlDeviceToAssociateList();
    /** @} */

    //==============================================================================
    /** @name The design as a whole (XPelmorDSPDeviceDesign.cpp) */
    /** @{ */
    juce::String XgetDSPModuleName (juce::uint16 module) override;
    juce::String XgetDSPModuleParamName (juce::uint16 module, juce::uint8 parameter) override;
    void XgetDSPModuleParameterRange (juce::uint16 module, juce::uint8 parameter, double& maximum, double& minimum,
                                      int& rawMaximum, int& rawMinimum, juce::String& unit) override;
    bool XhasPresetDefined (juce::uint16 preset) override;
    bool Xcheck3rdPartyControlConfigName (juce::String& name) override;
    int Xget3rdPartyControlConfigCount() override                   { return (int) thirdPartyConfigCount; }
    bool Xset3rdPartyControlConfig (int key, juce::uint16 module, juce::String& name) override;
    bool Xremove3rdPartyControlConfig (int key, juce::uint16 module) override;
    void XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list) override;

    /** Adds every schematic's number of configurations to count. */
    void Xcheck3rdPartyControlConfigCount (unsigned int& count);

    /** Empties the name checker, then every schematic adds its configuration names. */
    void Xregenerate3rdPartyControlNameChecker();

    /** Recounts the configurations of every schematic and rebuilds the name checker. */
    void XrecountThirdPartyConfigurations();

    /** True when any schematic has a third-party configuration. */
    bool Xhas3rdPartyConfigDefined();

    /** Offline: every schematic applies preset to its modules; true. Online
        the recall is the box's: command 21 to the proxy of a bound processor
        of the family (false when its proxy is of another kind), the answer
        the command's; true when bound to no such processor. */
    bool XactivateDevicePreset (bool online, juce::uint16 preset);

    /** Every schematic copies its modules' current values into preset;
        false at the first that fails. */
    bool XsetCurrentValueToPreset (juce::uint16 preset);

    /** Every schematic copies preset source into destination; false at the
        first that fails. */
    bool XcopyPresetValues (juce::uint16 source, juce::uint16 destination);

    /** Every schematic removes preset; true. */
    bool XremovePresetValues (juce::uint16 preset);

    /** Every schematic appends its values of preset, labelled with the
        device's name; values is not emptied. */
    void XfillDevicePresetList (juce::Array<XModuleValue*>& values, juce::uint16 preset);
    /** @} */

    //==============================================================================
    /** @name Design file (written and read by XPelmorDesignFile) */
    /** @{ */
    /** Writes the design file (header type 1, the first schematic without its
        option-card modules, the built-in control device, footer) to target
        through a temporary file. False, logged, without a schematic or when
        a write or the replacement fails; the device is unchanged. */
    bool XexportSchematic (const juce::File& target);

    /** Replaces the design by the one in source: the schematic (refused with
        message row 261 for another DSP type, 260 when it does not read, 140
        without a definition; the device then keeps its design), the device's
        own option, Dante, network and trigger cards put back, the design
        converted to the device's sampling rate, and the built-in control
        device taken from the file (none when it holds none). */
    bool XimportSchematic (const juce::File& source, juce::String& message);

    /** Makes a control device of kind, reads it from element and, when that
        succeeds, makes it the built-in one with its pages pointed at this
        device. False (nothing kept) when it cannot be made or read. */
    bool xadoptControlDevice (KavrelObjectID kind, juce::XmlElement& element);
    /** @} */

    //==============================================================================
    /** @name Compile (XPelmorDSPDeviceCompile.cpp) */
    /** @{ */
    /** The netlist's card block, for a Pelmor netlist of a model with
        configurable or hard-coded cards: the hard-coded list (a list of more
        than 24 leaves the block cleared), or per slot up to IOCARD_MAX the
        card's object id, 9999999 for an empty slot. */
    void xgenerateDeviceCardConfigInfo (XDSPKavrelNetlist* netlist);

    /** Builds the four images for the bound processor (only the second map is
        read: its values make up the project group) and compares them with
        what the box reports when it is online: modified 4 for another rate,
        2 for any other difference, 1 when it holds this design. An unbound
        device compiles nothing (status 1, true). The images stay until the
        push; a failed compile releases them. */
    bool XcompileDevice (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                         XDeviceDSPTypeMap& dspTypes, bool& selected, juce::String& targetName,
                         bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                         juce::String& message, KavrelResultStatus& status) override;

    /** Compiles the first schematic of children into the images, reads its
        saved form into the schematic image (hash: MD5 of that file) and, with
        associated devices, writes the touch-panel file whose MD5 becomes
        panelHash (empty without associations). */
    static bool XgenericCompileDSPDevice (XBaseDevice* device, juce::Array<XBaseObject*>& children,
                                          const juce::String& name, XPhysicalDevice* physicalDevice,
                                          XDSPKavrelNetlist* netlist, XDSPKavrelPreset* preset,
                                          XDSPKavrelSchematic* schematic,
                                          XDSPKavrel3rdPartyControlConfig* thirdPartyConfig,
                                          const juce::Array<XBaseDevice*>& associated, juce::String& panelHash,
                                          KavrelResultStatus& status, juce::String& message);

    /** Every schematic takes its modules' current values from an online bound
        processor. True; status and message untouched. */
    bool XretreveDataFromPhysicalDevice (KavrelResultStatus& status, juce::String& message) override;

    /** Drops the four images. */
    void XreleaseImages();

    /** The temporary files of a compile for physicalDevice: the data folder,
        "/", its identity id (0 without one) and "temp_" + name. */
    static juce::File XgetTemporaryFile (const XPhysicalDevice* physicalDevice, const juce::String& name);
    /** @} */

    //==============================================================================
    /** @name Push (XPelmorDSPDeviceCompile.cpp; the netlist's last parts from XPelmorNetlistCompletion) */
    /** @{ */
    /** Completes the netlist with the network tables (and, for the
        controller, the generic protocols and Lua drivers its control logic
        uses), hands the images to the processor's proxy (command 14 with
        forceLoad, else 13), then the Dante part unless that fails. The
        images are released whatever happens. */
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                       bool skipDante, juce::String& message) override;
    /** @} */

    //==============================================================================
    bool webRole = false;                       ///< WEB_OPTION
    bool schedulerRole = false;                 ///< SCHEDULE_OPTION
    bool controllerRole = false;                ///< CONTROLLER_OPTION
    bool newlyCreated = true;                   ///< until the attributes are read from a file
    juce::Array<juce::uint16> associatedIDs;    ///< GLIVEN_ID; 65535: the built-in control device
    juce::Array<XBaseDevice*> associatedDevices;    ///< parallel to associatedIDs; null where unresolved
    std::unique_ptr<XPelmorControlDevice> ownControlDevice;     ///< may be null
    std::unique_ptr<XCANControllerContainer> canController;     ///< CAN models only; may be null
    XUniqueName thirdPartyNames;                ///< names of the third-party configurations
    unsigned int thirdPartyConfigCount = 0;

    /** The compiled images, from the compile to the push. */
    XDSPKavrelNetlist::Ptr netlistImage;
    XDSPKavrelPreset::Ptr presetImage;
    XDSPKavrelSchematic::Ptr schematicImage;
    XDSPKavrel3rdPartyControlConfig::Ptr thirdPartyImage;

    //==============================================================================
    static constexpr juce::uint16 C_ownControlDeviceID = 65535;
    static constexpr int C_blockWidth = 250, C_blockHeight = 120;
    static constexpr KavrelObjectID C_canControllerObjectID = 130025;
    static constexpr unsigned int C_danteSlot = 31, C_presetTriggerSlot = 32, C_networkLogicSlot = 33,
                                  C_networkControlSlot = 34;
    static constexpr KavrelObjectID C_presetTriggerModuleID = 65520;
    static constexpr int C_presetTriggerChannels = 8;
    static constexpr KavrelObjectID C_noCardID = 9999999;

    /** @name DXF role boxes */
    /** @{ */
    static constexpr int C_roleBoxWidth = 90, C_roleBoxHeight = 15;
    static constexpr int C_roleBoxFirstOffset = 29, C_roleBoxSecondOffset = 46;
    static constexpr unsigned short C_roleBoxCorner = 2;
    static constexpr unsigned int C_roleBoxColour = 0x808080, C_roleTextColour = 0x0A0A0A;
    static const juce::String C_dxfControllerText;  ///< "Project Controller"
    static const juce::String C_dxfSchedulerText;   ///< "Project Scheduler"
    static const juce::String C_dxfCANControllerText;   ///< "CAN Bus Controller"
    /** @} */

    static const juce::String C_allowedXMLNode[1];  ///< "SCHEMATIC"
    static const juce::String C_elementName;        ///< "PELMOR_DSP_DEVICE"
    static const juce::String C_webOptionTag;       ///< " WEB_OPTION=\""
    static const juce::String C_scheduleOptionTag;  ///< " SCHEDULE_OPTION=\""
    static const juce::String C_controllerOptionTag;    ///< " CONTROLLER_OPTION=\""
    static const juce::String C_glivenAssocTag;     ///< " GLIVEN_ID=\""
    static const juce::String C_temporaryDesignName;    ///< "temp_Schematic.xml"
    static const juce::String C_temporaryPanelName;     ///< "temp_GlivenConfig.xml"
    static const juce::String C_temporaryProtocolName;  ///< "temp_ControlGenericProtocol.xml"

protected:
    void xpostCardSlotChangedAction (unsigned int slot, KavrelObjectID cardModuleID, int pointCount) override;
    void xpostDanteCardSlotChangedAction (KavrelObjectID cardModuleID, int pointCount) override;
    void xpostNetworkLogicCardSlotChangedAction (KavrelObjectID cardModuleID, int pointCount) override;
    void xpostNetworkControlCardSlotChangedAction (KavrelObjectID cardModuleID, int pointCount) override;

    /** Places the built-in Dante card of the definition (by the device's rate)
        in slot 31, its point count clamped to the board. */
    void xplaceDefaultDanteCard (XSchematicContainer& schematic);

    /** A new, initialised CAN controller owned by this device. */
    std::unique_ptr<XCANControllerContainer> xmakeCANController();

    /** Whether the definition has the CAN flag. */
    bool xhasCAN() const;

private:
    JUCE_DECLARE_NON_COPYABLE (XPelmorDSPDevice)
};
