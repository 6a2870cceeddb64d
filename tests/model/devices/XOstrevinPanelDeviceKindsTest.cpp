#include "XDeviceTestSupport.h"
#include "panel/XPanelTestSupport.h"

#include <model/devices/panels/XOstrevinMiniDevice.h>
#include <model/devices/panels/XOstrevinPCDevice.h>
#include <model/devices/panels/XOstrevinTouchDevice.h>
#include <model/panel/XControlPanelPages.h>

#include <base/core/XObjectFactory.h>
#include <definitions/library/XDefinitionLibraryManager.h>

#include <algorithm>
#include <functional>

using namespace XDeviceFixture;

namespace
{
    /** Mini models: one naming a shipped template, one naming none, one
        naming a template that does not exist. */
    constexpr KavrelObjectID miniWithTemplate = 950010, miniWithoutChild = 950011, miniUnknownTemplate = 950012;

    const char* const miniModels =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"950010\" NAME=\"MINI_B4\" DESC=\"Mini\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\""
        " CHILD=\"MiniPanel_B4_xml\"/>"
        "<DEFINITION ID=\"950011\" NAME=\"MINI_NONE\" DESC=\"Mini\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\"/>"
        "<DEFINITION ID=\"950012\" NAME=\"MINI_LOST\" DESC=\"Mini\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\""
        " CHILD=\"MiniPanel_Lost_xml\"/>"
        "</LIBRARY></KAVREL>";

    class OstrevinPanelDeviceKindsXStubEditor : public XBaseObject
    {
    public:
        explicit OstrevinPanelDeviceKindsXStubEditor (const XObjectExtra& what) : shown (what.XgetObject()) {}
        const XBaseObject* shown;
    };

    /** The page kinds and stub editors in place of the user interface's. */
    void registerPagesAndEditors()
    {
        XBaseContainer::XregisterClasses();

        for (auto* name : { "XControlPanelEditor", "XMiniControlPanelEditor" })
            XObjectFactory::XgetInstance().XregisterClass (name, [] (const XObjectExtra& what) -> XBaseObject*
                                                           { return new OstrevinPanelDeviceKindsXStubEditor (what); });
    }

    template <class Page>
    Page* addPage (XBaseContainer& device, KavrelObjectID id, int displayOrder)
    {
        auto* page = new Page();
        page->objectID = id;
        page->XobjectInitialize();
        device.XaddChild (page);
        page->displayOrder = displayOrder;
        return page;
    }

    /** A page that fails its compile and counts the compiles. */
    template <class Page>
    class XFailingPage : public Page
    {
    public:
        explicit XFailingPage (int& count) : compiles (count) {}

        bool XcompilePanel (const XDeviceIDMap&, const XDeviceIDMap&, const XDeviceParameterMap&,
                            const XDeviceDSPTypeMap&, KavrelResultStatus& status, juce::String& message) override
        {
            ++compiles;
            status = XRESULT_ERROR;
            message << "page failed\n";
            return false;
        }

        int& compiles;
    };

    XFakePhysicalDevice& ostrevinPanelDeviceKindsAddBox (XRecordingDeviceSeam& seam, KavrelPhysicalDeviceClass kind)
    {
        auto& box = seam.add (1234);
        box.physicalClass = kind;
        box.dante = false;
        return box;
    }

    /** A touch or PC device bound to a box of its kind at 1234. */
    std::unique_ptr<XOstrevinPanelConfigDevice> makeBoundConfigDevice (XRecordingDeviceSeam& seam, bool touch)
    {
        auto& box = ostrevinPanelDeviceKindsAddBox (seam, touch ? KavrelPhysicalDeviceClass::ostrevinTouch : KavrelPhysicalDeviceClass::ostrevinPC);

        if (touch)
            return XmakeDevice<XOstrevinTouchDevice> (genericModel, &box);

        return XmakeDevice<XOstrevinPCDevice> (genericModel, &box);
    }

