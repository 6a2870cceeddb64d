#include "XConsoleLuaDriverBuilderDialog.h"

#include <gui/XLabelText.h>

namespace
{
    std::unique_ptr<XConsoleLuaDriverBuilderDialog> singleton;
}

XConsoleLuaDriverBuilderDialog::XConsoleLuaDriverBuilderDialog()
{
    doneButton.setButtonText (XLabelText::XgetGuardedText ((XLabelTextID) 219));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);
    setSize (600, 400);
}

XConsoleLuaDriverBuilderDialog* XConsoleLuaDriverBuilderDialog::XgetInstance()
{
    if (singleton == nullptr)
        singleton = std::make_unique<XConsoleLuaDriverBuilderDialog>();

    return singleton.get();
}

XConsoleLuaDriverBuilderDialog* XConsoleLuaDriverBuilderDialog::XgetExistingInstance() noexcept
{
    return singleton.get();
}

void XConsoleLuaDriverBuilderDialog::XdeleteInstance()
{
    singleton.reset();
}

void XConsoleLuaDriverBuilderDialog::resized()
{
    doneButton.setBounds (getWidth() - 110, getHeight() - 35, 100, 25);
}

void XConsoleLuaDriverBuilderDialog::buttonClicked (juce::Button* button)
{
    if (button == &doneButton)
        XendDialog (*this, 0);
}
