/*
 * Tests the project container as a whole: its attributes, reading from a parsed element and from a
 * file, saving with backups and validation, and the look-ups it offers for devices, presets and
 * control addresses. Most tests make an empty project through the factory or take fullProject,
 * which adds four devices, two presets, a schedule entry and results of the control logic. The
 * main path is save, read into a new project, save again and compare the texts. An XDeviceScope
 * has to be built before the project, because it supplies the device set-up and the scripted
 * prompt, and the project should be gone before it.
 */
#include "devices/XDeviceTestSupport.h"
#include "project/XProjectTestSupport.h"
#include "schematic/XSchematicTestSupport.h"

#include <model/container/XControlSchematicContainer.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/XDanteDevice.h>
#include <model/devices/XGenericDevice.h>

#include <base/parameters/XDeviceGenericParameterID.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLStreamReader.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/library/BinaryData.h>
#include <definitions/library/XDefinitionLibraryManager.h>

#include <filesystem>

namespace
{
    using namespace XDeviceFixture;

    // The label rows of the save's boxes.
    constexpr int labelOk = 79, labelCancel = 80, labelPleaseSelect = 85, labelWarningDetected = 341;

    /** The preset names of the project, in child order, joined by blanks. */
    juce::String presetNames (const XProjectContainer& project)
    {
        // Children that are not presets are skipped, so an unexpected kind would show up as a
        // missing name and not as a crash.
        juce::StringArray names;

        for (auto* child : project.presetContainer->children)
            if (auto* preset = dynamic_cast<XProjectPreset*> (child))
                names.add (preset->presetName);

        return names.joinIntoString (" ");
    }

    /** A project as the console makes one: through the factory. */
    std::unique_ptr<XProjectContainer> makeProject()
    {
        // The classes must be registered before the factory is asked for the id. Registering here
        // lets each test make a project without caring which one runs first.
        XProjectContainer::XregisterClasses();
        return XmakeByFactory<XProjectContainer> (XProjectContainer::C_objectID);
    }

    /** The attributes of a PROJECT element as written, between the tag and ">". */
    juce::String projectAttributes (XProjectContainer& project)
    {
        // Writes the attributes alone, without tag or children, which lets a test compare them as
        // one exact string.
        XRecordingOutputStream out;
        EXPECT_TRUE (project.XupdateXMLAttribute (&out, false, false));
        return out.text();
    }

    // Gives null for text that does not parse and records the failure with the text. Callers hand
    // the result straight to a read, so the texts used with it have to be well formed.
    std::unique_ptr<juce::XmlElement> projectContainerParse (const juce::String& text)
    {
        auto element = juce::parseXML (text);
        EXPECT_NE (element, nullptr) << text;
        return element;
    }

