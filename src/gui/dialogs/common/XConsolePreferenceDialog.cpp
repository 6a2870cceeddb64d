/*
 * Builds the tabbed preferences dialog and keeps its window, pages and scroll windows in step.
 * Showing it or changing tab runs xactivate, which has the chosen page reload its controls from
 * the shared settings. The pages change those settings directly, so Done only has to write them
 * out if the settingsChanged flag is up and then end the dialog. The class-wide pointers follow
 * the dialog's own pages from constructor to destructor, and the layout code reads page widths
 * through them.
 */
#include "XConsolePreferenceDialog.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <base/settings/XSystemSetting.h>
#include <gui/text/XLabelText.h>
#include <gui/twins/XGUIConstant.h>

// Set by the constructor and cleared by the destructor through XforgetAsCurrent, which leaves a
// pointer alone if it already names another dialog's page.
XConsolePreferenceGeneralScreen* XConsolePreferenceDialog::C_generalScreen = nullptr;
XConsolePreferenceEditingScreen* XConsolePreferenceDialog::C_editingScreen = nullptr;
XConsolePreferenceDebugScreen* XConsolePreferenceDialog::C_debugScreen = nullptr;
XScrollWindow* XConsolePreferenceDialog::C_generalScroll = nullptr;
XScrollWindow* XConsolePreferenceDialog::C_editingScroll = nullptr;
XScrollWindow* XConsolePreferenceDialog::C_debugScroll = nullptr;

namespace
{
    XComponentSingletonHolder<XConsolePreferenceDialog> xConsolePreferenceDialogSingleton;
}

XConsolePreferenceDialog::XConsolePreferenceDialog()
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    // The pages come before any tab or size call: setTabBarDepth, addTab and setBounds run
    // resized(), which dereferences all three pages and scroll windows.
    XmakeScrollingScreen (generalScreen, generalScroll, C_generalScreen, C_generalScroll);
    XmakeScrollingScreen (editingScreen, editingScroll, C_editingScreen, C_editingScroll);
    XmakeScrollingScreen (debugScreen, debugScroll, C_debugScreen, C_debugScroll);

    setTabBarDepth (25);
    const auto background = XGUIConstant::C_dialogScreenBackgroundColour;
    // The order of these calls fixes the tab indices 0, 1 and 2 that xactivate switches on.
    addTab (XLabelText::XgetText ((XLabelTextID) 214), background, generalScroll.get(), false);
    addTab (XLabelText::XgetText ((XLabelTextID) 412), background, editingScroll.get(), false);
    addTab (XLabelText::XgetText ((XLabelTextID) 379), background, debugScroll.get(), false);

    doneButton.setButtonText (XLabelText::XgetText ((XLabelTextID) 219));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);
    // Without XESCAPE_ENDS_DIALOG, Escape is left to the window; Return presses Done.
    XsetDialogKeys (*this, &doneButton, nullptr, XDEFAULT_TAKES_KEYBOARD);

    setBounds (0, 0, 580, 420);
    xfitToPages();
}

XConsolePreferenceDialog::~XConsolePreferenceDialog()
{
    // The tabs let go of the scroll windows first; they never owned them.
    clearTabs();
    // From the first drop on, XgetPagesWidth must not run, as it reads all three class-wide
    // pointers.
    XdropScrollingScreen (*this, generalScreen, generalScroll, C_generalScreen, C_generalScroll);
    XdropScrollingScreen (*this, editingScreen, editingScroll, C_editingScreen, C_editingScroll);
    XdropScrollingScreen (*this, debugScreen, debugScroll, C_debugScreen, C_debugScroll);
}

XConsolePreferenceDialog* XConsolePreferenceDialog::XgetInstance()    { return xConsolePreferenceDialogSingleton.XgetInstance(); }
void XConsolePreferenceDialog::XdeleteInstance()                       { xConsolePreferenceDialogSingleton.XdeleteInstance(); }

void XConsolePreferenceDialog::XloadDialogData()
{
    // Only the visible page is loaded here; the others load when their tab is chosen. Loading can
    // change a page's height, hence the new fit afterwards.
    xactivate (getCurrentTabIndex());
    xfitToPages();
}

// Needs a living dialog: the pointers are dereferenced unchecked.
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

    for (juce::Component* page : { (juce::Component*) generalScreen.get(), (juce::Component*) editingScreen.get(),
                                   (juce::Component*) debugScreen.get() })
        tallest = juce::jmax (tallest, page->getHeight());

    const int bar = generalScroll->getScrollBarThickness();
    // The 79 matches what resized() takes off for the scroll windows, so a tallest page of 495
    // gives 574 plus the bar, and the page still fits above a horizontal bar.
    setSize (juce::jmax (580, XgetPagesWidth() + 24 + bar), juce::jmax (420, tallest + 79 + bar));
}

// An index of -1, which clearTabs reports when no tab is left, is recorded but loads nothing.
void XConsolePreferenceDialog::xactivate (int tab)
{
    currentTab = tab;

    switch (tab)
    {
        case 0:     generalScreen->XactivateScreen(); break;
        case 1:     editingScreen->XactivateScreen(); break;
        case 2:     debugScreen->XactivateScreen(); break;
        default:    break;
    }
}

void XConsolePreferenceDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsolePreferenceDialog::resized()
{
    // The base class places the tab bar and the visible page first; the sizes set below then
    // replace its own.
    juce::TabbedComponent::resized();

    const int w = getWidth(), h = getHeight();

    for (auto* scroll : { generalScroll.get(), editingScroll.get(), debugScroll.get() })
        scroll->setSize (w - 4, juce::jmax (0, h - 79));

    // All pages share one width, while their heights stay as the pages set them.
    for (juce::Component* screen : { (juce::Component*) generalScreen.get(), (juce::Component*) editingScreen.get(),
                                     (juce::Component*) debugScreen.get() })
        screen->setSize (juce::jmax (430, XgetPagesWidth(), w - 24), screen->getHeight());

    doneButton.setBounds ((w - 74) / 2, h - 49, 70, 30);
}

void XConsolePreferenceDialog::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    // The constructor's first tab arrives before the pages are complete.
    if (debugScreen != nullptr)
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
