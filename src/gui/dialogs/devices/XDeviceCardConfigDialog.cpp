#include "XDeviceCardConfigDialog.h"

#include <base/core/XLogger.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <model/devices/XPelmorBaseDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>

XDeviceCardConfigDialog* XDeviceCardConfigDialog::C_Singleton = nullptr;
XDeviceCardConfigScreen* XDeviceCardConfigDialog::C_configScreen = nullptr;
XScrollWindow* XDeviceCardConfigDialog::C_configScroll = nullptr;

namespace
{
    constexpr int xCardConfigLabelOk = 79, xCardConfigLabelDisable = 269, xCardConfigLabelEnableAsMaster = 721;
    constexpr int xCardConfigLabelNoOptions = 677, xCardConfigLabelTemplateTitle = 854, xCardConfigLabelCardTitle = 337;
    constexpr int xCardConfigLabelDanteTitle = 657, xCardConfigLabelSystemTitle = 717, xCardConfigLabelCardSlot = 338;
    constexpr int xCardConfigLabelScheduler = 719, xCardConfigLabelController = 720;
    constexpr int xCardConfigMessageIntro = 346, xCardConfigMessageScheduler = 347, xCardConfigMessageController = 348;
    constexpr int xCardConfigMessageTemplatePrompt = 418;
    constexpr int xCardConfigRunningTop = 80;
    constexpr int xCardConfigRoleDisableID = 1, xCardConfigRoleEnableID = 2;

    juce::String xCardConfigLabel (int row)     { return XTextTables::XlookupLabel (row); }

    /** Selects, in chooser, the display text standing at the position of name
        among names; nothing when name is not listed. */
    void xCardConfigShowChoice (XStringComboBox& chooser, const juce::StringArray& names,
                                const juce::StringArray& texts, const juce::String& name)
    {
        const int position = names.indexOf (name);

        if (position < 0 || position >= texts.size())
            return;

        auto text = texts[position];
        chooser.XsetValue (text);
    }

