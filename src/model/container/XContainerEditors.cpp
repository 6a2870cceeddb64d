/*
 * Makes an editor through the object factory and resets its guiObjectID, or logs the failure under
 * the caller's name and returns null.
 */
#include "XContainerEditors.h"

#include <base/core/XLogger.h>

XBaseObject* XContainerEditors::XcreateEditor (KavrelObjectID editorID, XBaseObject* owner, XBaseObject* shown, const char* what)
{
    auto* editor = XBaseObject::XcreateObject (editorID, owner, shown);

    if (editor == nullptr)
        XLogger::Xlog (XLOG_ERROR, juce::String (what) + ": Cannot create editor of object ID " + juce::String (editorID));
    else
        editor->guiObjectID = XOBJECT_ID_NONE;

    return editor;
}
