// The IO points of a card-based device, rebuilt from its cards: reused by
// position where the kind and direction still fit, so their links survive.

#include "XCardConnectivityComponent.h"
#include "XCardSet.h"

#include <model/connectivity/XPointLimit.h>
#include <model/system/XSystemIO.h>
#include <base/core/XLogger.h>
#include <definitions/devices/XIOBoardDefinition.h>

#include <set>
#include <vector>

namespace
{
    // Walks the old points and the cards in step to fill new input and output lists.
    // XreConstructIOPointsFromDefinition gathers the cards with xcurrentCards, refuses a set over
    // the point limit before changing anything, then calls xconstructCardPoints by kind, card and
    // direction, and xremoveExcessPointsForType after each kind. In-out points share the input
    // list. Reuse positions and counts are passed by reference and carry on across cards and
    // kinds, so the order of the calls decides which old point is kept for which place. Deletions,
    // the list swap and the renumbering by xreOrderIOPointsIndex wait until the walk is over.
    const juce::String rebuildContext ("XCardConnectivityComponent::XreConstructIOPointsFromDefinition: ");

    // The IO group of a board definition that describes a card's points.
    constexpr int cardPointsCardGroup = 3;

    /** What a rebuild changes on the points it reuses, to put back when it stops. */
    struct SavedPoint
    {
        XIO* point;
        juce::String baseLabel;
        int cardSlot;
    };

    // Meant for points made during a rebuild: they are in neither device list yet, so there is no
    // place to clear.
    void disconnectAndDelete (XIO* point)
    {
        point->XdisconnectComponent();
        delete point;
    }
}

//==============================================================================
XCardSet XCardConnectivityComponent::xcurrentCards()
{
    XCardSet cards;
    cards.entries[XCardSet::C_master] = { masterCard.get(), C_allPoints, C_noSlot };
    cards.entries[XCardSet::C_dante] = { danteCard.get(), xclampToCard (danteNumPoints, danteCard.get()), C_noSlot };
    cards.entries[XCardSet::C_networkLogic] = { networkLogicCard.get(), xclampToCard (networkLogicNumPoints, networkLogicCard.get()), C_noSlot };
    cards.entries[XCardSet::C_networkControl] = { networkControlCard.get(), xclampToCard (networkControlNumPoints, networkControlCard.get()), C_noSlot };

    // Entry index and slot number differ: slotCard[0] goes to entry C_firstSlot and its points
    // carry slot 1. The set has room for 24 slot cards, which C_numSlots must not exceed.
    for (int i = 0; i < C_numSlots; ++i)
        cards.entries[XCardSet::C_firstSlot + (size_t) i] = { slotCard[i].get(), C_allPoints, i + 1 };

    return cards;
}

bool XCardConnectivityComponent::xfitsPointLimit (const XCardSet& cards, bool& inputsExceeded)
{
    juce::int64 inputs = 0, outputs = 0;
    cards.XcountPoints (inputs, outputs);
    // Inputs take precedence when both sides are over. The flag is false both when the set fits
    // and when only the outputs are too many, so it must be read together with the result.
    inputsExceeded = XPointLimit::Xexceeds (inputs);
    return ! inputsExceeded && ! XPointLimit::Xexceeds (outputs);
}

juce::uint32 XCardConnectivityComponent::xclampToCard (juce::uint32 count, const XDeviceIOCard* card)
{
    // XCardSet::XpointsOf takes a request of 0 as no restriction, so a card without a definition
    // still gives whatever counts it holds.
    if (card == nullptr || card->cardDefinition == nullptr)
        return 0;

    const auto minimum = (juce::uint32) card->cardDefinition->XgetMinNumberOfPoints();
    const auto maximum = (juce::uint32) card->cardDefinition->XgetNumberOfPoints();
    // With a minimum of 8 and a maximum of 64, a count of 4 becomes 8, 100 becomes 64 and 32
    // stays.
    return count < minimum ? minimum : count > maximum ? maximum : count;
}

