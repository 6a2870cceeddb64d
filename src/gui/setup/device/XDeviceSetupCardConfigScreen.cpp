/*
 * Shows a device's sampling rate and fitted cards, and sends a newly chosen rate to the device.
 * xlayOut decides from the device's class and definition which sections exist and where they
 * stand; xupdateCardDescription stores that layout, fills the fields from the reported identity
 * and resizes the page. paint and resized then both read the stored layout, so captions and fields
 * stay in line only while they use the same offsets. A choice in the rate box goes through
 * comboBoxChanged, which checks and confirms it before the device is told.
 */
#include "XDeviceSetupCardConfigScreen.h"

#include "XDeviceSetupSection.h"

#include <base/settings/XSystemSetting.h>
#include <definitions/devices/XIOBoardDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/dialogs/common/XBaseDialog.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <proxy/physical/XDSPPhysicalDevice.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>

namespace
{
    constexpr int xCardConfigNumRates = 3;
}

//==============================================================================
XDeviceSetupCardConfigScreen::XDeviceSetupCardConfigScreen()
{
    XDeviceSetupSection::XstyleField (danteCardField);
    // The slot caption is measured with the highest field number, so that the two-digit captions
    // fit as well.
    XfitCaptions ({ XTextTables::XlookupLabel (200), XTextTables::XlookupLabel (338) + juce::String (C_numberOfSlotFields),
                    XTextTables::XlookupLabel (657) });

    for (auto& field : slotFields)
        XDeviceSetupSection::XstyleField (field);

    XBaseDialog::XsetFieldColours (samplingRateBox);

    // Item ids are the rate plus one, because a ComboBox keeps id 0 for "nothing selected": rate 0
    // has id 1, rate 2 has id 3.
    for (int rate = 0; rate < xCardConfigNumRates; ++rate)
        samplingRateBox.addItem (XSystemSetting::C_samplingRateName[rate], rate + 1);

    samplingRateBox.addListener (this);
}

XDeviceSetupCardConfigScreen::~XDeviceSetupCardConfigScreen()
{
    samplingRateBox.removeListener (this);
    xbind (nullptr);
}

void XDeviceSetupCardConfigScreen::XactivateScreen (XProxyPhysicalDevice* newDevice)
{
    // The base class binds first; the rebuild below reads the bound device.
    XDeviceSetupScreen::XactivateScreen (newDevice);
    xupdateCardDescription();
}

void XDeviceSetupCardConfigScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    xupdateCardDescription();
}

//==============================================================================
const XPelmorDeviceDefinition* XDeviceSetupCardConfigScreen::xgetDefinition() const
{
    return xdefinitionOf (device);
}

const XPelmorDeviceDefinition* XDeviceSetupCardConfigScreen::xdefinitionOf (XProxyPhysicalDevice* device)
{
    // A missing device, a proxy of another kind and a definition of another kind all end as null,
    // so callers need a single test.
    auto* proxy = device != nullptr ? dynamic_cast<XPelmorDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
    return proxy != nullptr ? dynamic_cast<const XPelmorDeviceDefinition*> (proxy->XgetDeviceDefinitionCache()) : nullptr;
}

const XPelmorDeviceID* XDeviceSetupCardConfigScreen::xgetIdentity() const
{
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    return proxy != nullptr ? dynamic_cast<const XPelmorDeviceID*> (proxy->XgetDeviceID()) : nullptr;
}

int XDeviceSetupCardConfigScreen::xgetCurrentRate() const
{
    const auto* id = xgetIdentity();
    // The 0 for an unknown rate is also the index of the first rate, so without an identity the
    // box shows its first entry.
    return id != nullptr ? (int) id->deviceSamplingRate : 0;
}

// Takes an unused widget out of the page instead of hiding it. The parent test lets this be called
// for a widget that was never added; the widget itself stays a member and can be added again.
void XDeviceSetupCardConfigScreen::xshowWidget (juce::Component& c, bool show)
{
    if (show)
        addAndMakeVisible (c);
    else if (c.getParentComponent() == this)
        removeChildComponent (&c);
}

void XDeviceSetupCardConfigScreen::xfillCardField (juce::TextEditor& field, int cardID, const juce::String& version)
{
    // A card the libraries do not know, or that is no IO board, reads as an
    // empty slot rather than a number the user cannot place.
    auto* card = cardID > 0 ? dynamic_cast<XIOBoardDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) cardID))
                            : nullptr;
    field.setEnabled (false);

    if (card != nullptr)
    {
        // The version is added only when there is one: a card described as "X" with version "1.2"
        // reads "X ( Version: 1.2)". Passing false keeps the text change from notifying listeners.
        field.setText (card->XgetDescription() + (version.isNotEmpty() ? " ( Version: " + version + ")" : juce::String()), false);
        field.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
    }
    else
    {
        field.setText (XTextTables::XlookupLabel (676), false);
        field.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_fieldEnabledColour);
    }
}

