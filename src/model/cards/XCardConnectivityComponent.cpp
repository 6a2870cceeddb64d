/*
 * Gives a device its IO cards, carries them through cloning, saving and loading, and applies
 * property edits and drawing to them. Names lead to cards and cards to points: initialisation
 * takes card names from the device definition and makes cards for them, while loading puts saved
 * names and counts in their place and finishes with a rebuild of the points. An edit of a master
 * card count is checked against the point limit, set on the card, and followed by a rebuild and a
 * modified mark. Drawing only reads the points, and uses the slot stored in each one to show which
 * card it came from.
 */
#include "XCardConnectivityComponent.h"

#include <model/component/XComponentXML.h>
#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <definitions/devices/XIOBoardDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <export/XDxfDocWriter.h>

// The index is turned into text by the preprocessor, so it must be a plain literal: 7 gives
// CARD_NAME_7, whereas a variable would put its own name into the tag.
#define KAVREL_CARD_NAME_TAG(k) XComponentXML::XmakeTag ("CARD_NAME_" #k)

// Position k holds the tag of slotCardName[k], and both reading and writing index the two arrays
// together. Reordering the entries would attach the names in saved projects to other slots.
const juce::String XCardConnectivityComponent::C_cardNameTags[C_numSlots] =
{
    KAVREL_CARD_NAME_TAG (0),  KAVREL_CARD_NAME_TAG (1),  KAVREL_CARD_NAME_TAG (2),  KAVREL_CARD_NAME_TAG (3),
    KAVREL_CARD_NAME_TAG (4),  KAVREL_CARD_NAME_TAG (5),  KAVREL_CARD_NAME_TAG (6),  KAVREL_CARD_NAME_TAG (7),
    KAVREL_CARD_NAME_TAG (8),  KAVREL_CARD_NAME_TAG (9),  KAVREL_CARD_NAME_TAG (10), KAVREL_CARD_NAME_TAG (11),
    KAVREL_CARD_NAME_TAG (12), KAVREL_CARD_NAME_TAG (13), KAVREL_CARD_NAME_TAG (14), KAVREL_CARD_NAME_TAG (15),
    KAVREL_CARD_NAME_TAG (16), KAVREL_CARD_NAME_TAG (17), KAVREL_CARD_NAME_TAG (18), KAVREL_CARD_NAME_TAG (19),
    KAVREL_CARD_NAME_TAG (20), KAVREL_CARD_NAME_TAG (21), KAVREL_CARD_NAME_TAG (22), KAVREL_CARD_NAME_TAG (23)
};

#undef KAVREL_CARD_NAME_TAG

// Written only where the device definition lets the user pick the Dante card; otherwise the name
// is derived again from the definition on loading.
const juce::String XCardConnectivityComponent::C_danteOptionNameTag (XComponentXML::XmakeTag ("DANTE_OPTION_NAME"));
const juce::String XCardConnectivityComponent::C_danteNumPointsTag (XComponentXML::XmakeTag ("DANTE_NUM_PTS"));
const juce::String XCardConnectivityComponent::C_networkLogicNumPointsTag (XComponentXML::XmakeTag ("NET_LOGIC_NUM_PTS"));
const juce::String XCardConnectivityComponent::C_networkControlNumPointsTag (XComponentXML::XmakeTag ("NET_CONTROL_NUM_PTS"));

namespace
{
    /** One master-card count of the property sheet. */
    struct MasterCountEntry
    {
        KavrelPropertyID id;
        // Together with direction this addresses a single count of the master card, so
        // XCARD_IO_AUDIO appears twice, once for inputs and once for outputs.
        KavrelIOCardAvailableType kind;
        KavrelIOBehavior direction;
    };

