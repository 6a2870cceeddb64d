/*
 * Exercises a site manager device from creation through save, load and compile to the push onto
 * its box. Each test opens an XDeviceScope, whose seam holds the fake boxes, and registers the
 * object classes before it makes a device. The longer tests then bind a box, name the pages,
 * compile through XDeviceCompileRun, and read back either the files in the data folder or the
 * command that the fake box recorded. A push sends the two lists that a compile leaves on the
 * device, so a push that is meant to reach the box needs a compile, or lists set by hand, before
 * it.
 */
#include "container/XProjectDeviceFakes.h"

#include <model/container/XProjectScheduleContainer.h>
#include <model/container/XProjectThirdPartyControlContainer.h>
#include <model/container/XProjectWebServerContainer.h>
#include <model/devices/XOstrevinSMDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <model/panel/XControlPanelPages.h>
#include <model/project/XProjectScheduleComponent.h>
#include <model/project/XProjectThirdPartyControlComponent.h>

#include <base/settings/XSystemSetting.h>

#include <sys/stat.h>

using namespace XDeviceFixture;

namespace
{
    /** Stands in for the editors of the GUI: remembers what it shows. */
    class OstrevinSMDeviceXStubEditor : public XBaseObject
    {
    public:
        // Keeps a bare pointer to the edited object and does not own it; the editor test compares
        // this address with the page. The stub sets no objectID of its own, so the IDs checked
        // there come from the creation path.
        explicit OstrevinSMDeviceXStubEditor (const XObjectExtra& what) : shown (what.XgetObject()) {}
        const XBaseObject* shown;
    };

    /** The containers, pages and entries, and stub editors for them. */
    void registerSiteManagerKinds()
    {
        // The real classes go in first because the last registration under a name is the one that
        // counts: the stubs below must come after it to take effect.
        XBaseContainer::XregisterClasses();
        auto& factory = XObjectFactory::XgetInstance();

        for (auto* name : { "XControlPanelEditor", "XSchedulerEditor", "XSM3rdPartyControlEditor" })
            factory.XregisterClass (name, [] (const XObjectExtra& what) -> XBaseObject* { return new OstrevinSMDeviceXStubEditor (what); });
    }

    juce::File ostrevinSMDeviceDataFile (const juce::String& name)
    {
        return XSystemSetting::C_Singleton.XgetDataFile (name);
    }

    /** A site manager with its default children (and so one page). */
    std::unique_ptr<XOstrevinSMDevice> makeSiteManager (XPhysicalDevice* box = nullptr)
    {
        auto device = XmakeDevice<XOstrevinSMDevice> (genericModel, box);
        // EXPECT and not ASSERT, because a fatal GoogleTest assertion returns without a value and
        // so cannot be used in a function that returns the device. With box left null the device
        // comes back unbound.
        EXPECT_NE (device->XcreateDefaultChild(), nullptr);
        return device;
    }

    /** Renames the first page to first and adds pages named as the rest. */
    void namePages (XOstrevinSMDevice& device, std::initializer_list<const char*> names)
    {
        // A failed ASSERT in here ends only this helper, not the test that called it. The list is
        // expected to hold exactly one page on entry.
        auto* web = device.XgetWebServerContainer();
        ASSERT_NE (web, nullptr);
        bool first = true;

        for (auto* name : names)
        {
            // The first name goes to the page that already exists and each later one to a new
            // page, so two names on a fresh device give two pages. A second call would rename the
            // first page again and add more.
            auto* page = first ? web->children.getFirst() : web->XcreateDefaultChild();
            ASSERT_NE (page, nullptr);
            dynamic_cast<XControlPanelWebContainer*> (page)->compName = name;
            first = false;
        }
    }

    /** A site-manager box at id with a site-manager proxy. */
    XFakePhysicalDevice& addSiteManagerBox (XRecordingDeviceSeam& seam, juce::int64 id)
    {
        auto& box = seam.add (id);
        // Both classes matter to a push: a wrong physical class is refused before the box is
        // listed, a wrong proxy class only afterwards. PushFailures changes them one at a time.
        box.physicalClass = KavrelPhysicalDeviceClass::ostrevinSiteManager;
        box.proxyClass = KavrelProxyClass::ostrevinSiteManager;
        box.dante = false;
        box.name = "SM on the wall";
        return box;
    }

