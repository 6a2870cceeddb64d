/*
 * Runs processor devices through compile and push against a fake box, and checks the images, the
 * temporary files and the messages that result. XProcessorSite is the common ground: it binds a
 * device to box -5, compiles it, and can make the box report the hashes of that compile so that a
 * second one has something to compare with. A compile leaves its images on the device and a push
 * takes them away again, so tests that inspect an image after a push hold their own reference
 * first. The last tests decode the netlist and preset bytes to follow wiring and values from the
 * design into the images.
 */
#include "XPelmorDeviceTestSupport.h"

#include "XModelTestSupport.h"
#include "schematic/XSchematicCompileTestSupport.h"

#include <model/container/XControlSchematicContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/dsp/XDSPIOModuleComponent.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>
#include <model/logic/XCTLLogicIOModuleComponent.h>
#include <model/schematic/XSchematicContainer.h>
#include <model/system/XSystemIO.h>
#include <model/system/XSystemLink.h>

#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/thirdparty/XGenericProtocolDefinition.h>

#include <base/images/XDSPPelmorNetlist.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>

#include <sys/stat.h>

using namespace XPelmorFixture;

namespace
{
    /** A processor with its default design in a project, bound to a box of
        the family (id -5) whose proxy takes the load commands. */
    struct XProcessorSite
    {
        // The box has to be in the seam before XmapPhysicalDevice binds the device to its id. The
        // device is handed over to the project, so the raw pointer kept here is valid as long as
        // the project is.
        explicit XProcessorSite (KavrelObjectID kind = processor)
        {
            auto& fake = scope.seam.add (-5);
            fake.physicalClass = KavrelPhysicalDeviceClass::pelmorDSP;
            fake.proxyClass = KavrelProxyClass::pelmorDSP;
            fake.name = "Box";
            box = &fake;

            auto made = XmakePelmorDevice<XPelmorDSPDevice> (kind, &project);
            made->compName = "Stage";
            device = made.get();
            project.XaddChild (made.release());
            EXPECT_NE (device->XcreateDefaultChild(), nullptr);
            EXPECT_TRUE (device->XmapPhysicalDevice (-5));
        }

        XDeviceCompileRun compile()
        {
            XDeviceCompileRun run;
            // Preset, so that a run which never reaches the comparison still reads as not
            // compared.
            run.modified = XNETLIST_NOT_COMPARED;
            EXPECT_TRUE (run.run (*device)) << run.message;
            return run;
        }

        /** The box reporting what the last compile made. */
        void reportCompiled (const juce::String& panelHash)
        {
            // Needs a finished compile whose images have not yet been pushed, because a push sets
            // them to null.
            box->samplingRate = (int) device->XgetSchematicSamplingRate();
            box->netlistHash = device->netlistImage->XgetHash();
            box->schematicHash = device->schematicImage->XgetHash();
            box->panelHash = panelHash;
            box->presetHashes.clear();
            // The preset hashes are generated before the loop reads them. Each slot is added,
            // filled or not, so that the position in the box's list equals the preset number.
            device->presetImage->XgenerateAllHash();

            for (juce::uint16 n = 0; n < XDSPKavrelPreset::C_maxPresetCount; ++n)
                box->presetHashes.add (device->presetImage->XgetHash (n));
        }

        static juce::File dataFile (const juce::String& name)
        {
            return juce::File (XSystemSetting::XgetSettings().dataFolder).getChildFile (name);
        }

        // Members are destroyed in reverse order, so the project and its device go first, while
        // the scope with its seam and box is still there.
        XPelmorScope scope;
        XTestProject project;
        XPelmorDSPDevice* device = nullptr;
        XFakePhysicalDevice* box = nullptr;
    };
}

//==============================================================================
namespace
{
    /** The permission bits of file; -1 when there is no such file. */
    int modeOf (const juce::File& file)
    {
        struct stat info {};
        // The mask drops the file type bits: a regular file with st_mode 0100600 gives 0600.
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
    }

    /** A design child that writes nothing and notes, while the design is
        being saved, the permission bits of the files the save works on. */
    struct XSaveModeProbe : public XBaseObject
    {
        XSaveModeProbe (juce::Array<juce::File> filesToWatch, std::vector<int>& modesSeen)
            : files (std::move (filesToWatch)), modes (modesSeen) {}

        // Adds one entry per watched file on each save, in the order given to the constructor.
        // Returning true lets the save go on as if the child had been written.
        bool XupdateXML (juce::OutputStream*, bool, bool, bool) override
        {
            for (const auto& file : files)
                modes.push_back (modeOf (file));

            return true;
        }

        juce::Array<juce::File> files;
        std::vector<int>& modes;
    };

    /** A protocol that notes the protocol file's permission bits while it is
        written into it, then writes itself as every protocol does. */
    struct XProtocolModeProbe : public XGenericProtocolDefinition
    {
        XProtocolModeProbe (juce::File watched, std::vector<int>& modesSeen) : file (std::move (watched)), modes (modesSeen) {}

        bool XupdateXML (juce::OutputStream* stream) override
        {
            // Taken before the base class writes, at a moment when the file is already open but
            // still lacks this definition.
            modes.push_back (modeOf (file));
            return XGenericProtocolDefinition::XupdateXML (stream);
        }

        juce::File file;
        std::vector<int>& modes;
    };

