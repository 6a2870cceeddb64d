/*
 * Keeps a module's input and output points in step with its definition or with the user's counts
 * per kind. Group counts come from the definition's first offer, a file or the property sheet, and
 * xcountPoints turns them into totals that are held against the list limit before a rebuild
 * touches a list. XreConstructIOPointsFromDefinition then walks groups, repetitions and types in a
 * fixed order and hands each wanted point to a ListRebuild, which keeps a fitting point and
 * replaces the others. The rebuild reads the counts from the members, so they must be set first;
 * loading the attributes sets them without rebuilding.
 */
#include "XModuleConnectivityComponent.h"

#include "XPointLimit.h"

#include <model/component/XComponentXML.h>
#include <model/system/XSystemIO.h>
#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <definitions/components/XConnectivityObjectDefinition.h>

// The rebuild places user points kind by kind in this order, so the order decides the point
// numbers. Changing it moves kinds to other slots, where the points no longer match and are
// replaced. The values also index numUserIn and numUserOut directly, so each must stay below the
// size of those arrays.
const int XModuleConnectivityComponent::C_userPointTypes[C_numUserPointTypes] =
{
    XIOTYPE_LOCAL_AUDIO, XIOTYPE_LOCAL_LOGIC, XIOTYPE_LOCAL_CONTROL,
    XIOTYPE_CTL_LOGIC, XIOTYPE_CTL_NUMERIC, XIOTYPE_CTL_BYTE_STREAM
};

const juce::String XModuleConnectivityComponent::C_numInGroupTag (XComponentXML::XmakeTag ("NUM_IN"));
const juce::String XModuleConnectivityComponent::C_numOutGroupTag (XComponentXML::XmakeTag ("NUM_OUT"));
// These two are prefixes, not whole tags: userTag adds the kind and the closing part, which gives
// one attribute for each kind.
const juce::String XModuleConnectivityComponent::C_numUserInTag (" U_IN_");
const juce::String XModuleConnectivityComponent::C_numUserOutTag (" U_OUT_");

namespace
{
    using Dir = XConnectivityObjectDefinition::XIODirection;

    const XConnectivityObjectDefinition* connectivityOf (const XObjectDefinition* definition)
    {
        // Gives null both for a missing definition and for one of another class, so callers test
        // one result for both cases.
        return dynamic_cast<const XConnectivityObjectDefinition*> (definition);
    }

    /** The tag of a user count: " U_IN_17=\"". */
    juce::String userTag (const juce::String& prefix, int kind)
    {
        return prefix + juce::String (kind) + XBaseObject::C_equalQuote;
    }

    //==============================================================================
    /**
        One point list being rebuilt. Slots are matched by position: the point
        that stood at a slot stays when the slot needs its kind and direction
        again. Points are placed one after another, so their numbers are their
        places and the list never holds an empty entry.
    */
    class ListRebuild
    {
    public:
        // old is a copy of the list, used to tell which points are still unclaimed, while list
        // stays the live one that links search. A point that goes must be cleared from both.
        ListRebuild (XConnectivityComponent& c, juce::Array<XIO*>& l, int count)
            : component (c), list (l), old (l), oldCount (count) {}

