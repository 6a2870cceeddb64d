/*
 * Checks how XPelmorDesignPushRequest::XfromCommandValues turns a command's array of vars into a
 * typed request. The first test passes a full set of values and expects the same image objects,
 * the flags and the strings in the request. The second spoils one image slot at a time and expects
 * a refusal that leaves the request as it was.
 */
#include <base/images/XDSPPelmorNetlist.h>
#include <base/images/XDSPPelmorPreset.h>
#include <model/devices/pelmor/XPelmorDesignPushRequest.h>

#include <gtest/gtest.h>

TEST (XPelmorDesignPushRequest, TheCommandsValuesAreReadOnceIntoTheRequest)
{
    juce::ReferenceCountedObjectPtr<XDSPKavrelNetlist> netlist (new XDSPPelmorNetlist());
    juce::ReferenceCountedObjectPtr<XDSPKavrelSchematic> schematic (new XDSPKavrelSchematic());
    juce::ReferenceCountedObjectPtr<XDSPKavrelPreset> preset (new XDSPPelmorPreset());
    juce::ReferenceCountedObjectPtr<XDSPKavrel3rdPartyControlConfig> config (new XDSPPelmor3rdPartyControlConfig());

    const juce::var values[XPelmorDesignPushRequest::C_commandValueCount] {
        // The position in the array decides the meaning: four images, then the flag, the device
        // name and the backup tag. A var holding an image counts a reference, so netlist reaches
        // three with the local pointer, this var and the request.
        juce::var (netlist.get()), juce::var (schematic.get()), juce::var (preset.get()), juce::var (config.get()),
        juce::var (true), juce::var ("Hall"), juce::var ("/p/Show.kvp")
    };

    XPelmorDesignPushRequest request;
    // The force flag comes from the second argument, not from the array.
    ASSERT_TRUE (XPelmorDesignPushRequest::XfromCommandValues (values, true, request));
    EXPECT_EQ (request.netlist.get(), netlist.get());
    EXPECT_EQ (request.schematic.get(), schematic.get());
    EXPECT_EQ (request.preset.get(), preset.get());
    EXPECT_EQ (request.config.get(), config.get());
    EXPECT_TRUE (request.withGlivenConfig);
    EXPECT_EQ (request.deviceName, "Hall");
    EXPECT_EQ (request.backupTag, "/p/Show.kvp");
    EXPECT_TRUE (request.force);

    // The request counts the images: they outlive the command's values.
    EXPECT_GE (netlist->getReferenceCount(), 3);
}

TEST (XPelmorDesignPushRequest, AMissingOrForeignImageRefusesTheRequestUntouched)
{
    juce::ReferenceCountedObjectPtr<XDSPKavrelNetlist> netlist (new XDSPPelmorNetlist());
    juce::ReferenceCountedObjectPtr<XDSPKavrelSchematic> schematic (new XDSPKavrelSchematic());
    juce::ReferenceCountedObjectPtr<XDSPKavrelPreset> preset (new XDSPPelmorPreset());
    juce::ReferenceCountedObjectPtr<XDSPKavrel3rdPartyControlConfig> config (new XDSPPelmor3rdPartyControlConfig());
    const juce::var images[] { juce::var (netlist.get()), juce::var (schematic.get()), juce::var (preset.get()), juce::var (config.get()) };

    for (int missing = 0; missing < 4; ++missing)
    {
        // An empty var, a string, and a real image of another kind; for missing = 3 the index
        // wraps to 0 and the netlist stands in the config's place.
        for (const auto& wrong : { juce::var(), juce::var ("x"), images[(missing + 1) % 4] })
        {
            juce::var values[XPelmorDesignPushRequest::C_commandValueCount] { images[0], images[1], images[2], images[3],
                                                                              juce::var (false), juce::var ("n"), juce::var ("t") };
            // The other three images stay valid, so a refusal can come from this slot alone.
            values[missing] = wrong;

            XPelmorDesignPushRequest request;
            // The values carry "n" as the name, so a request filled before the images were checked
            // would lose "kept".
            request.deviceName = "kept";
            EXPECT_FALSE (XPelmorDesignPushRequest::XfromCommandValues (values, false, request)) << missing;
            EXPECT_EQ (request.netlist, nullptr);
            EXPECT_EQ (request.deviceName, "kept");
        }
    }
}
