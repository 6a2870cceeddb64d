#pragma once

#include <gui/text/XLabelTextID.h>

#include <juce_core/juce_core.h>

#include <functional>

namespace juce { class Component; }

//==============================================================================
/**
    The ready-made message boxes. Titles and buttons are label rows in the
    current language; the message is the caller's, as a rule a message-table
    text. Each box goes through the presenter of XModalDialog, so tests can
    answer it without a display.

    Static only; message thread only. Every box but the information box runs a
    nested modal loop and returns when the user has chosen.
*/
class XMessageBox
{
public:
    /** Information icon, title "Application Information", button "Ok". Returns
        at once; nobody is told when it is dismissed. */
    static void XshowInfoMessage (const juce::String& message);

    /** The same, for a box that reports on the dialog holding keepClearOf:
        it opens beside that dialog, not over it, where the screen has room,
        so that the dialog's own buttons do not show under the box's. When
        set, onDismissed is called on the message thread once the box's Ok
        has been pressed, so that the box's Ok can finish the dialog too. */
    static void XshowInfoMessage (const juce::String& message, juce::Component& keepClearOf,
                                  std::function<void()> onDismissed = {});

    /** Warning icon, title "Warning Detected.", "Ok" and "Cancel": true for "Ok". */
    static bool XshowWarningMessage (const juce::String& message);

    /** Warning icon, title "Warning Detected.", and "Ok" alone: for a refusal
        or a failure that leaves nothing to cancel. Returns once the user has
        read it. */
    static void XshowWarningNotice (const juce::String& message);

    /** How a file the user asked for ended: success as an information box,
        failure as a warning notice (XshowWarningNotice), never a failure
        dressed as information. */
    static void XshowSaveOutcome (bool saved, const juce::String& success, const juce::String& failure);

    /** Question icon, title "Please Select", "Ok" and "Cancel": true for "Ok". */
    static bool XshowOkCancelMessage (const juce::String& message);

    /** As XshowOkCancelMessage, but "Cancel" holds the keyboard (and its
        mark) as the box opens, and Return presses it: for questions whose Ok
        cannot be undone (clearing, erasing, resetting, deleting or
        overwriting on a device or on disk). */
    static bool XshowOkCancelMessageCancelByDefault (const juce::String& message);

    /** Question icon, title "Please Select", "Yes" and "No": true for "Yes". */
    static bool XshowYesNoMessage (const juce::String& message);

    /** Question icon, title "Please Select", "Yes" and "Cancel": true for "Yes". */
    static bool XshowYesCancelMessage (const juce::String& message);

    /** Question icon, title "Please Select", and two buttons named after what
        they do (label rows): true for firstButton, which Return presses;
        false for secondButton, which Escape presses, and for a dismissal. */
    static bool XshowChoiceMessage (const juce::String& message, XLabelTextID firstButton, XLabelTextID secondButton);
    /** The same with secondButton holding the keyboard (and its mark) as the
        box opens: Return presses it, as Escape does. True for firstButton
        only: for a question whose first answer cannot be undone, as
        XshowOkCancelMessageCancelByDefault. */
    static bool XshowChoiceMessageSecondByDefault (const juce::String& message, XLabelTextID firstButton,
                                                   XLabelTextID secondButton);

    /** Question icon, title "Please Select", and three buttons (label rows):
        0 for the first, 1 for the second, 2 for the third and for a dismissal. */
    static int XshowThreeChoiceMessage (const juce::String& message, XLabelTextID firstButton,
                                        XLabelTextID secondButton, XLabelTextID thirdButton);

    /** A one-line text entry under title and message, starting with text, with
        "Ok" (Return) and "Cancel" (Escape). True for "Ok", and text then holds
        the edited line; otherwise text keeps its value. With password set the
        typed characters show as bullets. */
    static bool XgetUserStringInput (const juce::String& title, const juce::String& message,
                                     juce::String& text, bool password);

    XMessageBox() = delete;
};
