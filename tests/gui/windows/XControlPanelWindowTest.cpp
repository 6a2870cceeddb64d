#include "../XControlWindowTestSupport.h"

#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <gui/controls/XGUIDrawingPageButtonComponent.h>
#include <gui/windows/XScrollWindow.h>
#include <model/component/XComponentEditingAttributes.h>
#include <model/drawing/XDrawingPageButtonComponent.h>
#include <model/panel/XExpandableControlPanelContainer.h>
#include <model/dsp/XDSPCompilableComponent.h>
#include <model/dsp/XModulePreset.h>

namespace
{
    /** A display that counts its deletions. */
    struct XCountedDisplay : public XControlDisplay
    {
        XCountedDisplay (XBaseContainer* page, int& deleted) : XControlDisplay (page), deletions (deleted) {}
        ~XCountedDisplay() override   { ++deletions; }
        int& deletions;
    };

    constexpr long long xControlWindowTestDevice = 0x0F000000C0A80014LL;

    struct XControlPanelWindowTest : public ::testing::Test
    {
        XControlPanelWindowTest()
        {
            parent.setBounds (0, 0, 1000, 700);
            page.reset (XControlWindowScope::makePage (800, 600));
        }

        ~XControlPanelWindowTest() override
        {
            window.reset();
            page.reset();
        }

        XControlPanel& makeWindow (int controls)
        {
            for (int i = 0; i < controls; ++i)
            {
                auto* control = XControlWindowScope::addControl (*page, 10 + 80 * i);
                control->log = &log;
                control->display = &shown;
            }

            window = std::make_unique<XControlPanel> (&parent);
            parent.XgetContentComponent()->addAndMakeVisible (*window);
            window->XsetSizeAndPosition (20, 20, 400, 300);
            shown = XControlWindowScope::makeDisplay (*page);
            window->XsetDisplay (shown);
            return *window;
        }

        juce::Array<XGUIControlComponent*> views() const
        {
            juce::Array<XGUIControlComponent*> found;

            for (auto* child : shown->children)
                if (auto* view = dynamic_cast<XGUIControlComponent*> (child))
                    found.add (view);

            return found;
        }

        XControlWindowScope scope;
        XBaseTitleBarPanel parent { nullptr, TITLE_BAR_PROJECT };
        std::unique_ptr<XControlPanelContainer> page;
        std::unique_ptr<XControlPanel> window;
        XControlDisplay* shown = nullptr;
        juce::StringArray log;
    };
}

TEST_F (XControlPanelWindowTest, LiveValuesFollowTheVisibilityOfTheWindowAndItsAncestors)
{
    auto& w = makeWindow (1);
    ASSERT_EQ (views().size(), 1);
    EXPECT_EQ (views()[0]->operatingMode, XGUI_MODE_OPERATE);
    EXPECT_TRUE (w.XgetTitleBar()->XisSliderShown());

    // Online: bound first, subscribed after.
    w.XsetPanelOperatingMode (XGUI_MODE_OPERATE, xControlWindowTestDevice, nullptr);
    EXPECT_EQ (log.joinIntoString ("|"), "bind f000000c0a80014 unsubscribed");
    EXPECT_TRUE (shown->subscribed);

    w.XhidePanel();
    EXPECT_FALSE (shown->subscribed);
    w.XshowPanel();
    EXPECT_TRUE (shown->subscribed);

    // Under a hidden ancestor the window stays unsubscribed until it is
    // shown again with the ancestor visible.
    parent.XhidePanel();
    w.XhidePanel();
    w.XshowPanel();
    EXPECT_FALSE (shown->subscribed);
    parent.XshowPanel();
    w.XshowPanel();
    EXPECT_TRUE (shown->subscribed);

    // Back to design mode: unsubscribed before the widgets leave the device.
    log.clear();
    w.XsetPanelOperatingMode (XGUI_MODE_EDIT, 0, nullptr);
    EXPECT_EQ (log.joinIntoString ("|"), "unbind unsubscribed");
    EXPECT_FALSE (shown->subscribed);
    EXPECT_EQ (views()[0]->operatingMode, XGUI_MODE_OPERATE);

    // Operate mode without a device binds nothing and subscribes nothing.
    log.clear();
    w.XsetPanelOperatingMode (XGUI_MODE_OPERATE, 0, nullptr);
    EXPECT_EQ (log.joinIntoString ("|"), "unbind unsubscribed");
    EXPECT_FALSE (shown->subscribed);
}

