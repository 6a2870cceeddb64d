/*
 * Gives dialogs a shared way to fetch an embedded logo and to report how they ended.
 */
#include "XBaseDialog.h"

#include <definitions/library/BinaryData.h>

void XBaseDialog::XloadLogo (const juce::String& imageName, juce::Image& logo, int& logoWidth, int& logoHeight)
{
    if (imageName.isEmpty())
    {
        logo = {};
        logoWidth = logoHeight = 0;
        return;
    }

    int size = 0;

    if (auto* data = BinaryData::getNamedResource (imageName.toRawUTF8(), size))
    {
        auto image = juce::ImageCache::getFromMemory (data, size);

        // Image and size change together and only after decoding succeeded, so the size keeps
        // matching the picture.
        if (image.isValid())
        {
            logo = image;
            logoWidth = image.getWidth();
            logoHeight = image.getHeight();
        }
    }
}

void XBaseDialog::XendDialog (juce::Component& component, int code)
{
    if (auto* window = component.findParentComponentOfClass<juce::DialogWindow>())
    {
        window->exitModalState (code);
        return;
    }

    // Counting down lets a listener remove itself during the call without another being skipped.
    for (int i = resultListeners.size(); --i >= 0;)
        resultListeners.getUnchecked (i)->XmodalDialogResultCallback (dialogId, code);
}
