/*
 * Builds a 600 by 400 component with a single button and hands its lifetime to a file-level
 * singleton holder, through which the three static methods pass. A click ends the dialog with 0
 * and changes none of the public result fields, so whoever shows the dialog sets those beforehand.
 */
#include "XConsoleLuaDriverBuilderDialog.h"

#include <base/core/XSingletonHolder.h>
#include <gui/text/XLabelText.h>

namespace
{
    XSingletonHolder<XConsoleLuaDriverBuilderDialog> consoleLuaDriverBuilderDialogSingleton;
}

XConsoleLuaDriverBuilderDialog::XConsoleLuaDriverBuilderDialog()
{
    doneButton.setButtonText (XLabelText::XgetGuardedText ((XLabelTextID) 219));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);
    setSize (600, 400);
}

XConsoleLuaDriverBuilderDialog* XConsoleLuaDriverBuilderDialog::XgetInstance()                     { return consoleLuaDriverBuilderDialogSingleton.XgetInstance(); }
XConsoleLuaDriverBuilderDialog* XConsoleLuaDriverBuilderDialog::XgetExistingInstance() noexcept    { return consoleLuaDriverBuilderDialogSingleton.XgetExistingInstance(); }
void XConsoleLuaDriverBuilderDialog::XdeleteInstance()                                              { consoleLuaDriverBuilderDialogSingleton.XdeleteInstance(); }

void XConsoleLuaDriverBuilderDialog::resized()
{
    // Keeps 10 pixels free at the right and bottom: at 600 by 400 the button starts at (490, 365).
    doneButton.setBounds (getWidth() - 110, getHeight() - 35, 100, 25);
}

void XConsoleLuaDriverBuilderDialog::buttonClicked (juce::Button* button)
{
    if (button == &doneButton)
        XendDialog (*this, 0);
}
