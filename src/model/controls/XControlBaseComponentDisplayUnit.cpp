/*
 * Lets a control that counts samples show its value in the delay unit chosen on another control of
 * the same module. XlinkDisplayUnitSelectors pairs the two, and XsetDisplayUnitSource records the
 * pair on both sides: a source pointer in the follower and a follower list in the selector. When
 * the selector's value changes, xnotifyDisplayUnitFollowers makes the followers rebuild their
 * text, and xdisplayUnit tells which unit to use. Both sides of a link have to change together, or
 * one control keeps a pointer to another that no longer knows it.
 */
#include "XControlBaseComponent.h"

#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/modules/XParameterDefinition.h>

namespace
{
    // A selector of delay units: every text its values map to names one.
    bool isDelayUnitSelector (const XControlBaseComponent& control)
    {
        auto* definition = control.parameterDefinition;

        // An empty text list is turned away here, because the loop below would otherwise accept it
        // without having checked a single unit name.
        if (control.controlKind != 1 || definition == nullptr || ! definition->XisMapString() || definition->XgetValueTexts().isEmpty())
            return false;

        XDelayUnitRules::Unit unit;

        for (const auto& text : definition->XgetValueTexts())
            if (! XDelayUnitRules::XunitOfName (text, unit))
                return false;

        return true;
    }

    bool countsSamples (const XControlBaseComponent& control)
    {
        XDelayUnitRules::Unit unit;
        return control.controlKind == 1 && control.parameterDefinition != nullptr && ! control.parameterDefinition->XisMapString()
                && XDelayUnitRules::XunitOfName (control.parameterDefinition->XgetUnit(), unit) && unit == XDelayUnitRules::C_samples;
    }

    bool sameModule (XDSPParameterID* a, XDSPParameterID* b)
    {
        auto* x = dynamic_cast<XDSPKavrelParameterID*> (a);
        auto* y = dynamic_cast<XDSPKavrelParameterID*> (b);
        return x != nullptr && y != nullptr && x->XgetDeviceProjectPermID() == y->XgetDeviceProjectPermID()
                && x->XgetModulePermID() == y->XgetModulePermID() && x->XgetModuleDefinitionName() == y->XgetModuleDefinitionName();
    }
}

//==============================================================================
void XControlBaseComponent::XsetDisplayUnitSource (XControlBaseComponent* selector)
{
    // A control that is its own source would sit in its own follower list, so that request is
    // ignored like an unchanged one.
    if (selector == displayUnitSource || selector == this)
        return;

    // Leave the old selector's list while the pointer to it is still held.
    if (displayUnitSource != nullptr)
        displayUnitSource->displayUnitFollowers.removeAllInstancesOf (this);

    displayUnitSource = selector;

    if (selector != nullptr)
        selector->displayUnitFollowers.addIfNotAlreadyThere (this);

    XforceUpdateDisplayString();
}

void XControlBaseComponent::xunlinkDisplayUnits()
{
    if (displayUnitSource != nullptr)
        displayUnitSource->displayUnitFollowers.removeAllInstancesOf (this);

    displayUnitSource = nullptr;

    // The pointers are cleared directly: going through XsetDisplayUnitSource would remove entries
    // from the list this loop is walking.
    for (auto* follower : displayUnitFollowers)
        follower->displayUnitSource = nullptr;

    displayUnitFollowers.clear();
}

void XControlBaseComponent::XlinkDisplayUnitSelectors (const juce::Array<XBaseObject*>& objects)
{
    juce::Array<XControlBaseComponent*> selectors;

    for (auto* object : objects)
        if (auto* control = dynamic_cast<XControlBaseComponent*> (object); control != nullptr && isDelayUnitSelector (*control))
            selectors.add (control);

    if (selectors.isEmpty())
        return;

    for (auto* object : objects)
    {
        auto* control = dynamic_cast<XControlBaseComponent*> (object);

        if (control == nullptr || ! countsSamples (*control) || control->parameterIDs.isEmpty())
            continue;

        // The first selector in object order wins when a module has several.
        for (auto* selector : selectors)
        {
            if (! selector->parameterIDs.isEmpty() && sameModule (selector->parameterIDs.getFirst(), control->parameterIDs.getFirst()))
            {
                control->XsetDisplayUnitSource (selector);
                break;
            }
        }
    }
}

// A unit choice changes what the controls counting samples read.
void XControlBaseComponent::xnotifyDisplayUnitFollowers()
{
    // The walk runs over a copy, so a refresh that links or unlinks controls cannot disturb it.
    for (auto* follower : juce::Array<XControlBaseComponent*> (displayUnitFollowers))
        follower->XforceUpdateDisplayString();
}

bool XControlBaseComponent::xdisplayUnit (XDelayUnitRules::Unit& unit) const
{
    // Returns true only for a unit other than samples, since samples need no conversion. The unit
    // may be written even when the result is false, so read it only after true.
    auto* source = displayUnitSource;

    if (source == nullptr || source->parameterDefinition == nullptr || parameterDefinition == nullptr)
        return false;

    return XDelayUnitRules::XunitOfName (source->parameterDefinition->XconvertRawValueToDisplayString (source->displayRawValue), unit)
            && unit != XDelayUnitRules::C_samples;
}
