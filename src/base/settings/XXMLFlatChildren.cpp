#include "XXMLFlatChildren.h"

#include <algorithm>
#include <cstring>

namespace
{
    thread_local const XXMLFlatChildren::Scope* innermostScope = nullptr;
}

XXMLFlatChildren::XXMLFlatChildren (const juce::Identifier& parent, const juce::Identifier& child)
    : parentTag (parent), childTag (child)
{
}

//==============================================================================
const juce::String* XXMLFlatChildren::Row::XfindValue (juce::StringRef name) const noexcept
{
    return XfindValueUTF8 (std::string_view (name.text.getAddress()));
}

const juce::String* XXMLFlatChildren::Row::XfindValueUTF8 (std::string_view name) const noexcept
{
    // A row holds a name once at most (the builder refuses repeats); the few
    // names of all rows are compared once, the row's by number. Each of a
    // design's hundreds of thousands of rows is asked several names, so the
    // names are compared as bytes (UTF-8 text is equal exactly when its
    // bytes are), not character by character.
    // Most of a design's names are a letter or two long, so the first
    // byte tells them apart without a call to compare the rest.
    const auto& distinct = store.distinctTexts;
    const auto found = std::find_if (distinct.begin(), distinct.end(), [name] (std::string_view text)
    {
        const auto size = name.size();
        return text.size() == size
            && (size == 0 || (text[0] == name[0] && (size == 1 || std::memcmp (text.data() + 1, name.data() + 1, size - 1) == 0)));
    });

    if (found == distinct.end())
        return nullptr;

    const auto index = (juce::uint8) (found - distinct.begin());

    for (auto i = begin; i < end; ++i)
        if (store.names[i] == index)
            return &store.values[i];

    return nullptr;
}

XXMLFlatChildren::Row XXMLFlatChildren::Rows::operator[] (int index) const noexcept
{
    const auto row = begin + (size_t) index;
    return Row (*store, store->rowStarts[row], store->rowEnd (row));
}

bool XXMLFlatChildren::XfindRows (const juce::XmlElement& parent, Rows& rows) noexcept
{
    for (auto* scope = innermostScope; scope != nullptr; scope = scope->outer)
        for (const auto& entry : scope->store.parents)
            if (entry.element == &parent)
            {
                rows = Rows (&scope->store, entry.firstRow, entry.endRow);
                return true;
            }

    return false;
}

//==============================================================================
void XXMLFlatChildren::XstartRow (juce::XmlElement& parent)
{
    if (parents.empty() || parents.back().element != &parent)
        parents.push_back ({ &parent, rowStarts.size(), rowStarts.size() });

    rowStarts.push_back (names.size());
    parents.back().endRow = rowStarts.size();
}

bool XXMLFlatChildren::XaddAttribute (const juce::Identifier& name, const juce::String& value)
{
    auto found = std::find (distinctNames.begin(), distinctNames.end(), name);

    if (found == distinctNames.end())
    {
        if (distinctNames.size() >= C_mostNames)
            return false;

        distinctNames.push_back (name);
        distinctTexts.emplace_back (name.getCharPointer().getAddress(), name.toString().getNumBytesAsUTF8());
        found = distinctNames.end() - 1;
    }

    names.push_back ((juce::uint8) (found - distinctNames.begin()));
    values.push_back (value);
    return true;
}

void XXMLFlatChildren::XdropFrom (size_t mark) noexcept
{
    if (mark >= rowStarts.size())
        return;

    const auto firstAttribute = rowStarts[mark];
    names.resize (firstAttribute);
    values.resize (firstAttribute);
    rowStarts.resize (mark);

    while (! parents.empty() && parents.back().firstRow >= mark)
        parents.pop_back();
}

void XXMLFlatChildren::Xclear() noexcept
{
    parents.clear();
    rowStarts.clear();
    distinctNames.clear();
    distinctTexts.clear();
    names.clear();
    values.clear();
}

void XXMLFlatChildren::XrestoreInto()
{
    for (const auto& entry : parents)
    {
        // Given from the last, each at the front: adding at the end walks the
        // whole list every time. The parent had no other children.
        for (auto row = entry.endRow; row > entry.firstRow; --row)
        {
            auto* child = new juce::XmlElement (childTag);

            for (auto i = rowStarts[row - 1]; i < rowEnd (row - 1); ++i)
                child->setAttribute (distinctNames[names[i]], values[i]);

            entry.element->prependChildElement (child);
        }
    }

    Xclear();
}

//==============================================================================
XXMLFlatChildren::Scope::Scope (const XXMLFlatChildren& s) noexcept
    : store (s), outer (innermostScope)
{
    innermostScope = this;
}

XXMLFlatChildren::Scope::~Scope()
{
    innermostScope = outer;
}