        void place (int kind, int direction, const juce::String& baseLabel, int group, int repetition)
        {
            // The next free slot is the number of points placed so far. If the old list is input,
            // input, in-out of one kind and the new one needs input, in-out, slot 0 is kept, slot
            // 1 is replaced and the old point at slot 2 is deleted in finish, although its kind
            // and direction are still wanted.
            const int slot = placed.size();
            XIO* existing = slot < oldCount ? XConnectivityComponent::XgetPointAt (old, slot) : nullptr;

            if (existing != nullptr && existing->ioPointType == kind && existing->ioInOut == direction)
            {
                // A point read from a file carries the number the file gave
                // it, which need not be its place.
                existing->XsetPointIndex (slot);
                // The label is renewed on a kept point too, because it can change with the repeat
                // count: a single "In" becomes "In 1" once its group is repeated.
                existing->ioBaseLabel = baseLabel;
                // Marks the point as claimed, so that finish does not delete it.
                old.set (slot, nullptr);
                placed.add (existing);
                return;
            }

            if (existing != nullptr)
            {
                // A link finds its end by number in the list while it lets
                // go: the point stays in place until it is disconnected, and
                // a deleted point may not stay in it.
                existing->XdisconnectComponent();
                delete existing;
                old.set (slot, nullptr);
                list.set (slot, nullptr);
            }

            // kind is used as an index without a check, so callers may pass only values that
            // C_IOTypeToObjectID has an entry for.
            auto* object = XBaseObject::XcreateObject (XIO::C_IOTypeToObjectID[kind], &component, nullptr);
            auto* point = dynamic_cast<XIO*> (object);

            if (point == nullptr)
            {
                // A created object of another class is deleted here since nobody else holds it.
                // Nothing is added to placed, so the next point takes this slot and the numbering
                // has no gap.
                delete object;
                XLogger::Xlog (XLOG_ERROR, "XModuleConnectivityComponent::XreConstructIOPointsFromDefinition: Cannot create point of type "
                                               + juce::String (kind) + ", left out");
                return;
            }

            point->ioInOut = direction;
            point->ioBaseLabel = baseLabel;
            point->XsetPointIndex (slot);
            point->ioGroupType = group;
            point->ioGroupIndex = repetition;
            point->XupdateParentContainer (component.containerComponent);
            placed.add (point);
        }

        /** Deletes the points no slot kept and makes the placed ones the list;
            the number of points. */
        int finish()
        {
            // Each point goes from its place in the list, where its links
            // look for it, before the placed points take over.
            for (int i = 0; i < old.size(); ++i)
            {
                if (auto* point = old.getUnchecked (i))
                {
                    point->XdisconnectComponent();
                    delete point;
                    list.set (i, nullptr);
                }
            }

            // Until this swap the new points are held by placed alone, so finish has to run for
            // each rebuild that has begun. Afterwards placed holds the former entries, which are
            // plain pointers and are dropped without deleting the kept points.
            list.swapWith (placed);
            return list.size();
        }

        int size() const noexcept     { return placed.size(); }

    private:
        XConnectivityComponent& component;
        juce::Array<XIO*>& list;
        juce::Array<XIO*> old;
        const int oldCount;
        juce::Array<XIO*> placed;
    };
}

//==============================================================================
void XModuleConnectivityComponent::XobjectInitialize()
{
    std::fill (std::begin (numUserIn), std::end (numUserIn), 0);
    std::fill (std::begin (numUserOut), std::end (numUserOut), 0);
    userDefinedIO = false;
    XConnectivityComponent::XobjectInitialize();

    const auto* io = connectivityOf (definition);
    // The first size the definition offers is the default. Without an offer the count is 0, and
    // the group it repeats then gives no points.
    numInGroups = io != nullptr && ! io->XgetInputGroupSizes().isEmpty() ? io->XgetInputGroupSizes().getFirst() : 0;
    numOutGroups = io != nullptr && ! io->XgetOutputGroupSizes().isEmpty() ? io->XgetOutputGroupSizes().getFirst() : 0;
}

void XModuleConnectivityComponent::XobjectClone (XBaseObject* target, bool deep)
{
    if (auto* module = dynamic_cast<XModuleConnectivityComponent*> (target))
    {
        module->numInGroups = numInGroups;
        module->numOutGroups = numOutGroups;

        if (userDefinedIO)
        {
            // The user counts are copied only for a user-defined module; otherwise the target's
            // own counts stay as they are, and xcountPoints does not look at them while the flag
            // is false.
            for (const int kind : C_userPointTypes)
            {
                module->numUserIn[kind] = numUserIn[kind];
                module->numUserOut[kind] = numUserOut[kind];
            }
        }

        module->userDefinedIO = userDefinedIO;
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XModuleConnectivityComponent::XobjectClone: Invalid object type!");
    }

    XConnectivityComponent::XobjectClone (target, deep);
}

