/*
 * Answers the hosted editor's requests to open, refresh and close windows inside this panel, and
 * does the arithmetic that places, sizes and scrolls them. An opening request first looks its id
 * up in a child window map. A window found there is normally reused, otherwise one is built,
 * registered, placed and given its operating mode. Both ways end in one shared step that titles,
 * shows and selects the window. Place, size and scale are read from editing attributes on the
 * model object where it has them, so they outlast the window. Closing requests take a window out
 * of the panel, delete it and clear its map entries together.
 */
#include "XEditorPanel.h"
#include "XMultiPageEditorPanel.h"
#include "XSiteManagerEditorPanel.h"

#include "XControlPanel.h"

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/editor/XControlDisplay.h>
#include <gui/editor/XSchematicEditor.h>
#include <gui/twins/XGUIComponent.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <gui/windows/XScrollWindow.h>
#include <definitions/library/XObjectDefinition.h>
#include <model/component/XComponentEditingAttributes.h>
#include <model/component/XNamedComponent.h>
#include <model/component/XSizableComponent.h>
#include <model/connectivity/XConnectivityComponent.h>
#include <model/container/XCANControllerContainer.h>
#include <model/container/XControlSchematicContainer.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/container/XProjectScheduleContainer.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/devices/XBaseDevice.h>
#include <model/devices/KavrelDeviceTypes.h>
#include <model/dsp/XAWDSPModuleComponent.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/dsp/XDSPPhysicalIOCardComponent.h>
#include <model/logic/XCTLModuleComponent.h>
#include <model/panel/XExpandableControlPanelContainer.h>



//==============================================================================
/** The channel layout a single control window expands its template for. */
struct XEditorPanel::ControlLayout
{
    // The counts start at 0, so a layout filled in by hand, as for a simple device, has no bands
    // and no offset unless it sets them.
    int inputs = 0, outputs = 0, bands = 0, offset = 0;
    // ofModule replaces the -1 for DSP modules only; the requests set 0 instead for windows that
    // carry no limits.
    int inputLimit = -1, outputLimit = -1;
    // Only pointers to the label texts are held, and the layout deletes none of them; it is made
    // and used up within one request.
    juce::Array<juce::String*> inputLabels, outputLabels;

    /** The layout of a module window: the channel points past the module's
        first channel, and for a DSP module its bands, offset and (on the
        main processor family) its physically connected channels. */
    static ControlLayout ofModule (XCompilableComponent& module)
    {
        ControlLayout layout;
        // Points before the offset are not channels of the window: 10 input points with an offset
        // of 2 give 8 inputs, and the labels are then asked for from point 2 on.
        layout.inputs = module.numInPoints - module.inOffset;
        layout.outputs = module.numOutPoints - module.outOffset;
        module.XgetInputPointLabelList (module.inOffset, layout.inputLabels);
        module.XgetOutputPointLabelList (module.outOffset, layout.outputLabels);

        // A module that is neither of the two kinds below, such as a control-logic one, keeps its
        // point counts, no bands, offset 0 and limits of -1.
        if (auto* dsp = dynamic_cast<XDSPModuleComponent*> (&module))
        {
            layout.inputLimit = dsp->XgetPhysicalInputConnection();
            layout.outputLimit = dsp->XgetPhysicalOutputConnection();
            layout.bands = dsp->bandCount;
            layout.offset = dsp->XgetModuleChannelOffset();

            if (dsp->XgetDSPDeviceType() == 0)
            {
                // A limit can only lower the count, and 0 or less counts as no limit: 8 inputs
                // with a limit of 4 become 4, while a limit of 12 or 0 leaves 8. The limit itself
                // is still passed on unchanged by expand.
                if (layout.inputLimit > 0 && layout.inputLimit < layout.inputs)
                    layout.inputs = layout.inputLimit;

                if (layout.outputLimit > 0 && layout.outputLimit < layout.outputs)
                    layout.outputs = layout.outputLimit;
            }
        }
        else if (auto* weaver = dynamic_cast<XAWDSPModuleComponent*> (&module))
        {
            // The channel count replaces the one taken from the points; the outputs keep their
            // point count.
            layout.inputs = weaver->numChannels;
        }

        return layout;
    }

    void expand (XExpandableControlPanelContainer& page, const juce::Array<XCompilableComponent*>& modules) const
    {
        // Serves both a page just loaded from its template and a page already on show, so new and
        // reopened windows get their channels by the same call. The counts must be final here, as
        // nothing corrects them afterwards.
        page.XexpandMultiChannelControlElements (inputs, outputs, bands, offset, &inputLabels, &outputLabels,
                                                 inputLimit, outputLimit, modules);
    }
};

namespace
{
    void xEditorPanelRequestsCannotLocate()
    {
        // This is only the part the user sees; callers that also want a log entry write it
        // themselves before calling.
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (242));
    }

    /** The placed object on a canvas that obj is, or null. */
    template <typename Object>
    const XSizableComponent* xEditorPanelRequestsPlaced (Object* obj)
    {
        // The cast goes across the class hierarchy, so any polymorphic object may be passed. A
        // null object or one that is not placed gives null, which xplaceFor turns into the fixed
        // place (10, 10).
        return dynamic_cast<const XSizableComponent*> (obj);
    }

    /** The template a module's window is built from: the name of the module's
        definition. An Audio Weaver module answers no module definition name of
        its own, so the definition is asked first. */
    juce::String xEditorPanelRequestsTemplateOf (XCompilableComponent& module)
    {
        return module.definition != nullptr ? module.definition->XgetName() : module.XgetModuleDefinitionName();
    }

    /** The single-page container a control window shows, when it is an expandable one. */
    XExpandableControlPanelContainer* xEditorPanelRequestsExpandable (XControlPanel& window)
    {
        // Null when the window has no display or shows another kind of container; the window is
        // then left as it is by xreexpandControlWindow. The container still belongs to
        // childControlContainers.
        auto* display = window.XgetDisplay();
        return display != nullptr ? dynamic_cast<XExpandableControlPanelContainer*> (display->modelContainer) : nullptr;
    }
}