    void xCardConfigDrawSection (juce::Graphics& g, int width, int top, int height, int titleRow)
    {
        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        g.drawRoundedRectangle (juce::Rectangle<int> (50, top, width - 100, height).toFloat(), 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
        g.drawText (xCardConfigLabel (titleRow), 55, top + 2, 400, 15, juce::Justification::centredLeft);
    }

    void xCardConfigDescribe (juce::Label& label, int messageRow)
    {
        label.setText (XTextTables::XlookupMessage (messageRow), juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, juce::Colours::black);
        label.setJustificationType (juce::Justification::centredTop);
        label.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    }
}

//==============================================================================
XDeviceCardConfigScreen::XDeviceCardConfigScreen()
{
    itemColour = XGUIConstant::C_objectSelectionTextColour;
    blankUnavailableColour = XGUIConstant::C_objectSelectionTextDisabledColour;
    templateUnavailableColour = juce::Colours::red;
    // A new processor's templates keep "Clear All" off until one has arrived.
    updateAllSetsButtons = false;
    description.setColour (juce::Label::textColourId, juce::Colours::black);

    xCardConfigDescribe (intro, xCardConfigMessageIntro);
    xCardConfigDescribe (schedulerText, xCardConfigMessageScheduler);
    xCardConfigDescribe (controllerText, xCardConfigMessageController);
    addAndMakeVisible (intro);
    addChildComponent (schedulerText);
    addChildComponent (controllerText);

    for (int n = 0; n < C_maxSlots; ++n)
        cardChoosers[n].propertyId = C_firstSlotPropertyID + n;

    // The look and feel writes white on the light field the choosers get when enabled.
    const auto readable = [] (XStringComboBox& chooser)
    {
        chooser.comboBox.setColour (juce::ComboBox::textColourId, juce::Colours::black);
        chooser.comboBox.setColour (juce::ComboBox::arrowColourId, juce::Colour (0x99000000u));
    };

    for (auto& chooser : cardChoosers)
        readable (chooser);

    for (auto* chooser : { &danteChooser, &schedulerChooser, &controllerChooser })
        readable (*chooser);

    danteChooser.propertyId = C_danteCardPropertyID;
    schedulerChooser.propertyId = C_schedulerPropertyID;
    controllerChooser.propertyId = C_controllerPropertyID;

    const juce::StringArray roles { xCardConfigLabel (xCardConfigLabelDisable), xCardConfigLabel (xCardConfigLabelEnableAsMaster) };
    const juce::Array<int> roleIds { xCardConfigRoleDisableID, xCardConfigRoleEnableID };

    for (auto* chooser : { &schedulerChooser, &controllerChooser })
        chooser->XsetOptions (roles, roleIds);

    setSize (XDeviceCardConfigDialog::C_width, C_emptyHeight);
}

XDeviceCardConfigScreen::~XDeviceCardConfigScreen()
{
    for (auto& chooser : cardChoosers)
        chooser.listeners.removeAllInstancesOf (this);

    for (auto* chooser : { &danteChooser, &schedulerChooser, &controllerChooser })
        chooser->listeners.removeAllInstancesOf (this);
}

void XDeviceCardConfigScreen::XcleanupList()
{
    XDesignTemplatePicker::XcleanupList();
    definition = nullptr;
}

bool XDeviceCardConfigScreen::xhasRole (bool scheduler) const
{
    return definition != nullptr
        && definition->XhasCapability (scheduler ? XPelmorDeviceDefinition::XCAP_SCHEDULER : XPelmorDeviceDefinition::XCAP_CONTROLLER);
}

bool XDeviceCardConfigScreen::xhasOptions() const
{
    return definition != nullptr && (definition->XisIOCardConfigurable() || definition->XisDanteOptionAvailable());
}

void XDeviceCardConfigScreen::xshowChooser (XStringComboBox& chooser, bool show)
{
    auto* ui = chooser.XgetPropertyUI();

    if (show)
    {
        chooser.XsetEnable (true);
        chooser.XaddPropertyListener (this);
        addAndMakeVisible (ui);
    }
    else
    {
        chooser.listeners.removeAllInstancesOf (this);
        removeChildComponent (ui);
    }

    chooser.XsetVisible (show);
}

void XDeviceCardConfigScreen::XsetupScreen (XPelmorBaseDevice* newDevice)
{
    XcleanupList();
    device = newDevice;
    definition = newDevice != nullptr ? newDevice->XgetDeviceDefinition() : nullptr;
    slotCount = 0;
    templateShown = cardShown = danteShown = systemShown = false;
    cardTop = cardHeight = danteTop = systemTop = systemHeight = 0;
    int y = xCardConfigRunningTop;

    if (definition != nullptr)
    {
        templateShown = XshowTemplates (device, device->XgetDeviceModel());

        if (templateShown)
            y = C_templateTop + C_templateHeight + 10;

        // The device looks the chosen text up in the lists of its own rate class.
        const int rate = device->XgetRateIndex();

        if (definition->XisIOCardConfigurable() && definition->XgetIOCardMax() > 0)
        {
            slotCount = juce::jmin (definition->XgetIOCardMax(), C_maxSlots);

            for (int n = 0; n < slotCount; ++n)
                cardChoosers[n].XsetOptions (definition->XgetSlotChoiceDescriptions (n, rate),
                                             definition->XgetSlotChoiceValues (n, rate));

            cardShown = true;
            cardTop = y;
            cardHeight = slotCount * 25 + 30;
            y += slotCount * 25 + 40;
        }

        if (definition->XisDanteOptionAvailable())
        {
            danteChooser.XsetOptions (definition->XgetDanteChoiceDescriptions (rate), definition->XgetDanteChoiceValues (rate));
            danteShown = true;
            danteTop = y;
            y += C_danteHeight + 10;
        }

        if (dynamic_cast<XPelmorDSPDevice*> (device) != nullptr && (xhasRole (true) || xhasRole (false)))
        {
            systemShown = true;
            systemTop = y;
            systemHeight = xhasRole (false) ? 180 : 105;
            y += systemHeight + 10;
        }
    }

    for (int n = 0; n < C_maxSlots; ++n)
        xshowChooser (cardChoosers[n], n < slotCount);

    xshowChooser (danteChooser, danteShown);
    xshowChooser (schedulerChooser, systemShown && xhasRole (true));
    xshowChooser (controllerChooser, systemShown && xhasRole (false));
    schedulerText.setVisible (schedulerChooser.visible);
    controllerText.setVisible (controllerChooser.visible);

    // The red line stands alone when the device offers nothing to choose.
    intro.setVisible (xhasOptions());

    XupdateCardSelection();
    setSize (getWidth(), cardShown || danteShown || systemShown ? y : C_emptyHeight);
    resized();
    repaint();
}

void XDeviceCardConfigScreen::XupdateCardSelection()
{
    if (device == nullptr || definition == nullptr)
        return;

    const int rate = device->XgetRateIndex();

    if (definition->XisIOCardConfigurable())
        for (int n = 0; n < slotCount; ++n)
            xCardConfigShowChoice (cardChoosers[n], definition->XgetSlotChoiceNames (n, rate),
                                   definition->XgetSlotChoiceDescriptions (n, rate), device->slotCardName[n]);

    if (definition->XisDanteOptionAvailable())
        xCardConfigShowChoice (danteChooser, definition->XgetDanteChoiceNames (rate),
                               definition->XgetDanteChoiceDescriptions (rate), device->danteOptionName);

    if (auto* dsp = dynamic_cast<XPelmorDSPDevice*> (device))
    {
        auto scheduler = xCardConfigLabel (dsp->schedulerRole ? xCardConfigLabelEnableAsMaster : xCardConfigLabelDisable);
        auto controller = xCardConfigLabel (dsp->controllerRole ? xCardConfigLabelEnableAsMaster : xCardConfigLabelDisable);
        schedulerChooser.XsetValue (scheduler);
        controllerChooser.XsetValue (controller);
    }
}

void XDeviceCardConfigScreen::XpropertyDataChangedHandler (int propertyId, juce::var& value)
{
    if (device == nullptr)
        return;

    const int slot = propertyId - C_firstSlotPropertyID;
    bool refused = false;

    if (slot >= 0 && slot < C_maxSlots)
    {
        auto choice = value.toString();
        juce::String reason;

        if (! device->XvalidateCardSlotChange (slot, choice, reason))
        {
            XMessageBox::XshowWarningMessage (reason);
            refused = true;
        }
    }

    if (! refused)
        device->XupdatePropertyAttributes ((KavrelPropertyID) propertyId, value);

    XupdateCardSelection();
}

void XDeviceCardConfigScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    if (device == nullptr || ! xhasOptions())
    {
        g.setColour (juce::Colours::red);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        g.drawText (xCardConfigLabel (xCardConfigLabelNoOptions), 55, 22, 400, 15, juce::Justification::centredLeft);
        return;
    }