    // In the order the sheet lists them; USB (100) is never offered, Dante
    // Audio (107, 108) only where the master card carries the Dante channels.
    const MasterCountEntry masterCountEntries[] =
    {
        { KPROP_ETHERNET,        XCARD_IO_ETHERNET, XIO_INOUT },
        { KPROP_RS232,           XCARD_IO_RS232,    XIO_INOUT },
        { KPROP_RS485,           XCARD_IO_RS485,    XIO_INOUT },
        { KPROP_POT,             XCARD_IO_POT,      XIO_INOUT },
        { KPROP_INPUT_AUDIO,     XCARD_IO_AUDIO,    XIO_INPUT },
        { KPROP_INPUT_LOGIC,     XCARD_IO_LOGIC,    XIO_INPUT },
        { KPROP_INPUT_CONTROL,   XCARD_IO_CONTROL,  XIO_INPUT },
        { KPROP_OUTPUT_AUDIO,    XCARD_IO_AUDIO,    XIO_OUTPUT },
        { KPROP_OUTPUT_LOGIC,    XCARD_IO_LOGIC,    XIO_OUTPUT },
        { KPROP_OUTPUT_CONTROL,  XCARD_IO_CONTROL,  XIO_OUTPUT },
        { KPROP_INPUT_DANTE_AUDIO,  XCARD_IO_DANTE, XIO_INPUT },
        { KPROP_OUTPUT_DANTE_AUDIO, XCARD_IO_DANTE, XIO_OUTPUT },
        { KPROP_USB,             XCARD_IO_USB,      XIO_INOUT },
    };

    // Counts the leading rows of masterCountEntries, from KPROP_ETHERNET to KPROP_OUTPUT_CONTROL.
    // The two Dante rows must stay directly behind them, at positions 10 and 11, because the sheet
    // takes a prefix of the table: 10 rows, or 12 with Dante. A row inserted further up needs this
    // number raised.
    constexpr int numOfferedWithoutDante = 10;

    // Searches the whole table, including rows the sheet did not offer, so a Dante or USB count is
    // recognised as a master card edit as well.
    const MasterCountEntry* masterCountEntryOf (KavrelPropertyID id)
    {
        for (const auto& entry : masterCountEntries)
            if (entry.id == id)
                return &entry;

        // Null tells the caller that the property is no master card count and should be tried as a
        // card choice.
        return nullptr;
    }

    // The marks of slot cards in a DXF drawing.
    constexpr int cardConnectivityComponentDxfPointTop = 37;
    // Vertical distance between neighbouring points. The marks line up with the points only while
    // this and the top offset agree with the spacing of the connectivity drawing.
    constexpr int cardConnectivityComponentDxfPointStep = 10;
    constexpr int dxfMarkWidth = 28;
    constexpr float dxfMarkTextHeight = 9.0f;
    constexpr unsigned int dxfMarkColour = 0xFF6060FF;
    constexpr unsigned int dxfMarkTextColour = 0x00FFFFFF;

    // The entry of a device definition's card names that names the master card.
    constexpr int masterCardName = 0;
}

//==============================================================================
XCardConnectivityComponent::~XCardConnectivityComponent()
{
    // The explicit resets fix the order of deletion whatever order the members are declared in,
    // and they run before the base class destructor.
    for (int i = C_numSlots; --i >= 0;)
        slotCard[i].reset();

    networkControlCard.reset();
    networkLogicCard.reset();
    danteCard.reset();
    masterCard.reset();
}

