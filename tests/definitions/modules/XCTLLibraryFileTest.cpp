/*
 * Pins the contents of the shipped control-logic library: its block catalogue, connection points,
 * parameter ranges, choice texts and Lua template. Each test builds its own XLoadedLibrary, which
 * loads the XML file during construction, and asserts that the load succeeded before it looks
 * anything up. Definitions are then fetched by ID and compared with tables of expected values.
 * Totals and table sizes are checked too, so adding or removing a block means updating the tables
 * here along with the library file.
 */
#include <definitions/modules/XDSPModuleDefinition.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

// The shipped control-logic block library, read from the source tree exactly as
// the definition libraries read it at start-up.

namespace
{
    // These are the type numbers in the point lookups. The logic input of group 1, for example, is
    // asked for as group 1, type 17 and direction XIO_IN.
    constexpr int C_logic = 17;
    constexpr int C_numeric = 18;
    constexpr int C_byteStream = 19;
    constexpr int CtlLibraryFileC_in = XConnectivityObjectDefinition::XIO_IN;
    constexpr int CtlLibraryFileC_out = XConnectivityObjectDefinition::XIO_OUT;

    // KAVREL_RESOURCE_DIR is a macro that has to be defined when this is compiled; the file is
    // then expected in its "libraries" folder.
    juce::File ctlLibraryFileLibraryFile()
    {
        return juce::File (KAVREL_RESOURCE_DIR).getChildFile ("libraries").getChildFile ("KavrelCTLComponentConf.xml");
    }

    /** Loads the file once per test, capturing the log of the load. */
    struct XLoadedLibrary
    {
        // The order of these three members matters. Members are initialised in the order of
        // declaration, so the log is already capturing and the library exists when the initialiser
        // of loaded runs the load. Moving loaded up would use a library that is not yet
        // constructed.
        XLogCapture log;
        XCTLDefinitionLibrary library;
        bool loaded = library.XloadLibraryFile (ctlLibraryFileLibraryFile());

        XDSPModuleDefinition* module (juce::uint32 id) const
        {
            // The cast gives null when the library returns null and also when the definition is of
            // another class, so one null check covers both. The pointer is for use while this
            // object is in scope; callers must not delete it.
            return dynamic_cast<XDSPModuleDefinition*> (library.XgetDefinition (id));
        }
    };

    // Turns the JUCE array into a standard vector, which can be compared directly with the
    // expected lists and is printed element by element on failure.
    std::vector<int> ctlLibraryFileToVector (const juce::Array<int>& values)   { return { values.begin(), values.end() }; }
}

TEST (XCTLLibraryFile, LoadsEveryDefinitionAndParameterWithoutComplaint)
{
    XLoadedLibrary file;
    ASSERT_TRUE (file.loaded);

    // A load can return true and still have logged trouble, so the text of the log is searched as
    // well and printed if the check fails.
    EXPECT_FALSE (file.log.contains ("ERROR")) << file.log.text();
    EXPECT_EQ (file.library.XgetNumDefinitions(), 60);

    int parameters = 0;
    // Both tallies start empty, and operator[] creates a count of 0 the first time a type turns
    // up. An unexpected type therefore adds a key and makes the map comparison at the end fail.
    std::map<int, int> byModuleType, byValueType;
    std::set<juce::String> names;

    for (auto id : file.library.XgetDefinitionIDList())
    {
        auto* module = file.module (id);
        ASSERT_NE (module, nullptr) << id;

        // Block codes are eight characters, unique, and reach the definition by name.
        EXPECT_EQ (module->XgetName().length(), 8) << id;
        // The second part of the insert result is false when the name is already in the set, which
        // is how a repeated block code shows up.
        EXPECT_TRUE (names.insert (module->XgetName()).second) << module->XgetName();
        EXPECT_EQ (file.library.XgetDefinition (module->XgetName()), module) << module->XgetName();

        EXPECT_EQ (module->XgetImage(), "comp_kavrel.png") << id;
        EXPECT_EQ (module->XgetDragCursor(), "cursor_dsp.cur") << id;
        EXPECT_EQ (module->XgetDragType(), "KavrelDSPTreeItem") << id;
        // The hidden flag is separate from the category: several blocks have the category HIDDEN,
        // but 850000 alone has the flag set.
        EXPECT_EQ (module->XisHidden(), id == 850000u) << id;

        for (auto parameterID : module->XgetParameterIDs())
        {
            auto* parameter = module->XgetParameter (parameterID);
            ASSERT_NE (parameter, nullptr);
            ++parameters;
            ++byModuleType[parameter->XgetModuleType()];
            ++byValueType[(int) parameter->XgetValueType()];

            // The parameters of 850000 are counted in the totals above but are not held to the
            // rule that every other parameter here is marked as having no preset.
            if (id != 850000u)
            {
                EXPECT_TRUE (parameter->XisNoPreset()) << id << " / " << (int) parameterID;
            }
        }
    }

    EXPECT_EQ (parameters, 197);
    // Both tallies must add up to the 197 parameters: 70 + 4 + 123 by module type, and 26 + 52 +
    // 69 + 5 + 45 by value type. A new parameter changes the total and one count in each map.
    EXPECT_EQ (byModuleType, (std::map<int, int> { { 0, 70 }, { 5, 4 }, { 9, 123 } }));
    EXPECT_EQ (byValueType, (std::map<int, int> { { 0, 26 }, { 1, 52 }, { 2, 69 }, { 3, 5 }, { 4, 45 } }));
}

