#include "XNetworkViewTestSupport.h"

#include <base/identities/XHalvercottDeviceID.h>
#include <base/settings/XControlWindowPlaces.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/library/BinaryData.h>
#include <gui/editor/XControlDisplay.h>
#include <gui/editor/XEditorRegistration.h>
#include <gui/editor/XSchematicEditor.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <model/container/XModelRegistration.h>
#include <gui/panels/XControlPanel.h>
#include <gui/panels/XEditorPanel.h>
#include <gui/panels/XNetworkViewDisplay.h>
#include <gui/panels/XNetworkViewPanel.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/titlebars/XTitleBar.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>
#include <model/panel/XExpandableControlPanelContainer.h>
#include <model/schematic/XSchematicContainer.h>
#include <proxy/physical/XDSPPhysicalDevice.h>
#include <proxy/halvercott/XHalvercottDSPDeviceProxy.h>
#include <proxy/pelmor/XPelmorDSPDeviceProxy.h>
#include <proxy/physical/XPelmorZNBIOPhysicalDevice.h>

#include <XScopedInterface.h>
#include <XScreenCapture.h>
#include <gui/twins/XGUIConnectivityComponent.h>

namespace
{
    /** Puts the shipped Brask design into the proxy's copy of what the
        device holds, as an online check leaves it. */
    void xNetworkViewControlGiveDesign (XPelmorDSPDeviceProxy& proxy)
    {
        int size = 0;
        const auto* text = BinaryData::getNamedResource ("Pelmor_Brask1_Matrix_Schematic_xml", size);
        ASSERT_NE (text, nullptr);
        auto& image = const_cast<XDSPKavrelSchematic&> (proxy.XgetCachedSchematic());
        std::memcpy (image.XcreateSchematicBuffer ((juce::uint32) size), text, (size_t) size);
    }

    /** A Halvercott DSP of the given model, as the physical-device manager holds it. */
    struct XNetworkViewControlHalvercott
    {
        explicit XNetworkViewControlHalvercott (const juce::String& model)
        {
            auto* identity = new XHalvercottDeviceID();
            identity->deviceID = 0x00C0FFEE0001;
            identity->deviceName = "Hall DSP";
            proxy = std::make_unique<XHalvercottDSPDeviceProxy> (identity);
            proxy->XsetDeviceDefinitionCache (dynamic_cast<XPelmorDeviceDefinition*> (XDefinitionLibraryManager::XgetDefinition (model)));
            device = std::make_unique<XProxyPhysicalDevice> (proxy.get());
            device->XobjectInitialize();
        }

        ~XNetworkViewControlHalvercott()   { device.reset(); }

        std::unique_ptr<XHalvercottDSPDeviceProxy> proxy;
        std::unique_ptr<XProxyPhysicalDevice> device;
    };
}

/** The network view with the design model, its twins and editors, as the
    console registers them at start-up. */
class XNetworkViewControlTest : public XNetworkViewTest
{
protected:
    void SetUp() override
    {
        XNetworkViewTest::SetUp();
        XGUIConstant::XinitializeConstant();
        XModelRegistration::XregisterClasses();
        XGUITwinRegistration::XregisterClasses();
        XEditorRegistration::XregisterClasses();
        XNVDeviceGUIComponent::XregisterClasses();
    }

    /** A Brask processor heard from, with the shipped design read back from
        it, and its control window opened in panel at (10, 10); null when
        any of that failed. */
    XEditorPanel* openBrask (XNetworkViewPanel& panel, juce::uint64& id)
    {
        id = brask (1, false);
        auto* dsp = dynamic_cast<XPelmorDSPPhysicalDevice*> (XPhysicalDeviceManager::XgetInstance()->XgetDevice (id));

        if (dsp == nullptr)
            return nullptr;

        xNetworkViewControlGiveDesign (*dynamic_cast<XPelmorDSPDeviceProxy*> (dsp->XgetDeviceProxy()));
        panel.XopenDSPDeviceControlRequestHandler (dsp, 10, 10);
        return panel.XgetDSPControlWindow (id);
    }