TEST_F (XControlPanelWindowTest, PresetHighlightsMarkOnlyControlsHoldingAValue)
{
    makeWindow (3);
    XDSPCompilableComponent module;
    auto makeBinding = []
    {
        auto* binding = new XDSPKavrelParameterID();
        binding->XsetDSPModType (1);
        binding->XsetDSPParamID (5);
        binding->XregenerateParamKey();
        return binding;
    };

    std::unique_ptr<XDSPKavrelParameterID> key (makeBinding());
    module.presets[3] = std::make_unique<XModulePreset>();
    module.presets[3]->XsetValue (key->XgenerateParamKey(), juce::var (1));

    auto controls = views();
    ASSERT_EQ (controls.size(), 3);

    for (int i = 0; i < 2; ++i)
    {
        auto* control = dynamic_cast<XControlBaseComponent*> (controls[i]->model);
        control->controlKind = 1;
        control->valuePathMode = 0;
        control->offlineModule = &module;
        control->parameterIDs.add (makeBinding());
    }

    // The second is a meter: the device broadcasts its value, presets never hold it.
    dynamic_cast<XControlBaseComponent*> (controls[1]->model)->periodicBroadcast = true;

    window->XsetPanelComponentPresetHighlightState (3);
    EXPECT_TRUE (controls[0]->presetHighlight);
    EXPECT_FALSE (controls[1]->presetHighlight);
    EXPECT_FALSE (controls[2]->presetHighlight);

    for (auto* view : controls)
        view->XsetPresetHighlightState (true);

    window->XsetPanelComponentPresetHighlightState (XControlPanel::C_noPreset);

    for (auto* view : controls)
        EXPECT_FALSE (view->presetHighlight);

    for (auto* view : controls)
        dynamic_cast<XControlBaseComponent*> (view->model)->offlineModule = nullptr;
}

TEST_F (XControlPanelWindowTest, ZoomScalesTheScrollableContentAndStoresTheScaleInDesignMode)
{
    auto& w = makeWindow (0);
    XComponentEditingAttributes attributes;
    w.XsetEditingAttributes (&attributes);

    w.XsetContentZoomScale (0.5f);
    EXPECT_EQ (w.XgetContentComponent()->getBounds(), juce::Rectangle<int> (0, 0, 400, 300));
    EXPECT_EQ (shown->getBounds(), juce::Rectangle<int> (0, 0, 800, 600));
    EXPECT_TRUE (shown->getTransform() == juce::AffineTransform::scale (0.5f));
    EXPECT_DOUBLE_EQ (attributes.editorScale, 0.5);
    EXPECT_DOUBLE_EQ (w.XgetTitleBar()->XgetSliderScale(), 0.5);

    // Online the view zooms, the stored scale stays.
    w.XsetPanelOperatingMode (XGUI_MODE_OPERATE, 0, nullptr);
    w.XsetContentZoomScale (1.0f);
    EXPECT_EQ (w.XgetContentComponent()->getBounds(), juce::Rectangle<int> (0, 0, 800, 600));
    EXPECT_DOUBLE_EQ (attributes.editorScale, 0.5);
}

TEST_F (XControlPanelWindowTest, AReplacedDisplayIsDeletedAndTheSameOneChangesNothing)
{
    auto& w = makeWindow (2);
    int deleted = 0;
    auto* first = new XCountedDisplay (page.get(), deleted);
    w.XsetDisplay (first);
    EXPECT_EQ (w.XgetDisplay(), first);
    EXPECT_EQ (first->children.size(), 2);
    EXPECT_EQ (page->children.size(), 2);      // the page keeps its objects
    EXPECT_TRUE (first->displayListeners.contains (&w));

    w.XsetDisplay (first);
    EXPECT_EQ (deleted, 0);
    EXPECT_EQ (w.XgetContentComponent()->getNumChildComponents(), 1);

    w.XsetDisplay (new XCountedDisplay (page.get(), deleted));
    EXPECT_EQ (deleted, 1);
    EXPECT_EQ (page->children.size(), 2);
    EXPECT_EQ (w.XgetContentComponent()->getNumChildComponents(), 1);

    window.reset();
    EXPECT_EQ (deleted, 2);
}