    juce::StringArray pairs (const juce::StringArray& sources, const juce::StringArray& destinations)
    {
        juce::StringArray joined;

        // Walks the sources only. If destinations is shorter, StringArray returns an empty string
        // for the missing index, so the gap shows up as "name -> " in the comparison; surplus
        // destinations would not show.
        for (int i = 0; i < sources.size(); ++i)
            joined.add (sources[i] + " -> " + destinations[i]);

        return joined;
    }
}

//==============================================================================
TEST (XOstrevinSMDevice, DefaultChildrenAndTheFiveEditors)
{
    XDeviceScope scope;
    XLogCapture log;
    registerSiteManagerKinds();
    auto device = XmakeDevice<XOstrevinSMDevice> (genericModel);

    // One call makes all three containers but returns only the first. Their order is fixed: pages,
    // third-party controls, schedule.
    auto* made = device->XcreateDefaultChild();
    ASSERT_NE (made, nullptr);
    ASSERT_EQ (device->children.size(), 3);
    EXPECT_EQ (made, device->children[0]);
    EXPECT_NE (dynamic_cast<XProjectWebServerContainer*> (device->children[0]), nullptr);
    EXPECT_NE (dynamic_cast<XProjectThirdPartyControlContainer*> (device->children[1]), nullptr);
    EXPECT_NE (dynamic_cast<XProjectScheduleContainer*> (device->children[2]), nullptr);

    // The first page is named as a page, not with the component's initial
    // "Name", which the page list would show like its column header.
    auto* first = dynamic_cast<XNamedComponent*> (device->XgetWebServerContainer()->children.getFirst());
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->compName, "Page 1");

    // A page added later is free to take the name the user gives it.
    {
        auto* web = device->XgetWebServerContainer();
        auto* added = dynamic_cast<XNamedComponent*> (web->XcreateDefaultChild());
        ASSERT_NE (added, nullptr);
        EXPECT_TRUE (added->XreplaceName ("Lobby")) << log.text();
        EXPECT_EQ (added->compName, "Lobby");
        // Takes the list back to one page. With "Lobby" still in it, the three names below would
        // lead to four pages and the size check would fail.
        web->XremoveChild (added);
    }

    namePages (*device, { "Page 1", "Page 2", "Page 3" });
    auto* web = device->XgetWebServerContainer();
    ASSERT_EQ (web->children.size(), 3);

    // Starts at a different type, so that the value checked afterwards must have been written by
    // the call.
    KavrelEditingPanelType panel = XEDITING_PANEL_SINGLE;
    juce::Array<XBaseObject*> editors;
    ASSERT_TRUE (device->XcreateObjectEditor (nullptr, panel, editors));
    EXPECT_EQ (panel, XEDITING_PANEL_SITE_MANAGER);
    EXPECT_EQ ((int) panel, 2);
    ASSERT_EQ (editors.size(), 5);

    // One editor per page comes first, in page order, followed by one each for the two other
    // containers: 3 + 2 = 5. The order of the last two is not the order of the children.
    const KavrelObjectID kinds[] = { 220013, 220013, 220013, 220015, 220014 };

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (editors[i]->objectID, kinds[i]) << i;

        if (i < 3)
        {
            EXPECT_EQ (dynamic_cast<OstrevinSMDeviceXStubEditor*> (editors[i])->shown, web->children[i]) << i;
        }
    }

    // The array holds plain pointers and deletes nothing, so the caller has to free the editors.
    for (auto* editor : editors)
        delete editor;

    // The page container gets no editor of its own when asked for as a child; its pages are edited
    // through the device's editors above.
    EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, web), nullptr);

    // Starts as an error, so XRESULT_OK must come from the call, while the message text shows that
    // a successful validation leaves the string alone.
    auto status = XRESULT_ERROR;
    juce::String message ("kept");
    EXPECT_TRUE (device->XvalidateDeviceForSave (status, message));
    EXPECT_EQ (status, XRESULT_OK);
    EXPECT_EQ (message, "kept");
    EXPECT_TRUE (device->XisSiteManagerDevice());
}

