/*
 * Shows, as text to copy, the native command strings that write and read a control's value.
 * XsetupDialog passes the control to the screen, whose Xsetup chooses the sections, asks the
 * control's first proxy for the strings and sets the height; paint and resized then work from
 * showWrite, showRead and the two tops. The shared instance must therefore be set up again for
 * each control. Nothing is edited, so nothing is written back.
 */
#include "XConsoleNativeControlStringDialog.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>
#include <model/controls/XControlBaseComponent.h>
#include <proxy/dsp/XDSPProxy.h>

namespace
{
    XComponentSingletonHolder<XConsoleNativeControlStringDialog> consoleNativeControlStringDialogSingleton;

    void xNativeStringStyle (juce::TextEditor& box)
    {
        box.setMultiLine (true, true);
        // Read-only rather than disabled: the user is invited to copy the text.
        box.setReadOnly (true);
        box.setCaretVisible (false);
        box.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        box.setColour (juce::TextEditor::backgroundColourId, juce::Colour::fromRGB (154, 154, 154));
        box.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    }

    // Keeps a box as a child of the screen only while it is shown. Removing a box that is no child
    // does nothing, and removal does not delete the box, so calls can alternate between the two
    // states.
    void xNativeStringShow (juce::Component& screen, juce::TextEditor& box, bool shown, const juce::String& text)
    {
        if (shown)
        {
            if (box.getParentComponent() != &screen)
                screen.addAndMakeVisible (box);

            box.setVisible (true);
            box.setText (text, false);
        }
        else
        {
            screen.removeChildComponent (&box);
            box.setVisible (false);
        }
    }
}

XConsoleNativeControlStringScreen* XConsoleNativeControlStringDialog::C_nativeScreen = nullptr;
XScrollWindow* XConsoleNativeControlStringDialog::C_nativeScroll = nullptr;

//==============================================================================
XConsoleNativeControlStringScreen::XConsoleNativeControlStringScreen()
{
    xNativeStringStyle (writeBox);
    xNativeStringStyle (readBox);
    setSize (580, 290);
}

XConsoleNativeControlStringScreen::~XConsoleNativeControlStringScreen()
{
    control = nullptr;
}

void XConsoleNativeControlStringScreen::Xsetup (XControlBaseComponent* newControl)
{
    control = newControl;
    showRead = control != nullptr;
    // A control with periodicBroadcast gets only the read section. Without a control both flags
    // are false; testing showRead first keeps the null pointer from being followed.
    showWrite = showRead && ! control->periodicBroadcast;
    writeString.clear();
    readString.clear();

    // Only the first proxy is asked. If there is none, or it is not an XDSPProxy, the sections
    // still appear but with empty text, because both strings were cleared above.
    auto* proxy = control != nullptr && ! control->proxies.isEmpty() ? dynamic_cast<XDSPProxy*> (control->proxies.getFirst()) : nullptr;
    // Top of the next section, each taking 90 pixels: with both, write is at 90, read at 180 and
    // the height 270; with read alone, read is at 90 and the height 180.
    int next = 90;

    if (showWrite)
    {
        writeTop = 90;

        if (proxy != nullptr)
            proxy->XobtainDSPWriteCommandString (juce::var (control->dspValue), writeString);

        next = 180;
    }

    xNativeStringShow (*this, writeBox, showWrite, writeString);

    if (showRead)
    {
        readTop = next;

        if (proxy != nullptr)
            proxy->XobtainDSPReadCommandString (readString);

        next += 90;
    }

    xNativeStringShow (*this, readBox, showRead, readString);
    // setSize calls resized() only when the size changes, so layout and repaint are also requested
    // directly for a control that needs the same height.
    setSize (getWidth(), next);
    resized();
    repaint();
}

void XConsoleNativeControlStringScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);

    if (showWrite)
        g.drawRoundedRectangle (50.0f, (float) writeTop, (float) (w - 100), 80.0f, 5.0f, 1.0f);

    if (showRead)
        g.drawRoundedRectangle (50.0f, (float) readTop, (float) (w - 100), 80.0f, 5.0f, 1.0f);

    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.drawFittedText (XTextTables::XlookupLabel (663), 50, 20, w - 100, 80, juce::Justification::centredLeft, 2);

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));

    if (showWrite)
        g.drawText (XTextTables::XlookupLabel (661), 55, writeTop + 2, w - 100, 15, juce::Justification::centredLeft, true);

    if (showRead)
        g.drawText (XTextTables::XlookupLabel (662), 55, readTop + 2, w - 100, 15, juce::Justification::centredLeft, true);
}

void XConsoleNativeControlStringScreen::resized()
{
    const int w = getWidth();
    writeBox.setBounds (75, writeTop + 20, w - 145, 40);
    readBox.setBounds (75, readTop + 20, w - 145, 40);
}

//==============================================================================
XConsoleNativeControlStringDialog::XConsoleNativeControlStringDialog()
{
    // Has to come before setSize, whose call of resized() uses both the screen and the scroll
    // window.
    XbuildScrollingScreen (*this, nativeScreen, nativeScroll, C_nativeScreen, C_nativeScroll);

    okButton.setButtonText (XTextTables::XlookupLabel (79));
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    setSize (600, 340);
}

XConsoleNativeControlStringDialog::~XConsoleNativeControlStringDialog()
{
    XdropScrollingScreen (*this, nativeScreen, nativeScroll, C_nativeScreen, C_nativeScroll);
}

XConsoleNativeControlStringDialog* XConsoleNativeControlStringDialog::XgetInstance()  { return consoleNativeControlStringDialogSingleton.XgetInstance(); }
void XConsoleNativeControlStringDialog::XdeleteInstance()                             { consoleNativeControlStringDialogSingleton.XdeleteInstance(); }

void XConsoleNativeControlStringDialog::XsetupDialog (XControlBaseComponent* control)
{
    XgetInstance()->nativeScreen->Xsetup (control);
}

void XConsoleNativeControlStringDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleNativeControlStringDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    nativeScroll->setSize (w - 4, h - 54);
    // 604 - 24 is 580, so the width grows without a jump; the height stays as Xsetup computed it.
    nativeScreen->setSize (w < 604 ? 580 : w - 24, nativeScreen->getHeight());
    okButton.setBounds ((w - 74) / 2, h - 39, 70, 30);
}

void XConsoleNativeControlStringDialog::buttonClicked (juce::Button* button)
{
    // The single button ends with 1, the value the generic dialog uses for Cancel; there is no
    // edit to take over.
    if (button == &okButton)
        XendDialog (*this, 1);
}