//==============================================================================
void XCardConnectivityComponent::XobjectInitialize()
{
    // Everything is cleared before the base class and the definition are consulted, so
    // initialising an object a second time cannot leave cards or counts from the first.
    masterCard.reset();
    danteOnMasterCard = false;

    for (int i = 0; i < C_numSlots; ++i)
    {
        slotCardName[i].clear();
        slotCard[i].reset();
    }

    danteCard.reset();
    danteOptionName.clear();
    danteNumPoints = 0;
    networkLogicCard.reset();
    networkLogicOptionName.clear();
    networkLogicNumPoints = 0;
    networkControlCard.reset();
    networkControlOptionName.clear();
    networkControlNumPoints = 0;

    // Treats the two-dimensional table as one run of C_numIOTypes * 3 integers; XobjectClone
    // copies it the same way. Both extents have to follow the declaration if a direction is added.
    std::fill (&pointCountByType[0][0], &pointCountByType[0][0] + XIO::C_numIOTypes * 3, 0);
    danteMinPoints = danteMaxPoints = 0;
    networkLogicMinPoints = networkLogicMaxPoints = 0;
    networkControlMinPoints = networkControlMaxPoints = 0;

    XConnectivityComponent::XobjectInitialize();

    const auto* device = XgetDeviceDefinition();

    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCardConnectivityComponent::XobjectInitialize: Cannot obtain Device Definition for ID :"
                                       + juce::String (objectID));
        // The names are all empty at this point, so there is no card to make and the option card
        // ranges end up as 0.
        xreGenerateIOOptionCardObject();
        return;
    }

    const auto& masterName = device->XgetCardName (masterCardName);

    // An empty name means a device without a built-in card and is no error. An unknown name is
    // logged and leaves masterCard null, which is why later code tests the pointer before using
    // it.
    if (masterName.isNotEmpty())
    {
        if (const auto* board = XIOBoardDefinition::XfindBoard (masterName))
            masterCard = xmakeCard (*board);
        else
            XLogger::Xlog (XLOG_ERROR, "XCardConnectivityComponent::XobjectInitialize: Unknown master card definition :" + masterName);
    }

    // Where the user picks the Dante card the device starts without one. Otherwise the definition
    // names the card for the current rate index, and the card itself is made by the call at the
    // end of this method.
    danteOptionName = device->XisDanteOptionAvailable() ? juce::String() : device->XgetDanteDefaultCard (XgetRateIndex());

    if (device->XisNetworkGPIOAvailable())
    {
        // Both names come from the definition again on loading, which is why neither is written to
        // the file.
        networkLogicOptionName = device->XgetNetworkLogicType();
        networkControlOptionName = device->XgetNetworkVoltageType();

        if (const auto* board = XIOBoardDefinition::XfindBoard (networkLogicOptionName))
            networkLogicCard = xmakeCard (*board);

        if (const auto* board = XIOBoardDefinition::XfindBoard (networkControlOptionName))
            networkControlCard = xmakeCard (*board);
    }

    if (device->XisIOCardConfigurable())
    {
        for (int i = 0; i < C_numSlots && i < device->XgetIOCardMax(); ++i)
        {
            // Entry 0 of the card names is the master card, so slot index i reads entry i + 1:
            // index 0 takes entry 1, and index 23 takes entry 24.
            const auto& name = device->XgetCardName (i + 1);

            if (name.isEmpty())
                continue;

            // Stored before the board is looked up, so an unknown board leaves a name without a
            // card rather than a nameless slot.
            slotCardName[i] = name;

            if (const auto* board = XIOBoardDefinition::XfindBoard (name))
                slotCard[i] = xmakeCard (*board);
            else
                XLogger::Xlog (XLOG_ERROR, "XCardConnectivityComponent::XobjectInitialize: Unknown IO card definition :"
                                               + name + " for IO Slot #:" + juce::String (i));
        }
    }

    xreGenerateIOOptionCardObject();
}

