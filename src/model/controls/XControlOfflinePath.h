#pragma once

#include <juce_core/juce_core.h>

class XBaseObject;
class XCompilableComponent;
class XControlBaseComponent;
class XControlBindings;

//==============================================================================
/**
    A control's offline value path: the schematic module it is attached to
    while a design is edited (kind 1), or the stand-in flag of kinds 2 to 5;
    the module's value notifications coming in and the user's values going
    into the module's current values.

    Works on the control's module fields (offlineModule, lastOfflineModule,
    offlineAttached); the control stays the module's listener. A module
    found by the ids a binding carries resolves its role placeholders
    through the bindings. Message thread only.
*/
class XControlOfflinePath
{
public:
    XControlOfflinePath (XControlBaseComponent& control, XControlBindings& controlBindings) noexcept
        : owner (control), bindings (controlBindings) {}

    /** Kind 1: attaches module, or with null the module attached before,
        else the module of the project that the first binding names. */
    void xattachOfflineDSPModule (XCompilableComponent* module);
    void xdetachOfflineDSPModule();

    /** Kind 1: offline on the module the binding names, showing its value. */
    bool XshowDesignValue();

    /** The module or one it depends on goes away. */
    void XobjectDestroyed (XBaseObject* object);

    /** The module's value of key changed, or all of them. */
    void XcurrentValueUpdated (unsigned int key, bool all);

    /** Stores value under every binding's key in the module's current values
        and tells the module's listeners (logged without a module). */
    void XstoreValue (const juce::var& value);

private:
    XCompilableComponent* xfindBoundModule();

    XControlBaseComponent& owner;
    XControlBindings& bindings;

    JUCE_DECLARE_NON_COPYABLE (XControlOfflinePath)
};
