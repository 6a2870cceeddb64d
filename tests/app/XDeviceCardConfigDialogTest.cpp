// The new-processor card configuration: how its sections stack for what the
// model offers, that choices reach the device (and a refused card does not),
// and its design templates fetched from a loopback download host and
// imported into the new device.

#include "XAppTestSupport.h"
#include "XScopedShippedCatalogue.h"
#include "XTemplateTestSupport.h"

#include <app/downloads/XURLFileLoader.h>
#include <base/settings/XDSPDesignInfo.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/dialogs/devices/XDeviceCardConfigDialog.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XModelRegistration.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <model/schematic/XSchematicContainer.h>

#include <KavrelTestSupport.h>
#include <XLoopbackHTTPServer.h>
#include <XScopedObjectFactory.h>

#include <gtest/gtest.h>

namespace
{
    constexpr KavrelObjectID xCardDialogFull = 950301, xCardDialogBare = 950302, xCardDialogController = 950303,
                             xCardDialogPlainCards = 950304;

    const char* const xCardDialogBoards =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"600961\" NAME=\"CC_AIN4\" DESC=\"Analog In 4\" CARD_MODULE_ID=\"65505\"><IO G_3_T_4_IN=\"4\"/></DEFINITION>"
        "<DEFINITION ID=\"600962\" NAME=\"CC_AOUT4\" DESC=\"Analog Out 4\" CARD_MODULE_ID=\"65506\"><IO G_3_T_4_OUT=\"4\"/></DEFINITION>"
        "<DEFINITION ID=\"600963\" NAME=\"CC_HIRATE\" DESC=\"High Rate In 2\" CARD_MODULE_ID=\"65505\" SUPPORT_RATE=\"2\">"
        "<IO G_3_T_4_IN=\"2\"/></DEFINITION>"
        "<DEFINITION ID=\"600964\" NAME=\"CC_WIDE\" DESC=\"Wide In 300\" CARD_MODULE_ID=\"65505\"><IO G_3_T_4_IN=\"300\"/></DEFINITION>"
        "<DEFINITION ID=\"600965\" NAME=\"CC_DANTE\" DESC=\"Dante 32\" CARD_MODULE_ID=\"65525\" SUPPORT_RATE=\"0\">"
        "<IO G_3_T_2_IN=\"32\" G_3_T_2_OUT=\"32\"/></DEFINITION>"
        "</LIBRARY></KAVREL>";

    // Processors of the shipped PELMOR_DSP processor and design, with what
    // each test needs of card slots, Dante option and roles.
    const char* const xCardDialogDevices =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"950301\" NAME=\"CC_FULL\" DESC=\"Card processor\" MANUFACTURER=\"Kavrel\" PROCESSOR=\"PELMOR_DSP\""
        " DSP_D_TYPE=\"1\" CHILD=\"VEK_XLR_xml\" MAX_HW_CHNL=\"2\" MAX_SYS_CHNL=\"2\" MAX_CPU_CHNL=\"2\" SCHEDULER=\"TRUE\""
        " CONTROLLER=\"TRUE\" IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"4\" SLOT_TYPE=\"CC_AIN4 CC_AOUT4 CC_HIRATE CC_WIDE\""
        " DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"CC_DANTE\" PHYSICAL_MODEL=\"CC-8\"/>"
        "<DEFINITION ID=\"950302\" NAME=\"CC_BARE\" DESC=\"Bare processor\" MANUFACTURER=\"Kavrel\" PROCESSOR=\"PELMOR_DSP\""
        " DSP_D_TYPE=\"1\" CHILD=\"VEK_XLR_xml\" MAX_HW_CHNL=\"2\" MAX_SYS_CHNL=\"2\" MAX_CPU_CHNL=\"2\"/>"
        "<DEFINITION ID=\"950303\" NAME=\"CC_CONTROLLER\" DESC=\"Controller processor\" MANUFACTURER=\"Kavrel\""
        " PROCESSOR=\"PELMOR_DSP\" DSP_D_TYPE=\"1\" CHILD=\"VEK_XLR_xml\" MAX_HW_CHNL=\"2\" MAX_SYS_CHNL=\"2\" MAX_CPU_CHNL=\"2\""
        " CONTROLLER=\"TRUE\" IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"2\" SLOT_TYPE=\"CC_AIN4\"/>"
        "<DEFINITION ID=\"950304\" NAME=\"CC_PLAIN\" DESC=\"Slots only\" MANUFACTURER=\"Kavrel\" PROCESSOR=\"PELMOR_DSP\""
        " DSP_D_TYPE=\"1\" CHILD=\"VEK_XLR_xml\" MAX_HW_CHNL=\"2\" MAX_SYS_CHNL=\"2\" MAX_CPU_CHNL=\"2\""
        " IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"2\" SLOT_TYPE=\"CC_AIN4\"/>"
        "</LIBRARY></KAVREL>";

