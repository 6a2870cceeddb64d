#include "XConsoleDesignTemplateSelectionDialog.h"

#include <base/settings/XDSPDesignInfo.h>
#include <gui/text/XLabelText.h>
#include <model/devices/XPelmorBaseDevice.h>

namespace
{
    std::unique_ptr<XConsoleDesignTemplateSelectionDialog> xConsoleDesignTemplateSelectionDialogInstance;
}

XConsoleDesignTemplateSelectionDialog::XConsoleDesignTemplateSelectionDialog()
{
    list.setMultiLine (true);
    list.setReadOnly (true);
    addAndMakeVisible (list);

    auto end = [this] (int result)
    {
        if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
            window->exitModalState (result);
    };

    okButton.setButtonText (XLabelText::XgetText (XLABEL_OK_79));
    okButton.onClick = [end] { end (1); };
    cancelButton.setButtonText (XLabelText::XgetText (XLABEL_CANCEL_80));
    cancelButton.onClick = [end] { end (0); };
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    setSize (360, 260);
}

XConsoleDesignTemplateSelectionDialog* XConsoleDesignTemplateSelectionDialog::XgetInstance()
{
    if (xConsoleDesignTemplateSelectionDialogInstance == nullptr)
        xConsoleDesignTemplateSelectionDialogInstance = std::make_unique<XConsoleDesignTemplateSelectionDialog>();

    return xConsoleDesignTemplateSelectionDialogInstance.get();
}

void XConsoleDesignTemplateSelectionDialog::XdeleteInstance()
{
    xConsoleDesignTemplateSelectionDialogInstance.reset();
}

void XConsoleDesignTemplateSelectionDialog::XloadDialogData (XPelmorBaseDevice* device)
{
    templateNames.clear();

    if (device != nullptr)
    {
        XDSPDesignArray templates;
        XDSPDesignInfo::XgetAllDesignDescription (device->XgetDevicePhysicalModelName(), templates);

        for (auto& design : templates)
            if (design != nullptr)
                templateNames.add (design->description.isNotEmpty() ? design->description : design->name);
    }

    list.setText (templateNames.joinIntoString ("\n"), false);
}

void XConsoleDesignTemplateSelectionDialog::resized()
{
    auto area = getLocalBounds().reduced (8);
    auto buttons = area.removeFromBottom (24);
    cancelButton.setBounds (buttons.removeFromRight (80));
    buttons.removeFromRight (8);
    okButton.setBounds (buttons.removeFromRight (80));
    area.removeFromBottom (8);
    list.setBounds (area);
}
