// The live control windows the network view opens for single devices: a
// processor's design in operate mode, and the expanded control page of the
// wall-plate I/O devices and the fixed-design Halvercott DSP.

#include "XNetworkViewPanel.h"

#include "XControlPanel.h"
#include "XEditorPanel.h"

#include <base/identities/XDeviceID.h>
#include <base/settings/XControlWindowPlaces.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <gui/editor/XControlDisplay.h>
#include <gui/editor/XSchematicEditor.h>
#include <gui/titlebars/XTitleBar.h>
#include <gui/windows/XScrollWindow.h>
#include <model/connectivity/KavrelConnectivityTypes.h>
#include <model/devices/XDeviceSchematics.h>
#include <model/devices/pelmor/XHalvercottDSPDevice.h>
#include <model/devices/pelmor/XPelmorZNBIODevice.h>
#include <model/dsp/XDSPCompilableComponent.h>
#include <model/panel/XExpandableControlPanelContainer.h>
#include <model/schematic/XSchematicContainer.h>
#include <proxy/physical/XDSPPhysicalDevice.h>
#include <proxy/halvercott/XHalvercottDSPDeviceProxy.h>
#include <proxy/ostrevin/XOstrevinDSPDeviceProxy.h>
#include <proxy/physical/XPelmorZNBIOPhysicalDevice.h>

// Stands in for a module's definition name when xcreateSimpleDSPDeviceControlPanel is given no
// module, so the page's resource name becomes prefix, HALVERCOTT, suffix.
const juce::String XNetworkViewPanel::C_halvercottTemplateName ("HALVERCOTT");

namespace
{
    /** What a DSP window needs of a device: its key and title, the design
        bytes, and (for the processor families) the hardware to fit the
        design to. */
    struct XNetworkViewControlSource
    {
        // The device id. It keys the window maps, the kept places and the poll, and stays 0 when
        // the proxy gives no identity.
        juce::uint64 key = 0;
        juce::String title, modelName, processor;
        // Our own copy of the bytes. Left empty when none could be had, which
        // XopenDSPDeviceControlRequestHandler takes as nothing to open.
        juce::MemoryBlock design;
        // Chooses the loader: JSON for a Halvercott DSP's control list, XML for the processor
        // families.
        bool designIsJson = false;
        bool fitToHardware = false;
        // Filled and read only when fitToHardware is set.
        XSchematicHardware hardware;
    };

    // Gives the cached definition for the two proxy families that can have a control window, and
    // null for a null proxy or one of another family. Callers take null to mean that the device
    // gets no window.
    XPelmorDeviceDefinition* xNetworkViewControlDefinition (XDeviceProxy* proxy)
    {
        if (auto* ostrevin = dynamic_cast<XOstrevinDeviceProxy*> (proxy))
            return dynamic_cast<XPelmorDeviceDefinition*> (ostrevin->XgetDeviceDefinitionCache());

        if (auto* halvercott = dynamic_cast<XHalvercottDSPDeviceProxy*> (proxy))
            return halvercott->XgetDeviceDefinitionCache();

        return nullptr;
    }

    // Leaves key and title as they were when the proxy has no identity.
    void xNetworkViewControlTakeIdentity (XDeviceProxy& proxy, XNetworkViewControlSource& source)
    {
        if (auto* identity = proxy.XgetDeviceID())
        {
            source.key = identity->deviceID;
            source.title = identity->deviceName;
        }
    }