void XCardConnectivityComponent::XobjectClone (XBaseObject* target, bool deep)
{
    if (auto* device = dynamic_cast<XCardConnectivityComponent*> (target))
    {
        // The target's own cards, made when it was initialised, give way to
        // the clones; a clone belongs to the target.
        auto cloneCard = [device, deep] (const std::unique_ptr<XDeviceIOCard>& from, std::unique_ptr<XDeviceIOCard>& into)
        {
            into.reset();
            // The new card gets the target device as its parent, not this one. The base pointer
            // owns it until the cast has succeeded, so an object of another type is deleted here
            // and the target's place stays empty.
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (from->objectID, device, from->cardDefinition));

            if (auto* card = dynamic_cast<XDeviceIOCard*> (object.get()))
            {
                from->XobjectClone (card, deep);
                // Ownership must be given up before the target's pointer takes the card; otherwise
                // two owners would delete the same object.
                object.release();
                into.reset (card);
            }
        };

        device->danteOnMasterCard = danteOnMasterCard;

        if (masterCard != nullptr)
            cloneCard (masterCard, device->masterCard);

        device->danteOptionName = danteOptionName;
        device->danteNumPoints = danteNumPoints;

        if (danteCard != nullptr)
            cloneCard (danteCard, device->danteCard);

        device->networkLogicOptionName = networkLogicOptionName;
        device->networkLogicNumPoints = networkLogicNumPoints;

        if (networkLogicCard != nullptr)
            cloneCard (networkLogicCard, device->networkLogicCard);

        device->networkControlOptionName = networkControlOptionName;
        device->networkControlNumPoints = networkControlNumPoints;

        if (networkControlCard != nullptr)
            cloneCard (networkControlCard, device->networkControlCard);

        // An empty slot has to be copied too: the target may have received a default card there
        // when it was initialised, and that card would otherwise stay and add points.
        for (int i = 0; i < C_numSlots; ++i)
        {
            device->slotCardName[i] = slotCardName[i];

            if (slotCard[i] != nullptr)
                cloneCard (slotCard[i], device->slotCard[i]);
            else
                device->slotCard[i].reset();
        }

        std::copy (&pointCountByType[0][0], &pointCountByType[0][0] + XIO::C_numIOTypes * 3, &device->pointCountByType[0][0]);
        device->danteMinPoints = danteMinPoints;
        device->danteMaxPoints = danteMaxPoints;
        device->networkLogicMinPoints = networkLogicMinPoints;
        device->networkLogicMaxPoints = networkLogicMaxPoints;
        device->networkControlMinPoints = networkControlMinPoints;
        device->networkControlMaxPoints = networkControlMaxPoints;
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XCardConnectivityComponent::XobjectClone: Invalid object type!");
    }

    // Comes last because the base clone rebuilds the target's points from its cards, which must be
    // in place by then. It also runs after a failed cast, so the base class still handles a target
    // that is no card device.
    XConnectivityComponent::XobjectClone (target, deep);
}

//==============================================================================
bool XCardConnectivityComponent::XloadXML (juce::XmlElement* element)
{
    if (! XConnectivityComponent::XloadXML (element))
        return false;

    if (XhasCustomMasterCard())
    {
        // Only the first matching child is read. If there is none, loading goes on and the master
        // card keeps the counts it already has.
        for (auto* child : element->getChildIterator())
        {
            if (child->getTagName().equalsIgnoreCase (XDeviceIOCard::C_elementName))
            {
                if (! masterCard->XloadXML (child))
                    return false;

                break;
            }
        }
    }

    // Has to wait for the master card's own element: its counts decide how many points there are,
    // and a rebuild before them would work from the counts set at initialisation.
    XreConstructIOPointsFromDefinition();
    return true;
}

bool XCardConnectivityComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XConnectivityComponent::XloadXMLAttribute (element);
    chOffsetDone = true;

    if (const auto* device = XgetDeviceDefinition())
    {
        // A missing attribute reads as an empty name, so a default card name from initialisation
        // does not survive in a slot the file leaves out.
        if (device->XisIOCardConfigurable())
            for (int k = 0; k < C_numSlots; ++k)
                slotCardName[k] = XComponentXML::XreadText (element, C_cardNameTags[k], {});

        danteOptionName = device->XisDanteOptionAvailable() ? XComponentXML::XreadText (element, C_danteOptionNameTag, {})
                                                            : device->XgetDanteDefaultCard (XgetRateIndex());

        if (device->XisNetworkGPIOAvailable())
        {
            networkLogicOptionName = device->XgetNetworkLogicType();
            networkControlOptionName = device->XgetNetworkVoltageType();
        }
    }

    // Needs the names read above, and must precede the counts below, whose defaults are the ranges
    // it sets.
    xreGenerateIOOptionCardObject();

    // A file without this attribute gets the largest count the Dante card allows, while the two
    // network counts below fall back to their smallest.
    danteNumPoints = (juce::uint32) XComponentXML::XreadInt (element, C_danteNumPointsTag, danteMaxPoints);
    networkLogicNumPoints = (juce::uint32) XComponentXML::XreadInt (element, C_networkLogicNumPointsTag, networkLogicMinPoints);
    networkControlNumPoints = (juce::uint32) XComponentXML::XreadInt (element, C_networkControlNumPointsTag, networkControlMinPoints);
    return true;
}

bool XCardConnectivityComponent::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    if (! XConnectivityComponent::XupdateXML (stream, full, second, third))
        return false;

    // Without a custom master card there is nothing to add, and that counts as success.
    return ! XhasCustomMasterCard() || masterCard->XupdateXML (stream, full, second, third);
}

