#pragma once

#include <gui/modal/XModalDialog.h>
#include <gui/windows/XScrollWindow.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

//==============================================================================
/** What a dialog's screen reports to its dialog: 0 ends it with result 0
    (accept), 3 with -1 (cancel); the others are for screens that need them. */
enum KavrelDialogScreenAction : int
{
    XSCREEN_ACTION_ACCEPT = 0,
    XSCREEN_ACTION_APPLY = 1,
    XSCREEN_ACTION_REFRESH = 2,
    XSCREEN_ACTION_CANCEL = 3
};

//==============================================================================
/** Told by a dialog's screen of what the user did on it. Message thread. */
class XDialogScreenListener
{
public:
    virtual ~XDialogScreenListener() = default;

    /** The screen asks its dialog to act; the default does nothing. */
    virtual void XdialogScreenActionHandler (KavrelDialogScreenAction) {}
};

//==============================================================================
/**
    The base of every dialog of the application's dialog set. A dialog only
    collects a choice and ends with a result code; whoever showed it acts on
    the code.

    Ending: when a juce::DialogWindow encloses the dialog, its modal state ends
    with the code; otherwise each listener of the dialog's own list is told,
    the most recently added first. The dialogs shown through XModalDialog leave
    that list empty.

    Message thread.
*/
class XBaseDialog : public XDialogScreenListener
{
public:
    XBaseDialog();
    ~XBaseDialog() override;

    /** The id the dialog was last shown under; -1 when created. */
    int dialogId = -1;

    /** Listeners told of the ending when no dialog window encloses the dialog;
        not owned. */
    juce::Array<XModalDialogResultListener*> resultListeners;

    /** Takes logo and its size from the embedded image resource named
        imageName: an empty name drops the logo (size 0 x 0), an unknown name or
        one that is no image keeps the previous logo. */
    static void XloadLogo (const juce::String& imageName, juce::Image& logo, int& logoWidth, int& logoHeight);

    /** Gives a text field of a dialog the dialog colours: the light field
        background (XGUIConstant::C_dialogEditorBackgroundColour) and, with it,
        black text, caret and selected text, so the field reads the same
        whichever look and feel is in force (the framework's own draws white
        text); text already in the field is recoloured. */
    static void XsetFieldColours (juce::TextEditor& field);

    /** The same for a combo box: the light background, black text and a dark arrow. */
    static void XsetFieldColours (juce::ComboBox& field);

protected:
    /** Makes screen and scroll when missing and lets scroll show screen
        without owning it; a tabbed dialog hands scroll to its tab. */
    template <class Screen>
    static void XmakeScrollingScreen (std::unique_ptr<Screen>& screen, std::unique_ptr<XScrollWindow>& scroll)
    {
        if (screen == nullptr)
            screen = std::make_unique<Screen>();

        if (scroll == nullptr)
            scroll = std::make_unique<XScrollWindow>();

        scroll->setViewedComponent (screen.get(), false);
    }

    /** XmakeScrollingScreen that also names screen and scroll in the
        class-wide pointers current and currentScroll until
        XdropScrollingScreen. */
    template <class Screen>
    static void XmakeScrollingScreen (std::unique_ptr<Screen>& screen, std::unique_ptr<XScrollWindow>& scroll,
                                      Screen*& current, XScrollWindow*& currentScroll)
    {
        XmakeScrollingScreen (screen, scroll);
        XnameAsCurrent (current, screen);
        XnameAsCurrent (currentScroll, scroll);
    }

    /** XmakeScrollingScreen, then adds scroll to dialog: the shape of every
        dialog whose screen scrolls. */
    template <class Screen>
    static void XbuildScrollingScreen (juce::Component& dialog, std::unique_ptr<Screen>& screen,
                                       std::unique_ptr<XScrollWindow>& scroll)
    {
        XmakeScrollingScreen (screen, scroll);
        dialog.addAndMakeVisible (*scroll);
    }

    /** Takes scroll out of dialog and deletes scroll and screen. */
    template <class Screen>
    static void XdropScrollingScreen (juce::Component& dialog, std::unique_ptr<Screen>& screen,
                                      std::unique_ptr<XScrollWindow>& scroll)
    {
        if (scroll != nullptr)
        {
            dialog.removeChildComponent (scroll.get());
            scroll->setViewedComponent (nullptr, false);
        }

        scroll.reset();
        screen.reset();
    }