    /** A logic IO block of the control schematic bound to a parameter of protocol. */
    void addProtocolBlock (XControlSchematicContainer& logic, juce::uint32 protocol)
    {
        auto block = XmakeComponent<XCTLLogicIOModuleComponent> (nullptr, XCTLIOModuleComponent::C_logicIOID);
        XDSPGenericParameterID parameter;
        parameter.protocolID = protocol;
        // A failed ASSERT only leaves this helper; the calling test goes on without the block.
        ASSERT_TRUE (block->XaddDSPParameter (&parameter));
        logic.XaddChild (block.release());
    }

    /** The push of site's compiled device; the netlist it filled. */
    XDSPKavrelNetlist::Ptr compileAndPush (XProcessorSite& site)
    {
        site.compile();
        // The reference is taken before the push, which clears the device's own pointer; without
        // it the caller would have nothing left to inspect.
        XDSPKavrelNetlist::Ptr netlist = site.device->netlistImage;
        juce::Array<XPhysicalDevice*> pushed;
        juce::String message;
        EXPECT_TRUE (site.device->XpushProjectToPhysicalDevice (pushed, true, true, message)) << message;
        return netlist;
    }
}

TEST (XPelmorDSPDeviceCompile, TemporaryFilesAreCreatedForTheUserOnlyAndLeaveWithTheirWork)
{
    struct Row
    {
        const char* what;
        bool associated, blockDesign, compiles, panelKept;
    };

    // The third row has a control device too, yet its touch-panel file does not stay: a compile
    // that fails must also take away the file of an earlier one.
    const Row rows[] = {
        { "design only",           false, false, true,  false },
        { "with a touch panel",    true,  false, true,  true },
        { "design cannot be saved", true, true,  false, false },
    };

    for (const auto& row : rows)
    {
        XProcessorSite site;
        // The box id -5 starts the name. The second path, with the extra temp_ in front, is the
        // one the design is written through before it takes its final name.
        const auto design = site.dataFile ("-5temp_Schematic.xml");
        const auto designTemporary = site.dataFile ("temp_-5temp_Schematic.xml");
        const auto panel = site.dataFile ("-5temp_GlivenConfig.xml");

        // A touch-panel file of an earlier compile.
        ASSERT_TRUE (panel.replaceWithText ("old")) << row.what;

        if (row.associated)
        {
            // These steps, in this order, leave one entry in the list of associated devices, which
            // is what makes the compile write a touch-panel file.
            site.device->ownControlDevice = XmakePelmorDevice<XPelmorControlDevice> (control, site.device);
            site.device->xaddDefaultControlDeviceToAssociateList();
            site.device->XreGenerateAssociatedControlDeviceObject();
        }

        std::vector<int> modes;
        site.device->XgetFirstSchematic()->children.add (new XSaveModeProbe ({ design, designTemporary }, modes));

        // Creating a file below the design's path turns that path into a non-empty folder, which
        // can neither be opened as a file nor be removed by a plain delete.
        if (row.blockDesign)
            ASSERT_TRUE (design.getChildFile ("keep").create().wasOk()) << row.what;

        XDeviceCompileRun run;
        EXPECT_EQ (run.run (*site.device), row.compiles) << row.what << run.message;

        if (row.blockDesign)
        {
            // The save gives up before it reaches the design's children, so the probe was never
            // called.
            EXPECT_TRUE (modes.empty()) << row.what;
            // The folder is the test's own and has to go before the check that nothing exists at
            // this path.
            design.deleteRecursively();
        }
        else
        {
            // Seen while the design was being written: the file in place and
            // the one written through, both the user's only.
            EXPECT_EQ (modes, (std::vector<int> { 0600, 0600 })) << row.what;
        }

        EXPECT_FALSE (design.exists()) << row.what;
        EXPECT_FALSE (designTemporary.exists()) << row.what;
        EXPECT_FALSE (site.dataFile ("temp_-5temp_GlivenConfig.xml").exists()) << row.what;
        // -1 stands for no file: without an associated device the old touch-panel file is removed,
        // and with one it is replaced by a file of mode 0600.
        EXPECT_EQ (modeOf (panel), row.panelKept ? 0600 : -1) << row.what;

        if (row.panelKept)
            EXPECT_NE (panel.loadFileAsString(), "old") << row.what;
    }
}