TEST (XCTLLibraryFile, HoldsTheCatalogueOfBlockKinds)
{
    XLoadedLibrary file;
    ASSERT_TRUE (file.loaded);

    // The category column is compared with the first category only; the second one is not checked.
    struct Kind { juce::uint32 id; const char* name; const char* category; };
    const Kind kinds[] = {
        { 800000, "LIN____C", "HIDDEN" },          { 800001, "NIN____C", "HIDDEN" },          { 800006, "BIN____C", "HIDDEN" },
        { 800002, "BTCPIN_C", "CTL_NETWORKIO" },   { 800003, "BUDPIN_C", "CTL_NETWORKIO" },   { 800007, "BUDPIO_C", "CTL_NETWORKIO" },
        { 800004, "BTCPOUTC", "CTL_NETWORKIO" },   { 800005, "BUDPOUTC", "CTL_NETWORKIO" },
        { 800100, "AND____C", "CTL_LOGICS" },      { 800101, "OR_____C", "CTL_LOGICS" },      { 800102, "NOT____C", "CTL_LOGICS" },
        { 800103, "XOR____C", "CTL_LOGICS" },      { 800104, "LDELAY_C", "CTL_LOGICS" },      { 800105, "LTIMER_C", "CTL_LOGICS" },
        { 800106, "LTRIG__C", "CTL_LOGICS" },      { 800107, "LFLICK_C", "CTL_LOGICS" },      { 800108, "LFLIPF_C", "CTL_LOGICS" },
        { 800300, "NCONST_C", "CTL_NUMERICS" },    { 800301, "NRCONV_C", "CTL_NUMERICS" },    { 800304, "NADD___C", "CTL_NUMERICS" },
        { 800305, "NSUB___C", "CTL_NUMERICS" },    { 800306, "NMULT__C", "CTL_NUMERICS" },    { 800307, "NDIV___C", "CTL_NUMERICS" },
        { 800309, "NINC___C", "CTL_NUMERICS" },    { 800302, "NIF____C", "CTL_NUMERICS" },    { 800303, "NDELAY_C", "CTL_NUMERICS" },
        { 800311, "NBUFFERC", "CTL_NUMERICS" },    { 800312, "NINSEL_C", "CTL_NUMERICS" },    { 800313, "NOUTSELC", "CTL_NUMERICS" },
        { 800314, "NQUEUE_C", "CTL_NUMERICS" },
        { 800400, "BCONST_C", "CTL_BINARYS" },     { 800401, "BEXTRA_C", "CTL_BINARYS" },     { 800402, "BCOMB__C", "CTL_BINARYS" },
        { 800403, "BIF____C", "CTL_BINARYS" },     { 800408, "BEXVAR_C", "CTL_BINARYS" },     { 800404, "BDELAY_C", "CTL_BINARYS" },
        { 800405, "BBUFFERC", "CTL_BINARYS" },     { 800406, "BINSEL_C", "CTL_BINARYS" },     { 800407, "BOUTSELC", "CTL_BINARYS" },
        { 800409, "BQUEUE_C", "CTL_BINARYS" },
        { 800501, "LTON___C", "CTL_CONVERTORS" },  { 800502, "LTOB___C", "CTL_CONVERTORS" },  { 800503, "NTOL___C", "CTL_CONVERTORS" },
        { 800504, "NTOB___C", "CTL_CONVERTORS" },  { 800505, "NTOBS__C", "CTL_CONVERTORS" },  { 800506, "BTOL___C", "CTL_CONVERTORS" },
        { 800507, "BTON___C", "CTL_CONVERTORS" },  { 800508, "BSTON__C", "CTL_CONVERTORS" },
        { 800600, "LFB____C", "CTL_FEEDBACK" },    { 800601, "NFB____C", "CTL_FEEDBACK" },    { 800602, "BFB____C", "CTL_FEEDBACK" },
        { 800603, "LSTORE_C", "CTL_FEEDBACK" },    { 800604, "NSTORE_C", "CTL_FEEDBACK" },    { 800605, "BSTORE_C", "CTL_FEEDBACK" },
        { 800700, "UIBTN__C", "CTL_UI" },          { 800701, "UISLID_C", "CTL_UI" },          { 800702, "UIMBTN_C", "CTL_UI" },
        { 800703, "UIRBTN_C", "CTL_UI" },
        { 800800, "ULUA___C", "CTL_SCRIPT" },
        { 850000, "PELMNLG0", "HIDDEN" },
    };

    // The table holds each ID once and every row is looked up below. With equal counts this shows
    // that the library has no block missing from the table, which the loop alone would not notice.
    ASSERT_EQ ((int) std::size (kinds), file.library.XgetNumDefinitions());

    // Source and output are independent properties. The feedback blocks 800600 to 800602 are in
    // both sets, while the constants 800300 and 800400 are sources only.
    const std::set<juce::uint32> sources { 800003, 800300, 800400, 800600, 800601, 800602 };
    const std::set<juce::uint32> outputs { 800005, 800600, 800601, 800602 };

    for (auto& kind : kinds)
    {
        auto* module = file.module (kind.id);
        ASSERT_NE (module, nullptr) << kind.id;
        EXPECT_EQ (module->XgetName(), kind.name) << kind.id;
        EXPECT_EQ (module->XgetCategory1(), kind.category) << kind.id;
        // Membership in the set is the expected flag, so blocks that are not listed are checked as
        // well: they must report false.
        EXPECT_EQ (module->XisSignalSource(), sources.count (kind.id) == 1) << kind.name;
        EXPECT_EQ (module->XisSignalOutput(), outputs.count (kind.id) == 1) << kind.name;
    }
}