    /** Recognises a processor of either family or a Halvercott DSP and copies
        its design; false for anything else. fixedDesign is set for a
        Halvercott DSP whose design cannot change (it gets the simple window). */
    bool xNetworkViewControlFindDesign (XBaseObject* device, XNetworkViewControlSource& source, bool& fixedDesign)
    {
        fixedDesign = false;
        // A null device or one that is not a physical device falls through these casts as null, so
        // the one test of definition below covers it too.
        auto* physical = dynamic_cast<XProxyPhysicalDevice*> (device);
        auto* proxy = physical != nullptr ? physical->XgetDeviceProxy() : nullptr;
        auto* definition = xNetworkViewControlDefinition (proxy);

        if (definition == nullptr)
            return false;

        using Def = XPelmorDeviceDefinition;

        // The processors are told apart by the class of the physical device, the Halvercott DSP
        // further down by its proxy.
        if (dynamic_cast<XOstrevinDSPPhysicalDevice*> (device) != nullptr)
        {
            auto* dsp = dynamic_cast<XOstrevinDSPDeviceProxy*> (proxy);

            if (dsp == nullptr)
                return false;

            // Online checks and pushes hold the claim while they rewrite the image.
            if (dsp->XtryClaimDevice ("control window"))
            {
                const auto& image = dsp->XgetDeviceSchematic();

                // Copied before the claim is given back, because the image may be rewritten
                // afterwards. When the claim is refused the design stays empty and no window
                // opens; the user has to ask again.
                if (image.XgetBuffer() != nullptr && image.XgetBufferSize() > 0)
                    source.design.replaceAll (image.XgetBuffer(), image.XgetBufferSize());

                dsp->XreleaseDevice();
            }

            source.hardware = XSchematicHardware::XofDefinition (*definition);
            source.fitToHardware = true;
        }
        else if (auto* pelmor = dynamic_cast<XPelmorDSPPhysicalDevice*> (device))
        {
            auto* dsp = dynamic_cast<XPelmorDSPDeviceProxy*> (proxy);
            XPelmorDesignCopy copy;

            if (dsp == nullptr)
                return false;

            // The copy's bytes are moved, not duplicated. With no cached design the function still
            // returns true, and the empty design stops the caller.
            if (dsp->XcopyCachedDesign (copy))
                source.design = std::move (copy.schematic);

            // The count is signed and the hardware fields are not: without the floor at 0, a count
            // of -1 would become 4294967295 inputs.
            auto count = [pelmor] (int kind, int behaviour) { return (juce::uint32) juce::jmax (0, pelmor->XgetNumIOPoints (kind, behaviour)); };
            // This family's processors report the IO their cards give.
            source.hardware = XSchematicHardware::XofDefinition (*definition);
            // These counts replace what the definition gave, so they must come after
            // XofDefinition. The second argument is 0 for inputs and 1 for outputs.
            source.hardware.audioInputs = count (XIOTYPE_SYSTEM_AUDIO, 0);
            source.hardware.audioOutputs = count (XIOTYPE_SYSTEM_AUDIO, 1);
            source.hardware.networkInputs = count (XIOTYPE_NETWORK_AUDIO, 0);
            source.hardware.networkOutputs = count (XIOTYPE_NETWORK_AUDIO, 1);
            source.hardware.logicInputs = count (XIOTYPE_SYSTEM_LOGIC, 0);
            source.hardware.logicOutputs = count (XIOTYPE_SYSTEM_LOGIC, 1);
            source.fitToHardware = true;
        }
        else if (auto* halvercott = dynamic_cast<XHalvercottDSPDeviceProxy*> (proxy))
        {
            // Returns before the identity is taken, so source holds no key or title when
            // fixedDesign is true. The simple window's handler reads both from the device itself.
            if (definition->XgetCheckFlag (Def::XCHECK_FIXED_ARCHI))
            {
                fixedDesign = true;
                return true;
            }

            // fitToHardware stays false here: this design is shown as the device gives it.
            halvercott->XcopyControlListImage (source.design);
            source.designIsJson = true;
        }
        else
        {
            return false;
        }

        // Reached only by the branches that looked for a design, so key, title and names are set
        // together.
        xNetworkViewControlTakeIdentity (*proxy, source);
        source.modelName = definition->XgetName();
        source.processor = definition->XgetProcessorName();
        return true;
    }

    bool xNetworkViewControlIsHalvercott (XBaseObject* device)
    {
        auto* physical = dynamic_cast<XProxyPhysicalDevice*> (device);
        return physical != nullptr && dynamic_cast<XHalvercottDSPDeviceProxy*> (physical->XgetDeviceProxy()) != nullptr;
    }

