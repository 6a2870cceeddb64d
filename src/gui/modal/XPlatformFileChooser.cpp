#include "XPlatformFileChooser.h"

namespace
{
    /** The chooser's button that key presses: its Ok takes Return, its Cancel Escape. */
    juce::Button* xchooserButtonFor (juce::Component& parent, const juce::KeyPress& key)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->isRegisteredForShortcut (key))
                return button;

            if (auto* found = xchooserButtonFor (*child, key))
                return found;
        }

        return nullptr;
    }

    bool xpressChooserButton (juce::Component& window, const juce::KeyPress& key)
    {
        auto* button = xchooserButtonFor (window, key);

        if (button == nullptr || ! button->isShowing())
            return false;

        button->triggerClick();
        return true;
    }

    // Heard before the name field's own handling. The field keeps Escape to
    // itself, so the window's Cancel, which hears it from the other
    // controls, never did. A path the framework takes by opening its
    // folder, and a file it names only by showing its folder with the name
    // in the field, for a second Return.
    class XNameFieldKeys : public juce::KeyListener
    {
    public:
        bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override
        {
            auto* field = dynamic_cast<juce::TextEditor*> (origin);
            auto* window = field != nullptr ? field->findParentComponentOfClass<juce::FileChooserDialogBox>() : nullptr;
            auto* browser = field != nullptr ? field->findParentComponentOfClass<juce::FileBrowserComponent>() : nullptr;

            if (window == nullptr || browser == nullptr)
                return false;

            if (key == juce::KeyPress::escapeKey)
                return xpressChooserButton (*window, key);

            if (key != juce::KeyPress::returnKey)
                return false;

            // The browser reads its choice from the field as it stands: a
            // name in its folder, a path from there or from the root. So a
            // path is taken as its name would be in its folder. A file the
            // chooser cannot take (one that is not there, in an open
            // chooser) and one in a folder that is not there are left to the
            // framework, which shows where the path leads.
            const auto typed = field->getText();
            const auto named = browser->getRoot().getChildFile (typed);

            if (! typed.containsChar (juce::File::getSeparatorChar()) || named.isDirectory()
                 || ! named.getParentDirectory().isDirectory() || ! browser->currentFileIsValid())
                return false;

            return xpressChooserButton (*window, key);
        }
    };

    XNameFieldKeys& xnameFieldKeys()
    {
        // Holds nothing of a chooser: one serves every field, for the whole run.
        static XNameFieldKeys keys;
        return keys;
    }

    // The chooser is made inside the modal loop that the call below runs, so
    // it is looked for from that loop; a platform chooser is never found and
    // the tries run out.
    void xgiveNameFieldTheKeyboardWhenShown (int attemptsLeft)
    {
        juce::Timer::callAfterDelay (XPlatformFileChooser::C_focusRetryMs, [attemptsLeft]
        {
            auto* window = juce::ModalComponentManager::getInstance()->getModalComponent (0);

            if (! XPlatformFileChooser::XgiveNameFieldTheKeyboard (window) && attemptsLeft > 1)
                xgiveNameFieldTheKeyboardWhenShown (attemptsLeft - 1);
        });
    }

    template <class Browse>
    juce::File xchoose (const juce::String& title, const juce::File& startFolder, const juce::String& pattern, Browse browse)
    {
        juce::FileChooser chooser (title, startFolder, pattern);
        xgiveNameFieldTheKeyboardWhenShown (XPlatformFileChooser::C_focusAttempts);
        return browse (chooser) ? chooser.getResult() : juce::File();
    }
}

bool XPlatformFileChooser::XgiveNameFieldTheKeyboard (juce::Component* window)
{
    auto* field = XfindNameField (window);

    if (field == nullptr || ! field->isShowing())
        return false;

    // The framework's chooser window takes the keyboard for itself, again
    // when the server reports it focused, and there it reached no control:
    // the window gives it up to its controls, the name field first.
    window->setWantsKeyboardFocus (false);
    field->setExplicitFocusOrder (1);
    field->addKeyListener (&xnameFieldKeys());     // the framework adds a listener once

    // Without a window manager to hand it over, the server gives a new
    // window the keyboard only when asked once it is shown.
    if (auto* peer = window->getPeer(); peer != nullptr && ! peer->isFocused())
        peer->grabFocus();

    field->grabKeyboardFocus();
    return true;
}

juce::File XPlatformFileChooser::XchooseFileToOpen (const juce::String& title, const juce::File& startFolder, const juce::String& pattern)
{
    return xchoose (title, startFolder, pattern, [] (juce::FileChooser& c) { return c.browseForFileToOpen(); });
}

juce::File XPlatformFileChooser::XchooseFileToSave (const juce::String& title, const juce::File& startFolder, const juce::String& pattern)
{
    return xchoose (title, startFolder, pattern, [] (juce::FileChooser& c) { return c.browseForFileToSave (true); });
}

juce::File XPlatformFileChooser::XchooseFolder (const juce::String& title, const juce::File& startFolder, const juce::String& pattern)
{
    return xchoose (title, startFolder, pattern, [] (juce::FileChooser& c) { return c.browseForDirectory(); });
}

juce::TextEditor* XPlatformFileChooser::XfindNameField (juce::Component* window)
{
    if (dynamic_cast<juce::FileChooserDialogBox*> (window) == nullptr)
        return nullptr;

    std::function<juce::FileBrowserComponent* (juce::Component&)> findBrowser = [&findBrowser] (juce::Component& parent)
        -> juce::FileBrowserComponent*
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (child))
                return browser;

            if (auto* found = findBrowser (*child))
                return found;
        }

        return nullptr;
    };

    // The browser's one text field of its own is the file name.
    if (auto* browser = findBrowser (*window))
        for (auto* child : browser->getChildren())
            if (auto* field = dynamic_cast<juce::TextEditor*> (child); field != nullptr && ! field->isReadOnly())
                return field;

    return nullptr;
}