//==============================================================================
float XEditorPanel::xzoomFactor() const
{
    // With no title bar there is no slider to ask, and 1.0 lets callers multiply without checking.
    auto* bar = XgetTitleBar();
    return bar != nullptr ? (float) bar->XgetSliderScale() : 1.0f;
}

juce::Point<int> XEditorPanel::xviewPosition() const
{
    auto* scroll = XgetScrollWindow();
    return scroll != nullptr ? scroll->getViewPosition() : juce::Point<int>();
}

juce::Point<int> XEditorPanel::xplaceFor (const XSizableComponent* placed) const
{
    // The object's position counts from the start of the content, so the scrolled-away part is
    // taken off: an object at (400, 300) with the view at (350, 100) gives (80, 230).
    if (placed != nullptr)
        return juce::Point<int> (placed->compX + 30, placed->compY + 30) - xviewPosition();

    return { 10, 10 };
}

juce::Point<int> XEditorPanel::xstoredPosition (juce::Point<int> onScreen) const
{
    const auto zoom = (double) xzoomFactor();
    const int top = XgetTitleBarHeight (XgetTitleBarKind());
    // The title bar's height is taken off before scaling and put back after, so only the part
    // below the bar is scaled. With zoom 2 and a bar of 20, (100, 120) is stored as (200, 220).
    // The casts drop fractions.
    return { (int) (onScreen.x * zoom), top + (int) ((onScreen.y - top) * zoom) };
}