bool XCardConnectivityComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    if (! XConnectivityComponent::XupdateXMLAttribute (stream, second, third))
        return false;

    if (const auto* device = XgetDeviceDefinition())
    {
        if (device->XisIOCardConfigurable())
            for (int k = 0; k < C_numSlots; ++k)
                if (slotCardName[k].isNotEmpty() && ! XComponentXML::XwriteText (stream, C_cardNameTags[k], slotCardName[k]))
                    return false;

        // A name fixed by the definition is not written, matching the loading side, which ignores
        // the attribute for such devices.
        if (device->XisDanteOptionAvailable() && danteOptionName.isNotEmpty()
            && ! XComponentXML::XwriteText (stream, C_danteOptionNameTag, danteOptionName))
            return false;
    }

    // A count of 0 is skipped and reported as success, so the chain of writes below goes on. It
    // stops at the first write that fails.
    auto writeCount = [stream] (const juce::String& tag, juce::uint32 count)
    {
        return count == 0 || XComponentXML::XwriteRaw (stream, tag, juce::String (count));
    };

    return writeCount (C_danteNumPointsTag, danteNumPoints)
        && writeCount (C_networkLogicNumPointsTag, networkLogicNumPoints)
        && writeCount (C_networkControlNumPointsTag, networkControlNumPoints);
}

//==============================================================================
bool XCardConnectivityComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XNamedComponent::XloadPropertyAttributes (list, editing, dragAndDrop);

    if (XhasCustomMasterCard())
    {
        // The counts can be changed only when both flags are set and the component is not marked
        // nonEditable; with editing alone they are still shown, but read-only.
        const bool readOnly = ! (editing && dragAndDrop) || nonEditable;
        // Gives 10 or 12 rows, so the USB row at position 12 stays out in both cases.
        const int offered = danteOnMasterCard ? numOfferedWithoutDante + 2 : numOfferedWithoutDante;

        for (int i = 0; i < offered; ++i)
        {
            const auto& entry = masterCountEntries[i];
            list.XaddPropertyData (entry.id, readOnly, masterCard->XgetCount (entry.kind, entry.direction) + 1);
        }
    }

    XloadIOCardConfigPropertyAttributes (list, editing, dragAndDrop);
    return true;
}

