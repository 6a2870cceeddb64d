#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** Told of every mouse press and release on an XClickableLabel. Message thread. */
class XClickableLabelListener
{
public:
    virtual ~XClickableLabelListener() = default;

    /** Any button released; the event in label coordinates, also outside it. */
    virtual void XclickableLabelMouseUp (const juce::MouseEvent& event) = 0;

    /** Any button pressed. */
    virtual void XclickableLabelMouseDown (const juce::MouseEvent&) {}
};

//==============================================================================
/**
    A label that reports every press and release, of any button, to its
    listeners. A single click never opens its editor (the label's own mouse-up
    handling is not run); a double click still does when the label is set to
    edit on double click.

    Message thread only.
*/
class XClickableLabel  : public juce::Label
{
public:
    XClickableLabel();
    ~XClickableLabel() override;

    /** Appends listener (not owned); null or one already present is ignored.
        There is no removal: a listener outlives the label or lives as long. */
    void XaddClickListener (XClickableLabelListener* listener);

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** With multiLine set, the in-place editor wraps its lines; Return ends
        the edit and keeps the text, as in a one-line label, and Shift+Return
        starts a new line. */
    void XsetMultiLine (bool multiLine) noexcept     { multiLineEditor = multiLine; }
    bool XisMultiLine() const noexcept               { return multiLineEditor; }

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    /** Return and Shift+Return in a multi-line editor, before the editor's
        own handling. */
    struct ReturnKeys : public juce::KeyListener
    {
        explicit ReturnKeys (XClickableLabel& l) : label (l) {}
        bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
        XClickableLabel& label;
    };

    bool multiLineEditor = false;
    ReturnKeys returnKeys { *this };

    juce::ListenerList<XClickableLabelListener> clickListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XClickableLabel)
};