    /** XbuildScrollingScreen for a dialog whose screen and scroll window are
        also named in class-wide pointers: current and currentScroll name the
        dialog's own from here until XdropScrollingScreen. */
    template <class Screen>
    static void XbuildScrollingScreen (juce::Component& dialog, std::unique_ptr<Screen>& screen,
                                       std::unique_ptr<XScrollWindow>& scroll,
                                       Screen*& current, XScrollWindow*& currentScroll)
    {
        XmakeScrollingScreen (screen, scroll, current, currentScroll);
        dialog.addAndMakeVisible (*scroll);
    }

    /** XdropScrollingScreen that first clears current and currentScroll
        where they still name the dialog's own. */
    template <class Screen>
    static void XdropScrollingScreen (juce::Component& dialog, std::unique_ptr<Screen>& screen,
                                      std::unique_ptr<XScrollWindow>& scroll,
                                      Screen*& current, XScrollWindow*& currentScroll)
    {
        XforgetAsCurrent (current, screen);
        XforgetAsCurrent (currentScroll, scroll);
        XdropScrollingScreen (dialog, screen, scroll);
    }

    /** Names a dialog's own object in a class-wide pointer, for the code that
        reaches the open dialog's screen by the class. */
    template <class Named, class Owned>
    static void XnameAsCurrent (Named*& current, const std::unique_ptr<Owned>& owned) noexcept
    {
        current = owned.get();
    }

    /** Clears a class-wide pointer that still names a dialog's own object,
        before the object goes; one naming another dialog's is left. */
    template <class Named, class Owned>
    static void XforgetAsCurrent (Named*& current, const std::unique_ptr<Owned>& owned) noexcept
    {
        if (current != nullptr && current == owned.get())
            current = nullptr;
    }

    /** Labels ok "Ok" and cancel "Cancel" (label rows 79 and 80), lets
        listener hear both and shows them on dialog. */
    static void XaddOkCancelButtons (juce::Component& dialog, juce::Button::Listener& listener,
                                     juce::TextButton& ok, juce::TextButton& cancel);

    /** Places ok and cancel side by side at the foot of a dialog w x h. */
    static void XplaceOkCancelButtons (juce::TextButton& ok, juce::TextButton& cancel, int w, int h);

    /** Ends the dialog shown in component with code. */
    void XendDialog (juce::Component& component, int code);

    /** How a dialog's keys behave beyond Return (XsetDialogKeys). */
    enum XDialogKeyOptions
    {
        XESCAPE_ENDS_DIALOG = 1,        ///< Escape presses the cancel button or dismisses
        XDEFAULT_TAKES_KEYBOARD = 2,    ///< the default button holds the keyboard when the dialog opens
        XFIELDS_HAND_ON_RETURN = 4      ///< a one-line text field hands Return on to the default button
    };

    /** Gives the dialog shown in component (the dialog itself) its keys,
        wherever the focus is inside it: Return presses defaultButton, unless
        another button has the focus and takes it. With XESCAPE_ENDS_DIALOG,
        Escape presses cancelButton or, without one, closes the dialog as the
        window's close button does (XModalDialog::C_dismissedResult); without
        it Escape is left to the window, for a dialog that Escape does not
        close. With XDEFAULT_TAKES_KEYBOARD the default button holds the
        keyboard when the dialog opens (its mark shows which button Return
        presses), for a dialog whose first control is not the choice itself.
        A combo box of the dialog (one on a page shown later or added later
        included) hands Return on instead of opening its list; its arrow keys
        still choose. With XFIELDS_HAND_ON_RETURN a one-line text field does
        the same, for a dialog whose fields act on nothing by themselves; a
        multi-line field keeps Return for a new line. Call once. */
    void XsetDialogKeys (juce::Component& component, juce::Button* defaultButton, juce::Button* cancelButton,
                         int options = XESCAPE_ENDS_DIALOG);

private:
    class XDialogKeys;
    std::unique_ptr<XDialogKeys> dialogKeys;
};