TEST (XPelmorDSPDevicePush, TheControllerSendsItsProtocolsAsOneLibraryFile)
{
    XProcessorSite site;
    ASSERT_TRUE (site.scope.libraries.manager.genericProtocolLibrary.XloadLibraryText (
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"2999001\" NAME=\"Relay &amp; Lamp\" DESC=\"Two &lt;relays&gt; &quot;A&quot;\" CAT1=\"Switch\""
        " MANUFACTURER=\"Tenvo\" OEM=\"1\" REGION=\"EU\" CUSTOM=\"TRUE\"/>"
        "<DEFINITION ID=\"2999002\" NAME=\"Projector\" HIDDEN=\"TRUE\" CUSTOM=\"true\"/>"
        "</LIBRARY></KAVREL>"));

    // First seen first, each once; an id no library holds and a block bound
    // to a processor parameter write nothing.
    auto& logic = *site.project.controlSchematic;

    // Five blocks lead to two definitions, 2999002 and then 2999001; the repeats are dropped and
    // 2999009 leaves only a log line.
    for (const juce::uint32 protocol : { 2999002u, 2999001u, 2999002u, 2999009u, 2999001u })
        addProtocolBlock (logic, protocol);

    auto other = XmakeComponent<XCTLLogicIOModuleComponent> (nullptr, XCTLIOModuleComponent::C_logicIOID);
    XDSPKavrelParameterID processorParameter;
    ASSERT_TRUE (other->XaddDSPParameter (&processorParameter));
    logic.XaddChild (other.release());

    // Set before the compile and push, as the protocols are sent only by the device in the
    // controller role.
    site.device->controllerRole = true;
    const auto image = compileAndPush (site);
    auto* netlist = dynamic_cast<XDSPPelmorNetlist*> (image.get());
    ASSERT_NE (netlist, nullptr);

    // Attributes the library did not give are written as empty text or 0. CUSTOM appears only for
    // the definition that was loaded with TRUE in capitals, and HIDDEN is not passed on.
    const juce::String expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        "<KAVREL>\n"
        "  <KAVREL_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\" XML_OEM_ID=\"0\">"
        "</KAVREL_HEADER>"
        "\n<LIBRARY>\n"
        "\n<DEFINITION ID=\"2999002\" NAME=\"Projector\" DESC=\"\" CAT1=\"\" CAT2=\"\" MANUFACTURER=\"\" OEM=\"\" REGION=\"\""
        " REMOTE_PORT=\"0\" TRANSPORT=\"0\" FRAME_TYPE=\"0\">"
        "\n</DEFINITION>"
        "\n<DEFINITION ID=\"2999001\" NAME=\"Relay &amp; Lamp\" DESC=\"Two &lt;relays&gt; &quot;A&quot;\" CAT1=\"Switch\""
        " CAT2=\"\" MANUFACTURER=\"Tenvo\" OEM=\"1\" REGION=\"EU\" CUSTOM=\"TRUE\" REMOTE_PORT=\"0\" TRANSPORT=\"0\" FRAME_TYPE=\"0\">"
        "\n</DEFINITION>"
        "\n</LIBRARY>\n"
        "</KAVREL>";

    // The length comes from the buffer's own size, not from a terminating zero.
    const juce::String sent (reinterpret_cast<const char*> (netlist->XgetGenericProtocolBuffer()),
                             (size_t) netlist->XgetGenericProtocolBufferSize());
    EXPECT_EQ (sent, expected);
    // Parsing shows that the text is well-formed with both definitions inside the library, which
    // the comparison with a literal cannot tell by itself.
    const auto document = juce::parseXML (sent);
    ASSERT_NE (document, nullptr);
    ASSERT_NE (document->getChildByName ("LIBRARY"), nullptr);
    EXPECT_EQ (document->getChildByName ("LIBRARY")->getNumChildElements(), 2);
    EXPECT_FALSE (site.dataFile ("-5temp_ControlGenericProtocol.xml").exists());
    EXPECT_TRUE (site.scope.log.contains ("Definition ID not found: 2999009"));
}

TEST (XPelmorDSPDevicePush, TheProtocolFileIsTheUsersOnlyAndLeavesWithThePush)
{
    XProcessorSite site;
    const auto file = site.dataFile ("-5temp_ControlGenericProtocol.xml");
    std::vector<int> modes;
    auto probe = std::make_unique<XProtocolModeProbe> (file, modes);
    auto element = juce::parseXML ("<DEFINITION ID=\"2999003\" NAME=\"Probe\"/>");
    // XloadXML answers with the id it read, so this also confirms that the probe will be found
    // under 2999003. The library takes the probe over on the next line.
    ASSERT_EQ (probe->XloadXML (element.get()), 2999003u);
    ASSERT_TRUE (site.scope.libraries.manager.genericProtocolLibrary.xaddDefinition (probe.release()));

    addProtocolBlock (*site.project.controlSchematic, 2999003);
    site.device->controllerRole = true;
    const auto image = compileAndPush (site);

    // Exactly one entry: the protocol is written once during the push, and the file is already
    // restricted to its user at that time rather than afterwards.
    EXPECT_EQ (modes, (std::vector<int> { 0600 }));
    EXPECT_FALSE (file.exists());
    auto* netlist = dynamic_cast<XDSPPelmorNetlist*> (image.get());
    ASSERT_NE (netlist, nullptr);
    EXPECT_GT (netlist->XgetGenericProtocolBufferSize(), 0u);
}

TEST (XPelmorDSPDeviceCompile, AnUnboundDeviceCompilesNothingAndItsPushTouchesNoList)
{
    XPelmorScope scope;
    XTestProject project;
    auto device = XmakePelmorDevice<XPelmorDSPDevice> (processor, &project);
    device->compName = "Stage";

    XDeviceCompileRun run;
    // Compiling an unbound device counts as success; only the warning status and the unset
    // selected flag show that nothing was made.
    EXPECT_TRUE (run.run (*device));
    EXPECT_FALSE (run.selected);
    EXPECT_EQ (run.status, XRESULT_WARNING);
    EXPECT_EQ (device->netlistImage, nullptr);

    juce::Array<XPhysicalDevice*> pushed;
    juce::String message;
    EXPECT_FALSE (device->XpushProjectToPhysicalDevice (pushed, true, true, message));
    EXPECT_EQ (message, "<12>Stage<15>\n");
    EXPECT_TRUE (pushed.isEmpty());
}