    /** A processor whose rate class and architecture the test chooses. */
    struct XCardDialogDevice : public XPelmorDSPDevice
    {
        XCardDialogDevice() : XPelmorDSPDevice (nullptr) {}

        KavrelDSPSamplingRate XgetComponentSamplingRate() override
        {
            return rate >= 0 ? (KavrelDSPSamplingRate) rate : XPelmorDSPDevice::XgetComponentSamplingRate();
        }

        bool XisDeviceFixedArchitecture() override     { return fixed; }

        int rate = -1;     ///< -1: the schematic's
        bool fixed = true;
    };

    struct XCardDialogEndings : public XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int, int result) override   { results.push_back (result); }
        std::vector<int> results;
    };

    /** A small preview picture: a grey field with a dark band. */
    juce::MemoryBlock xCardDialogPreview()
    {
        juce::Image image (juce::Image::RGB, 96, 64, true);
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colour (0xFFB0B4B8));
            g.setColour (juce::Colour (0xFF30404C));
            g.fillRect (8, 24, 80, 16);
        }
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    /** The text with its FILE_HASH placeholder replaced by its signature. */
    juce::String xCardDialogSign (const juce::String& text)
    {
        const auto placeholderStart = text.indexOf (XUtility::C_signatureHashName) + XUtility::C_signatureHashName.length() + 2;
        const auto unsignedText = text.substring (0, placeholderStart) + XUtility::C_signatureEmptyHash
                                + text.substring (placeholderStart + XUtility::C_signatureEmptyHash.length());
        const auto utf8 = unsignedText.toUTF8();
        const auto digest = juce::MD5 (utf8.getAddress(), utf8.sizeInBytes() - 1).toHexString();
        return unsignedText.substring (0, placeholderStart) + digest
             + unsignedText.substring (placeholderStart + XUtility::C_signatureEmptyHash.length());
    }

    struct XDeviceCardConfigDialogTest : public ::testing::Test
    {
        XDeviceCardConfigDialogTest() : previousBase (XOem::C_downloadHostBase)
        {
            XTextTables::XsetCurrentLanguage (0);
            XGUIConstant::XinitializeConstant();
            EXPECT_TRUE (libraries.loaded) << libraries.luaErrors;
            auto& manager = libraries.manager;
            EXPECT_TRUE (manager.ioBoardLibrary.XloadLibraryText (xCardDialogBoards));
            EXPECT_TRUE (manager.pelmorDeviceLibrary.XloadLibraryText (xCardDialogDevices));
            XModelRegistration::XregisterClasses();

            XOem::C_downloadHostBase = server.base();
            XDownloadQueue::XsetFactory ([] { return std::make_unique<XURLFileLoader>(); });
            cache = XSystemSetting::XgetSettings().XgetDataFile (XSystemSetting::C_designTemplateFolder);
            cache.createDirectory();

            dialog = XDeviceCardConfigDialog::XgetInstance();
            screen = XDeviceCardConfigDialog::C_configScreen;
            dialog->resultListeners.add (&endings);
        }

        ~XDeviceCardConfigDialogTest() override
        {
            XDeviceCardConfigDialog::XdeleteInstance();
            XDownloadQueue::XsetFactory ({});
            XSystemSetting::XgetSettings().designInfo.XcleanupList();
            XOem::C_downloadHostBase = previousBase;
            XGUIConstant::XreleaseConstant();
        }

        /** A new processor of kind with its starting design. */
        std::unique_ptr<XCardDialogDevice> makeDevice (KavrelObjectID kind)
        {
            auto device = std::make_unique<XCardDialogDevice>();
            device->objectID = kind;
            device->compName = "Hall Processor";
            device->XobjectInitialize();
            device->XreConstructIOPointsFromDefinition();
            device->chOffsetDone = true;
            EXPECT_NE (device->XcreateDefaultChild(), nullptr);
            return device;
        }

        /** The template list: "Hall" cached here or not, "Lecture" and "Signed"
            on the download host, all for model CC_FULL. */
        void listTemplates (const juce::String& models = "(CC_FULL)")
        {
            const auto design = [&] (const char* name, const char* stem)
            {
                return juce::String ("<DESIGN NAME=\"") + name + "\" DESC=\"" + name + " for halls\" DESIGN_CACHE_LOCATION=\""
                       + stem + ".xml\" IMAGE_CACHE_LOCATION=\"" + stem + ".png\""
                       " DESIGN_DOWNLOAD_URL=\"https://download.kavrel.com/designer/templates/" + stem + ".zip\""
                       " SUPPORTED_MODEL=\"" + models + "\"/>";
            };
            ASSERT_TRUE (XSystemSetting::XgetSettings().XgetDataFile (XDSPDesignInfo::C_fileName).replaceWithText (
                "<DESIGN_LIST DESIGN_TEMPLATE_VERSION=\"4\">" + design ("Hall", "hall") + design ("Lecture", "lecture")
                + design ("Signed", "signed") + "</DESIGN_LIST>"));
            XDSPDesignInfo::XloadDesignListFromFile();
        }

        juce::var choose (XStringComboBox& chooser, const juce::String& text)
        {
            const int index = chooser.optionTexts.indexOf (text);
            EXPECT_GE (index, 0) << text;
            chooser.comboBox.setSelectedItemIndex (index + 1, juce::sendNotificationSync);
            return chooser.currentText;
        }

        static int countPixels (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> test)
        {
            int n = 0;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    n += test (image.getPixelAt (x, y)) ? 1 : 0;

            return n;
        }

        juce::Image paintScreen()
        {
            juce::Image image (juce::Image::ARGB, screen->getWidth(), screen->getHeight(), true);
            juce::Graphics g (image);
            screen->paint (g);
            return image;
        }

        XLogCapture log;
        XScopedObjectFactory factoryBefore;
        XScopedShippedCatalogue libraries;
        XLoopbackHTTPServer server;
        XScriptedPresenter presenter;
        XCardDialogEndings endings;
        juce::String previousBase;
        juce::File cache;
        XDeviceCardConfigDialog* dialog = nullptr;
        XDeviceCardConfigScreen* screen = nullptr;
    };
}

