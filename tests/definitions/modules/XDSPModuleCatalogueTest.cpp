/*
 * Loads the shipped definition libraries through the manager and checks the DSP module catalogue
 * against the factory's id table, the processor definitions and the packaged parameter files. Each
 * test first builds its own XShippedLibraries and asserts the loaded flag, because the lookups
 * that follow read the manager's shared C_Singleton and depend on that load. The helpers expand
 * the id table into single ids, find a module by id or by code, and split processor lists. Wanted
 * ids, rates and shapes stand in tables inside the tests, so a change to the shipped definitions
 * may need the matching row changed as well.
 */
#include <base/core/XObjectIDTable.h>
#include <definitions/library/BinaryData.h>
#include <definitions/modules/XAWDSPModuleDefinition.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/devices/XDeviceProcessorDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

#include "KavrelTestSupport.h"
#include "XScopedManagerLibraries.h"
#include "XParameterValueCounts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

// The module catalogue as the program sees it at start-up: every DSP module kind
// that the factory can build is walked against the shipped libraries.

namespace
{
    using DspModuleCatalogueManager = XDefinitionLibraryManager;

    /** The shipped libraries, loaded once per test through the start-up path. */
    struct XShippedLibraries
    {
        // Members are built before this body runs, so the log capture is already in place when
        // loading starts and can hold what the load writes.
        XShippedLibraries()
        {
            // Only the returned flag is kept. The text placed here goes away with the constructor,
            // so a failed load shows up as loaded being false and not as a message.
            juce::String luaErrors;
            loaded = DspModuleCatalogueManager::XloadLibraries (luaErrors);
        }

        // Declared first, so it is built before log and destroyed after it; the load in the
        // constructor body happens with both alive.
        XScopedManagerLibraries scope;
        XLogCapture log;
        bool loaded = false;
    };

    /** Every DSP module kind of the object-id table, with the class that builds it. */
    std::map<juce::uint32, juce::String> dspModuleKinds()
    {
        // Keyed by id, so two rows that cover the same id collapse into one entry and the later
        // row's class name wins.
        std::map<juce::uint32, juce::String> kinds;

        for (size_t i = 0; i < XObjectIDTable::numRows(); ++i)
        {
            // A row counts only when it lies wholly within 1 to 65531; one that reaches outside is
            // dropped whole and not clipped. Both ends of a kept row are included, so first 5 and
            // last 7 give the three entries 5, 6 and 7.
            const auto& row = XObjectIDTable::rows()[i];

            // The DSP family ends where the system components begin.
            if (row.first >= 1 && row.last <= 65531)
                for (auto id = row.first; id <= row.last; ++id)
                    kinds[(juce::uint32) id] = row.className;
        }

        return kinds;
    }

    // The cast gives null both when the id is absent and when the definition found is of another
    // class, so a null alone does not tell these cases apart.
    XDSPModuleDefinition* dspModule (juce::uint32 id)
    {
        return dynamic_cast<XDSPModuleDefinition*> (DspModuleCatalogueManager::C_Singleton.dspLibrary.XgetDefinition (id));
    }

    // Wrapping the code in a juce::String makes this the lookup by name. Null has the same two
    // meanings as in the id version.
    XDSPModuleDefinition* dspModule (const char* name)
    {
        return dynamic_cast<XDSPModuleDefinition*> (DspModuleCatalogueManager::C_Singleton.dspLibrary.XgetDefinition (juce::String (name)));
    }

    /** The processor names of a SUPPORTED_PROCESSOR text: each one in parentheses. */
    juce::StringArray processorNames (const juce::String& text)
    {
        juce::StringArray names;

        // For "(A)(B)" the rest shrinks to "(B)" and then to an empty text, which gives A and B.
        // Text without an opening parenthesis gives an empty list.
        for (auto rest = text; rest.contains ("(");)
        {
            names.add (rest.fromFirstOccurrenceOf ("(", false, false).upToFirstOccurrenceOf (")", false, false));
            // This cut is what ends the loop: it removes everything up to the closing parenthesis.
            // Should that be absent, the result is an empty string, so the loop stops after taking
            // the remaining text as a name.
            rest = rest.fromFirstOccurrenceOf (")", false, false);
        }

        return names;
    }
}

