#pragma once

#include "XBaseDialog.h"
#include "XConsolePreferenceScreens.h"

#include <memory>

//==============================================================================
/**
    The preferences: three tabs ("General", "Look & Feel", "Debug Info"),
    each a page in a scrolling view, and "Done", which writes "Settings.xml"
    when a page changed a setting and ends the dialog with 0. Changes left
    unwritten by another ending are written when the console saves the
    settings at exit.

    One per process, kept until shut-down; message thread only.
*/
class XConsolePreferenceDialog : public XBaseDialog,
                                 public juce::TabbedComponent,
                                 public juce::Button::Listener
{
public:
    XConsolePreferenceDialog();
    ~XConsolePreferenceDialog() override;

    static XConsolePreferenceDialog* XgetInstance();

    /** Deletes the dialog, its pages and their views (shut-down). */
    static void XdeleteInstance();

    /** Loads the page of the current tab and takes the size that shows every
        page whole (at least 580 x 420); before every showing. */
    void XloadDialogData();

    /** The width every page of the open dialog needs, the widest of them. */
    static int XgetPagesWidth();

    /** The open dialog's pages and the scroll windows that show them (not
        owned); null before the first dialog and after it is deleted. */
    static XConsolePreferenceGeneralScreen* C_generalScreen;
    static XConsolePreferenceEditingScreen* C_editingScreen;
    static XConsolePreferenceDebugScreen* C_debugScreen;
    static XScrollWindow* C_generalScroll;
    static XScrollWindow* C_editingScroll;
    static XScrollWindow* C_debugScroll;

    int currentTab = 0;
    juce::TextButton doneButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void buttonClicked (juce::Button*) override;

private:
    std::unique_ptr<XConsolePreferenceGeneralScreen> generalScreen;
    std::unique_ptr<XConsolePreferenceEditingScreen> editingScreen;
    std::unique_ptr<XConsolePreferenceDebugScreen> debugScreen;
    std::unique_ptr<XScrollWindow> generalScroll;
    std::unique_ptr<XScrollWindow> editingScroll;
    std::unique_ptr<XScrollWindow> debugScroll;

    void xactivate (int tab);
    void xfitToPages();

    JUCE_DECLARE_NON_COPYABLE (XConsolePreferenceDialog)
};