juce::Point<int> XEditorPanel::xfitWindowSize (juce::Point<int> least, juce::Point<int> whole)
{
    // Windows live inside the project window, which keeps them within its own
    // room; the screen bounds what is stored for the next opening.
    if (auto* screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        whole = { juce::jmin (whole.x, screen->userArea.getWidth()), juce::jmin (whole.y, screen->userArea.getHeight()) };

    // The minimum is applied last and so wins over the screen: least (300, 200) and whole (2500,
    // 150) on a 1920 x 1040 area give (1920, 200). Without a primary display only the minimum
    // applies.
    return { juce::jmax (least.x, whole.x), juce::jmax (least.y, whole.y) };
}

juce::Point<int> XEditorPanel::XgetFirstSheetWindowSize (juce::Point<int> least, juce::Point<int> wanted,
                                                         juce::Point<int> whole, juce::Point<int> room)
{
    // One direction without room is enough to drop the bound for both.
    const bool bounded = room.x > 0 && room.y > 0;
    // Raised to at least wanted, so that capping by the sheet's size further down can never cut
    // the content.
    whole = { juce::jmax (whole.x, wanted.x), juce::jmax (whole.y, wanted.y) };
    juce::Point<int> size;

    if (bounded && (wanted.x > room.x || wanted.y > room.y))
    {
        // Wanted (300, 900), whole (2000, 1500) and room (1000, 700) give (1000, 900): the height
        // does not fit and stays 900, while the width grows to the room. Had the sheet been only
        // 600 wide, the width would stop at 600.
        size = { juce::jmax (wanted.x, juce::jmin (room.x, whole.x)), juce::jmax (wanted.y, juce::jmin (room.y, whole.y)) };
    }
    else
    {
        // Wanted (300, 400), whole (450, 2000) and room (1000, 700) give (450, 600): the width
        // stops at the sheet's edge, the height gets the full 200 more.
        size = { juce::jmin (wanted.x + C_roomToAdd, whole.x), juce::jmin (wanted.y + C_roomToAdd, whole.y) };

        if (bounded)
            size = { juce::jmin (size.x, room.x), juce::jmin (size.y, room.y) };
    }

    // Applied after the room, so a room smaller than least does not shrink the window below it.
    return { juce::jmax (least.x, size.x), juce::jmax (least.y, size.y) };
}

void XEditorPanel::xshowChildWindow (XBaseTitleBarPanel& window, const juce::String& title)
{
    // The name is set before showing, and the bar is repainted explicitly because a reused window
    // may already be on screen under its former title.
    window.XsetPanelName (title);

    if (auto* bar = window.XgetTitleBar())
        bar->repaint();

    window.XshowPanel();

    // Showing selects only a window that was hidden. One built just now, or
    // left open behind others, would stay as it was: behind, its title bar
    // drawn pale as a window not in use. The window asked for comes to the
    // front selected, whichever it is.
    window.XsetSelectState (true);
    ++openChildWindowCount;
}

void XEditorPanel::xhighlightProjectPreset (XBaseTitleBarPanel& window)
{
    // With no editor, project or preset container there is no preset to show, and the window's
    // highlight stays untouched.
    if (editor == nullptr || editor->project == nullptr || editor->project->presetContainer == nullptr)
        return;

    auto& presets = *editor->project->presetContainer;
    // The project remembers the last preset separately for operating and for every other mode, so
    // the highlight depends on this panel's mode at the moment the window is built.
    window.XsetPanelComponentPresetHighlightState (XgetOperatingMode() == XGUI_MODE_OPERATE ? presets.lastOnlinePreset
                                                                                            : presets.lastOfflinePreset);
}

void XEditorPanel::xremoveChildWindow (juce::Component* window)
{
    // Only detaches; the callers delete. The parent check leaves alone a window that no longer
    // sits directly in this panel.
    if (window != nullptr && window->getParentComponent() == this)
        removeChildComponent (window);
}

//==============================================================================
void XEditorPanel::XeditContainerRequest (unsigned short id, KavrelContainerComponentType kind, XBaseContainer* container, int)
{
    if (container == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XEditorPanel::XeditContainerRequest: Cannot edit child container component.");
        return;
    }

    // The kind is part of the key, so one id can have a window of each kind open at once: a kind
    // of value 1 with id 5 gives 65541, a kind of value 0 gives 5.
    const int key = XgetChildEditorKey (kind, id);
    const auto place = xplaceFor (xEditorPanelRequestsPlaced (container));
    // Reading a missing key from a juce::HashMap gives null and adds no entry, so null here means
    // a window has to be built.
    auto* window = childEditorWindows[key];

    if (window != nullptr)
    {
        // A window that was closed is only hidden and still in the map. The panel may have changed
        // size since, so its largest size is worked out again; the place computed above is used
        // for a new window only.
        window->XupdateMaximumPanelSize();
    }
    else
    {
        window = xcreateChildEditorPanel (key, container, place);

        if (window == nullptr)
            return;
    }

    // The first match wins, so the fixed titles are tried before the component's own name. A
    // container that fits none of the cases gets an empty title.
    juce::String title;

    if (dynamic_cast<XProjectScheduleContainer*> (container) != nullptr)
        title = "Project Schedule Editor";
    else if (dynamic_cast<XControlSchematicContainer*> (container) != nullptr)
        title = "Project Controller Editor";
    // A CAN controller keeps the name every component starts with: its
    // window was titled "Name".
    else if (dynamic_cast<XCANControllerContainer*> (container) != nullptr)
        title = XLabelText::XgetText (XLABEL_CAN_BUS_CONTROLLER);
    else if (auto* named = dynamic_cast<XNamedComponent*> (container))
        title = named->compName;

    xshowChildWindow (*window, title);

    // The window comes to the front to be worked in: the library and the
    // sheet show its editor at once, a reopened one's as a new one's.
    if (auto* childEditor = window->XgetEditor())
        childEditor->xupdatePropertyEditor (childEditor->editing);
}

XEditorPanel* XEditorPanel::xcreateChildEditorPanel (int key, XBaseContainer* container, juce::Point<int> place)
{
    // The hosted editor is handed to the container as the base for the new editors, so nothing can
    // be built without it.
    if (editor == nullptr)
        return nullptr;

    // The container decides what it needs: it fills in both the panel type and the list of
    // editors, and the window class is chosen from its answer. If it leaves the type alone, a
    // single editor window results.
    KavrelEditingPanelType panelType = XEDITING_PANEL_SINGLE;
    juce::Array<XBaseObject*> editors;

    if (! container->XcreateObjectEditor (editor, panelType, editors))
        return nullptr;

    // Only the paged type may come with an empty list; for the others the first entry must exist
    // before a window is made.
    if (panelType != XEDITING_PANEL_PAGES && (editors.isEmpty() || editors.getFirst() == nullptr))
        return nullptr;

    XEditorPanel* window = nullptr;

    switch (panelType)
    {
        case XEDITING_PANEL_SINGLE:
        case XEDITING_PANEL_SCHEDULER:
        case XEDITING_PANEL_CONTROL_LOGIC:
        {
            // These three types show one editor, the first of the list. If it is not an editor,
            // the request ends before a window has been created or registered.
            auto* first = dynamic_cast<XBaseEditor*> (editors.getFirst());

            if (first == nullptr)
                return nullptr;

            window = new XEditorPanel (this);
            window->XsetEditor (first);

            auto* schematic = dynamic_cast<XSchematicEditor*> (first);
            auto* device = dynamic_cast<XBaseDevice*> (container);

            // Applies only when a device's own sheet is opened as a single schematic; zones,
            // schedulers and control logic skip it.
            if (panelType == XEDITING_PANEL_SINGLE && schematic != nullptr && device != nullptr)
            {
                schematic->XsetEditingDeviceModelName (device->XgetDevicePhysicalModelName(), device->XgetDevicePhysicalProcessorName());
                // A device of fixed architecture takes no dropped blocks unless the superuser
                // setting is on; any other device always does.
                schematic->XsetSupportDragAndDrop (XSystemSetting::XgetSettings().superUser || ! device->XisDeviceFixedArchitecture());
            }

            break;
        }

        case XEDITING_PANEL_SITE_MANAGER:
        {
            // Shown even when the device's editors are incomplete: the panel logs that itself.
            auto* siteManager = new XSiteManagerEditorPanel (this);
            siteManager->XsetSiteManagerEditors (editor, editors, container);
            window = siteManager;
            break;
        }

        case XEDITING_PANEL_PAGES:
        {
            auto* paged = new XMultiPageEditorPanel (this);
            paged->XsetMultiPageEditors (editor, editors, container);
            window = paged;
            break;
        }

        // The request ends before anything is registered, so the maps stay as they were.
        default:
            XLogger::Xlog (XLOG_ERROR, "XEditorPanel::XcreateChildEditorPanel: Invalid panelType");
            return nullptr;
    }

    // In its parent first: the room there decides whether the view scrolls.
    addAndMakeVisible (window);
    window->XupdateMaximumPanelSize();
    // The container owns the attributes. They outlive the window, and a window built again for the
    // same container starts from the stored values and skips the first-time sizing below.
    auto* attributes = container->editingAttributes.get();

    if (attributes == nullptr)
    {
        // A first window shows all the container holds, where the room allows:
        // the small size is only the least, for an empty sheet.
        const auto stored = xstoredPosition (place);
        const auto wanted = window->XgetWantedWindowSize (1.0);
        // Small containers lower the minimum, large ones are capped: a sheet of 1000 x 250 gives
        // (400, 250).
        const juce::Point<int> least { juce::jmin (container->containerWidth, 380) + 20,
                                       juce::jmin (container->containerHeight, 400) };
        // A sheet is worked in: one too large for the room one way gets all
        // of it rather than a strip as tall or as wide as its blocks. Pages
        // of fixed layout open as large as they are.
        const bool sheet = panelType != XEDITING_PANEL_PAGES && panelType != XEDITING_PANEL_SITE_MANAGER;
        const auto shown = window->XgetEditor() != nullptr ? window->XgetEditor()->XgetShownContentBounds()
                                                            : juce::Rectangle<int>();
        // Adds the part of the sheet to the right of and below what is shown. A sheet of 2000 x
        // 1500 with content ending at (460, 350) adds (1540, 1150), so wanted (500, 400) becomes
        // (2040, 1550). Content reaching past the sheet adds nothing instead of a negative amount.
        const auto whole = wanted + juce::Point<int> (juce::jmax (0, container->containerWidth - shown.getRight()),
                                                      juce::jmax (0, container->containerHeight - shown.getBottom()));
        // The room is below this window's title bar: a window as tall as the
        // whole parent would stand over the bar and its buttons.
        const auto room = window->XgetMaximumSize() - juce::Point<int> (0, XgetTopLimit (XgetTitleBarKind()));
        // Pages skip the room calculation and are only held to the minimum.
        const auto size = sheet ? XgetFirstSheetWindowSize (least, wanted, whole, room)
                                : juce::Point<int> (juce::jmax (least.x, wanted.x), juce::jmax (least.y, wanted.y));
        container->editingAttributes = std::make_unique<XContainerEditingAttributes>();
        attributes = container->editingAttributes.get();
        attributes->XobjectInitialize();
        attributes->guiObjectID = 9999999;
        attributes->editorX = stored.x;
        attributes->editorY = stored.y;
        attributes->editorWidth = size.x;
        attributes->editorHeight = size.y;
        attributes->editorScale = 1.0;
    }

    // Both maps must get the key together: XdeleteChildEditorPanel refuses a key that is missing
    // from either.
    childEditorWindows.set (key, window);
    childEditorContainers.set (key, container);
    window->XsetSizeAndPosition (attributes->editorX, attributes->editorY, attributes->editorWidth, attributes->editorHeight);
    window->XsetContentZoomScale ((float) attributes->editorScale);
    window->XsetEditingAttributes (attributes);
    // This is how the child's close, selection and preset notices reach the handlers of this
    // panel.
    window->XaddPanelListener (this);

    // The window starts with this panel's own device, and a container that stands for another
    // device replaces it below.
    long long deviceId = XgetAssociatedDeviceId();
    XDeviceGenericParameterID* generic = XgetGenericParameterId();

    if (auto* device = dynamic_cast<XBaseDevice*> (container))
    {
        // Id and generic parameter are replaced as a pair, so the window never mixes one device's
        // id with the parameter of another.
        deviceId = device->mappedDeviceID;
        generic = device->XgetGenericControlDeviceParameter();
    }
    else if (dynamic_cast<XControlSchematicContainer*> (container) != nullptr && editor->project != nullptr)
    {
        // A project without a controller device leaves the values of this panel in place.
        if (auto* controller = editor->project->XgetProjectOptionComponentDevice (XPROJECT_OPTION_CONTROLLER))
        {
            deviceId = controller->mappedDeviceID;
            generic = controller->XgetGenericControlDeviceParameter();
        }
    }

    // The window is told its mode and device before it is asked to synchronize and highlight;
    // xbuildControlWindow keeps the same order.
    window->XsetPanelOperatingMode (XgetOperatingMode(), deviceId, generic);
    window->XsynchronizePanel3rdPartyControlDataFromNetwork();
    xhighlightProjectPreset (*window);
    window->XsetPanelComponent3rdPartyControlConfigHighlightState();
    return window;
}

//==============================================================================
XControlPanel* XEditorPanel::XcreateChildControlPanel (unsigned short id, int x, int y, const juce::String& templateName,
                                                       juce::Array<XCompilableComponent*>& modules, juce::String&)
{
    // Only the first module must exist, as the layout is read from it. The null device passed on
    // makes the window work with this panel's device.
    if (editor == nullptr || modules.isEmpty() || modules.getFirst() == nullptr)
        return nullptr;

    return xbuildControlWindow (id, { x, y }, templateName, modules, ControlLayout::ofModule (*modules.getFirst()), nullptr);
}

// Expects no window to be registered for id: the page stored under it is deleted here, and a
// window still open would be showing that page's display. xopenModuleWindow and
// XeditSystemMIPsRequest look in the map first.
XControlPanel* XEditorPanel::xbuildControlWindow (unsigned short id, juce::Point<int> place, const juce::String& templateName,
                                                  const juce::Array<XCompilableComponent*>& modules,
                                                  const ControlLayout& layout, XBaseDevice* device)
{
    if (editor == nullptr || modules.isEmpty() || modules.getFirst() == nullptr)
        return nullptr;

    auto* module = modules.getFirst();
    // Ids above 32767 wrap to negative keys, 40000 to -25536. Every lookup in these maps must use
    // the same cast, or it misses the entry.
    const auto key = (juce::int16) id;

    // The factory returns a base object owned by the caller, so one of an unexpected type has to
    // be deleted here before giving up.
    auto* made = XBaseObject::XcreateObject (XExpandableControlPanelContainer::C_objectID, nullptr, nullptr);
    auto* page = dynamic_cast<XExpandableControlPanelContainer*> (made);

    if (page == nullptr)
    {
        delete made;
        return nullptr;
    }

    page->XobjectInitialize();
    page->guiObjectID = 9999999;

    // A failed load leaves the page in the map until the id is asked for again.
    delete childControlContainers[key];
    childControlContainers.set (key, page);
    // Only a placeholder until the window exists. If a step below fails, the window map has no
    // entry for the key, so xhasControlWindowEntry still answers that the id is not open.
    childControlDevices.set (key, nullptr);

    // The template name "DeviceResource" becomes the resource "Kavrel_DeviceResource_xml".
    const auto resource = XExpandableControlPanelContainer::C_templatePrefix + templateName
                        + XExpandableControlPanelContainer::C_templateSuffix;

    if (! page->XloadContainerXMLFromResource (resource.toRawUTF8()))
        return nullptr;

    // Expanding comes before the display is made and before the page's size is read below, since
    // both have to reflect the channels of this module and not the bare template.
    layout.expand (*page, modules);
    auto* display = dynamic_cast<XControlDisplay*> (page->XcreateControlDisplay (editor));

    if (display == nullptr)
        return nullptr;

    page->modules = modules;

    const auto stored = xstoredPosition (place);
    XComponentEditingAttributes* attributes = nullptr;
    bool sizedNow = false;

    // Place and size are remembered on the module, which works only if there is exactly one.
    // Windows over several modules, such as the pre-amplifier and resource ones, are placed and
    // sized from scratch whenever they are built.
    if (modules.size() == 1)
    {
        // Noted before XcreateEditingAttributes is called, so that later steps can still tell a
        // first opening from one with stored values.
        const bool hadAttributes = module->editingAttributes != nullptr;
        sizedNow = ! hadAttributes;
        attributes = dynamic_cast<XComponentEditingAttributes*> (hadAttributes ? module->editingAttributes.get()
                                                                               : module->XcreateEditingAttributes());

        if (attributes != nullptr && ! hadAttributes)
        {
            attributes->editorX = stored.x;
            attributes->editorY = stored.y;
            // Taken from the expanded page: one of 300 x 200 asks for 304 x 227, which
            // xfitWindowSize then holds between the minimum and the screen.
            const juce::Point<int> whole (page->containerWidth + 4, page->containerHeight + 27);
            const auto size = xfitWindowSize ({ C_minimumWidth, C_minimumHeight }, whole);
            attributes->editorWidth = size.x;
            attributes->editorHeight = size.y;
            attributes->editorScale = 1.0;
        }
    }

    if (! display->pageChangeListeners.contains (this))
        display->XaddPageChangeListener (this);

    auto* window = new XControlPanel (this);
    childControlWindows.set (key, window);
    // Now that the window is in its map, the real device replaces the placeholder; it stays null
    // for windows opened for a module alone.
    childControlDevices.set (key, device);
    addAndMakeVisible (window);
    window->XsetDisplay (display);

    // A page taller than the window's room scrolls down; the bar would take
    // its width from the page, which would then scroll sideways by as much.
    if (attributes != nullptr && sizedNow && window->XgetScrollWindow() != nullptr)
    {
        window->XupdateMaximumPanelSize();

        // Only for a size worked out just now; repeated on stored attributes, it would widen the
        // window at every rebuild. With a bar of 8 px, a height of 900 and a largest height of
        // 700, a width of 304 becomes 312.
        if (attributes->editorHeight > window->XgetMaximumSize().y)
            attributes->editorWidth += window->XgetScrollWindow()->getScrollBarThickness();
    }

    // Attributes can be null for a single module too, if what it holds is of another type; such a
    // window falls back to the page's size at scale 1.0.
    if (attributes != nullptr)
    {
        window->XsetSizeAndPosition (attributes->editorX, attributes->editorY, attributes->editorWidth, attributes->editorHeight);
        window->XsetContentZoomScale ((float) attributes->editorScale);
        window->XsetEditingAttributes (attributes);
    }
    else
    {
        window->XsetSizeAndPosition (stored.x, stored.y, page->containerWidth + 4, page->containerHeight + 17);
        window->XsetContentZoomScale (1.0f);
    }

    window->XaddPanelListener (this);

    // A window opened for a device talks to that device by its mapped id, without a generic
    // parameter. Any other takes over both values from this panel.
    if (device != nullptr)
        window->XsetPanelOperatingMode (XgetOperatingMode(), device->mappedDeviceID, nullptr);
    else
        window->XsetPanelOperatingMode (XgetOperatingMode(), XgetAssociatedDeviceId(), XgetGenericParameterId());

    window->XsynchronizePanel3rdPartyControlDataFromNetwork();
    xhighlightProjectPreset (*window);
    window->XsetPanelComponent3rdPartyControlConfigHighlightState();
    return window;
}

void XEditorPanel::xreexpandControlWindow (XControlPanel& window, const juce::Array<XCompilableComponent*>& modules,
                                           const ControlLayout& layout)
{
    auto* page = xEditorPanelRequestsExpandable (window);

    // A window whose container is not expandable keeps its present content, and the caller still
    // shows it.
    if (page == nullptr)
        return;

    layout.expand (*page, modules);
    window.XupdateMaximumPanelSize();
    // Sets the scale the window already has once more, because its page has just been expanded
    // anew.
    window.XsetContentZoomScale (window.XgetTitleBar() != nullptr ? (float) window.XgetTitleBar()->XgetSliderScale() : 1.0f);
}

XControlPanel* XEditorPanel::xopenModuleWindow (unsigned short id, juce::Point<int> place, const juce::String& templateName,
                                                const juce::Array<XCompilableComponent*>& modules,
                                                const ControlLayout& layout, XBaseDevice* device)
{
    // An open window is expanded in place for the given modules and layout. Place, template name
    // and device matter only when a window has to be built, so they do not change an open one.
    if (auto* window = childControlWindows[(juce::int16) id])
    {
        xreexpandControlWindow (*window, modules, layout);
        return window;
    }

    return xbuildControlWindow (id, place, templateName, modules, layout, device);
}

bool XEditorPanel::xshowModuleWindow (XControlPanel* window, const juce::String& title)
{
    // Every failed build arrives here as null, so this is the one place where the module requests
    // report it to the user.
    if (window == nullptr)
    {
        xEditorPanelRequestsCannotLocate();
        return false;
    }

    xshowChildWindow (*window, title);
    return true;
}

//==============================================================================
void XEditorPanel::XeditDSPParameterRequest (unsigned short id, XDSPModuleComponent* module)
{
    xeditModuleRequest (id, module, "XEditorPanel::XeditDSPParameterRequest: Cannot edit DSP component.");
}

void XEditorPanel::XeditCTLParameterRequest (unsigned short id, XCTLModuleComponent* module)
{
    xeditModuleRequest (id, module, "XEditorPanel::XeditCTLParameterRequest: Cannot edit CTL component.");
}

void XEditorPanel::XeditAWDSPParameterRequest (unsigned short id, XAWDSPModuleComponent* module)
{
    xeditModuleRequest (id, module, "XEditorPanel::XeditAWDSPParameterRequest: Cannot edit DSP component.");
}

void XEditorPanel::xeditModuleRequest (unsigned short id, XCompilableComponent* module, const char* refusal)
{
    // The three module requests differ only in their log text, which names the request that was
    // refused.
    if (module == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, refusal);
        xEditorPanelRequestsCannotLocate();
        return;
    }

    // An open window is brought up to the module's present channels; the
    // control-logic and Audio Weaver windows carry no labels or limits then.
    auto layout = ControlLayout::ofModule (*module);

    // A DSP module keeps its full layout whether its window is new or open; only the other kinds
    // are trimmed. An open control-logic window still gets its channel counts and labels from the
    // module, with the limits changed from -1 to 0.
    if (childControlWindows[(juce::int16) id] != nullptr && dynamic_cast<XDSPModuleComponent*> (module) == nullptr)
    {
        layout.bands = layout.offset = 0;
        layout.inputLimit = layout.outputLimit = 0;

        if (dynamic_cast<XAWDSPModuleComponent*> (module) != nullptr)
        {
            // What remains for an open Audio Weaver window is the number of inputs, taken from the
            // module's channel count.
            layout.outputs = 0;
            layout.inputLabels.clear();
            layout.outputLabels.clear();
        }
    }

    const juce::Array<XCompilableComponent*> modules { module };
    // The template name counts only for the first opening, and so does the place, which follows
    // the module's position on the sheet.
    auto* window = xopenModuleWindow (id, xplaceFor (xEditorPanelRequestsPlaced (module)), xEditorPanelRequestsTemplateOf (*module),
                                      modules, layout, nullptr);
    xshowModuleWindow (window, module->compName);
}

