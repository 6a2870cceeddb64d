#include "XConsoleLuaDriverBuilderDialog.h"

#include "XConsoleLuaDriverListScreen.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <gui/text/XLabelText.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>

namespace
{
    XComponentSingletonHolder<XConsoleLuaDriverBuilderDialog> consoleLuaDriverBuilderDialogSingleton;
}

XConsoleLuaDriverListScreen* XConsoleLuaDriverBuilderDialog::C_driverList = nullptr;
XScrollWindow* XConsoleLuaDriverBuilderDialog::C_driverScroll = nullptr;

XConsoleLuaDriverBuilderDialog::XConsoleLuaDriverBuilderDialog()
{
    doneButton.setButtonText (XLabelText::XgetGuardedText ((XLabelTextID) 219));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);
    XsetDialogKeys (*this, &doneButton, nullptr, XDEFAULT_TAKES_KEYBOARD);

    XbuildScrollingScreen (*this, driverList, driverScroll, C_driverList, C_driverScroll);
    driverList->XaddDialogListener (this);

    // The screen starts at its own size and then takes its size from the
    // dialog (resized): the list's columns need the whole width, which the
    // smaller first size would cut.
    driverList->setSize (940, 600);
    setSize (1000, 700);
}

XConsoleLuaDriverBuilderDialog::~XConsoleLuaDriverBuilderDialog()
{
    if (driverList != nullptr)
        driverList->XremoveDialogListener (this);

    XdropScrollingScreen (*this, driverList, driverScroll, C_driverList, C_driverScroll);
}

XConsoleLuaDriverBuilderDialog* XConsoleLuaDriverBuilderDialog::XgetInstance()                     { return consoleLuaDriverBuilderDialogSingleton.XgetInstance(); }
XConsoleLuaDriverBuilderDialog* XConsoleLuaDriverBuilderDialog::XgetExistingInstance() noexcept    { return consoleLuaDriverBuilderDialogSingleton.XgetExistingInstance(); }
void XConsoleLuaDriverBuilderDialog::XdeleteInstance()                                              { consoleLuaDriverBuilderDialogSingleton.XdeleteInstance(); }

void XConsoleLuaDriverBuilderDialog::XdialogScreenActionHandler (int action)
{
    if (action == 7)
    {
        driverId = XLuaDeviceDriverDefinition::C_maxCustomDriverID + 1;
    }
    else if (action == 5 || action == 6)
    {
        const auto* selected = driverList != nullptr ? driverList->XgetSelectedDefinition() : nullptr;
        driverId = selected != nullptr ? selected->XgetDefinitionID() : 0;
    }
    else
    {
        return;
    }

    reportedAction = action;
    editable = action == 5;
    XendDialog (*this, (int) driverId);
}

void XConsoleLuaDriverBuilderDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleLuaDriverBuilderDialog::resized()
{
    const int w = getWidth(), h = getHeight();

    if (driverScroll != nullptr)
        driverScroll->setSize (w - 4, h - 54);

    if (driverList != nullptr)
        driverList->setSize (w - 24, h - 74);

    doneButton.setBounds ((w - 74) / 2, h - 39, 70, 30);
}

void XConsoleLuaDriverBuilderDialog::buttonClicked (juce::Button* button)
{
    if (button == &doneButton)
        XendDialog (*this, 0);
}
