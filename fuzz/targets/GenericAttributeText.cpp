// Typed attribute values as a user types them into the binding and IP
// mapping dialogs, and the stored bytes of a project shown back.
//
// Input: one kind byte, then the text (its UTF-8 bytes as typed, repaired
// as an editor would hold them, or as a stored value's bytes).

#include "XFuzzTarget.h"

#include <base/parameters/XGenericAttributeText.h>
#include <base/utilities/XUTF8Text.h>

KAVREL_FUZZ_TARGET (GenericAttributeText)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);
    const int kind = input.takeByte() % 16;
    const auto rest = input.takeRest();
    // Typed text reaches the parser as a valid string (an editor's), never as
    // raw bytes: juce's own UTF-8 reader overreads broken sequences.
    const auto text = XUTF8Text::XrepairedText (rest.getData(), rest.getSize());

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
