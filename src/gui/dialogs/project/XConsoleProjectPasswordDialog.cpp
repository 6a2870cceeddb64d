#include "XConsoleProjectPasswordDialog.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XProjectContainer.h>

XConsoleProjectPasswordScreen* XConsoleProjectPasswordDialog::C_passwordScreen = nullptr;
XScrollWindow* XConsoleProjectPasswordDialog::C_passwordScroll = nullptr;

namespace
{
    XComponentSingletonHolder<XConsoleProjectPasswordDialog> xConsoleProjectPasswordDialogSingleton;

    const juce::String& xProjectPasswordLabel (int row)      { return XLabelText::XgetText ((XLabelTextID) row); }
    const juce::String& xProjectPasswordMessage (int row)    { return XLiteral::XgetText (row); }

    // Every prompt of the dialog: masked, starting empty, titled "Change
    // Password" also while a first password is added.
    bool xProjectPasswordAsk (int messageRow, juce::String& entry)
    {
        entry.clear();
        return XMessageBox::XgetUserStringInput (xProjectPasswordLabel (223), xProjectPasswordMessage (messageRow), entry, true);
    }
}

//==============================================================================
XConsoleProjectPasswordScreen::XConsoleProjectPasswordScreen()
{
    clearButton.setButtonText (xProjectPasswordLabel (222));
    changeButton.setButtonText (xProjectPasswordLabel (224));
    clearButton.addListener (this);
    changeButton.addListener (this);
    addChildComponent (clearButton);
    addChildComponent (changeButton);
    setSize (500, 60);
}

XConsoleProjectPasswordScreen::~XConsoleProjectPasswordScreen() = default;

void XConsoleProjectPasswordScreen::XsetProject (XProjectContainer* newProject)
{
    project = newProject;
    hasProject = project != nullptr;

    if (hasProject)
    {
        topOffset = 10;
        addAndMakeVisible (clearButton);
        addAndMakeVisible (changeButton);
        setSize (getWidth(), 75);
    }
    else
    {
        removeChildComponent (&clearButton);
        removeChildComponent (&changeButton);
        setSize (getWidth(), 10);
    }

    xrefresh();
}

juce::String XConsoleProjectPasswordScreen::XgetStatusText() const
{
    return xProjectPasswordMessage (hasPassword ? 129 : 128);
}

void XConsoleProjectPasswordScreen::xrefresh()
{
    hasPassword = project != nullptr && project->key.isNotEmpty();
    changeButton.setButtonText (xProjectPasswordLabel (hasPassword ? 223 : 224));
    clearButton.setEnabled (hasPassword);
    resized();
    repaint();
}

void XConsoleProjectPasswordScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    if (! hasProject)
        return;

    const int w = getWidth();

    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    g.drawRoundedRectangle (50.0f, 10.0f, (float) (w - 100), 55.0f, 5.0f, 1.0f);

    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    // Row 217 is "Device Security", the device setup's frame: this one guards the project.
    g.drawText (xProjectPasswordLabel (440), 55, 12, 400, 15, juce::Justification::centredLeft);

    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.drawText (XgetStatusText(), 75, 30, w - 325, 20, juce::Justification::centredLeft);
}

void XConsoleProjectPasswordScreen::resized()
{
    const int w = getWidth();
    clearButton.setBounds (w - 250, 30, 90, 25);
    changeButton.setBounds (w - 160, 30, 90, 25);
}

void XConsoleProjectPasswordScreen::buttonClicked (juce::Button* button)
{
    if (project == nullptr)
        return;

    if (button == &clearButton)
        xclearPassword();
    else if (button == &changeButton)
        xchangePassword();

    xrefresh();
}

bool XConsoleProjectPasswordScreen::xcheckCurrentPassword()
{
    if (! hasPassword)
        return true;

    juce::String entry;

    if (! xProjectPasswordAsk (130, entry))
        return false;

    if (entry.isEmpty() || XProjectContainer::XpasswordKey (entry) != project->key)
    {
        XMessageBox::XshowWarningMessage (xProjectPasswordMessage (47));
        return false;
    }

    return true;
}

void XConsoleProjectPasswordScreen::xclearPassword()
{
    if (! xcheckCurrentPassword())
        return;

    if (! XMessageBox::XshowYesNoMessage (xProjectPasswordMessage (48)))
        return;

    project->XsetProjectKey ({});
    XMessageBox::XshowInfoMessage (xProjectPasswordMessage (134));
}

void XConsoleProjectPasswordScreen::xchangePassword()
{
    if (! xcheckCurrentPassword())
        return;

    juce::String first, second;

    if (! xProjectPasswordAsk (131, first))
        return;

    // An empty password could not be entered as the current one later (that
    // check refuses empty entries), so it would lock the project's password
    // for good.
    if (first.isEmpty())
    {
        XMessageBox::XshowWarningMessage (xProjectPasswordMessage (XLITERAL_PASSWORD_CANNOT_BE_EMPTY));
        return;
    }

    if (! xProjectPasswordAsk (132, second))
        return;

    if (first != second)
    {
        XMessageBox::XshowInfoMessage (xProjectPasswordMessage (46));
        return;
    }

    project->XsetProjectKey (XProjectContainer::XpasswordKey (first));
    XMessageBox::XshowInfoMessage (xProjectPasswordMessage (133));
}

//==============================================================================
XConsoleProjectPasswordDialog::XConsoleProjectPasswordDialog()
{
    XbuildScrollingScreen (*this, passwordScreen, passwordScroll, C_passwordScreen, C_passwordScroll);

    okButton.setButtonText (xProjectPasswordLabel (79));
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    setSize (550, 150);
}

XConsoleProjectPasswordDialog::~XConsoleProjectPasswordDialog()
{
    XdropScrollingScreen (*this, passwordScreen, passwordScroll, C_passwordScreen, C_passwordScroll);
}

XConsoleProjectPasswordDialog* XConsoleProjectPasswordDialog::XgetInstance()
{
    return xConsoleProjectPasswordDialogSingleton.XgetInstance();
}

void XConsoleProjectPasswordDialog::XdeleteInstance()
{
    xConsoleProjectPasswordDialogSingleton.XdeleteInstance();
}

void XConsoleProjectPasswordDialog::XsetupDialog (XProjectContainer* newProject)
{
    project = newProject;
    passwordScreen->XsetProject (newProject);
    resized();
}

void XConsoleProjectPasswordDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleProjectPasswordDialog::resized()
{
    const int w = getWidth(), h = getHeight();

    okButton.setBounds ((w - 74) / 2, h - 39, 70, 30);
    passwordScroll->setSize (w - 4, juce::jmax (0, h - 54));
    passwordScreen->setSize (w < 504 ? 480 : w - 24, passwordScreen->getHeight());
}

void XConsoleProjectPasswordDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        XendDialog (*this, 0);
}
