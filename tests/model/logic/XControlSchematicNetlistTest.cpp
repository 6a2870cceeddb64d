#include "XLogicTestSupport.h"

#include <base/images/XDSPOstrevinNetlist.h>
#include <base/images/XDSPPelmorNetlist.h>
#include <base/utilities/XUtility.h>

namespace
{
    constexpr juce::uint32 parameterSection = 8192 + 0x6000;    // one core

    std::unique_ptr<XControlSchematicContainer> controlSchematicNetlistMakeSchematic()
    {
        auto schematic = std::make_unique<XControlSchematicContainer>();
        schematic->objectID = XControlSchematicContainer::C_objectID;
        schematic->XobjectInitialize();
        return schematic;
    }

    XDSPPelmorNetlist::Ptr freshNetlist()
    {
        XDSPPelmorNetlist::Ptr netlist (new XDSPPelmorNetlist());
        netlist->XreAllocateMemory (1);
        netlist->XinitializeNetlistHeader (1, 1);
        return netlist;
    }

    /** Every target of the netlist's parameter text as "target=value". */
    std::vector<std::string> targetsOf (const XDSPPelmorNetlist& netlist)
    {
        std::vector<std::string> pairs;
        const auto* text = netlist.XgetBuffer() + parameterSection;
        juce::uint32 position = 0, targetLength = 0, dataLength = 0;
        const unsigned char* target = nullptr;
        const unsigned char* data = nullptr;

        while (XUtility::XobtainNextTargetDataPairFromBuffer (text, netlist.XgetParameterWritePosition(), position,
                                                              target, targetLength, data, dataLength))
            pairs.push_back (std::string ((const char*) target, targetLength) + "="
                             + std::string ((const char*) data, dataLength));

        return pairs;
    }

    struct ControlSchematicNetlistGeneration
    {
        explicit ControlSchematicNetlistGeneration (XControlSchematicContainer& schematic, XDSPKavrelNetlist* netlist,
                             juce::uint32 parameters = 0, juce::uint32 meters = 0)
            : parameterCount (parameters), meterCount (meters)
        {
            ok = schematic.XgenerateNetlistParam (parameterCount, meterCount, 0, 0, netlist, status, message);
        }

        juce::uint32 parameterCount, meterCount;
        KavrelResultStatus status = XRESULT_OK;
        juce::String message;
        bool ok = false;
    };
}

TEST (XControlSchematicNetlist, AFourInputTwoOutputBlockWritesItsTargetsInLoopOrder)
{
    XLogicScope scope;
    XLogCapture log;
    auto schematic = controlSchematicNetlistMakeSchematic();
    auto& block = XaddBlock (*schematic, XParameterBlock, 7, 4, 2);
    ASSERT_TRUE (block.XsetCurrentValue (0, 2, 0, 2, 99));        // CHANNEL, input 2
    ASSERT_TRUE (block.XsetCurrentValue (0, 0xFF, 1, 3, -5));     // AUX, output 1

    auto netlist = freshNetlist();
    ControlSchematicNetlistGeneration run (*schematic, netlist.get());
    ASSERT_TRUE (run.ok) << run.message;

    const std::vector<std::string> expected {
        "/CTL/PARAM__T/7/0/0/0/2=20", "/CTL/PARAM__T/7/5/0/0/5=1", "/CTL/PARAM__T/7/5/0/1/5=1",
        "/CTL/PARAM__T/7/0/1/0/2=20", "/CTL/PARAM__T/7/5/1/0/5=1", "/CTL/PARAM__T/7/5/1/1/5=1",
        "/CTL/PARAM__T/7/0/2/0/2=99", "/CTL/PARAM__T/7/5/2/0/5=1", "/CTL/PARAM__T/7/5/2/1/5=1",
        "/CTL/PARAM__T/7/0/3/0/2=20", "/CTL/PARAM__T/7/5/3/0/5=1", "/CTL/PARAM__T/7/5/3/1/5=1",
        "/CTL/PARAM__T/7/0/255/0/1=10", "/CTL/PARAM__T/7/0/255/0/3=30", "/CTL/PARAM__T/7/0/0/0/4=40",
        "/CTL/PARAM__T/7/0/255/0/8= ", "/CTL/PARAM__T/7/2/255/0/9=0.5",
        "/CTL/PARAM__T/7/0/255/1/3=-5", "/CTL/PARAM__T/7/0/0/1/4=40",
    };
    EXPECT_EQ (targetsOf (*netlist), expected);
    EXPECT_EQ (run.parameterCount, 19u);
    EXPECT_EQ (run.meterCount, 8u);             // the CHANNEL_AUX meter, 4 x 2
    EXPECT_EQ (run.status, XRESULT_OK);
    EXPECT_FALSE (log.contains ("Not able to locate parameter"));

    // The text form of the first entries, as the controller reads it.
    const auto* text = netlist->XgetBuffer() + parameterSection;
    const std::string head ("/CTL/PARAM__T/7/0/0/0/2:20\0;/CTL/PARAM__T/7/5/0/0/5:1\0;", 55);
    EXPECT_EQ (std::string ((const char*) text, head.size()), head);
}

