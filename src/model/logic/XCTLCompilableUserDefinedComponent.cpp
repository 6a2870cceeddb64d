/*
 * Lets the user set six point counts through the property sheet, where each appears one higher
 * than it is stored. Loading and editing both go through xcountOf, which maps a property row to
 * the member it edits; an accepted edit stores the count, rebuilds the points and then marks the
 * block modified.
 */
#include "XCTLCompilableUserDefinedComponent.h"

#include <base/parameters/XPropertyDataList.h>

namespace
{
    // The order in which the rows are added to the sheet. Each id here needs an entry in xcountOf,
    // because the loading loop dereferences its result directly.
    constexpr KavrelPropertyID countRows[] = {
        KPROP_CTL_NUM_OF_LOGIC_IN, KPROP_CTL_NUM_OF_LOGIC_OUT,
        KPROP_NUM_OF_NUMERIC_IN, KPROP_NUM_OF_NUMERIC_OUT,
        KPROP_NUM_OF_BINARY_IN, KPROP_NUM_OF_BINARY_OUT,
    };
}

void XCTLCompilableUserDefinedComponent::XobjectInitialize()
{
    XCTLCompilableComponent::XobjectInitialize();
    userDefinedIO = true;
}

int* XCTLCompilableUserDefinedComponent::xcountOf (KavrelPropertyID id) noexcept
{
    struct Row { KavrelPropertyID id; int* count; };
    // Built on each call because the rows hold addresses of this object's own members.
    const Row rows[] = {
        { KPROP_CTL_NUM_OF_LOGIC_IN, &numUserIn[XIOTYPE_CTL_LOGIC] },
        { KPROP_CTL_NUM_OF_LOGIC_OUT, &numUserOut[XIOTYPE_CTL_LOGIC] },
        { KPROP_NUM_OF_NUMERIC_IN, &numUserIn[XIOTYPE_CTL_NUMERIC] },
        { KPROP_NUM_OF_NUMERIC_OUT, &numUserOut[XIOTYPE_CTL_NUMERIC] },
        { KPROP_NUM_OF_BINARY_IN, &numUserIn[XIOTYPE_CTL_BYTE_STREAM] },
        { KPROP_NUM_OF_BINARY_OUT, &numUserOut[XIOTYPE_CTL_BYTE_STREAM] },
    };

    for (const auto& row : rows)
        if (row.id == id)
            return row.count;

    return nullptr;
}

bool XCTLCompilableUserDefinedComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XCTLCompilableComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    list.XremovePropertyData (KPROP_NUM_OF_INPUT);
    list.XremovePropertyData (KPROP_NUM_OF_OUTPUT);
    // Editable only when both flags are set and the block is not marked nonEditable.
    const bool readOnly = ! (editing && dragAndDrop) || nonEditable;

    for (auto row : countRows)
        list.XaddPropertyData (row, readOnly, *xcountOf (row) + 1);

    return true;
}

bool XCTLCompilableUserDefinedComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (XCTLCompilableComponent::XupdatePropertyAttributes (id, value))
        return true;

    auto* count = xcountOf (id);

    if (count == nullptr)
        return false;

    // Undoes the plus one of the sheet: an entered 3 stores 2, an entered 1 stores 0, and an
    // entered 0 gives -1 and is refused below.
    const int wanted = (int) value - 1;

    // A count below 0 would leave the point lists unbuildable.
    if (wanted == *count || wanted < 0)
        return false;

    *count = wanted;
    XreConstructIOPointsFromDefinition();
    XpropagateParentModifiedState (true);
    return true;
}
