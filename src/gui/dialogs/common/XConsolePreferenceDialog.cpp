#include "XConsolePreferenceDialog.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <base/settings/XSystemSetting.h>
#include <gui/text/XLabelText.h>
#include <gui/twins/XGUIConstant.h>

std::unique_ptr<XConsolePreferenceGeneralScreen> XConsolePreferenceDialog::C_generalScreen;
std::unique_ptr<XConsolePreferenceEditingScreen> XConsolePreferenceDialog::C_editingScreen;
std::unique_ptr<XConsolePreferenceDebugScreen> XConsolePreferenceDialog::C_debugScreen;
std::unique_ptr<XScrollWindow> XConsolePreferenceDialog::C_generalScroll;
std::unique_ptr<XScrollWindow> XConsolePreferenceDialog::C_editingScroll;
std::unique_ptr<XScrollWindow> XConsolePreferenceDialog::C_debugScroll;

namespace
{
    XComponentSingletonHolder<XConsolePreferenceDialog> xConsolePreferenceDialogSingleton;
}

XConsolePreferenceDialog::XConsolePreferenceDialog()
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    C_generalScreen = std::make_unique<XConsolePreferenceGeneralScreen>();
    C_editingScreen = std::make_unique<XConsolePreferenceEditingScreen>();
    C_debugScreen = std::make_unique<XConsolePreferenceDebugScreen>();
    C_generalScroll = std::make_unique<XScrollWindow>();
    C_editingScroll = std::make_unique<XScrollWindow>();
    C_debugScroll = std::make_unique<XScrollWindow>();

    C_generalScroll->setViewedComponent (C_generalScreen.get(), false);
    C_editingScroll->setViewedComponent (C_editingScreen.get(), false);
    C_debugScroll->setViewedComponent (C_debugScreen.get(), false);

    setTabBarDepth (25);
    const auto background = XGUIConstant::C_dialogScreenBackgroundColour;
    addTab (XLabelText::XgetText ((XLabelTextID) 214), background, C_generalScroll.get(), false);
    addTab (XLabelText::XgetText ((XLabelTextID) 412), background, C_editingScroll.get(), false);
    addTab (XLabelText::XgetText ((XLabelTextID) 379), background, C_debugScroll.get(), false);

    doneButton.setButtonText (XLabelText::XgetText ((XLabelTextID) 219));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);
    XsetDialogKeys (*this, &doneButton, nullptr, XDEFAULT_TAKES_KEYBOARD);

    setBounds (0, 0, 580, 420);
    xfitToPages();
}

XConsolePreferenceDialog::~XConsolePreferenceDialog()
{
    clearTabs();

    for (auto* scroll : { C_generalScroll.get(), C_editingScroll.get(), C_debugScroll.get() })
        if (scroll != nullptr)
            scroll->setViewedComponent (nullptr, false);

    C_generalScroll.reset();
    C_editingScroll.reset();
    C_debugScroll.reset();
    C_generalScreen.reset();
    C_editingScreen.reset();
    C_debugScreen.reset();
}

XConsolePreferenceDialog* XConsolePreferenceDialog::XgetInstance()    { return xConsolePreferenceDialogSingleton.XgetInstance(); }
void XConsolePreferenceDialog::XdeleteInstance()                       { xConsolePreferenceDialogSingleton.XdeleteInstance(); }

void XConsolePreferenceDialog::XloadDialogData()
{
    xactivate (getCurrentTabIndex());
    xfitToPages();
}

int XConsolePreferenceDialog::XgetPagesWidth()
{
    return juce::jmax (C_generalScreen->XgetWantedWidth(), C_editingScreen->XgetWantedWidth(), C_debugScreen->XgetWantedWidth());
}

void XConsolePreferenceDialog::xfitToPages()
{
    // The pages scroll inside a smaller window (a small screen): the window
    // that shows them is as large as the tallest and widest of them, beside
    // the tab bar, the Done strip and the scroll window's bar.
    int tallest = 0;

    for (juce::Component* page : { (juce::Component*) C_generalScreen.get(), (juce::Component*) C_editingScreen.get(),
                                   (juce::Component*) C_debugScreen.get() })
        tallest = juce::jmax (tallest, page->getHeight());

    const int bar = C_generalScroll->getScrollBarThickness();
    setSize (juce::jmax (580, XgetPagesWidth() + 24 + bar), juce::jmax (420, tallest + 79 + bar));
}

void XConsolePreferenceDialog::xactivate (int tab)
{
    currentTab = tab;

    switch (tab)
    {
        case 0:     C_generalScreen->XactivateScreen(); break;
        case 1:     C_editingScreen->XactivateScreen(); break;
        case 2:     C_debugScreen->XactivateScreen(); break;
        default:    break;
    }
}

void XConsolePreferenceDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsolePreferenceDialog::resized()
{
    juce::TabbedComponent::resized();

    const int w = getWidth(), h = getHeight();

    for (auto* scroll : { C_generalScroll.get(), C_editingScroll.get(), C_debugScroll.get() })
        scroll->setSize (w - 4, juce::jmax (0, h - 79));

    for (juce::Component* screen : { (juce::Component*) C_generalScreen.get(), (juce::Component*) C_editingScreen.get(),
                                     (juce::Component*) C_debugScreen.get() })
        screen->setSize (juce::jmax (430, XgetPagesWidth(), w - 24), screen->getHeight());

    doneButton.setBounds ((w - 74) / 2, h - 49, 70, 30);
}

void XConsolePreferenceDialog::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    // The constructor's first tab arrives before the pages are complete.
    if (C_debugScreen != nullptr)
        xactivate (newCurrentTabIndex);
}

void XConsolePreferenceDialog::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;

    auto& settings = XSystemSetting::XgetSettings();

    if (settings.settingsChanged)
        settings.XsaveSystemXML();

    // A file that could not be written is not reported; the console writes
    // the settings again at exit.
    settings.settingsChanged = false;
    XendDialog (*this, 0);
}