    /** Gives page a background picture of four bytes. */
    void giveBackground (XControlPanelContainer& page)
    {
        page.backgroundImageName = "back.png";
        page.backgroundImageData = juce::MemoryBlock ("\x89PNG", 4);
    }
}

//==============================================================================
TEST (XOstrevinMiniDevice, DefaultChildIsReadFromTheModelsTemplate)
{
    XDeviceScope scope;
    XLogCapture log;
    XScopedPanelClasses classes;
    ASSERT_TRUE (XDefinitionLibraryManager::C_Singleton.pelmorDeviceLibrary.XloadLibraryText (miniModels));

    auto device = XmakeDevice<XOstrevinMiniDevice> (miniWithTemplate);
    auto* made = device->XcreateDefaultChild();
    ASSERT_NE (made, nullptr) << log.text();
    ASSERT_EQ (device->children.size(), 1);
    EXPECT_EQ (device->children[0], made);
    auto* page = dynamic_cast<XControlPanelMiniContainer*> (made);
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->objectID, 130008);
    EXPECT_FALSE (page->children.isEmpty());
    EXPECT_FALSE (log.contains ("Error creating child mini panel"));

    for (auto model : { miniWithoutChild, miniUnknownTemplate, genericModel })
    {
        SCOPED_TRACE (model);
        XLogCapture failed;
        auto without = XmakeDevice<XOstrevinMiniDevice> (model);
        EXPECT_EQ (without->XcreateDefaultChild(), nullptr);
        EXPECT_TRUE (without->children.isEmpty());
        EXPECT_TRUE (failed.contains ("XOstrevinMiniDevice::XcreateDefaultChild: Error creating child mini panel"))
            << failed.text();
    }
}

TEST (XOstrevinMiniDevice, OneEditorForTheFirstMiniPage)
{
    XDeviceScope scope;
    XLogCapture log;
    registerPagesAndEditors();
    auto device = XmakeDevice<XOstrevinMiniDevice> (genericModel);

    auto panelType = XEDITING_PANEL_PAGES;
    juce::Array<XBaseObject*> editors;
    EXPECT_FALSE (device->XcreateObjectEditor (nullptr, panelType, editors));
    EXPECT_EQ (panelType, XEDITING_PANEL_SINGLE);
    EXPECT_TRUE (editors.isEmpty());
    EXPECT_TRUE (log.contains ("XOstrevinMiniDevice::XcreateObjectEditor: Not able to obtain mini panel for device"));

    auto* page = addPage<XControlPanelMiniContainer> (*device, 130008, 0);
    panelType = XEDITING_PANEL_PAGES;
    ASSERT_TRUE (device->XcreateObjectEditor (nullptr, panelType, editors));
    EXPECT_EQ (panelType, XEDITING_PANEL_SINGLE);
    ASSERT_EQ (editors.size(), 1);
    EXPECT_EQ (editors[0]->objectID, 220005);
    EXPECT_EQ (editors[0]->guiObjectID, 9999999);
    EXPECT_EQ (dynamic_cast<OstrevinPanelDeviceKindsXStubEditor*> (editors[0])->shown, static_cast<XBaseObject*> (page));
    std::unique_ptr<XBaseObject> editor (editors[0]);

    std::unique_ptr<XBaseObject> forChild (device->XcreateObjectEditorForChild (nullptr, page));
    ASSERT_NE (forChild, nullptr);
    EXPECT_EQ (forChild->objectID, 220005);

    XControlPanelMiniContainer stranger;
    EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
    EXPECT_TRUE (log.contains ("XOstrevinMiniDevice->XcreateObjectEditorForChild: Child not found!"));
}