    void TearDown() override
    {
        // The editor windows' side panels outlive them; they must go while
        // the message manager runs.
        XObjectPropertyPanel::XdeleteInstance();
        XComponentSelectionPanel::XdeleteInstance();
        XGUIConstant::XreleaseConstant();
        XNetworkViewTest::TearDown();
    }
};

//==============================================================================
TEST_F (XNetworkViewControlTest, ControlWindowOfAProcessorOpensOnceOnItsDesignAndClosesWithIt)
{
    XNetworkViewPanel panel;
    panel.XsetDisplay (new XNetworkViewDisplay (juce::StringArray {}));
    panel.setSize (1900, 1000);

    const auto id = brask (1, false);
    auto* physical = XPhysicalDeviceManager::XgetInstance()->XgetDevice (id);
    auto* dsp = dynamic_cast<XPelmorDSPPhysicalDevice*> (physical);
    ASSERT_NE (dsp, nullptr);
    auto* proxy = dynamic_cast<XPelmorDSPDeviceProxy*> (dsp->XgetDeviceProxy());
    ASSERT_NE (proxy, nullptr);

    // No design read from the device yet: nothing opens.
    panel.XopenDSPDeviceControlRequestHandler (dsp, 40, 50);
    EXPECT_EQ (panel.XgetNumControlWindows(), 0);

    xNetworkViewControlGiveDesign (*proxy);
    panel.XopenDSPDeviceControlRequestHandler (dsp, 40, 50);
    auto* window = panel.XgetDSPControlWindow (id);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getParentComponent(), &panel);
    // At its tile, whose place is the display's: below the view's buttons.
    const auto* shown = panel.XgetScrollWindow();
    ASSERT_NE (shown, nullptr);
    const juce::Point<int> atTile (40 + shown->getX(), 50 + shown->getY());
    EXPECT_EQ (window->getPosition(), atTile);
    EXPECT_GE (window->getY(), XNetworkViewPanel::C_toolbarHeight);
    // At least 500 x 400, and large enough for the whole design at the
    // zoom its labels read at.
    const auto wanted = window->XgetWantedWindowSize (XNetworkViewPanel::C_processorWindowZoom);
    EXPECT_EQ (window->getWidth(), juce::jmax (500, wanted.x));
    EXPECT_EQ (window->getHeight(), juce::jmax (400, wanted.y));
    EXPECT_EQ (window->XgetTitleBar()->XgetTitle(), proxy->XgetDeviceID()->deviceName);

    auto* editor = dynamic_cast<XSchematicEditor*> (window->XgetEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->operatingMode, XGUI_MODE_OPERATE);
    EXPECT_FALSE (editor->titleBlockShown);
    EXPECT_EQ (editor->deviceModelName, "PELMOR_BRASK");
    EXPECT_EQ (editor->processorModelName, "PELMOR_DSP");

    // The design is fitted to the device's definition.
    auto* schematic = dynamic_cast<XSchematicContainer*> (editor->modelContainer);
    ASSERT_NE (schematic, nullptr);
    EXPECT_EQ (schematic->dspType, 1);

    XScreenCapture::XwriteBesideTestProgram (panel.createComponentSnapshot (panel.getLocalBounds()), "network-view-dsp-window.png");

    panel.XopenDSPDeviceControlRequestHandler (dsp, 300, 300);
    EXPECT_EQ (panel.XgetNumControlWindows(), 1);
    EXPECT_EQ (panel.XgetDSPControlWindow (id), window);

    // Closing through the window's own close button deletes it; asking again
    // opens a new window.
    juce::Component::SafePointer<juce::Component> closed (window);
    window->XtitleButtonActionHandler (TITLE_BUTTON_CLOSE);
    EXPECT_EQ (closed.getComponent(), nullptr);
    EXPECT_EQ (panel.XgetNumControlWindows(), 0);

    // It opens where the closed one was, not at the place asked.
    panel.XopenDSPDeviceControlRequestHandler (dsp, 60, 70);
    ASSERT_NE (panel.XgetDSPControlWindow (id), nullptr);
    EXPECT_EQ (panel.XgetDSPControlWindow (id)->getPosition(), atTile);

    // Other objects and other panels' windows are ignored.
    panel.XopenDSPDeviceControlRequestHandler (nullptr, 0, 0);
    juce::Component stranger;
    panel.XpanelCloseHandler (&stranger);
    EXPECT_EQ (panel.XgetNumControlWindows(), 1);
}

