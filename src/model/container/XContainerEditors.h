#pragma once

#include <base/core/XBaseObject.h>

#include <algorithm>

//==============================================================================
/**
    What the container classes share for the editors and lists they hand out.

    Editors sit above the model, so a container asks the object factory for
    them with the container (or the page) as the extra pointer, the way every
    editor of the factory's table is made.
*/
struct XContainerEditors
{
    /** An editor of kind editorID owned by owner for the container or page
        shown; null, logged with what, when the factory gives none. */
    static XBaseObject* XcreateEditor (KavrelObjectID editorID, XBaseObject* owner, XBaseObject* shown, const char* what);

    /** Inserts each of items into list after everything that does not come
        after it (less(a, b): a comes first). */
    template <typename T, typename Less>
    static void XmergeSorted (juce::Array<T*>& list, const juce::Array<T*>& items, Less&& less)
    {
        for (auto* item : items)
        {
            auto* place = std::upper_bound (list.begin(), list.end(), item, less);
            list.insert ((int) (place - list.begin()), item);
        }
    }

    XContainerEditors() = delete;
};
