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

    /** The width every page needs, the widest of them. */
    static int XgetPagesWidth();

    static std::unique_ptr<XConsolePreferenceGeneralScreen> C_generalScreen;
    static std::unique_ptr<XConsolePreferenceEditingScreen> C_editingScreen;
    static std::unique_ptr<XConsolePreferenceDebugScreen> C_debugScreen;
    static std::unique_ptr<XScrollWindow> C_generalScroll;
    static std::unique_ptr<XScrollWindow> C_editingScroll;
    static std::unique_ptr<XScrollWindow> C_debugScroll;

    int currentTab = 0;
    juce::TextButton doneButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    void buttonClicked (juce::Button*) override;

private:
    void xactivate (int tab);
    void xfitToPages();

    JUCE_DECLARE_NON_COPYABLE (XConsolePreferenceDialog)
};
