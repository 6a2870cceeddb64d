// The default designs of the main family's processors, card frames and wall
// plates and of the partner edition's conference processors, as their devices
// build them: every wire the embedded design holds is connected at both ends,
// and the design's analog IO modules stand for the model's own inputs and
// outputs. That each design compiles within its processor's budget is the
// catalogue walk's business (XDefaultDesignTest.cpp).

#include "devices/XPelmorDeviceTestSupport.h"

#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XIO.h>
#include <model/dsp/XDSPCompilableComponent.h>
#include <model/schematic/XSchematicContainer.h>

#include <definitions/library/BinaryData.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

#include <memory>

namespace
{
    using PelmorDefaultDesignManager = XDefinitionLibraryManager;
    using Def = XPelmorDeviceDefinition;

    /** The design names of these product lines. */
    const char* const designPrefixes[] = { "Pelmor_", "PRAVIK_", "MUREK_", "LADRIN_", "Kavrel_IO_Frame", "ZNB_IO_" };

    bool isOurDesign (const juce::String& child)
    {
        for (const auto* prefix : designPrefixes)
            if (child.startsWith (prefix))
                return true;

        return false;
    }

    /** How many wires the embedded design holds: one link element each. */
    int wiresInResource (const juce::String& name)
    {
        int size = 0;
        const char* bytes = BinaryData::getNamedResource (name.toRawUTF8(), size);

        if (bytes == nullptr)
            return -1;

        const auto text = juce::String::fromUTF8 (bytes, size);
        int count = 0;

        for (int at = text.indexOf ("_LNK "); at >= 0; at = text.indexOf (at + 1, "_LNK "))
            ++count;

        return count;
    }

    /** The wires of the schematic connected at their destination. */
    int connectedWires (const XSchematicContainer& schematic)
    {
        int count = 0;

        for (auto* child : schematic.children)
            if (auto* module = dynamic_cast<XConnectivityComponent*> (child))
                for (int i = 0; i < module->numInPoints && i < module->inputPoints.size(); ++i)
                    if (auto* point = module->inputPoints.getUnchecked (i); point != nullptr && point->ioInputLink != nullptr)
                        ++count;

        return count;
    }

    /** The most channels the audio input and output modules take. */
    constexpr int moduleMostChannels = 16;

    /** The channels of the largest audio card of a slot. */
    constexpr int largestCard = 8;

    /** The analog IO modules of both families: inputs 116 and 3, outputs 117 and 4. */
    struct XAnalogIO
    {
        int inputModules = 0, outputModules = 0, inputs = 0, outputs = 0;
    };

    XAnalogIO analogIOOf (const XSchematicContainer& schematic)
    {
        XAnalogIO io;

        for (auto* child : schematic.children)
        {
            auto* module = dynamic_cast<XDSPCompilableComponent*> (child);

            if (module == nullptr)
                continue;

            if (module->objectID == 116 || module->objectID == 3)
            {
                ++io.inputModules;
                io.inputs += module->numInGroups;
            }
            else if (module->objectID == 117 || module->objectID == 4)
            {
                ++io.outputModules;
                io.outputs += module->numInGroups;
            }
        }

        return io;
    }

