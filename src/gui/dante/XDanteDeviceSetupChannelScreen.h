#pragma once

#include "XDanteDeviceSetupScreen.h"

#include <gui/widgets/XBaseInputTextBox.h>

//==============================================================================
/**
    The "Dante Channel Setup" tab: the receive channels with their names, the
    transmit channels with their names, labels and mutes, and "Mute All" and
    "UnMute All". Each edit or click goes to the device at once, one command
    per channel; the rows follow what the device reports back.

    All widgets of its 128 rows a side are made once; activation only shows,
    hides and refills them. Message thread only.
*/
class XDanteDeviceSetupChannelScreen : public XDanteDeviceSetupScreen,
                                       public XDanteConnectionListener,
                                       public XPropertyInputBoxListener
{
public:
    XDanteDeviceSetupChannelScreen();
    ~XDanteDeviceSetupChannelScreen() override = default;

    void XactivateScreen (XDanteConnectionDetailDevice* device, bool standalone) override;
    void XdeActivateScreen() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override     { repaint(); }
    void buttonClicked (juce::Button* button) override;
    void XdanteConnectionInputModifiedHandler (KavrelDanteConnectionChangeType type, XBaseDevice* reporter, int channel,
                                               const XDanteChannelValue& value) override;
    void XdanteConnectionOutputModifiedHandler (KavrelDanteConnectionChangeType type, XBaseDevice* reporter, int channel,
                                                const XDanteChannelValue& value) override;

    /** A committed box: 1001 + r names receive channel r, 2001 + r labels
        transmit channel r. Names and labels of more than 31 characters are
        refused with a warning. */
    void XpropertyDataChangedHandler (int propertyId, juce::var& value) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int C_maxRows = 128;
    static constexpr int C_maxNameLength = 31;
    static constexpr int C_receiveNameID = 1001;
    static constexpr int C_transmitLabelID = 2001;

    juce::OwnedArray<XStringInputTextBox> receiveNames, transmitLabels;
    juce::OwnedArray<juce::Label> transmitNames;
    juce::OwnedArray<juce::TextButton> muteButtons;
    juce::TextButton muteAllButton, unmuteAllButton;
    int receiveRows = 0, transmitRows = 0;

private:
    bool xcanSend() const;
    void xshowTransmitRow (int r, const XPhysicalDevice* physical);
};
