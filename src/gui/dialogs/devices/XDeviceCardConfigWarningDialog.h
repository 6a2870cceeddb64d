#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <gui/windows/XScrollWindow.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class XCardBasedDeviceDefinition;
class XPelmorBaseDevice;
class XPelmorDeviceID;
class XPelmorPhysicalDevice;

//==============================================================================
/**
    Side by side, the option cards a Pelmor design device holds in its card
    slots and its Dante option slot, and the cards the discovered device it
    was mapped to reports in the same slots. A pair that differs has its slot
    caption in red and both its fields in pink; a device card whose
    AFFELIATES list the design's card counts as the same card.

    Sections: "Device IO Card Configuration" (top 10, one row per slot of the
    device model's IOCARD_MAX, clamped to 24) and "Dante Option Card" below
    it when the model offers one. A device that is gone, has no Pelmor proxy
    or model definition, or whose model offers neither cards nor a Dante
    option shows only the red line "There are no configuration options
    available for this device." and the screen is 45 high.

    The row captions and the two card columns widen to their longest text,
    and the screen and its dialog with them (never below the dialog's 600),
    so that no card name or caption is cut.

    The screen keeps the discovered device's id, not the device: every paint
    looks it up in the physical device manager, so a device that goes away
    while the dialog is open is never touched.

    Message thread only.
*/
class XDeviceCardConfigWarningScreen : public juce::Component
{
public:
    XDeviceCardConfigWarningScreen();

    /** Fills the screen for design (not owned; must outlive the showing) and
        the discovered device physical (only its id is kept); either may be null. */
    virtual void XactivateScreen (XPelmorBaseDevice* design, XPelmorPhysicalDevice* physical);

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    static constexpr int C_maxSlots = 24;
    static constexpr int C_danteIndex = C_maxSlots;      ///< the Dante option slot's entry
    static constexpr int C_numEntries = C_maxSlots + 1;
    static constexpr int C_emptyHeight = 45;
    static constexpr int C_captionX = 75, C_captionWidth = 120;

    /** Pair state of one slot: the card ids each side holds (0 for none) and
        whether they count as the same card. */
    static bool XcardsMatch (int physicalCard, int designCard);

    /** The narrowest the screen and its dialog may be for the texts of the
        last XactivateScreen to show whole: captions, headings, card names. */
    int XgetNeededWidth() const { return neededWidth; }

    XPelmorBaseDevice* designDevice = nullptr;
    juce::int64 physicalDeviceId = 0;                     ///< 0: none
    int slotCount = 0;
    int captionWidth = C_captionWidth;                    ///< of the row captions, from x C_captionX
    bool cardShown = false, danteShown = false;
    int cardTop = 0, cardHeight = 0, danteTop = 0, danteHeight = 0;
    juce::TextEditor physicalEditors[C_numEntries];
    juce::TextEditor designEditors[C_numEntries];
    bool matches[C_numEntries] {};

private:
    /** The model definition of the discovered device's Pelmor proxy, looked
        up by id; null when the device is gone or has none. Copies its
        reported card ids when cards is given. */
    const XCardBasedDeviceDefinition* xlookupModel (int* cards, int* danteCard) const;

    void xfillPair (int index, int physicalCard, int designCard, bool shown);

    /** Widens the caption column and the screen to what the texts now shown need. */
    void xfitToTexts();

    /** x of the physical column, and the width of each of the two columns. */
    int xcolumnX() const { return C_captionX + captionWidth; }
    int xcolumnWidth() const { return (getWidth() - xcolumnX() - 70) / 2; }

    int neededWidth = 0;
};

//==============================================================================
/**
    Tells the user that a Pelmor design device was mapped to a discovered
    device whose option cards differ from its design ("A card configuration
    mismatch exists."), with the cards of both side by side. The mapping
    stands; "Ok" only closes it.

    The system canvas block calls XgetInstance, XactivateScreen on
    C_warningScreen, and shows the dialog as "Device I/O Config Conflict
    Warning" with dialog id 0. One per process, made on first use and kept
    until shut-down. Message thread only.
*/
class XDeviceCardConfigWarningDialog : public XBaseDialog,
                                       public juce::Component,
                                       public juce::Button::Listener
{
public:
    XDeviceCardConfigWarningDialog();
    ~XDeviceCardConfigWarningDialog() override;

    static XDeviceCardConfigWarningDialog* XgetInstance();
    static void XdeleteInstance();

    static constexpr int C_width = 600, C_height = 460;

    static XDeviceCardConfigWarningDialog* C_Singleton;
    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XDeviceCardConfigWarningScreen* C_warningScreen;
    static XScrollWindow* C_warningScroll;

    juce::Label message;
    juce::TextButton okButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    std::unique_ptr<XDeviceCardConfigWarningScreen> warningScreen;
    std::unique_ptr<XScrollWindow> warningScroll;

    JUCE_DECLARE_NON_COPYABLE (XDeviceCardConfigWarningDialog)
};