//==============================================================================
TEST (XDSPModuleCatalogue, EveryDSPKindOfTheFactoryHasExactlyOneDefinition)
{
    // Table and libraries are compared in both directions: each factory id needs exactly one
    // holder, and at the end each id of the DSP library must be a factory id.
    XShippedLibraries libraries;
    ASSERT_TRUE (libraries.loaded);

    // The start-up load also looks for the user's own files, which a test machine
    // lacks; nothing about the module or processor catalogue may be logged.
    for (const char* fragment : { "XDSPModuleDefinition", "XDSPDefinitionLibrary", "XDeviceProcessorDefinition",
                                  "XObjectDeifnition", "XConnectivityObjectDefinition", "Duplicate" })
        EXPECT_FALSE (libraries.log.contains (fragment)) << libraries.log.text();

    const auto kinds = dspModuleKinds();
    // A floor on the number of kinds, so that an empty or badly shrunken table cannot let the loop
    // below pass with little checked.
    ASSERT_GT (kinds.size(), 150u);

    for (const auto& [id, className] : kinds)
    {
        // Adds the id and class name to failures inside this iteration; a bare count of holders
        // would not say which kind is wrong.
        SCOPED_TRACE (juce::String ((int) id) + " " + className);

        // Counts the slots that answer for this id. 0 means the factory knows a kind without a
        // definition; 2 or more means that libraries overlap on the id.
        int holders = 0;

        // Slots are walked as integers and cast back to the enum, which relies on the slot values
        // running from 0 to XLIB_NUM_SLOTS - 1 without a gap.
        for (int slot = 0; slot < DspModuleCatalogueManager::XLIB_NUM_SLOTS; ++slot)
            holders += DspModuleCatalogueManager::XgetLibrary ((DspModuleCatalogueManager::XLibrarySlot) slot)->XgetDefinition (id) != nullptr ? 1 : 0;

        EXPECT_EQ (holders, 1);

        // Audio Weaver kinds live in their own library; every other kind is a DSP module.
        if (className == "XAWDSPModuleComponent")
        {
            // Asks awDSPLibrary directly, so a definition held by a different library fails here
            // even when the count above is 1.
            EXPECT_NE (dynamic_cast<XAWDSPModuleDefinition*> (DspModuleCatalogueManager::C_Singleton.awDSPLibrary.XgetDefinition (id)), nullptr);
        }
        else
        {
            EXPECT_NE (dspModule (id), nullptr);
        }
    }

    // And nothing more: a definition the factory cannot build would be a module
    // the palette offers and no design can hold.
    for (auto id : DspModuleCatalogueManager::C_Singleton.dspLibrary.XgetDefinitionIDList())
        EXPECT_TRUE (kinds.count (id) == 1) << (int) id;
}

