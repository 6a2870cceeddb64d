/*
 * Loads the shipped library documents from the source tree and compares them with tables of
 * expected ids, names and properties. Most tests read a document into a library of their own
 * through XLoadedFile, which also captures the log of the load. Device documents need more: their
 * definitions look up hardware, processors and cards in the shared manager while they load, so
 * those libraries are filled first. The last test follows the resource names inside the documents
 * to the embedded store. A deliberate change to a shipped document therefore usually needs a
 * change to a table here.
 */
#include <definitions/library/BinaryData.h>
#include <definitions/modules/XAWDSPModuleDefinition.h>
#include <definitions/components/XControlDefinitionLibrary.h>
#include <definitions/components/XControlDefinition.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <definitions/devices/XDeviceModelDefinitionLibrary.h>
#include <definitions/devices/XDeviceProcessorDefinition.h>
#include <definitions/devices/XDeviceProcessorDefinitionLibrary.h>
#include <definitions/components/XEditorDefinitionLibrary.h>
#include <definitions/thirdparty/XGenericProtocolDefinition.h>
#include <definitions/devices/XIOBoardDefinition.h>
#include <definitions/components/XIODefinitionLibrary.h>
#include <definitions/components/XLinkDefinitionLibrary.h>
#include <definitions/devices/XMiniPanelDefinition.h>
#include <definitions/devices/XMiniPanelDefinitionLibrary.h>
#include <definitions/devices/XOstrevinDeviceDefinitionLibrary.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/devices/XSystemComponentDefinition.h>

#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"
#include "XScopedManagerLibraries.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

// Every shipped definition library (but the control-logic one, which has its own
// test), read from the source tree exactly as the libraries read it at start-up.

namespace
{
    using XLibraryFactory = std::function<std::unique_ptr<XObjectDefinitionLibrary>()>;

    // Gives back a function and not a library, so a table row can name its library type while each
    // load still starts from a new, empty object.
    template <typename Library>
    XLibraryFactory make()   { return [] { return std::make_unique<Library>(); }; }

    // The files are read straight from the source folder, so these tests see an edited document
    // without the store being built again.
    juce::File libraryFilesLibraryFile (const char* fileName)
    {
        return juce::File (KAVREL_RESOURCE_DIR).getChildFile ("libraries").getChildFile (fileName);
    }

    /** One library file loaded into a fresh library, with the log of the load. */
    struct XLoadedFile
    {
        // The load runs in the initialiser list, so an object of this type has already tried its
        // file. Callers test loaded before they use the content, because a failed load is reported
        // there and nowhere else in this type.
        XLoadedFile (const char* fileName, const XLibraryFactory& factory)
            : library (factory()), loaded (library->XloadLibraryFile (libraryFilesLibraryFile (fileName)))
        {
        }

        // Null means either that the id is absent or that the definition is of another type, so a
        // null check on the result covers both. The pointer belongs to library and ends with this
        // object.
        template <typename Definition>
        Definition* get (juce::uint32 id) const   { return dynamic_cast<Definition*> (library->XgetDefinition (id)); }

        // The order of these three members matters. Members are initialised as declared, so the
        // capture is running before the file is loaded, and library exists before loaded is
        // computed from it. Moving log down would lose the messages that the tests look for.
        XLogCapture log;
        std::unique_ptr<XObjectDefinitionLibrary> library;
        bool loaded;
    };

    // Short forms of the two directions, to keep the module table below readable.
    constexpr int LibraryFilesC_in = XConnectivityObjectDefinition::XIO_IN;
    constexpr int LibraryFilesC_out = XConnectivityObjectDefinition::XIO_OUT;

    // Copies into a standard vector, so that the result compares directly with the expected lists
    // below.
    std::vector<int> sizes (const juce::Array<int>& values)   { return { values.begin(), values.end() }; }