//==============================================================================
TEST_F (XDeviceCardConfigDialogTest, SectionsStackForWhatTheModelOffers)
{
    EXPECT_EQ (dialog->getWidth(), 750);
    EXPECT_EQ (dialog->getHeight(), 760);

    auto device = makeDevice (xCardDialogFull);
    dialog->XsetupDialog (device.get());

    // No templates: the cards start at 80, four slots 25 apart in a frame 130 high.
    EXPECT_FALSE (screen->templateShown);
    ASSERT_TRUE (screen->cardShown);
    EXPECT_EQ (screen->slotCount, 4);
    EXPECT_EQ (screen->cardTop, 80);
    EXPECT_EQ (screen->cardHeight, 130);
    EXPECT_EQ (screen->danteTop, 80 + 140);
    EXPECT_EQ (screen->systemTop, 220 + 65);
    EXPECT_EQ (screen->systemHeight, 180);
    EXPECT_EQ (screen->getHeight(), 285 + 190);

    for (int n = 0; n < 4; ++n)
    {
        EXPECT_TRUE (screen->cardChoosers[n].comboBox.isShowing() || screen->cardChoosers[n].comboBox.isVisible());
        EXPECT_EQ (screen->cardChoosers[n].comboBox.getBounds(), juce::Rectangle<int> (195, 105 + 25 * n, 750 - 265, 20)) << n;
        EXPECT_EQ (screen->cardChoosers[n].propertyId, 114 + n);
    }

    EXPECT_EQ (screen->cardChoosers[4].comboBox.getParentComponent(), nullptr);
    EXPECT_EQ (screen->danteChooser.comboBox.getBounds(), juce::Rectangle<int> (195, 245, 485, 20));
    EXPECT_EQ (screen->schedulerChooser.comboBox.getBounds(), juce::Rectangle<int> (195, 310, 485, 20));
    EXPECT_EQ (screen->controllerChooser.comboBox.getBounds(), juce::Rectangle<int> (195, 385, 485, 20));
    EXPECT_EQ (screen->cardChoosers[0].optionTexts, juce::StringArray ({ "None", "Analog In 4", "Analog Out 4", "Wide In 300" }));
    EXPECT_EQ (screen->danteChooser.optionTexts, juce::StringArray ({ "None", "Dante 32" }));
    EXPECT_EQ (screen->schedulerChooser.currentText, "Disable");
    EXPECT_EQ (screen->controllerChooser.currentText, "Disable");
    EXPECT_TRUE (screen->intro.isVisible());

    // The card frame's left edge is drawn down to 130 below its top, and not past it.
    const auto image = paintScreen();
    const auto background = XGUIConstant::C_dialogScreenBackgroundColour;
    EXPECT_GT (countPixels (image, { 49, 120, 2, 80 }, [&] (juce::Colour c) { return c != background; }), 60);
    EXPECT_EQ (countPixels (image, { 40, 212, 20, 6 }, [&] (juce::Colour c) { return c != background; }), 0);
    XsaveTemplateSnapshot (*dialog, "Dialog_CardConfig_NoTemplates");

    // A model with only the controller role: its row 100 below the system top, no scheduler.
    auto controller = makeDevice (xCardDialogController);
    dialog->XsetupDialog (controller.get());
    EXPECT_EQ (screen->slotCount, 2);
    EXPECT_FALSE (screen->danteShown);
    EXPECT_EQ (screen->systemTop, 80 + 90);
    EXPECT_EQ (screen->systemHeight, 180);
    EXPECT_EQ (screen->schedulerChooser.comboBox.getParentComponent(), nullptr);
    EXPECT_EQ (screen->controllerChooser.comboBox.getBounds().getY(), 170 + 100);
    EXPECT_FALSE (screen->schedulerText.isVisible());
    EXPECT_TRUE (screen->controllerText.isVisible());
    EXPECT_EQ (screen->cardChoosers[2].comboBox.getParentComponent(), nullptr);

    // Then one without roles: no role chooser is left on the screen.
    auto plain = makeDevice (xCardDialogPlainCards);
    dialog->XsetupDialog (plain.get());
    EXPECT_FALSE (screen->systemShown);
    EXPECT_EQ (screen->controllerChooser.comboBox.getParentComponent(), nullptr);
    EXPECT_TRUE (screen->controllerChooser.listeners.isEmpty());
    EXPECT_EQ (screen->getHeight(), 80 + 90);
}

