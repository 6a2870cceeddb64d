// Every simulated family, from devsim's defaults, through the application as
// a user takes it: the console with its own device services finds each
// device, the catalogue knows the model it announces, "Create New Project
// from Selected Device(s)" builds and binds it, "Map Physical Device ..."
// offers it, "Login to Device" takes the documented password, "Load Design
// to Device(s)" completes, and the device-wide read that follows gives every
// parameter of the pushed design a value. The Halvercott DSP, which no
// project made from a tile holds, opens its control window from its tile's
// menu instead: a value moved there reaches the device, and a change made at
// the device shows there once the window is opened again. On the Ostrevin processor a preset
// made of the design's values, each moved by one, is then chosen in the
// project bar: every parameter reads back the preset's value, and those the
// preset leaves alone keep theirs. Each step goes through the function its
// button or menu item calls; nothing at devsim is changed first.

#include "XRigSupport.h"

#include <XScreenCapture.h>

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <app/console/Console.h>
#include <app/shell/ConsoleWindow.h>
#include <app/network/XNetworkInterfaceProvider.h>
#include <base/parameters/XDSPHalvercottParameterID.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/devices/XDeviceGUIComponent.h>
#include <gui/devices/XNVDeviceGUIComponent.h>
#include <gui/dialogs/devices/XConsoleGoOnlineDialog.h>
#include <gui/dialogs/devices/XConsoleSetupDialog.h>
#include <gui/dialogs/project/XConsoleStartUpDialog.h>
#include <gui/editor/XProjectEditor.h>
#include <gui/editor/XSchematicEditor.h>
#include <gui/modal/XDialogPresenter.h>
#include <gui/modal/XModalDialog.h>
#include <gui/panels/XNetworkViewDisplay.h>
#include <gui/panels/XEditorPanel.h>
#include <gui/panels/XNetworkViewPanel.h>
#include <gui/panels/XProjectEditorPanel.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/titlebars/XProjectTitleBar.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/devices/XBaseDevice.h>
#include <model/devices/ostrevin/XOstrevinDSPDevice.h>
#include <model/devices/XPelmorBaseDevice.h>
#include <model/dsp/XAWDSPModuleComponent.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>
#include <model/dsp/XDSPCompilableComponent.h>
#include <model/dsp/XModulePreset.h>
#include <model/panel/XControlPanelContainer.h>
#include <model/schematic/XSchematicContainer.h>
#include <proxy/dsp/XDSPProxy.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/physical/XProxyPhysicalDevice.h>
#include <proxy/physical/XPelmorPhysicalDevice.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>
#include <base/identities/XPelmorDeviceID.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{
    constexpr int C_loginLabel = 27;       // "Login to Device"

    /** True when the tile, drawn, shows image at its lock's place (right
        edge less 5, bottom less the image and above): every opaque pixel of
        the image is there. */
    bool xFamiliesShowsImage (juce::Component& tile, const juce::Image& image, int above)
    {
        if (! image.isValid() || tile.getWidth() <= 0)
            return false;

        const auto drawn = tile.createComponentSnapshot (tile.getLocalBounds(), false, 1.0f);
        const int left = tile.getWidth() - image.getWidth() - 5, top = tile.getHeight() - image.getHeight() - above;
        int opaque = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() == 255)
                {
                    if (drawn.getPixelAt (left + x, top + y) != image.getPixelAt (x, y))
                        return false;

                    ++opaque;
                }

        return opaque > 0;
    }

    /** Runs the message loop until done() holds or timeoutMs has passed. */
    bool xFamiliesPumpUntil (const std::function<bool()>& done, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! done())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return done();

            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        return true;
    }

    /** Answers the first run's questions the way to the network view, types
        the simulator's documented password where a password is asked, takes
        the load dialog's Ok and records every box. */
    class XFamiliesPresenter : public XDialogPresenter
    {
    public:
        XFamiliesPresenter()             { XModalDialog::XsetPresenter (this); }
        ~XFamiliesPresenter() override   { XModalDialog::XsetPresenter (nullptr); }

        void XpresentDialog (juce::Component& content, const juce::String& title, bool, bool,
                             std::function<void (int)> onEnd) override
        {
            int result = 0;
            dialogs.add (title);

            if (auto* region = dynamic_cast<XConsoleRegionSetupDialog*> (&content))
                result = region->choices.getSelectedId() - 1;
            else if (auto* startup = dynamic_cast<XConsoleStartUpDialog*> (&content))
            {
                startup->buttonClicked (&startup->choiceButtons[2]);
                result = 3;
            }
            else if (dynamic_cast<XConsoleGoOnlineDialog*> (&content) != nullptr)
                result = XConsoleGoOnlineDialog::C_okResult;

            if (onEnd)
                juce::MessageManager::callAsync ([onEnd, result] { onEnd (result); });
        }

        bool XpresentMessageBox (const XMessageBoxRequest& request, juce::String& text) override
        {
            boxes.add (request.message);

            if (request.kind == XMessageBoxRequest::XTEXT_INPUT && request.password)
                text = "devsim";        // as a user types it: the application upper-cases it

            return true;
        }

        int XpresentChoiceBox (const XMessageBoxRequest& request) override
        {
            // Leaving the online mode: discard, nothing is read back.
            boxes.add (request.message);
            return 1;
        }

        juce::StringArray boxes, dialogs;
    };

    /** One row: a device of --devices, its family and number at devsim, the
        model it announces and what the application offers for it. */
    struct XFamilyRow
    {
        const char* name;           // the test's name
        const char* family;         // devsim's family
        int index;                  // the device within it
        const char* model;          // the model it announces
        bool built;                 // a project made from the selected device holds it
        bool login;                 // its tile offers "Login to Device"
        bool parameters;            // the design it is given holds parameters (a controller's, a
                                    // touch panel's or a site manager's alone holds none)
        bool recall;                // a preset is recalled on it online
        bool control = false;       // its tile's menu opens its control window
        int danteCard = 0;          // the Dante option card it reports (0: none)
    };

    /** Values by the component id of their module and their parameter key. */
    using XFamiliesValues = std::map<std::pair<int, juce::int32>, int>;

    /** Makes preset 1 of the processor's design values, each moved by one, and
        gives the values it holds; none without a processor. */
    XFamiliesValues xFamiliesMakePreset (XBaseDevice* device)
    {
        XFamiliesValues held;
        auto* processor = dynamic_cast<XOstrevinDSPDevice*> (device);

        if (processor == nullptr || ! processor->XsetCurrentValueToPreset (1))
            return held;

        for (auto* child : processor->children)
        {
            auto* schematic = dynamic_cast<XSchematicContainer*> (child);

            if (schematic == nullptr)
                continue;

            std::vector<XDSPCompilableComponent*> modules { schematic->cpuModule.get(), schematic->hardwareModule.get(),
                                                            schematic->systemModule.get(), schematic->secondCoreSystemModule.get() };

            for (auto* module : schematic->children)
                modules.push_back (dynamic_cast<XDSPCompilableComponent*> (module));

            for (auto* module : modules)
                if (auto* preset = module != nullptr ? module->XgetPreset (1) : nullptr)
                    for (auto& value : preset->values)
                    {
                        // A NO_PRESET parameter's value stays in the design.
                        auto* definition = module->XgetDSPModuleDefinition();
                        auto* parameter = definition != nullptr ? dynamic_cast<XDSPParameterDefinition*> (
                                              definition->XgetParameter ((int) (juce::int8) value.second->description.dspParamID)) : nullptr;

                        if (parameter != nullptr && ! parameter->XisNoPreset()
                            && (value.second->value.isInt() || value.second->value.isInt64() || value.second->value.isDouble()))
                        {
                            value.second->XsetValue (XModuleValue::XtoInt (value.second->value) + 1);
                            held[{ (int) module->componentID, (juce::int32) value.first }] = XModuleValue::XtoInt (value.second->value);
                        }
                    }
        }

        return held;
    }

    void PrintTo (const XFamilyRow& row, std::ostream* out)  { *out << row.name; }

    /** The Dante option card the device's identity reports; 0 for none. */
    int xFamiliesReportedDante (XProxyPhysicalDevice* physical)
    {
        auto* pelmor = dynamic_cast<XPelmorPhysicalDevice*> (physical);
        auto* proxy = pelmor != nullptr ? pelmor->XgetPelmorProxy() : nullptr;
        auto* identity = proxy != nullptr ? dynamic_cast<const XPelmorDeviceID*> (proxy->XgetDeviceID()) : nullptr;
        return identity != nullptr ? (int) identity->deviceDanteCardID : 0;
    }

    /** Wires the first channel of the first audio input card into the
        design's audio input module and the audio output module's first free
        channel on to the first audio output card; the design's own wires
        join the two. */
    bool xFamiliesWireCardThrough (XPelmorBaseDevice& device)
    {
        XSchematicContainer* schematic = nullptr;

        for (auto* child : device.children)
            if (schematic == nullptr)
                schematic = dynamic_cast<XSchematicContainer*> (child);

        if (schematic == nullptr)
            return false;

        XDSPAudioPhysicalIOCardComponent *in = nullptr, *out = nullptr;
        XConnectivityComponent *audioIn = nullptr, *audioOut = nullptr;

        for (auto* child : schematic->children)
        {
            auto* card = dynamic_cast<XDSPAudioPhysicalIOCardComponent*> (child);
            auto*& cardOfSide = card != nullptr && card->inputCard ? in : out;
            auto*& moduleOfSide = child->objectID == 116 ? audioIn : audioOut;

            if (card != nullptr && cardOfSide == nullptr)
                cardOfSide = card;
            else if (card == nullptr && (child->objectID == 116 || child->objectID == 117) && moduleOfSide == nullptr)
                moduleOfSide = dynamic_cast<XConnectivityComponent*> (child);
        }

        if (in == nullptr || out == nullptr || audioIn == nullptr || audioOut == nullptr || in->outputPoints.isEmpty()
            || out->inputPoints.isEmpty() || audioIn->inputPoints.isEmpty() || audioOut->outputPoints.isEmpty())
            return false;

        return in->outputPoints[0]->XcreateNewOutputLink (in->componentID, 0, audioIn->componentID, 0) != nullptr
            && audioOut->outputPoints[0]->XcreateNewOutputLink (audioOut->componentID, 0, out->componentID, 0) != nullptr;
    }

    // The order of the rig's --devices (CMakeLists.txt): each family's
    // devices are numbered in that order.
    const XFamilyRow xFamilyRows[] =
    {
        { "PelmorProcessor",   "pelmor",     0, "PELMOR_BRASK",    true,  true,  true,  false, false },
        { "Amplifier",         "pelmor",     1, "TARPA-AMP",       true,  true,  true,  false, false },
        { "WallPlate",         "pelmor",     2, "ZNB-IO-XLR",      true,  true,  true,  false, false },
        { "WallController",    "pelmor",     3, "PELMOR_DRAVO",    true,  true,  false, false, false },
        { "TouchPanel",        "pelmor",     4, "PELMOR_GLIVEN80", true,  true,  false, false, false },
        { "OstrevinProcessor", "ostrevin",   0, "OSTREVIN-0808",   true,  true,  true,  true,  false },
        { "SiteManager",       "ostrevin",   1, "OSTREVIN-SM",     true,  true,  false, false, false },
        // The Halvercott DSP is not a device of the Ostrevin line: a project
        // made from its tile leaves it out; the user drives it live from its
        // tile.
        { "Halvercott",        "halvercott", 0, "HALVERCOTT_DSP",  false, false, false, false, true  },
        // A Tolk1 with a Dante option card: the block made from it holds its
        // cards, maps to it without a card warning, and a card's channel is
        // wired through the design to an output card before the push.
        { "Tolk1DanteOption",  "pelmor",     5, "PELMOR_TOLK",     true,  true,  true,  false, false, 600109 },
    };

    /** The console as it starts for a user, once for every row. */
    struct XFamiliesConsole
    {
        XFamiliesConsole()
        {
            environment.interfaces = &interfaces;
            environment.requestQuit = [] {};
            environment.chooseSaveFile = [this] (const juce::String&, const juce::File&, const juce::String&)
            {
                return folder.getChildFile ("Families.pjxml");
            };
            window = XcreateConsoleApplication (environment);
        }

        ~XFamiliesConsole()
        {
            window.reset();
            XreleaseConsoleSingletons();
        }

        Console& console() const        { return *window->console; }

        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("kavrel_families_" + juce::Uuid().toString());
        XSystemNetworkInterfaceProvider interfaces;
        XConsoleEnvironment environment;
        XFamiliesPresenter presenter;
        std::unique_ptr<ConsoleWindow> window;
    };

    class XDeviceFamilies : public ::testing::TestWithParam<XFamilyRow>
    {
    protected:
        static void SetUpTestSuite()
        {
            atoms = new XScreenCapture::XWindowManagerAtoms();
            log = new XLogCapture (XLOG_DEBUG);
            gui = new juce::ScopedJuceInitialiser_GUI();
            shell = new XFamiliesConsole();
            shell->folder.createDirectory();
        }

        static void TearDownTestSuite()
        {
            auto folder = shell->folder;
            delete shell;
            shell = nullptr;
            folder.deleteRecursively();
            delete gui;
            gui = nullptr;
            delete log;
            log = nullptr;
            delete atoms;
            atoms = nullptr;
        }

        void SetUp() override  { logStart = log->text().length(); }

        void TearDown() override
        {
            // Every default model is one the application knows, and no
            // connection was tried to a port the device had not told yet (on
            // a slow machine a check can come before the device's information
            // and is refused, "nothing sent": that is allowed).
            const auto text = log->text().substring (logStart);
            EXPECT_FALSE (text.contains ("Unexpected model name")) << text.fromFirstOccurrenceOf ("Unexpected model name", true, false).upToFirstOccurrenceOf ("\n", false, false);
            EXPECT_FALSE (text.contains ("no default netlist for this model"));
            EXPECT_FALSE (text.contains ("Cannot form connection to remote host 198.18.0.13:0")) << text;

            auto& console = shell->console();

            if (console.projectEditorPanel != nullptr && console.projectEditorPanel->XisOnline())
                console.projectEditorPanel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);

            // Saved first: the close's question about unsaved changes is a
            // box of the framework's own, which no presenter answers.
            if (console.project != nullptr && console.project->modified)
                console.xsaveProject();

            if (console.project != nullptr)
                console.xcloseProject();
        }

        /** The tile of the device with mac, or null. */
        static XNVDeviceGUIComponent* tileOf (const juce::String& mac)
        {
            auto* panel = shell->console().networkViewPanel.get();
            auto* display = panel != nullptr ? panel->XgetDisplay() : nullptr;

            if (display == nullptr)
                return nullptr;

            for (auto* tile : display->XgetTiles())
                if (auto* device = tile->XgetPhysicalDevice())
                    if (XFamiliesRigMac (device) == mac)
                        return tile;

            return nullptr;
        }

        /** What the tiles show: "MAC model online" each. */
        static std::string tilesText()
        {
            juce::StringArray shown;
            auto* display = shell->console().networkViewPanel->XgetDisplay();

            for (auto* tile : display->XgetTiles())
                if (auto* device = tile->XgetPhysicalDevice())
                    shown.add (XFamiliesRigMac (device) + " " + device->XgetIdentityModelName() + (device->XisProxyOnline() ? " online" : " offline"));

            return shown.joinIntoString (", ").toStdString();
        }

        static juce::String XFamiliesRigMac (XProxyPhysicalDevice* device)
        {
            return juce::String::toHexString ((juce::int64) device->XgetIdentityID()).paddedLeft ('0', 12).toLowerCase();
        }

        /** The item of menu (its submenus searched) whose text is text; 0 without one. */
        static int itemOf (const juce::PopupMenu& menu, const juce::String& text)
        {
            for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
                if (items.getItem().text == text)
                    return items.getItem().itemID;

            return 0;
        }

        /** The control of the module window of page bound to handle at offset; null without one. */
        static XControlBaseComponent* controlOf (XControlPanelContainer& page, const juce::String& handle, int offset)
        {
            for (auto* child : page.children)
                if (auto* control = dynamic_cast<XControlBaseComponent*> (child); control != nullptr && control->controlKind == 5)
                    if (auto* bound = dynamic_cast<XDSPHalvercottParameterID*> (control->parameterIDs.getFirst()))
                        if (bound->handleName == handle && bound->offset == offset)
                            return control;

            return nullptr;
        }

        /** "Open Device Configuration" from the tile's menu, then the window
            of the design's first scaler, as a double click on its block asks
            for it; its module page, or null. */
        static XControlPanelContainer* openScaler (XNVDeviceGUIComponent& tile, XNetworkViewPanel& panel, juce::uint64 id)
        {
            juce::PopupMenu menu;
            tile.XpreparePopup (&menu);
            const int open = itemOf (menu, XTextTables::XlookupLabel (570));
            EXPECT_EQ (open, (int) XNVDeviceGUIComponent::XMENU_OPEN_CONTROL) << "no \"Open Device Configuration\" on the tile";
            tile.XperformPopupAction (open);

            auto* window = panel.XgetDSPControlWindow (id);
            auto* editor = window != nullptr ? dynamic_cast<XSchematicEditor*> (window->XgetEditor()) : nullptr;
            auto* schematic = editor != nullptr ? dynamic_cast<XSchematicContainer*> (editor->modelContainer) : nullptr;

            if (schematic == nullptr)
            {
                ADD_FAILURE() << "no control window with the device's design";
                return nullptr;
            }

            for (auto* child : schematic->children)
                if (auto* scaler = dynamic_cast<XAWDSPModuleComponent*> (child); scaler != nullptr && scaler->compName == "Scaler1")
                {
                    EXPECT_EQ (scaler->numChannels, 2);
                    window->XeditAWDSPParameterRequest ((unsigned short) scaler->componentID, scaler);
                    auto* page = window->childControlContainers[(juce::int16) scaler->componentID];
                    EXPECT_NE (page, nullptr) << "the scaler's window does not open";
                    return page;
                }

            ADD_FAILURE() << "the design shows no Scaler1";
            return nullptr;
        }

        /** The Halvercott road: the device's control window from its tile's
            menu, a value moved both ways. */
        void xdriveControlWindow (XNVDeviceGUIComponent& tile, XNetworkViewPanel& panel, juce::uint64 id, const std::string& at)
        {
            ASSERT_TRUE (xFamiliesPumpUntil ([&] { return tile.openButton.isEnabled(); }, 30000)) << "the device is not ready";
            const std::string first = "/dspcName/0/Scaler1/trimGain/0/1", second = "/dspcName/0/Scaler1/trimGain/1/1";

            auto* page = openScaler (tile, panel, id);
            ASSERT_NE (page, nullptr);
            auto* control = controlOf (*page, "trimGain", 1);
            ASSERT_NE (control, nullptr) << "no control of the second channel's trim gain";

            // -3.5 dB, as the dial hands it on.
            control->XupdateNetworkDSPValue (-35);
            EXPECT_TRUE (xFamiliesPumpUntil ([&] { return devsim.command (at + "value 0 " + second) == "ok -35"; }, 10000))
                << "the device answers " << devsim.command (at + "value 0 " + second);

            // A change made at the device shows in the open window: the
            // device tells no one, its values are read while the window is open.
            auto* window = panel.XgetDSPControlWindow (id);
            ASSERT_NE (window, nullptr);
            ASSERT_NE (window->XgetTitleBar(), nullptr);
            EXPECT_EQ (window->XgetTitleBar()->XgetTitle(), tile.XgetPhysicalDevice()->compName);
            EXPECT_TRUE (panel.XisPollingDeviceValues (id));
            // Twice: the reads of the window's opening may still be on their
            // way when the first change is made.
            auto* firstControl = controlOf (*page, "trimGain", 0);
            ASSERT_NE (firstControl, nullptr);

            for (const char* changed : { "-60", "-120" })
            {
                devsim.ok (at + "setvalue 0 " + first + " " + changed);
                EXPECT_TRUE (xFamiliesPumpUntil ([&] { return firstControl->dspValue.toString() == changed; }, 20000))
                    << "the open window shows " << firstControl->dspValue.toString() << ", not " << changed;
            }

            window->XtitleButtonActionHandler (TITLE_BUTTON_CLOSE);
            ASSERT_EQ (panel.XgetDSPControlWindow (id), nullptr);
            EXPECT_FALSE (panel.XisPollingDeviceValues (id)) << "a closed window's values are still read";

            // Opened again, it shows both.
            page = openScaler (tile, panel, id);
            ASSERT_NE (page, nullptr);
            control = controlOf (*page, "trimGain", 0);
            ASSERT_NE (control, nullptr);
            EXPECT_TRUE (xFamiliesPumpUntil ([&] { return control->dspValue.toString() == "-120"; }, 10000))
                << "the window shows " << control->dspValue.toString();
            EXPECT_EQ (controlOf (*page, "trimGain", 1)->dspValue.toString(), "-35");

            panel.XgetDSPControlWindow (id)->XtitleButtonActionHandler (TITLE_BUTTON_CLOSE);
        }

        static inline XScreenCapture::XWindowManagerAtoms* atoms = nullptr;
        static inline juce::ScopedJuceInitialiser_GUI* gui = nullptr;
        static inline XLogCapture* log = nullptr;
        static inline XFamiliesConsole* shell = nullptr;
        XDevsim devsim;
        int logStart = 0;
    };
}