// Works from the device alone and changes nothing on the page, so a height can be asked for before
// the page is bound. Sections stack with y as the next free top. For a processor with two slots
// and a Dante option, sampling starts at 10, cards at 75 with height 100, Dante at 185 with height
// 55, and the page is 250 high.
XDeviceSetupCardConfigScreen::XLayout XDeviceSetupCardConfigScreen::xlayOut (XProxyPhysicalDevice* device)
{
    XLayout layout;
    int y = 10;
    auto* dsp = dynamic_cast<XPelmorDSPPhysicalDevice*> (device);

    if (dynamic_cast<XPelmorPhysicalDevice*> (device) != nullptr)
    {
        if (dsp != nullptr)
        {
            layout.shown[XSECTION_SAMPLING] = true;
            layout.top[XSECTION_SAMPLING] = 10;
            layout.height[XSECTION_SAMPLING] = 55;
            y = 75;
        }

        if (const auto* definition = xdefinitionOf (device))
        {
            if (definition->XisIOCardConfigurable())
            {
                // A negative maximum counts as no slots, and the section is then left out.
                layout.slotCount = juce::jmax (0, definition->XgetIOCardMax());

                if (layout.slotCount > 0)
                {
                    layout.shown[XSECTION_CARDS] = true;
                    layout.top[XSECTION_CARDS] = y;
                    layout.height[XSECTION_CARDS] = layout.slotCount * 25 + 50;
                    y += layout.slotCount * 25 + 60;
                }
            }

            if (definition->XisDanteOptionAvailable())
            {
                layout.shown[XSECTION_DANTE] = true;
                layout.top[XSECTION_DANTE] = y;
                layout.height[XSECTION_DANTE] = 55;
                y += 65;
            }
        }
    }

    const bool any = layout.shown[XSECTION_SAMPLING] || layout.shown[XSECTION_CARDS] || layout.shown[XSECTION_DANTE];
    // Without a section the page keeps just the height for the notice that paint draws.
    layout.pageHeight = any ? y : 45;
    return layout;
}

int XDeviceSetupCardConfigScreen::XgetNeededHeight (XProxyPhysicalDevice* device) const
{
    return xlayOut (device).pageHeight;
}

void XDeviceSetupCardConfigScreen::xupdateCardDescription()
{
    layout = xlayOut (device);

    const auto* id = xgetIdentity();

    for (int i = 0; i < C_numberOfSlotFields; ++i)
    {
        const bool inUse = i < layout.slotCount;
        // Fields past the slot count are filled too, as empty slots, so none keeps the text of an
        // earlier device.
        xfillCardField (slotFields[i], inUse && id != nullptr ? (int) id->deviceCardID[i] : 0,
                        inUse && id != nullptr ? id->deviceCardVersion[i] : juce::String());
        xshowWidget (slotFields[i], inUse);
    }

    xfillCardField (danteCardField, layout.shown[XSECTION_DANTE] && id != nullptr ? (int) id->deviceDanteCardID : 0, {});
    xshowWidget (danteCardField, layout.shown[XSECTION_DANTE]);

    xshowWidget (samplingRateBox, layout.shown[XSECTION_SAMPLING]);

    if (layout.shown[XSECTION_SAMPLING])
    {
        // Every rate is disabled first, then those the processor's definition lists are enabled.
        // Without a processor definition the box still shows the current rate but offers none.
        for (int rate = 0; rate < xCardConfigNumRates; ++rate)
            samplingRateBox.setItemEnabled (rate + 1, false);

        const auto* definition = xgetDefinition();

        if (auto* processor = definition != nullptr ? definition->XgetProcessorDefinition() : nullptr)
            for (auto rate : processor->XgetSamplingRates())
                if (rate >= 0 && rate < xCardConfigNumRates)
                    samplingRateBox.setItemEnabled (rate + 1, true);

        // Set without notification, otherwise showing the reported rate would run comboBoxChanged
        // as if the user had picked it.
        samplingRateBox.setSelectedId (xgetCurrentRate() + 1, juce::dontSendNotification);
        samplingRateBox.setEnabled (XDeviceSetupSection::XisOnline (device));
    }

    setBounds (0, 0, getWidth(), layout.pageHeight);
    // setBounds calls resized only when the size changes, yet sections can move within the same
    // height, so the fields are placed explicitly.
    resized();
    repaint();
}