TEST_F (XDeviceCardConfigDialogTest, AModelWithoutOptionsShowsOnlyTheRedLine)
{
    auto device = makeDevice (xCardDialogBare);
    dialog->XsetupDialog (device.get());
    EXPECT_EQ (screen->getHeight(), 45);
    EXPECT_FALSE (screen->intro.isVisible());

    const auto image = paintScreen();
    const auto red = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 80 && c.getBlue() < 80; };
    EXPECT_GT (countPixels (image, { 55, 22, 400, 15 }, red), 50);
    EXPECT_EQ (countPixels (image, { 0, 0, image.getWidth(), 22 }, red), 0);
    EXPECT_EQ (countPixels (image, { 0, 37, image.getWidth(), 8 }, red), 0);

    // No device at all: the same.
    dialog->XsetupDialog (nullptr);
    EXPECT_EQ (screen->getHeight(), 45);
    EXPECT_GT (countPixels (paintScreen(), { 55, 22, 400, 15 }, red), 50);
}

TEST_F (XDeviceCardConfigDialogTest, TheChoosersListTheCardsOfTheDevicesRateClass)
{
    auto device = makeDevice (xCardDialogFull);

    struct Case { int rate; bool highRateOffered; };
    for (auto c : { Case { 0, false }, Case { 2, true }, Case { 3, false } })
    {
        SCOPED_TRACE (c.rate);
        device->rate = c.rate;
        dialog->XsetupDialog (device.get());
        EXPECT_EQ (screen->cardChoosers[1].optionTexts.contains ("High Rate In 2"), c.highRateOffered);
        EXPECT_EQ (screen->danteChooser.optionTexts.contains ("Dante 32"), c.rate != 2);
    }

    // In class 2 the high-rate card is chosen, applied and shown back from the same list.
    device->rate = 2;
    dialog->XsetupDialog (device.get());
    choose (screen->cardChoosers[1], "High Rate In 2");
    EXPECT_EQ (device->slotCardName[1], "CC_HIRATE");
    EXPECT_EQ (screen->cardChoosers[1].currentText, "High Rate In 2");
}

