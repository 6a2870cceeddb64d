#pragma once

#include "XDeviceSetupScreen.h"

#include <base/identities/XPelmorDeviceID.h>

class XPelmorDeviceDefinition;

//==============================================================================
/**
    The "Device Option Configuration" page of the setup dialogs. For a
    main-family device it stacks up to three sections: the DSP sampling rate
    (processors only; the user may change it), one read-only row per option
    card slot naming the card fitted, and the Dante option card. Which
    sections show follows the device's class and its model definition; what
    they show follows the identity the device reports. Any other device gets
    a red notice.

    A new sampling rate erases the device's data, so it is confirmed first;
    192 kHz is refused while a Dante option card is fitted. The box keeps the
    chosen rate until the device's next change message brings back the rate
    it reports.

    The page rebuilds itself on activation and on every change message of
    the device. Message thread only.
*/
class XDeviceSetupCardConfigScreen : public XDeviceSetupScreen,
                                     public juce::ComboBox::Listener
{
public:
    XDeviceSetupCardConfigScreen();
    ~XDeviceSetupCardConfigScreen() override;

    /** Binds, then rebuilds the sections for device. */
    void XactivateScreen (XProxyPhysicalDevice* device) override;
    int XgetNeededHeight (XProxyPhysicalDevice* device) const override;

    /** Any change of the device rebuilds the sections. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Recomputes the sections, the fields and the page's height. */
    void xupdateCardDescription();

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** A new choice in the sampling-rate box. */
    void comboBoxChanged (juce::ComboBox* box) override;

    //==============================================================================
    enum XSection { XSECTION_SAMPLING = 0, XSECTION_CARDS, XSECTION_DANTE, XSECTION_COUNT };

    bool XisSectionShown (XSection s) const noexcept     { return layout.shown[s]; }
    int XgetSectionTop (XSection s) const noexcept       { return layout.top[s]; }
    int XgetSectionHeight (XSection s) const noexcept    { return layout.height[s]; }

    /** The slot count of the device's definition (may exceed the 24 fields). */
    int XgetSlotCount() const noexcept                   { return layout.slotCount; }

    static constexpr int C_numberOfSlotFields = XPelmorDeviceID::C_numberOfSlots;

    juce::TextEditor slotFields[C_numberOfSlotFields];
    juce::TextEditor danteCardField;
    juce::ComboBox samplingRateBox;

private:
    /** The Pelmor definition the device's proxy caches, or null. */
    const XPelmorDeviceDefinition* xgetDefinition() const;
    static const XPelmorDeviceDefinition* xdefinitionOf (XProxyPhysicalDevice* device);

    /** Which sections a device gets, where each starts, how tall each is,
        its slot count and the page's height. */
    struct XLayout
    {
        bool shown[XSECTION_COUNT] {};
        int top[XSECTION_COUNT] {};
        int height[XSECTION_COUNT] {};
        int slotCount = 0;
        int pageHeight = 45;
    };

    static XLayout xlayOut (XProxyPhysicalDevice* device);

    /** The device's identity, or null. */
    const XPelmorDeviceID* xgetIdentity() const;

    /** The device's current rate (KavrelDSPSamplingRate), 0 when unknown. */
    int xgetCurrentRate() const;

    void xshowWidget (juce::Component& c, bool show);

    /** A read-only field naming the card of definition cardID, or "Empty Slot". */
    static void xfillCardField (juce::TextEditor& field, int cardID, const juce::String& version);

    XLayout layout;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupCardConfigScreen)
};