    // Creates an object by its id and hands it over as an Object, or gives null when nothing was
    // created or it is of another class.
    template <typename Object>
    std::unique_ptr<Object> xNetworkViewControlMake (KavrelObjectID id, XObjectExtra extra = nullptr)
    {
        // Held as the base class until the cast has proved the type, so an object of the wrong
        // class is deleted on return. Only then does release() pass it on, and it has one owner
        // throughout.
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, extra));

        if (dynamic_cast<Object*> (made.get()) == nullptr)
            return nullptr;

        return std::unique_ptr<Object> (static_cast<Object*> (made.release()));
    }

    /** Opens window for the device of key where the user left its window
        last, no larger than the screen; the first time with fitted, a size
        at its tile, x, y on the view's display. The window keeps itself
        within the view's room. */
    void xNetworkViewControlPlace (const XBaseTitleBarPanel& view, XBaseTitleBarPanel& window, juce::uint64 key, int x, int y,
                                   juce::Point<int> fitted)
    {
        // An empty rectangle means that no place is kept for this device, and the tile and the
        // fitted size are used.
        auto place = XControlWindowPlaces::XgetPlace (key);

        // The window is the view's child, the tile the display's: taken as
        // they were, a tile's place put the window over the view's buttons.
        if (auto* shown = view.XgetScrollWindow(); shown != nullptr && place.isEmpty())
        {
            // Turns display coordinates into the view's by adding the scroll window's corner and
            // taking off how far it is scrolled. With the scroll window at y 40, scrolled by 100,
            // a tile at 300 gives 300 + 40 - 100 = 240. A tile at 50 would give -10 and is held at
            // 40, the scroll window's top.
            x += shown->getX() - shown->getViewPositionX();
            y = juce::jmax (shown->getY(), y + shown->getY() - shown->getViewPositionY());
        }

        // Only a kept size is cut to the screen, since it may come from a larger one: 2560 x 1400
        // becomes 1920 x 1040 where that is the user area. Without a primary display it is used as
        // it is.
        if (place.isEmpty())
            place = { x, y, fitted.x, fitted.y };
        else if (auto* screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            place.setSize (juce::jmin (place.getWidth(), screen->userArea.getWidth()),
                           juce::jmin (place.getHeight(), screen->userArea.getHeight()));

        // A negative corner is moved to 0, so that the window does not start left of or above the
        // view.
        window.XsetSizeAndPosition (juce::jmax (0, place.getX()), juce::jmax (0, place.getY()), place.getWidth(), place.getHeight());
    }

    /** Keeps where window is, by its device, in the settings. */
    void xNetworkViewControlKeepPlace (juce::uint64 key, const XBaseTitleBarPanel& window)
    {
        // Only records the place. Writing the settings is a step of its own, so that closing many
        // windows saves once.
        XControlWindowPlaces::XkeepPlace (key, window.XgetNormalBounds());
    }

    void xNetworkViewControlSavePlaces()
    {
        auto& settings = XSystemSetting::XgetSettings();

        // Tests and a start-up that failed have no data folder to save into.
        if (settings.dataFolder.isNotEmpty())
            settings.XsaveSystemXML();
    }

    /** Takes window out of windows, keeping and saving its place first, and
        gives its device key; false when windows does not hold it. */
    template <class Windows>
    bool xNetworkViewControlRelease (Windows& windows, const juce::Component* window, juce::uint64& key)
    {
        // The listener call brings the window and not its device, so the map is searched by value.
        for (auto it = windows.begin(); it != windows.end(); ++it)
        {
            if (it->second.get() == window)
            {
                // Key and place must be taken before the erase, which deletes the window and makes
                // the iterator invalid.
                key = it->first;
                xNetworkViewControlKeepPlace (key, *it->second);
                xNetworkViewControlSavePlaces();
                windows.erase (it);
                return true;
            }
        }

        return false;
    }

    // The repaint is asked for here, so callers need only give the text. A window without a title
    // bar is left alone.
    void xNetworkViewControlTitle (XBaseTitleBarPanel& window, const juce::String& title)
    {
        if (auto* bar = window.XgetTitleBar())
        {
            bar->XsetTitle (title);
            bar->repaint();
        }
    }
}