void XEditorPanel::XeditSimpleDSPDeviceParameterRequest (unsigned short id, XBaseDevice* device, juce::String& title, XDSPModuleComponent* module)
{
    if (module == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XEditorPanel::XeditSimpleDSPDeviceParameterRequest: Cannot edit DSP component.");
        xEditorPanelRequestsCannotLocate();
        return;
    }

    // The device's own points name the channels, from its first point on;
    // its network port names none (the amplifier, which has no audio input
    // point, keeps the template's channel names).
    ControlLayout layout;
    // All points count here, without the offsets ofModule takes off.
    layout.inputs = module->numInPoints;
    layout.outputs = module->numOutPoints;
    layout.inputLimit = layout.outputLimit = 0;

    // With no device, or one without connection points, both label lists stay empty and the page
    // is expanded without names from the device.
    if (auto* points = dynamic_cast<XConnectivityComponent*> (device))
    {
        points->XgetInputChannelLabelList (layout.inputLabels);
        points->XgetOutputPointLabelList (0, layout.outputLabels);
    }

    const juce::Array<XCompilableComponent*> modules { module };
    // Device and module share the work: the device gives the place and the id for live values, the
    // module the template and channels.
    auto* window = xopenModuleWindow (id, xplaceFor (xEditorPanelRequestsPlaced (device)), module->XgetModuleDefinitionName(), modules, layout, device);
    xshowModuleWindow (window, title);
}