//==============================================================================
void XDeviceSetupCardConfigScreen::comboBoxChanged (juce::ComboBox* box)
{
    auto* dsp = dynamic_cast<XPelmorDSPPhysicalDevice*> (device);

    if (box != &samplingRateBox || dsp == nullptr || ! XDeviceSetupSection::XisOnline (dsp))
        return;

    const int current = xgetCurrentRate();
    const int chosen = samplingRateBox.getSelectedId() - 1;

    // With nothing selected the id is 0 and chosen is -1. Picking the rate already reported asks
    // no question.
    if (chosen < 0 || chosen >= xCardConfigNumRates || chosen == current)
        return;

    // Refused before the confirmation is shown, so the user is not asked about a change that
    // cannot be made.
    if (chosen == 2 && dsp->XhasDanteOptionCardInstalled())
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (400));
        samplingRateBox.setSelectedId (current + 1, juce::dontSendNotification);
        return;
    }

    // The box, the confirmation and the device may have moved on while the
    // question was open: act on the device still bound, if any.
    if (XMessageBox::XshowChoiceMessageSecondByDefault (XTextTables::XlookupMessage (371), XLABEL_YES_81, XLABEL_CANCEL_80))
    {
        // The device takes the rate index, not the item id: the third entry has id 3 and is sent
        // as 2.
        if (auto* bound = dynamic_cast<XPelmorDSPPhysicalDevice*> (device))
            bound->XsetDeviceSamplingRate (chosen);
    }
    else
    {
        // The rate is read again instead of using current, which may be out of date after the
        // question.
        samplingRateBox.setSelectedId (xgetCurrentRate() + 1, juce::dontSendNotification);
    }
}

//==============================================================================
void XDeviceSetupCardConfigScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    const auto* definition = xgetDefinition();
    const bool drawn = dynamic_cast<XPelmorPhysicalDevice*> (device) != nullptr
                        && ((definition != nullptr && (definition->XisIOCardConfigurable() || definition->XisDanteOptionAvailable()))
                            || layout.shown[XSECTION_SAMPLING]);

    if (! drawn)
    {
        XDeviceSetupSection::XdrawNotice (g, XTextTables::XlookupLabel (677));
        return;
    }

    // Label numbers in the order of XSection; a new section needs its title at the same position.
    static const int titles[XSECTION_COUNT] = { 816, 337, 657 };

    for (int s = 0; s < XSECTION_COUNT; ++s)
        if (layout.shown[s])
            XDeviceSetupSection::XdrawFrame (g, w, layout.top[s], layout.height[s], XTextTables::XlookupLabel (titles[s]));

    if (layout.shown[XSECTION_SAMPLING])
        XDeviceSetupSection::XdrawCaption (g, XTextTables::XlookupLabel (200), C_captionX, layout.top[XSECTION_SAMPLING] + 25, captionWidth);

    // Slot n is drawn at 45 + 25 * (n - 1) below the section's top, matching field n - 1 in
    // resized: with the top at 75, slot 1 is at 120 and slot 2 at 145.
    if (layout.shown[XSECTION_CARDS])
        for (int n = 1; n <= layout.slotCount; ++n)
            XDeviceSetupSection::XdrawCaption (g, XTextTables::XlookupLabel (338) + juce::String (n), C_captionX,
                                               layout.top[XSECTION_CARDS] + 45 + 25 * (n - 1), captionWidth);

    if (layout.shown[XSECTION_DANTE])
        XDeviceSetupSection::XdrawCaption (g, XTextTables::XlookupLabel (657), C_captionX, layout.top[XSECTION_DANTE] + 25, captionWidth);
}

void XDeviceSetupCardConfigScreen::resized()
{
    // Uses the stored layout, so it gives useful positions only after xupdateCardDescription has
    // computed one; before that no section is shown and nothing is placed.
    const int x = XgetValueX(), width = XgetValueWidth (getWidth());

    if (layout.shown[XSECTION_SAMPLING])
        samplingRateBox.setBounds (x, layout.top[XSECTION_SAMPLING] + 25, width, 20);

    if (layout.shown[XSECTION_CARDS])
        for (int i = 0; i < C_numberOfSlotFields; ++i)
            slotFields[i].setBounds (x, layout.top[XSECTION_CARDS] + 45 + 25 * i, width, 20);

    if (layout.shown[XSECTION_DANTE])
        danteCardField.setBounds (x, layout.top[XSECTION_DANTE] + 25, width, 20);
}