TEST_F (XControlPanelWindowTest, AnEditOfAnExpandedPanelMarksItsModulesModified)
{
    auto& w = makeWindow (0);
    XDSPCompilableComponent first, second;
    w.XsetContentModified();        // a plain page: nothing to mark

    XExpandableControlPanelContainer expanded;
    expanded.containerWidth = 200;
    expanded.containerHeight = 100;
    expanded.modules.add (&first);
    expanded.modules.add (&second);
    w.XsetDisplay (new XControlDisplay (&expanded));
    w.XsetContentModified();
    EXPECT_TRUE (first.modified);
    EXPECT_TRUE (second.modified);

    window.reset();
}

TEST_F (XControlPanelWindowTest, SelectionOfAnotherWindowClearsTheDisplaysSelection)
{
    auto& w = makeWindow (1);
    shown->XguiComponentSingleSelectRequestHandler (views()[0]);
    ASSERT_EQ (shown->selectedComponents.size(), 1);

    w.XsetPanelSelected (&w);
    EXPECT_TRUE (w.XisSelected());
    EXPECT_EQ (shown->selectedComponents.size(), 1);

    w.XsetPanelSelected (&parent);
    EXPECT_FALSE (w.XisSelected());
    EXPECT_TRUE (shown->selectedComponents.isEmpty());
}

//==============================================================================
namespace
{
    struct XMultiPageWindowTest : public ::testing::Test
    {
        XMultiPageWindowTest()
        {
            parent.setBounds (0, 0, 1000, 700);
            window = std::make_unique<XMultiPageControlPanel> (&parent);
            parent.XgetContentComponent()->addAndMakeVisible (*window);

            for (auto* name : { "Home", "Mixer", "Setup" })
            {
                auto* page = pages.add (XControlWindowScope::makePage (640, 480));
                auto* button = dynamic_cast<XDrawingPageButtonComponent*> (XBaseObject::XcreateObject (112016, nullptr, nullptr));
                button->pageName = juce::String (name) == "Home" ? "mixer" : "Home";
                button->compX = 10;
                button->compY = 10;
                button->compWidth = 80;
                button->compHeight = 40;
                page->XaddChild (button);
                auto* display = new XCountedDisplay (page, deletions);
                window->XaddPage (name, display);
                display->XinstantiateContainerGUIComponent();
            }

            window->xchangePage (0);
        }

        ~XMultiPageWindowTest() override
        {
            window.reset();
            pages.clear();
        }

