/*
 * Checks which channel names a wall plate and an amplifier hand to their hardware panel. The first
 * test compares the device's point labels with its channel labels. The second feeds the
 * amplifier's labels into a real panel page, expands it for the hardware module's channels and
 * reads the names back from the page's labels. In both, the default design has to be created
 * before the device is asked for anything.
 */
#include "XPelmorDeviceTestSupport.h"

#include "XModelTestSupport.h"
#include "../panel/XPanelTestSupport.h"

#include <model/devices/pelmor/XPelmorZNBIODevice.h>
#include <model/drawing/XDrawingLabelComponent.h>
#include <model/dsp/XCompilableComponent.h>
#include <model/panel/XExpandableControlPanelContainer.h>

using namespace XPelmorFixture;

// A wall plate's or the amplifier's hardware panel names its channels after
// the device's own points; the network port, an in-out point, names none.

namespace
{
    // A null entry becomes the word "null", so a missing label shows up in the joined text instead
    // of crashing the comparison.
    juce::StringArray xtexts (const juce::Array<juce::String*>& labels)
    {
        juce::StringArray texts;

        for (auto* label : labels)
            texts.add (label != nullptr ? *label : juce::String ("null"));

        return texts;
    }
}

TEST (XPelmorDeviceChannelLabels, TheNetworkPortNamesNoChannel)
{
    struct Case { KavrelObjectID kind; const char* channels; };
    const Case cases[] = {
        { amplifier, "" },
        { xlrPlate,  "Audio 1|Audio 2" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.kind);
        XPelmorScope scope;
        auto device = XmakePelmorDevice<XPelmorZNBIODevice> (c.kind);
        ASSERT_NE (device->XcreateDefaultChild(), nullptr);

        // The same device fills both lists: "LAN" must be among the points of group 0 but not
        // among the channels.
        juce::Array<juce::String*> points, channels;
        device->XgetInputPointLabelList (0, points);
        device->XgetInputChannelLabelList (channels);
        EXPECT_TRUE (xtexts (points).contains ("LAN")) << xtexts (points).joinIntoString ("|");
        // Joining with a bar checks text, order and number of labels in one comparison, as in
        // "Audio 1|Audio 2".
        EXPECT_EQ (xtexts (channels).joinIntoString ("|"), c.channels);
    }
}

TEST (XPelmorDeviceChannelLabels, AmplifierChannelsAreNamedByItsTemplate)
{
    XPelmorScope scope;
    // Declared before device and page, so it is destroyed after both.
    XScopedPanelClasses classes;
    auto device = XmakePelmorDevice<XPelmorZNBIODevice> (amplifier);
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);

    XDSPCompilableComponent* hardware = nullptr;
    XDSPCompilableComponent* system = nullptr;
    XDSPCompilableComponent* cpu = nullptr;
    device->XgetSystemModules (hardware, system, cpu);
    ASSERT_NE (hardware, nullptr);

    // As the editor opens the amplifier's panel: the device's channel labels
    // for the hardware module's channels.
    juce::Array<juce::String*> inputs, outputs;
    // For the amplifier this list joins to an empty text, as the test above shows, so "In 1" and
    // "In 2" do not come from the input labels.
    device->XgetInputChannelLabelList (inputs);
    device->XgetOutputPointLabelList (0, outputs);

    auto page = XmakePage<XExpandableControlPanelContainer>();
    ASSERT_TRUE (page->XloadContainerXMLFromResource ("Kavrel_TARPA_A0_xml"));
    page->XexpandMultiChannelControlElements (hardware->numInPoints, hardware->numOutPoints, 0, 0, &inputs, &outputs, 0, 0,
                                              { hardware });

    juce::StringArray channelNames;

    // Labels with an empty dynamicLabelText are passed over, which keeps fixed captions out of the
    // result; the text compared is labelText, in child order.
    for (auto* child : page->children)
        if (auto* label = dynamic_cast<XDrawingLabelComponent*> (child); label != nullptr && label->dynamicLabelText.isNotEmpty())
            channelNames.add (label->labelText);

    EXPECT_EQ (channelNames.joinIntoString ("|"), "In 1|In 2");
}