TEST (XCTLLibraryFile, BlocksCarryTheirDescriptionsAndPoints)
{
    XLoadedLibrary file;
    ASSERT_TRUE (file.loaded);

    // One point entry is a combination of group, type and direction. The count says how many
    // points share it, and the labels follow in point order, with an empty string where no label
    // is expected.
    struct Point { int group, type, direction, count; std::vector<const char*> labels; };
    struct Row
    {
        juce::uint32 id;
        const char* description;
        int displayOrder;
        std::vector<Point> points;
        std::vector<int> inputGroupSizes;
        std::vector<int> outputGroupSizes;
        int numParameters;
    };

    // Many blocks offer every group size up to 64, so the lists are built once: oneTo64 has 64
    // entries, and twoTo64 has 63 because it leaves out 1.
    std::vector<int> twoTo64, oneTo64;
    for (int n = 1; n <= 64; ++n)
    {
        oneTo64.push_back (n);
        if (n >= 2)
            twoTo64.push_back (n);
    }

    // Take 800100 as an example: one logic input in group 1, one logic output in group 2, input
    // group sizes 2 to 64, the single output group size 1, and two parameters. An empty size list
    // is an expectation too: the module must report no sizes at all. The Lua block and 850000 have
    // no points in the table, so their point maps must be empty.
    const Row rows[] = {
        { 800000, "Logic Input/Output", 100,
          { { 1, C_logic, CtlLibraryFileC_in, 1, { "Control" } }, { 1, C_logic, CtlLibraryFileC_out, 1, { "Read" } } }, { 1 }, {}, 1 },
        { 800001, "Numeric Input/Output", 101,
          { { 1, C_numeric, CtlLibraryFileC_in, 1, { "Control" } }, { 1, C_numeric, CtlLibraryFileC_out, 1, { "Read" } } }, { 1 }, {}, 1 },
        { 800100, "Logic AND", 1000,
          { { 1, C_logic, CtlLibraryFileC_in, 1, { "" } }, { 2, C_logic, CtlLibraryFileC_out, 1, { "" } } }, twoTo64, { 1 }, 2 },
        { 800102, "Logic NOT", 1002,
          { { 1, C_logic, CtlLibraryFileC_in, 1, { "" } }, { 1, C_logic, CtlLibraryFileC_out, 1, { "" } } }, oneTo64, {}, 2 },
        { 800004, "TCP Client Connection (Input/Output)", 105,
          { { 0, C_byteStream, CtlLibraryFileC_in, 1, { "Tx" } }, { 0, C_byteStream, CtlLibraryFileC_out, 1, { "Rx" } },
            { 1, C_logic, CtlLibraryFileC_out, 2, { "Connecting", "Connected" } } }, { 1 }, {}, 7 },
        { 800108, "Logic SR-FlipFlop (Persistent)", 1008,
          { { 1, C_logic, CtlLibraryFileC_in, 3, { "Set", "Reset", "Trigger" } }, { 1, C_logic, CtlLibraryFileC_out, 1, { "" } } }, { 1 }, {}, 4 },
        { 800307, "Numeric Value Division", 1307,
          { { 0, C_numeric, CtlLibraryFileC_in, 1, { "Dividend" } }, { 1, C_numeric, CtlLibraryFileC_in, 1, { "Divisor" } },
            { 0, C_numeric, CtlLibraryFileC_out, 2, { "Result", "Remainder" } } }, oneTo64, {}, 4 },
        { 800403, "Binary Data If Statement", 1404,
          { { 0, C_byteStream, CtlLibraryFileC_in, 1, { "In Data" } }, { 0, C_numeric, CtlLibraryFileC_out, 1, { "Condition #" } },
            { 1, C_logic, CtlLibraryFileC_out, 1, { "" } } }, oneTo64, {}, 4 },
        { 800407, "Binary Data Output Selector", 1409,
          { { 0, C_numeric, CtlLibraryFileC_in, 1, { "Select Output" } }, { 0, C_byteStream, CtlLibraryFileC_in, 1, { "Input" } },
            { 1, C_byteStream, CtlLibraryFileC_out, 1, { "" } } }, oneTo64, {}, 3 },
        { 800505, "Numeric Value to Binary String Convertor", 1508,
          { { 1, C_numeric, CtlLibraryFileC_in, 1, { "" } }, { 1, C_byteStream, CtlLibraryFileC_out, 1, { "" } } }, oneTo64, {}, 5 },
        { 800602, "Binary Data Feedback", 1604,
          { { 1, C_byteStream, CtlLibraryFileC_in, 1, { "" } }, { 1, C_byteStream, CtlLibraryFileC_out, 1, { "" } } }, oneTo64, {}, 2 },
        { 800701, "Slider", 1704,
          { { 1, C_numeric, CtlLibraryFileC_in, 1, { "" } }, { 1, C_numeric, CtlLibraryFileC_out, 1, { "" } } }, { 1 }, {}, 6 },
        { 800800, "Lua Script", 1800, {}, {}, {}, 3 },
        { 850000, "Pelmor Device Hardware Component", 0, {}, {}, {}, 4 },
    };

    for (auto& row : rows)
    {
        auto* module = file.module (row.id);
        ASSERT_NE (module, nullptr) << row.id;
        EXPECT_EQ (module->XgetDescription(), row.description) << row.id;
        EXPECT_EQ (module->XgetDisplayOrder(), row.displayOrder) << row.id;
        EXPECT_EQ (module->XgetNumParameters(), row.numParameters) << row.id;

        // Only the listed dimensions have points.
        EXPECT_EQ (module->XgetIOCountMap().size(), (int) row.points.size()) << row.id;

        // For 800004 this makes three passes. The last one asks for group 1, type 17, output, and
        // expects 2 points: label 0 is "Connecting" and label 1 is "Connected".
        for (auto& point : row.points)
        {
            EXPECT_EQ (module->XgetIOCount (point.group, point.type, point.direction), point.count)
                << row.id << " G" << point.group << " T" << point.type << " D" << point.direction;

            for (int n = 0; n < (int) point.labels.size(); ++n)
                EXPECT_EQ (module->XgetIOLabel (point.group, point.type, point.direction, n), point.labels[(size_t) n])
                    << row.id << " point " << n;
        }

        // Vectors compare element by element, so the sizes must also come in the listed order,
        // smallest first.
        EXPECT_EQ (ctlLibraryFileToVector (module->XgetInputGroupSizes()), row.inputGroupSizes) << row.id;
        EXPECT_EQ (ctlLibraryFileToVector (module->XgetOutputGroupSizes()), row.outputGroupSizes) << row.id;
    }
}