TEST_P (XDeviceFamilies, FromItsDefaultsTheDeviceIsFoundBuiltLoggedIntoLoadedAndRead)
{
    const auto& row = GetParam();
    auto& console = shell->console();
    auto& boxes = shell->presenter.boxes;
    const auto at = std::string (row.family) + " ";
    const auto mac = juce::String (devsim.ok (at + "mac " + std::to_string (row.index))).removeCharacters ("-").toLowerCase();

    // Found: a tile for the device, online and ready, naming its model.
    ASSERT_TRUE (xFamiliesPumpUntil ([&] { return console.startupStep == 0 && ! console.startupRunning; }, 60000));
    XNVDeviceGUIComponent* tile = nullptr;
    ASSERT_TRUE (xFamiliesPumpUntil ([&]
    {
        tile = tileOf (mac);
        return tile != nullptr && tile->XgetPhysicalDevice()->XisProxyOnline();
    }, 60000)) << "no tile for " << mac << " among " << tilesText();

    auto* physical = tile->XgetPhysicalDevice();
    const auto id = physical->XgetIdentityID();

    if (row.danteCard != 0)
        EXPECT_EQ (xFamiliesReportedDante (physical), row.danteCard);
    EXPECT_EQ (physical->XgetIdentityModelName(), row.model);
    EXPECT_EQ (devsim.ok (at + "model " + std::to_string (row.index)), row.model);

    // The catalogue knows the model.
    EXPECT_NE (XDefinitionLibraryManager::XgetDefinition (row.model), nullptr) << row.model;

    auto* panel = console.networkViewPanel.get();

    // The tile names the device as it calls itself; devsim numbers its
    // devices along the rig's whole list, which the rows follow.
    const auto place = std::find_if (std::begin (xFamilyRows), std::end (xFamilyRows),
                                     [&] (const XFamilyRow& r) { return juce::String (r.name) == row.name; }) - std::begin (xFamilyRows);
    EXPECT_TRUE (xFamiliesPumpUntil ([&] { return physical->compName == "Simulated " + juce::String ((int) place); }, 20000))
        << "the tile names the device \"" << physical->compName << "\"";

    if (row.control)
        xdriveControlWindow (*tile, *panel, id, at);

    if (HasFatalFailure())
        return;

    // "Create New Project from Selected Device(s)".
    panel->XgetDisplay()->XguiComponentSingleSelectRequestHandler (tile);
    ASSERT_TRUE (panel->createButton.isEnabled());
    panel->createButton.triggerClick();
    ASSERT_TRUE (xFamiliesPumpUntil ([&] { return console.project != nullptr && console.projectEditor != nullptr; }, 10000));

    XBaseDevice* device = nullptr;
    XBaseObject* object = nullptr;

    for (auto* child : console.project->children)
        if (auto* candidate = dynamic_cast<XBaseDevice*> (child); candidate != nullptr && (juce::uint64) candidate->mappedDeviceID == id)
        {
            device = candidate;
            object = child;
        }

    if (! row.built)
    {
        EXPECT_EQ (device, nullptr);
        return;
    }

    ASSERT_NE (device, nullptr) << "no block bound to " << mac;
    auto* block = dynamic_cast<XDeviceGUIComponent*> (console.projectEditor->XgetTwinOf (object->componentID));
    ASSERT_NE (block, nullptr);

    // The block takes the name of its own device, the one its tile shows.
    auto* named = dynamic_cast<XNamedComponent*> (object);
    ASSERT_NE (named, nullptr);
    EXPECT_EQ (named->compName, physical->compName);
    EXPECT_TRUE (XDeviceGUIComponent::XisDeviceBound (*device));

    // "Map Physical Device ..." offers the device.
    {
        juce::PopupMenu menu;
        block->XpreparePopup (&menu);
        bool offered = false;

        for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
            offered = offered || (items.getItem().itemID >= XDeviceGUIComponent::C_firstCandidateMenuID
                                  && items.getItem().shortcutKeyDescription.removeCharacters ("<>-:").equalsIgnoreCase (mac));

        EXPECT_TRUE (offered) << "\"Map Physical Device ...\" does not offer " << mac;

        // A device whose cards the block was made from fits it: no warning,
        // neither in the menu nor on mapping it again.
        if (row.danteCard != 0)
        {
            auto* pelmor = dynamic_cast<XPelmorBaseDevice*> (device);
            ASSERT_NE (pelmor, nullptr);
            ASSERT_NE (pelmor->danteCard, nullptr);
            EXPECT_EQ ((int) pelmor->danteCard->objectID, row.danteCard);
            const int k = block->mapCandidates.indexOf ((juce::int64) id);
            ASSERT_GE (k, 0);
            ASSERT_LT (k, block->cardMatchFlags.size());
            EXPECT_EQ (block->cardMatchFlags[k], 1) << "the menu warns of the cards";

            shell->presenter.dialogs.clear();
            block->XperformPopupAction (XDeviceGUIComponent::C_firstCandidateMenuID + k);     // unmaps
            EXPECT_FALSE (XDeviceGUIComponent::XisDeviceBound (*device));
            juce::PopupMenu again;
            block->XpreparePopup (&again);
            block->XperformPopupAction (XDeviceGUIComponent::C_firstCandidateMenuID + block->mapCandidates.indexOf ((juce::int64) id));
            EXPECT_TRUE (XDeviceGUIComponent::XisDeviceBound (*device));
            EXPECT_EQ ((juce::uint64) device->mappedDeviceID, id);
            EXPECT_TRUE (shell->presenter.dialogs.isEmpty()) << shell->presenter.dialogs.joinIntoString (" | ");

            ASSERT_TRUE (xFamiliesWireCardThrough (*pelmor));
        }
    }

    // "Login to Device" with the documented password; before it the tile shows
    // the device locked, after it open, a controller's as a processor's.
    if (row.login)
    {
        ASSERT_TRUE (physical->XisDeviceHasPassword());
        EXPECT_EQ (tile->getTooltip(), XTooltips::XgetText (26));
        EXPECT_TRUE (xFamiliesShowsImage (*tile, XGUIConstant::C_lockImageData, 35)) << "no lock on the tile";
        juce::PopupMenu menu;
        tile->XpreparePopup (&menu);
        const int login = itemOf (menu, XTextTables::XlookupLabel (C_loginLabel));
        ASSERT_NE (login, 0) << "no login on the tile";
        boxes.clear();
        tile->XperformPopupAction (login);
        ASSERT_TRUE (xFamiliesPumpUntil ([&] { return physical->XisDevicePasswordValid(); }, 10000))
            << "login refused: " << boxes.joinIntoString (" | ");
        EXPECT_EQ (tile->getTooltip(), XTooltips::XgetText (32));
        EXPECT_TRUE (xFamiliesShowsImage (*tile, XGUIConstant::C_unlockImageData, 30)) << "no open lock on the tile";
    }

    // A preset to recall online, named in the project as the new-preset
    // dialog names it.
    XFamiliesValues preset;

    if (row.recall)
    {
        ASSERT_TRUE (console.project->presetContainer->XaddProjectPresetData (1, "Recall", false));
        preset = xFamiliesMakePreset (device);
        ASSERT_FALSE (preset.empty()) << "no preset values on " << row.model;
    }

    // "Load Design to Device(s)" completes.
    {
        boxes.clear();
        console.projectEditorPanel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);
        ASSERT_TRUE (xFamiliesPumpUntil ([&] { return console.projectEditorPanel->XisOnlineReady()
                                                   || ! console.projectEditorPanel->XisOnline(); }, 120000));
        ASSERT_TRUE (console.projectEditorPanel->XisOnlineReady()) << "push failed: " << boxes.joinIntoString (" | ");

        // The device-wide read gives every parameter a value.
        if (! row.parameters)
            return;

        auto* proxies = XDSPProxyManager::XgetInstance();
        int parameters = 0, unread = 0;
        ASSERT_TRUE (xFamiliesPumpUntil ([&]
        {
            juce::Array<XDSPParameterID*> list;
            proxies->XgetAllDSPProxyParametersForDevice ((juce::int64) id, list);
            parameters = list.size();
            unread = 0;

            for (auto* parameter : list)
                if (auto* proxy = proxies->XholdDSPProxyObject ((juce::int64) id, parameter))
                {
                    unread += proxy->XisValueReceived() ? 0 : 1;
                    proxy->XfinishProxyObjectForAsyncProcessing();
                }

            return parameters > 0 && unread == 0;
        }, 30000)) << parameters << " parameters, " << unread << " without a value";

        if (! row.recall)
            return;

        const auto valuesNow = [&]
        {
            XFamiliesValues values;
            juce::Array<XDSPParameterID*> list;
            proxies->XgetAllDSPProxyParametersForDevice ((juce::int64) id, list);

            for (auto* parameter : list)
                if (auto* proxy = proxies->XholdDSPProxyObject ((juce::int64) id, parameter))
                {
                    const auto key = XModuleValue::XmakeKey (parameter->XgetDSPModType(), parameter->XgetDSPChannelID(),
                                                             parameter->XgetDSPAuxID(), parameter->XgetDSPParamID());
                    values[{ (int) parameter->XgetModulePermID(), key }] = XModuleValue::XtoInt (proxy->XcopyProxyValue());
                    proxy->XfinishProxyObjectForAsyncProcessing();
                }

            return values;
        };

        // The preset chosen in the project bar (its item 2): the device runs
        // it and tells, and the values read back are each parameter's own.
        const auto before = valuesNow();
        boxes.clear();
        console.projectEditorPanel->XtitleComboBoxActionHandler (2);
        std::vector<std::string> wrong;
        int changed = 0;
        const bool recalled = xFamiliesPumpUntil ([&]
        {
            wrong.clear();
            changed = 0;

            for (const auto& [place, value] : valuesNow())
            {
                const auto held = preset.find (place);
                const auto was = before.find (place);

                if (held == preset.end() && was == before.end())
                    continue;

                const int expected = held != preset.end() ? held->second : was->second;
                changed += held != preset.end() && (was == before.end() || was->second != held->second) ? 1 : 0;

                if (value != expected)
                    wrong.push_back ("module " + std::to_string (place.first) + " key "
                                     + XModuleValue::XkeyText (place.second).toStdString() + ": "
                                     + std::to_string (value) + " for " + std::to_string (expected));
            }

            return changed > 0 && wrong.empty();
        }, 30000);
        EXPECT_GT (changed, 0) << "the preset changes nothing the device runs";
        EXPECT_TRUE (recalled) << wrong.size() << " parameters show another value, first "
                               << (wrong.empty() ? std::string() : wrong.front()) << "; boxes: "
                               << boxes.joinIntoString (" | ");
    }
}