TEST (XPelmorDSPDeviceCompile, TheImagesCarryRolesAndTheDesignAsSaved)
{
    XProcessorSite site;
    site.device->webRole = site.device->controllerRole = true;
    site.device->schedulerRole = false;
    ASSERT_TRUE (site.project.presetContainer->XaddProjectPresetData (3, "Morning", false));
    ASSERT_TRUE (site.project.presetContainer->XaddProjectPresetData (199, "Last", true));

    const auto run = site.compile();
    EXPECT_TRUE (run.selected);
    EXPECT_EQ (run.targetName, "Box");

    auto* netlist = dynamic_cast<XDSPPelmorNetlist*> (site.device->netlistImage.get());
    ASSERT_NE (netlist, nullptr);
    const auto* roles = netlist->XgetProjectRoles();
    // The scheduler role is the one switched off, so it is slot 1; the web and controller roles
    // fill slots 0 and 2.
    EXPECT_EQ ((std::vector<int> { roles[0], roles[1], roles[2] }), (std::vector<int> { 1, 0, 1 }));
    // The id is unsigned in the image, so -5 is expected as its two's complement,
    // 18446744073709551611.
    EXPECT_EQ (site.device->schematicImage->XgetDeviceID(), (juce::uint64) (juce::int64) -5);
    EXPECT_EQ (site.device->presetImage->XgetPresetName (3), "Morning");
    EXPECT_EQ (site.device->presetImage->XgetPresetName (199), "Last");
    // A slot that was never named gives an empty text, not the name of its neighbour.
    EXPECT_EQ (site.device->presetImage->XgetPresetName (4), "");

    // The schematic image is the design as saved; its hash is that file's MD5.
    const auto saved = site.dataFile ("saved.xml");
    // Saved a second time under another name, so the hashes agree only if the save depends on
    // nothing but the design, such as neither the file name nor the time.
    ASSERT_TRUE (site.device->XgetFirstSchematic()->XsaveSchematicXML (saved, false));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (saved.loadFileAsData (bytes));
    EXPECT_EQ (site.device->schematicImage->XgetHash(), XUtility::XgenerateFileHashCode (saved));
    EXPECT_FALSE (site.dataFile ("-5temp_Schematic.xml").exists());

    // Without associations there is no touch-panel file.
    EXPECT_FALSE (site.dataFile ("-5temp_GlivenConfig.xml").exists());
}

TEST (XPelmorDSPDeviceCompile, TheTemporaryDesignIsNamedByTheBoxIdentity)
{
    XProcessorSite site;
    // A directory in the file's place stops the save of the design.
    const auto blocker = site.dataFile ("-5temp_Schematic.xml");
    ASSERT_TRUE (blocker.getChildFile ("keep").create().wasOk());

    // Run directly, because the site's compile() expects success.
    XDeviceCompileRun run;
    EXPECT_FALSE (run.run (*site.device));
    EXPECT_EQ (run.status, XRESULT_ERROR);
    EXPECT_TRUE (run.message.contains ("<70>Stage\n")) << run.message;
    // A failure at the design step leaves no image at all, so a later push cannot send a netlist
    // without its schematic.
    EXPECT_EQ (site.device->netlistImage, nullptr);
    EXPECT_EQ (site.device->schematicImage, nullptr);
    blocker.deleteRecursively();
}

TEST (XPelmorDSPDeviceCompile, TheTouchPanelFileHoldsTheAssociatedControlDevices)
{
    XProcessorSite site;
    site.device->ownControlDevice = XmakePelmorDevice<XPelmorControlDevice> (control, site.device);
    // Characters that need escaping, so the parse below fails if the name is written raw.
    site.device->ownControlDevice->compName = "Panel & <one>";
    site.device->xaddDefaultControlDeviceToAssociateList();
    site.device->XreGenerateAssociatedControlDeviceObject();
    ASSERT_EQ (site.device->associatedDevices.size(), 1);

    site.compile();
    const auto file = site.dataFile ("-5temp_GlivenConfig.xml");
    ASSERT_TRUE (file.existsAsFile());
    const auto text = file.loadFileAsString();
    const auto document = juce::parseXML (text);
    ASSERT_NE (document, nullptr) << text;
    EXPECT_NE (document->getChildByName ("PELMOR_CONTROL_DEVICE"), nullptr) << text;
    EXPECT_TRUE (text.contains ("Panel &amp; &lt;one&gt;")) << text;
    struct stat info {};
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);

    // The box reporting that file's MD5 holds this design.
    site.reportCompiled (XUtility::XgenerateFileHashCode (file));
    EXPECT_EQ (site.compile().modified, XNETLIST_SAME);
}

