// The default designs of the shipped processor models: for every device
// definition of the two device libraries, the device the factory makes for
// the model id builds its default child from the definition; where that is a
// DSP design, it is loaded into the device and compiled within the budget of
// the model's processor. One walk over the whole catalogue, every failing model
// reported at once (id, model name, design name and why).

#include "XModelTestSupport.h"
#include "schematic/XSchematicCompileTestSupport.h"
#include "XScopedManagerLibraries.h"

#include <model/cards/XDeviceIOCard.h>
#include <model/compilable/XCompilableIO.h>
#include <model/connectivity/XIO.h>
#include <model/container/XModelRegistration.h>
#include <model/devices/XBaseDevice.h>
#include <model/devices/XDSPBaseDevice.h>
#include <model/dsp/XDSPIOModuleComponent.h>
#include <model/schematic/XSchematicContainer.h>
#include <model/system/XSystemIO.h>

#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

#include <map>
#include <set>

namespace
{
    constexpr int defaultDesignOstrevinFamily = 0;

    /** The shipped catalogue loaded as at start-up, the classes a device and
        its design are made of registered, a prompt that refuses every question
        (a design over its budget asks whether to go on) and error lines
        captured. */
    struct DefaultDesignXCatalogueScope
    {
        DefaultDesignXCatalogueScope()
        {
            juce::String luaErrors;
            loaded = XDefinitionLibraryManager::XloadLibraries (luaErrors);
            XModelRegistration::XregisterClasses();
            prompt.answer = false;
        }

        XScopedObjectFactory factoryBefore;
        XLogCapture log { XLOG_ERROR };
        XScopedManagerLibraries libraries;
        XScriptedPrompt prompt;
        bool loaded = false;
    };

    /** The log lines without their time stamps, each once, with its count. */
    juce::String distinctLines (const juce::String& logged)
    {
        std::map<juce::String, int> counts;

        for (const auto& line : juce::StringArray::fromLines (logged))
            if (line.trim().isNotEmpty())
                ++counts[line.fromFirstOccurrenceOf ("*ERROR  *", false, false).trim()];

        juce::String text;

        for (const auto& [line, count] : counts)
            text << (text.isEmpty() ? "logged: " : " | ") << line << (count > 1 ? " (x" + juce::String (count) + ")" : juce::String());

        return text;
    }

    /** One model whose design did not come out right. */
    struct XDesignFailure
    {
        juce::uint32 id = 0;
        juce::String model, design, reason;
    };

    /** The model's device, its default design and the compile of that design. */
    struct XDesignCheck
    {
        XDesignCheck (DefaultDesignXCatalogueScope& scopeToUse, juce::uint32 modelID) : scope (scopeToUse), id (modelID) {}

        /** Empty when the model is not a DSP device (panels, controllers, IO
            without a design) or its design checks out; the reason otherwise. */
        juce::String run()
        {
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject ((KavrelObjectID) id, nullptr, nullptr));
            device = dynamic_cast<XBaseDevice*> (made.get());

            if (device == nullptr || dynamic_cast<XDSPBaseDevice*> (made.get()) == nullptr)
                return {};

            made.release();
            owned.reset (device);
            dspDevice = true;

            // The design must build without an error line; what the compile
            // logs is its own business (its refusals are checked below).
            const auto logBefore = scope.log.text().length();
            auto* schematic = dynamic_cast<XSchematicContainer*> (device->XcreateDefaultChild());

            if (schematic == nullptr)
                return "no default design " + distinctLines (scope.log.text().substring (logBefore));

            if (auto logged = distinctLines (scope.log.text().substring (logBefore)); logged.isNotEmpty())
                return logged;

            if (auto reason = ioBeyondTheModel (*schematic); reason.isNotEmpty())
                return reason;

            return compile (*schematic);
        }

        /** On the older line the device tells each IO module how many physical
            points of its kind the model has: a design may use no more. */
        static juce::String ioBeyondTheModel (XSchematicContainer& schematic)
        {
            if (schematic.dspType != defaultDesignOstrevinFamily)
                return {};

            for (auto* child : schematic.children)
            {
                auto* module = dynamic_cast<XDSPIOModuleComponent*> (child);

                if (module == nullptr)
                    continue;

                const auto available = module->XisSource() ? module->XgetPhysicalOutputConnection()
                                                           : module->XgetPhysicalInputConnection();

                if (module->numInGroups > available)
                    return module->compName + " has " + juce::String (module->numInGroups) + " channels, the model "
                         + juce::String (available);
            }

            return {};
        }