void XEditorPanel::XeditDSPMicPreParameterRequest (unsigned short id, juce::String& templateName, XDSPModuleComponent* first,
                                                   XDSPModuleComponent* second, XDSPModuleComponent* third)
{
    // All three modules are required, as the page is handed the whole list.
    if (first == nullptr || second == nullptr || third == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XEditorPanel::XeditDSPMicPreParameterRequest: Cannot edit DSP component.");
        xEditorPanelRequestsCannotLocate();
        return;
    }

    const auto key = (juce::int16) id;

    // The main processor family lays its pre-amplifiers out anew each time.
    if (first->XgetDSPDeviceType() != 0 && childControlWindows[key] != nullptr)
        XdeleteChildControlPanel (id);

    // Built after the possible deletion above, so the lookup that follows sees whether a window is
    // still open.
    auto layout = ControlLayout::ofModule (*first);

    // A window that is expanded again gets no input labels, while a newly built one gets those of
    // the first module.
    if (childControlWindows[key] != nullptr)
        layout.inputLabels.clear();

    const juce::Array<XCompilableComponent*> modules { first, second, third };
    auto* window = xopenModuleWindow (id, xplaceFor (xEditorPanelRequestsPlaced (first)), templateName, modules, layout, nullptr);
    // An I/O card shows its own name; any other module gets the fixed title.
    xshowModuleWindow (window, dynamic_cast<XDSPPhysicalIOCardComponent*> (first) != nullptr ? first->compName
                                                                                             : juce::String ("Mic/Line Pre Control Panel"));
}

