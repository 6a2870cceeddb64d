/*
 * Keeps a two-way link between a control and the one that picks its display unit, and finds such
 * pairs in a list of objects. Each link is recorded twice, as the follower's source pointer and as
 * an entry in the source's followers, so both sides must change together. XlinkSelectors picks the
 * pairs, XunitOf reads the chosen unit from the source's display value, and XnotifyFollowers makes
 * the followers rebuild their text.
 */
#include "XControlDisplayUnitLink.h"
#include "XControlBaseComponent.h"

#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/modules/XParameterDefinition.h>

namespace
{
    bool sameModule (XDSPParameterID* a, XDSPParameterID* b)
    {
        auto* x = dynamic_cast<XDSPKavrelParameterID*> (a);
        auto* y = dynamic_cast<XDSPKavrelParameterID*> (b);
        // Device, module id and definition name must all agree; a null or a binding of another
        // class never matches.
        return x != nullptr && y != nullptr && x->XgetDeviceProjectPermID() == y->XgetDeviceProjectPermID()
                && x->XgetModulePermID() == y->XgetModulePermID() && x->XgetModuleDefinitionName() == y->XgetModuleDefinitionName();
    }
}

//==============================================================================
XControlDisplayUnitLink::~XControlDisplayUnitLink()
{
    // The links on both sides hold raw pointers to this one, which would dangle if they were not
    // cleared here.
    Xunlink();
}

bool XControlDisplayUnitLink::XsetSource (XControlDisplayUnitLink* newSource)
{
    if (newSource == source || newSource == this)
        return false;

    // The old source must drop this link before the pointer is overwritten, as it is reached only
    // through that pointer.
    if (source != nullptr)
        source->followers.removeAllInstancesOf (this);

    source = newSource;

    if (newSource != nullptr)
        newSource->followers.addIfNotAlreadyThere (this);

    return true;
}

XControlBaseComponent* XControlDisplayUnitLink::XgetSourceControl() const noexcept
{
    return source != nullptr ? &source->owner : nullptr;
}

void XControlDisplayUnitLink::Xunlink()
{
    if (source != nullptr)
        source->followers.removeAllInstancesOf (this);

    source = nullptr;

    // The pointer is cleared directly, since XsetSource would remove entries from the list being
    // walked.
    for (auto* follower : followers)
        follower->source = nullptr;

    followers.clear();
}

// A unit choice changes what the controls counting samples read.
void XControlDisplayUnitLink::XnotifyFollowers()
{
    // Walks a copy, so a follower that changes its link while updating does not disturb the loop.
    for (auto* follower : juce::Array<XControlDisplayUnitLink*> (followers))
        follower->owner.XforceUpdateDisplayString();
}

bool XControlDisplayUnitLink::XunitOf (XDelayUnitRules::Unit& unit) const
{
    auto* chooser = source != nullptr ? &source->owner : nullptr;

    if (chooser == nullptr || chooser->parameterDefinition == nullptr || owner.parameterDefinition == nullptr)
        return false;

    // The choice is read as text and then turned into a unit. "samples" also returns false
    // although unit has been written, so callers may use unit only after true.
    return XDelayUnitRules::XunitOfName (chooser->parameterDefinition->XconvertRawValueToDisplayString (chooser->displayRawValue), unit)
            && unit != XDelayUnitRules::C_samples;
}

//==============================================================================
bool XControlDisplayUnitLink::XisSelector (const XControlBaseComponent& control)
{
    auto* definition = control.parameterDefinition;

    // An empty text list is refused here because the loop below would accept it without testing
    // anything.
    if (control.controlKind != 1 || definition == nullptr || ! definition->XisMapString() || definition->XgetValueTexts().isEmpty())
        return false;

    XDelayUnitRules::Unit unit;

    for (const auto& text : definition->XgetValueTexts())
        if (! XDelayUnitRules::XunitOfName (text, unit))
            return false;

    return true;
}

bool XControlDisplayUnitLink::XcountsSamples (const XControlBaseComponent& control)
{
    XDelayUnitRules::Unit unit;
    // The unit is compared only once XunitOfName has succeeded, as it is uninitialised before
    // that.
    return control.controlKind == 1 && control.parameterDefinition != nullptr && ! control.parameterDefinition->XisMapString()
            && XDelayUnitRules::XunitOfName (control.parameterDefinition->XgetUnit(), unit) && unit == XDelayUnitRules::C_samples;
}

void XControlDisplayUnitLink::XlinkSelectors (const juce::Array<XBaseObject*>& objects)
{
    // Selectors are gathered in a pass of their own, so a control may come before its selector in
    // the list.
    juce::Array<XControlBaseComponent*> selectors;

    for (auto* object : objects)
        if (auto* control = dynamic_cast<XControlBaseComponent*> (object); control != nullptr && XisSelector (*control))
            selectors.add (control);

    if (selectors.isEmpty())
        return;

    for (auto* object : objects)
    {
        auto* control = dynamic_cast<XControlBaseComponent*> (object);

        if (control == nullptr || ! XcountsSamples (*control) || control->parameterIDs.isEmpty())
            continue;

        for (auto* selector : selectors)
        {
            if (! selector->parameterIDs.isEmpty() && sameModule (selector->parameterIDs.getFirst(), control->parameterIDs.getFirst()))
            {
                // The first selector on the same module wins; a control that finds none keeps the
                // source it had.
                control->XsetDisplayUnitSource (selector);
                break;
            }
        }
    }
}