// A processor's window opens at a zoom at which the labels beside its
// blocks' points read, in either typeface: at 0.7 they were about 6 px.
TEST_F (XNetworkViewControlTest, AProcessorsWindowOpensWithItsPortLabelsReadable)
{
    for (const int language : { 0, 1 })
    {
        XScopedInterface chosen (language);
        XNetworkViewPanel panel;
        panel.XsetDisplay (new XNetworkViewDisplay (juce::StringArray {}));
        panel.setSize (1900, 1000);
        juce::uint64 id = 0;
        auto* window = openBrask (panel, id);
        ASSERT_NE (window, nullptr);
        auto* editor = window->XgetEditor();
        ASSERT_NE (editor, nullptr);

        XGUIConnectivityComponent* input = nullptr;

        for (auto* child : editor->getChildren())
            if (auto* twin = dynamic_cast<XGUIConnectivityComponent*> (child))
                if (twin->model != nullptr && twin->model->objectID == 116)
                    input = twin;

        ASSERT_NE (input, nullptr) << language;
        const auto labels = input->XgetDrawnTexts();
        ASSERT_FALSE (labels.empty()) << language;

        const float zoom = editor->getTransform().mat00; // a scale alone, never turned
        EXPECT_GE (labels[0].font.getHeight() * zoom, XGUIConnectivityComponent::C_leastPortLabelHeight) << language << " at " << zoom;

        // On screen the label's figures stand as tall as that height's capitals.
        const auto image = window->createComponentSnapshot (window->getLocalBounds(), false);
        const auto box = window->getLocalArea (input, labels[0].box);
        int top = -1, bottom = -1;

        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.8f)
                {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }

        EXPECT_GE (bottom - top + 1, 6) << language << ": " << labels[0].text << " in " << box.toString();
        XScreenCapture::XwriteBesideTestProgram (image, "network-view-dsp-window-" + juce::String (language) + ".png");
    }
}

TEST_F (XNetworkViewControlTest, TheSheetFillsAControlWindowLargerThanItsDesign)
{
    XControlWindowPlaces::XsetText ({});
    XNetworkViewPanel panel;
    panel.XsetDisplay (new XNetworkViewDisplay (juce::StringArray {}));
    panel.setSize (1100, 700);
    juce::uint64 id = 0;
    auto* window = openBrask (panel, id);
    ASSERT_NE (window, nullptr);
    auto* container = window->XgetEditor()->modelContainer;
    ASSERT_NE (container, nullptr);

    // Made larger by the user, and zoomed out: the design's sheet covers what
    // the window shows, not a part of it beside a grey void.
    auto covers = [window]
    {
        auto* view = window->XgetScrollWindow();
        auto* content = window->XgetContentComponent();
        return content->getWidth() >= view->getMaximumVisibleWidth() && content->getHeight() >= view->getMaximumVisibleHeight();
    };

    for (const float zoom : { 0.7f, 0.3f })
    {
        window->setSize (1000, 650);
        window->XsetContentZoomScale (zoom);
        window->resized();
        EXPECT_TRUE (covers()) << zoom << ": " << window->XgetContentComponent()->getBounds().toString();
        EXPECT_GE (window->XgetEditor()->getWidth(), container->containerWidth);
        EXPECT_GE (window->XgetEditor()->getHeight(), container->containerHeight);
    }

    XScreenCapture::XwriteBesideTestProgram (panel.createComponentSnapshot (panel.getLocalBounds()), "network-view-dsp-window-zoomed-out.png");

    // Edited, the sheet ends at the design's edge again.
    window->XsetPanelOperatingMode (XGUI_MODE_EDIT, 0, nullptr);
    EXPECT_EQ (window->XgetEditor()->getBounds(), juce::Rectangle<int> (0, 0, container->containerWidth, container->containerHeight));
    window->XsetPanelOperatingMode (XGUI_MODE_OPERATE, (long long) id, nullptr);
    EXPECT_TRUE (covers());
}

