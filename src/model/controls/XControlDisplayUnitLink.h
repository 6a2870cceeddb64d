#pragma once

#include "XDelayUnitRules.h"

#include <juce_core/juce_core.h>

class XBaseObject;
class XControlBaseComponent;

//==============================================================================
/**
    The link between a control counting samples and the delay unit selector
    whose choice ("ms", "samples", "ft", "m") it is shown in. Each control owns
    one; a follower's link points at its source's link and the source's link
    lists its followers. Neither control owns the other: a link that goes
    away (with its control) is forgotten by every link that knew it.

    Message thread only.
*/
class XControlDisplayUnitLink
{
public:
    explicit XControlDisplayUnitLink (XControlBaseComponent& control) noexcept   : owner (control) {}

    /** Leaves its source and lets its followers go. */
    ~XControlDisplayUnitLink();

    /** Follows source's choice from now on (null: shows samples again).
        False, and nothing changed, for the current source or this link. */
    bool XsetSource (XControlDisplayUnitLink* source);

    /** The control this link follows, or null. */
    XControlBaseComponent* XgetSourceControl() const noexcept;

    /** Leaves the source and drops every follower. */
    void Xunlink();

    /** Each follower recomputes what it shows (its owner's display string). */
    void XnotifyFollowers();

    /** The unit the owner's sample count is shown in; false while it is shown
        as its definition says (no source, or a source choosing no delay unit). */
    bool XunitOf (XDelayUnitRules::Unit& unit) const;

    /** A control bound to a mapped parameter whose every value text names a
        delay unit. */
    static bool XisSelector (const XControlBaseComponent& control);

    /** A maker-DSP control whose definition counts samples. */
    static bool XcountsSamples (const XControlBaseComponent& control);

    /** Among objects, gives every maker-DSP control counted in samples the
        selector bound to the same module as its unit source. */
    static void XlinkSelectors (const juce::Array<XBaseObject*>& objects);

private:
    XControlBaseComponent& owner;
    XControlDisplayUnitLink* source = nullptr;             ///< not owned
    juce::Array<XControlDisplayUnitLink*> followers;       ///< not owned

    JUCE_DECLARE_NON_COPYABLE (XControlDisplayUnitLink)
};