TEST (XOstrevinMiniDevice, CompileWithoutPagesLeavesAnUntouchedTable)
{
    XDeviceScope scope;
    auto& box = ostrevinPanelDeviceKindsAddBox (scope.seam, KavrelPhysicalDeviceClass::ostrevinMini);
    auto device = XmakeDevice<XOstrevinMiniDevice> (genericModel, &box);

    XDeviceCompileRun compile;
    ASSERT_TRUE (compile.run (*device));
    ASSERT_NE (device->miniPanelConfig, nullptr);
    ASSERT_NE (device->panelDesign, nullptr);
    EXPECT_EQ (device->miniPanelConfig->XgetFilledSize(), 0u);
    EXPECT_EQ (device->miniPanelConfig->XgetDeviceID(), 1234u);
    EXPECT_EQ (device->panelDesign->XgetDeviceID(), 1234u);
    EXPECT_EQ (device->panelDesign->XgetBufferSize(), 0u);
    EXPECT_EQ (device->panelDesign->XgetPowerOnPreset(), 1000);
    EXPECT_TRUE (device->panelDesign->XgetProjectID().isEmpty());

    const auto* table = device->miniPanelConfig->XgetData();
    EXPECT_TRUE (std::all_of (table, table + XOstrevinMiniPanelConfig::C_tableSize, [] (juce::uint8 b) { return b == 0xFF; }));
}

TEST (XOstrevinMiniDevice, GenericCompileRefusesOtherBoxesAndStopsAtTheFirstFailingPage)
{
    XDeviceScope scope;
    XLogCapture log;
    auto& mini = ostrevinPanelDeviceKindsAddBox (scope.seam, KavrelPhysicalDeviceClass::ostrevinMini);
    auto& other = scope.seam.add (55);
    other.physicalClass = KavrelPhysicalDeviceClass::ostrevinTouch;

    XControlPanelPCContainer notMini;
    juce::Array<XBaseObject*> pages { &notMini };
    XDeviceIDMap ids, dspIds;
    XDeviceParameterMap parameters;
    XDeviceDSPTypeMap types;
    XOstrevinMiniPanelConfig config;
    auto status = XRESULT_OK;
    juce::String message;

    // No mini page: true, nothing written.
    EXPECT_TRUE (XOstrevinMiniDevice::XgenericCompileMiniDevice (ids, dspIds, parameters, types, pages, "Panel", &mini,
                                                                 &config, status, message));
    EXPECT_EQ (status, XRESULT_OK);
    EXPECT_TRUE (message.isEmpty());

    for (XPhysicalDevice* box : { static_cast<XPhysicalDevice*> (&other), static_cast<XPhysicalDevice*> (nullptr) })
    {
        status = XRESULT_WARNING;
        message.clear();
        EXPECT_FALSE (XOstrevinMiniDevice::XgenericCompileMiniDevice (ids, dspIds, parameters, types, pages, "Panel", box,
                                                                      &config, status, message));
        EXPECT_EQ (message, "<12>Panel<15>\n");
        EXPECT_EQ (status, XRESULT_WARNING);
    }

    // Without a table the first mini page fails; the compile stops there.
    XControlPanelMiniContainer first, second;
    pages = { &first, &second };
    status = XRESULT_OK;
    message.clear();
    EXPECT_FALSE (XOstrevinMiniDevice::XgenericCompileMiniDevice (ids, dspIds, parameters, types, pages, "Panel", &mini,
                                                                  nullptr, status, message));
    EXPECT_EQ (status, XRESULT_ERROR);
    EXPECT_EQ (message.indexOf ("MINI0001"), message.lastIndexOf ("MINI0001")) << message;
}

//==============================================================================
TEST (XOstrevinPanelConfigDevice, DefaultPages)
{
    XDeviceScope scope;
    XLogCapture log;
    registerPagesAndEditors();

    auto pc = XmakeDevice<XOstrevinPCDevice> (genericModel);
    auto* pcPage = dynamic_cast<XControlPanelPCContainer*> (pc->XcreateDefaultChild());
    ASSERT_NE (pcPage, nullptr);
    EXPECT_EQ (pc->children.size(), 1);
    EXPECT_EQ (pcPage->objectID, 130007);
    EXPECT_EQ (pcPage->compName, "Page 1");

    auto touch = XmakeDevice<XOstrevinTouchDevice> (genericModel);
    auto* touchPage = dynamic_cast<XControlPanelTouchContainer*> (touch->XcreateDefaultChild());
    ASSERT_NE (touchPage, nullptr);
    EXPECT_EQ (touch->children.size(), 1);
    EXPECT_EQ (touchPage->objectID, 130013);
    EXPECT_EQ (touchPage->guiObjectID, 9999999);
    EXPECT_EQ (touchPage->compName, "Page 1");
    EXPECT_EQ (touchPage->containerWidth, 800);
    EXPECT_EQ (touchPage->containerHeight, 430);
    EXPECT_EQ (touchPage->owner, touch.get());
}