    if (templateShown)
        xCardConfigDrawSection (g, w, C_templateTop, C_templateHeight, xCardConfigLabelTemplateTitle);

    if (cardShown)
        xCardConfigDrawSection (g, w, cardTop, cardHeight, xCardConfigLabelCardTitle);

    if (danteShown)
        xCardConfigDrawSection (g, w, danteTop, C_danteHeight, xCardConfigLabelDanteTitle);

    if (systemShown)
        xCardConfigDrawSection (g, w, systemTop, systemHeight, xCardConfigLabelSystemTitle);

    g.setColour (XGUIConstant::C_dialogScreenTextColour);

    if (templateShown)
    {
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
        g.drawFittedText (XTextTables::XlookupMessage (xCardConfigMessageTemplatePrompt), 60, C_templateTop + 15, w - 120, 20,
                          juce::Justification::centredLeft, 2);
        g.setColour (juce::Colours::grey);
        g.drawRect (60, C_templateTop + 35, 300, 115, 1);
        g.setColour (XGUIConstant::C_dialogScreenTextColour);
    }

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    const auto caption = [&g] (const juce::String& text, int y)
    {
        g.drawText (text, 75, y, 120, 20, juce::Justification::centredLeft);
    };

    if (cardShown)
        for (int n = 1; n <= slotCount; ++n)
            caption (xCardConfigLabel (xCardConfigLabelCardSlot) + juce::String (n), cardTop + 25 * n);

