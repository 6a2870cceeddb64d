#pragma once

#include "XDeviceGUIComponent.h"

#include <gui/modal/XModalDialog.h>

//==============================================================================
/**
    The block of a Dante device or a Lua-driven device. Its "Map Physical
    Device ..." menu offers the discovered Dante devices with the same numbers
    of network-audio inputs and outputs as the project device, and the set-up
    of the device's control IP address (with its driver's parameters) in the
    device IP mapping dialog.

    Message thread only.
*/
class XDanteDeviceGUIComponent : public XDeviceGUIComponent,
                                 public XModalDialogResultListener
{
public:
    explicit XDanteDeviceGUIComponent (XComponent* model);

    /** Leaves the dialog listeners, so a dialog still open cannot reach it. */
    ~XDanteDeviceGUIComponent() override;

    /** The mapping menu, then the common entries. True. */
    bool XpreparePopup (juce::PopupMenu* menu) override;

    /** 999, 1000 and the candidates here; every other id to the device block. */
    void XperformPopupAction (int id) override;

    /** The end of the IP mapping dialog (id 100): every result but Cancel
        (1) and a close applies the address. */
    void XmodalDialogResultCallback (int dialogId, int result) override;

    /** Opens the IP mapping dialog on the device's current address. */
    void xshowControlIPDialog();

    /** The ids of the discovered Dante devices with inputs and outputs
        channels, in the manager's order. */
    static juce::Array<juce::int64> XfindDanteCandidates (int inputs, int outputs);

    static constexpr int C_ipDialogID = 100;
    static constexpr int C_danteMappingLabel = 637;     ///< "Dante Device Mapping"
    static constexpr int C_controlIPLabel = 638;        ///< "Universal Control IP setting"
    static constexpr int C_setupIPLabel = 639;          ///< "Setup IP Address ..."
    static constexpr int C_dialogTitleLabel = 640;      ///< "Device Control IP Setup"
    static constexpr int C_invalidIPMessage = 53;       ///< "Invalid IP address format. Please retry."

private:
    JUCE_DECLARE_NON_COPYABLE (XDanteDeviceGUIComponent)
};
