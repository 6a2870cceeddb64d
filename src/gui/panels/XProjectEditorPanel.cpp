#include "XProjectEditorPanel.h"

XProjectEditorPanel::XProjectEditorPanel()
{
    titleBar.XaddTitleBarListener (this);
    titleBar.XshowButton (TITLE_BUTTON_CLOSE);
    titleBar.XsetOnlineState (false);
    addAndMakeVisible (titleBar);
}

XProjectEditorPanel::~XProjectEditorPanel()
{
    titleBar.listeners.removeAllInstancesOf (this);
}

void XProjectEditorPanel::XaddPanelListener (XPanelListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XProjectEditorPanel::XremovePanelListener (XPanelListener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

void XProjectEditorPanel::XsetPanelName (const juce::String& name)
{
    panelName = name;
    titleBar.XsetTitle (name);
    repaint();
}

void XProjectEditorPanel::XsetSizeAndPosition (int x, int y, int width, int height)
{
    setBounds (x, y, juce::jmax (120, width), juce::jmax (50, height));
}

void XProjectEditorPanel::xgoOnline (bool goOnline, bool)
{
    online = goOnline;
    titleBar.XsetOnlineState (goOnline);
}

void XProjectEditorPanel::XshowSaveButton()
{
    saveButtonShown = true;
    titleBar.XshowButton (TITLE_BUTTON_SAVE);
}

void XProjectEditorPanel::XhideSaveButton()
{
    saveButtonShown = false;
    titleBar.XhideButton (TITLE_BUTTON_SAVE);
}

void XProjectEditorPanel::resized()
{
    // The project bar needs its full 30 px: its texts and controls sit 2 to
    // 27 px down and lose their lower part in anything less.
    titleBar.setBounds (2, 2, juce::jmax (0, getWidth() - 4), C_titleBarHeight);
}

// Called on the message thread by the title bar, from inside its button's
// click. A close may delete this panel and its title bar, so the request is
// handed on from the message loop, after the click has returned.
void XProjectEditorPanel::XtitleButtonActionHandler (int button)
{
    if (button != TITLE_BUTTON_SAVE && button != TITLE_BUTTON_CLOSE)
        return;

    juce::Component::SafePointer<XProjectEditorPanel> self (this);

    juce::MessageManager::callAsync ([self, button]
    {
        if (self == nullptr)
            return;

        // A copy: a handler may close the project and so delete this panel.
        const auto targets = self->listeners;

        for (auto* listener : targets)
        {
            if (self == nullptr || ! self->listeners.contains (listener))
                continue;

            if (button == TITLE_BUTTON_SAVE)
                listener->XpanelSaveHandler (self.getComponent());
            else
                listener->XpanelCloseHandler (self.getComponent());
        }
    });
}