void XEditorPanel::XeditSystemMIPsRequest (unsigned short id, XDSPModuleComponent* system, XDSPModuleComponent* secondCore)
{
    // Only system must exist. A null secondCore still goes into the list and makes its size two,
    // which is why this window never stores its place on a module.
    if (system == nullptr)
    {
        xEditorPanelRequestsCannotLocate();
        return;
    }

    // An open window is just shown again, without expanding its page anew as the module requests
    // do.
    auto* window = childControlWindows[(juce::int16) id];

    if (window == nullptr)
    {
        const juce::Array<XCompilableComponent*> modules { system, secondCore };
        const juce::String templateName (system->XgetDSPDeviceType() != 0 ? "PelmorDeviceResource" : "DeviceResource");
        // There is no object on the sheet to open beside, so the window goes to (30, 30) of the
        // content, less the scrolled part.
        window = xbuildControlWindow (id, juce::Point<int> (30, 30) - xviewPosition(), templateName, modules,
                                      ControlLayout::ofModule (*system), nullptr);
    }

    xshowModuleWindow (window, "Device Resource");
}

//==============================================================================
void XEditorPanel::XeditDeviceControlContainerRequest (unsigned short id, XBaseDevice* device)
{
    // Refused with a log entry only, unlike the module requests, which also show a message.
    if (device == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XEditorPanel::XeditDeviceControlContainerRequest: Cannot edit Device component.");
        return;
    }

    const auto key = (juce::int16) id;
    // A device without a name gives an empty title, and the notice below then leaves out its
    // "title: " prefix.
    const auto title = dynamic_cast<XNamedComponent*> (static_cast<XBaseContainer*> (device)) != nullptr
                           ? dynamic_cast<XNamedComponent*> (static_cast<XBaseContainer*> (device))->compName : juce::String();
    const auto place = xplaceFor (xEditorPanelRequestsPlaced (device));
    XMultiPageControlPanel* window = childPagedControlWindows[key];

    if (window == nullptr)
    {
        if (editor == nullptr)
            return;

        juce::Array<XBaseObject*> displays;
        juce::StringArray names;

        if (! device->XcreateObjectControlPanel (editor, displays, names) || displays.isEmpty())
        {
            // The list holds plain pointers and no window has taken them over yet, so displays
            // made before a failure have to be deleted here.
            for (auto* made : displays)
                delete made;

            // A model that brings no control pages (the maker's simple wall
            // controls) has nothing to open: a double-click that did nothing
            // left the user guessing.
            XMessageBox::XshowInfoMessage ((title.isNotEmpty() ? title + ": " : juce::String()) + XTextTables::XlookupMessage (501));
            return;
        }

        auto* attributes = device->editingAttributes.get();

        if (attributes == nullptr)
        {
            // The pages are not laid out yet: their size is their page's,
            // and the window is made for the largest, as it shows each in turn.
            const auto stored = xstoredPosition (place);
            int w = 0, h = 0;

            for (auto* made : displays)
                if (auto* page = dynamic_cast<XControlDisplay*> (made); page != nullptr && page->modelContainer != nullptr)
                {
                    // Width and height are taken separately: pages of 300 x 500 and 600 x 200 give
                    // 600 x 500, and so a window of 604 x 527 before the limits.
                    w = juce::jmax (w, page->modelContainer->containerWidth);
                    h = juce::jmax (h, page->modelContainer->containerHeight);
                }

            // Reached when no page has a container of usable size; the window is then based on 400
            // x 400 instead of shrinking to its minimum.
            if (w <= 0 || h <= 0)
                w = h = 400;

            const auto size = xfitWindowSize ({ C_minimumWidth, C_minimumHeight }, { w + 4, h + 27 });
            device->editingAttributes = std::make_unique<XContainerEditingAttributes>();
            attributes = device->editingAttributes.get();
            attributes->XobjectInitialize();
            attributes->editorX = stored.x;
            attributes->editorY = stored.y;
            attributes->editorWidth = size.x;
            attributes->editorHeight = size.y;
            attributes->editorScale = 1.0;
        }

        window = new XMultiPageControlPanel (this);
        window->pageOwner = editor;

        for (int i = 0; i < displays.size(); ++i)
        {
            auto* page = dynamic_cast<XControlDisplay*> (displays[i]);

            // An entry that is no display becomes no page and is deleted. Names are read with the
            // same index, so the remaining pages keep their own names.
            if (page == nullptr)
            {
                delete displays[i];
                continue;
            }

            // Pages sit at (2, 17). One with a container takes the container's size, one without
            // keeps the size it came with.
            if (page->modelContainer != nullptr)
                page->setBounds (2, 17, page->modelContainer->containerWidth, page->modelContainer->containerHeight);
            else
                page->setBounds (2, 17, page->getWidth(), page->getHeight());
            page->XinstantiateContainerGUIComponent();
            window->XaddPage (names[i], page);
        }

        window->xchangePage (0);
        // The two maps are filled together, as xdeletePagedControlWindow needs the key in both.
        // The device is only referred to and never deleted from here.
        childPagedControlWindows.set (key, window);
        childPagedControlDevices.set (key, device);
        addAndMakeVisible (window);
        window->XsetSizeAndPosition (attributes->editorX, attributes->editorY, attributes->editorWidth, attributes->editorHeight);
        window->XsetContentZoomScale ((float) attributes->editorScale);
        window->XsetEditingAttributes (attributes);
        window->XaddPanelListener (this);

        // Controls lying directly on a page are told the project id of their device before the
        // operating mode is set. Children without a control model are passed over.
        for (int p = 0; p < window->XgetPageCount(); ++p)
            if (auto* page = window->XgetPageDisplay (p))
                for (auto* child : page->children)
                    if (auto* twin = dynamic_cast<XGUIComponent*> (child))
                        if (auto* control = dynamic_cast<XControlBaseComponent*> (twin->model))
                            control->XsetDSPParameterDeviceProjectID (device->XgetDeviceProjectPermID());

        // Its live values come from the device reached at its control address.
        window->XsetPanelOperatingMode (XgetOperatingMode(), (long long) device->controlDeviceID,
                                        device->XgetGenericControlDeviceParameter());
        window->XsynchronizePanel3rdPartyControlDataFromNetwork();
    }

    // A window already in the map comes straight here: its pages are not built again, and only its
    // title, visibility and selection are refreshed.
    xshowChildWindow (*window, title);
}

