#include "XBaseDialog.h"

#include <algorithm>
#include <vector>

#include <definitions/library/BinaryData.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

//==============================================================================
class XBaseDialog::XDialogKeys : public juce::KeyListener,
                                 private juce::ComponentListener,
                                 private juce::FocusChangeListener
{
public:
    XDialogKeys (XBaseDialog& d, juce::Component& c, juce::Button* ok, juce::Button* cancel, bool escape, bool fields)
        : dialog (d), component (c), watched (&c), defaultButton (ok), cancelButton (cancel), escapeEnds (escape),
          fieldsHandReturnOn (fields)
    {
        component.addKeyListener (this);
        component.addComponentListener (this);
        XvisitComboBoxes();
        xfollowFocusWhileShown();
    }

    ~XDialogKeys() override
    {
        // A dialog deleted at shut-down, after the desktop, was never
        // listening by then: asking for the desktop would make a new one.
        if (followingFocus)
            juce::Desktop::getInstance().removeFocusChangeListener (this);

        for (auto& control : controls)
            if (control != nullptr)
                control->removeKeyListener (this);

        if (watched != nullptr)
        {
            watched->removeKeyListener (this);
            watched->removeComponentListener (this);
        }
    }

    /** A focused combo box would open its list on Return, and a one-line
        field would keep it: this listener goes on every combo box of the
        dialog (and, when asked, every one-line field), ahead of the
        control's own handling. Controls a dialog adds when it is set up are
        found when it is shown; those of a page shown later, or added to a
        page later, when they take the keyboard. */
    void XvisitComboBoxes()
    {
        std::function<void (juce::Component&)> visit = [this, &visit] (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                xwatch (*child);
                visit (*child);
            }
        };

        visit (component);
    }

    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override
    {
        // A one-line field hands on Return alone, and one that has since
        // become multi-line not even that.
        if (auto* field = dynamic_cast<juce::TextEditor*> (origin))
            if (key != juce::KeyPress::returnKey || ! xhandsReturnOn (*field))
                return false;

        if (key == juce::KeyPress::returnKey && defaultButton != nullptr)
        {
            if (defaultButton->isEnabled())
                defaultButton->triggerClick();

            return true;
        }

        if (key == juce::KeyPress::escapeKey && escapeEnds)
        {
            if (cancelButton != nullptr)
                cancelButton->triggerClick();
            else
                dialog.XendDialog (component, XModalDialog::C_dismissedResult);

            return true;
        }

        return false;
    }

private:
    // Put into a new window for every showing.
    void componentParentHierarchyChanged (juce::Component&) override
    {
        XvisitComboBoxes();
        xfollowFocusWhileShown();
    }

    void componentVisibilityChanged (juce::Component&) override         { xfollowFocusWhileShown(); }

    void xfollowFocusWhileShown()
    {
        const bool shown = component.isShowing();

        if (shown == followingFocus)
            return;

        followingFocus = shown;

        if (shown)
            juce::Desktop::getInstance().addFocusChangeListener (this);
        else
            juce::Desktop::getInstance().removeFocusChangeListener (this);
    }

    // Told after the focus moved, before the next key is read.
    void globalFocusChanged (juce::Component* focused) override
    {
        if (focused != nullptr && component.isParentOf (focused))
            xwatch (*focused);
    }

    bool xhandsReturnOn (const juce::TextEditor& field) const
    {
        return fieldsHandReturnOn && ! field.getReturnKeyStartsNewLine();
    }

    void xwatch (juce::Component& control)
    {
        auto* field = dynamic_cast<juce::TextEditor*> (&control);

        if (dynamic_cast<juce::ComboBox*> (&control) == nullptr && (field == nullptr || ! xhandsReturnOn (*field)))
            return;

        control.addKeyListener (this);     // the framework adds a listener once

        if (std::none_of (controls.begin(), controls.end(), [&control] (const auto& c) { return c.getComponent() == &control; }))
            controls.emplace_back (&control);
    }

    XBaseDialog& dialog;
    juce::Component& component;
    juce::Component::SafePointer<juce::Component> watched;
    juce::Component::SafePointer<juce::Button> defaultButton, cancelButton;
    std::vector<juce::Component::SafePointer<juce::Component>> controls;
    const bool escapeEnds, fieldsHandReturnOn;
    bool followingFocus = false;
};

//==============================================================================
XBaseDialog::XBaseDialog() = default;
XBaseDialog::~XBaseDialog() = default;

void XBaseDialog::XsetDialogKeys (juce::Component& component, juce::Button* defaultButton, juce::Button* cancelButton,
                                  int options)
{
    jassert (dialogKeys == nullptr);    // once per dialog
    dialogKeys = std::make_unique<XDialogKeys> (*this, component, defaultButton, cancelButton,
                                                (options & XESCAPE_ENDS_DIALOG) != 0,
                                                (options & XFIELDS_HAND_ON_RETURN) != 0);

    // First in the focus order, the button is what the framework focuses
    // when the dialog takes the keyboard.
    if (defaultButton != nullptr && (options & XDEFAULT_TAKES_KEYBOARD) != 0)
        defaultButton->setExplicitFocusOrder (1);
}

void XBaseDialog::XsetFieldColours (juce::TextEditor& field)
{
    const auto text = juce::Colours::black;

    field.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    field.setColour (juce::TextEditor::textColourId, text);
    field.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x401111eeu));
    field.setColour (juce::TextEditor::highlightedTextColourId, text);
    field.setColour (juce::CaretComponent::caretColourId, text);

    // Text keeps the colour it was typed or set in.
    field.applyColourToAllText (text, true);
}

void XBaseDialog::XsetFieldColours (juce::ComboBox& field)
{
    field.setColour (juce::ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    field.setColour (juce::ComboBox::textColourId, juce::Colours::black);
    field.setColour (juce::ComboBox::arrowColourId, juce::Colour (0x99000000u));
}

void XBaseDialog::XloadLogo (const juce::String& imageName, juce::Image& logo, int& logoWidth, int& logoHeight)
{
    if (imageName.isEmpty())
    {
        logo = {};
        logoWidth = logoHeight = 0;
        return;
    }

    int size = 0;

    if (auto* data = BinaryData::getNamedResource (imageName.toRawUTF8(), size))
    {
        auto image = juce::ImageCache::getFromMemory (data, size);

        if (image.isValid())
        {
            logo = image;
            logoWidth = image.getWidth();
            logoHeight = image.getHeight();
        }
    }
}

void XBaseDialog::XendDialog (juce::Component& component, int code)
{
    if (auto* window = component.findParentComponentOfClass<juce::DialogWindow>())
    {
        window->exitModalState (code);
        return;
    }

    for (int i = resultListeners.size(); --i >= 0;)
        resultListeners.getUnchecked (i)->XmodalDialogResultCallback (dialogId, code);
}

void XBaseDialog::XaddOkCancelButtons (juce::Component& dialog, juce::Button::Listener& listener,
                                       juce::TextButton& ok, juce::TextButton& cancel)
{
    ok.setButtonText (XTextTables::XlookupLabel (79));
    cancel.setButtonText (XTextTables::XlookupLabel (80));

    for (auto* button : { &ok, &cancel })
    {
        button->addListener (&listener);
        dialog.addAndMakeVisible (button);
    }
}

void XBaseDialog::XplaceOkCancelButtons (juce::TextButton& ok, juce::TextButton& cancel, int w, int h)
{
    ok.setBounds ((w - 4) / 2 - 110, h - 39, 70, 30);
    cancel.setBounds ((w - 4) / 2 + 40, h - 39, 70, 30);
}