TEST_F (XDeviceCardConfigDialogTest, ChoicesReachTheDeviceAndARefusedCardIsShownBack)
{
    auto device = makeDevice (xCardDialogFull);
    dialog->XsetupDialog (device.get());
    EXPECT_EQ (screen->cardChoosers[0].currentText, "None");

    choose (screen->cardChoosers[0], "Analog In 4");
    EXPECT_EQ (device->slotCardName[0], "CC_AIN4");

    choose (screen->danteChooser, "Dante 32");
    EXPECT_EQ (device->danteOptionName, "CC_DANTE");

    // 300 more inputs than a device may have: refused with the device's reason.
    choose (screen->cardChoosers[2], "Wide In 300");
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
    EXPECT_FALSE (presenter.boxes[0].message.isEmpty());
    EXPECT_TRUE (device->slotCardName[2].isEmpty());
    EXPECT_EQ (screen->cardChoosers[2].currentText, "None");

    // Roles go to the device as well (it needs its project for them).
    std::unique_ptr<XBaseObject> project (XBaseObject::XcreateObject (130001, nullptr, nullptr));
    ASSERT_NE (dynamic_cast<XProjectContainer*> (project.get()), nullptr);
    device->owner = project.get();
    choose (screen->schedulerChooser, "Enable as Master");
    EXPECT_TRUE (device->schedulerRole);
    EXPECT_EQ (screen->schedulerChooser.currentText, "Enable as Master");
    choose (screen->controllerChooser, "Enable as Master");
    EXPECT_TRUE (device->controllerRole);
    choose (screen->schedulerChooser, "Disable");
    EXPECT_FALSE (device->schedulerRole);
    device->owner = nullptr;

    // A later set-up shows what the device holds.
    dialog->XsetupDialog (device.get());
    EXPECT_EQ (screen->cardChoosers[0].currentText, "Analog In 4");
    EXPECT_EQ (screen->danteChooser.currentText, "Dante 32");

    // Ok with the blank design: nothing to import, the dialog ends with 0.
    dialog->okButton.triggerClick();
    XrunMessageLoopUntil ([this] { return ! endings.results.empty(); });
    EXPECT_EQ (endings.results, std::vector<int> { 0 });
}

