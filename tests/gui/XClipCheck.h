#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>

//==============================================================================
/**
    What a picture of a window would show cut, found from its components: a
    label whose text is wider (or, wrapped, taller) than the room its font
    has in it, a button whose text is wider than the button (a text
    button's on the two lines the framework breaks a long text into), a table column
    narrower than its heading, a child that reaches out of its parent, and a
    scrolled page wider than its view (cut at the right edge; a page taller
    than its view scrolls). Hidden components, and what they hold, are not
    looked at.

    Each fault comes as one line: the path of component names or kinds from
    the root, and what is cut.
*/
namespace XClipCheck
{
    inline juce::String describe (const juce::Component& c)
    {
        if (auto* label = dynamic_cast<const juce::Label*> (&c))
            return "label \"" + label->getText() + "\"";

        if (auto* button = dynamic_cast<const juce::Button*> (&c))
            return "button \"" + button->getButtonText() + "\"";

        const auto name = c.getName();
        return name.isNotEmpty() ? name : juce::String (typeid (c).name());
    }

    inline float widthOf (const juce::Font& font, const juce::String& text)
    {
        return font.getStringWidthFloat (text);
    }

    inline void checkLabel (const juce::Label& label, const juce::String& path, juce::StringArray& faults)
    {
        if (label.getText().isEmpty() || label.isBeingEdited())
            return;

        const auto font = label.getFont();
        const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
        const int lines = juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight()));
        const bool wraps = lines > 1 || label.getText().containsChar ('\n');

        if (! wraps)
        {
            if (std::ceil (widthOf (font, label.getText())) > (float) area.getWidth())
                faults.add (path + ": " + juce::String (widthOf (font, label.getText()), 1) + " px of text in "
                            + juce::String (area.getWidth()) + " px");

            return;
        }

        juce::AttributedString text;
        text.append (label.getText(), font);
        text.setJustification (label.getJustificationType());
        juce::TextLayout layout;
        layout.createLayout (text, (float) area.getWidth());

        if (layout.getHeight() > (float) area.getHeight() + 1.0f)
            faults.add (path + ": " + juce::String (layout.getHeight(), 1) + " px of wrapped text in "
                        + juce::String (area.getHeight()) + " px");
    }

    inline void checkButton (juce::Button& button, const juce::String& path, juce::StringArray& faults)
    {
        const auto text = button.getButtonText();

        if (text.isEmpty())
            return;

        float room = (float) button.getWidth();
        juce::Font font (15.0f);

        if (auto* textButton = dynamic_cast<juce::TextButton*> (&button))
        {
            font = button.getLookAndFeel().getTextButtonFont (*textButton, button.getHeight());
            // The framework keeps the text clear of the rounded ends.
            const int cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
            const int indent = juce::jmin (juce::roundToInt (font.getHeight() * 0.6f), 2 + cornerSize / 2);
            room -= (float) (2 * indent);
        }
        else if (dynamic_cast<juce::ToggleButton*> (&button) != nullptr)
        {
            font = juce::Font (juce::jmin (15.0f, (float) button.getHeight() * 0.75f));
            room -= juce::jmin (24.0f, (float) button.getHeight() * 0.75f) + 10.0f;
        }

        if (widthOf (font, text) <= room)
            return;

        // A text button's text that would need squeezing past 0.7 of its width
        // is drawn on two lines instead, broken at a space, in a font as high
        // as half the room between the button's top and bottom insets; what
        // it squeezes less than that, or cannot break, it shows squeezed or cut.
        if (dynamic_cast<juce::TextButton*> (&button) != nullptr && widthOf (font, text) * 0.7f >= room && text.containsChar (' '))
        {
            const int yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
            const auto lineFont = font.withHeight (juce::jmin (font.getHeight(), (float) (button.getHeight() - 2 * yIndent) / 2.0f));

            for (int at = text.indexOfChar (' '); at > 0; at = text.indexOfChar (at + 1, ' '))
                if (widthOf (lineFont, text.substring (0, at).trim()) <= room && widthOf (lineFont, text.substring (at).trim()) <= room)
                    return;
        }

        faults.add (path + ": " + juce::String (widthOf (font, text), 1) + " px of text in " + juce::String (room, 1) + " px");
    }

    inline void checkHeader (juce::TableHeaderComponent& header, const juce::String& path, juce::StringArray& faults)
    {
        const juce::Font font ((float) header.getHeight() * 0.5f, juce::Font::bold);

        for (int i = 0; i < header.getNumColumns (true); ++i)
        {
            const int id = header.getColumnIdOfIndex (i, true);
            const auto name = header.getColumnName (id);

            // The heading is drawn 4 px in from either side of its column.
            if (widthOf (font, name) > (float) (header.getColumnWidth (id) - 8))
                faults.add (path + ": heading \"" + name + "\" in a column of " + juce::String (header.getColumnWidth (id)) + " px");
        }

        if (auto* list = header.findParentComponentOfClass<juce::TableListBox>())
            if (auto* view = list->getViewport(); view != nullptr && header.getTotalWidth() > view->getWidth() - view->getScrollBarThickness())
                faults.add (path + ": columns of " + juce::String (header.getTotalWidth()) + " px in a view of "
                            + juce::String (view->getMaximumVisibleWidth()) + " px");
    }

    inline void walk (juce::Component& c, const juce::String& path, juce::StringArray& faults)
    {
        // A table is looked at by its heading and width: its rows are the
        // framework's, laid out by it. Tab buttons the framework makes as
        // wide as their texts.
        if (auto* table = dynamic_cast<juce::TableListBox*> (&c))
        {
            checkHeader (table->getHeader(), path + " / header", faults);
            return;
        }

        if (dynamic_cast<juce::ListBox*> (&c) != nullptr || dynamic_cast<juce::TabBarButton*> (&c) != nullptr)
            return;

        if (auto* label = dynamic_cast<juce::Label*> (&c))
            checkLabel (*label, path, faults);
        else if (auto* button = dynamic_cast<juce::Button*> (&c))
            checkButton (*button, path, faults);

        auto* viewport = dynamic_cast<juce::Viewport*> (&c);

        for (auto* child : c.getChildren())
        {
            if (! child->isVisible())
                continue;

            const auto childPath = path + " / " + describe (*child);
            auto* view = viewport == nullptr ? dynamic_cast<juce::Viewport*> (c.getParentComponent()) : nullptr;

            // A page scrolls down in its view, not sideways.
            if (view != nullptr && view->getViewedComponent() == child)
            {
                if (child->getWidth() > view->getMaximumVisibleWidth())
                    faults.add (childPath + ": " + juce::String (child->getWidth()) + " px wide in a view of "
                                + juce::String (view->getMaximumVisibleWidth()) + " px");
            }
            else if (! c.getLocalBounds().contains (child->getBounds()))
            {
                faults.add (childPath + ": at " + child->getBounds().toString() + " in " + c.getLocalBounds().toString());
            }

            walk (*child, childPath, faults);
        }
    }

    /** Every fault of root and the visible components it holds. */
    inline juce::StringArray faultsOf (juce::Component& root, const juce::String& name)
    {
        juce::StringArray faults;
        walk (root, name, faults);
        return faults;
    }

    /** The faults of a tabbed dialog on each of its tabs in turn, each named
        by name and the tab's index; settle runs after a tab is chosen (the
        page lays itself out from the message loop). */
    inline juce::StringArray faultsOfEveryTab (juce::TabbedComponent& dialog, const juce::String& name,
                                               const std::function<void()>& settle = {})
    {
        juce::StringArray faults;

        for (int tab = 0; tab < dialog.getNumTabs(); ++tab)
        {
            dialog.setCurrentTabIndex (tab);

            if (settle)
                settle();

            faults.addArray (faultsOf (dialog, name + " " + juce::String (tab)));
        }

        return faults;
    }
}