        juce::String compile (XSchematicContainer& schematic)
        {
            XDSPKavrelNetlist::Ptr netlist;
            XDSPKavrelPreset::Ptr preset;
            XDSPKavrel3rdPartyControlConfig::Ptr config;
            XmakeFamilyImages (schematic.dspType, netlist, preset, config);

            netlist->XinitializeNetlistHeader (1, schematic.numCores);
            preset->XinitializePresetHeader (1);

            if (schematic.mipsCapacity == 0)
                return "no processor budget";

            const auto boxesBefore = scope.prompt.boxes.size();
            KavrelResultStatus status = XRESULT_OK;
            juce::String message;

            if (! schematic.XcompileSchematic (device, netlist.get(), preset.get(), config.get(), status, message))
                return "compile refused: " + message.replace ("\n", " ").trim();

            if (scope.prompt.boxes.size() != boxesBefore)
                return "compile asked a question";

            const int cores = schematic.numCores == 1 ? 1 : XSchematicContainer::C_numFiguredCores;

            for (int core = 0; core < cores; ++core)
            {
                if (schematic.mipsPercentage[core] > 100.0)
                    return "core " + juce::String (core) + " MIPS at " + juce::String (schematic.mipsPercentage[core], 1) + " %";

                for (int kind = 0; kind < XSchematicContainer::C_numMemoryKinds; ++kind)
                    if (schematic.memoryPercentage[core][kind] > 100.0)
                        return "core " + juce::String (core) + " memory " + juce::String (kind + 1) + " at "
                             + juce::String (schematic.memoryPercentage[core][kind], 1) + " %";
            }

            return {};
        }

        DefaultDesignXCatalogueScope& scope;
        juce::uint32 id;
        std::unique_ptr<XBaseDevice> owned;
        XBaseDevice* device = nullptr;
        bool dspDevice = false;
    };

    /** The design a model's definition names, when it is a DSP design: a
        console model's only when it compiles as a processor (its panel kinds
        name panel templates); a main-family model's always (whether it is a
        processor is for its device class to say). Empty otherwise. */
    juce::String defaultDesignDesignOf (const XObjectDefinition* definition)
    {
        if (const auto* console = dynamic_cast<const XOstrevinDeviceDefinition*> (definition))
        {
            const auto kind = console->XgetCompileType();
            const bool processor = kind == XOstrevinDeviceDefinition::XCOMPILE_OSTREVIN_DSP
                                || kind == XOstrevinDeviceDefinition::XCOMPILE_PELMOR_DSP;
            return processor ? console->XgetChild() : juce::String();
        }

        if (const auto* model = dynamic_cast<const XPelmorDeviceDefinition*> (definition))
            return model->XgetChild();

        return {};
    }

    juce::String defaultDesignDescribe (const std::vector<XDesignFailure>& failures)
    {
        juce::String text;

        for (const auto& failure : failures)
            text << "\n  " << (int) failure.id << " " << failure.model << " (" << failure.design << "): " << failure.reason;

        return text;
    }
}

//==============================================================================
TEST (XDefaultDesign, EveryProcessorModelCompilesItsDesignWithinItsBudget)
{
    DefaultDesignXCatalogueScope scope;
    ASSERT_TRUE (scope.loaded);

    std::vector<XDesignFailure> failures;
    std::set<juce::String> designsCompiled;
    int devicesChecked = 0;

    for (auto* library : { (XObjectDefinitionLibrary*) &scope.libraries.manager.ostrevinDeviceLibrary,
                           (XObjectDefinitionLibrary*) &scope.libraries.manager.pelmorDeviceLibrary })
    {
        auto ids = library->XgetDefinitionIDList();
        ids.sort();

        for (auto id : ids)
        {
            const auto* definition = XDefinitionLibraryManager::XgetDefinition (id);
            const auto design = defaultDesignDesignOf (definition);

            if (design.isEmpty())
                continue;

            XDesignCheck check (scope, id);
            const auto reason = check.run();

            if (! check.dspDevice)
                continue;

            ++devicesChecked;

            if (reason.isNotEmpty())
                failures.push_back ({ id, definition->XgetName(), design, reason });
            else
                designsCompiled.insert (design);
        }
    }

    EXPECT_TRUE (failures.empty()) << failures.size() << " of " << devicesChecked << " processor models fail:"
                                   << defaultDesignDescribe (failures);

    // The walk reaches the shared and the per-model designs of every product line.
    for (const char* design : { "OstrevinSchematic_xml", "OstrevinNoLogicSchematic_xml", "OstrevinNetworkSchematic_xml",
                                "OstrevinNetworkNoLogicSchematic_xml", "Ostrevin_0808_Schematic_xml",
                                "Ostrevin_1616_N_Schematic_xml", "Ostrevin_IO_1616_Schematic_xml",
                                "Ostrevin_Conference8_Schematic_xml", "Garvo_1616_N_empty_Schematic_xml",
                                "Garvo_1608_N_Schematic_xml", "Hesk_1616_Schematic_xml", "PRAVIK_CM24_Schematic_xml",
                                "Pelmor_Amp4_Schematic_xml", "VEK_XLR_xml" })
        EXPECT_EQ (designsCompiled.count (design), 1u) << design;
}