bool XCardConnectivityComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // The named properties get the first try; a property they accept does not reach the card
    // handling below.
    if (XNamedComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (const auto* entry = masterCountEntryOf (id))
    {
        // The sheet offers these counts only for a master card; without one
        // there is nothing they could change.
        if (masterCard == nullptr)
        {
            XLogger::Xlog (XLOG_WARNING, "XCardConnectivityComponent::XupdatePropertyAttributes: No master card for property "
                                             + juce::String ((int) id));
            return false;
        }

        // Undoes the offset of 1 added when the sheet was filled: a value of 9 means 8 points, and
        // a value of 1 means none.
        const int count = (int) value - 1;
        // Stays false when the limit check refuses the count and also when the card itself does,
        // so both cases end in the same message.
        bool set = false;

        if (XvalidatePointSizeChangedForComponent (entry->kind, entry->direction, count))
        {
            switch (entry->direction)
            {
                case XIO_INPUT:  set = masterCard->XsetCustomInputPointsForType (entry->kind, count); break;
                case XIO_OUTPUT: set = masterCard->XsetCustomOutputPointsForType (entry->kind, count); break;
                case XIO_INOUT:  set = masterCard->XsetCustomInputOutputPointsForType (entry->kind, count); break;
            }
        }

        if (! set)
        {
            // In-out points are counted with the inputs, so only a pure output count is reported
            // as an excess of outputs.
            xshowPointLimitMessage (entry->direction != XIO_OUTPUT);
            return false;
        }

        // The points are rebuilt before the modified state goes up to the parents, so the lists
        // already match the new count when they are told. A refused edit returns earlier and does
        // neither.
        XreConstructIOPointsFromDefinition();
        XpropagateParentModifiedState (true);
        return true;
    }

    if (! XupdateIOCardConfigPropertyAttributes (id, value))
        return false;

    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XCardConnectivityComponent::XprintDXF (juce::OutputStream* stream, juce::Point<int>* origin,
                                            juce::Point<int>* extent, unsigned int& handle)
{
    if (! XConnectivityComponent::XprintDXF (stream, origin, extent, handle))
        return false;

    // Having no slot card to mark is an ordinary case, so the drawing still succeeds with what the
    // base class wrote.
    if (! XhasOptionCardDefined() || origin == nullptr)
        return true;

    const int x0 = origin->x + compX;
    // Whole-number division: a width of 161 gives 80, and the right edge used below is then x0 +
    // 160.
    const int halfWidth = compWidth / 2;

    // Walks one point list and joins neighbouring points of the same slot card into runs, drawing
    // one mark per run. With the slots -1, -1, 1, 1, 1, 2 it draws S1 from position 2 over three
    // points and S2 at position 5 over one.
    auto markRuns = [&] (const juce::Array<XIO*>& points, int count, int markX, int lineStart, int lineEnd)
    {
        auto mark = [&] (int first, int length, int slot)
        {
            // Y grows upwards in DXF, so positions further down the component are subtracted. With
            // origin->y 1000, compY 100 and first 3 the top is 1000 - 100 - 37 - 30 = 833.
            const int top = origin->y - compY - cardConnectivityComponentDxfPointTop - cardConnectivityComponentDxfPointStep * first;
            // One unit less than the points take up, which keeps adjoining marks apart: three
            // points from 833 are 29 high and end at 804, and the next run starts at 803.
            const int height = cardConnectivityComponentDxfPointStep * length - 1;
            const juce::Point<int> corner (markX, top);
            XDxfDocWriter::XwriteFillRectangle (stream, handle, corner, dxfMarkWidth, height, 0, dxfMarkColour);
            XDxfDocWriter::XwriteString (stream, handle, "S" + juce::String (slot), corner, dxfMarkWidth, height,
                                         dxfMarkTextHeight, XDXF_ALIGN_MIDDLE_CENTRE, dxfMarkTextColour);
            XDxfDocWriter::XwriteLine (stream, handle, { lineStart, top }, { lineEnd, top }, dxfMarkColour);
            XDxfDocWriter::XwriteLine (stream, handle, { lineStart, top - height }, { lineEnd, top - height }, dxfMarkColour);
        };

        int runFirst = 0, runLength = 0, runSlot = C_noSlot;

        // Bounded by the component's count as well as by the list size, so neither a short list
        // nor extra entries are a problem.
        for (int i = 0; i < count && i < points.size(); ++i)
        {
            const auto* point = points.getUnchecked (i);

            if (point == nullptr)
                continue;

            // The second test keeps points without a slot from forming a run, since two of them in
            // a row would otherwise compare equal.
            if (point->ioCardSlot == runSlot && runSlot != C_noSlot)
            {
                ++runLength;
                continue;
            }

            // A change of slot closes the previous run; points of the master and option cards
            // leave nothing to draw.
            if (runSlot != C_noSlot)
                mark (runFirst, runLength, runSlot);

            runFirst = i;
            runLength = 1;
            runSlot = point->ioCardSlot;
        }

        // The last run has no following point to close it, so it is drawn here. An empty list
        // leaves runSlot at C_noSlot and draws nothing.
        if (runSlot != C_noSlot)
            mark (runFirst, runLength, runSlot);
    };

    // Inputs are marked left of the centre line and outputs right of it, one unit away on each
    // side. With x0 100 and a width of 160 the input mark spans 151 to 179 with lines from 101 to
    // 179, and the output mark spans 181 to 209 with lines from 181 to 259.
    markRuns (inputPoints, numInPoints, x0 + halfWidth - dxfMarkWidth - 1, x0 + 1, x0 + halfWidth - 1);
    markRuns (outputPoints, numOutPoints, x0 + halfWidth + 1, x0 + halfWidth + 1, x0 + 2 * halfWidth - 1);
    return true;
}

bool XCardConnectivityComponent::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                                     juce::Point<int>* extent, unsigned int& handle, unsigned int colour)
{
    // Goes straight to the named component, not through XConnectivityComponent, and its result
    // does not affect the return value.
    XNamedComponent::XprintDXFAttribute (stream, origin, extent, handle, colour);
    return true;
}