        static void press (XControlDisplay& display)
        {
            auto* button = dynamic_cast<XGUIDrawingPageButtonComponent*> (display.children.getFirst());
            ASSERT_NE (button, nullptr);
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            const auto now = juce::Time::getCurrentTime();
            const juce::MouseEvent e (source, { 5.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f,
                                      0.0f, 0.0f, 0.0f, button, button, now, { 5.0f, 5.0f }, now, 1, false);
            button->mouseDown (e);
            button->mouseUp (e);
        }

        XControlWindowScope scope;
        XBaseTitleBarPanel parent { nullptr, TITLE_BAR_PROJECT };
        juce::OwnedArray<XControlPanelContainer> pages;
        std::unique_ptr<XMultiPageControlPanel> window;
        int deletions = 0;
    };
}

TEST_F (XMultiPageWindowTest, PageButtonsAndNamesInOtherLetterCaseSwitchPages)
{
    auto& w = *window;
    EXPECT_FALSE (w.XownsDisplay());
    EXPECT_EQ (w.XgetCurrentPage(), 0);
    EXPECT_EQ (w.XgetDisplay(), w.XgetPageDisplay (0));

    press (*w.XgetPageDisplay (0));        // its button names "mixer"
    EXPECT_EQ (w.XgetCurrentPage(), 1);
    EXPECT_EQ (w.XgetDisplay(), w.XgetPageDisplay (1));
    EXPECT_EQ (w.XgetContentComponent()->getNumChildComponents(), 1);

    w.XpageChangeRequestHandler ("SETUP");
    EXPECT_EQ (w.XgetCurrentPage(), 2);
    w.XpageChangeRequestHandler ("Nowhere");
    EXPECT_EQ (w.XgetCurrentPage(), 2);

    press (*w.XgetPageDisplay (2));        // back "Home"
    EXPECT_EQ (w.XgetCurrentPage(), 0);

    // Pages are only detached, never deleted, and deleted once at the end.
    EXPECT_EQ (deletions, 0);
    window.reset();
    EXPECT_EQ (deletions, 3);
}

TEST_F (XMultiPageWindowTest, AnInvalidPageNumberIsLoggedAndIgnored)
{
    XLogCapture log (XLOG_ERROR);
    window->xchangePage (1);
    window->xchangePage (3);
    EXPECT_TRUE (log.contains ("XMultiPageControlPanel->xchangePage: Invalid Page Number3"));
    EXPECT_EQ (window->XgetCurrentPage(), 1);

    window->xchangePage (-1);
    EXPECT_EQ (window->XgetCurrentPage(), -1);
    EXPECT_EQ (window->XgetDisplay(), window->XgetPageDisplay (1));
    EXPECT_FALSE (log.contains ("Number-1"));
}

TEST_F (XMultiPageWindowTest, HiddenPagesFollowBindingAndZoom)
{
    juce::StringArray log;
    XControlDisplay* none = nullptr;

    for (auto* page : pages)
    {
        auto* control = XControlWindowScope::addControl (*page, 200);
        control->log = &log;
        control->display = &none;
    }

    window->XsetPanelOperatingMode (XGUI_MODE_OPERATE, xControlWindowTestDevice, nullptr);
    EXPECT_EQ (log.size(), 4);      // the shown page twice, the others once

    for (auto& entry : log)
        EXPECT_EQ (entry, "bind f000000c0a80014 unsubscribed");

    window->XsetContentZoomScale (0.5f);

    for (int i = 0; i < 3; ++i)
    {
        auto* display = window->XgetPageDisplay (i);
        EXPECT_TRUE (display->getTransform() == juce::AffineTransform::scale (0.5f));
        EXPECT_EQ (display->getBounds(), juce::Rectangle<int> (0, 0, 640, 480));
    }

    EXPECT_EQ (window->XgetContentComponent()->getBounds(), juce::Rectangle<int> (0, 0, 320, 240));
}

TEST_F (XMultiPageWindowTest, PeriodicThirdPartyAndGenericControlsReadTheirRemoteValues)
{
    struct Case { int kind; bool generic; bool periodic; int reads; };
    const Case cases[] = {
        { 2, false, true,  1 },
        { 2, false, false, 0 },
        { 3, true,  true,  1 },
        { 3, true,  false, 0 },
        { 3, false, true,  0 },     // a generic control with a third-party binding
        { 1, false, true,  0 },
    };

    juce::Array<XTestWindowControl*> controls;

    for (auto& c : cases)
    {
        auto* control = XControlWindowScope::addControl (*pages[(int) (&c - cases) % 3], 300);
        control->controlKind = c.kind;

        if (c.generic)
        {
            auto* id = new XDSPGenericParameterID();
            id->periodicRead = c.periodic;
            control->parameterIDs.add (id);
        }
        else
        {
            auto* id = new XDSP3rdPartyParameterID();
            id->periodicRead = c.periodic;
            control->parameterIDs.add (id);
        }

        controls.add (control);
    }

    window->XsynchronizePanel3rdPartyControlDataFromNetwork();

    for (int i = 0; i < controls.size(); ++i)
        EXPECT_EQ (controls[i]->remoteReads, cases[i].reads) << i;
}