    /** What is wrong with the design the device built; empty when nothing. */
    juce::String checkDesign (juce::uint32 id, const Def& model)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject ((KavrelObjectID) id, nullptr, nullptr));
        auto* device = dynamic_cast<XBaseDevice*> (made.get());

        if (device == nullptr)
            return "no device";

        auto* schematic = dynamic_cast<XSchematicContainer*> (device->XcreateDefaultChild());

        if (schematic == nullptr)
            return "no design built";

        if (schematic->dspType != model.XgetDSPDeviceType() || schematic->hardwareModule == nullptr
            || schematic->systemModule == nullptr || schematic->cpuModule == nullptr)
            return "a design of another family, or without its processor modules";

        const auto expected = wiresInResource (model.XgetChild());

        if (const auto wires = connectedWires (*schematic); wires != expected)
            return juce::String (wires) + " of " + juce::String (expected) + " wires connected";

        // A model with built-in analog IO has exactly its channels, once. A
        // card frame gets its audio from the cards the user fits, which reach
        // the DSP modules only through an input and an output module: one of
        // each, as many channels as the frame's hardware channels or as many
        // as such a module takes.
        const auto io = analogIOOf (*schematic);
        const int ins = model.XgetCount (Def::XCOUNT_IN), outs = model.XgetCount (Def::XCOUNT_OUT);
        const bool cardFrame = ins == 0 && outs == 0 && model.XisIOCardConfigurable() && model.XgetDSPDeviceType() == 1;
        const int frameChannels = juce::jmin ((int) model.XgetCount (Def::XCOUNT_MAX_HW), moduleMostChannels);

        if (cardFrame && (io.inputModules != 1 || io.outputModules != 1 || io.inputs < frameChannels
                          || io.outputs < frameChannels))
            return "card frame with " + juce::String (io.inputModules) + " input and " + juce::String (io.outputModules)
                 + " output modules of " + juce::String (io.inputs) + " x " + juce::String (io.outputs) + " channels";

        // A model with its own IO and card slots as well has a module of
        // each side for both: the model's channels and the free channels the
        // largest card of its side takes.
        const bool takesCards = ! cardFrame && model.XisIOCardConfigurable() && model.XgetDSPDeviceType() == 1;
        const auto fits = [takesCards] (int channels, int own)
        {
            return takesCards ? channels >= juce::jmax (own, largestCard) && channels <= moduleMostChannels : channels == own;
        };

        if (takesCards && (io.inputModules != 1 || io.outputModules != 1))
            return juce::String (io.inputModules) + " input and " + juce::String (io.outputModules)
                 + " output modules for a model of its own IO and card slots";

        if (! cardFrame && (io.inputModules > 1 || io.outputModules > 1 || (io.inputModules == 1 && ! fits (io.inputs, ins))
                            || (io.outputModules == 1 && ! fits (io.outputs, outs))))
            return "analog IO " + juce::String (io.inputs) + " x " + juce::String (io.outputs) + " for a model of "
                 + juce::String (ins) + " x " + juce::String (outs);

        return {};
    }
}

//==============================================================================
TEST (XPelmorDefaultDesign, EveryDesignKeepsItsWiresAndTheModelsAnalogIO)
{
    XPelmorScope scope;
    ASSERT_TRUE (scope.loaded);

    juce::StringArray failures, designs;
    int devices = 0, wired = 0, cardFrames = 0;
    const auto logBefore = scope.log.text().length();     // start-up lines of the libraries are not ours

    for (auto id : PelmorDefaultDesignManager::C_Singleton.pelmorDeviceLibrary.XgetDefinitionIDList())
    {
        const auto* model = dynamic_cast<const Def*> (PelmorDefaultDesignManager::C_Singleton.pelmorDeviceLibrary.XgetDefinition (id));

        if (model == nullptr || ! isOurDesign (model->XgetChild()))
            continue;

        ++devices;

        if (model->XisIOCardConfigurable() && model->XgetCount (Def::XCOUNT_IN) == 0)
            ++cardFrames;

        designs.addIfNotAlreadyThere (model->XgetChild());

        if (wiresInResource (model->XgetChild()) > 0)
            ++wired;

        if (const auto reason = checkDesign (id, *model); reason.isNotEmpty())
            failures.add (juce::String (id) + " " + model->XgetName() + " (" + model->XgetChild() + "): " + reason);
    }

    EXPECT_TRUE (failures.isEmpty()) << failures.joinIntoString ("\n");

    // Every design name of these lines that the catalogue gives is reached,
    // and the processors with their own analog IO come wired.
    EXPECT_EQ (designs.size(), 25) << designs.joinIntoString (" ");
    EXPECT_EQ (wired, 21);
    EXPECT_EQ (devices, 43);
    EXPECT_EQ (cardFrames, 17);
    const auto logged = scope.log.text().substring (logBefore);
    EXPECT_FALSE (logged.contains ("ERROR") || logged.contains ("WARNING")) << logged;
}
