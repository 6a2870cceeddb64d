/*
 * Checks how XPelmorNetlistCompletion writes the network tables of a netlist and how it names the
 * protocol file. The first test builds a row of input points by hand, cables some of them to a
 * source device's network ports, and compares the resulting 12-byte entries. Logic inputs and
 * control inputs are counted separately, so an entry's index is the input's rank within its own
 * kind and not its position in the row.
 */
#include "XPelmorDeviceTestSupport.h"

#include <model/devices/pelmor/XPelmorNetlistCompletion.h>
#include <model/system/XSystemIO.h>
#include <model/system/XSystemLink.h>

#include <base/images/XDSPPelmorNetlist.h>
#include <base/settings/XSystemSetting.h>

namespace
{
    using namespace XPelmorFixture;

    // Copies one 12-byte entry, so index 3 covers bytes 36 to 47; the table must reach that far.
    std::vector<juce::uint8> entry (const juce::uint8* table, int index)
    {
        return std::vector<juce::uint8> (table + index * 12, table + index * 12 + 12);
    }

    /** The inputs of a processor as the system view cables them, owning points and cables. */
    struct Inputs
    {
        // The cables are freed before the points because links is declared last; clearing the
        // pointers first keeps a point from holding a freed cable.
        ~Inputs()
        {
            for (auto* point : points)
                point->ioInputLink = nullptr;
        }

        template <class Point>
        Point& add()
        {
            // The point lives on the heap, so the returned reference stays valid when owned grows.
            owned.emplace_back (new Point());
            points.add (owned.back().get());
            return static_cast<Point&> (*owned.back());
        }

        // Sets the input's side of the connection; the source's output point is not told. Link and
        // port kinds are not compared, which lets the test build a mismatched cable.
        template <class Link>
        void cable (XIO& input, XPelmorDSPDevice& source, int sourceIndex)
        {
            auto link = std::make_unique<Link>();
            link->sourceComponent = &source;
            link->linkSourceOutIndex = sourceIndex;
            input.ioInputLink = link.get();
            links.push_back (std::move (link));
        }

        juce::Array<XIO*> points;
        std::vector<std::unique_ptr<XIO>> owned;
        std::vector<std::unique_ptr<XSystemLink>> links;
    };
}

TEST (XPelmorNetlistCompletion, EachNetworkInputTakesTheNextEntryOfItsKindFromThePortThatFeedsIt)
{
    XPelmorScope scope;
    auto source = XmakePelmorDevice<XPelmorDSPDevice> (plain);
    // Eight different bytes make the byte order visible: the entries below start with 1 to 8,
    // highest byte first, and end with the port index.
    source->mappedDeviceID = 0x0102030405060708;

    const int logicAt = XaddNetworkPorts (*source);

    // In order: an uncabled logic input, a control input fed by the control
    // port, an audio point (no entry), a logic input fed by the logic port,
    // and a logic input cabled to the control port (another kind: no source).
    Inputs inputs;
    inputs.add<XSystemNetworkLogicIO>();
    inputs.cable<XSystemNetworkControlLink> (inputs.add<XSystemNetworkControlIO>(), *source, logicAt + 1);
    inputs.add<XSystemAudioIO>();
    inputs.cable<XSystemNetworkLogicLink> (inputs.add<XSystemNetworkLogicIO>(), *source, logicAt);
    inputs.cable<XSystemNetworkLogicLink> (inputs.add<XSystemNetworkLogicIO>(), *source, logicAt + 1);

    XDSPPelmorNetlist netlist;
    XPelmorNetlistCompletion::XfillNetworkConfiguration (inputs.points, netlist);

    const std::vector<juce::uint8> fromLogicPort { 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 6 };
    const std::vector<juce::uint8> fromControlPort { 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 9 };
    const std::vector<juce::uint8> none (12, 0);

    // Logic entry 0 is the uncabled input, 1 the one fed by the logic port and 2 the mismatched
    // one. An input without a valid source thus still uses up an entry, left at zero. Entry 3 lies
    // past the last logic input.
    EXPECT_EQ (entry (netlist.XgetNetworkLogicConfig(), 0), none);
    EXPECT_EQ (entry (netlist.XgetNetworkLogicConfig(), 1), fromLogicPort);
    EXPECT_EQ (entry (netlist.XgetNetworkLogicConfig(), 2), none);
    EXPECT_EQ (entry (netlist.XgetNetworkLogicConfig(), 3), none);
    // The control input is second in the row but first of its kind, so it takes entry 0 here.
    EXPECT_EQ (entry (netlist.XgetNetworkVoltageConfig(), 0), fromControlPort);
    EXPECT_EQ (entry (netlist.XgetNetworkVoltageConfig(), 1), none);
}

TEST (XPelmorNetlistCompletion, TheProtocolFileIsNamedByTheMappedDevice)
{
    XPelmorScope scope;
    // A negative id keeps its minus sign and stands directly before "temp_", with no padding or
    // separator.
    EXPECT_EQ (XPelmorNetlistCompletion::XprotocolFile (-5).getFullPathName(),
               juce::File (XSystemSetting::XgetSettings().dataFolder + "/-5temp_ControlGenericProtocol.xml").getFullPathName());
}