TEST (XPelmorDSPDeviceCompile, ComparingWithTheBoxGivesSameDifferentOrOtherRate)
{
    struct Row
    {
        const char* what;
        // Applied to the box after it has reported a matching design, so each row starts from a
        // full match and spoils one thing.
        std::function<void (XFakePhysicalDevice&)> change;
        KavrelDSPNetlistModifiedType expected;
    };

    // The rate row also spoils the netlist hash, to show that a different rate takes precedence
    // over a different content. The case row shows that hashes are compared exactly: the same
    // digits in capitals count as different. Presets 0 and 199 show that the comparison is not
    // limited to the first slots.
    const Row rows[] = {
        { "nothing",     [] (XFakePhysicalDevice&) {},                                   XNETLIST_SAME },
        { "rate",        [] (XFakePhysicalDevice& b) { b.samplingRate += 1; b.netlistHash = "00"; }, XNETLIST_RATE_DIFFERENT },
        { "netlist",     [] (XFakePhysicalDevice& b) { b.netlistHash = "00"; },           XNETLIST_DIFFERENT },
        { "netlist case", [] (XFakePhysicalDevice& b) { b.netlistHash = b.netlistHash.toUpperCase(); }, XNETLIST_DIFFERENT },
        { "design",      [] (XFakePhysicalDevice& b) { b.schematicHash = "00"; },         XNETLIST_DIFFERENT },
        { "panel",       [] (XFakePhysicalDevice& b) { b.panelHash = "00"; },             XNETLIST_DIFFERENT },
        { "preset 0",    [] (XFakePhysicalDevice& b) { b.presetHashes.set (0, "00"); },   XNETLIST_DIFFERENT },
        { "preset 199",  [] (XFakePhysicalDevice& b) { b.presetHashes.set (199, "00"); }, XNETLIST_DIFFERENT },
    };

    for (const auto& row : rows)
    {
        XProcessorSite site;
        site.compile();
        // The empty panel hash matches a design without associated control devices, for which no
        // touch-panel file exists.
        site.reportCompiled ({});
        row.change (*site.box);
        const auto run = site.compile();
        EXPECT_TRUE (run.targetOnline) << row.what;
        EXPECT_EQ (run.modified, row.expected) << row.what;
    }
}

TEST (XPelmorDSPDeviceCompile, AnOfflineBoundDeviceCompilesWithoutComparing)
{
    XProcessorSite site;
    // Only the connection is gone; the device stays bound, so it is still selected and its images
    // are made, but there are no hashes to compare with.
    site.box->proxyOnline = false;
    const auto run = site.compile();
    EXPECT_TRUE (run.selected);
    EXPECT_FALSE (run.targetOnline);
    EXPECT_EQ (run.modified, XNETLIST_NOT_COMPARED);
    EXPECT_NE (site.device->netlistImage, nullptr);
    EXPECT_NE (site.device->presetImage, nullptr);
}

//==============================================================================
TEST (XPelmorDSPDevicePush, TheDesignPushCarriesTheImagesTypedAndTheImagesAreReleased)
{
    for (const bool force : { true, false })
    {
        XProcessorSite site;
        site.project.filePath = "/projects/hall.kvr";
        site.compile();
        // Held here because the push clears the device's pointers; the request is then compared
        // with these to show that it carries the same objects and not copies.
        XDSPKavrelNetlist::Ptr netlist = site.device->netlistImage;
        XDSPKavrelSchematic::Ptr schematic = site.device->schematicImage;

        juce::Array<XPhysicalDevice*> pushed;
        juce::String message;
        ASSERT_TRUE (site.device->XpushProjectToPhysicalDevice (pushed, force, true, message)) << message;
        // The design travels as a request of its own and not through the command list.
        EXPECT_TRUE (site.box->commands.empty());
        ASSERT_EQ (site.box->designPushes.size(), 1u);
        const auto& request = site.box->designPushes.front().request;
        EXPECT_EQ (request.force, force);
        EXPECT_EQ (site.box->designPushes.front().readyAtQueue, XDEVICE_LOADING);
        EXPECT_TRUE (request.XisComplete());
        EXPECT_EQ (request.netlist.get(), netlist.get());
        EXPECT_EQ (request.schematic.get(), schematic.get());
        EXPECT_FALSE (request.withGlivenConfig);        // no associated control device
        EXPECT_EQ (request.deviceName, "Stage");
        EXPECT_EQ (request.backupTag, "/projects/hall.kvr");
        EXPECT_EQ (pushed, (juce::Array<XPhysicalDevice*> { site.box }));
        EXPECT_EQ (site.box->XgetReadyStatus(), XDEVICE_LOADING);
        EXPECT_EQ (site.device->netlistImage, nullptr);
        EXPECT_EQ (site.device->presetImage, nullptr);
        EXPECT_EQ (site.device->schematicImage, nullptr);
        EXPECT_EQ (site.device->thirdPartyImage, nullptr);
    }
}

TEST (XPelmorDSPDevicePush, EveryFailureReleasesTheImagesWithOneMessageLine)
{
    struct Row
    {
        const char* what;
        // Takes the whole site, since three rows change the box and one the device.
        std::function<void (XProcessorSite&)> change;
        const char* message;
        bool listed;
    };

    // The listed flag tells how far the push got. A box of another family or a missing image stops
    // it before the box is appended; a wrong proxy or a refused request stops it afterwards, and
    // the box then stays in the list although the push failed.
    const Row rows[] = {
        { "another box",   [] (XProcessorSite& s) { s.box->physicalClass = KavrelPhysicalDeviceClass::other; }, "<12>Stage<15>\n", false },
        { "another proxy", [] (XProcessorSite& s) { s.box->proxyClass = KavrelProxyClass::other; },             "<67>Stage\n", true },
        { "refused",       [] (XProcessorSite& s) { s.box->acceptCommands = false; },                          "<67>Stage\n", true },
        { "no image",      [] (XProcessorSite& s) { s.device->presetImage = nullptr; },                        "<68>Stage\n", false },
    };

    for (const auto& row : rows)
    {
        XProcessorSite site;
        site.compile();
        // Made after the compile, so that there are images to release. The row without a preset
        // image still has a netlist and a schematic that must go.
        row.change (site);
        juce::Array<XPhysicalDevice*> pushed;
        juce::String message;
        EXPECT_FALSE (site.device->XpushProjectToPhysicalDevice (pushed, true, true, message)) << row.what;
        EXPECT_EQ (message, row.message) << row.what;
        EXPECT_EQ (pushed.size(), row.listed ? 1 : 0) << row.what;
        EXPECT_EQ (site.device->netlistImage, nullptr) << row.what;
        EXPECT_EQ (site.device->schematicImage, nullptr) << row.what;
        EXPECT_EQ (site.box->XgetReadyStatus(), XDEVICE_READY) << row.what;
    }
}