//==============================================================================
void XNetworkViewPanel::XdeviceRenamedHandler (XBaseObject* device)
{
    auto* physical = dynamic_cast<XProxyPhysicalDevice*> (device);
    auto* proxy = physical != nullptr ? physical->XgetDeviceProxy() : nullptr;
    XNetworkViewControlSource source;

    if (proxy == nullptr)
        return;

    // The identity already holds the new name. The key finds the window, which stays open and
    // changes only its title.
    xNetworkViewControlTakeIdentity (*proxy, source);

    if (auto* window = XgetDSPControlWindow (source.key))
        xNetworkViewControlTitle (*window, source.title);

    // Both maps are asked, because a device's window may be in either of them.
    if (auto* window = XgetSimpleControlWindow (source.key))
        xNetworkViewControlTitle (*window, source.title);
}

// The pointer is lent: dspWindows owns the window, and closing it deletes it. Null when the device
// has no such window open.
XEditorPanel* XNetworkViewPanel::XgetDSPControlWindow (juce::uint64 deviceId) const
{
    auto found = dspWindows.find (deviceId);
    return found != dspWindows.end() ? found->second.get() : nullptr;
}

XControlPanel* XNetworkViewPanel::XgetSimpleControlWindow (juce::uint64 deviceId) const
{
    auto found = simpleWindows.find (deviceId);
    return found != simpleWindows.end() ? found->second.get() : nullptr;
}

//==============================================================================
void XNetworkViewPanel::XopenDSPDeviceControlRequestHandler (XBaseObject* device, int x, int y)
{
    XNetworkViewControlSource source;
    bool fixedDesign = false;

    if (! xNetworkViewControlFindDesign (device, source, fixedDesign))
        return;

    // Must come before source.key is used, as the key is not filled for a fixed design.
    if (fixedDesign)
    {
        XopenSimpleDSPDeviceControlRequestHandler (device, x, y);
        return;
    }

    // One window per device: a second request changes nothing. An empty design ends here too,
    // whether the claim was refused or no design was cached.
    if (dspWindows.count (source.key) != 0 || source.design.getSize() == 0)
        return;

    auto schematic = xNetworkViewControlMake<XSchematicContainer> (XSchematicContainer::C_objectID);

    if (schematic == nullptr)
        return;

    // Both loaders read from source.design, which lives to the end of this method.
    const bool loaded = source.designIsJson
                          ? schematic->XloadContainerAWJsonFromDataBuffer (static_cast<const unsigned char*> (source.design.getData()),
                                                                           (unsigned int) source.design.getSize())
                          : schematic->XloadContainerXMLFromDataBuffer (static_cast<unsigned char*> (source.design.getData()),
                                                                        (unsigned int) source.design.getSize());

    // Nothing has been registered yet, so returning just deletes the schematic.
    if (! loaded)
        return;

    // Done before the editor is created, so the editor and the wanted window size start from the
    // fitted design.
    if (source.fitToHardware)
    {
        const juce::Array<XBaseObject*> one { schematic.get() };
        XDeviceSchematics (one).XfitToHardware (source.hardware);
    }

    // The schematic is only lent to the panel. On failure it is still owned here and goes with the
    // return.
    auto* window = xcreateDSPDeviceControlPanel (source.title, source.key, source.modelName, source.processor, x, y, schematic.get());

    if (window == nullptr)
        return;

    // From here the map owns the window. The schematic is kept under the same key because the
    // window's editor works on it; the two entries are made and removed together.
    dspWindows[source.key].reset (window);
    dspSchematics[source.key] = std::move (schematic);

    // A Halvercott DSP tells no one of a change made at it: its values are
    // read while its window is open.
    if (xNetworkViewControlIsHalvercott (device))
        halvercottPoll.XwatchDevice (source.key);
}