//==============================================================================
bool XModuleConnectivityComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    static const char* const method = "XModuleConnectivityComponent::XloadXMLAttribute";

    if (! XConnectivityComponent::XloadXMLAttribute (element))
        return false;

    // A missing attribute reads as 0, which matches XupdateXMLAttribute leaving a count of 0 out
    // of the file.
    numInGroups = XComponentXML::XreadInt (element, C_numInGroupTag, 0);
    numOutGroups = XComponentXML::XreadInt (element, C_numOutGroupTag, 0);

    // Every walk over the channels, the points and the netlist runs up to
    // these counts: a count is refused here, not walked, when the points the
    // definition makes of it would not fit a list.
    if (! xcountAllowed (method, C_numInGroupTag, numInGroups, C_maxPointsPerList)
        || ! xcountAllowed (method, C_numOutGroupTag, numOutGroups, C_maxPointsPerList))
        return false;

    juce::int64 inputs = 0, outputs = 0;
    xcountPoints (connectivityOf (definition), numInGroups, numOutGroups, inputs, outputs);

    // A user-defined module is left out because its counts per kind are read only further down, so
    // the totals at this point say nothing about the file.
    if (! userDefinedIO && (XPointLimit::Xexceeds (inputs) || XPointLimit::Xexceeds (outputs)))
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (method) + ": NUM_IN " + juce::String (numInGroups) + " and NUM_OUT "
                                       + juce::String (numOutGroups) + " of " + compName + " give " + juce::String (inputs)
                                       + " input and " + juce::String (outputs) + " output points, more than "
                                       + juce::String (C_maxPointsPerList) + "; the file is refused");
        return false;
    }

    if (userDefinedIO)
    {
        for (const int kind : C_userPointTypes)
        {
            const auto inTag = userTag (C_numUserInTag, kind), outTag = userTag (C_numUserOutTag, kind);
            numUserIn[kind] = XComponentXML::XreadInt (element, inTag, 0);
            numUserOut[kind] = XComponentXML::XreadInt (element, outTag, 0);

            // Each count is held against the limit by itself. The sum over the kinds is checked in
            // XreConstructIOPointsFromDefinition, before it builds any point.
            if (! xcountAllowed (method, inTag, numUserIn[kind], C_maxPointsPerList)
                || ! xcountAllowed (method, outTag, numUserOut[kind], C_maxPointsPerList))
                return false;
        }
    }

    return true;
}

bool XModuleConnectivityComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    // The stream calls are chained, so the first failed write ends the saving and is reported to
    // the caller.
    if (! XConnectivityComponent::XupdateXMLAttribute (stream, second, third)
        || (numInGroups != 0 && ! XComponentXML::XwriteInt (stream, C_numInGroupTag, numInGroups))
        || (numOutGroups != 0 && ! XComponentXML::XwriteInt (stream, C_numOutGroupTag, numOutGroups)))
        return false;

    if (userDefinedIO)
    {
        for (const int kind : C_userPointTypes)
        {
            if ((numUserIn[kind] > 0 && ! XComponentXML::XwriteInt (stream, userTag (C_numUserInTag, kind), numUserIn[kind]))
                || (numUserOut[kind] > 0 && ! XComponentXML::XwriteInt (stream, userTag (C_numUserOutTag, kind), numUserOut[kind])))
                return false;
        }
    }

    return true;
}

//==============================================================================
bool XModuleConnectivityComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XNamedComponent::XloadPropertyAttributes (list, editing, dragAndDrop);

    // User-defined points are counted per kind, so the two group count rows have no meaning for
    // such a module and are not added.
    if (userDefinedIO)
        return true;

    if (const auto* io = connectivityOf (definition))
    {
        list.XsetPropertyOptions (KPROP_NUM_OF_INPUT, io->XgetInputGroupTexts(), io->XgetInputGroupSizes());
        list.XsetPropertyOptions (KPROP_NUM_OF_OUTPUT, io->XgetOutputGroupTexts(), io->XgetOutputGroupSizes());
    }

    // The counts can be edited only when editing and dragAndDrop are both set and the module is
    // not marked nonEditable.
    const bool readOnly = ! (editing && dragAndDrop) || nonEditable;
    list.XaddPropertyData (KPROP_NUM_OF_INPUT, readOnly, numInGroups);

    // A module whose outputs follow its inputs offers no output count: its
    // row would be an empty choice or read as mixed values. It shows a count
    // it has as the one fixed choice, and none when it has none.
    const auto* io = connectivityOf (definition);

    if (io == nullptr || ! io->XgetOutputGroupSizes().isEmpty())
        list.XaddPropertyData (KPROP_NUM_OF_OUTPUT, readOnly, numOutGroups);
    else if (numOutGroups > 0)
    {
        list.XsetPropertyOptions (KPROP_NUM_OF_OUTPUT, { juce::String (numOutGroups) }, { numOutGroups });
        list.XaddPropertyData (KPROP_NUM_OF_OUTPUT, true, numOutGroups);
    }

    return true;
}