//==============================================================================
bool XEditorPanel::XdeleteChildEditorPanel (unsigned int key)
{
    // The keys are made as int and passed as unsigned, so the cast back gives the value they were
    // stored under.
    const auto k = (int) key;

    // A repeated request, or one for a window never opened, ends here with false and changes
    // nothing.
    if (! childEditorWindows.contains (k) || ! childEditorContainers.contains (k) || childEditorWindows[k] == nullptr)
        return false;

    auto* window = childEditorWindows[k];
    // Taken out of the panel before it is deleted. The container shown in it stays alive, as the
    // panel does not own it.
    xremoveChildWindow (window);
    delete window;
    childEditorWindows.remove (k);
    childEditorContainers.remove (k);
    return true;
}

void XEditorPanel::XdestroyContainerEditorRequest (unsigned short id, XBaseContainer*)
{
    // The request does not say how the container was opened, so both keys of the id are tried; one
    // without a window does nothing.
    XdeleteChildEditorPanel ((unsigned int) XgetChildEditorKey (XCONTAINER_EDITOR_OWN, id));
    XdeleteChildEditorPanel ((unsigned int) XgetChildEditorKey (XCONTAINER_EDITOR_CHILD, id));
}

bool XEditorPanel::xhasControlWindowEntry (juce::int16 key) const
{
    // Asking for all three keeps half-filled ids out: after a failed template load the page and
    // the device entry exist, but no window.
    return childControlWindows.contains (key) && childControlContainers.contains (key) && childControlDevices.contains (key);
}

