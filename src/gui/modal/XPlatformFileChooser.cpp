#include "XPlatformFileChooser.h"

namespace
{
    // The chooser is made inside the modal loop that the call below runs, so
    // it is looked for from that loop; a platform chooser is never found and
    // the tries run out. The framework's chooser window takes the keyboard
    // for itself, again when the server reports it focused, and there it
    // reached no control: the window gives it up to its controls, the name
    // field first.
    void xgiveNameFieldTheKeyboard (int attemptsLeft)
    {
        juce::Timer::callAfterDelay (XPlatformFileChooser::C_focusRetryMs, [attemptsLeft]
        {
            auto* window = juce::ModalComponentManager::getInstance()->getModalComponent (0);
            auto* field = XPlatformFileChooser::XfindNameField (window);

            if (field == nullptr || ! field->isShowing())
            {
                if (attemptsLeft > 1)
                    xgiveNameFieldTheKeyboard (attemptsLeft - 1);

                return;
            }

            window->setWantsKeyboardFocus (false);
            field->setExplicitFocusOrder (1);

            // Without a window manager to hand it over, the server gives a
            // new window the keyboard only when asked once it is shown.
            if (auto* peer = window->getPeer(); peer != nullptr && ! peer->isFocused())
                peer->grabFocus();

            field->grabKeyboardFocus();
        });
    }

    template <class Browse>
    juce::File xchoose (const juce::String& title, const juce::File& startFolder, const juce::String& pattern, Browse browse)
    {
        juce::FileChooser chooser (title, startFolder, pattern);
        xgiveNameFieldTheKeyboard (XPlatformFileChooser::C_focusAttempts);
        return browse (chooser) ? chooser.getResult() : juce::File();
    }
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