TEST_F (XDeviceCardConfigDialogTest, TemplatesDownloadOnceAndTheSignedOneIsImportedIntoTheNewDevice)
{
    // What the host serves: a design exported from a processor of the model, signed and unsigned.
    auto source = makeDevice (xCardDialogFull);
    const auto exported = cache.getSiblingFile ("exported.xml");
    ASSERT_TRUE (source->XexportSchematic (exported));
    const auto signedText = xCardDialogSign (exported.loadFileAsString());
    ASSERT_TRUE (exported.replaceWithText (signedText, false, false, nullptr));
    ASSERT_TRUE (XUtility::XvalidateFileSignature (exported));
    const auto preview = xCardDialogPreview();
    server.answer ("/designer/templates/signed.zip",
                   { 200, XtemplateZip ({ { "signed.xml", XtemplateBytes (signedText) }, { "signed.png", preview } }) });
    server.answer ("/designer/templates/lecture.zip",
                   { 200, XtemplateZip ({ { "lecture.xml", XtemplateBytes ("<KAVREL/>") }, { "lecture.png", preview } }) });
    server.answer ("/designer/templates/hall.zip", 404, "gone");
    listTemplates();

    auto device = makeDevice (xCardDialogFull);
    dialog->XsetupDialog (device.get());

    // Listed, none downloaded: blank selected, the rest in red and not choosable.
    ASSERT_TRUE (screen->templateShown);
    EXPECT_EQ (screen->cardTop, 290);
    EXPECT_EQ (screen->blankItem->name, "Blank Design");
    EXPECT_TRUE (screen->blankItem->isSelected());
    EXPECT_EQ (screen->description.getText(), "Blank Design - User can design from scratch.");
    EXPECT_EQ (screen->description.findColour (juce::Label::textColourId), juce::Colours::black);
    ASSERT_EQ (screen->items.size(), 3);
    EXPECT_EQ (screen->items[0]->name, "Hall (Design Not Downloaded Yet)");
    EXPECT_EQ (screen->items[0]->tooltipId, 200);
    EXPECT_EQ (screen->items[0]->disabledColour, juce::Colours::red);
    EXPECT_EQ (screen->items[0]->colour, XGUIConstant::C_objectSelectionTextColour);
    EXPECT_EQ (screen->blankItem->disabledColour, XGUIConstant::C_objectSelectionTextDisabledColour);
    EXPECT_TRUE (screen->updateButton.isEnabled());
    EXPECT_FALSE (screen->clearButton.isEnabled());
    EXPECT_EQ (screen->updateButton.getBounds(), juce::Rectangle<int> (750 - 210, 85, 150, 25));
    EXPECT_EQ (screen->clearButton.getBounds(), juce::Rectangle<int> (750 - 365, 85, 150, 25));
    EXPECT_EQ (screen->tree.getBounds(), juce::Rectangle<int> (60, 115, 300, 115));
    screen->items[2]->setSelected (true, true);
    XrunMessageLoopUntil ([this] { return screen->blankItem->isSelected(); });
    EXPECT_TRUE (screen->selection.isEmpty());
    XsaveTemplateSnapshot (*dialog, "Dialog_CardConfig_TemplatesMissing");

    // Pressed twice: each template is asked for once. Queueing changes
    // neither button: nothing has arrived yet, so there is nothing to clear.
    screen->XupdateAll();
    EXPECT_TRUE (screen->updateButton.isEnabled());
    EXPECT_FALSE (screen->clearButton.isEnabled());
    screen->updateButton.triggerClick();
    ASSERT_TRUE (XrunMessageLoopUntil ([this] { return ! XanyTemplateDownloading (screen->templates); }));
    XrunMessageLoopUntil ([this] { return screen->clearButton.isEnabled(); });

    for (auto* path : { "/designer/templates/hall.zip", "/designer/templates/lecture.zip", "/designer/templates/signed.zip" })
        EXPECT_EQ (server.requestCount (path), 1) << path;

    // The failed one stays missing, under its plain name; the others can be chosen.
    EXPECT_FALSE (screen->templates[0]->XisCached());
    EXPECT_EQ (screen->items[0]->name, "Hall");
    EXPECT_FALSE (screen->items[0]->draggable);
    EXPECT_TRUE (screen->templates[1]->XisCached());
    EXPECT_TRUE (screen->templates[2]->XisCached());
    EXPECT_EQ (screen->items[2]->name, "Signed");
    EXPECT_TRUE (screen->updateButton.isEnabled());

    // The unsigned one is refused for the fixed-architecture device.
    screen->items[1]->setSelected (true, true);
    EXPECT_EQ (screen->description.getText(), "Lecture for halls");
    dialog->okButton.triggerClick();
    ASSERT_TRUE (XrunMessageLoopUntil ([this] { return ! presenter.boxes.empty() && ! endings.results.empty(); }));
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, XTextTables::XlookupMessage (142));

    // The signed one is imported into the new device on Ok.
    screen->items[2]->setSelected (true, true);
    EXPECT_EQ (screen->selection, cache.getChildFile ("signed.xml").getFullPathName());
    XrunMessageLoopUntil ([this] { return screen->preview.getImage().isValid(); });
    XsaveTemplateSnapshot (*dialog, "Dialog_CardConfig_TemplatesDownloaded");
    auto* before = device->XgetFirstSchematic();
    endings.results.clear();
    dialog->okButton.triggerClick();
    XrunMessageLoopUntil ([this] { return ! endings.results.empty(); });
    EXPECT_EQ (presenter.boxes.size(), 1u);
    ASSERT_NE (device->XgetFirstSchematic(), nullptr);
    EXPECT_NE (device->XgetFirstSchematic(), before);
    EXPECT_EQ (endings.results, std::vector<int> { 0 });
}