//==============================================================================
bool XCardConnectivityComponent::XreConstructIOPointsFromDefinition()
{
    auto cards = xcurrentCards();
    bool inputsExceeded = false;

    if (! xfitsPointLimit (cards, inputsExceeded))
    {
        XLogger::Xlog (XLOG_ERROR, rebuildContext + "The cards give more than " + juce::String (C_maxPointsPerList)
                                       + (inputsExceeded ? " input" : " output") + " points, points kept");
        return false;
    }

    // The clamped number is stored so that it agrees with the points built. It is written only
    // when the card is there: without one the clamp gives 0, which would wipe the number the
    // device holds.
    if (danteCard != nullptr)
        danteNumPoints = cards.entries[XCardSet::C_dante].requested;

    if (networkLogicCard != nullptr)
        networkLogicNumPoints = cards.entries[XCardSet::C_networkLogic].requested;

    if (networkControlCard != nullptr)
        networkControlNumPoints = cards.entries[XCardSet::C_networkControl].requested;

    // A card that fails stops the rebuild, which then puts back everything it
    // touched: the lists stay as they were until the rebuild has succeeded.
    std::vector<SavedPoint> saved;

    // Taken before the walk, because xconstructCardPoints overwrites both fields on each point it
    // reuses.
    for (auto* list : { &inputPoints, &outputPoints })
        for (auto* point : *list)
            if (point != nullptr)
                saved.push_back ({ point, point->ioBaseLabel, point->ioCardSlot });

    // The walk clears and adds up pointCountByType in place, so the old values are copied out
    // first.
    int savedCounts[XIO::C_numIOTypes][3];
    std::copy (&pointCountByType[0][0], &pointCountByType[0][0] + XIO::C_numIOTypes * 3, &savedCounts[0][0]);

    // A link finds its end by number in the old lists while it lets go: a
    // point leaves from its place there, and no deleted point stays behind.
    auto deleteFromPlace = [this] (XIO* point)
    {
        point->XdisconnectComponent();
        delete point;

        for (auto* list : { &inputPoints, &outputPoints })
        {
            const int index = list->indexOf (point);

            if (index >= 0)
                list->set (index, nullptr);
        }
    };

    // The existing lists are working copies: a place set to null in them means the point was
    // reused or queued for deletion, while inputPoints and outputPoints stay whole for the links.
    // The four counters belong to the walk as a whole and are not reset between kinds.
    juce::Array<XIO*> existingIn (inputPoints), existingOut (outputPoints), newIn, newOut;
    int reuseIn = 0, countIn = 0, reuseOut = 0, countOut = 0;
    pendingDeletion.clearQuick();

    auto stop = [&] (const juce::String& message)
    {
        XLogger::Xlog (XLOG_ERROR, rebuildContext + message);
        std::set<XIO*> before;

        for (const auto& entry : saved)
        {
            before.insert (entry.point);
            entry.point->ioBaseLabel = entry.baseLabel;
            entry.point->ioCardSlot = entry.cardSlot;
        }

        // The new lists mix reused points with fresh ones. Only those missing from the saved set
        // are deleted, since the device lists still hold the others.
        for (auto* list : { &newIn, &newOut })
            for (auto* point : *list)
                if (before.count (point) == 0)
                    disconnectAndDelete (point);

        std::copy (&savedCounts[0][0], &savedCounts[0][0] + XIO::C_numIOTypes * 3, &pointCountByType[0][0]);
        pendingDeletion.clearQuick();
        return false;
    };

    // Kind is the outer loop and card the inner one, so the points of one kind from all cards lie
    // next to each other. Two points of a kind on the master card and two on slot 1 form one block
    // of four. Both the removal of excess points and the numbering by kind rely on such blocks.
    for (int k = 0; k < XDeviceIOCard::C_numCardIOTypes; ++k)
    {
        const auto cardKind = (KavrelIOCardAvailableType) k;
        const auto pointKind = (KavrelIOType) XDeviceIOCard::C_IOTypeMapping[k];

        for (auto& count : pointCountByType[pointKind])
            count = 0;

        for (size_t e = 0; e < cards.entries.size(); ++e)
        {
            const auto& entry = cards.entries[e];

            if (entry.card == nullptr)
                continue;

            // Inputs and in-outs go through the same lists and counters, so within a card's share
            // of a kind the in-outs follow the inputs. Outputs advance separately.
            const bool built = xconstructCardPoints (*entry.card, entry.requested, entry.cardSlot, cardKind, pointKind, XIO_INPUT,
                                                     existingIn, newIn, reuseIn, countIn)
                            && xconstructCardPoints (*entry.card, entry.requested, entry.cardSlot, cardKind, pointKind, XIO_INOUT,
                                                     existingIn, newIn, reuseIn, countIn)
                            && xconstructCardPoints (*entry.card, entry.requested, entry.cardSlot, cardKind, pointKind, XIO_OUTPUT,
                                                     existingOut, newOut, reuseOut, countOut);

            if (! built)
            {
                switch (e)
                {
                    case XCardSet::C_master:          return stop ("Error constructing Master Card!");
                    case XCardSet::C_dante:           return stop ("Error constructing Dante option card:");
                    case XCardSet::C_networkLogic:    return stop ("Error constructing Network Logic option card:");
                    case XCardSet::C_networkControl:  return stop ("Error constructing Network Control option card:");
                    default:                          return stop ("Error constructing IO Card #:" + juce::String (entry.cardSlot - 1));
                }
            }
        }

        // Runs after the last card of the kind, not after each card: a point one card has no use
        // for may still be reused by the next. It also moves the position on to the next kind's
        // old points.
        xremoveExcessPointsForType (reuseIn, existingIn, pointKind);
        xremoveExcessPointsForType (reuseOut, existingOut, pointKind);
    }

    for (auto* point : pendingDeletion)
        deleteFromPlace (point);

    pendingDeletion.clearQuick();

    // Collects what the walk never reached. The position stays at an old point whose kind is not
    // among the mapped ones, so that point and those behind it are neither reused nor queued, and
    // are deleted here.
    for (auto* list : { &existingIn, &existingOut })
        for (auto* point : *list)
            if (point != nullptr)
                deleteFromPlace (point);

    numInPoints = countIn;
    numOutPoints = countOut;
    // Comes after the deletions, which need the old lists in place. The swap exchanges pointers
    // only; the old arrays then go out of scope without deleting a point.
    inputPoints.swapWith (newIn);
    outputPoints.swapWith (newOut);
    // Reused points still carry the numbers of their former places, so every point is numbered
    // again from the new lists.
    xreOrderIOPointsIndex();

    // The cards lay the points out, so they are settled once built: a device
    // placed new is saved as it is saved after it was opened again.
    chOffsetDone = true;
    return true;
}