bool XModuleConnectivityComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // The base gets the first try; only an id it does not take is looked at as a group count.
    if (XNamedComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id != KPROP_NUM_OF_INPUT && id != KPROP_NUM_OF_OUTPUT)
        return false;

    const bool inputGroups = id == KPROP_NUM_OF_INPUT;
    const int count = (int) value;
    const auto* io = connectivityOf (definition);

    // The sheet offers the definition's counts only, but a value may come
    // from elsewhere (a pasted property, a script): no other count is taken.
    if (io == nullptr || ! (inputGroups ? io->XgetInputGroupSizes() : io->XgetOutputGroupSizes()).contains (count))
    {
        XLogger::Xlog (XLOG_WARNING, "XModuleConnectivityComponent::XupdatePropertyAttributes: "
                                         + juce::String (inputGroups ? "Input" : "Output") + " group count "
                                         + juce::String (count) + " not allowed by the definition");
        return false;
    }

    // The new pair is worked out in locals and tested first, so a refused value leaves the counts
    // and the points as they were.
    const int newIn = inputGroups ? count : numInGroups;
    const int newOut = inputGroups ? numOutGroups : count;
    juce::int64 inputs = 0, outputs = 0;
    xcountPoints (io, newIn, newOut, inputs, outputs);

    if (XPointLimit::Xexceeds (inputs) || XPointLimit::Xexceeds (outputs))
    {
        // The argument tells whether the inputs are over the limit; when both sides are, the
        // message is the one for the inputs.
        xshowWarningMessage (XPointLimit::XexceededMessage (XPointLimit::Xexceeds (inputs)));
        return false;
    }

    numInGroups = newIn;
    numOutGroups = newOut;
    // Runs after the members are set, because the rebuild takes its counts from them and not from
    // newIn and newOut.
    XreConstructIOPointsFromDefinition();
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
void XModuleConnectivityComponent::xcountPoints (const XConnectivityObjectDefinition* io, int inGroups, int outGroups,
                                                 juce::int64& inputs, juce::int64& outputs) const
{
    inputs = 0;
    outputs = 0;

    if (userDefinedIO)
    {
        for (const int kind : C_userPointTypes)
        {
            // A negative count adds nothing, just as the rebuild's loop would not run for it;
            // otherwise it could hide an excess of another kind.
            inputs += juce::jmax (0, numUserIn[kind]);
            outputs += juce::jmax (0, numUserOut[kind]);
        }

        return;
    }

    if (io == nullptr)
        return;

    // Group counts come from files; a product is formed only once it cannot
    // overflow, anything larger is over the limit anyway.
    const juce::int64 overLimit = XConnectivityComponent::C_maxPointsPerList + 1;

    for (int g = 0; g < XConnectivityObjectDefinition::C_numGroups; ++g)
    {
        // Group 1 is repeated by the input count, group 2 by the output count, and any other group
        // stands once. The rebuild uses the same rule, and the two have to change together.
        const int repeat = g == 1 ? inGroups : g == 2 ? outGroups : 1;

        if (repeat <= 0)
            continue;

        juce::int64 groupInputs = 0, groupOutputs = 0;

        for (int t = 0; t < XConnectivityObjectDefinition::C_numTypes; ++t)
        {
            // In-out points count as inputs because the rebuild puts them into the input list.
            groupInputs += io->XgetIOCount (g, t, Dir::XIO_IN) + (juce::int64) io->XgetIOCount (g, t, Dir::XIO_INOUT);
            groupOutputs += io->XgetIOCount (g, t, Dir::XIO_OUT);
        }

        auto add = [repeat, overLimit] (juce::int64& total, juce::int64 perRepeat)
        {
            // A repeat over the limit adds just the limit plus one, which is enough to be refused.
            // The total logged in that case is therefore lower than the real product.
            total = perRepeat > 0 && repeat > overLimit ? overLimit + total : total + repeat * perRepeat;
        };

        add (inputs, groupInputs);
        add (outputs, groupOutputs);
    }
}