TEST (XCTLLibraryFile, ParametersCarryTheirRangesDefaultsAndTexts)
{
    XLoadedLibrary file;
    ASSERT_TRUE (file.loaded);

    using Policy = XParameterDefinition::XDuplicatePolicy;

    // The range columns are ints for every value type, including the double and text rows. A
    // juce::var holds the default, so that one column can carry a bool, an int, a double or a
    // string.
    struct Row
    {
        juce::uint32 module;
        int id;
        const char* name;
        KavrelValueDataType valueType;
        int minimum, maximum, step;
        juce::var defaultValue;
        int moduleType;
        Policy policy;
        const char* unit;
        int precision;
    };

    // The defaults are expected as the file gives them and are not pulled into the range: the TCP
    // port has the minimum 1024 but the default 0. Parameter IDs need not start at 0 or be
    // contiguous, so the id column is a key and not a position.
    const Row rows[] = {
        { 800000, 0, "State",                  XVALUE_TYPE_BOOL,   0, 1, 1,        false, 9, XParameterDefinition::XDUP_MODULE,  "",  0 },
        { 800100, 0, "In State",               XVALUE_TYPE_BOOL,   0, 1, 1,        false, 9, XParameterDefinition::XDUP_CHANNEL, "",  0 },
        { 800100, 1, "Out State",              XVALUE_TYPE_BOOL,   0, 1, 1,        false, 9, XParameterDefinition::XDUP_MODULE,  "",  0 },
        { 800002, 2, "TCP Port",               XVALUE_TYPE_INT,    1024, 49151, 1, 0,     0, XParameterDefinition::XDUP_MODULE,  "",  0 },
        { 800004, 6, "Keep Connected",         XVALUE_TYPE_BOOL,   0, 1, 1,        true,  0, XParameterDefinition::XDUP_MODULE,  "",  0 },
        { 800104, 2, "On Time",                XVALUE_TYPE_INT,    200, 600000, 200, 200, 0, XParameterDefinition::XDUP_MODULE,  "s", 3 },
        { 800106, 2, "Pulse Width",            XVALUE_TYPE_INT,    200, 60000, 200, 200,  0, XParameterDefinition::XDUP_MODULE,  "s", 3 },
        { 800107, 2, "Filter Delay Time (s)",  XVALUE_TYPE_INT,    200, 30000, 200, 200,  0, XParameterDefinition::XDUP_MODULE,  "s", 3 },
        { 800108, 4, "State",                  XVALUE_TYPE_BOOL,   0, 1, 1,        false, 5, XParameterDefinition::XDUP_MODULE,  "",  0 },
        { 800309, 7, "Init Value",             XVALUE_TYPE_DOUBLE, 0, 1, 1,        0.0,   0, XParameterDefinition::XDUP_MODULE,  "",  0 },
        { 800401, 3, "To Byte",                XVALUE_TYPE_INT,    0, 1024, 1,     0,     0, XParameterDefinition::XDUP_CHANNEL, "",  0 },
        { 800408, 3, "Data Width",             XVALUE_TYPE_INT,    1, 100, 1,      1,     0, XParameterDefinition::XDUP_CHANNEL, "",  0 },
        { 800604, 2, "Stored Value",           XVALUE_TYPE_DOUBLE, 0, 1, 1,        0.0,   5, XParameterDefinition::XDUP_CHANNEL, "",  0 },
        { 800701, 4, "Current Value",          XVALUE_TYPE_INT,    0, 1000, 1,     0,     9, XParameterDefinition::XDUP_MODULE,  "%", 1 },
        { 800800, 2, "Debug Log",              XVALUE_TYPE_TEXT,   0, 1, 1,        "",    9, XParameterDefinition::XDUP_MODULE,  "",  0 },
        { 850000, 6, "Serial Output Binary",   XVALUE_TYPE_BINARY, 0, 1, 1,        juce::var(), 0, XParameterDefinition::XDUP_CHANNEL, "", 0 },
    };

    for (auto& row : rows)
    {
        auto* module = file.module (row.module);
        ASSERT_NE (module, nullptr) << row.module;
        auto* parameter = module->XgetParameter (row.id);
        // Stops the test at a missing parameter, because the checks that follow would dereference
        // the null pointer.
        ASSERT_NE (parameter, nullptr) << row.module << " / " << row.id;

        EXPECT_EQ (parameter->XgetName(), row.name) << row.module << " / " << row.id;
        EXPECT_EQ (parameter->XgetValueType(), row.valueType) << row.name;
        EXPECT_EQ (parameter->XgetMinimum(), row.minimum) << row.name;
        EXPECT_EQ (parameter->XgetMaximum(), row.maximum) << row.name;
        EXPECT_EQ (parameter->XgetStep(), row.step) << row.name;
        EXPECT_EQ (parameter->XgetModuleType(), row.moduleType) << row.name;
        EXPECT_EQ (parameter->XgetDuplicatePolicy(), row.policy) << row.name;
        EXPECT_EQ (parameter->XgetUnit(), row.unit) << row.name;
        EXPECT_EQ ((int) parameter->XgetPrecision(), row.precision) << row.name;

        // Binary defaults take a path of their own, so the empty var in the table row of 850000 is
        // only a filler and is never compared.
        if (row.valueType == XVALUE_TYPE_BINARY)
        {
            // getBinaryData returns null for a var that holds no binary block. The default must
            // therefore be a real block with no bytes in it, which is not the same as having no
            // default.
            auto* bytes = parameter->XgetDefaultValue().getBinaryData();
            ASSERT_NE (bytes, nullptr) << row.name;
            EXPECT_TRUE (bytes->isEmpty()) << row.name;
        }
        else
            EXPECT_TRUE (parameter->XgetDefaultValue() == row.defaultValue)
                << row.name << ": " << parameter->XgetDefaultValue().toString();
    }

    // LFLIPF has no parameter 3; its persistent state is parameter 4.
    EXPECT_EQ (file.module (800108)->XgetParameter (3), nullptr);
}