    /** Reads a PROJECT element's text both ways a project is read: as a
        parsed element, and as a file, read child by child; expects the same
        verdict of both and hands each read project to check. */
    template <typename Check>
    void readBothWays (const juce::String& projectText, bool expected, Check&& check)
    {
        {
            // The element way hands over the PROJECT node itself. Each way gets a new project, so
            // nothing read the first time can hide a gap in the second.
            SCOPED_TRACE ("as an element");
            auto project = makeProject();
            auto element = projectContainerParse (projectText);
            EXPECT_EQ (project->XloadXML (element.get()), expected);
            check (*project);
        }

        {
            SCOPED_TRACE ("as a file");
            XTestFolder files;
            const auto file = files.file ("Read.pjxml");
            // The file way puts the same text inside the KAVREL root and behind a header, and goes
            // through XloadProjectXML, which reads the children from the file one after another.
            ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n"
                                               "  <KAVREL_HEADER XML_TYPE=\"2\"></KAVREL_HEADER>\n"
                                               + projectText + "</KAVREL>"));
            auto project = makeProject();
            EXPECT_EQ (project->XloadProjectXML (file), expected);
            // The check runs after a failed read as well, so a check passed together with expected
            // == false must accept a project that was read in part.
            check (*project);
        }
    }

    /** A generic device that reports what validation tells it to. */
    class XValidatedDevice : public XGenericDevice
    {
    public:
        XValidatedDevice() : XGenericDevice (nullptr) {}

        // Reports through its arguments only when something is wrong: with XRESULT_OK it returns
        // true and leaves both untouched. The reason is appended, so text that is already in the
        // message stays.
        bool XvalidateDeviceForSave (KavrelResultStatus& s, juce::String& message) override
        {
            if (status == XRESULT_OK)
                return true;

            s = status;
            message << reason;
            return false;
        }

        KavrelResultStatus status = XRESULT_OK;
        juce::String reason;
    };

    /** A Dante model with a generic control protocol, so that its device keeps DEV_ATTR. */
    constexpr KavrelObjectID danteWithProtocol = 700057;

    // Adds two models to the device library. The first names a control protocol, which gives its
    // device a generic control parameter. The second has none and becomes the plain third-party
    // device. The ids in the text must agree with the constants beside this function.
    void loadDanteWithProtocol()
    {
        EXPECT_TRUE (XDefinitionLibraryManager::C_Singleton.pelmorDeviceLibrary.XloadLibraryText (
            "<KAVREL><LIBRARY><DEFINITION ID=\"700057\" NAME=\"DANTE_AMP\" DESC=\"Dante amp\" MANUFACTURER=\"Acme\""
            " MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\" CTL_MAP=\"TRUE\" CTL_DRIVER_TYPE=\"0\" CTL_PCOL=\"960001\"/>"
            "<DEFINITION ID=\"701005\" NAME=\"3RD_PARTY_DEVICE\" DESC=\"Third-party device\" MANUFACTURER=\"Unknown\""
            " MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\"/>"
            "</LIBRARY></KAVREL>"));
    }

    constexpr KavrelObjectID thirdPartyModel = 701005;

    /** A project with a user device, a third-party amplifier (Dante, generic
        protocol, negative id, DEV_ATTR), a plain Dante device, a plain
        third-party device, presets, a schedule and control-logic results. */
    std::unique_ptr<XProjectContainer> fullProject (XDeviceScope& scope)
    {
        // The models and the protocol's parameter count must be known before the devices below are
        // created from their ids.
        loadDanteWithProtocol();
        scope.seam.protocolParameters[genericProtocol] = 2;

        auto project = makeProject();
        project->projectType = 1;
        project->projectID = "1765700000000";
        project->companyName = "Hall & <Foyer>";
        project->author = "R. \"Q\" Quill";
        // The key is the 64-bit hash of the password as decimal text, so the password itself does
        // not get into the project.
        project->key = juce::String (juce::String ("secret").hashCode64());

        auto* user = XBaseObject::XcreateObject (genericModel, project.get(), nullptr);
        auto* amp = dynamic_cast<XDanteDevice*> (XBaseObject::XcreateObject (danteWithProtocol, project.get(), nullptr));
        auto* dante = XBaseObject::XcreateObject (genericDante, project.get(), nullptr);
        auto* thirdParty = XBaseObject::XcreateObject (thirdPartyModel, project.get(), nullptr);
        EXPECT_NE (user, nullptr);
        EXPECT_NE (amp, nullptr);
        EXPECT_NE (dante, nullptr);
        EXPECT_NE (dynamic_cast<X3rdPartyDevice*> (thirdParty), nullptr);

        if (amp != nullptr)
        {
            // A negative id is a legal value that must survive saving with its sign.
            amp->mappedDeviceID = -3;
            amp->XsetControlDeviceID ("10.0.0.1");

            if (auto* parameter = amp->XgetGenericControlDeviceParameter())
            {
                // Replaces whatever the parameter held with one number and one text. The explicit
                // types choose the overload, and the < in the text has to be escaped when it is
                // written.
                parameter->XclearData();
                parameter->XaddDeviceAttr ((int) 7);
                parameter->XaddDeviceAttr (juce::String ("a<b"));
            }
        }

        // The order fixes the child positions other tests rely on: 0 is the user device, 1 the
        // amplifier, 2 the Dante device and 3 the third-party device.
        for (auto* device : { user, static_cast<XBaseObject*> (amp), dante, thirdParty })
        {
            if (auto* pelmor = dynamic_cast<XPelmorBaseDevice*> (device))
                pelmor->chOffsetDone = true;     // as on every device read from a file

            // The checks above do not end the function, so a device that could not be made is left
            // out here and the test fails by its expectation.
            if (device != nullptr)
                project->XaddChild (device);
        }

        // Presets 0 and 4 exist, so the power-on preset 4 and the schedule entry's preset 0 both
        // point at something real.
        EXPECT_TRUE (project->presetContainer->XaddProjectPresetData (0, "Day", true));
        EXPECT_TRUE (project->presetContainer->XaddProjectPresetData (4, "Night", false));
        project->powerOnPreset = 4;

        auto* entry = dynamic_cast<XProjectScheduleComponent*> (
            XBaseObject::XcreateObject (78103, project->scheduleContainer.get(), nullptr));
        EXPECT_NE (entry, nullptr);

        if (entry != nullptr)
        {
            entry->compName = "Morning";
            entry->presetID = 0;
            project->scheduleContainer->XaddChild (entry);
        }

        // Stands for what a compile would leave behind. No compile runs here, so the values are
        // set by hand to have something to save.
        project->controlSchematic->maxIOBuffer = 12;
        project->controlSchematic->installedDrivers.addArray ({ 5, 12, 7 });
        return project;
    }
}

