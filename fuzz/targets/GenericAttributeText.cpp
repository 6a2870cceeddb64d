// Typed attribute values as a user types them into the binding and IP
// mapping dialogs, and the stored bytes of a project shown back.
//
// Input: one kind byte, then the text (its UTF-8 bytes as typed, or as a
// stored value's bytes).

#include "XFuzzTarget.h"

#include <base/parameters/XGenericAttributeText.h>

KAVREL_FUZZ_TARGET (GenericAttributeText)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);
    const int kind = input.takeByte() % 16;
    const auto rest = input.takeRest();
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (rest.getData()), (int) rest.getSize());

    juce::MemoryBlock bytes;

    if (XGenericAttributeText::Xparse (kind, text, bytes) == XGenericAttributeText::XSTORED)
    {
        // What was stored must show and read back to the same bytes.
        const auto shown = XGenericAttributeText::Xformat (kind, bytes.getData(), bytes.getSize());
        juce::MemoryBlock again;

        if (kind != 1 && kind != 10 && kind != 12 && kind != 13 && XGenericAttributeText::Xparse (kind, shown, again) == XGenericAttributeText::XSTORED)
            XfuzzCheck (again == bytes, "a stored value reads back from what it shows");
    }

    XGenericAttributeText::Xformat (kind, rest.getData(), rest.getSize());
    return 0;
}
