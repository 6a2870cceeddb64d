/*
 * Checks when a message in a processing list falls due and which messages the list accepts.
 * dueTicks asks XisTimeout once per simulated tick and collects the ticks that answer yes; no real
 * time has to pass. The second test reads the stored bytes, periods and gaps directly from the
 * list.
 */
#include "XGenericTestSupport.h"

#include <network/generic/XGenericMessageProcessingList.h>

namespace
{
    /** The ticks (from 1) at which a message of period and offset is due, in the first count ticks. */
    std::vector<int> dueTicks (int period, int offset, int count = 16)
    {
        // Declared before the list, so it is destroyed after the list and the message built on its
        // address.
        XGenericMessageDescription description;
        XGenericMessageProcessingList list (nullptr, "10.0.0.1", 5000, 0);
        auto message = std::make_unique<XGenericMessage> (&description);
        unsigned int length = 0;
        message->XgenerateMessageBuffer (length);
        EXPECT_TRUE (list.XaddProcessingMessage (message.release(), period, offset, -1));

        std::vector<int> due;

        // Nothing else happens between the calls, so XisTimeout itself counts the ticks; an extra
        // call would shift the rest.
        for (int tick = 1; tick <= count; ++tick)
            if (list.XisTimeout (0))
                due.push_back (tick);

        return due;
    }
}

TEST (XGenericProcessingList, MessagesFallDueOnTheTick)
{
    // The results fit a tick of 200, with fractions rounded up: 1000 comes round every 5 ticks, an
    // offset of 300 starts at tick 2 and a period of 300 repeats every 2 ticks. With period -1 the
    // message is due once, at its offset.
    EXPECT_EQ (dueTicks (1000, 0), (std::vector<int> { 1, 6, 11, 16 }));
    EXPECT_EQ (dueTicks (1000, 300), (std::vector<int> { 2, 7, 12 }));
    EXPECT_EQ (dueTicks (-1, 500), (std::vector<int> { 3 }));
    EXPECT_EQ (dueTicks (-1, -1), (std::vector<int> {}));
    EXPECT_EQ (dueTicks (0, 0), (std::vector<int> {}));
    EXPECT_EQ (dueTicks (300, -1), (std::vector<int> { 1, 3, 5, 7, 9, 11, 13, 15 }));

    // Periods at the edge of the int range count without overflowing.
    EXPECT_EQ (dueTicks (std::numeric_limits<int>::max(), 0, 3), (std::vector<int> { 1 }));
    EXPECT_EQ (dueTicks (-1, std::numeric_limits<int>::max(), 3), (std::vector<int> {}));
}

TEST (XGenericProcessingList, HoldsOneMessagePerDescriptionWithItsBytes)
{
    XGenericMessageDescription first, second;
    XgenericAddField (first, X_FIELD_BINARY, 2).XsetupDataValue ("01 02");

    XGenericMessageProcessingList list (nullptr, "10.0.0.1", 5000, 40000);
    auto a = std::make_unique<XGenericMessage> (&first);
    unsigned int length = 0;
    a->XgenerateMessageBuffer (length);

    EXPECT_FALSE (list.XaddProcessingMessage (nullptr, 1, 1, 1));
    EXPECT_TRUE (list.XaddProcessingMessage (a.release(), 1000, 0, 50));
    // Refused because the list already has a message for this description, even though the message
    // object is a new one.
    EXPECT_FALSE (list.XaddProcessingMessage (new XGenericMessage (&first), 5, 5, 5));   // deleted, not leaked
    EXPECT_TRUE (list.XaddProcessingMessage (new XGenericMessage (&second), -1, -1, -1));

    ASSERT_EQ (list.XgetNumMessages(), 2);
    EXPECT_EQ (XgenericHex (list.buffers[0], (size_t) list.lengths[0]), "01 02");
    EXPECT_EQ (list.sendGaps[0], 50);
    EXPECT_EQ (list.periods[1], -1);
    EXPECT_EQ (list.localUDPPort, 40000);
    EXPECT_FALSE (list.XisTimeout (2));
    EXPECT_FALSE (list.XisTimeout (-1));
}
