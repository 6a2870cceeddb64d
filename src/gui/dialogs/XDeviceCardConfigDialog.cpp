#include "XDeviceCardConfigDialog.h"

#include <definitions/devices/XCardBasedDeviceDefinition.h>
#include <gui/text/XLabelText.h>
#include <model/devices/XPelmorBaseDevice.h>

namespace
{
    std::unique_ptr<XDeviceCardConfigDialog> xDeviceCardConfigDialogInstance;
}

XDeviceCardConfigDialog::XDeviceCardConfigDialog()
{
    list.setMultiLine (true);
    list.setReadOnly (true);
    addAndMakeVisible (list);
    okButton.setButtonText (XLabelText::XgetText (XLABEL_OK_79));
    okButton.onClick = [this]
    {
        if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
            window->exitModalState (0);
    };
    addAndMakeVisible (okButton);
    setSize (360, 260);
}

XDeviceCardConfigDialog* XDeviceCardConfigDialog::XgetInstance()
{
    if (xDeviceCardConfigDialogInstance == nullptr)
        xDeviceCardConfigDialogInstance = std::make_unique<XDeviceCardConfigDialog>();

    return xDeviceCardConfigDialogInstance.get();
}

void XDeviceCardConfigDialog::XdeleteInstance()
{
    xDeviceCardConfigDialogInstance.reset();
}

void XDeviceCardConfigDialog::XsetupDialog (XPelmorBaseDevice* device)
{
    slotLines.clear();
    auto* definition = device != nullptr ? dynamic_cast<XCardBasedDeviceDefinition*> (device->definition) : nullptr;

    if (definition != nullptr)
        for (int slot = 0; slot < definition->XgetIOCardMax(); ++slot)
            slotLines.add (juce::String (slot + 1) + ": " + definition->XgetCardName (slot + 1));

    list.setText (slotLines.joinIntoString ("\n"), false);
}

void XDeviceCardConfigDialog::resized()
{
    auto area = getLocalBounds().reduced (8);
    okButton.setBounds (area.removeFromBottom (24).removeFromRight (80));
    area.removeFromBottom (8);
    list.setBounds (area);
}
