#pragma once

#include <gui/dialogs/common/XBaseDialog.h>
#include <gui/dialogs/project/XDesignTemplatePicker.h>

#include <gui/widgets/XBaseComboBox.h>
#include <gui/windows/XScrollWindow.h>

#include <memory>

class XPelmorBaseDevice;
class XPelmorDeviceDefinition;

//==============================================================================
/**
    The set-up of a Pelmor processor just dropped onto the project: which IO
    card sits in each card slot, which Dante option card is fitted, whether
    the device takes the project's scheduler or controller role, and which
    design template it starts from.

    Sections, top to bottom, each shown only when the device's definition
    offers it: "Select Design Template" (the shared template picker, at 80,
    200 high), "Device IO Card Configuration" (one chooser per slot, 25
    apart), "Dante Option Card" and "Project System Component" (the role
    choosers with their descriptions). A definition with none of the card,
    Dante or role options leaves the screen 45 high with only the red line
    "There are no configuration options available for this device.".

    Card, Dante and role choices go to the device as soon as they are made (a
    card that the device refuses is reported and the chooser shows the
    device's card again); the template is imported by XacceptScreen. The
    choosers list the cards of the device's sampling-rate class, the same
    class the device looks the chosen name up in.

    Message thread only, but for XfileDownloadCompleted.
*/
class XDeviceCardConfigScreen : public XDesignTemplatePicker,
                                public XPropertyInputBoxListener
{
public:
    XDeviceCardConfigScreen();
    ~XDeviceCardConfigScreen() override;

    //==============================================================================
    /** Rebuilds the screen for device (null: nothing to show): sections,
        choosers, templates, the current choices and the screen's height. */
    void XsetupScreen (XPelmorBaseDevice* device);

    /** Shows the device's current cards and roles in the choosers. */
    void XupdateCardSelection();

    /** Forgets the device and its definition as well as the templates. */
    void XcleanupList() override;

    /** A chooser changed: a refused card is reported and nothing applied;
        anything else goes to the device. The choosers then show the device's
        state again. */
    void XpropertyDataChangedHandler (int propertyId, juce::var& value) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    static constexpr int C_maxSlots = 24;
    static constexpr int C_firstSlotPropertyID = 114;
    static constexpr int C_danteCardPropertyID = 162;
    static constexpr int C_schedulerPropertyID = 166;
    static constexpr int C_controllerPropertyID = 167;
    static constexpr int C_templateTop = 80, C_templateHeight = 200;
    static constexpr int C_danteHeight = 55;
    static constexpr int C_emptyHeight = 45;

    juce::Label intro, schedulerText, controllerText;
    XStringComboBox cardChoosers[C_maxSlots];
    XStringComboBox danteChooser, schedulerChooser, controllerChooser;

    const XPelmorDeviceDefinition* definition = nullptr;
    bool templateShown = false, cardShown = false, danteShown = false, systemShown = false;
    int cardTop = 0, cardHeight = 0, danteTop = 0, systemTop = 0, systemHeight = 0;
    int slotCount = 0;

private:
    bool xhasRole (bool scheduler) const;
    bool xhasOptions() const;
    void xshowChooser (XStringComboBox& chooser, bool show);

    JUCE_DECLARE_NON_COPYABLE (XDeviceCardConfigScreen)
};

//==============================================================================
/**
    The dialog around XDeviceCardConfigScreen: the screen in a scrolling view
    and "Ok", which imports the chosen template and ends the dialog with 0.
    Closing the window ends it with XModalDialog::C_dismissedResult and
    imports nothing; the card and role choices have been applied already.

    The project editor shows it as dialog 2, "Device Option Configuration",
    after a Pelmor processor was dropped. One per process, made on first use
    and kept until shut-down. Message thread only.
*/
class XDeviceCardConfigDialog : public XBaseDialog,
                                public juce::Component,
                                public juce::Button::Listener
{
public:
    XDeviceCardConfigDialog();
    ~XDeviceCardConfigDialog() override;

    static XDeviceCardConfigDialog* XgetInstance();
    static void XdeleteInstance();

    /** Prepares the screen for device (not owned; must outlive the showing). */
    void XsetupDialog (XPelmorBaseDevice* device);

    static constexpr int C_okResult = 0;
    static constexpr int C_width = 750, C_height = 760;

    static XDeviceCardConfigDialog* C_Singleton;
    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XDeviceCardConfigScreen* C_configScreen;
    static XScrollWindow* C_configScroll;

    juce::TextButton okButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    std::unique_ptr<XDeviceCardConfigScreen> configScreen;
    std::unique_ptr<XScrollWindow> configScroll;

    JUCE_DECLARE_NON_COPYABLE (XDeviceCardConfigDialog)
};
