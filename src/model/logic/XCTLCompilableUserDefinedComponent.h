#pragma once

#include "XCTLCompilableComponent.h"

//==============================================================================
/**
    The base of the blocks whose points the user counts (the Lua script
    block): six counts of logic, numeric and binary inputs and outputs take
    the place of the channel and aux counts. The property sheet shows each
    count plus one (rows 193 to 198).

    Message thread only.
*/
class XCTLCompilableUserDefinedComponent : public XCTLCompilableComponent
{
public:
    XCTLCompilableUserDefinedComponent() = default;

    /** The block's initialisation, then the IO marked user-defined. */
    void XobjectInitialize() override;

    /** The block's rows (without 10 and 11), then 193 logic inputs, 194 logic
        outputs, 195 numeric inputs, 196 numeric outputs, 197 binary inputs,
        198 binary outputs, each its count plus one, read-only on the module
        rows' rule. True. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The block's edits; then 193 to 198: the count becomes value minus one;
        an unchanged count is refused (false, nothing rebuilt), another one
        rebuilds the points and marks the block modified. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

private:
    /** The count that row id edits, or null for another row. */
    int* xcountOf (KavrelPropertyID id) noexcept;

    JUCE_DECLARE_NON_COPYABLE (XCTLCompilableUserDefinedComponent)
};