TEST (XOstrevinPanelConfigDevice, OneEditorPerPageInDisplayOrderUpToAGap)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<XOstrevinPanelDevice>()> make;
        std::function<XBaseObject* (XBaseContainer&, int)> page;
        KavrelObjectID editor;
        const char* childLog;
    };
    const Case cases[] = {
        { "pc", [] { return std::unique_ptr<XOstrevinPanelDevice> (XmakeDevice<XOstrevinPCDevice> (genericModel)); },
          [] (XBaseContainer& d, int order) -> XBaseObject* { return addPage<XControlPanelPCContainer> (d, 130007, order); },
          220004, "XOstrevinPCDevice->XcreateObjectEditorForChild: Child not found!" },
        { "touch", [] { return std::unique_ptr<XOstrevinPanelDevice> (XmakeDevice<XOstrevinTouchDevice> (genericModel)); },
          [] (XBaseContainer& d, int order) -> XBaseObject* { return addPage<XControlPanelTouchContainer> (d, 130013, order); },
          220011, "XOstrevinTouchDevice->XcreateObjectEditorForChild: Child not found!" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XDeviceScope scope;
        XLogCapture log;
        registerPagesAndEditors();
        auto device = c.make();

        auto panelType = XEDITING_PANEL_SINGLE;
        juce::Array<XBaseObject*> editors;
        EXPECT_TRUE (device->XcreateObjectEditor (nullptr, panelType, editors));
        EXPECT_EQ (panelType, XEDITING_PANEL_PAGES);
        EXPECT_TRUE (editors.isEmpty());

        // Orders 1, 0 and 3: the pages of 0 and 1 get editors, in that order;
        // the gap at 2 ends the walk.
        auto* second = c.page (*device, 1);
        auto* first = c.page (*device, 0);
        c.page (*device, 3);

        ASSERT_TRUE (device->XcreateObjectEditor (nullptr, panelType, editors));
        ASSERT_EQ (editors.size(), 2);
        juce::OwnedArray<XBaseObject> owned;
        owned.addArray (editors);

        EXPECT_EQ (dynamic_cast<OstrevinPanelDeviceKindsXStubEditor*> (editors[0])->shown, static_cast<XBaseObject*> (first));
        EXPECT_EQ (dynamic_cast<OstrevinPanelDeviceKindsXStubEditor*> (editors[1])->shown, static_cast<XBaseObject*> (second));

        for (auto* editor : editors)
        {
            EXPECT_EQ (editor->objectID, c.editor);
            EXPECT_EQ (editor->guiObjectID, 9999999);
        }

        std::unique_ptr<XBaseObject> forChild (device->XcreateObjectEditorForChild (nullptr, first));
        ASSERT_NE (forChild, nullptr);
        EXPECT_EQ (forChild->objectID, c.editor);

        XControlPanelMiniContainer stranger;
        EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
        EXPECT_TRUE (log.contains (c.childLog)) << log.text();
    }
}