TEST (XCTLLibraryFile, ChoiceParametersShowTheirTexts)
{
    XLoadedLibrary file;
    ASSERT_TRUE (file.loaded);

    // The position of a text in the list is part of the expectation. For 800302 the text "Great
    // Than" must stand at index 2, so reordering the choices fails even if all the texts are still
    // present.
    struct Row { juce::uint32 module; int id; std::vector<juce::String> texts; };
    const Row rows[] = {
        { 800002, 4, { "10 sec", "1 min", "5 min", "Never" } },
        { 800302, 3, { "Equal", "Not Equal", "Great Than", "Great Than or Equal", "Less Than", "Less Than or Equal" } },
        { 800405, 3, { "Rising Edge Trigger", "Level Trigger" } },
        { 800507, 3, { "8bit Integer", "16bit Integer", "32 bitInteger", "32 bit float", "64bit double" } },
        { 800700, 4, { "Input Pass to Output", "Input update UI only" } },
    };

    for (auto& row : rows)
    {
        auto* parameter = file.module (row.module)->XgetParameter (row.id);
        ASSERT_NE (parameter, nullptr) << row.module << " / " << row.id;
        EXPECT_TRUE (parameter->XisMapString()) << row.module;
        const auto& texts = parameter->XgetValueTexts();
        // Comparing whole vectors checks the number of texts, their spelling and their order in
        // one step.
        EXPECT_EQ (std::vector<juce::String> (texts.begin(), texts.end()), row.texts) << row.module << " / " << row.id;
    }

    // One text per byte value; the markup characters come back as written.
    auto* terminator = file.module (800408)->XgetParameter (4);
    ASSERT_NE (terminator, nullptr);
    // The size is asserted first because the table below indexes the list directly with byte
    // values up to 0xff, which is 255.
    ASSERT_EQ (terminator->XgetValueTexts().size(), 256);

    // A sample of the 256 entries, chosen around the irregular ones. 0x41 and 0x7e show their
    // character in brackets, but 0x22, 0x26 and 0x29 show the code alone although they are
    // printable too, as do 0x7f and above. The expected text can therefore not be computed from
    // the byte value.
    const std::pair<int, const char*> bytes[] = {
        { 0x00, "0x00 (null)" }, { 0x07, "0x07" }, { 0x0a, "0x0a (<LF>)" }, { 0x0d, "0x0d (<CR>)" },
        { 0x20, "0x20 ( )" },    { 0x22, "0x22" }, { 0x26, "0x26" },        { 0x29, "0x29" },
        { 0x3c, "0x3c (<)" },    { 0x41, "0x41 (A)" }, { 0x7e, "0x7e (~)" }, { 0x7f, "0x7f" }, { 0xeb, "0xeb" }, { 0xff, "0xff" },
    };

    for (auto& [value, text] : bytes)
    {
        EXPECT_EQ (terminator->XgetValueTexts()[value], text) << value;
        // The display conversion must give the same text as the list entry, so the raw value of
        // this parameter is its index: raw 65 shows "0x41 (A)".
        EXPECT_EQ (terminator->XconvertRawValueToDisplayString (value), text) << value;
    }

    auto* width = file.module (800505)->XgetParameter (3);
    ASSERT_NE (width, nullptr);
    // Entry 0 stands for the variable width, so the fixed widths follow from index 1. That makes
    // 21 entries, with the text "20" at index 20.
    ASSERT_EQ (width->XgetValueTexts().size(), 21);
    EXPECT_EQ (width->XgetValueTexts()[0], "Variable (value width)");
    EXPECT_EQ (width->XgetValueTexts()[20], "20");
}