bool XEditorPanel::XdeleteChildControlPanel (unsigned short id)
{
    const auto key = (juce::int16) id;

    // Checks first so it can report whether there was anything to delete, then leaves the work to
    // the request below, which returns nothing.
    if (! xhasControlWindowEntry (key) || childControlWindows[key] == nullptr || childControlContainers[key] == nullptr)
        return false;

    XdestroyDSPCTLParameterEditorRequest (id);
    return true;
}

void XEditorPanel::XdestroyDSPCTLParameterEditorRequest (unsigned short id)
{
    const auto key = (juce::int16) id;

    // The request may come for an id whose window was never opened; it is then ignored without a
    // message.
    if (! xhasControlWindowEntry (key) || childControlWindows[key] == nullptr)
        return;

    // The window shows its container's display: it goes first.
    auto* window = childControlWindows[key];
    xremoveChildWindow (window);
    delete window;
    delete childControlContainers[key];
    // All three entries go together. One left behind would hold a pointer to a deleted window or
    // page, and the next opening would use it.
    childControlWindows.remove (key);
    childControlContainers.remove (key);
    childControlDevices.remove (key);
}

void XEditorPanel::XcheckDSPCTLParameterEditorOpenedRequest (unsigned short id, bool& opened)
{
    const auto key = (juce::int16) id;
    // Set first, so each early return below answers that the window is not open.
    opened = false;

    if (! xhasControlWindowEntry (key))
        return;

    auto* window = childControlWindows[key];

    if (window == nullptr || ! isParentOf (window))
        return;

    // Being in the map is not enough, because closed windows stay there hidden. The check climbs
    // through all parent panels, so a window inside a hidden panel does not count as open either.
    for (XBaseTitleBarPanel* panel = window; panel != nullptr; panel = panel->XgetParentPanel())
        if (panel->XisHidden())
            return;

    opened = true;
}

bool XEditorPanel::xdeletePagedControlWindow (juce::int16 key)
{
    if (! childPagedControlWindows.contains (key) || ! childPagedControlDevices.contains (key) || childPagedControlWindows[key] == nullptr)
        return false;

    auto* window = childPagedControlWindows[key];
    xremoveChildWindow (window);
    // The entries leave both maps before the window is deleted, so nothing looking in them during
    // its destruction finds it.
    childPagedControlWindows.remove (key);
    childPagedControlDevices.remove (key);
    delete window;
    return true;
}

void XEditorPanel::XdestroyDeviceControlContainerRequest (unsigned short id, XBaseDevice*)
{
    xdeletePagedControlWindow ((juce::int16) id);
}

void XEditorPanel::XeditComponentRemoveRequest (unsigned short id)
{
    // Both results are stored first, so windows of both kinds are closed when an id has both.
    const bool own = XdeleteChildEditorPanel ((unsigned int) XgetChildEditorKey (XCONTAINER_EDITOR_OWN, id));
    const bool held = XdeleteChildEditorPanel ((unsigned int) XgetChildEditorKey (XCONTAINER_EDITOR_CHILD, id));

    // The control windows are tried only when no editor window was found, and the paged one only
    // when there was no single one either; the first success ends the search.
    if (own || held || XdeleteChildControlPanel (id) || xdeletePagedControlWindow ((juce::int16) id))
        return;

    // A removed component whose windows were never opened also ends here, hence the debug level.
    XLogger::Xlog (XLOG_DEBUG, "XEditorPanel::XeditComponentRemoveRequest: component editing panel not found. ID:" + juce::String (id));
}

//==============================================================================
void XEditorPanel::XeditorResized (int width, int height)
{
    auto* content = XgetContentComponent();
    auto* scroll = XgetScrollWindow();

    // An unchanged size returns at once, which spares the content a needless layout and leaves the
    // view alone.
    if (content == nullptr || scroll == nullptr || (content->getWidth() == width && content->getHeight() == height))
        return;

    // Resizing the content can move the view, so its position is noted before and set again after;
    // the user keeps looking at the same spot while the sheet grows.
    const auto view = scroll->getViewPosition();
    content->setBounds (0, 0, width, height);
    scroll->setViewPosition (view);
}

int XEditorPanel::XautoScrollAxis (int view, int visible, int content, int pointer) noexcept
{
    constexpr int edge = 20;
    int next = view;

    // View 100, visible 300 and content 1000: a pointer at 115 is within 20 px of the start and
    // gives 80, one at 385 lies past 380 and gives 120, and one at 380 changes nothing. The start
    // edge is tested first, so in a very narrow view it wins.
    if (view > 0 && pointer - view <= edge - 1)
        next = view - edge;
    else if (view + visible < content && view + visible - edge < pointer)
        next = view + edge;

    // The last step is shortened at the end of the content: from 690, with 300 visible of 1000,
    // the step to 710 is cut back to 700.
    if (next + visible > content)
        next = content - visible;

    // Catches both a step past the start, as from 10 to -10, and content smaller than the view,
    // where the line above gives a negative start.
    return juce::jmax (0, next);
}

void XEditorPanel::XeditorDragAndDropMousePosition (int x, int y)
{
    auto* content = XgetContentComponent();
    auto* scroll = XgetScrollWindow();

    if (content == nullptr || scroll == nullptr)
        return;

    const auto zoom = (double) xzoomFactor();
    const auto area = scroll->getViewArea();
    // The pointer arrives in unscaled content coordinates, while the view and the content size are
    // scaled: x = 150 at zoom 2 is compared as 300.
    const int nx = XautoScrollAxis (area.getX(), area.getWidth(), content->getWidth(), (int) (x * zoom));
    const int ny = XautoScrollAxis (area.getY(), area.getHeight(), content->getHeight(), (int) (y * zoom));

    // Each call scrolls one step at most, so scrolling goes on only while drag positions keep
    // coming in.
    if (nx != area.getX() || ny != area.getY())
        scroll->setViewPosition (nx, ny);
}
