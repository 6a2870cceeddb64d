#pragma once

#include "XOstrevinBaseDevice.h"

#include <model/devices/XDSPBaseDevice.h>

#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <base/images/XDSPKavrelNetlist.h>
#include <base/images/XDSPKavrelPreset.h>
#include <base/images/XDSPKavrelSchematic.h>
#include <base/images/XOstrevinMiniPanelConfig.h>
#include <base/images/XOstrevinPanelConfig.h>
#include <base/images/XOstrevinPanelImageConfig.h>
#include <base/images/XOstrevinWebFileListConfig.h>
#include <base/parameters/XUniqueName.h>
#include <base/core/KavrelTypes.h>

struct XModuleValue;
class XSchematicContainer;

//==============================================================================
/**
    Every model of the older line's console library (object ids 200000 to
    200238), saved as QEVCONSOLE_DEVICE. One class serves models of very
    different kinds: the model's COMPILE_TYPE decides which designs the device
    holds, whether the DSP interface answers, what a compile builds and what
    a push sends.

    | kind | COMPILE_TYPE            | designs                                        |
    |------|-------------------------|------------------------------------------------|
    | 1    | OSTREVIN_DSP            | one schematic; the DSP interface answers       |
    | 2    | OSTREVIN_TOUCH          | touch panel pages                              |
    | 3    | OSTREVIN_MINI           | one mini panel page                            |
    | 4    | OSTREVIN_PC             | PC panel pages                                 |
    | 5    | OSTREVIN_SITE_MANAGER   | web server, third-party control and schedule   |
    | 6    | PELMOR_CONTROL          | Pelmor control panel pages                     |
    | 7    | PELMOR_DSP              | nothing                                        |
    | 0    | anything else, no model | nothing                                        |

    For kinds other than 1 the DSP interface answers its defaults and does
    nothing. The images live from a compile to the next push; a running
    remote command keeps its own reference to what it was handed.

    Message thread only.
*/
class XQevConsoleDevice : public XOstrevinBaseDevice,
                          public XDSPBaseDevice
{
public:
    /** device may be null (offline). Block 250 by 120. */
    explicit XQevConsoleDevice (XPhysicalDevice* device);
    ~XQevConsoleDevice() override;

    /** The kind from the model's COMPILE_TYPE (XOstrevinDeviceDefinition::
        XCompileType); 0 without a model of this line. */
    int XgetCompileKind() const;

    //==============================================================================
    /** @name Object and file (XQevConsoleDevice.cpp) */
    /** @{ */
    /** The module reading (attributes, designs, points), the binding for a
        positive stored id, the physical IO update, then the third-party
        count (from 0) and names rebuilt. False when the reading fails. */
    bool XloadXML (juce::XmlElement* element) override;

    /** "\n<QEVCONSOLE_DEVICE", the connectivity body, "\n</QEVCONSOLE_DEVICE>".
        False at the first failed write. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** The same element under nodeName, written with (false, flag, true):
        the design file of a panel push. */
    bool XupdateXMLWithNodeName (juce::OutputStream* stream, const juce::String& nodeName, bool flag);

    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    bool XisDSPDevice() override;
    /** True for kind 5: the project's schedule then runs on this device. */
    bool XisSiteManagerDevice() override;
    /** 410001. */
    KavrelObjectID XgetNetworkViewGUIObjectID() override            { return C_networkViewID; }
    /** MANUFACTURER; "Kavrel" without a model. */
    juce::String XgetDeviceVendor() override;
    /** The bound box's picture, else the model's IMAGE, else
        "device_default_png". */
    juce::String XgetDeviceImageName() override;

    /** Kind 1: the label of the device point the schematic's point stands
        for (by number, or by number among its kind); a blank label is
        stored empty. False for other kinds or no such point. */
    bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* point, XComponent* requester,
                                                   bool byKind, juce::String& label) override;

    /** Kind 1: carries the label to the schematic's IO module point of the
        same number among the device points of its kind and direction; true.
        False for other kinds. */
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* point,
                                                                 XComponent* requester, juce::String& label) override;

    /** Kind 1: to the owner with this device's component id; false (0) for
        other kinds or without an owning component. */
    bool XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short deviceID, juce::String& name) override;
    int XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short deviceID) override;
    bool XpropagateParentSet3rdPartyControlConfigRequest (int key, unsigned short deviceID,
                                                         unsigned short moduleID, juce::String& name) override;
    bool XpropagateParentRemove3rdPartyControlConfigRequest (int key, unsigned short deviceID,
                                                            unsigned short moduleID) override;
    /** @} */

    //==============================================================================
    /** @name The designs (XQevConsoleDeviceDesign.cpp) */
    /** @{ */
    /** The designs of a newly placed device, by kind; the design made (for
        kind 5 the web server container) or null. A design that cannot be
        made is logged and leaves the device without children. */
    XBaseObject* XcreateDefaultChild() override;

    /** Kind 1: keeps every schematic in line with the model: panel name,
        channel counts and limits of the fixed modules, DSP type and one core,
        the available physical IO (only for DSP type 0), then the model's
        resources. Nothing for other kinds. */
    void xupdateSchematicPhysicalIO();

    /** The first child when it is a schematic, else null. */
    XSchematicContainer* XgetFirstSchematic() const;

    /** Kind 1: replaces the design by the schematic in source. Refused
        (140 when it cannot be made, 260 when it does not read, 261 for a
        DSP type other than 0) with the old design kept. The message is
        replaced. Other kinds: 140, false. */
    bool XimportSchematic (const juce::File& source, juce::String& message);

    /** Kind 1: the first schematic written as a design file. */
    bool XexportSchematic (const juce::File& target);

    juce::String XgetDSPModuleName (juce::uint16 module) override;
    juce::String XgetDSPModuleParamName (juce::uint16 module, juce::uint8 parameter) override;
    void XgetDSPModuleParameterRange (juce::uint16 module, juce::uint8 parameter, double& maximum, double& minimum,
                                      int& rawMaximum, int& rawMinimum, juce::String& unit) override;
    bool XhasPresetDefined (juce::uint16 preset) override;
    bool Xhas3rdPartyConfigDefined();
    /** False for kinds other than 1. */
    bool XsetCurrentValueToPreset (juce::uint16 preset);
    /** True for kinds other than 1. */
    bool XcopyPresetValues (juce::uint16 source, juce::uint16 destination);
    /** True for kinds other than 1. */
    bool XremovePresetValues (juce::uint16 preset);
    void XfillDevicePresetList (juce::Array<XModuleValue*>& values, juce::uint16 preset);

    /** Kind 1 online: command 21 with preset to the bound box's processor
        proxy (true and nothing sent for another kind of box or none; false
        for a box without that proxy). Kind 1 offline: every schematic
        applies it. True for other kinds. */
    bool XactivateDevicePreset (bool online, juce::uint16 preset);

    bool Xcheck3rdPartyControlConfigName (juce::String& name) override;
    int Xget3rdPartyControlConfigCount() override;
    bool Xset3rdPartyControlConfig (int key, juce::uint16 module, juce::String& name) override;
    bool Xremove3rdPartyControlConfig (int key, juce::uint16 module) override;
    void XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list) override;
    /** Adds every schematic's number of configurations to count (not reset). */
    void Xcheck3rdPartyControlConfigCount (unsigned int& count);
    /** Empties the name set, then every schematic adds its names. */
    void Xregenerate3rdPartyControlNameChecker();
    /** @} */

    //==============================================================================
    /** @name Compile, push, save and read-back (XQevConsoleDeviceCompile.cpp;
        XreleaseImages and XappendInternalError are in XQevConsoleDevice.cpp) */
    /** @{ */
    /** Unbound: true, not selected, status 1. Otherwise selected, the box's
        identity name as target, and the kind's images built (kinds 0 and 7
        build nothing). False with status 2 and "COM0001" without a model or
        project; the kind routines' failures release what they made. */
    bool XcompileDevice (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                         XDeviceDSPTypeMap& dspTypes, bool& selected, juce::String& targetName,
                         bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                         juce::String& message, KavrelResultStatus& status) override;

    /** Hands the kind's images to the family routine and releases them,
        then runs the Dante part when the routine succeeded (kinds 0 and 7:
        the Dante part only). Unbound: the not-mapped line; no model:
        "PSH0001". */
    bool XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                       bool skipDante, juce::String& message) override;

    /** Kinds 2, 4 and 6: compiles every panel page against the maps so the
        saved bindings are current; the outcome is dropped. */
    void XsaveDevicePreProcessing (XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                   XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes) override;

    /** "VAL0001" without a model; kind 1 validates every schematic; kinds 2
        to 6 status 0. */
    bool XvalidateDeviceForSave (KavrelResultStatus& status, juce::String& message) override;

    /** Kind 1 with an online processor box: every schematic reads its
        modules' current values. Always true. */
    bool XretreveDataFromPhysicalDevice (KavrelResultStatus& status, juce::String& message) override;

    /** The compile of each kind, on a selected device with a model and a
        project; each builds its images into the fields below. */
    bool xcompileDSPKind (bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                          juce::String& message, KavrelResultStatus& status);
    /** Kinds 2, 4 and 6. */
    bool xcompilePanelKind (int kind, XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                            XDeviceDSPTypeMap& dspTypes, juce::String& message, KavrelResultStatus& status);
    bool xcompileMiniKind (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                           XDeviceDSPTypeMap& dspTypes, juce::String& message, KavrelResultStatus& status);
    bool xcompileSiteManagerKind (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                                  XDeviceDSPTypeMap& dspTypes, juce::String& message, KavrelResultStatus& status);

    /** The push of each kind; the kind's images are released whatever the
        result. */
    bool xpushDSPKind (juce::Array<XPhysicalDevice*>& devices, bool forceLoad, juce::String& message);
    /** Kinds 2, 3, 4 and 6: the design file written and read back, then the
        family's panel push. */
    bool xpushPanelKind (int kind, juce::Array<XPhysicalDevice*>& devices, juce::String& message);
    bool xpushSiteManagerKind (juce::Array<XPhysicalDevice*>& devices, juce::String& message);

    /** Writes the design file of a panel kind ("<id>temp_<file name>" in the
        data folder) and reads it back into the kind's image; the file is
        gone afterwards. False with rows 70 or 68 in message. */
    bool xwriteAndReadBackDesignFile (int kind, juce::String& message);

    /** Drops the images a kind's compile makes. */
    void xreleaseKindImages (int kind);
    /** Drops every image. */
    void XreleaseImages();
    /** @} */

    //==============================================================================
    XDSPKavrelNetlist::Ptr netlistImage;
    XDSPKavrelPreset::Ptr presetImage;
    XDSPKavrelSchematic::Ptr schematicImage;
    XDSPKavrel3rdPartyControlConfig::Ptr thirdPartyImage;
    XUniqueName thirdPartyNames;                    ///< configuration names across the schematics
    unsigned int thirdPartyConfigCount = 0;
    XOstrevinPanelConfig::Ptr panelConfig;
    XOstrevinMiniPanelConfig::Ptr miniPanelConfig;
    XOstrevinPanelImageConfig::Ptr panelImageConfig;
    XOstrevinWebFileListConfig::Ptr webFileListConfig;

    //==============================================================================
    /** What a panel kind's push writes as its design file. */
    struct XPanelDesignFile
    {
        const char* fileName;           ///< after "<id>temp_"
        const char* elementName;        ///< the device element's name in the file
        KavrelXMLType headerType;
        bool writerFlag;                ///< the flag of XupdateXMLWithNodeName
    };

    /** The design file of kind (2, 3, 4 or 6), else null. */
    static const XPanelDesignFile* XgetPanelDesignFile (int kind);

    static constexpr int C_blockWidth = 250, C_blockHeight = 120;
    static constexpr KavrelObjectID C_viewObjectID = 400001;
    static constexpr KavrelObjectID C_networkViewID = 410001;
    static constexpr int C_numDevicePresets = 70;   ///< presets the kind 1 preset image holds
    static inline const juce::String C_elementName { "QEVCONSOLE_DEVICE" };
    static inline const juce::String C_compileErrorCode { "COM0001" };
    static inline const juce::String C_pushErrorCode { "PSH0001" };
    static inline const juce::String C_validationErrorCode { "VAL0001" };
    static constexpr int C_internalErrorRow = 71;   ///< "Internal Error. Code="

    /** Appends the internal error of code: row 71, code, a line feed. */
    static void XappendInternalError (juce::String& message, const juce::String& code);

private:
    JUCE_DECLARE_NON_COPYABLE (XQevConsoleDevice)
};
