#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class XConsolePrompts;
class XOstrevinDeviceProxy;
class XOstrevinPhysicalDevice;

//==============================================================================
/**
    The USB maintenance procedures: the Ostrevin firmware recovery and
    diagnostic firmware, the board and wall-plate recovery, the recovery boot
    and the diagnostic boots. Each starter asks its questions, keeps what the
    user chose and ends in a selection dialog; XhandleDialogResult carries the
    procedure on from the answer.

    It owns the proxy and physical device a procedure builds. Message thread
    only.
*/
class XConsoleRecovery
{
public:
    /** prompts: the choosers and the selection dialog; must outlive this. */
    explicit XConsoleRecovery (XConsolePrompts& prompts);
    ~XConsoleRecovery();

    //==============================================================================
    /** USB firmware recovery of an Ostrevin-family device (kind 0). */
    void XperformOstrevinDeviceUSBUpgrade();
    /** USB diagnostic firmware (kind 1). */
    void XperformOstrevinDeviceDiagnosticUpgrade();
    /** Board recovery (kinds 2 to 5). */
    void XstartBoardRecovery (int kind);
    /** Wall-plate and amplifier recovery (kinds 9 to 13). */
    void XstartWallPlateRecovery (int kind);
    /** The recovery boot (kind 6). */
    void XperformPelmorRecoveryBoot();
    /** The diagnostic boots (kinds 7 and 8). */
    void XstartDiagnosticBoot (int kind);

    /** The answer of the model selection or of a port selection. */
    void XhandleDialogResult (int dialogId, int result);

    /** The physical device leaves its proxy's listener lists; the proxy stays
        until the commands queued on it have ended. */
    void XreleaseDevice();

    //==============================================================================
    /** The dial-in paths of the last serial-port selection, in the order the
        ports were offered: the answer names a position in this list, so a port
        plugged in or out meanwhile never shifts the choice to another device. */
    juce::StringArray recoveryPortPaths;

    int recoveryKind = 0;
    juce::String recoveryFirmwarePath;
    juce::String recoveryDefinitionName;
    juce::StringArray selectionChoices;     ///< the model names the model selection offered
    juce::uint16 recoveryBootId = 0;
    std::unique_ptr<XOstrevinPhysicalDevice> recoveryDevice;
    std::unique_ptr<XOstrevinDeviceProxy> recoveryProxy;

private:
    bool xchooseFirmwareFile (int kind);
    void xshowInvalidFirmwareBox();
    /** Keeps the first model type name of the recovery boot id's model as the
        recovery definition name; false, after the invalid-firmware box, when
        the model is unknown or names no type. */
    bool xtakeRecoveryModelName();
    void xaskForPort (int dialogId);
    void xdeleteRecoveryPair();
    bool xbuildRecoveryPair (const juce::String& definitionName, int family);
    void xstartRecovery (const juce::String& portPath);
    void xshowUpgradeProgress();
    void xshowModelSelection();

    XConsolePrompts& prompts;

    JUCE_DECLARE_NON_COPYABLE (XConsoleRecovery)
};