TEST (XOstrevinSMDevice, ItsPagesTakeTheProcessorsControlsWhenItsModelSaysSo)
{
    // The box writes its pages' parameters to the Pelmor processors: whether a
    // processor's control may go on a page is the site manager model's say,
    // though the pages sit in its page list rather than in the device itself.
    XDeviceScope scope;
    registerSiteManagerKinds();

    for (auto [model, supported] : { std::pair (pelmorControls, true), std::pair (genericModel, false) })
    {
        SCOPED_TRACE ((int) model);
        auto device = XmakeDevice<XOstrevinSMDevice> (model);
        ASSERT_NE (device->XcreateDefaultChild(), nullptr);
        auto* page = device->XgetWebServerContainer()->children.getFirst();
        ASSERT_NE (page, nullptr);
        // The question goes to the page's owner, which is the page list, so the answer depends on
        // the list finding the device above it and reading that device's model.
        EXPECT_EQ (XControlPanelContainer::XisSupportPelmorControlElement (page->owner), supported);
    }

    // A page list that no device holds decides nothing.
    XProjectWebServerContainer loose;
    EXPECT_FALSE (XControlPanelContainer::XisSupportPelmorControlElement (&loose));
}

TEST (XOstrevinSMDevice, AChildThatCannotBeMadeLeavesTheDeviceEmpty)
{
    XDeviceScope scope;
    XLogCapture log;
    registerSiteManagerKinds();
    // The schedule comes out as something else: the device must not take it.
    XObjectFactory::XgetInstance().XregisterClass ("XProjectScheduleContainer",
                                                   [] (const XObjectExtra&) -> XBaseObject* { return new XProjectWebServerContainer(); });
    auto device = XmakeDevice<XOstrevinSMDevice> (genericModel);

    // The pages and the third-party container can still be made here. An empty child list
    // therefore shows that the device keeps all three children or none.
    EXPECT_EQ (device->XcreateDefaultChild(), nullptr);
    EXPECT_TRUE (device->children.isEmpty());
    EXPECT_TRUE (log.contains ("XOstrevinSMDevice::XcreateDefaultChild: Error creating child web panel")) << log.text();
    // The factory is one shared instance, so the wrong maker would otherwise stay registered after
    // this test ends.
    registerSiteManagerKinds();
}