TEST (XCTLLibraryFile, LuaTemplateIsAMultiLineScript)
{
    XLoadedLibrary file;
    ASSERT_TRUE (file.loaded);

    // Parameter 0 holds the template as its default value, so the script is read from there and
    // not from a separate file.
    auto* body = file.module (800800)->XgetParameter (0);
    ASSERT_NE (body, nullptr);
    EXPECT_EQ (body->XgetName(), "Script Body");
    EXPECT_EQ (body->XgetValueType(), XVALUE_TYPE_TEXT);
    EXPECT_EQ ((int) body->XgetModuleType(), 0);

    // addLines splits the text at its line breaks. If the breaks had been lost on loading, this
    // would yield a single line beginning with "--", and Lua would take everything on it as a
    // comment.
    juce::StringArray lines;
    lines.addLines (body->XgetDefaultValue().toString());

    // Every statement stands on a line of its own, so the comments end where they should.
    const char* const statements[] = {
        "local InTable = ...", "local OutTable = {}", "local DebugMessage = ''",
        "LogicValue = InTable['1_Logic']", "NumericValue = InTable['2_Numeric']", "BinaryValue = InTable['3_Binary']",
        "OutTable['1_Logic'] = LogicValue;", "OutTable['2_Numeric'] = NumericValue;", "OutTable['3_Binary'] = BinaryValue;",
        "return OutTable, DebugMessage;",
    };

    // Counts the statements found so far in one forward pass. It moves on only when a line starts
    // with the statement it waits for, so the statements must appear in this order; comments and
    // blank lines between them are passed over. Text after a statement is allowed, indentation
    // before it is not. The bound is tested first, so nothing is read past the table once the last
    // statement is found.
    int next = 0;
    for (auto& line : lines)
        if (next < (int) std::size (statements) && line.startsWith (statements[next]))
            ++next;

    // When this fails, the value of next is the index of the first statement that was not found,
    // and the whole script is printed with it.
    EXPECT_EQ (next, (int) std::size (statements)) << body->XgetDefaultValue().toString();
    // A JUCE StringArray returns an empty string for an index out of range, so an empty script
    // makes this check fail without reading invalid memory.
    EXPECT_TRUE (lines[0].startsWith ("--"));
}