//==============================================================================
namespace
{
    /** The console with its log turned on, as a user turns it on, from before
        it meets the first device. */
    class XDeviceFamiliesDesign : public XDeviceFamilies
    {
    protected:
        static void SetUpTestSuite()
        {
            XSystemSetting::XgetSettings();
            XSystemSetting::C_Singleton.logToFile = true;
            XLogger::C_CurrentLogLevel = XLOG_ERROR;
            XDeviceFamilies::SetUpTestSuite();
        }

        /** The lines of the log written at level ERROR, but for the one
            service the rig's network really lacks: no Dante service runs in
            it. (The download host is out of its reach too, which is routine
            and logged as a warning.) */
        static juce::StringArray errorLines()
        {
            const juce::StringArray lacking { "XDanteCommonProcessor", "XDanteBase->XdanteConMonInitConnectionFailedHandler" };
            juce::StringArray lines, errors;
            lines.addLines (XreadFileText (XLogger::XgetLogFile()));

            for (const auto& line : lines)
                if (line.contains ("*" + XLogger::C_logName[XLOG_ERROR] + "*")
                    && std::none_of (lacking.begin(), lacking.end(), [&] (const juce::String& s) { return line.contains (s); }))
                    errors.add (line);

            return errors;
        }
    };
}

// A design of every device the rig builds, made from their tiles at once and
// loaded: from the first contact to the device-wide read after the push,
// nothing that went right is logged as an error.
TEST_F (XDeviceFamiliesDesign, ASuccessfulPushOfTheWholeRigLogsNoError)
{
    auto& console = shell->console();
    auto& boxes = shell->presenter.boxes;
    ASSERT_TRUE (xFamiliesPumpUntil ([&] { return console.startupStep == 0 && ! console.startupRunning; }, 60000));

    juce::Array<XNVDeviceGUIComponent*> tiles;

    for (const auto& row : xFamilyRows)
    {
        if (! row.built)
            continue;

        const auto mac = juce::String (devsim.ok (std::string (row.family) + " mac " + std::to_string (row.index)))
                             .removeCharacters ("-").toLowerCase();
        XNVDeviceGUIComponent* tile = nullptr;
        ASSERT_TRUE (xFamiliesPumpUntil ([&]
        {
            tile = tileOf (mac);
            return tile != nullptr && tile->XgetPhysicalDevice()->XisProxyOnline();
        }, 60000)) << "no tile for " << mac << " among " << tilesText();
        tiles.add (tile);
    }

    auto* panel = console.networkViewPanel.get();
    panel->XgetDisplay()->XguiComponentSingleSelectRequestHandler (tiles.getFirst());

    for (int i = 1; i < tiles.size(); ++i)
        panel->XgetDisplay()->XguiComponentToggleSelectRequestHandler (tiles[i]);

    ASSERT_TRUE (panel->createButton.isEnabled());
    panel->createButton.triggerClick();
    ASSERT_TRUE (xFamiliesPumpUntil ([&] { return console.project != nullptr && console.projectEditor != nullptr; }, 10000));

    int blocks = 0;

    for (auto* child : console.project->children)
        blocks += dynamic_cast<XBaseDevice*> (child) != nullptr ? 1 : 0;

    EXPECT_EQ (blocks, tiles.size());
    EXPECT_GE (blocks, 6) << "a design of at least six devices is pushed";

    for (auto* tile : tiles)
    {
        juce::PopupMenu menu;
        tile->XpreparePopup (&menu);
        const int login = itemOf (menu, XTextTables::XlookupLabel (C_loginLabel));
        ASSERT_NE (login, 0) << "no login on " << tile->XgetPhysicalDevice()->XgetIdentityModelName();
        tile->XperformPopupAction (login);
        ASSERT_TRUE (xFamiliesPumpUntil ([&] { return tile->XgetPhysicalDevice()->XisDevicePasswordValid(); }, 10000))
            << "login refused: " << boxes.joinIntoString (" | ");
    }

    boxes.clear();
    console.projectEditorPanel->XtitleButtonActionHandler (TITLE_BUTTON_ONLINE);
    ASSERT_TRUE (xFamiliesPumpUntil ([&] { return console.projectEditorPanel->XisOnlineReady()
                                               || ! console.projectEditorPanel->XisOnline(); }, 180000));
    ASSERT_TRUE (console.projectEditorPanel->XisOnlineReady()) << "push failed: " << boxes.joinIntoString (" | ");

    const auto errors = errorLines();
    EXPECT_TRUE (errors.isEmpty()) << errors.size() << " ERROR lines, among them:\n"
                                   << errors.joinIntoString ("\n").substring (0, 6000);
}