// Names are first counted over all slots and only then compared, so a DSP code that clashes with a
// definition in another library is found too.
TEST (XDSPModuleCatalogue, CodesAreUniqueEightCharacterNamesAcrossAllLibraries)
{
    XShippedLibraries libraries;
    ASSERT_TRUE (libraries.loaded);

    std::map<juce::String, int> owners;

    for (int slot = 0; slot < DspModuleCatalogueManager::XLIB_NUM_SLOTS; ++slot)
    {
        auto* library = DspModuleCatalogueManager::XgetLibrary ((DspModuleCatalogueManager::XLibrarySlot) slot);

        // A new name starts from a zero entry, so after both loops owners tells how many
        // definitions carry each name.
        for (auto id : library->XgetDefinitionIDList())
            ++owners[library->XgetDefinition (id)->XgetName()];
    }

    for (auto id : DspModuleCatalogueManager::C_Singleton.dspLibrary.XgetDefinitionIDList())
    {
        auto* module = dspModule (id);
        // The assert covers an entry that is not an XDSPModuleDefinition; the lines below read
        // through the pointer.
        ASSERT_NE (module, nullptr) << (int) id;
        const auto& code = module->XgetName();

        // Processors carry the code in exactly 8 bytes; a shorter one would be padded
        // and no longer match the panel and parameter-file names built from it.
        EXPECT_EQ (code.getNumBytesAsUTF8(), 8u) << code;
        // These characters take one byte each in UTF-8, so together with the check above a code of
        // 8 bytes also has 8 characters. Codes filled up with underscores, such as CPU____0, pass.
        EXPECT_TRUE (code.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_")) << code;
        EXPECT_EQ (owners[code], 1) << code;
        // Pointers are compared, so the manager-wide lookup by name has to land on this very
        // object and not on a namesake in another library.
        EXPECT_EQ (DspModuleCatalogueManager::XgetDefinition (code), module) << code;
        EXPECT_TRUE (module->XgetDescription().isNotEmpty()) << code;
        EXPECT_TRUE (module->XgetCategory1().isNotEmpty()) << code;
    }
}

// Checks that suit any value type come first, then those for integer and boolean values. What the
// parameters showed is finally held against the module's own flags.
TEST (XDSPModuleCatalogue, ParametersReadBackWithOrderedRangesAndShowableDefaults)
{
    XShippedLibraries libraries;
    ASSERT_TRUE (libraries.loaded);

    // The duplicate policies that count as using the aux index. A further policy of that kind has
    // to join this set, or the comparison with XisUseAux below no longer fits.
    const std::set<int> auxPolicies { XParameterDefinition::XDUP_AUX, XParameterDefinition::XDUP_AUX_CHNL0,
                                      XParameterDefinition::XDUP_CHANNEL_AUX };
    int parameters = 0;

    for (auto id : DspModuleCatalogueManager::C_Singleton.dspLibrary.XgetDefinitionIDList())
    {
        auto* module = dspModule (id);
        const auto code = module->XgetName();
        // Starts anew for each module and stays true once one parameter has an aux policy.
        bool usesAux = false;

        EXPECT_EQ (module->XgetNumParameters(), module->XgetParameterIDs().size()) << code;

        for (auto parameterID : module->XgetParameterIDs())
        {
            // Null when the id has no parameter or the parameter is of another class. The assert
            // then ends the whole test, not just this parameter.
            auto* parameter = dynamic_cast<XDSPParameterDefinition*> (module->XgetParameter (parameterID));
            ASSERT_NE (parameter, nullptr) << code << " / " << (int) parameterID;
            SCOPED_TRACE (code + " / " + parameter->XgetName());
            ++parameters;

            EXPECT_TRUE (parameter->XgetName().isNotEmpty());
            EXPECT_LE (parameter->XgetMinimum(), parameter->XgetMaximum());
            EXPECT_GE (parameter->XgetStep(), 1);
            // A step may not be larger than the span of the range. For a range of 5 to 5 the span
            // is 0, and jmax raises the limit to 1 so that the smallest allowed step still passes.
            EXPECT_LE (parameter->XgetStep(), juce::jmax (1, parameter->XgetMaximum() - parameter->XgetMinimum()));

            // Every parameter lives somewhere: a value per module, channel or aux.
            EXPECT_NE (parameter->XgetDuplicatePolicy(), XParameterDefinition::XDUP_NONE);
            usesAux = usesAux || auxPolicies.count (parameter->XgetDuplicatePolicy()) == 1;

            const auto type = parameter->XgetValueType();

            // The checks below turn the default into an int and format it as text, so binary
            // values stop here, after name, range, step and policy have been checked.
            if (type == XVALUE_TYPE_BINARY)
                continue;

            ASSERT_TRUE (type == XVALUE_TYPE_INT || type == XVALUE_TYPE_BOOL) << (int) type;
            const int fallback = (int) parameter->XgetDefaultValue();
            EXPECT_GE (fallback, parameter->XgetMinimum());
            EXPECT_LE (fallback, parameter->XgetMaximum());

            // Only the start of the format is fixed: "%.1f" passes, while a format without a
            // precision, such as "%d", fails.
            EXPECT_TRUE (parameter->XgetDisplayFormat().startsWith ("%.")) << parameter->XgetDisplayFormat();
            EXPECT_TRUE (parameter->XconvertRawValueToDisplayString (fallback).isNotEmpty());
            EXPECT_TRUE (parameter->XconvertRawValueToDisplayString (parameter->XgetMinimum()).isNotEmpty());
            EXPECT_TRUE (parameter->XconvertRawValueToDisplayString (parameter->XgetMaximum()).isNotEmpty());

            // A value map names every raw value of the range.
            if (parameter->XisMapString())
            {
                // Both ends are included, so a range of 0 to 3 needs the keys 0, 1, 2 and 3. A gap
                // fails with the raw value that has no name.
                for (int raw = parameter->XgetMinimum(); raw <= parameter->XgetMaximum(); ++raw)
                    EXPECT_TRUE (parameter->XgetStringMap().contains (raw)) << raw;
            }
        }

        // The aux index of a value means something only on modules that say they use it.
        EXPECT_EQ (usesAux, module->XisUseAux()) << code;
        // Works both ways: a module flagged as multi-frequency without counts fails, and so does
        // one with counts but no flag.
        EXPECT_EQ (module->XisMultiFrequency(), ! module->XgetFrequencyCounts().isEmpty()) << code;
    }

    // Without this floor, modules that loaded with no parameters would pass, since the inner loop
    // would have nothing to check.
    EXPECT_GT (parameters, 500);
}

// Holds each module to two rules: the processors it names must resolve and be accepted by it, and
// a module outside the HIDDEN category needs a price and at least one input group size.
TEST (XDSPModuleCatalogue, PlaceableModulesArePricedAndNameProcessorsThatExist)
{
    XShippedLibraries libraries;
    ASSERT_TRUE (libraries.loaded);

    for (auto id : DspModuleCatalogueManager::C_Singleton.dspLibrary.XgetDefinitionIDList())
    {
        auto* module = dspModule (id);
        const auto code = module->XgetName();

        // An empty processor text gives no names, so such a module passes through this loop
        // unchecked.
        for (const auto& name : processorNames (module->XgetSupportedProcessors()))
        {
            // The cast also refuses a name that resolves to a definition which is not a processor.
            EXPECT_NE (dynamic_cast<XDeviceProcessorDefinition*> (DspModuleCatalogueManager::XgetDefinition (name)), nullptr) << code << " " << name;
            EXPECT_TRUE (module->XisModuleSupportByProcessor (name)) << code;
        }

        // The skip stands after the loop above, so hidden modules are still held to the processors
        // they name.
        if (module->XgetCategory1() == "HIDDEN")
            continue;

        // A module a designer can drag in costs something on a family that runs it.
        const auto& cost = module->XgetResource();
        bool priced = false;

        // One priced family is enough. A family counts when its hard-coded flag is set or when
        // first-channel and base cost add up to more than 0, so 8 and 0 will do.
        for (int family = 0; family < XDSPModuleResource::C_numFamilies; ++family)
            priced = priced || cost.mipsHardcode[family] || cost.mipsFirstChannel[family] + cost.mipsBase[family] > 0;

        EXPECT_TRUE (priced) << code;
        EXPECT_FALSE (module->XgetInputGroupSizes().isEmpty()) << code;
    }
}

// The tie is checked from both sides: the processor must name the three system modules, and those
// modules must accept the processor.
TEST (XDSPModuleCatalogue, EachFamilyProcessorHoldsItsOwnSystemModules)
{
    XShippedLibraries libraries;
    ASSERT_TRUE (libraries.loaded);

    // The family index picks the entry in the per-family resource arrays and in roomsOf32 below,
    // so a row's index must be valid for both.
    struct Row { const char* processor; int family; juce::uint16 cpu, system, hardware; std::vector<int> rates; };

    const Row rows[] = {
        { "OSTREVIN_DSP", 0, 1,     2,     65531, { 0 } },
        { "PELMOR_DSP",   1, 65517, 65518, 65519, { 0, 1, 2 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.processor);
        auto* processor = dynamic_cast<XDeviceProcessorDefinition*> (DspModuleCatalogueManager::XgetDefinition (juce::String (row.processor)));
        ASSERT_NE (processor, nullptr);

        EXPECT_GE (processor->XgetNumDSPCores(), 1);
        EXPECT_GT (processor->XgetMaxMIPS(), 0);
        // Index 0 is the memory that the buffer check below uses. IO limits of 32 and 32, for
        // example, would call for more than 64 * 64 = 4096.
        EXPECT_GT (processor->XgetMaxMemory (0), 0);
        // Order counts: 1, 0, 2 would fail for the second row. begin and end come from two calls,
        // which fit together only while the getter returns a reference to one stored array.
        EXPECT_EQ (std::vector<int> (processor->XgetSamplingRates().begin(), processor->XgetSamplingRates().end()), row.rates);

        // Internal data memory must hold the IO buffers the processor's IO can ask for.
        EXPECT_GT (processor->XgetMaxMemory (0), 64 * (processor->XgetMaxAudioIO() + processor->XgetMaxNetworkIO()));

        EXPECT_EQ (processor->XgetCPUModuleDef(), row.cpu);
        EXPECT_EQ (processor->XgetSystemModuleDef(), row.system);
        EXPECT_EQ (processor->XgetHardwareModuleDef(), row.hardware);

        // All three fields have the same integer type, which lets auto deduce one list type; a
        // field of another type here would not compile.
        for (auto moduleID : { row.cpu, row.system, row.hardware })
        {
            auto* module = dspModule (moduleID);
            ASSERT_NE (module, nullptr) << moduleID;
            EXPECT_EQ (module->XgetCategory1(), "HIDDEN") << moduleID;
            EXPECT_TRUE (module->XisModuleSupportByProcessor (row.processor)) << moduleID;
        }

        // The largest room combiner the compile has a price for fits one core.
        auto* rooms = dspModule ("ROOM_C_0");
        ASSERT_NE (rooms, nullptr);
        EXPECT_TRUE (rooms->XgetResource().mipsHardcode[row.family]);
        // Prices for 32 rooms, indexed by family: 0 reads 172200 and 1 reads 170400. The
        // comparison is strict, so a processor whose maximum equals its price fails.
        const int roomsOf32[] = { 172200, 170400 };
        EXPECT_LT (roomsOf32[row.family], processor->XgetMaxMIPS());
    }
}

// Fails when a listed parameter or module changes its number, type or shape in the shipped
// definitions. Parameters are found by module code, shapes by module id, and three mutually
// exclusive modules are checked last.
TEST (XDSPModuleCatalogue, ModulesOtherPartsOfTheProgramAddressByNumber)
{
    XShippedLibraries libraries;
    ASSERT_TRUE (libraries.loaded);

    struct Parameter { const char* code; int id; int moduleType; XParameterDefinition::XDuplicatePolicy policy; KavrelValueDataType type; };

    const Parameter parameters[] = {
        // A preset button recalls through parameter 0 of the CPU module, module type 7, channel 255.
        { "CPU____0", 0, 7, XParameterDefinition::XDUP_MODULE,  XVALUE_TYPE_INT },
        { "PELCPU_0", 0, 7, XParameterDefinition::XDUP_MODULE,  XVALUE_TYPE_INT },
        // The action-trigger table reads parameters 7 and 8 of every trigger channel.
        { "PELCPU_0", 7, 7, XParameterDefinition::XDUP_CHANNEL, XVALUE_TYPE_BOOL },
        { "PELCPU_0", 8, 7, XParameterDefinition::XDUP_CHANNEL, XVALUE_TYPE_INT },
        // The custom FIR keeps its coefficients in one binary value, parameter 6, channel 255.
        { "CUSTFIR0", 6, 0, XParameterDefinition::XDUP_MODULE,  XVALUE_TYPE_BINARY },
        // The FIR graph reads parameters 0, 1, 3 and 4.
        { "FIR____0", 0, 0, XParameterDefinition::XDUP_CHANNEL, XVALUE_TYPE_INT },
        { "FIR____0", 1, 0, XParameterDefinition::XDUP_CHANNEL, XVALUE_TYPE_INT },
        { "FIR____0", 3, 0, XParameterDefinition::XDUP_CHANNEL, XVALUE_TYPE_INT },
        { "FIR____0", 4, 0, XParameterDefinition::XDUP_CHANNEL, XVALUE_TYPE_BOOL },
    };

    for (const auto& row : parameters)
    {
        SCOPED_TRACE (juce::String (row.code) + " / " + juce::String (row.id));
        auto* module = dspModule (row.code);
        ASSERT_NE (module, nullptr);
        // The general parameter pointer is enough here, since module type, policy and value type
        // are read without a cast to the DSP class.
        auto* parameter = module->XgetParameter (row.id);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->XgetModuleType(), row.moduleType);
        EXPECT_EQ (parameter->XgetDuplicatePolicy(), row.policy);
        EXPECT_EQ (parameter->XgetValueType(), row.type);
    }

    // An empty bands list means that the band counts are not compared, as for ROOM_C_0; it does
    // not state that the module has none.
    struct Shape { const char* code; juce::uint32 id; std::vector<int> bands; int mostChannels; };

    const Shape shapes[] = {
        { "FIR____0", 65,  { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }, 8 },     // one band selection per tap count
        { "CUSTFIR0", 66,  { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }, 8 },
        { "GEQ____0", 6,   { 10, 15, 31 }, 32 },                                 // the graphic-equalizer band sets
        { "AGEQ___0", 70,  { 10, 15, 31 }, 32 },
        { "PEQ____0", 5,   { 1, 2, 3, 4, 5, 6, 7, 8 }, 32 },                     // the band graph draws up to 8
        { "ROOM_C_0", 125, {}, 32 },                                             // the compile prices up to 32 rooms
    };

    for (const auto& shape : shapes)
    {
        SCOPED_TRACE (shape.code);
        // Lookup by id followed by the name comparison pins the pair: if id 65 came to belong to
        // another module, the name would no longer be FIR____0.
        auto* module = dspModule (shape.id);
        ASSERT_NE (module, nullptr);
        EXPECT_EQ (module->XgetName(), shape.code);

        if (! shape.bands.empty())
        {
            EXPECT_EQ (std::vector<int> (module->XgetFrequencyCounts().begin(), module->XgetFrequencyCounts().end()), shape.bands);
        }

        // The last group size is taken as the largest, which holds while the list ascends. getLast
        // on an empty list gives 0, which fails for these rows.
        EXPECT_EQ (module->XgetInputGroupSizes().getLast(), shape.mostChannels);
    }

    // The echo cancellers exclude one another and run at 48 kHz only.
    for (auto id : { 59, 111, 151 })
    {
        auto* module = dspModule ((juce::uint32) id);
        ASSERT_NE (module, nullptr) << id;
        // Rates are passed as indexes, not as frequencies: 0 must be accepted and 1 refused.
        EXPECT_FALSE (module->XisModuleSupportSamplingRate (1)) << id;
        EXPECT_TRUE (module->XisModuleSupportSamplingRate (0)) << id;
        // With three modules in the group, two entries stand for the other two, for example 111
        // and 151 in the list of 59. The module's own id must therefore be absent.
        EXPECT_EQ (module->XgetExclusiveModuleIDs().size(), 2) << id;
        EXPECT_FALSE (module->XgetExclusiveModuleIDs().contains (id)) << id;
    }
}

// The file's header and shape are checked first, then its values one by one. Each value leaves a
// key, so the number of distinct values can be held against the number the definition calls for.
TEST (XDSPModuleCatalogue, PackagedParameterFilesMatchTheirDefinitions)
{
    XShippedLibraries libraries;
    ASSERT_TRUE (libraries.loaded);

    int packaged = 0;

    for (auto id : DspModuleCatalogueManager::C_Singleton.dspLibrary.XgetDefinitionIDList())
    {
        auto* module = dspModule (id);

        // The flag is what promises a packaged file; a module without it is passed over and not
        // counted.
        if (! module->XisDefinedParam())
            continue;

        const auto code = module->XgetName();
        SCOPED_TRACE (code);
        ++packaged;

        // Embedded resources are looked up by identifier, in which the dot of a file name becomes
        // an underscore: FIR____0_Param.xml would be found as FIR____0_Param_xml.
        const auto resourceName = code + "_Param_xml";
        int size = 0;
        // An unknown name gives null, hence the assert before the bytes are read.
        const char* bytes = BinaryData::getNamedResource (resourceName.toRawUTF8(), size);
        ASSERT_NE (bytes, nullptr) << resourceName;

        // The size bounds the read, and parseXML returns null for text that is not well-formed,
        // which the next assert catches.
        const auto root = juce::parseXML (juce::String::fromUTF8 (bytes, size));
        ASSERT_NE (root, nullptr);
        ASSERT_TRUE (root->hasTagName ("KAVREL"));
        auto* header = root->getChildByName ("KAVREL_HEADER");
        ASSERT_NE (header, nullptr);
        EXPECT_EQ (header->getIntAttribute ("XML_TYPE"), 12);

        auto* values = root->getChildByName ("DSP_PARAMETER");
        ASSERT_NE (values, nullptr);
        EXPECT_EQ (values->getStringAttribute ("DSP_DEF_NAME"), code);

        // A missing attribute reads as 0, so a file without NUM_IN_GROUP reaches the group size
        // check below with 0 channels.
        const int channels = values->getIntAttribute ("NUM_IN_GROUP");
        const int outputs = values->getIntAttribute ("NUM_OUT_GROUP");
        const int bands = values->getIntAttribute ("NUM_AUX");
        // Outputs decide the number of aux positions if there are any, otherwise the bands do,
        // with 1 as the floor. 4 outputs and 10 bands give 4, no outputs and 10 bands give 10, and
        // 0 with 0 gives 1, so aux index 0 stays valid.
        const int aux = outputs > 0 ? outputs : juce::jmax (1, bands);
        EXPECT_TRUE (module->XgetInputGroupSizes().contains (channels)) << channels;

        auto* preset = values->getChildByName ("PRESET");
        ASSERT_NE (preset, nullptr);
        EXPECT_EQ (preset->getIntAttribute ("ID"), 1000);

        // The file replaces the current values whole, so it must hold exactly the
        // values the definition gives that shape, each inside its parameter's range.
        int expected = 0;

        // Parameters marked as non-current add nothing to the expected number. The others add as
        // many values as their policy gives for this channel and aux count.
        for (auto parameterID : module->XgetParameterIDs())
            if (! module->XgetParameter (parameterID)->XisNonCurrentValue())
                expected += XvaluesForPolicy (module->XgetParameter (parameterID)->XgetDuplicatePolicy(), channels, aux);

        std::set<int> keys;

        for (auto* value : preset->getChildWithTagNameIterator ("DSP_V"))
        {
            // P holds the parameter id. An unknown id ends the test, since the type and range
            // checks below need the definition.
            auto* parameter = module->XgetParameter (value->getIntAttribute ("P"));
            ASSERT_NE (parameter, nullptr) << value->toString();
            EXPECT_EQ (value->getIntAttribute ("MT"), parameter->XgetModuleType()) << value->toString();
            EXPECT_EQ (value->getIntAttribute ("VT"), (int) parameter->XgetValueType()) << value->toString();

            // 255 marks a value that belongs to no single channel. Other numbers must lie below
            // the file's channel count, so with 8 channels 7 passes and 8 fails.
            const int channel = value->getIntAttribute ("C");
            EXPECT_TRUE (channel == 255 || channel < channels) << value->toString();
            EXPECT_LT (value->getIntAttribute ("A"), aux) << value->toString();
            EXPECT_GE (value->getIntAttribute ("V"), parameter->XgetMinimum()) << value->toString();
            EXPECT_LE (value->getIntAttribute ("V"), parameter->XgetMaximum()) << value->toString();

            // Packs four fields into one int, a byte each: module type, channel, aux and parameter
            // id. Type 7, channel 255, aux 0 and parameter 3 give 0x07FF0003. Fields below 256
            // cannot overlap, so equal keys mean the same value.
            const int key = (value->getIntAttribute ("MT") << 24) | (channel << 16)
                          | (value->getIntAttribute ("A") << 8) | value->getIntAttribute ("P");
            // insert reports false for a key already present, so a value written twice fails here
            // instead of vanishing in the set.
            EXPECT_TRUE (keys.insert (key).second) << value->toString();
        }

        // A value left out of the file makes this count too small, and a surplus one makes it too
        // large.
        EXPECT_EQ ((int) keys.size(), expected);
    }

    // If no module carried the flag, the loop would check nothing and still pass.
    EXPECT_GE (packaged, 1);
}

// A definition that names no processor must resolve to the NO_PROCESSOR definition instead of
// null.
TEST (XDSPModuleCatalogue, ADeviceWithoutProcessorResolvesToTheEmptyOneSilently)
{
    XShippedLibraries libraries;
    ASSERT_TRUE (libraries.loaded);

    // A copy taken before the device loads. Comparing the whole text at the end ignores start-up
    // messages but notices any new one.
    const auto before = libraries.log.text();
    auto element = juce::parseXML ("<DEFINITION ID=\"700001\" NAME=\"Device\" DESC=\"Device\"/>");
    XPelmorDeviceDefinition device;
    // The id does not fit in 16 bits; cut to that width it would come back as 44641.
    ASSERT_EQ (device.XloadXML (element.get()), 700001u);
    EXPECT_EQ (device.XgetProcessorName(), "NO_PROCESSOR");
    // Pointers are compared, so the device must reach the manager's own object. The null check
    // that follows matters because two failed lookups would also be equal.
    EXPECT_EQ (device.XgetProcessorDefinition(), DspModuleCatalogueManager::XgetDefinition (juce::String ("NO_PROCESSOR")));
    EXPECT_NE (device.XgetProcessorDefinition(), nullptr);
    EXPECT_EQ (libraries.log.text(), before);
}