TEST (XPelmorDSPDevicePush, NetworkInputsTakeTheirSourcesFirstSixtyFourOnly)
{
    XProcessorSite site;
    auto source = XmakePelmorDevice<XPelmorDSPDevice> (plain, &site.project);
    // Eight different bytes, so a swapped byte order in the table would show.
    source->mappedDeviceID = 0x0102030405060708;

    // The source's ports: a logic port at index 6 and a control port at index 9.
    const int logicAt = XaddNetworkPorts (*source);

    // 70 logic inputs, the 65th and the 70th cabled; then two control inputs,
    // the second cabled.
    for (auto* point : site.device->inputPoints)
        delete point;

    // Starting from an empty list makes the loop index below the number of the logic input.
    site.device->inputPoints.clear();
    std::vector<std::unique_ptr<XSystemLink>> cables;

    // The link is owned by the cables vector; the input only points at it. The source index is the
    // position of the port among the source's outputs.
    auto cable = [&] (XIO& input, XSystemLink* link, int sourceIndex)
    {
        link->sourceComponent = source.get();
        link->linkSourceOutIndex = sourceIndex;
        input.ioInputLink = link;
        cables.emplace_back (link);
    };

    for (int i = 0; i < 70; ++i)
    {
        auto* input = new XSystemNetworkLogicIO();
        site.device->inputPoints.add (input);

        // Indices 0, 64 and 69 are the 1st, 65th and 70th inputs; the table takes the first 64, up
        // to index 63.
        if (i == 0 || i == 64 || i == 69)
            cable (*input, new XSystemNetworkLogicLink(), logicAt);
    }

    site.device->inputPoints.add (new XSystemNetworkControlIO());
    auto* controlled = new XSystemNetworkControlIO();
    site.device->inputPoints.add (controlled);
    cable (*controlled, new XSystemNetworkControlLink(), logicAt + 1);

    site.compile();
    XDSPKavrelNetlist::Ptr image = site.device->netlistImage;
    auto* netlist = dynamic_cast<XDSPPelmorNetlist*> (image.get());
    ASSERT_NE (netlist, nullptr);
    juce::Array<XPhysicalDevice*> pushed;
    juce::String message;
    ASSERT_TRUE (site.device->XpushProjectToPhysicalDevice (pushed, true, true, message)) << message;

    // An entry is the source's 8-byte device id followed by 4 bytes of port index, both with the
    // high byte first. The links use neighbouring positions, logicAt and logicAt + 1, yet 6 and 9
    // are expected, so the entry holds the port's own index and not its position.
    const std::vector<juce::uint8> fromSourceLogic { 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 6 };
    const std::vector<juce::uint8> fromSourceControl { 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 9 };
    const std::vector<juce::uint8> none (12, 0);
    auto entry = [] (const juce::uint8* table, int index)
    {
        // Entries are 12 bytes each, so entry 63 covers bytes 756 to 767.
        return std::vector<juce::uint8> (table + index * 12, table + index * 12 + 12);
    };

    EXPECT_EQ (entry (netlist->XgetNetworkLogicConfig(), 0), fromSourceLogic);
    EXPECT_EQ (entry (netlist->XgetNetworkLogicConfig(), 1), none);
    EXPECT_EQ (entry (netlist->XgetNetworkLogicConfig(), 63), none);     // the 65th and 70th are ignored
    // Control inputs are counted apart from logic inputs: the cabled one is at position 71 of the
    // list but is entry 1 of its own table.
    EXPECT_EQ (entry (netlist->XgetNetworkVoltageConfig(), 0), none);
    EXPECT_EQ (entry (netlist->XgetNetworkVoltageConfig(), 1), fromSourceControl);
    EXPECT_EQ (entry (netlist->XgetNetworkVoltageConfig(), 2), none);

    // The cables and the source are destroyed before the site, so the inputs have to let go of
    // their links first; otherwise the device would be torn down with pointers to deleted links.
    for (auto* point : site.device->inputPoints)
        point->ioInputLink = nullptr;
}