INSTANTIATE_TEST_SUITE_P (Defaults, XDeviceFamilies, ::testing::ValuesIn (xFamilyRows),
                          [] (const ::testing::TestParamInfo<XFamilyRow>& info) { return std::string (info.param.name); });

namespace
{
    /** Devices of two families chosen together, on the same rig. */
    class XDeviceFamiliesTogether : public XDeviceFamilies {};
}

TEST_F (XDeviceFamiliesTogether, EachBlockOfAProjectFromTwoFamiliesTakesItsOwnDevicesName)
{
    // The first device of each family: both numbered 0 within their family.
    auto& console = shell->console();
    ASSERT_TRUE (xFamiliesPumpUntil ([&] { return console.startupStep == 0 && ! console.startupRunning; }, 60000));
    std::vector<XNVDeviceGUIComponent*> tiles;

    for (const char* family : { "pelmor", "ostrevin" })
    {
        const auto mac = juce::String (devsim.ok (std::string (family) + " mac 0")).removeCharacters ("-").toLowerCase();
        XNVDeviceGUIComponent* tile = nullptr;
        ASSERT_TRUE (xFamiliesPumpUntil ([&]
        {
            tile = tileOf (mac);
            return tile != nullptr && tile->XgetPhysicalDevice()->XisProxyOnline()
                && tile->XgetPhysicalDevice()->compName.startsWith ("Simulated");
        }, 60000)) << "no tile for " << mac << " among " << tilesText();
        tiles.push_back (tile);
    }

    auto* panel = console.networkViewPanel.get();
    panel->XgetDisplay()->XguiComponentSingleSelectRequestHandler (tiles[0]);
    panel->XgetDisplay()->XguiComponentToggleSelectRequestHandler (tiles[1]);
    ASSERT_EQ (panel->XgetDisplay()->XgetSelection().size(), 2);
    panel->createButton.triggerClick();
    ASSERT_TRUE (xFamiliesPumpUntil ([&] { return console.project != nullptr && console.projectEditor != nullptr; }, 10000));

    juce::StringArray expected, named;

    for (auto* tile : tiles)
    {
        auto* physical = tile->XgetPhysicalDevice();
        expected.add (physical->compName);

        for (auto* child : console.project->children)
            if (auto* device = dynamic_cast<XBaseDevice*> (child); device != nullptr && (juce::uint64) device->mappedDeviceID == physical->XgetIdentityID())
                if (auto* block = dynamic_cast<XNamedComponent*> (child))
                    named.add (block->compName);
    }

    EXPECT_EQ (named.joinIntoString (", "), expected.joinIntoString (", "));
    EXPECT_NE (expected[0], expected[1]);
}