TEST_F (XNetworkViewControlTest, FixedDesignHalvercottGetsTheSimpleWindowFromEitherRequest)
{
    XNetworkViewPanel panel;
    panel.XsetDisplay (new XNetworkViewDisplay (juce::StringArray {}));
    panel.setSize (1100, 700);

    XNetworkViewControlHalvercott fixed ("HALVERCOTT_1");
    ASSERT_NE (fixed.proxy->XgetDeviceDefinitionCache(), nullptr);
    const juce::uint64 id = 0x00C0FFEE0001;

    panel.XopenDSPDeviceControlRequestHandler (fixed.device.get(), 20, 30);
    EXPECT_EQ (panel.XgetDSPControlWindow (id), nullptr);
    auto* window = panel.XgetSimpleControlWindow (id);
    ASSERT_NE (window, nullptr);
    ASSERT_NE (window->XgetDisplay(), nullptr);
    EXPECT_EQ (window->getPosition(), juce::Point<int> (20, 30) + panel.XgetScrollWindow()->getPosition());
    auto* page = dynamic_cast<XExpandableControlPanelContainer*> (window->XgetDisplay()->modelContainer);
    ASSERT_NE (page, nullptr);
    EXPECT_GT (page->containerWidth, 0);
    EXPECT_EQ (window->getWidth(), page->containerWidth + 4);
    EXPECT_EQ (window->getHeight(), page->containerHeight + 27);
    EXPECT_EQ (window->XgetTitleBar()->XgetTitle(), "Hall DSP");

    XScreenCapture::XwriteBesideTestProgram (panel.createComponentSnapshot (panel.getLocalBounds()), "network-view-simple-window.png");

    panel.XopenSimpleDSPDeviceControlRequestHandler (fixed.device.get(), 400, 400);
    EXPECT_EQ (panel.XgetNumControlWindows(), 1);

    juce::Component::SafePointer<juce::Component> closed (window);
    panel.XpanelCloseHandler (window);
    EXPECT_EQ (closed.getComponent(), nullptr);
    EXPECT_EQ (panel.XgetNumControlWindows(), 0);

    // A Halvercott DSP whose design can change, with no control list read yet,
    // has nothing to show.
    XNetworkViewControlHalvercott open ("HALVERCOTT_DSP");
    panel.XopenDSPDeviceControlRequestHandler (open.device.get(), 20, 30);
    EXPECT_EQ (panel.XgetNumControlWindows(), 0);

    // Windows left open go with the panel.
    panel.XopenSimpleDSPDeviceControlRequestHandler (fixed.device.get(), 0, 0);
    EXPECT_EQ (panel.XgetNumControlWindows(), 1);
}