    if (danteShown)
        caption (xCardConfigLabel (xCardConfigLabelDanteTitle), danteTop + 25);

    if (systemShown && xhasRole (true))
        caption (xCardConfigLabel (xCardConfigLabelScheduler), systemTop + 25);

    if (systemShown && xhasRole (false))
        caption (xCardConfigLabel (xCardConfigLabelController), systemTop + 100);
}

void XDeviceCardConfigScreen::resized()
{
    const int w = getWidth();
    intro.setBounds (20, 10, w - 40, 70);

    if (templateShown)
    {
        updateButton.setBounds (w - 210, C_templateTop + 5, 150, 25);
        clearButton.setBounds (w - 365, C_templateTop + 5, 150, 25);
        tree.setBounds (60, C_templateTop + 35, 300, 115);
        preview.setBounds (370, C_templateTop + 35, w - 440, 115);
        description.setBounds (60, C_templateTop + 150, w - 120, 50);
    }

    if (cardShown)
        for (int n = 0; n < C_maxSlots; ++n)
            cardChoosers[n].XsetSizeAndPosition (195, cardTop + 25 + 25 * n, w - 265, 20);

    if (danteShown)
        danteChooser.XsetSizeAndPosition (195, danteTop + 25, w - 265, 20);

    if (systemShown)
    {
        schedulerChooser.XsetSizeAndPosition (195, systemTop + 25, w - 265, 20);
        schedulerText.setBounds (195, systemTop + 45, w - 265, 50);
        controllerChooser.XsetSizeAndPosition (195, systemTop + 100, w - 265, 20);
        controllerText.setBounds (195, systemTop + 120, w - 265, 50);
    }
}

//==============================================================================
XDeviceCardConfigDialog::XDeviceCardConfigDialog()
{
    C_Singleton = this;

    XbuildScrollingScreen (*this, configScreen, configScroll, C_configScreen, C_configScroll);
    configScroll->setScrollBarsShown (true, false);

    okButton.setButtonText (xCardConfigLabel (xCardConfigLabelOk));
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    XsetDialogKeys (*this, &okButton, nullptr, XDEFAULT_TAKES_KEYBOARD);
    setSize (C_width, C_height);
}

XDeviceCardConfigDialog::~XDeviceCardConfigDialog()
{
    XdropScrollingScreen (*this, configScreen, configScroll, C_configScreen, C_configScroll);

    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XDeviceCardConfigDialog* XDeviceCardConfigDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        new XDeviceCardConfigDialog();

    return C_Singleton;
}

void XDeviceCardConfigDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

void XDeviceCardConfigDialog::XsetupDialog (XPelmorBaseDevice* device)
{
    configScreen->XsetupScreen (device);
}

void XDeviceCardConfigDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XDeviceCardConfigDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    configScroll->setSize (w, juce::jmax (0, h - 40));
    configScreen->setSize (w, configScreen->getHeight());
    okButton.setBounds ((w - 70) / 2, h - 40, 70, 30);
}

void XDeviceCardConfigDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        configScreen->XacceptScreen();
        XendDialog (*this, C_okResult);
    }
}
