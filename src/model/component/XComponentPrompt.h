#pragma once

#include <base/core/XInstalledSeam.h>

#include <juce_core/juce_core.h>

//==============================================================================
/** One modal box the component model asks the user to answer. The model names
    its texts by row of the localised tables; the GUI looks them up in the
    current language when it shows the box. */
struct XComponentPromptBox
{
    enum Kind
    {
        XWARNING,       ///< warning icon
        XQUESTION       ///< question icon
    };

    Kind kind = XWARNING;
    int titleRow = 0;               ///< label-table row of the title
    int firstButtonRow = 0;         ///< label-table row of the first (accepting) button
    int secondButtonRow = 0;        ///< label-table row of the second button
    int messageRow = -1;            ///< message-table row of the text, or -1 to show message
    juce::String message;           ///< the text itself when messageRow is -1

    bool operator== (const XComponentPromptBox& other) const
    {
        return kind == other.kind && titleRow == other.titleRow
            && firstButtonRow == other.firstButtonRow && secondButtonRow == other.secondButtonRow
            && messageRow == other.messageRow && message == other.message;
    }
};

//==============================================================================
/**
    The seam through which the component model asks the user, and reads the
    texts it puts in front of the user: the model sits below the GUI and may
    neither open a window nor read the text tables itself. The GUI implements it and
    the application installs it at start-up; tests install a scripted one.

    Message thread only.
*/
class XComponentPrompt
{
public:
    virtual ~XComponentPrompt() = default;

    /** Shows the box modally and returns when the user has chosen: true for the
        first button, false for the second or a dismissal. */
    virtual bool XshowPromptBox (const XComponentPromptBox& box) = 0;

    /** The text of a row of the message table in the current language, for
        the texts the model joins with values of its own or hands back to its
        caller (the reason a change is refused). */
    virtual juce::String XgetMessageText (int row) = 0;

    /** The text of a row of the label table in the current language, for the
        captions the model joins into a text of its own. A prompt that shows
        no labels answers empty. */
    virtual juce::String XgetLabelText (int row)       { juce::ignoreUnused (row); return {}; }

    //==============================================================================
    /** Installs the prompt (not owned; it must outlive its use); null removes it. */
    static void XsetPrompt (XComponentPrompt* prompt) noexcept    { XInstalledSeam<XComponentPrompt>::Xinstall (prompt); }

    /** The installed prompt, or null. */
    static XComponentPrompt* XgetPrompt() noexcept                { return XInstalledSeam<XComponentPrompt>::Xget(); }

    /** Hands the box to the installed prompt. Without one (a model used with
        no user interface) the box is logged at WARNING and answered false. */
    static bool XshowBox (const XComponentPromptBox& box);

    /** The installed prompt's text of a message row. Without one (no user
        interface) the text is empty and the row is logged at WARNING. */
    static juce::String XmessageText (int row);

    /** The installed prompt's text of a label row; empty, logged at WARNING,
        without one. */
    static juce::String XlabelText (int row);
};