TEST_F (XDeviceCardConfigDialogTest, AFailedDownloadLeavesNoTemplateEvenWithItsFilesOnDisk)
{
    // Files left from an earlier attempt; the host now answers with an error.
    cache.getChildFile ("lecture.xml").replaceWithText ("<partial");
    cache.getChildFile ("lecture.png").replaceWithText ("partial");
    server.answer ("/designer/templates/lecture.zip", 500, "broken");
    listTemplates();

    auto device = makeDevice (xCardDialogFull);
    dialog->XsetupDialog (device.get());
    ASSERT_TRUE (screen->templates[1]->XisCached());
    screen->clearButton.triggerClick();
    XrunMessageLoopUntil ([this] { return ! screen->templates[1]->XisCached(); });
    EXPECT_EQ (screen->items[1]->name, "Lecture (Design Not Downloaded Yet)");

    cache.getChildFile ("lecture.xml").replaceWithText ("<partial");
    cache.getChildFile ("lecture.png").replaceWithText ("partial");
    screen->XupdateAll();
    ASSERT_TRUE (XrunMessageLoopUntil ([this] { return ! XanyTemplateDownloading (screen->templates); }));
    XrunMessageLoopUntil ([this] { return ! screen->isTimerRunning(); });
    EXPECT_EQ (server.requestCount ("/designer/templates/lecture.zip"), 1);
    EXPECT_FALSE (screen->templates[1]->XisCached());
    EXPECT_FALSE (screen->items[1]->draggable);
}