// Builds the editor and its window and returns the window for the caller to own. Whatever can fail
// is checked before the window is created, so a null return leaves nothing behind.
XEditorPanel* XNetworkViewPanel::xcreateDSPDeviceControlPanel (const juce::String& title, juce::uint64 key, const juce::String& modelName,
                                                               const juce::String& processor, int x, int y, XSchematicContainer* schematic)
{
    if (schematic == nullptr)
        return nullptr;

    // The schematic goes in as the extra argument of the creation; this is how the editor gets its
    // design.
    auto editor = xNetworkViewControlMake<XSchematicEditor> (XSchematicContainer::C_editorObjectID, schematic);

    if (editor == nullptr)
        return nullptr;

    editor->guiObjectID = XOBJECT_ID_NONE;
    editor->titleBlockShown = false;
    editor->XsetEditingDeviceModelName (modelName, processor);
    editor->XsetSupportDragAndDrop (false);

    auto* window = new XEditorPanel (this, TITLE_BAR_PLAIN);
    // release() hands the editor to the window, and this function no longer deletes it.
    window->XsetEditor (editor.release());
    // addChildComponent leaves visibility as it is, so the window has to be made visible
    // separately.
    window->setVisible (true);
    addChildComponent (window);
    // Lets the window report its closing to XpanelCloseHandler, which drops the design and the
    // poll along with it.
    window->XaddPanelListener (this);
    xNetworkViewControlTitle (*window, title);

    // The whole design at the window's zoom where the room allows; the small
    // window is the least, for a design of a few modules.
    constexpr float zoom = C_processorWindowZoom;
    // The floor is taken per side: a wanted 300 x 900 opens as 500 x 900. It counts only when no
    // place is kept for the device.
    const auto wanted = window->XgetWantedWindowSize (zoom);
    xNetworkViewControlPlace (*this, *window, key, x, y, { juce::jmax (500, wanted.x), juce::jmax (400, wanted.y) });
    window->XsetContentZoomScale (zoom);
    window->XsetPanelOperatingMode (XGUI_MODE_OPERATE, (long long) key, nullptr);
    window->XsynchronizePanel3rdPartyControlDataFromNetwork();
    return window;
}

//==============================================================================
void XNetworkViewPanel::XopenSimpleDSPDeviceControlRequestHandler (XBaseObject* device, int x, int y)
{
    auto* physical = dynamic_cast<XProxyPhysicalDevice*> (device);
    auto* proxy = physical != nullptr ? physical->XgetDeviceProxy() : nullptr;
    auto* definition = xNetworkViewControlDefinition (proxy);
    // A wall plate needs both the right physical class and an Ostrevin family proxy; either alone
    // is not enough.
    const bool wallPlate = dynamic_cast<XPelmorZNBIOPhysicalDevice*> (device) != nullptr
                             && dynamic_cast<XOstrevinDeviceProxy*> (proxy) != nullptr;
    const bool halvercott = ! wallPlate && dynamic_cast<XHalvercottDSPDeviceProxy*> (proxy) != nullptr;

    if (definition == nullptr || ! (wallPlate || halvercott))
        return;

    XNetworkViewControlSource source;
    xNetworkViewControlTakeIdentity (*proxy, source);

    // simplePages can stand for the window here, since the three simple maps are filled and erased
    // together.
    if (simplePages.count (source.key) != 0)
        return;

    // A model of the device built from its definition id. It supplies the page's module and is not
    // the device itself.
    std::unique_ptr<XBaseDevice> model (dynamic_cast<XBaseDevice*> (XBaseObject::XcreateObject ((KavrelObjectID) definition->XgetDefinitionID(),
                                                                                                nullptr, nullptr)));
    // Stays null for a Halvercott DSP, which selects the HALVERCOTT template.
    XCompilableComponent* module = nullptr;

    if (wallPlate)
    {
        auto* plate = dynamic_cast<XPelmorZNBIODevice*> (model.get());

        if (plate == nullptr)
            return;

        // The child and the IO points are made first, because the module is then looked up in the
        // plate and its point counts size the page.
        plate->XcreateDefaultChild();
        plate->XreConstructIOPointsFromDefinition();
        XDSPCompilableComponent *hardware = nullptr, *system = nullptr, *cpu = nullptr;
        plate->XgetSystemModules (hardware, system, cpu);

        if (hardware == nullptr)
            return;

        // A bare pointer that the page keeps as its owner, so model has to live as long as the
        // page.
        module = hardware;
    }
    else if (dynamic_cast<XHalvercottDSPDevice*> (model.get()) == nullptr)
    {
        return;
    }

    // Filled by the panel function. If that fails, the page and the model are deleted on return.
    std::unique_ptr<XExpandableControlPanelContainer> page;
    auto* window = xcreateSimpleDSPDeviceControlPanel (source.title, source.key, module, x, y, page);

    if (window == nullptr)
        return;

    // Stored only after everything has succeeded. The three entries share one key and must stay in
    // step.
    simplePages[source.key] = std::move (page);
    simpleWindows[source.key].reset (window);
    simpleDevices[source.key] = std::move (model);

    if (halvercott)
        halvercottPoll.XwatchDevice (source.key);
}