TEST (XPelmorDSPDevicePush, AnOnlinePresetRecallIsCommandTwentyOne)
{
    XProcessorSite site;
    EXPECT_TRUE (site.device->XactivateDevicePreset (true, 5));
    ASSERT_EQ (site.box->commands.size(), 1u);
    EXPECT_EQ (site.box->commands.front().command, 21);
    EXPECT_EQ ((int) site.box->commands.front().values[0], 5);

    // With the wrong proxy the recall fails, but with a box of another family it reports success
    // without sending. The count at the end, still 1, shows that neither added a command.
    site.box->proxyClass = KavrelProxyClass::other;
    EXPECT_FALSE (site.device->XactivateDevicePreset (true, 6));
    site.box->physicalClass = KavrelPhysicalDeviceClass::other;
    EXPECT_TRUE (site.device->XactivateDevicePreset (true, 7));
    EXPECT_EQ (site.box->commands.size(), 1u);
}

TEST (XPelmorDSPDevicePush, OnlyTheControllerTakesTheLuaListWithoutDuplicatesAndNoProtocolFileWithoutProtocols)
{
    for (const bool controller : { true, false })
    {
        XProcessorSite site;
        ASSERT_NE (site.project.controlSchematic, nullptr);
        // One driver is listed twice; the result keeps the first place of each id, 4000007 and
        // then 4000002.
        site.project.controlSchematic->installedDrivers = { 4000007, 4000002, 4000007 };
        site.device->controllerRole = controller;
        site.compile();
        XDSPKavrelNetlist::Ptr image = site.device->netlistImage;
        auto* netlist = dynamic_cast<XDSPPelmorNetlist*> (image.get());
        ASSERT_NE (netlist, nullptr);
        // A marker set after the compile, when the netlist exists. A push without the controller
        // role has to leave it as it is.
        netlist->XsetLuaDriverList ("9");

        const auto protocolFile = site.dataFile ("-5temp_ControlGenericProtocol.xml");
        // A leftover from before: without protocols it must disappear in either role, and its
        // content must not end up in the buffer.
        ASSERT_TRUE (protocolFile.replaceWithText ("old"));
        juce::Array<XPhysicalDevice*> pushed;
        juce::String message;
        ASSERT_TRUE (site.device->XpushProjectToPhysicalDevice (pushed, true, true, message)) << message;
        EXPECT_EQ (netlist->XgetLuaDriverList(), controller ? "4000007 4000002" : "9") << controller;
        EXPECT_EQ (netlist->XgetGenericProtocolBufferSize(), 0u) << controller;
        EXPECT_FALSE (protocolFile.exists()) << controller;
    }
}

//==============================================================================
namespace
{
    // Needs both the class and the id to match, because the audio input and output modules, 116
    // and 117, share one class. Gives null when the schematic has no such child.
    template <class Kind>
    Kind* childOf (XSchematicContainer& schematic, KavrelObjectID id)
    {
        for (auto* child : schematic.children)
            if (auto* found = dynamic_cast<Kind*> (child); found != nullptr && child->objectID == id)
                return found;

        return nullptr;
    }

    /** The words of the first netlist record that starts with the module kind
        and its two point counts, from its band count on; empty when none. */
    std::vector<juce::uint16> recordOf (const XDSPKavrelNetlist& netlist, KavrelObjectID kind, int inputs, int outputs,
                                        int words)
    {
        // The scan is limited to the core areas, ahead of the other sections, and reads words with
        // the high byte first.
        const auto* bytes = netlist.XgetBuffer();
        const auto size = netlist.XgetCoreAreaSize() * netlist.XgetCoreCount();
        const auto wordAt = [bytes] (juce::uint32 at) { return (juce::uint16) ((bytes[at] << 8) | bytes[at + 1]); };

        // Steps by whole words, and stops where the 6 header bytes and the wanted words no longer
        // fit; for 33 words that is 72 bytes. With the lengths added on the left, a size smaller
        // than a record ends the loop at once instead of wrapping below zero.
        for (juce::uint32 at = 0; at + 6 + 2 * (juce::uint32) words <= size; at += 2)
        {
            if (wordAt (at) != kind || wordAt (at + 2) != inputs || wordAt (at + 4) != outputs)
                continue;

            std::vector<juce::uint16> record;

            for (int w = 0; w < words; ++w)
                record.push_back (wordAt (at + 6 + 2 * (juce::uint32) w));

            return record;
        }

        // Callers check the size before indexing, so a missing record shows up as a failed ASSERT.
        return {};
    }
}

