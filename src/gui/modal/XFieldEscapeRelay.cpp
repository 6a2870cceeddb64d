#include "XFieldEscapeRelay.h"

#include <algorithm>
#include <functional>

namespace
{
    // The field property XkeepEscapeIn sets.
    const juce::Identifier C_keepsEscape ("kavrelKeepsEscape");
}

XFieldEscapeRelay::XFieldEscapeRelay (juce::Component& w)
    : window (w)
{
    std::function<void (juce::Component&)> visit = [this, &visit] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            xfollow (*child);
            visit (*child);
        }
    };

    visit (window);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

XFieldEscapeRelay::~XFieldEscapeRelay()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);

    // A field of a dialog shown again later keeps its keys until a window
    // of that showing follows it.
    for (auto& field : fields)
    {
        if (field != nullptr)
        {
            field->removeKeyListener (this);
            field->setEscapeAndReturnKeysConsumed (true);
        }
    }
}

void XFieldEscapeRelay::XkeepEscapeIn (juce::TextEditor& field)
{
    field.getProperties().set (C_keepsEscape, true);
}

bool XFieldEscapeRelay::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // Heard ahead of the field's own handling of the key: the field then
    // does its Escape and lets it go on, and keeps every other key (Return
    // included) as it always does.
    if (auto* field = dynamic_cast<juce::TextEditor*> (origin))
        field->setEscapeAndReturnKeysConsumed (! key.isKeyCode (juce::KeyPress::escapeKey));

    return false;
}

void XFieldEscapeRelay::globalFocusChanged (juce::Component* focused)
{
    if (focused != nullptr && window.isParentOf (focused))
        xfollow (*focused);
}

void XFieldEscapeRelay::xfollow (juce::Component& component)
{
    auto* field = dynamic_cast<juce::TextEditor*> (&component);

    if (field == nullptr || field->getProperties().contains (C_keepsEscape)
        || std::any_of (fields.begin(), fields.end(), [field] (const auto& f) { return f.getComponent() == field; }))
        return;

    field->addKeyListener (this);
    fields.emplace_back (field);
}