bool XModuleConnectivityComponent::XreConstructIOPointsFromDefinition()
{
    const auto* io = connectivityOf (definition);

    // A definition is required even for a user-defined module, although its points are then made
    // from the user counts alone.
    if (io == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XModuleConnectivityComponent::XreConstructIOPointsFromDefinition: no defintion found!");
        return false;
    }

    juce::int64 inputs = 0, outputs = 0;
    xcountPoints (io, numInGroups, numOutGroups, inputs, outputs);

    // This has to come before the ListRebuild objects start placing, since place deletes points
    // that do not fit and that cannot be undone.
    if (XPointLimit::Xexceeds (inputs) || XPointLimit::Xexceeds (outputs))
    {
        XLogger::Xlog (XLOG_ERROR, "XModuleConnectivityComponent::XreConstructIOPointsFromDefinition: "
                                       + juce::String (inputs) + " input and " + juce::String (outputs)
                                       + " output points exceed the maximum of "
                                       + juce::String (C_maxPointsPerList) + ", points kept");
        return false;
    }

    ListRebuild ins (*this, inputPoints, numInPoints), outs (*this, outputPoints, numOutPoints);

    if (userDefinedIO)
    {
        for (const int kind : C_userPointTypes)
        {
            // User points carry no label and stand in group 0, repetition 0.
            for (int k = 0; k < numUserIn[kind]; ++k)
                ins.place (kind, XIO_INPUT, {}, 0, 0);

            for (int k = 0; k < numUserOut[kind]; ++k)
                outs.place (kind, XIO_OUTPUT, {}, 0, 0);
        }
    }
    else
    {
        for (int g = 0; g < XConnectivityObjectDefinition::C_numGroups; ++g)
        {
            const int repeat = g == 1 ? numInGroups : g == 2 ? numOutGroups : 1;

            // The repetition is the outer loop and the type the inner one, so the points of one
            // repetition stand together. With 2 inputs in group 0 and 1 in group 1, going from 2
            // to 3 input groups keeps slots 0 to 3 and adds slot 4, as long as no later group has
            // inputs.
            for (int r = 0; r < repeat && io->XisGroupUsed (g); ++r)
            {
                for (int t = 0; t < XConnectivityObjectDefinition::C_numTypes; ++t)
                {
                    if (! io->XisTypeUsed (t))
                        continue;

                    auto label = [&] (int direction, int k)
                    {
                        auto text = io->XgetIOLabel (g, t, direction, k);
                        // Repetitions are numbered from 1 for the user: with a repeat of 3, "In"
                        // becomes "In 1", "In 2" and "In 3", while a group that stands once keeps
                        // the plain text.
                        return repeat != 1 ? text + " " + juce::String (r + 1) : text;
                    };

                    for (int k = 0; k < io->XgetIOCount (g, t, Dir::XIO_IN); ++k)
                        ins.place (t, XIO_INPUT, label (Dir::XIO_IN, k), g, r);

                    for (int k = 0; k < io->XgetIOCount (g, t, Dir::XIO_INOUT); ++k)
                        ins.place (t, XIO_INOUT, label (Dir::XIO_INOUT, k), g, r);

                    for (int k = 0; k < io->XgetIOCount (g, t, Dir::XIO_OUT); ++k)
                        outs.place (t, XIO_OUTPUT, label (Dir::XIO_OUT, k), g, r);
                }
            }

            if (g == 0)
            {
                // Taken right after group 0, the sizes are the slots at which the points of the
                // later groups begin: 2 fixed inputs give an inOffset of 2. A point that could not
                // be created is not in them. The user-defined branch leaves the offsets alone.
                inOffset = ins.size();
                outOffset = outs.size();
                chOffsetDone = true;
            }
        }
    }

    numInPoints = ins.finish();
    numOutPoints = outs.finish();

    for (auto* list : { &inputPoints, &outputPoints })
    {
        // Network audio points are numbered from 0 on each side in list order, and other points
        // take no number: network, logic, network gives 0 and 1. Kept points are numbered again as
        // well, since points before them may have come or gone.
        int danteIndex = 0;

        for (auto* point : *list)
            if (auto* dante = dynamic_cast<XSystemNetworkAudioIO*> (point))
                dante->danteIndex = danteIndex++;
    }

    return true;
}