//==============================================================================
TEST (XProjectContainer, AttributesFollowTheTableWithItsOmissions)
{
    XDeviceScope scope;
    auto project = makeProject();
    ASSERT_NE (project, nullptr);

    // The cases run in turn on one project and build on each other. The last one therefore keeps
    // the fields of the third and only sets the power-on preset back to 1000, which means none and
    // is not written. The type is written even when it is 0, while empty texts are left out.
    struct Case { const char* what; std::function<void (XProjectContainer&)> set; const char* written; };
    const Case cases[] = {
        { "fresh", [] (XProjectContainer&) {}, " PROJECT_TYPE=\"0\"" },
        { "negative type", [] (XProjectContainer& p) { p.projectType = -2; }, " PROJECT_TYPE=\"-2\"" },
        { "every field",
          [] (XProjectContainer& p)
          {
              p.companyName = "A&B <C>";
              p.projectType = 1;
              p.projectID = "1765700000000";
              p.companyAddress = "1 \"Main\" St";
              p.author = "R'Q";
              p.description = "d";
              p.note = "n";
              p.key = "-123";
              p.powerOnPreset = 5;
          },
          " COMPANY_NAME=\"A&amp;B &lt;C&gt;\" PROJECT_TYPE=\"1\" PROJECT_ID=\"1765700000000\""
          " COMPANY_ADDRESS=\"1 &quot;Main&quot; St\" AUTHOR=\"R&apos;Q\" DESC=\"d\" NOTE=\"n\" KEY=\"-123\""
          " POWERON_PRESET=\"5\"" },
        { "power-on preset back to none", [] (XProjectContainer& p) { p.powerOnPreset = 1000; },
          " COMPANY_NAME=\"A&amp;B &lt;C&gt;\" PROJECT_TYPE=\"1\" PROJECT_ID=\"1765700000000\""
          " COMPANY_ADDRESS=\"1 &quot;Main&quot; St\" AUTHOR=\"R&apos;Q\" DESC=\"d\" NOTE=\"n\" KEY=\"-123\"" },
    };

    // Taken from the new project, whose company name is empty, so the part ends right before the
    // type. It holds whatever attributes come first, and the test need not spell them out.
    const auto documentPart = projectAttributes (*project).upToFirstOccurrenceOf (" PROJECT_TYPE", false, false);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.set (*project);
        EXPECT_EQ (projectAttributes (*project), documentPart + c.written);

        auto reread = makeProject();
        // The written attributes are put on an element and read into a new project. Writing that
        // one again has to give the same string, so escaping and omission undo cleanly.
        auto element = XelementWith (projectAttributes (*project));
        ASSERT_TRUE (reread->XloadXMLAttribute (element.get()));
        EXPECT_EQ (projectAttributes (*reread), projectAttributes (*project));
    }
}

TEST (XProjectContainer, ANewProjectIdHasThirteenDigits)
{
    XDeviceScope scope;
    auto project = makeProject();
    project->XreGenerateProjectID();
    EXPECT_EQ (project->projectID.length(), 13);
    EXPECT_TRUE (project->projectID.containsOnly ("0123456789"));
}

// The second read goes into the same project as the first. Missing attributes therefore have to
// reset the fields: the power-on preset goes from 5 back to 1000 and does not stay as it was.
TEST (XProjectContainer, AnElementWithoutAttributesTakesTheDefaults)
{
    XDeviceScope scope;
    auto project = makeProject();
    // 65541 is 65536 + 5, so cutting it to 16 bits leaves 5.
    auto element = projectContainerParse ("<PROJECT DEF_ID=\"130001\" POWERON_PRESET=\"65541\"/>");
    ASSERT_TRUE (project->XloadXML (element.get()));
    EXPECT_EQ (project->powerOnPreset, 5);      // the low 16 bits

    element = projectContainerParse ("<PROJECT DEF_ID=\"130001\"/>");
    ASSERT_TRUE (project->XloadXML (element.get()));
    EXPECT_EQ (project->projectType, 0);
    EXPECT_EQ (project->powerOnPreset, 1000);
    EXPECT_TRUE (project->companyName.isEmpty() && project->projectID.isEmpty() && project->key.isEmpty());
    EXPECT_FALSE (project->modified);
}

