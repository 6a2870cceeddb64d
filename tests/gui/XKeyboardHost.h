#pragma once

#include <gui/lookandfeel/XLookAndFeel.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

//==============================================================================
/**
    A window of the desktop without a window system behind it, for typing
    into the controls put on it without a display: its peer is always
    focused and shown, draws nothing, and hands the keys the test presses
    to the framework as the window system's would (XpressKey, XtypeText),
    so that they go to the focused control and then up its parents, key
    listeners first, as a user's keys do. Only the press is delivered: a
    button's shortcut, which follows the keyboard's state, is not pressed.
    What is put on it is drawn in the application's look, and a list or a
    menu opened there opens inside the host, not in a window of its own.

    Message thread; the framework must be initialised for the host's life.
*/
class XKeyboardHost : public juce::Component
{
public:
    explicit XKeyboardHost (int width = 800, int height = 600)
    {
        setLookAndFeel (&look);
        setSize (width, height);
        setVisible (true);
        addToDesktop (0);
    }

    ~XKeyboardHost() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        removeFromDesktop();
        setLookAndFeel (nullptr);
    }

    /** Presses key on the control that holds the keyboard; true when
        something took it. */
    bool XpressKey (const juce::KeyPress& key)
    {
        auto* peer = getPeer();
        return peer != nullptr && peer->handleKeyPress (key);
    }

    /** Types each character of text as a key of its own. */
    void XtypeText (const juce::String& text)
    {
        for (auto c : text)
            XpressKey (juce::KeyPress (0, juce::ModifierKeys(), c));
    }

private:
    struct Look : public XLookAndFeel
    {
        explicit Look (juce::Component& h) : XLookAndFeel (juce::StringArray()), host (h) {}
        juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override   { return &host; }
        juce::Component& host;
    };

    class Peer : public juce::ComponentPeer
    {
    public:
        Peer (juce::Component& c, int flags) : juce::ComponentPeer (c, flags), bounds (c.getBounds()) {}

        void* getNativeHandle() const override                                      { return nullptr; }
        void setVisible (bool) override                                             {}
        void setTitle (const juce::String&) override                                {}
        void setBounds (const juce::Rectangle<int>& b, bool) override               { bounds = b; }
        juce::Rectangle<int> getBounds() const override                             { return bounds; }
        juce::Point<float> localToGlobal (juce::Point<float> p) override            { return p + bounds.getPosition().toFloat(); }
        juce::Point<float> globalToLocal (juce::Point<float> p) override            { return p - bounds.getPosition().toFloat(); }
        void setMinimised (bool) override                                           {}
        bool isMinimised() const override                                           { return false; }
        void setFullScreen (bool) override                                          {}
        bool isFullScreen() const override                                          { return false; }
        void setIcon (const juce::Image&) override                                  {}
        bool contains (juce::Point<int> p, bool) const override                     { return bounds.withZeroOrigin().contains (p); }
        OptionalBorderSize getFrameSizeIfPresent() const override                   { return OptionalBorderSize { juce::BorderSize<int>() }; }
        juce::BorderSize<int> getFrameSize() const override                         { return {}; }
        bool setAlwaysOnTop (bool) override                                         { return true; }
        void toFront (bool) override                                                {}
        void toBehind (juce::ComponentPeer*) override                               {}
        bool isFocused() const override                                             { return true; }
        void grabFocus() override                                                   {}
        void repaint (const juce::Rectangle<int>&) override                         {}
        void performAnyPendingRepaintsNow() override                                {}
        void setAlpha (float) override                                              {}
        juce::StringArray getAvailableRenderingEngines() override                   { return { "Software Renderer" }; }
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override  {}

    private:
        juce::Rectangle<int> bounds;
    };

    juce::ComponentPeer* createNewPeer (int flags, void*) override   { return new Peer (*this, flags); }

    Look look { *this };
};