TEST_F (XNetworkViewControlTest, AControlWindowOpensAgainWhereTheUserLeftItInThisRunAndTheNext)
{
    XControlWindowPlaces::XsetText ({});
    const auto id = brask (1, false);
    auto* dsp = dynamic_cast<XPelmorDSPPhysicalDevice*> (XPhysicalDeviceManager::XgetInstance()->XgetDevice (id));
    ASSERT_NE (dsp, nullptr);
    xNetworkViewControlGiveDesign (*dynamic_cast<XPelmorDSPDeviceProxy*> (dsp->XgetDeviceProxy()));
    XNetworkViewControlHalvercott fixed ("HALVERCOTT_1");
    const juce::uint64 halvercott = 0x00C0FFEE0001;

    struct Moved { juce::Rectangle<int> dsp, simple; };
    Moved left;

    {
        XNetworkViewPanel panel;
        panel.XsetDisplay (new XNetworkViewDisplay (juce::StringArray {}));
        panel.setSize (1900, 1000);
        panel.XopenDSPDeviceControlRequestHandler (dsp, 40, 50);
        panel.XopenSimpleDSPDeviceControlRequestHandler (fixed.device.get(), 20, 30);
        auto* window = panel.XgetDSPControlWindow (id);
        auto* simple = panel.XgetSimpleControlWindow (halvercott);
        ASSERT_NE (window, nullptr);
        ASSERT_NE (simple, nullptr);

        // The user drags the processor's window by its title and narrows it
        // by its border, and drags the Halvercott's.
        window->XtitleDragStartHandler();
        window->XtitleDragEventHandler (100, 60);
        window->XtitleDragEndHandler();
        window->setSize (window->getWidth() - 80, window->getHeight() - 30);
        simple->XtitleDragStartHandler();
        simple->XtitleDragEventHandler (200, 100);
        simple->XtitleDragEndHandler();
        left = { window->getBounds(), simple->getBounds() };
        EXPECT_EQ (left.dsp.getPosition(), juce::Point<int> (140, 110) + panel.XgetScrollWindow()->getPosition());
        EXPECT_EQ (left.simple.getPosition(), juce::Point<int> (220, 130) + panel.XgetScrollWindow()->getPosition());

        // Closed by its button, the processor's window comes back there.
        window->XtitleButtonActionHandler (TITLE_BUTTON_CLOSE);
        EXPECT_EQ (panel.XgetDSPControlWindow (id), nullptr);
        panel.XopenDSPDeviceControlRequestHandler (dsp, 300, 300);
        ASSERT_NE (panel.XgetDSPControlWindow (id), nullptr);
        EXPECT_EQ (panel.XgetDSPControlWindow (id)->getBounds(), left.dsp);
    }

    // The view went with both windows open: the settings file holds both.
    const auto text = XreadFileText (XSystemSetting::C_Singleton.XgetDataFile (XSystemSetting::C_settingsFileName));
    EXPECT_TRUE (text.contains (XControlWindowPlaces::C_key)) << text;

    // The next run reads them back; each window opens where it was, in a view
    // with the room for it.
    XControlWindowPlaces::XsetText ({});
    ASSERT_TRUE (XSystemSetting::C_Singleton.XloadSystemXML());

    {
        XNetworkViewPanel panel;
        panel.XsetDisplay (new XNetworkViewDisplay (juce::StringArray {}));
        panel.setSize (1900, 1000);
        panel.XopenDSPDeviceControlRequestHandler (dsp, 0, 0);
        panel.XopenSimpleDSPDeviceControlRequestHandler (fixed.device.get(), 0, 0);
        ASSERT_NE (panel.XgetDSPControlWindow (id), nullptr);
        ASSERT_NE (panel.XgetSimpleControlWindow (halvercott), nullptr);
        EXPECT_EQ (panel.XgetDSPControlWindow (id)->getBounds(), left.dsp);
        EXPECT_EQ (panel.XgetSimpleControlWindow (halvercott)->getBounds(), left.simple);
        panel.XpanelCloseHandler (panel.XgetDSPControlWindow (id));
    }

    // A place beyond the room the view has now comes back inside it, as
    // large as the room allows.
    XControlWindowPlaces::XkeepPlace (id, { 900, 600, 5000, 3000 });
    XNetworkViewPanel small;
    small.XsetDisplay (new XNetworkViewDisplay (juce::StringArray {}));
    small.setSize (800, 500);
    small.XopenDSPDeviceControlRequestHandler (dsp, 0, 0);
    auto* clamped = small.XgetDSPControlWindow (id);
    ASSERT_NE (clamped, nullptr);
    EXPECT_TRUE (small.getLocalBounds().contains (clamped->getBounds())) << clamped->getBounds().toString();
    EXPECT_GT (clamped->getWidth(), 500);
}