bool XCardConnectivityComponent::xconstructCardPoints (XDeviceIOCard& card, juce::uint32 requested, int cardSlot,
                                                       KavrelIOCardAvailableType cardKind, KavrelIOType pointKind,
                                                       KavrelIOBehavior direction, juce::Array<XIO*>& existing,
                                                       juce::Array<XIO*>& newList, int& reusePosition, int& newCount)
{
    XCardSet::Entry entry { &card, requested, cardSlot };
    // The same function feeds XCardSet::XcountPoints, so the limit check and the build work from
    // the same numbers.
    const auto n = XCardSet::XpointsOf (entry, cardKind, direction);

    if (juce::isPositiveAndBelow ((int) pointKind, XIO::C_numIOTypes) && juce::isPositiveAndBelow ((int) direction, 3))
        pointCountByType[pointKind][direction] += (int) n;

    const int existingSize = existing.size();

    for (juce::uint32 i = 0; i < n; ++i)
    {
        // The index counts from 0 within this card, kind and direction, not within the device, so
        // labels start again with each card. The fallback below adds 1, giving the first point the
        // number 1.
        auto label = card.cardDefinition != nullptr ? card.cardDefinition->XgetIOLabel (cardPointsCardGroup, pointKind, direction, (int) i)
                                                    : XDeviceIOCard::C_emptyLabel;

        if (label.isEmpty())
            label = XIO::C_IOTypeName[pointKind] + " " + juce::String (i + 1);

        auto* reused = reusePosition < existingSize ? existing.getUnchecked (reusePosition) : nullptr;

        // On a mismatch the position stays put and a new point is made. With 6 old inputs and 2
        // old in-outs of a kind and a card now giving 8 inputs, 6 are reused, 2 are created, and
        // the 2 in-outs are later removed as excess.
        if (reused != nullptr && reused->objectID == XIO::C_IOTypeToObjectID[pointKind] && reused->ioInOut == direction)
        {
            newList.add (reused);
            ++newCount;
            // Clearing the place marks the point as taken; otherwise the final sweep would delete
            // a point that is now in the new list.
            existing.set (reusePosition++, nullptr);
            reused->ioBaseLabel = label;
            reused->ioCardSlot = cardSlot;
            continue;
        }

        auto* object = XBaseObject::XcreateObject (XIO::C_IOTypeToObjectID[pointKind], this, nullptr);
        auto* point = dynamic_cast<XIO*> (object);

        if (point == nullptr)
        {
            // Covers both an object of another class and no object at all, as deleting null does
            // nothing.
            delete object;
            XLogger::Xlog (XLOG_ERROR, "XCardConnectivityComponent::xconstructCardPoints: Cannot create point of type "
                                           + juce::String ((int) pointKind) + ", left out");
            continue;
        }

        point->ioInOut = direction;
        point->ioBaseLabel = label;
        // newCount equals the size of newList at this moment, so the index is the place the point
        // is about to take.
        point->XsetPointIndex (newCount);
        point->XupdateParentContainer (containerComponent);
        newList.add (point);
        ++newCount;
        point->ioCardSlot = cardSlot;
    }

    return true;
}