    // The channel choices that recur in the module table. The network list goes in steps of 2 up
    // to 16 and then on to 24, 32, 48 and 64. Order counts, since the vectors are compared element
    // by element.
    const std::vector<int> C_evenTo16 { 2, 4, 6, 8, 10, 12, 14, 16 };
    const std::vector<int> C_network { 2, 4, 6, 8, 10, 12, 14, 16, 24, 32, 48, 64 };
    const std::vector<int> C_oneTo16 { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
}

//==============================================================================
TEST (XLibraryFiles, EveryFileLoadsCleanlyWithUniqueNames)
{
    // count is the exact number of definitions the file must yield, not a minimum, so an entry
    // that is silently dropped fails as surely as one that is added.
    struct Row { const char* file; XLibraryFactory factory; int count; };

    // Several files share a library type, but each row loads into its own library. The two device
    // files read by XPelmorDeviceDefinitionLibrary are thus counted as 337 and 77, whereas
    // start-up puts both into one library of 414.
    const Row rows[] = {
        { "KavrelIOConf.xml",                        make<XIODefinitionLibrary>(),                25 },
        { "KavrelLinkConf.xml",                      make<XLinkDefinitionLibrary>(),              22 },
        { "KavrelDeviceModelComponentConf.xml",      make<XDeviceModelDefinitionLibrary>(),       92 },
        { "KavrelDeviceProcessorConf.xml",           make<XDeviceProcessorDefinitionLibrary>(),   3 },
        { "KavrelIOBoardConf.xml",                   make<XIOBoardDefinitionLibrary>(),           179 },
        { "KavrelControlComponentConf.xml",          make<XControlDefinitionLibrary>(),           36 },
        { "KavrelContainerConf.xml",                 make<XContainerDefinitionLibrary>(),         30 },
        { "KavrelEditorConf.xml",                    make<XEditorDefinitionLibrary>(),            21 },
        { "KavrelMiniPanelConf.xml",                 make<XMiniPanelDefinitionLibrary>(),         6 },
        { "KavrelAWDSPComponentConf.xml",            make<XAWDSPDefinitionLibrary>(),             3 },
        { "KavrelDSPComponentConf.xml",              make<XDSPDefinitionLibrary>(),               164 },
        { "KavrelSystemComponentConf.xml",           make<XSystemComponentDefinitionLibrary>(),   76 },
        { "KavrelOstrevinDeviceComponentConf.xml",   make<XOstrevinDeviceDefinitionLibrary>(),    239 },
        { "KavrelPelmorDeviceComponentConf.xml",     make<XPelmorDeviceDefinitionLibrary>(),      337 },
        { "Kavrel3rdPartyDeviceConf.xml",            make<XPelmorDeviceDefinitionLibrary>(),      77 },
        { "Kavrel3rdPartyControlComponentConf.xml",  make<XControlDefinitionLibrary>(),           4 },
        { "KavrelGenericControlComponentConf.xml",   make<XControlDefinitionLibrary>(),           7 },
        { "KavrelGenericProtocolConf.xml",           make<XGenericProtocolDefinitionLibrary>(),   3 },
    };

    // Device definitions resolve their hardware, processor and cards while they load, so
    // each file is read with what start-up loads before it in place.
    XScopedManagerLibraries libraries;
    // These three fill the shared manager, which the device definitions consult while they load.
    // The rows below still load into fresh libraries, the same three files included, so the counts
    // there are not affected. Without this step the device files could not resolve their
    // references, and the check for warnings would not be a fair one.
    ASSERT_TRUE (libraries.manager.deviceModelLibrary.XloadLibraryFile (libraryFilesLibraryFile ("KavrelDeviceModelComponentConf.xml")));
    ASSERT_TRUE (libraries.manager.deviceProcessorLibrary.XloadLibraryFile (libraryFilesLibraryFile ("KavrelDeviceProcessorConf.xml")));
    ASSERT_TRUE (libraries.manager.ioBoardLibrary.XloadLibraryFile (libraryFilesLibraryFile ("KavrelIOBoardConf.xml")));

    for (auto& row : rows)
    {
        // Adds the file name to each failure message in this round, so the checks inside need not
        // repeat it.
        SCOPED_TRACE (row.file);
        XLoadedFile file (row.file, row.factory);

        // Ends the whole test and not just this row, so the files after a failed one are not
        // looked at in that run.
        ASSERT_TRUE (file.loaded);
        // Together with the log checks below this separates two cases: a wrong count with a quiet
        // log points to an edited document, a wrong count with an error points to a refused entry.
        EXPECT_EQ (file.library->XgetNumDefinitions(), row.count);

        // An empty library that still loads means the root and header are right;
        // warnings would mean an unknown root, errors a refused or duplicate entry.
        EXPECT_FALSE (file.log.contains ("ERROR")) << file.log.text();
        EXPECT_FALSE (file.log.contains ("WARNING")) << file.log.text();

        // Created anew for each file, so names must be unique within one document but may recur in
        // another.
        std::set<juce::String> names;

        for (auto id : file.library->XgetDefinitionIDList())
        {
            auto* definition = file.library->XgetDefinition ((juce::uint32) id);
            // An id that the library lists itself must also be found by it. The ASSERT guards the
            // calls on definition that follow.
            ASSERT_NE (definition, nullptr) << id;
            EXPECT_TRUE (definition->XgetName().isNotEmpty()) << id;
            EXPECT_TRUE (definition->XgetDescription().isNotEmpty()) << id;
            // The insertion reports false when the name is already in the set, and that marks the
            // second bearer of a name.
            EXPECT_TRUE (names.insert (definition->XgetName()).second) << definition->XgetName();
            // Looking up by name must lead back to the very same object. If two entries shared a
            // name, one of them would get the other here, and could never be reached by its name.
            EXPECT_EQ (file.library->XgetDefinition (definition->XgetName()), definition) << id;
        }
    }
}

TEST (XLibraryFiles, DevicesWithoutAProcessorResolveToTheShippedEmptyProcessor)
{
    XScopedManagerLibraries libraries;
    auto& processors = libraries.manager.deviceProcessorLibrary;
    // The document goes into the shared manager and not into an XLoadedFile, because the device
    // further down finds its processor there.
    ASSERT_TRUE (processors.XloadLibraryFile (libraryFilesLibraryFile ("KavrelDeviceProcessorConf.xml")));

    // Found by the same constant that a device falls back to, so a renamed entry in the document
    // or a changed constant breaks the link here first.
    auto* empty = dynamic_cast<XDeviceProcessorDefinition*> (processors.XgetDefinition (XPelmorDeviceDefinition::C_noProcessorString));
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (empty->XgetDefinitionID(), 610000u);

    // A device without DSP must not be given room for modules by its processor.
    EXPECT_EQ (empty->XgetNumDSPCores(), 0);
    EXPECT_EQ (empty->XgetMaxMIPS(), 0);

    // Runs over each memory kind the class declares, so a kind added later is checked as well.
    for (int kind = 0; kind < XDeviceProcessorDefinition::C_numMemoryKinds; ++kind)
        EXPECT_EQ (empty->XgetMaxMemory (kind), 0) << kind;

    // Collected in one array so that the same rule, a budget of 0, holds for each sort of IO.
    const int ioBudgets[] = { empty->XgetMaxAudioIO(), empty->XgetMaxNetworkIO(), empty->XgetMaxReservedIO(),
                              empty->XgetMaxLogicIO(), empty->XgetMaxControlIO(), empty->XgetMaxTriggerIO() };

    for (auto budget : ioBudgets)
        EXPECT_EQ (budget, 0);

    EXPECT_TRUE (empty->XgetSamplingRates().isEmpty());

    // Loading a device that names no processor must neither warn nor leave the
    // reference empty.
    XLogCapture log;
    // The smallest device that can load: an id, a name and a description, and no PROCESSOR
    // attribute.
    auto element = juce::parseXML ("<DEFINITION ID=\"700001\" NAME=\"Device\" DESC=\"Device\"/>");
    XPelmorDeviceDefinition device;
    // Loading answers the id it read, so 700001 shows that the element was accepted.
    ASSERT_EQ (device.XloadXML (element.get()), 700001u);
    EXPECT_EQ (device.XgetProcessorName(), "NO_PROCESSOR");
    // Compares pointers: the device must refer to the entry held by the shared library, not to an
    // empty processor of its own.
    EXPECT_EQ (device.XgetProcessorDefinition(), empty);
    EXPECT_FALSE (log.contains ("WARNING")) << log.text();
    EXPECT_FALSE (log.contains ("ERROR")) << log.text();
}

TEST (XLibraryFiles, IOAndLinkKindsCarryTheirPointKindNames)
{
    // Neither library refers to the shared manager in this test, so both are loaded on their own.
    XLoadedFile io ("KavrelIOConf.xml", make<XIODefinitionLibrary>());
    XLoadedFile links ("KavrelLinkConf.xml", make<XLinkDefinitionLibrary>());
    ASSERT_TRUE (io.loaded && links.loaded);

    struct Kind { juce::uint32 id; const char* name; const char* description; };

    // A selection with the first and last ids of the 280000 range. The loop after the table covers
    // the ids between them.
    const Kind ioKinds[] = {
        { 80000,  "XIO",                            "IO Point" },
        { 80002,  "XSystemIO",                      "System IO Point" },
        { 280000, "XLocalAudioIO",                  "Audio" },
        { 280002, "XSystemNetworkAudioIO",          "Dante" },
        { 280007, "XSystemNetworkControlIO",        "Net Control" },
        { 280013, "XSystemDanteConnectionDetailIO", "Dante Detail" },
        { 280014, "XDSPPhysicalAudioIO",            "H/W Audio" },
        { 280019, "XCtlByteStreamIO",               "Controller Byte Stream" },
        { 280020, "XSystemUSBIO",                   "USB" },
    };

    for (auto& kind : ioKinds)
    {
        // The typed access checks two things at once, that the id exists and that the library
        // built an IO definition for it.
        auto* definition = io.get<XIODefinition> (kind.id);
        ASSERT_NE (definition, nullptr) << kind.id;
        EXPECT_EQ (definition->XgetName(), kind.name) << kind.id;
        EXPECT_EQ (definition->XgetDescription(), kind.description) << kind.id;
        // These kinds are all in the hidden category; the link kinds below are not tested for one.
        EXPECT_EQ (definition->XgetCategory1(), "HIDDEN") << kind.id;
    }

    // 21 ids without a gap. A kind missing in the middle of the range would not show in the table
    // above.
    for (juce::uint32 id = 280000; id <= 280020; ++id)
        EXPECT_NE (io.get<XIODefinition> (id), nullptr) << id;

    const Kind linkKinds[] = {
        { 90000,  "XLink",                            "Link" },
        { 290000, "XLocalAudioLink",                  "Audio Link" },
        { 290002, "XSystemNetworkAudioLink",          "Dante Link" },
        { 290013, "XSystemDanteConnectionDetailLink", "Dante Detail Link" },
        { 290016, "XCtlByteStreamLink",               "Controller Byte Stream Link" },
        { 290017, "XSystemUSBLink",                   "USB Link" },
    };

    for (auto& kind : linkKinds)
    {
        auto* definition = links.get<XLinkDefinition> (kind.id);
        ASSERT_NE (definition, nullptr) << kind.id;
        EXPECT_EQ (definition->XgetName(), kind.name) << kind.id;
        EXPECT_EQ (definition->XgetDescription(), kind.description) << kind.id;
    }

    // The id right after the last link kind in the table must be free, so the range is closed at
    // its upper end.
    EXPECT_EQ (links.get<XLinkDefinition> (290018), nullptr);
}

TEST (XLibraryFiles, AudioWeaverModulesNameTheirParametersByHandle)
{
    XLoadedFile file ("KavrelAWDSPComponentConf.xml", make<XAWDSPDefinitionLibrary>());
    ASSERT_TRUE (file.loaded);

    // handles lists the parameters in the order of the document, and channelParameter is empty for
    // a module that names none. AW_TONE is such a case: it has two parameters, but neither is its
    // channel parameter.
    struct Row { juce::uint32 id; const char* name; const char* description; const char* channelParameter;
                 std::vector<const char*> handles; };

    const Row rows[] = {
        { 2057, "AW_TONE",   "Tone",   "",         { "freq", "amp" } },
        { 2068, "AW_SCALER", "Scaler", "trimGain", { "trimGain" } },
        { 2155, "AW_METER",  "Meter",  "value",    { "value" } },
    };

    for (auto& row : rows)
    {
        auto* module = file.get<XAWDSPModuleDefinition> (row.id);
        ASSERT_NE (module, nullptr) << row.id;
        EXPECT_EQ (module->XgetName(), row.name);
        EXPECT_EQ (module->XgetDescription(), row.description);
        EXPECT_EQ (module->XgetChannelParameter(), row.channelParameter);
        // An ASSERT, so the loop below cannot ask for a parameter past the last one, and a surplus
        // parameter is noticed too.
        ASSERT_EQ (module->XgetNumParameters(), (int) row.handles.size()) << row.name;

        for (size_t i = 0; i < row.handles.size(); ++i)
        {
            auto* parameter = module->XgetParameter ((int) i);
            ASSERT_NE (parameter, nullptr) << row.name << " / " << i;
            // The index gives the parameters in document order, so swapping freq and amp in the
            // document would fail here.
            EXPECT_EQ (parameter->XgetHandle(), row.handles[i]);
            // The lookup by handle must return the object that the index returned. Two parameters
            // with one handle would make it answer the same one for both.
            EXPECT_EQ (module->XgetParameterByHandle (row.handles[i]), parameter);
        }

        // The channel parameter is one of the module's own handles.
        if (juce::String (row.channelParameter).isNotEmpty())
        {
            EXPECT_NE (module->XgetParameterByHandle (row.channelParameter), nullptr) << row.name;
        }
    }

    auto* trim = file.get<XAWDSPModuleDefinition> (2068)->XgetParameterByHandle ("trimGain");
    // The trim gain is the scaler's channel parameter, and its duplicate policy has to say so too;
    // the two settings are separate in the document.
    EXPECT_EQ (trim->XgetDuplicatePolicy(), XParameterDefinition::XDUP_CHANNEL);
    // The raw value is in tenths: -65 is shown as -6.5, with the sign and one decimal kept.
    EXPECT_EQ (trim->XconvertRawValueToDisplayString (-65), "-6.5");
}

TEST (XLibraryFiles, DSPModulesDescribeTheirIOGroups)
{
    XLoadedFile file ("KavrelDSPComponentConf.xml", make<XDSPDefinitionLibrary>());
    ASSERT_TRUE (file.loaded);

    // One kind of connection point on a module: the type number and the side it lies on.
    struct Point { int type, direction; };
    // points must name each kind of point the module has, as their number is compared too. source
    // and output are independent: feedback module 64000 is both, and card 65505 is neither. limit
    // 0 means that the module may be used without limit.
    struct Row { juce::uint32 id; std::vector<Point> points; std::vector<int> channelCounts; bool source, output; int limit; };

    // Module 116 shows how to read a row: it takes type 14 in and gives type 0 out, in even
    // channel counts from 2 to 16, and it counts as a source. Module 117 is its mirror image, with
    // the types swapped and the output flag set instead.
    const Row rows[] = {
        // IO modules of both processor families
        { 3,     { { 0, LibraryFilesC_out } },                C_evenTo16, true,  false, 0 },
        { 4,     { { 0, LibraryFilesC_in } },                 C_evenTo16, false, true,  0 },
        { 63,    { { 0, LibraryFilesC_out } },                C_network,  true,  false, 1 },
        { 64,    { { 0, LibraryFilesC_in } },                 C_network,  false, true,  1 },
        { 73,    { { 1, LibraryFilesC_out } },                C_oneTo16,  true,  false, 0 },
        { 116,   { { 14, LibraryFilesC_in }, { 0, LibraryFilesC_out } },  C_evenTo16, true,  false, 0 },
        { 117,   { { 0, LibraryFilesC_in }, { 14, LibraryFilesC_out } },  C_evenTo16, false, true,  0 },
        { 118,   { { 15, LibraryFilesC_in }, { 1, LibraryFilesC_out } },  C_oneTo16,  true,  false, 0 },
        { 121,   { { 1, LibraryFilesC_in } },                 C_network,  false, true,  0 },
        { 122,   { { 16, LibraryFilesC_in }, { 6, LibraryFilesC_out } },  C_oneTo16,  true,  false, 0 },
        { 123,   { { 6, LibraryFilesC_in }, { 16, LibraryFilesC_out } },  C_oneTo16,  false, true,  0 },
        // feedback
        { 64000, { { 0, LibraryFilesC_in }, { 0, LibraryFilesC_out } },   C_oneTo16,  true,  true,  1 },
        // cards: input cards have output points and are sources
        { 65505, { { 15, LibraryFilesC_in } },                { 1, 2, 3, 4 }, false, false, 0 },
        { 65509, { { 16, LibraryFilesC_out } },               C_network,  true,  false, 0 },
        { 65511, { { 15, LibraryFilesC_out } },               C_network,  true,  false, 0 },
        { 65512, { { 14, LibraryFilesC_in } },                { 2 },      false, false, 0 },
        { 65520, { { 15, LibraryFilesC_in } },                C_network,  false, false, 0 },
        { 65521, { { 16, LibraryFilesC_out } },               { 4, 8, 16 }, true, false, 0 },
        { 65523, { { 15, LibraryFilesC_out } },               { 4, 8, 16 }, true, false, 0 },
        { 65527, { { 14, LibraryFilesC_out } },               { 2, 4, 8 }, true,  false, 0 },
    };

    for (auto& row : rows)
    {
        auto* module = file.get<XDSPModuleDefinition> (row.id);
        // The ASSERT also protects the lookups after this loop, which use modules 63, 3 and 64000
        // without a check of their own.
        ASSERT_NE (module, nullptr) << row.id;

        // Processor protocols carry the module name in at most 8 bytes.
        EXPECT_LE (module->XgetName().getNumBytesAsUTF8(), 8u) << row.id;
        // The size of the map rules out point kinds that the row does not list, and the loop below
        // requires one point of each kind that it does. Either check alone would let a wrong
        // module through.
        EXPECT_EQ (module->XgetIOCountMap().size(), (int) row.points.size()) << row.id;

        for (auto& point : row.points)
            EXPECT_EQ (module->XgetIOCount (1, point.type, point.direction), 1)
                << row.id << " T" << point.type << " D" << point.direction;

        // The channel choices are read from the input groups whichever way the points run. Module
        // 3 has just an output point, and its choices from 2 to 16 are still found here.
        EXPECT_EQ (sizes (module->XgetInputGroupSizes()), row.channelCounts) << row.id;
        EXPECT_EQ (module->XisSignalSource(), row.source) << row.id;
        EXPECT_EQ (module->XisSignalOutput(), row.output) << row.id;
        // Whether a module is limited and how often it may occur must agree: a limit of 1 makes it
        // a limited object, a limit of 0 does not.
        EXPECT_EQ (module->XisLimitedObject(), row.limit != 0) << row.id;
        EXPECT_EQ (module->XgetTotalLimit(), row.limit) << row.id;
    }

    // Modules 63 and 3 differ in this flag, although both are sources with a single output point
    // of type 0.
    EXPECT_TRUE (file.get<XDSPModuleDefinition> (63)->XisNetworkIO());
    EXPECT_FALSE (file.get<XDSPModuleDefinition> (3)->XisNetworkIO());
    EXPECT_EQ (file.get<XDSPModuleDefinition> (64000)->XgetCategory1(), "CONFERENCING");

    // The sources are exactly the input modules, the input cards, the generators and
    // the modules that make logic or control values of their own.
    const std::set<juce::uint32> sources { 3, 63, 73, 116, 118, 122, 64000,
                                           65507, 65509, 65511, 65513, 65515, 65521, 65523, 65525, 65527,
                                           32, 33, 34, 39, 107, 96, 526, 112, 137 };
    std::set<juce::uint32> found;

    for (auto id : file.library->XgetDefinitionIDList())
        if (file.get<XDSPModuleDefinition> ((juce::uint32) id)->XisSignalSource())
            found.insert ((juce::uint32) id);

    // Comparing whole sets catches both errors, a source that lost its mark and a module that
    // gained one, and the failure message shows the two sets.
    EXPECT_EQ (found, sources);
}

TEST (XLibraryFiles, ControlKindsSitInTheirThreeLibraries)
{
    XLoadedFile controls ("KavrelControlComponentConf.xml", make<XControlDefinitionLibrary>());
    XLoadedFile thirdParty ("Kavrel3rdPartyControlComponentConf.xml", make<XControlDefinitionLibrary>());
    XLoadedFile generic ("KavrelGenericControlComponentConf.xml", make<XControlDefinitionLibrary>());
    ASSERT_TRUE (controls.loaded && thirdParty.loaded && generic.loaded);

    // Holds a reference to the loaded file, so one table can span three libraries; the files are
    // locals of the test and outlive it.
    struct Kind { const XLoadedFile& file; juce::uint32 id; const char* name; const char* description; };

    const Kind kinds[] = {
        { controls,   112000, "Dial",                "Dial" },
        { controls,   112003, "VerticalMeter",       "Vertical Meter" },
        { controls,   112006, "Led",                 "Signal LED" },
        { controls,   112008, "HorizontalPeakMeter", "Horizontal Peak Hold Meter" },
        { controls,   112012, "PresetButton",        "Preset Button" },
        { controls,   112015, "PresetUpdateButton",  "Update Preset Button" },
        { controls,   112021, "CompactDial",         "Compact Dial" },
        { controls,   113001, "MiniDial",            "Wall Panel Control Dial" },
        { controls,   113002, "VerticalTargetMeter", "Vertical Target Meter" },
        { controls,   113003, "DravoControl",        "Dravo Panel Control" },
        { controls,   113005, "CANDial",             "CAN Panel Control Dial" },
        { thirdParty, 115000, "3rdPartyButton",      "3rd Party Control Button" },
        { thirdParty, 115002, "3rdPartyMeter",       "3rd Party Control Meter" },
        { generic,    116002, "GenericMeter",        "Generic Control Meter" },
        { generic,    116004, "GenericTextBox",      "Generic Control TextBox" },
        { generic,    116005, "CTLTextBox",          "CTL TextBox" },
        { generic,    116006, "CTLTextEditor",       "CTL TextEditor" },
    };

    for (auto& kind : kinds)
    {
        // A definition that exists but was built as another type also comes back null and stops
        // the test here.
        auto* control = kind.file.get<XControlDefinition> (kind.id);
        ASSERT_NE (control, nullptr) << kind.id;
        EXPECT_EQ (control->XgetName(), kind.name) << kind.id;
        EXPECT_EQ (control->XgetDescription(), kind.description) << kind.id;
        EXPECT_FALSE (control->XisPelmorOnly()) << kind.id;
    }

    // Each kind lives in one library only.
    EXPECT_EQ (controls.library->XgetDefinition (115000u), nullptr);
    EXPECT_EQ (controls.library->XgetDefinition (116000u), nullptr);
    EXPECT_EQ (generic.library->XgetDefinition (112000u), nullptr);

    // Goes through the whole library, so a control added to this document without the category
    // fails even if it is not in the table.
    for (auto id : thirdParty.library->XgetDefinitionIDList())
        EXPECT_EQ (thirdParty.library->XgetDefinition (id)->XgetCategory1(), "3RD_PARTY_CONTROL") << (int) id;
}

TEST (XLibraryFiles, EditorContainerPanelAndSystemKinds)
{
    XLoadedFile editors ("KavrelEditorConf.xml", make<XEditorDefinitionLibrary>());
    XLoadedFile containers ("KavrelContainerConf.xml", make<XContainerDefinitionLibrary>());
    XLoadedFile panels ("KavrelMiniPanelConf.xml", make<XMiniPanelDefinitionLibrary>());
    XLoadedFile controls ("KavrelControlComponentConf.xml", make<XControlDefinitionLibrary>());
    XLoadedFile system ("KavrelSystemComponentConf.xml", make<XSystemComponentDefinitionLibrary>());
    // One ASSERT for five files: if it fails, the log of the load has to tell which of them it
    // was.
    ASSERT_TRUE (editors.loaded && containers.loaded && panels.loaded && controls.loaded && system.loaded);

    // Carries the category where the other tables carry a description, since that is what sets
    // hidden kinds apart from the ones in the drawing, image and generic groups.
    struct Kind { const XLoadedFile& file; juce::uint32 id; const char* name; const char* category; };

    const Kind kinds[] = {
        { editors,    220000, "XProjectEditor",                "HIDDEN" },
        { editors,    220001, "XSchematicEditor",              "HIDDEN" },
        { editors,    220017, "XControlSchematicEditor",       "HIDDEN" },
        { editors,    220021, "XLuaDriverEditor",              "HIDDEN" },
        { containers, 130001, "XProjectContainer",             "HIDDEN" },
        { containers, 130005, "XSchematicContainer",           "HIDDEN" },
        { containers, 130022, "XControlSchematicContainer",    "HIDDEN" },
        { containers, 78101,  "XProjectPreset",                "HIDDEN" },
        { controls,   112100, "Label",                         "DRAWING_ELEMENTS" },
        { controls,   112101, "Image",                         "IMAGE_ELEMENTS" },
        { controls,   113000, "MiniButton",                    "HIDDEN" },
        { system,     70001,  "SPEAKER",                       "GENERIC" },
        { system,     70010,  "DrawingLabel",                  "DRAWING_ELEMENTS" },
        // Design files reach these two through their DEF_NAME, so the names are fixed.
        { system,     70019,  "SYSTEM_DANTE_IO_TRANSMITTER",   "GENERIC" },
        { system,     70020,  "SYSTEM_DANTE_IO_RECEIVER",      "GENERIC" },
        { system,     78000,  "ETH_SWITCH",                    "GENERIC" },
    };

    for (auto& kind : kinds)
    {
        // Uses the common base type, because the rows mix editors, containers, controls and system
        // components.
        auto* definition = kind.file.library->XgetDefinition (kind.id);
        ASSERT_NE (definition, nullptr) << kind.id;
        EXPECT_EQ (definition->XgetName(), kind.name) << kind.id;
        EXPECT_EQ (definition->XgetCategory1(), kind.category) << kind.id;
    }

    // The factory builds no editor for 220016, so the library holds none either.
    EXPECT_EQ (editors.library->XgetDefinition (220016u), nullptr);

    // Six ids for a document of six panels, so the whole library is covered. A width or height of
    // 0 would leave a panel with no area to draw in.
    for (juce::uint32 id = 210000; id <= 210005; ++id)
    {
        auto* panel = panels.get<XMiniPanelDefinition> (id);
        ASSERT_NE (panel, nullptr) << id;
        EXPECT_GT (panel->XgetWidth(), 0) << id;
        EXPECT_GT (panel->XgetHeight(), 0) << id;
    }

    // The project data component exists once per project.
    auto* projectData = system.get<XSystemComponentDefinition> (70012);
    ASSERT_NE (projectData, nullptr);
    // A limited object with a total limit of 1 is what keeps a second one out, so the two settings
    // are checked together.
    EXPECT_TRUE (projectData->XisLimitedObject());
    EXPECT_EQ (projectData->XgetTotalLimit(), 1);

    auto* speaker = system.get<XSystemComponentDefinition> (70001);
    // The first speaker entry must have exactly one input of type 4, and the label at index 0 is
    // the text for that input.
    EXPECT_EQ (speaker->XgetIOCount (0, 4, LibraryFilesC_in), 1);
    EXPECT_EQ (speaker->XgetIOLabel (0, 4, LibraryFilesC_in, 0), "In");

    // The system view draws a component's picture from the store; a name the
    // store lacks would leave the block bare without a word.
    EXPECT_EQ (speaker->XgetImage(), "Speaker_Symbol_png");
    // An empty image name is allowed and means that the component has no picture, which is why the
    // loop below skips such entries.
    EXPECT_EQ (projectData->XgetImage(), "");

    for (auto id : system.library->XgetDefinitionIDList())
    {
        auto* component = system.get<XSystemComponentDefinition> (id);
        ASSERT_NE (component, nullptr);

        if (component->XgetImage().isNotEmpty())
        {
            int size = 0;
            // Just the presence of the picture is tested here. The next test also decodes the
            // pictures that the documents name through IMAGE.
            EXPECT_NE (BinaryData::getNamedResource (component->XgetImage().toRawUTF8(), size), nullptr)
                << component->XgetName();
        }
    }
}

TEST (XLibraryFiles, EveryResourceALibraryNamesIsInTheStore)
{
    // CHILD names a device's default design, panel or control page and IMAGE a
    // palette picture, either as a resource name or as the file name it is
    // made from. DRAG_CUR names a cursor file no part of the program loads:
    // drags show the toolkit's own image.
    const char* const resourceAttributes[] = { "CHILD", "IMAGE" };
    // Sets, so a resource named by many entries is listed once. names collects whatever was asked
    // for, and missing holds a readable line for each failure, built from file, attribute and
    // value.
    std::set<juce::String> names, missing;
    int files = 0;

    // false keeps the search to the libraries folder itself, so the designs and pictures in other
    // folders are not walked.
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File (KAVREL_RESOURCE_DIR).getChildFile ("libraries"),
                                                           false, "*.xml"))
    {
        auto root = juce::parseXML (entry.getFile());
        // A document that does not parse ends the test, since its names could not be checked and
        // the result would look complete.
        ASSERT_NE (root, nullptr) << entry.getFile().getFileName();
        ++files;

        // Visits an element first and then its children, to any depth. It is a std::function
        // because the body calls itself by name, and it captures by reference, so it is valid only
        // within this round of the loop, while entry and the function itself exist.
        std::function<void (const juce::XmlElement&)> walk = [&] (const juce::XmlElement& element)
        {
            for (auto* attribute : resourceAttributes)
            {
                const auto value = element.getStringAttribute (attribute);

                // An absent attribute reads as an empty text, so most elements simply pass through
                // here.
                if (value.isEmpty())
                    continue;

                // Both spellings lead to one name: a file name is converted, and a value that is a
                // resource name already must come out unchanged, or its lookup would fail.
                const auto name = XUtility::XconvertFileNameToResourceName (value);
                int size = 0;
                names.insert (name);

                // A resource of length 0 counts as missing, because there would be nothing to show
                // or load. The original value goes into the message and not the converted name, so
                // it can be searched for in the document.
                if (BinaryData::getNamedResource (name.toRawUTF8(), size) == nullptr || size == 0)
                    missing.insert (entry.getFile().getFileName() + " " + attribute + "=\"" + value + "\"");
                else if (juce::String (attribute) == "IMAGE")
                    EXPECT_TRUE (juce::ImageFileFormat::loadFrom (BinaryData::getNamedResource (name.toRawUTF8(), size),
                                                                  (size_t) size).isValid()) << value;
            }

            for (auto* child : element.getChildIterator())
                walk (*child);
        };

        walk (*root);
    }

    // The 18 documents of the first test and the control-logic one. A new document has to be
    // counted here as well.
    EXPECT_EQ (files, 19);
    // Guards against an empty success: if the attributes were renamed, the walk would find no
    // names and nothing would be missing. The bound is well below a full list, so single entries
    // may come and go.
    EXPECT_GT (names.size(), 200u);

    juce::StringArray lines;

    for (const auto& m : missing)
        lines.add (m);

    // The check comes after the walk through all the documents, so one run reports each missing
    // name and not just the first.
    EXPECT_TRUE (missing.empty()) << missing.size() << " names are not in the store:\n" << lines.joinIntoString ("\n");

    // The processor templates of the main line's two processor boards.
    for (auto* name : { "Pelmor_Brask1_Schematic_xml", "Ostrevin_0808_Schematic_xml" })
        EXPECT_EQ (names.count (name), 1u) << name;
}
