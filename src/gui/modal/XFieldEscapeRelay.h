#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

//==============================================================================
/**
    Lets Escape leave the text fields of a dialog window. A juce::TextEditor
    keeps Escape for itself, so a dialog that Escape closes (or whose keys
    press its Cancel on Escape) stayed open while a field held the keyboard.
    With the relay, a field still does its own Escape first (its listeners
    are told, and put back the text being typed), and the key then goes on to
    the field's parents and the window, as from any other control: whatever
    Escape does in that dialog, it does from its fields too.

    Every field inside the window is followed: those there when the relay is
    made, and any that takes the keyboard later. The fields are left as they
    were (keeping Escape and Return) when the relay goes. A field whose own
    Escape ends its dialog keeps the key (XkeepEscapeIn).

    Owned by the window; message thread only.
*/
class XFieldEscapeRelay : private juce::KeyListener,
                          private juce::FocusChangeListener
{
public:
    /** Follows the fields inside window, which must outlive the relay. */
    explicit XFieldEscapeRelay (juce::Component& window);
    ~XFieldEscapeRelay() override;

    /** Marks field as one whose own Escape ends its dialog with the dialog's
        own answer: no relay passes the key on from it, so that the window
        does not end the dialog first. */
    static void XkeepEscapeIn (juce::TextEditor& field);

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

    // Told after the focus moved, before the next key is read.
    void globalFocusChanged (juce::Component* focused) override;

    void xfollow (juce::Component& component);

    juce::Component& window;
    std::vector<juce::Component::SafePointer<juce::TextEditor>> fields;

    JUCE_DECLARE_NON_COPYABLE (XFieldEscapeRelay)
};