TEST (XControlSchematicNetlist, BlocksWithoutChannelsOrValuesStillWriteEveryParameterOnce)
{
    XLogicScope scope;
    auto schematic = controlSchematicNetlistMakeSchematic();
    auto& first = XaddBlock (*schematic, XParameterBlock, 3, 0, 0);
    first.currentValues.reset();                // every value from the definition
    XaddBlock (*schematic, XSourceBlock, 4);    // no parameters at all

    auto netlist = freshNetlist();
    ControlSchematicNetlistGeneration run (*schematic, netlist.get(), 5, 1);
    ASSERT_TRUE (run.ok);
    const std::vector<std::string> expected {
        "/CTL/PARAM__T/3/0/0/0/2=20", "/CTL/PARAM__T/3/5/0/0/5=1",
        "/CTL/PARAM__T/3/0/255/0/1=10", "/CTL/PARAM__T/3/0/255/0/3=30", "/CTL/PARAM__T/3/0/0/0/4=40",
        "/CTL/PARAM__T/3/0/255/0/8= ", "/CTL/PARAM__T/3/2/255/0/9=0.5",
    };
    EXPECT_EQ (targetsOf (*netlist), expected);
    EXPECT_EQ (run.parameterCount, 5u + 7u);
    EXPECT_EQ (run.meterCount, 1u + 1u);

    auto empty = controlSchematicNetlistMakeSchematic();
    auto untouched = freshNetlist();
    ControlSchematicNetlistGeneration nothing (*empty, untouched.get());
    EXPECT_TRUE (nothing.ok);
    EXPECT_TRUE (targetsOf (*untouched).empty());
}

TEST (XControlSchematicNetlist, TheLimitsStopAtTheirLastEntryAndAreNamedInTheMessage)
{
    struct Case
    {
        const char* name;
        juce::uint32 parameters, meters;
        bool ok;
        juce::uint32 parametersAfter, metersAfter;
        const char* logged;
        const char* message;
    };

    // One block of one input and output: 7 parameters, of which 1 a meter
    // (the second target written).
    const Case cases[] = {
        { "the last parameter fits", 16384 - 7, 0, true, 16384, 1, nullptr, "" },
        { "one parameter more", 16384 - 6, 0, false, 16385, 1,
          "XControlSchematicContainer::XgenerateNetlistParam: Parameter count exceed system limit. Count is:16385",
          "Parameter count exceed system limit. Count is: 16385\n has reached the maximum: 16384\n" },
        { "the last meter fits", 0, 2047, true, 7, 2048, nullptr, "" },
        { "one meter more", 0, 2048, false, 2, 2049,
          "XControlSchematicContainer::XgenerateNetlistParam: Meter count exceed system limit. Count is:2049",
          "Meter count exceed system limit. Count is: 2049\n has reached the maximum: 2048\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XLogicScope scope;
        XLogCapture log;
        auto schematic = controlSchematicNetlistMakeSchematic();
        XaddBlock (*schematic, XParameterBlock, 3, 1, 1);
        auto netlist = freshNetlist();
        ControlSchematicNetlistGeneration run (*schematic, netlist.get(), c.parameters, c.meters);

        EXPECT_EQ (run.ok, c.ok);
        EXPECT_EQ (run.parameterCount, c.parametersAfter);
        EXPECT_EQ (run.meterCount, c.metersAfter);
        EXPECT_EQ (run.message, c.message);
        EXPECT_EQ (run.status, c.ok ? XRESULT_OK : XRESULT_ERROR);

        if (c.logged != nullptr)
        {
                EXPECT_TRUE (log.contains (c.logged));
        }
    }
}

TEST (XControlSchematicNetlist, AFailingBlockStopsTheWriterWithTheInternalErrorCode)
{
    XLogicScope scope;
    XLogCapture log;
    auto schematic = controlSchematicNetlistMakeSchematic();
    XaddBlock (*schematic, XParameterBlock, 3, 1, 1);
    XaddBlock (*schematic, 899999, 4);              // no definition
    XaddBlock (*schematic, XParameterBlock, 5, 1, 1);

    auto netlist = freshNetlist();
    ControlSchematicNetlistGeneration run (*schematic, netlist.get());
    EXPECT_FALSE (run.ok);
    EXPECT_EQ (run.status, XRESULT_ERROR);
    EXPECT_EQ (run.message, "Internal Error. Code=SCH0006\n");
    EXPECT_TRUE (log.contains ("XCTLCompilableComponent::XwriteNetlistParam: Cannot obtain Module Definition. Netlist build failed"));
    EXPECT_TRUE (log.contains ("XControlSchematicContainer::XgenerateNetlistParam: Unknown compile error!"));
    EXPECT_EQ (targetsOf (*netlist).size(), 7u);    // the first block's targets stay

    // Only the Pelmor controller has a place for the control logic.
    XDSPOstrevinNetlist::Ptr other (new XDSPOstrevinNetlist());
    ControlSchematicNetlistGeneration refused (*schematic, other.get());
    EXPECT_FALSE (refused.ok);
    EXPECT_EQ (refused.message, "Internal Error. Code=SCH0006\n");

    ControlSchematicNetlistGeneration absent (*schematic, nullptr);
    EXPECT_FALSE (absent.ok);
}