// Queues the old points of one kind that no card took, starting at the reuse position. With 8 old
// inputs of a kind and 6 reused, the last 2 are queued. It stops at the first null or other kind,
// leaving the position there for the next kind.
void XCardConnectivityComponent::xremoveExcessPointsForType (int& reusePosition, juce::Array<XIO*>& existing,
                                                             KavrelIOType pointKind)
{
    while (reusePosition < existing.size())
    {
        auto* point = existing.getUnchecked (reusePosition);

        if (point == nullptr || point->ioPointType != pointKind)
            return;

        pendingDeletion.add (point);
        existing.set (reusePosition++, nullptr);
    }
}

void XCardConnectivityComponent::xreOrderIOPointsIndex()
{
    for (auto* list : { &inputPoints, &outputPoints })
    {
        int run = 0, previousKind = XIO::C_numIOTypes, danteIndex = 0;

        // An empty place still uses up a list index but not a number within its kind.
        for (int i = 0; i < list->size(); ++i)
        {
            auto* point = list->getUnchecked (i);

            if (point == nullptr)
                continue;

            // Kinds 4, 4, 4, 2, 2 in a row get the type indices 0, 1, 2, 0, 1. The run continues
            // from card to card as long as the kind stays the same.
            if (point->ioPointType != previousKind)
                run = 0;

            point->ioTypeIndex = run++;
            point->XsetPointIndex (i);
            previousKind = point->ioPointType;

            // Unlike the type index, this number does not restart when the kind changes, only with
            // the other list.
            if (auto* dante = dynamic_cast<XSystemNetworkAudioIO*> (point))
                dante->danteIndex = danteIndex++;
        }
    }
}