// Duplicates are treated differently by kind: the first preset list counts, but the last schedule.
// Loose presets from the old layout count only if there is no list, and their tag is matched
// without regard to case.
TEST (XProjectContainer, ReadingPicksTheRightSubElements)
{
    XDeviceScope scope;

    const auto presetList = [] (const char* name, int number)
    {
        return juce::String ("<PROJECT_PRESET_LIST DEF_ID=\"78100\"><PROJECT_PRESET DEF_ID=\"78101\" NAME=\"") + name
             + "\" ID=\"" + juce::String (number) + "\"/></PROJECT_PRESET_LIST>";
    };

    const auto schedule = [] (const char* name)
    {
        return juce::String ("<SCHEDULER DEF_ID=\"130017\"><SCHEDULE_OBJECT DEF_ID=\"78103\" NAME=\"") + name
             + "\"/></SCHEDULER>";
    };

    struct Case { const char* what; juce::String body; const char* presets; const char* entries; };
    // The device in the last case has a valid id but an unknown tag. It is skipped without an
    // error, so the tag decides what is read and the id alone is not enough.
    const Case cases[] = {
        { "first of two preset lists", presetList ("First", 1) + presetList ("Second", 2), "First", "" },
        { "old-layout presets", "<PROJECT_PRESET DEF_ID=\"78101\" NAME=\"Old A\" ID=\"3\"/>"
                                "<project_preset DEF_ID=\"78101\" NAME=\"Old B\" ID=\"4\"/>", "Old A Old B", "" },
        { "old presets beside a list", presetList ("Listed", 1) + "<PROJECT_PRESET DEF_ID=\"78101\" NAME=\"Old\"/>",
          "Listed", "" },
        { "last of two schedules", schedule ("One") + schedule ("Two"), "", "Two" },
        { "unknown tags", "<ANOTHER_DEVICE DEF_ID=\"701004\"/><WHATEVER/>" + schedule ("Kept"), "", "Kept" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        readBothWays ("<PROJECT DEF_ID=\"130001\">" + c.body + "</PROJECT>", true, [&] (XProjectContainer& project)
        {
            // Presets and schedules live in containers of their own, so none of these bodies may
            // add to the project's children.
            EXPECT_TRUE (project.children.isEmpty());
            EXPECT_EQ (presetNames (project), c.presets);
            EXPECT_EQ (XnamesOfChildren (*project.scheduleContainer), c.entries);
        });
    }
}

TEST (XProjectContainer, PartsBeforeTheDevicesAreReadAfterThem)
{
    // A file's order does not matter: the presets, schedule and logic are
    // read once every device is there, however they are read.
    XDeviceScope scope;
    // The device comes last on purpose, behind the parts that are to be read after it. The comment
    // between them must be passed over by both ways of reading.
    const juce::String body =
        "<SCHEDULER DEF_ID=\"130017\"><SCHEDULE_OBJECT DEF_ID=\"78103\" NAME=\"Early\"/></SCHEDULER>"
        "<PROJECT_PRESET_LIST DEF_ID=\"78100\"><PROJECT_PRESET DEF_ID=\"78101\" NAME=\"Day\" ID=\"0\"/></PROJECT_PRESET_LIST>"
        "<!-- a comment between the children -->\n"
        "<GENERIC_DEVICE DEF_ID=\"701004\" COMP_ID=\"1\" NAME=\"Desk &amp; &quot;Stage&quot;\"/>";

    // The attribute in single quotes and the escaped > test the file reader against the parsed
    // element, since both have to give the same company name.
    readBothWays ("<PROJECT DEF_ID=\"130001\" COMPANY_NAME='A &gt; B'>" + body + "</PROJECT>", true, [] (XProjectContainer& project)
    {
        ASSERT_EQ (project.children.size(), 1);
        EXPECT_EQ (dynamic_cast<XNamedComponent*> (project.children[0])->compName, "Desk & \"Stage\"");
        EXPECT_EQ (project.companyName, "A > B");
        EXPECT_EQ (presetNames (project), "Day");
        EXPECT_EQ (XnamesOfChildren (*project.scheduleContainer), "Early");
        EXPECT_FALSE (project.modified);
    });
}

// The first body has an id that no class is registered for. The other two swap the ids of a preset
// and a schedule entry, so each container meets a known object of the wrong kind. One bad part
// fails the whole read.
TEST (XProjectContainer, AFailingPartEndsTheRead)
{
    XDeviceScope scope;
    const char* const bodies[] = {
        "<GENERIC_DEVICE DEF_ID=\"12345678\"/>",                                            // no such kind
        "<PROJECT_PRESET_LIST DEF_ID=\"78100\"><PROJECT_PRESET DEF_ID=\"78103\"/></PROJECT_PRESET_LIST>",
        "<SCHEDULER DEF_ID=\"130017\"><SCHEDULE_OBJECT DEF_ID=\"78101\"/></SCHEDULER>",
    };

    for (auto* body : bodies)
    {
        SCOPED_TRACE (body);
        XLogCapture log;
        readBothWays ("<PROJECT DEF_ID=\"130001\">" + juce::String (body) + "</PROJECT>", false, [] (XProjectContainer&) {});
    }
}

TEST (XProjectContainer, ABrokenFileIsRefusedWithALoggedReason)
{
    XDeviceScope scope;
    XTestFolder files;
    auto project = fullProject (scope);
    const auto saved = files.file ("Site.pjxml");
    ASSERT_TRUE (project->XsaveProjectXML (saved));
    const auto text = XreadFileText (saved);
    const auto devices = text.indexOf ("\n<DANTE_DEVICE");
    // The edits below search for this tag. Without a match they would return the text unchanged,
    // and the broken files would load without trouble.
    ASSERT_GT (devices, 0);

    // The reason is a reference to the reader's own constant, so the test follows a changed
    // wording. The bytes are a copy, built from the saved text by one small edit per case.
    const struct { const char* what; juce::String bytes; const juce::String& reason; } cases[] = {
        { "cut inside a device",      text.substring (0, devices + 40),                  XXMLStreamReader::C_truncated },
        { "cut before the root ends", text.upToLastOccurrenceOf ("</KAVREL>", false, false), XXMLStreamReader::C_truncated },
        { "a device's end tag lost",  text.replaceFirstOccurrenceOf ("</DANTE_DEVICE>", ""), XXMLStreamReader::C_unmatchedEndTag },
        { "a stray character",        text.replaceFirstOccurrenceOf ("\n<DANTE_DEVICE", "x<DANTE_DEVICE"), XXMLStreamReader::C_strayText },
        { "a document type",          "<!DOCTYPE KAVREL>" + text,                          XXMLReader::C_documentType },
        { "an instruction inside",    text.replaceFirstOccurrenceOf ("\n<DANTE_DEVICE", "<?pi x?><DANTE_DEVICE"), XXMLReader::C_instructionInRoot },
        { "an unknown entity",        text.replaceFirstOccurrenceOf ("Hall &amp;", "Hall &nbsp;"), XXMLReader::C_unknownEntity },
        { "no PROJECT element",       "<KAVREL><OTHER/></KAVREL>",                        XXMLStreamReader::C_elementNotFound },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = files.file ("Broken.pjxml");
        ASSERT_TRUE (file.replaceWithText (c.bytes));
        XLogCapture log;
        // A new project for each case, so one failed read cannot influence the next.
        auto reread = makeProject();
        EXPECT_FALSE (reread->XloadProjectXML (file));
        EXPECT_TRUE (log.contains (c.reason)) << log.text();
        EXPECT_TRUE (log.contains ("Project Node not found") || log.contains ("XXMLStreamReader::")) << log.text();
    }

    // Bytes that are no UTF-8, in the company name.
    const auto file = files.file ("Broken.pjxml");
    auto bytes = text.toStdString();
    // Replaces the four bytes of Hall by H, 0xC3 and l. 0xC3 opens a sequence of two bytes, but
    // the l after it cannot continue one. The work is done on a std::string and written as raw
    // data, because a text write would have to encode the characters again.
    bytes.replace (bytes.find ("Hall &amp;"), 4, "H\xC3l");
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    XLogCapture log;
    auto reread = makeProject();
    EXPECT_FALSE (reread->XloadProjectXML (file));
    EXPECT_TRUE (log.contains (XXMLReader::C_malformedUTF8)) << log.text();
}

//==============================================================================
TEST (XProjectContainer, AFullProjectSavesLoadsAndSavesByteIdentical)
{
    XDeviceScope scope;
    XTestFolder files;
    auto project = fullProject (scope);
    // All four devices must be present before saving. A device that could not be made is left out
    // of the project, and a round trip of three would prove less.
    ASSERT_EQ (project->children.size(), 4);

    const auto first = files.file ("Site.pjxml");
    ASSERT_TRUE (project->XsaveProjectXML (first));
    // A completed save clears the modified flag, which the project had from being filled.
    EXPECT_FALSE (project->modified);

    const auto text = XreadFileText (first);
    EXPECT_TRUE (text.contains ("\n<GENERIC_DEVICE DEF_ID=\"701004\"")) << text;
    EXPECT_TRUE (text.contains ("\n<DANTE_DEVICE DEF_ID=\"700057\"")) << text;
    EXPECT_TRUE (text.contains (" MAPPED_DEVICE_ID=\"-3\"")) << text;
    EXPECT_TRUE (text.contains ("\n<THIRD_PARTY_DEVICE DEF_ID=\"701005\"")) << text;
    EXPECT_TRUE (text.contains ("<DEV_ATTR")) << text;
    EXPECT_TRUE (text.contains ("<CTL_SCHEMATIC DEF_ID=\"130022\"")) << text;
    EXPECT_TRUE (text.contains (" MAX_IO_BUF=\"12\" INSTALLED_DRIVERS=\"5 12 7\"")) << text;
    EXPECT_TRUE (text.endsWith ("\n</CTL_SCHEMATIC>\n</PROJECT></KAVREL>")) << text;

    // Children, presets, schedule and logic, in that order.
    EXPECT_LT (text.lastIndexOf ("</THIRD_PARTY_DEVICE>"), text.indexOf ("<PROJECT_PRESET_LIST"));
    // The first closing tag is compared with the next opening one, so the sections may not overlap
    // or change places.
    EXPECT_LT (text.indexOf ("</PROJECT_PRESET_LIST>"), text.indexOf ("<SCHEDULER"));
    EXPECT_LT (text.indexOf ("</SCHEDULER>"), text.indexOf ("<CTL_SCHEMATIC"));

    auto reread = makeProject();
    ASSERT_TRUE (reread->XloadProjectXML (first));
    ASSERT_EQ (reread->children.size(), 4);
    // The type is checked besides the count, because the third-party device has to come back as
    // its own class.
    EXPECT_NE (dynamic_cast<X3rdPartyDevice*> (reread->children[3]), nullptr);
    EXPECT_EQ (reread->powerOnPreset, 4);
    EXPECT_EQ (reread->companyName, "Hall & <Foyer>");
    EXPECT_EQ (reread->key, project->key);      // a locked project stays locked
    EXPECT_EQ (reread->controlSchematic->installedDrivers, juce::Array<int> ({ 5, 12, 7 }));
    // Reading also records where the project came from; the backup check works with this path.
    EXPECT_EQ (reread->filePath, first.getFullPathName());
    EXPECT_FALSE (reread->modified);

    const auto second = files.file ("Again.pjxml");
    ASSERT_TRUE (reread->XsaveProjectXML (second));
    // Equal text for the second file shows that nothing was lost in reading, and that the file's
    // own name does not get into the contents.
    EXPECT_EQ (XreadFileText (second), text);
}

TEST (XProjectContainer, SchematicModulesAreReadOneByOneAndSaveByteIdentical)
{
    // The modules of a device's schematic are parsed one at a time as the
    // schematic reads them; what comes back must be what went out.
    XDeviceScope scope;
    XTestFolder files;
    int size = 0;
    const char* shipped = BinaryData::getNamedResource ("KavrelDSPComponentConf_xml", size);
    ASSERT_NE (shipped, nullptr);
    // Loads the module definitions that ship with the program. The modules added below take their
    // inputs and outputs from them.
    XDefinitionLibraryManager::C_Singleton.dspLibrary.XloadLibraryText (juce::String::fromUTF8 (shipped, size));

    auto project = fullProject (scope);
    auto* device = dynamic_cast<XBaseContainer*> (project->children[0]);
    ASSERT_NE (device, nullptr);
    auto* schematic = dynamic_cast<XSchematicContainer*> (
        XBaseObject::XcreateObject (XSchematicContainer::C_objectID, project->children[0], nullptr));
    ASSERT_NE (schematic, nullptr);
    schematic->dspType = 1;
    // The schematic was created with the device as its owner, but it is saved only once it is
    // among the device's children.
    device->XaddChild (schematic);

    XDSPCompilableComponent* previous = nullptr;

    // Adds four modules and joins each to the one before it, output 0 to input 0, which makes
    // three wires. The first pair gives the list its element type.
    for (const auto [kind, channels] : { std::pair { 5, 3 }, { 9, 4 }, { 15, 5 }, { 11, 1 } })
    {
        auto& module = XaddModule (*schematic, kind, channels);

        if (previous != nullptr)
            ASSERT_NE (previous->outputPoints[0]->XcreateNewOutputLink (previous->componentID, 0, module.componentID, 0), nullptr);

        previous = &module;
    }

    const auto first = files.file ("Site.pjxml");
    ASSERT_TRUE (project->XsaveProjectXML (first));
    const auto text = XreadFileText (first);
    // Equal first and last positions mean exactly one schematic in the file. The next check makes
    // sure it holds wires, since without them the test of the links below would have nothing to
    // compare.
    ASSERT_EQ (text.indexOf ("<SCHEMATIC"), text.lastIndexOf ("<SCHEMATIC")) << text;
    ASSERT_EQ (text.fromFirstOccurrenceOf ("<SCHEMATIC", false, false).upToFirstOccurrenceOf ("</SCHEMATIC>", false, false)
                   .indexOf ("<LA_LNK") > 0, true) << text;

    auto reread = makeProject();
    ASSERT_TRUE (reread->XloadProjectXML (first));
    auto* readDevice = dynamic_cast<XBaseContainer*> (reread->children[0]);
    ASSERT_NE (readDevice, nullptr);
    ASSERT_EQ (readDevice->children.size(), 1);
    auto* readSchematic = dynamic_cast<XSchematicContainer*> (readDevice->children[0]);
    ASSERT_NE (readSchematic, nullptr);
    ASSERT_EQ (readSchematic->children.size(), 4);

    // The wires are connected again: each ends at the next module.
    for (int i = 0; i < 4; ++i)
    {
        auto* module = dynamic_cast<XDSPCompilableComponent*> (readSchematic->children[i]);
        ASSERT_NE (module, nullptr);
        // With four modules, numbers 0 to 2 each have one wire going out and the last has none. On
        // the input side number 0 is free and the others are connected.
        EXPECT_EQ (module->outputPoints[0]->ioOutputLinks.size(), i < 3 ? 1 : 0) << i;
        EXPECT_EQ (module->inputPoints[0]->ioInputLink != nullptr, i > 0) << i;
    }

    const auto second = files.file ("Again.pjxml");
    ASSERT_TRUE (reread->XsaveProjectXML (second));
    EXPECT_EQ (XreadFileText (second), text);

    // A preset's values are read alike whether its children are kept as rows
    // or, for a form rows do not take (text in a value), built as a tree.
    ASSERT_TRUE (text.contains ("></DSP_V>")) << text;
    const auto withText = files.file ("WithText.pjxml");
    ASSERT_TRUE (withText.replaceWithText (text.replace ("></DSP_V>", ">x</DSP_V>")));
    auto fromTrees = makeProject();
    ASSERT_TRUE (fromTrees->XloadProjectXML (withText));
    const auto third = files.file ("FromTrees.pjxml");
    ASSERT_TRUE (fromTrees->XsaveProjectXML (third));
    // The added x does not come back, so the text inside a value element is dropped and both ways
    // of reading end in the same saved project.
    EXPECT_EQ (XreadFileText (third).replace ("FromTrees", "Site"), text.replace ("WithText", "Site"));

    // A module that does not parse fails the file, with the reader's reason.
    const auto broken = files.file ("Broken.pjxml");
    // The unknown entity sits inside a preset, which is parsed later than the surrounding project.
    // Its error has to travel up and fail the file as a whole.
    ASSERT_TRUE (broken.replaceWithText (text.replaceFirstOccurrenceOf ("<PRESET ", "<PRESET X=\"&nbsp;\" ")));
    XLogCapture log;
    EXPECT_FALSE (makeProject()->XloadProjectXML (broken));
    EXPECT_TRUE (log.contains (XXMLReader::C_unknownEntity)) << log.text();
}

// Each save moves the older files on by one number before the new one takes the name. After five
// saves the target holds v5, the backups 1 to 3 hold v4, v3 and v2, and v1 has dropped out.
TEST (XProjectContainer, SavingRotatesThreeBackups)
{
    XDeviceScope scope;
    XTestFolder files;
    auto project = makeProject();
    auto target = files.file ("Site.pjxml");

    for (int i = 1; i <= 5; ++i)
    {
        project->note = "v" + juce::String (i);
        ASSERT_TRUE (project->XsaveProjectXML (target));
    }

    // Reads the note straight from the text, without loading the project, so the result does not
    // depend on the reader.
    auto noteOf = [] (const juce::File& file) { return XreadFileText (file).fromFirstOccurrenceOf ("NOTE=\"", false, false)
                                                                           .upToFirstOccurrenceOf ("\"", false, false); };
    EXPECT_EQ (noteOf (target), "v5");
    EXPECT_EQ (noteOf (files.file ("Site.pjxml_Backup_1")), "v4");
    EXPECT_EQ (noteOf (files.file ("Site.pjxml_Backup_2")), "v3");
    EXPECT_EQ (noteOf (files.file ("Site.pjxml_Backup_3")), "v2");
    EXPECT_FALSE (files.file ("Site.pjxml_Backup_4").exists());
}

// The save goes through a temporary file beside the target, so a failure there happens before the
// target is touched.
TEST (XProjectContainer, AFailingWriteLeavesTheTargetIntact)
{
    XDeviceScope scope;
    XTestFolder files;
    auto project = makeProject();
    auto target = files.file ("Site.pjxml");
    project->note = "kept";
    ASSERT_TRUE (project->XsaveProjectXML (target));
    const auto before = XreadFileText (target);

    // A folder where the temporary file must go: it cannot be written.
    ASSERT_TRUE (files.file ("temp_Site.pjxml").createDirectory());
    project->note = "lost";
    // The first save cleared the flag. Setting it again gives the last check its meaning: a failed
    // save must leave the project marked as changed.
    project->XpropagateParentModifiedState (true);
    XLogCapture log;
    EXPECT_FALSE (project->XsaveProjectXML (target));
    EXPECT_EQ (XreadFileText (target), before);
    EXPECT_TRUE (project->modified);
}

TEST (XProjectContainer, ValidationAsksTheUserBeforeSaving)
{
    // One row of the table: what the device reports, what the user answers, which box has to
    // appear with which title row, and whether the file gets written.
    struct Case
    {
        const char* what;
        KavrelResultStatus status;
        bool answer;
        XComponentPromptBox::Kind kind;
        int title;
        bool saved;
    };

    // An invalid device does not block the save: the user decides.
    const Case cases[] = {
        { "warning, cancel", XRESULT_WARNING, false, XComponentPromptBox::XQUESTION, labelPleaseSelect, false },
        { "warning, ok", XRESULT_WARNING, true, XComponentPromptBox::XQUESTION, labelPleaseSelect, true },
        { "error, cancel", XRESULT_ERROR, false, XComponentPromptBox::XWARNING, labelWarningDetected, false },
        { "error, ok", XRESULT_ERROR, true, XComponentPromptBox::XWARNING, labelWarningDetected, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XDeviceScope scope;
        XTestFolder files;
        auto project = makeProject();
        auto target = files.file ("Site.pjxml");
        // The old contents serve as a marker that shows later whether the save reached the target.
        ASSERT_TRUE (target.replaceWithText ("old"));

        auto device = XmakeComponent<XValidatedDevice> (nullptr, genericModel);
        device->status = c.status;
        device->reason = "Bad device\n";
        project->XaddChild (device.release());

        // The scripted prompt gives this answer at once and keeps a record of each box, so the
        // answer has to be set before the save.
        scope.prompt.answer = c.answer;
        EXPECT_EQ (project->XsaveProjectXML (target), c.saved);
        ASSERT_EQ (scope.prompt.boxes.size(), 1u);
        EXPECT_EQ (scope.prompt.boxes[0].kind, c.kind);
        EXPECT_EQ (scope.prompt.boxes[0].titleRow, c.title);
        EXPECT_EQ (scope.prompt.boxes[0].firstButtonRow, labelOk);
        EXPECT_EQ (scope.prompt.boxes[0].secondButtonRow, labelCancel);
        EXPECT_EQ (scope.prompt.boxes[0].message, "Bad device\n");
        // Compares two truth values: the file must still be old exactly when nothing was saved.
        // The modified flag follows the same rule, as adding the device had set it.
        EXPECT_EQ (XreadFileText (target) == "old", ! c.saved);
        EXPECT_EQ (project->modified, ! c.saved);
    }
}

// The counterpart to the test before: devices without complaints must not bring up a box at all.
TEST (XProjectContainer, AValidProjectSavesWithoutAsking)
{
    XDeviceScope scope;
    XTestFolder files;
    auto project = fullProject (scope);
    ASSERT_TRUE (project->XsaveProjectXML (files.file ("Site.pjxml")));
    EXPECT_TRUE (scope.prompt.boxes.empty());
}

//==============================================================================
TEST (XProjectContainer, DeviceMapsDescribeEveryDevice)
{
    XDeviceScope scope;
    auto project = fullProject (scope);
    XDeviceIDMap ids, dspIds;
    XDeviceParameterMap parameters;
    XDeviceDSPTypeMap types;
    project->XbuildDeviceMaps (ids, dspIds, parameters, types);

    ASSERT_EQ (ids.size(), 4u);
    const auto* amp = dynamic_cast<XBaseDevice*> (project->children[1]);
    ASSERT_NE (amp, nullptr);
    // The maps are keyed by the component id the device has inside the project, not by its model
    // id.
    const auto ampID = project->children[1]->componentID;

    // Controlled through its IP: the control id stands for the device.
    EXPECT_EQ (ids[ampID], (juce::int64) XBaseDevice::XcontrolDeviceIDOf ("10.0.0.1"));
    // The map refers to the device's own parameter object and not to a copy, so the entry must not
    // be used once the device is gone.
    EXPECT_EQ (parameters[ampID], amp->genericControlParameter.get());
    // The project has no DSP device, so the two maps for DSP data stay empty though four devices
    // were visited.
    EXPECT_TRUE (dspIds.empty());
    EXPECT_TRUE (types.empty());
}

// Presets, schedule and logic are separate members and not children, so the project has to pass
// the flag on to them itself. Both directions are tested, because a flag that stays set would look
// like an unsaved change.
TEST (XProjectContainer, SubContainersFollowTheModifiedState)
{
    XDeviceScope scope;
    auto project = fullProject (scope);
    project->XpropagateChildModifiedState (true);
    EXPECT_TRUE (project->presetContainer->modified && project->scheduleContainer->modified
                 && project->controlSchematic->modified);
    project->XpropagateChildModifiedState (false);
    EXPECT_FALSE (project->presetContainer->modified || project->scheduleContainer->modified
                  || project->controlSchematic->modified || project->modified);
}

//==============================================================================
TEST (XProjectContainer, BackupSizeCheckOfTheSavedFile)
{
    XDeviceScope scope;
    XTestFolder files;
    auto project = makeProject();
    juce::String message;

    // Without a path there is no file that could be too large. The check returns true and still
    // explains in the message that no backup will be made.
    EXPECT_TRUE (project->XcheckProjectBackupFileSizeLimit (message));
    EXPECT_EQ (message, "Warning : No project file specified. Project backup will be skipped.");

    const auto file = files.file ("Big.pjxml");
    // The path is set while the file does not exist yet, which is the second outcome: false, with
    // the path in the message.
    project->filePath = file.getFullPathName();
    EXPECT_FALSE (project->XcheckProjectBackupFileSizeLimit (message));
    EXPECT_EQ (message, "Warning : Project file not found : " + file.getFullPathName());

    // The limit itself is still allowed, so 52480000 passes and 52480001 does not. The size
    // appears in the message as a plain count of bytes.
    struct Case { std::uintmax_t size; bool allowed; const char* message; };
    const Case cases[] = {
        { 52480000, true, "Project backup file okay to be saved." },
        { 52480001, false, "Warning : Project file size : 52480001Bytes is larger than system supoorted backup size 50MB. "
                           "Please backup project file manually." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        ASSERT_TRUE (file.replaceWithText ("x"));
        std::filesystem::resize_file (file.getFullPathName().toStdString(), c.size);     // sparse: no 50 MB written
        EXPECT_EQ (project->XcheckProjectBackupFileSizeLimit (message), c.allowed);
        EXPECT_EQ (message, c.message);
    }
}

// The check runs in XpresetModified, after the removal, and looks at the presets that are left.
// Removing preset 2 keeps 5; removing preset 5 itself resets the value to 1000, so the project
// cannot point at a preset that is gone.
TEST (XProjectContainer, ThePowerOnPresetFollowsItsPreset)
{
    XDeviceScope scope;
    auto project = makeProject();
    ASSERT_TRUE (project->presetContainer->XaddProjectPresetData (2, "Two", true));
    ASSERT_TRUE (project->presetContainer->XaddProjectPresetData (5, "Five", true));
    project->powerOnPreset = 5;

    project->presetContainer->XremoveChild (project->presetContainer->XgetProjectPreset (2));
    project->XpresetModified (project->presetContainer.get());
    EXPECT_EQ (project->powerOnPreset, 5);

    project->presetContainer->XremoveChild (project->presetContainer->XgetProjectPreset (5));
    project->XpresetModified (project->presetContainer.get());
    EXPECT_EQ (project->powerOnPreset, 1000);
}

TEST (XProjectContainer, KeyAndControlIPChecks)
{
    XDeviceScope scope;
    auto project = fullProject (scope);
    // Clears the flag that filling the project had set, so the check after the new key shows that
    // setting the key marks the project as changed.
    project->XpropagateChildModifiedState (false);
    project->XsetProjectKey (XProjectContainer::XpasswordKey ("pw"));
    EXPECT_EQ (project->key, juce::String (juce::String ("pw").hashCode64()));
    EXPECT_TRUE (project->modified);

    // The first address is the one fullProject gave to the amplifier, the second belongs to no
    // device. True means the address is taken.
    juce::String used ("10.0.0.1"), free ("10.0.0.2"), message;
    EXPECT_TRUE (project->XpropagateParentCheckConfigIPUsedRequest (used, message));
    EXPECT_TRUE (message.isNotEmpty());
    // Emptied by hand, because otherwise the text from the first call would still be there and the
    // last check could not tell who wrote it.
    message.clear();
    EXPECT_FALSE (project->XpropagateParentCheckConfigIPUsedRequest (free, message));
    EXPECT_TRUE (message.isEmpty());

    EXPECT_EQ (project->XfindDevice (project->children[1]->componentID), dynamic_cast<XBaseDevice*> (project->children[1]));
    // An id that no device has gives null, so callers have to test the result before using it.
    EXPECT_EQ (project->XfindDevice (99), nullptr);
}