TEST (XOstrevinSMDevice, SavedAndReadBackWithItsBinding)
{
    XDeviceScope scope;
    XLogCapture log;
    registerSiteManagerKinds();
    addSiteManagerBox (scope.seam, 40);

    struct Case { juce::int64 stored; bool bound; };
    // 40 matches the box in the seam and binds on load. 0 stands for no binding and is not written
    // at all. -5 is written, but no box has that ID, so the device loads unbound.
    const Case cases[] = { { 40, true }, { 0, false }, { -5, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        auto device = makeSiteManager();
        namePages (*device, { "Main Room", "Lobby" });
        // Set directly and not through XmapPhysicalDevice, so that an ID without a matching box
        // can be stored too.
        device->mappedDeviceID = c.stored;
        // A card-based device read from a file always holds its channel
        // offsets; mark the new one the same so both saves compare.
        device->chOffsetDone = true;

        const auto text = XsaveDevice (*device);
        EXPECT_TRUE (text.startsWith ("\n<OSTREVIN_SITE_MASTER_DEVICE ")) << text;
        EXPECT_TRUE (text.endsWith ("\n</OSTREVIN_SITE_MASTER_DEVICE>")) << text;
        EXPECT_EQ (text.contains ("MAPPED_DEVICE_ID=\"" + juce::String (c.stored) + "\""), c.stored != 0) << text;

        // Made without default children, so the containers and the two pages found below can only
        // come from the XML.
        auto read = XmakeDevice<XOstrevinSMDevice> (genericModel);
        auto element = juce::parseXML (text);
        ASSERT_NE (element, nullptr);
        ASSERT_TRUE (read->XloadXML (element.get()));

        EXPECT_EQ (read->mappedPhysicalDevice != nullptr, c.bound);
        ASSERT_NE (read->XgetWebServerContainer(), nullptr);
        EXPECT_EQ (read->XgetWebServerContainer()->children.size(), 2);
        EXPECT_NE (read->XgetScheduleContainer(), nullptr);
        EXPECT_NE (read->XgetThirdPartyControlContainer(), nullptr);
        // Saving again must give the same text. For -5 this also shows that an ID whose box was
        // not found is kept and not reset to 0.
        EXPECT_EQ (XsaveDevice (*read), text);
    }
}

//==============================================================================
TEST (XOstrevinSMDevice, ACompileWithoutItsBoxOnlyWarns)
{
    XDeviceScope scope;
    XLogCapture log;
    registerSiteManagerKinds();
    auto& panel = scope.seam.add (50);
    // A box of another class can still be mapped, as the ASSERT on XmapPhysicalDevice shows; it is
    // the compile that notices the mismatch.
    panel.physicalClass = KavrelPhysicalDeviceClass::ostrevinTouch;

    struct Case { const char* what; juce::int64 id; };
    const Case cases[] = { { "unbound", 0 }, { "bound to another model", 50 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto device = makeSiteManager();

        if (c.id != 0)
        {
            ASSERT_TRUE (device->XmapPhysicalDevice (c.id));
        }

        // Stands for the result of an earlier compile. A compile that stops for lack of a box must
        // leave it in place, so the pointer is compared afterwards.
        XOstrevinWebFileListConfig::Ptr earlierList (new XOstrevinWebFileListConfig());
        device->webFileList = earlierList;

        XDeviceCompileRun run;
        run.selected = true;
        run.message = "kept";
        // Having no suitable box is not a failure: the call returns true, sets a warning and takes
        // the device out of the selection. Selected and message are preset so that a change, or
        // the lack of one, can be seen.
        EXPECT_TRUE (run.run (*device));
        EXPECT_FALSE (run.selected);
        EXPECT_EQ (run.status, XRESULT_WARNING);
        EXPECT_EQ (run.message, "kept");
        EXPECT_EQ (device->webFileList, earlierList);
        EXPECT_EQ (device->panelImageList, nullptr);
        EXPECT_FALSE (ostrevinSMDeviceDataFile ("scheduler.conf").exists());
    }
}

TEST (XOstrevinSMDevice, AMissingContainerOrProjectFailsTheCompileWithoutFiles)
{
    XDeviceScope scope;
    XLogCapture log;
    registerSiteManagerKinds();
    addSiteManagerBox (scope.seam, 40);

    // Read from a file that holds only the pages and the schedule.
    auto device = makeSiteManager();
    // Removed before the save, so the text lacks the container and the device loaded from it has
    // none either. The ASSERT on the text below guards that premise.
    device->XremoveChild (device->XgetThirdPartyControlContainer());
    device->mappedDeviceID = 40;
    const auto text = XsaveDevice (*device);
    ASSERT_FALSE (text.contains ("THIRD_PARTY_CONTROL")) << text;

    auto project = XmakeTestProject();
    auto* read = new XOstrevinSMDevice (nullptr);
    read->objectID = genericModel;
    read->XobjectInitialize();
    auto element = juce::parseXML (text);
    ASSERT_TRUE (read->XloadXML (element.get()));
    // The binding has to be there: without it the compile would end in the warning for an absent
    // box and never get to the missing container.
    ASSERT_NE (read->mappedPhysicalDevice, nullptr);
    project->XaddChild (read);

    XDeviceCompileRun run;
    EXPECT_FALSE (run.run (*read));
    // The return value alone reports this failure. The selection, status and message stay as they
    // were, unlike in the case without a box.
    EXPECT_TRUE (run.selected);
    EXPECT_EQ (run.status, XRESULT_OK);
    EXPECT_TRUE (run.message.isEmpty());

    // Without a project above it, a complete device fails as well.
    auto alone = makeSiteManager();
    // Bound and complete, so that the absent project is the one thing left to make the compile
    // fail.
    ASSERT_TRUE (alone->XmapPhysicalDevice (40));
    XDeviceCompileRun aloneRun;
    EXPECT_FALSE (aloneRun.run (*alone));

    // Checked after both runs: the containers and the project have to be found before the first
    // file is written, or a failed compile would leave part of a set behind.
    for (auto* name : { "scheduler.conf", "translator.conf", "project.conf", "web" })
    {
        EXPECT_FALSE (ostrevinSMDeviceDataFile (name).exists()) << name;
    }
}

TEST (XOstrevinSMDevice, ACompileWritesTheFilesAndInstallsNewLists)
{
    XDeviceScope scope;
    XLogCapture log;
    registerSiteManagerKinds();
    // The ID needs more than 32 bits, so a list that cut it down to 0x0C0D0E0F would fail the
    // checks on XgetDeviceID below.
    auto& box = addSiteManagerBox (scope.seam, 0x0A0B0C0D0E0F);
    box.proxyOnline = true;

    auto project = XmakeTestProject();
    // The ampersand and the quotes have to arrive in project.conf as &amp; and &quot;, because the
    // name is written into an XML attribute.
    project->compName = "Site & \"Co\"";
    // Released because the project takes the device as its child; the raw pointer is good for as
    // long as the project lives.
    auto* device = makeSiteManager (&box).release();
    project->XaddChild (device);
    namePages (*device, { "Main Room", "Lobby" });

    auto* mainRoom = dynamic_cast<XControlPanelWebContainer*> (device->XgetWebServerContainer()->children[0]);
    // The < tests escaping in password.conf. The part before it reads the same raw or escaped, so
    // the later search of the log for "s3cr" catches both forms.
    mainRoom->password = "s3cr<t";
    mainRoom->backgroundImageName = "room.png";
    mainRoom->backgroundImageData = juce::MemoryBlock ("\x89PNG", 4);

    auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (
        XBaseObject::XcreateObject (XProjectThirdPartyControlComponent::C_objectID, device->XgetThirdPartyControlContainer(), nullptr));
    ASSERT_NE (entry, nullptr);
    entry->compName = "Volume";
    entry->parameter.XsetDeviceProjectPermID (7);
    entry->parameter.XsetModuleDefinitionName (juce::String ("GAIN"));
    device->XgetThirdPartyControlContainer()->XaddChild (entry);

    XDeviceCompileRun run;
    // Maps the project-wide ID 7, set on the entry's parameter, to the device ID 0x1234.
    // translator.conf then shows it padded to twelve hex digits, 0x000000001234.
    run.ids[7] = 0x1234;
    ASSERT_TRUE (run.run (*device)) << run.message;
    EXPECT_TRUE (run.selected);
    // The target name is the box's name, not the name of the device in the project.
    EXPECT_EQ (run.targetName, "SM on the wall");
    EXPECT_TRUE (run.targetOnline);
    EXPECT_EQ (run.modified, XNETLIST_NOT_COMPARED);

    ASSERT_NE (device->webFileList, nullptr);
    ASSERT_NE (device->panelImageList, nullptr);
    EXPECT_EQ (device->webFileList->XgetDeviceID(), 0x0A0B0C0D0E0Fu);
    EXPECT_EQ (device->panelImageList->XgetDeviceID(), 0x0A0B0C0D0E0Fu);
    // Only the first page has a background image, so two pages give one image.
    EXPECT_EQ (device->panelImageList->XgetNumImages(), 1);
    // The compile changes the page itself: "room.png" gives way to the name under which the image
    // is listed.
    EXPECT_EQ (mainRoom->backgroundImageName, "PanelImage_1");

    EXPECT_TRUE (XreadFileText (ostrevinSMDeviceDataFile ("translator.conf")).contains ("DEV=\"0x000000001234\""));
    EXPECT_TRUE (XreadFileText (ostrevinSMDeviceDataFile ("scheduler.conf")).endsWith ("</SCHEDULE_LIST>\n</KAVREL>"));

    // Only the page with a password gets an entry, so Lobby is absent. The entry names the page's
    // file, where the space of "Main Room" has become an underscore.
    const auto passwords = ostrevinSMDeviceDataFile ("web").getChildFile ("password.conf");
    EXPECT_EQ (XreadFileText (passwords), "<KAVREL>\n<PAGE>\n  <PAGE_NAME>Main_Room.html</PAGE_NAME>\n"
                                          "  <PASSWORD>s3cr&lt;t</PASSWORD>\n</PAGE>\n</KAVREL>");
    struct stat info {};
    ASSERT_EQ (::stat (passwords.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type bits from st_mode. The file holds the password as text, so only
    // its owner may read or write it.
    EXPECT_EQ (info.st_mode & 0777, 0600u);
    EXPECT_FALSE (log.contains ("s3cr")) << log.text();

    const auto index = XreadFileText (ostrevinSMDeviceDataFile ("web").getChildFile ("index.html"));
    // The button shows the page name with its space, while the link carries the file name with the
    // underscore. The page without a password goes through the login script as well.
    EXPECT_TRUE (index.contains ("value=\"Main Room\" onClick=\"window.location='cgi/XLogin.php?PAGE=Main_Room.html'\"")) << index;
    EXPECT_TRUE (index.contains ("value=\"Lobby\" onClick=\"window.location='cgi/XLogin.php?PAGE=Lobby.html'\"")) << index;
    EXPECT_EQ (XreadFileText (ostrevinSMDeviceDataFile ("web").getChildFile ("webserver.conf")),
               "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n<DSP_DATA>\n</DSP_DATA>\n</KAVREL>");
    EXPECT_EQ (XreadFileText (ostrevinSMDeviceDataFile ("project.conf")),
               "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n<PROJECT NAME=\"Site &amp; &quot;Co&quot;\">\n"
               "</PROJECT>\n</KAVREL>\n");

    // A second compile installs a new pair; a holder of the first keeps it.
    const XOstrevinWebFileListConfig::Ptr firstList = device->webFileList;
    const XOstrevinPanelImageConfig::Ptr firstImages = device->panelImageList;
    ASSERT_TRUE (run.run (*device)) << run.message;
    EXPECT_NE (device->webFileList, firstList);
    EXPECT_NE (device->panelImageList, firstImages);
    // A count of one means that the device has let go of the old list and this variable is its
    // last holder.
    EXPECT_EQ (firstList->getReferenceCount(), 1);
}

//==============================================================================
TEST (XOstrevinSMDevice, ProjectConfListsEveryProcessorAndAnUnboundOneAsZero)
{
    XDeviceScope scope;
    XLogCapture log;
    registerSiteManagerKinds();
    auto& box = addSiteManagerBox (scope.seam, 40);
    box.proxyOnline = true;

    auto project = XmakeTestProject();
    project->compName = "Site";
    auto* device = makeSiteManager (&box).release();
    project->XaddChild (device);
    namePages (*device, { "Main Room" });

    // In project order: one bound processor, one not bound to any box; the
    // site manager itself is no processor and is not listed.
    for (juce::int64 id : { (juce::int64) 0x0012345678AB, (juce::int64) 0 })
    {
        auto* processor = dynamic_cast<XPelmorDSPDevice*> (XBaseObject::XcreateObject (700700, project.get(), nullptr));
        ASSERT_NE (processor, nullptr);
        // The seam has no box with this ID, so the line in project.conf has to come from the
        // stored number and not from a box that was found.
        processor->mappedDeviceID = id;
        project->XaddChild (processor);
    }

    XDeviceCompileRun run;
    ASSERT_TRUE (run.run (*device)) << run.message;
    EXPECT_EQ (XreadFileText (ostrevinSMDeviceDataFile ("project.conf")),
               "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n<PROJECT NAME=\"Site\">\n"
               "    <DEVICE ID=\"0x0012345678AB\"></DEVICE>\n"
               "    <DEVICE ID=\"0x000000000000\"></DEVICE>\n"
               "</PROJECT>\n</KAVREL>\n");
}

//==============================================================================
TEST (XOstrevinSMDevice, ThePushListsTenFilesAndFortyAssetsForTwoPages)
{
    XDeviceScope scope;
    XLogCapture log;
    registerSiteManagerKinds();
    auto& box = addSiteManagerBox (scope.seam, 40);
    auto project = XmakeTestProject();
    auto* device = makeSiteManager (&box).release();
    device->compName = "Site Manager";
    project->XaddChild (device);
    namePages (*device, { "Main Room", "Lobby" });

    XDeviceCompileRun run;
    ASSERT_TRUE (run.run (*device)) << run.message;
    // Held so that the push can be shown to send the very image list that the compile installed.
    const XOstrevinPanelImageConfig::Ptr images = device->panelImageList;

    juce::Array<XPhysicalDevice*> devices;
    juce::String message;
    ASSERT_TRUE (device->XpushProjectToPhysicalDevice (devices, true, true, message)) << message;
    EXPECT_TRUE (message.isEmpty()) << message;
    ASSERT_EQ (devices.size(), 1);
    EXPECT_EQ (devices[0], &box);

    ASSERT_EQ (box.commands.size(), 1u);
    const auto& command = box.commands[0];
    EXPECT_EQ (command.mode, 0);
    EXPECT_EQ (command.command, 20);
    ASSERT_EQ (command.values.size(), 3);
    // The fake notes both states at the moment the command is queued. They must already say
    // loading by then; set afterwards, they could overwrite what the box reports.
    EXPECT_EQ (command.readyAtQueue, XDEVICE_LOADING);
    EXPECT_EQ (command.proxyReadyAtQueue, XDEVICE_LOADING);
    EXPECT_EQ (box.readyMessages, 1);

    auto* list = dynamic_cast<XOstrevinWebFileListConfig*> (command.values[0].getObject());
    ASSERT_NE (list, nullptr);
    // The list in the command is the one the device now holds, so no separate copy is sent.
    EXPECT_EQ (list, device->webFileList.get());
    EXPECT_EQ (list->XgetDeviceID(), 40u);
    EXPECT_EQ (command.values[1].getObject(), images.get());
    EXPECT_EQ (command.values[2].toString(), "Site Manager");

    const auto d = XSystemSetting::C_Singleton.dataFolder;
    // Six fixed files come first, then two for each page, its HTML and its numbered script: 6 + 2
    // * 2 = 10. Destinations are relative to the folder that receives index.html, so "../conf/"
    // leads out of it. The order is compared too.
    const juce::StringArray expectedFiles {
        d + "/project.conf -> ../conf/project.conf",
        d + "/web/webserver.conf -> ../conf/webserver.conf",
        d + "/translator.conf -> ../conf/translator.conf",
        d + "/scheduler.conf -> ../conf/scheduler.conf",
        d + "/web/index.html -> index.html",
        d + "/web/password.conf -> ../conf/password.conf",
        d + "/web/Main_Room.html -> Main_Room.html",
        d + "/web/javascript/XObjectList_0.js -> javascript/XObjectList_0.js",
        d + "/web/Lobby.html -> Lobby.html",
        d + "/web/javascript/XObjectList_1.js -> javascript/XObjectList_1.js",
    };
    EXPECT_EQ (pairs (list->XgetFileSources(), list->XgetFileDestinations()), expectedFiles);

    const auto resources = pairs (list->XgetResourceNames(), list->XgetResourceDestinations());
    // The 40 assets fall into three runs: 0 to 23 go to styles, 24 to 34 to javascript and 35 to
    // 39 to cgi, that is 24 + 11 + 5. The checks sit at the edges of the runs, so a moved or
    // dropped asset shifts them.
    ASSERT_EQ (resources.size(), 40);
    EXPECT_EQ (resources[0], "Dial10X.png -> styles/Dial10X.png");
    EXPECT_EQ (resources[23], "XLed.css -> styles/XLed.css");
    EXPECT_EQ (resources[24], "XBaseCore.js -> javascript/XBaseCore.js");
    EXPECT_EQ (resources[34], "XLed.js -> javascript/XLed.js");
    EXPECT_EQ (resources[35], "XDSPRead.php -> cgi/XDSPRead.php");
    EXPECT_EQ (resources[39], "XLogin.php -> cgi/XLogin.php");

    // A second push sends a list of its own, not a longer one.
    ASSERT_TRUE (device->XpushProjectToPhysicalDevice (devices, false, true, message));
    auto* second = dynamic_cast<XOstrevinWebFileListConfig*> (box.commands[1].values[0].getObject());
    ASSERT_NE (second, nullptr);
    EXPECT_NE (second, list);
    // Adding to the list of the first push would give 20 files and 80 assets here. The first
    // command still refers to its own list, which must not change after it was queued.
    EXPECT_EQ (second->XgetFileSources().size(), 10);
    EXPECT_EQ (second->XgetResourceNames().size(), 40);
}

TEST (XOstrevinSMDevice, WithoutPagesThePushSendsTheFixedFilesAndAssets)
{
    XDeviceScope scope;
    XLogCapture log;
    registerSiteManagerKinds();
    auto& box = addSiteManagerBox (scope.seam, 40);
    juce::Array<XBaseObject*> noPages;
    XOstrevinWebFileListConfig::Ptr list (new XOstrevinWebFileListConfig());
    XOstrevinPanelImageConfig::Ptr images (new XOstrevinPanelImageConfig());
    juce::Array<XPhysicalDevice*> devices;
    juce::String message;

    // The static form takes the box, the pages and the lists as arguments, so it runs without a
    // device or project. With no pages, just the six fixed files remain, and the number of assets
    // stays the same.
    ASSERT_TRUE (XOstrevinSMDevice::XgenericPushProjectToPhysicalDevice ("SM", &box, noPages, list, images, devices, message));
    EXPECT_EQ (list->XgetFileSources().size(), 6);
    EXPECT_EQ (list->XgetResourceNames().size(), 40);
}

TEST (XOstrevinSMDevice, PushFailures)
{
    struct Case
    {
        const char* what;
        bool bind, compile, proxy, accept;
        KavrelPhysicalDeviceClass physicalClass;
        KavrelProxyClass proxyClass;
        const char* message;
        // How far the push got: appended counts the boxes put into the caller's array, commands
        // those that the fake recorded.
        int appended, commands;
    };
    // The rows follow the order in which a push can stop. Without a suitable box or the lists,
    // nothing is appended. From the proxy on, the box is already in the array when the push fails,
    // so a caller can find it there even after a false return. Only the refusing proxy has seen a
    // command.
    const Case cases[] = {
        { "not bound", false, true, true, true, KavrelPhysicalDeviceClass::ostrevinSiteManager,
          KavrelProxyClass::ostrevinSiteManager, "<12>SM<15>\n", 0, 0 },
        { "bound to another kind of box", true, true, true, true, KavrelPhysicalDeviceClass::ostrevinPC,
          KavrelProxyClass::ostrevinSiteManager, "<12>SM<15>\n", 0, 0 },
        { "never compiled", true, false, true, true, KavrelPhysicalDeviceClass::ostrevinSiteManager,
          KavrelProxyClass::ostrevinSiteManager, "", 0, 0 },
        { "offline, no proxy", true, true, false, true, KavrelPhysicalDeviceClass::ostrevinSiteManager,
          KavrelProxyClass::ostrevinSiteManager, "<75>SM\n", 1, 0 },
        { "a proxy of another kind", true, true, true, true, KavrelPhysicalDeviceClass::ostrevinSiteManager,
          KavrelProxyClass::ostrevinTouch, "<75>SM\n", 1, 0 },
        { "the proxy refuses", true, true, true, false, KavrelPhysicalDeviceClass::ostrevinSiteManager,
          KavrelProxyClass::ostrevinSiteManager, "<75>SM\n", 1, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XDeviceScope scope;
        XLogCapture log;
        registerSiteManagerKinds();
        auto& box = addSiteManagerBox (scope.seam, 40);
        box.physicalClass = c.physicalClass;
        box.proxyClass = c.proxyClass;
        box.proxy = c.proxy;
        box.acceptCommands = c.accept;
        // An unusual starting state, so the check below can tell the old status being kept or put
        // back from a fixed value being written. This matters most when the proxy refuses, since
        // the box is marked as loading before a command is queued.
        box.readyStatus = XDEVICE_LOAD_FAILED;

        auto project = XmakeTestProject();
        auto* device = makeSiteManager().release();
        device->compName = "SM";
        project->XaddChild (device);

        if (c.bind)
        {
            ASSERT_TRUE (device->XmapPhysicalDevice (40));
        }

        if (c.compile)
        {
            // Empty lists are enough to count as compiled here: the push gets past this point
            // because the pointers are set.
            device->webFileList = new XOstrevinWebFileListConfig();
            device->panelImageList = new XOstrevinPanelImageConfig();
        }

        juce::Array<XPhysicalDevice*> devices;
        juce::String message;
        EXPECT_FALSE (device->XpushProjectToPhysicalDevice (devices, false, true, message));
        EXPECT_EQ (message, c.message);
        EXPECT_EQ (devices.size(), c.appended);
        EXPECT_EQ ((int) box.commands.size(), c.commands);
        EXPECT_EQ (box.readyStatus, XDEVICE_LOAD_FAILED);
        EXPECT_EQ (box.proxyReadyStatus, XDEVICE_READY);
        EXPECT_EQ (box.readyMessages, 0);
    }
}

TEST (XOstrevinSMDevice, ThePushNeedsItsPageContainer)
{
    XDeviceScope scope;
    XLogCapture log;
    registerSiteManagerKinds();
    auto& box = addSiteManagerBox (scope.seam, 40);
    auto device = makeSiteManager (&box);
    device->XremoveChild (device->XgetWebServerContainer());

    juce::Array<XPhysicalDevice*> devices;
    juce::String message;
    EXPECT_FALSE (device->XpushProjectToPhysicalDevice (devices, false, true, message));
    // No compile has run either, yet the message is about the container. A missing list gives an
    // empty message, so the container must be looked for first.
    EXPECT_EQ (message, "Error getting web server config container");
    EXPECT_TRUE (devices.isEmpty());
}