TEST (XOstrevinPanelConfigDevice, OnlyTheTouchCompileCollectsThePictures)
{
    for (const bool touchKind : { false, true })
    {
        SCOPED_TRACE (touchKind ? "touch" : "pc");
        XDeviceScope scope;
        XLogCapture log;
        auto device = makeBoundConfigDevice (scope.seam, touchKind);

        XControlPanelContainer* page = touchKind ? static_cast<XControlPanelContainer*> (addPage<XControlPanelTouchContainer> (*device, 130013, 0))
                                                 : static_cast<XControlPanelContainer*> (addPage<XControlPanelPCContainer> (*device, 130007, 0));
        giveBackground (*page);

        XDeviceCompileRun compile;
        ASSERT_TRUE (compile.run (*device)) << compile.message;
        ASSERT_NE (device->panelImageList, nullptr);
        EXPECT_EQ (device->panelImageList->XgetDeviceID(), 1234u);
        EXPECT_EQ (device->panelImageList->XgetNumImages(), touchKind ? 1 : 0);

        // A compile replaces the list.
        auto* before = device->panelImageList.get();
        ASSERT_TRUE (compile.run (*device));
        EXPECT_NE (device->panelImageList.get(), before);
    }
}

TEST (XOstrevinPanelConfigDevice, AFailingPageStopsTheCompileAndTheSavePreProcessing)
{
    for (const bool touchKind : { false, true })
    {
        SCOPED_TRACE (touchKind ? "touch" : "pc");
        XDeviceScope scope;
        XLogCapture log;
        auto device = makeBoundConfigDevice (scope.seam, touchKind);

        int compiles = 0;
        XControlPanelContainer* failing = touchKind ? static_cast<XControlPanelContainer*> (new XFailingPage<XControlPanelTouchContainer> (compiles))
                                                    : static_cast<XControlPanelContainer*> (new XFailingPage<XControlPanelPCContainer> (compiles));
        failing->objectID = touchKind ? 130013 : 130007;
        failing->XobjectInitialize();
        giveBackground (*failing);
        device->XaddChild (failing);
        device->XaddChild (new XFailingPage<XControlPanelPCContainer> (compiles));

        XDeviceCompileRun compile;
        EXPECT_FALSE (compile.run (*device));
        EXPECT_EQ (compiles, 1);
        EXPECT_EQ (compile.message, "page failed\n");
        EXPECT_EQ (compile.status, XRESULT_ERROR);
        EXPECT_TRUE (compile.selected);
        EXPECT_FALSE (compile.targetOnline);
        ASSERT_NE (device->panelImageList, nullptr);
        EXPECT_EQ (device->panelImageList->XgetNumImages(), 0);

        compiles = 0;
        device->XsaveDevicePreProcessing (compile.ids, compile.dspIds, compile.parameters, compile.types);
        EXPECT_EQ (compiles, 1);
    }
}

TEST (XOstrevinPanelConfigDevice, SavedPagesReadBackIntoANewDevice)
{
    XDeviceScope scope;
    XLogCapture log;
    registerPagesAndEditors();

    auto device = XmakeDevice<XOstrevinTouchDevice> (genericModel);
    device->XcreateDefaultChild();
    const auto saved = XsaveDevice (*device);
    const auto pageLine = saved.fromFirstOccurrenceOf ("<TOUCH_PANEL", true, false).upToFirstOccurrenceOf ("\n", false, false);
    ASSERT_TRUE (pageLine.contains ("NAME=\"Page 1\"")) << saved;

    // Reading marks the device's points as numbered, so the first read-back
    // is the text that every later save and read keeps.
    juce::String previous;

    for (int round = 0; round < 2; ++round)
    {
        auto root = juce::parseXML (round == 0 ? saved : previous);
        ASSERT_NE (root, nullptr);
        auto copy = XmakeDevice<XOstrevinTouchDevice> (genericModel);
        ASSERT_TRUE (copy->XloadXML (root.get())) << log.text();
        ASSERT_EQ (copy->children.size(), 1);
        EXPECT_NE (dynamic_cast<XControlPanelTouchContainer*> (copy->children[0]), nullptr);
        EXPECT_EQ (copy->mappedPhysicalDevice, nullptr);

        const auto again = XsaveDevice (*copy);
        EXPECT_TRUE (again.contains (pageLine)) << again;

        if (round == 1)
        {
            EXPECT_EQ (again, previous);
        }

        previous = again;
    }
}