TEST_F (XNetworkViewControlTest, ATilesRequestReachesThePanelWhichOpensTheWindowAtTheTile)
{
    XNetworkViewPanel panel;
    auto* display = new XNetworkViewDisplay (juce::StringArray {});
    panel.XsetDisplay (display);
    panel.setSize (1900, 1000);

    const auto id = brask (1, false);
    ASSERT_EQ (display->XgetTiles().size(), 1);
    auto* tile = display->XgetTiles()[0];
    auto* dsp = dynamic_cast<XPelmorDSPPhysicalDevice*> (tile->XgetPhysicalDevice());
    ASSERT_NE (dsp, nullptr);
    xNetworkViewControlGiveDesign (*dynamic_cast<XPelmorDSPDeviceProxy*> (dsp->XgetDeviceProxy()));

    // The processor's tile carries the foot button; it waits for the device.
    EXPECT_EQ (tile->openButton.getParentComponent(), tile);
    EXPECT_EQ (tile->openButton.getButtonText(), "Open Device Configuration");
    EXPECT_EQ (tile->openButton.getBounds(), juce::Rectangle<int> (70, 130, 180, 20));
    EXPECT_FALSE (tile->openButton.isEnabled());
    EXPECT_EQ (tile->openButton.getTooltip(), "Device not Online.");

    tile->XperformPopupAction (XNVDeviceGUIComponent::XMENU_OPEN_CONTROL);
    auto* window = panel.XgetDSPControlWindow (id);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getPosition(), panel.getLocalPoint (tile->getParentComponent(), tile->getPosition()));

    // The device renamed while its window is open: the tile shows the new
    // name, and the window takes it as its title.
    EXPECT_NE (window->XgetTitleBar()->XgetTitle(), "Stage Left");
    dsp->XgetDeviceProxy()->XgetDeviceID()->deviceName = "Stage Left";
    dsp->actionListenerCallback ("d");
    pump();
    EXPECT_EQ (dsp->compName, "Stage Left");
    EXPECT_EQ (window->XgetTitleBar()->XgetTitle(), "Stage Left");

    // A tile without a control window has no button.
    XProxyPhysicalDevice plain (nullptr);
    plain.XobjectInitialize();
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (410000, nullptr, &plain));
    auto* plainTile = dynamic_cast<XNVDeviceGUIComponent*> (made.get());
    ASSERT_NE (plainTile, nullptr);
    juce::Component holder;
    holder.addAndMakeVisible (plainTile);
    EXPECT_EQ (plainTile->openButton.getParentComponent(), nullptr);
    holder.removeChildComponent (plainTile);
}

TEST_F (XNetworkViewControlTest, AWallPlateGetsTheControlPageOfItsFixedDesignsHardwareModule)
{
    XNetworkViewPanel panel;
    panel.XsetDisplay (new XNetworkViewDisplay (juce::StringArray {}));
    panel.setSize (1100, 900);

    const juce::uint64 id = 0x001A2B3C4E01;
    XPelmorDeviceProxyManager::XgetInstance()->XNewDeviceHeartBeatReceived (id, "ZNB-IO-USB", "198.18.0.40", "198.18.0.1",
                                                                           "255.255.255.0", false);
    pump();
    auto* plate = dynamic_cast<XPelmorZNBIOPhysicalDevice*> (XPhysicalDeviceManager::XgetInstance()->XgetDevice (id));
    ASSERT_NE (plate, nullptr);

    XLogCapture log;
    panel.XopenSimpleDSPDeviceControlRequestHandler (plate, 30, 40);
    auto* window = panel.XgetSimpleControlWindow (id);
    ASSERT_NE (window, nullptr) << log.text();
    ASSERT_NE (window->XgetDisplay(), nullptr);
    EXPECT_EQ (window->getPosition(), juce::Point<int> (30, 40) + panel.XgetScrollWindow()->getPosition());
    EXPECT_GT (window->XgetDisplay()->children.size(), 0) << "the page's controls";
    XScreenCapture::XwriteBesideTestProgram (panel.createComponentSnapshot (panel.getLocalBounds()), "network-view-wall-plate-window.png");

    panel.XopenSimpleDSPDeviceControlRequestHandler (plate, 0, 0);
    EXPECT_EQ (panel.XgetNumControlWindows(), 1);
}