// Returns a window for the caller to own and gives the page back through the reference, as the
// caller must keep both.
XControlPanel* XNetworkViewPanel::xcreateSimpleDSPDeviceControlPanel (const juce::String& title, juce::uint64 key, XCompilableComponent* module,
                                                                     int x, int y, std::unique_ptr<XExpandableControlPanelContainer>& page)
{
    juce::Array<XCompilableComponent*> modules;
    // One channel each way is the page's size when there is no module to ask.
    int inputs = 1, outputs = 1;
    juce::String templateName = C_halvercottTemplateName;

    if (module != nullptr)
    {
        templateName = module->XgetModuleDefinitionName();
        inputs = module->numInPoints;
        outputs = module->numOutPoints;
        modules.add (module);
    }

    page = xNetworkViewControlMake<XExpandableControlPanelContainer> (XExpandableControlPanelContainer::C_objectID);

    if (page == nullptr)
        return nullptr;

    page->guiObjectID = XOBJECT_ID_NONE;
    // The resource must exist under this name; if it does not load, no window is made.
    const auto resource = XExpandableControlPanelContainer::C_templatePrefix + templateName
                        + XExpandableControlPanelContainer::C_templateSuffix;

    if (! page->XloadContainerXMLFromResource (resource.toRawUTF8()))
        return nullptr;

    // The elements are multiplied out before the display is created from the page, so the display
    // is made for the expanded page.
    page->XexpandMultiChannelControlElements (inputs, outputs, 0, 0, nullptr, nullptr, 0, 0, modules);
    std::unique_ptr<XControlDisplay> display (dynamic_cast<XControlDisplay*> (page->XcreateControlDisplay (nullptr)));

    if (display == nullptr)
        return nullptr;

    page->owner = module;

    auto* window = new XControlPanel (this);
    window->setVisible (true);
    addChildComponent (window);
    window->XsetDisplay (display.release());
    window->XaddPanelListener (this);
    xNetworkViewControlTitle (*window, title);

    // The page's own size plus a fixed margin: a page of 400 x 300 asks for a window of 404 x 327.
    xNetworkViewControlPlace (*this, *window, key, x, y, { page->containerWidth + 4, page->containerHeight + 27 });
    window->XsetContentZoomScale (1.0f);
    window->XsetPanelOperatingMode (XGUI_MODE_OPERATE, (long long) key, nullptr);
    return window;
}

//==============================================================================
void XNetworkViewPanel::XpanelCloseHandler (juce::Component* window)
{
    juce::uint64 key = 0;

    // Releasing deletes the window first and its schematic after it, so the editor does not
    // outlive its design.
    if (xNetworkViewControlRelease (dspWindows, window, key))
    {
        dspSchematics.erase (key);
        halvercottPoll.XforgetDevice (key);
    }
    else if (xNetworkViewControlRelease (simpleWindows, window, key))
    {
        simplePages.erase (key);
        simpleDevices.erase (key);
        // Called for wall plates too, though only a Halvercott DSP was put on watch.
        halvercottPoll.XforgetDevice (key);
    }
}

void XNetworkViewPanel::xcloseAllControlWindows()
{
    // The settings are written once for all the windows, and not at all when none is open.
    if (! dspWindows.empty() || ! simpleWindows.empty())
    {
        for (const auto& [key, window] : dspWindows)
            xNetworkViewControlKeepPlace (key, *window);

        for (const auto& [key, window] : simpleWindows)
            xNetworkViewControlKeepPlace (key, *window);

        xNetworkViewControlSavePlaces();
    }

    // Polling ends before the windows go. The order below matters as well: windows before their
    // schematics and pages, and the devices last, because a page's owner points into a device's
    // model.
    halvercottPoll.XforgetAllDevices();
    dspWindows.clear();
    dspSchematics.clear();
    simpleWindows.clear();
    simplePages.clear();
    simpleDevices.clear();
}