TEST (XPelmorDSPDeviceCompile, ACardsChannelRunsThroughTheAudioIOModulesIntoTheModules)
{
    XProcessorSite site (brask);
    auto* schematic = site.device->XgetFirstSchematic();
    ASSERT_NE (schematic, nullptr);

    // The frame's design brings one audio input and one audio output module;
    // the user fits an analog input card in slot 1 and an output card in slot 2.
    auto* input = childOf<XDSPIOModuleComponent> (*schematic, 116);
    auto* output = childOf<XDSPIOModuleComponent> (*schematic, 117);
    ASSERT_NE (input, nullptr);
    ASSERT_NE (output, nullptr);
    EXPECT_EQ (input->numInGroups, 16);
    EXPECT_EQ (output->numInGroups, 16);
    // The cards have to be fitted before they can be looked up as children below.
    schematic->XreplaceCardModuleToSchematic (65527, 1, 4);
    schematic->XreplaceCardModuleToSchematic (65526, 2, 4);
    auto* inCard = childOf<XDSPPhysicalIOCardComponent> (*schematic, 65527);
    auto* outCard = childOf<XDSPPhysicalIOCardComponent> (*schematic, 65526);
    ASSERT_NE (inCard, nullptr);
    ASSERT_NE (outCard, nullptr);

    // Card channel 2 -> audio input 0 -> equalizer -> audio output 0 -> output card channel 3.
    auto& equalizer = XaddModule (*schematic, 5, 1, 1, "EQ");
    // The arguments are the source's id and output, then the target's id and input.
    ASSERT_NE (inCard->outputPoints[2]->XcreateNewOutputLink (inCard->componentID, 2, input->componentID, 0), nullptr);
    XwireModules (*input, 0, equalizer, 0);
    XwireModules (equalizer, 0, *output, 0);
    ASSERT_NE (output->outputPoints[0]->XcreateNewOutputLink (output->componentID, 0, outCard->componentID, 3), nullptr);

    site.compile();
    ASSERT_NE (site.device->netlistImage, nullptr);
    const auto& netlist = *site.device->netlistImage;

    // Each channel of the input module: the device channel it takes, then its
    // buffer; of the output module: its buffer, then the device channel it
    // drives. The equalizer reads the buffer the input module writes and
    // writes the one the output module reads.
    const auto in = recordOf (netlist, 116, 16, 16, 1 + 2 * 16);
    // 33 words are one band count and a pair for each of 16 channels, so channel n has words 1 +
    // 2n and 2 + 2n. The equalizer has one input and one output, which makes 3 words.
    const auto eq = recordOf (netlist, 5, 1, 1, 3);
    const auto out = recordOf (netlist, 117, 16, 16, 1 + 2 * 16);
    ASSERT_EQ (in.size(), 33u);
    ASSERT_EQ (eq.size(), 3u);
    ASSERT_EQ (out.size(), 33u);

    EXPECT_EQ (in[1], inCard->XgetIOBufferForPhysicalPoint (2));
    // Device channels run on across the slots: channel 2 of the card in slot 1 is 2, and channel 3
    // of the card in slot 2 is 4 + 3 = 7. The literal numbers keep the test from relying on the
    // card's own answer alone.
    EXPECT_EQ (in[1], 2);
    EXPECT_EQ (in[2], eq[1]);
    EXPECT_EQ (eq[2], out[1]);
    EXPECT_EQ (out[2], outCard->XgetIOBufferForPhysicalPoint (3));
    EXPECT_EQ (out[2], 7);

    // An unwired channel takes no card's channel.
    EXPECT_NE (in[3], inCard->XgetIOBufferForPhysicalPoint (1));
    EXPECT_GE (in[3], 0x1000);
}

TEST (XPelmorDSPDeviceCompile, AValueSetOfflineIsTheValueTheNetlistAndThePresetMadeFromItCarry)
{
    XProcessorSite site (brask);
    auto* schematic = site.device->XgetFirstSchematic();
    ASSERT_NE (schematic, nullptr);

    // The equalizer's first band gain at 12.0 dB, as its panel stores it, and
    // a preset made from the design's values.
    auto& equalizer = XaddModule (*schematic, 5, 1, 1, "EQ");
    // Gains are stored in tenths of a dB, so 12.0 dB is 120. The value has to be set before it is
    // copied into preset 0, and both before the compile.
    ASSERT_TRUE (equalizer.XsetCurrentValue (0, 0, 0, 0, 120));
    ASSERT_TRUE (site.device->XsetCurrentValueToPreset (0));
    ASSERT_NE (site.project.presetContainer, nullptr);
    ASSERT_TRUE (site.project.presetContainer->XaddProjectPresetData (0, "Preset 1", false));

    site.compile();
    auto* netlist = dynamic_cast<XDSPPelmorNetlist*> (site.device->netlistImage.get());
    ASSERT_NE (netlist, nullptr);

    // The parameter text follows the cores and 0x6000 bytes of sections.
    const auto id = std::to_string (equalizer.componentID);
    // The length is the write position and not a terminator, so the string holds exactly what was
    // written.
    const std::string parameters (reinterpret_cast<const char*> (netlist->XgetBuffer()) + netlist->XgetCoreAreaSize()
                                      + XDSPPelmorNetlist::C_parameterOffset,
                                  netlist->XgetParameterWritePosition());
    // The leading semicolon ties the match to the start of an entry and the closing one to its
    // end, so a value of 1200 would not pass for 120.
    EXPECT_NE (parameters.find (";/DSP/PEQ____0/" + id + "/0/0/0/0:120;/DSP/PEQ____0/" + id + "/0/0/0/1:1000;"),
               std::string::npos);
    // The used size ends right behind the text: cores, 0x6000 = 24576 bytes of sections, then the
    // parameters.
    EXPECT_EQ (netlist->XgetUsedSize(), netlist->XgetCoreAreaSize() + 0x6000 + parameters.size());

    // The preset's text follows its 80-byte header.
    auto* presets = site.device->presetImage.get();
    ASSERT_NE (presets, nullptr);
    juce::uint32 length = 0;
    const auto* preset = presets->XgetFilledPresetBuffer (0, length);
    ASSERT_NE (preset, nullptr);
    // Asserted first, because length is unsigned and length - 80 would wrap to a huge count for a
    // shorter buffer.
    ASSERT_GT (length, 80u);
    const std::string values (reinterpret_cast<const char*> (preset) + 80, length - 80);
    EXPECT_NE (values.find (";/DSP/PEQ____0/" + id + "/0/0/0/0:120;"), std::string::npos);
}
