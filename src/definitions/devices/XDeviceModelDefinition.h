#pragma once

#include "XManufacturerDefinition.h"

//==============================================================================
/**
    One hardware model family as devices identify themselves on the network and
    in firmware files: its 16-bit boot id, the firmware versions of CPU, analog
    board and panel, the object ids of its device proxy and network-view tile,
    the names of the concrete models that share the boot id, and the IO card
    definition that stands for each card type code such a device reports.

    Read from the device model library at start-up and read-only afterwards.
    Library definitions are never written; a clone copies every field.
*/
class XDeviceModelDefinition : public XManufacturerDefinition
{
public:
    static constexpr int C_numModelTypeNames = 16;
    static constexpr int C_numCardTypes = 23;

    XDeviceModelDefinition() = default;
    ~XDeviceModelDefinition() override = default;

    /** Manufacturer part, then "CPU_FW", "ANALOG_FW", "PANEL_FW", "BOOT_ID"
        (hexadecimal), "PROXY_ID", "NV_GUI", "T_1".."T_16" (empty ones skipped)
        and "IO_BOARD_T_0".."IO_BOARD_T_22". Returns the base result. */
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    /** Base fields; this class's fields too when target is an XDeviceModelDefinition. */
    void XcloneObject (XObjectDefinition* target) override;

    //==============================================================================
    const juce::StringArray& XgetModelTypeNames() const noexcept  { return modelTypeNames; }
    const juce::String& XgetCPUFirmware() const noexcept          { return cpuFirmware; }
    const juce::String& XgetAnalogFirmware() const noexcept       { return analogFirmware; }
    const juce::String& XgetPanelFirmware() const noexcept        { return panelFirmware; }
    juce::uint16 XgetBootID() const noexcept                      { return bootID; }
    int XgetProxyID() const noexcept                              { return proxyID; }
    int XgetNetworkViewID() const noexcept                        { return networkViewID; }

    /** The IO card definition id for card type code cardType; 0 for no card or
        a code outside 0..22. */
    int XgetIOBoardForCardType (int cardType) const noexcept;

    //==============================================================================

    static const juce::String C_modelTypeNames[C_numModelTypeNames];   ///< "T_1".."T_16"
    static const juce::String C_ioBoardTypeNames[C_numCardTypes];      ///< "IO_BOARD_T_0".."IO_BOARD_T_22"
    static const juce::String C_cpuFirmwareTag;      ///< "CPU_FW"
    static const juce::String C_analogFirmwareTag;   ///< "ANALOG_FW"
    static const juce::String C_panelFirmwareTag;    ///< "PANEL_FW"
    static const juce::String C_bootIDTag;           ///< "BOOT_ID"
    static const juce::String C_proxyIDTag;          ///< "PROXY_ID"
    static const juce::String C_networkViewTag;      ///< "NV_GUI"

protected:
    juce::StringArray modelTypeNames;
    juce::String cpuFirmware;
    juce::String analogFirmware;
    juce::String panelFirmware;
    juce::uint16 bootID = 0;
    int proxyID = 0;
    int networkViewID = 0;
    int ioBoardPerCardType[C_numCardTypes] {};
};
