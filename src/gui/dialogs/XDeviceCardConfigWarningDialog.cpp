#include "XDeviceCardConfigWarningDialog.h"

#include <base/identities/XPelmorDeviceID.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/text/XLabelText.h>
#include <model/cards/XCardConnectivityComponent.h>
#include <model/cards/XDeviceIOCard.h>
#include <proxy/XPelmorPhysicalDevice.h>
#include <proxy/XPelmorDeviceProxy.h>

namespace
{
    std::unique_ptr<XDeviceCardConfigWarningDialog> xDeviceCardConfigWarningInstance;

    juce::String xDeviceCardConfigWarningName (juce::int64 id)
    {
        if (id == 0)
            return "-";

        auto* definition = XDefinitionLibraryManager::XgetDefinition ((juce::uint32) id);
        return definition != nullptr ? definition->XgetDescription() : juce::String (id);
    }

    juce::int64 xDeviceCardConfigWarningDesignID (const std::unique_ptr<XDeviceIOCard>& card)
    {
        return card != nullptr ? (juce::int64) card->objectID : 0;
    }
}

XDeviceCardConfigWarningScreen::XDeviceCardConfigWarningScreen()
{
    list.setMultiLine (true);
    list.setReadOnly (true);
    addAndMakeVisible (list);
}

void XDeviceCardConfigWarningScreen::XactivateScreen (XCardConnectivityComponent* design, XPelmorPhysicalDevice* device)
{
    lines.clear();
    auto* proxy = device != nullptr ? device->XgetPelmorProxy() : nullptr;
    auto* reported = proxy != nullptr ? dynamic_cast<const XPelmorDeviceID*> (proxy->XgetDeviceID()) : nullptr;

    const auto add = [this] (const juce::String& what, juce::int64 designed, juce::int64 found)
    {
        lines.add ((designed != found ? "* " : "  ") + what + ": " + xDeviceCardConfigWarningName (designed)
                   + " / " + xDeviceCardConfigWarningName (found));
    };

    for (int slot = 0; slot < XCardConnectivityComponent::C_numSlots; ++slot)
    {
        const auto designed = design != nullptr ? xDeviceCardConfigWarningDesignID (design->slotCard[slot]) : 0;
        const auto found = reported != nullptr ? (juce::int64) reported->deviceCardID[slot] : 0;

        if (designed != 0 || found != 0)
            add ("Slot " + juce::String (slot + 1), designed, found);
    }

    add ("Master", design != nullptr ? xDeviceCardConfigWarningDesignID (design->masterCard) : 0,
         reported != nullptr ? (juce::int64) reported->deviceDanteCardID : 0);
    list.setText (lines.joinIntoString ("\n"), false);
}

void XDeviceCardConfigWarningScreen::resized()
{
    list.setBounds (getLocalBounds());
}

//==============================================================================
XDeviceCardConfigWarningDialog::XDeviceCardConfigWarningDialog()
{
    addAndMakeVisible (screen);
    okButton.setButtonText (XLabelText::XgetText (XLABEL_OK_79));
    okButton.onClick = [this]
    {
        if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
            window->exitModalState (0);
    };
    addAndMakeVisible (okButton);
    setSize (420, 300);
}

XDeviceCardConfigWarningDialog* XDeviceCardConfigWarningDialog::XgetInstance()
{
    if (xDeviceCardConfigWarningInstance == nullptr)
        xDeviceCardConfigWarningInstance = std::make_unique<XDeviceCardConfigWarningDialog>();

    return xDeviceCardConfigWarningInstance.get();
}

void XDeviceCardConfigWarningDialog::XdeleteInstance()
{
    xDeviceCardConfigWarningInstance.reset();
}

void XDeviceCardConfigWarningDialog::resized()
{
    auto area = getLocalBounds().reduced (8);
    okButton.setBounds (area.removeFromBottom (24).removeFromRight (80));
    area.removeFromBottom (8);
    screen.setBounds (area);
}
