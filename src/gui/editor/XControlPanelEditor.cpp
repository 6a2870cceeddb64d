/*
 * Lets a control panel page be designed, and tried out by switching its widgets between stored
 * design values and live devices. Drops arrive in itemDropped, which turns the payload into new
 * model objects or copies, snaps them to the grid and hands them to
 * XdropOrPasteComponentToContainer; that method refuses, fits or adds them. The widget's twin then
 * comes back through XaddChild, which gives it the current mode and its design value. Pages whose
 * owner lacks main-family support refuse certain controls, checked both at the drop and again
 * before adding. Painting puts the picture or colour below the base's content and the hints above
 * it.
 */
#include "XControlPanelEditor.h"

#include "XEditorPlacement.h"

#include <base/core/XLogger.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/components/XControlDefinition.h>
#include <gui/controls/XGUIControlComponent.h>
#include <gui/drawing/XGUIDrawingPicture.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLiteral.h>
#include <gui/twins/XGUIDragableComponent.h>
#include <gui/widgets/XDragAndDropData.h>
#include <model/component/XDragableComponent.h>
#include <model/container/XProjectContainer.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/panel/XControlPanelContainer.h>
#include <model/project/XProjectPreset.h>
#include <model/widgets/XControlPresetButtonComponent.h>

namespace
{
    const juce::String xControlPanelEditorNoContainer ("XControlPanelEditor::XdropOrPasteComponentToContainer: Null object or container");

    /** A dragable component whose definition the page without main-family support refuses. */
    bool xControlPanelEditorMainFamilyOnly (const XComponent& object)
    {
        // A definition that is missing or is not a control definition counts as main-family only,
        // so it is refused as well.
        auto* control = dynamic_cast<XControlDefinition*> (object.definition);
        return control == nullptr || control->XisPelmorOnly();
    }

    /** A control bound to a main-family DSP parameter. */
    bool xControlPanelEditorBoundToMainFamily (XBaseObject* object)
    {
        auto* control = dynamic_cast<XControlBaseComponent*> (object);
        return control != nullptr && control->controlKind == 1 && control->XgetDSPDeviceType() == 1;
    }

    juce::String xControlPanelEditorRefusal (const juce::String& name)
    {
        return XLiteral::XgetGuardedText (226) + "\n\n    - " + name;
    }
}

XControlPanelEditor::XControlPanelEditor (XBaseContainer* container)
    : XBaseEditor (container)
{
    zoomSlider = true;

    xtakePageBackground();
}

XControlPanelEditor::~XControlPanelEditor()
{
    backgroundImage = {};
}

bool XControlPanelEditor::XsupportsMainFamily() const
{
    auto* page = dynamic_cast<XControlPanelContainer*> (modelContainer);
    // A container that is not a panel page has no owner to ask and counts as supporting
    // everything.
    return page == nullptr || XControlPanelContainer::XisSupportPelmorControlElement (page->owner);
}

bool XControlPanelEditor::XisRefusedOnThisPage (XSizableComponent& object) const
{
    if (XsupportsMainFamily())
        return false;

    // Two separate grounds for refusal: the kind of component, read from its definition, and for
    // controls the parameter they are bound to. A control of an allowed kind is still refused when
    // its binding is to a main-family device.
    if (dynamic_cast<XDragableComponent*> (&object) != nullptr && xControlPanelEditorMainFamilyOnly (object))
        return true;

    return xControlPanelEditorBoundToMainFamily (&object);
}

//==============================================================================
void XControlPanelEditor::XaddChild (XBaseObject* twin)
{
    // The base takes the twin first; the mode and the value are then set on a widget that already
    // belongs to the editor.
    XBaseEditor::XaddChild (twin);

    if (auto* view = dynamic_cast<XGUIControlComponent*> (twin))
    {
        view->XsetGUIOperatingMode (operatingMode, supportDragAndDrop);

        // A control dropped or pasted while the page is designed shows its
        // module's value at once, not its parameter's default.
        if (auto* control = dynamic_cast<XControlBaseComponent*> (view->model); control != nullptr && operatingMode == XGUI_MODE_EDIT)
            xshowDesignValue (*control);
    }

    // The first child ends the empty page's hint, which can cover far more than the new widget's
    // own area, so the whole page is painted again.
    if (modelContainer != nullptr && modelContainer->children.size() == 1)
        repaint();
}

void XControlPanelEditor::XremoveChild (XBaseObject* twin)
{
    XBaseEditor::XremoveChild (twin);

    // With the last child gone the hint has to come back, again over the whole page.
    if (modelContainer != nullptr && modelContainer->children.isEmpty())
        repaint();
}

void XControlPanelEditor::xshowDesignValue (XControlBaseComponent& control)
{
    // The live connections go first, so that no device value can overwrite the design value shown
    // next.
    control.xdetachAllDSPProxy();

    if (control.XshowDesignValue())
        return;

    // Nothing in the design holds its value: it shows none.
    control.xdetachOfflineDSPModule();
    // The value is passed as a named variable holding 0, after the offline module has been
    // detached, so the control no longer shows what that module last held.
    juce::var zero (0);
    control.xupdateObjectDSPValue (zero);
}

void XControlPanelEditor::XsetGUIContainerMode (KavrelGUIOperatingMode mode)
{
    operatingMode = mode;

    // A widget names its processor by its place in the project; which box
    // answers for it is only known online. The page's own device addresses
    // its widgets when it is compiled, which a site manager that is not
    // there never is, so the live widgets take the project's mapping here.
    XDeviceIDMap ids, dspIds;
    // The maps are built once for the whole page and shared by its controls. They stay empty in
    // edit mode or without a project, where nothing below reads them.
    XDeviceParameterMap genericParameters;
    XDeviceDSPTypeMap dspTypes;

    if (mode == XGUI_MODE_OPERATE && project != nullptr)
        project->XbuildDeviceMaps (ids, dspIds, genericParameters, dspTypes);

    for (auto* child : children)
    {
        auto* twin = dynamic_cast<XGUIComponent*> (child);

        if (twin == nullptr)
            continue;

        // Every GUI twin gets the mode, including plain drawings; the steps after this are for
        // widgets whose model is a control.
        twin->XsetGUIOperatingMode (mode, supportDragAndDrop);

        auto* view = dynamic_cast<XGUIControlComponent*> (twin);
        auto* control = view != nullptr ? dynamic_cast<XControlBaseComponent*> (view->model) : nullptr;

        if (control == nullptr)
            continue;

        if (mode == XGUI_MODE_EDIT)
        {
            xshowDesignValue (*control);
        }
        else if (mode == XGUI_MODE_OPERATE)
        {
            // The order matters: both the offline module and the old proxies are let go before the
            // control gets its physical device ids, and the proxies are mapped again only after
            // that, so the new mapping starts from the new ids. Without a project the control is
            // mapped again with the ids it already has.
            control->xdetachOfflineDSPModule();
            control->xdetachAllDSPProxy();
            control->valuePathMode = 1;

            if (project != nullptr)
                control->XupdateDSPParameterPhysicalDeviceID (ids, dspIds, genericParameters, dspTypes);

            control->xremapAllDSPProxy();
            control->xupdateToolTips();
            // Read after remapping, so the listeners are told the state that belongs to the new
            // connection.
            const bool status = control->onlineReady && ! control->onlineDisabled;

            for (int i = control->listeners.size(); --i >= 0;)
            {
                // A listener may remove itself or others while it is called. With three listeners,
                // if the call at index 2 removes two of them, the next index would be 1 but just
                // index 0 is left; the clamp moves to it, and an emptied list gives -1 and ends
                // the loop.
                i = juce::jmin (i, control->listeners.size() - 1);

                if (i < 0)
                    break;

                control->listeners.getUnchecked (i)->XcontrolComponentOnlineStatusChangedHandler (control, status);
            }

            // Copied to the view last, since xupdateToolTips has refreshed the control's text by
            // now.
            view->setTooltip (control->toolTipText);
        }
    }

    repaint();
}

void XControlPanelEditor::XsetDisplayAssociatedDevice (long long deviceId, XDeviceGenericParameterID* genericId)
{
    XGUIControlComponent::XconnectAllWidgets (children, deviceId, genericId);
}

void XControlPanelEditor::XcheckEditorPelmorSubscriptionState (bool visible, bool online)
{
    XGUIControlComponent::XcheckWidgetSubscriptions (children, subscribed, visible, online);
}

void XControlPanelEditor::XsetEditingState (bool on)
{
    // The base switches its editing state before the widgets change mode; leaving editing puts the
    // page straight into operation.
    XBaseEditor::XsetEditingState (on);
    XsetGUIContainerMode (on ? XGUI_MODE_EDIT : XGUI_MODE_OPERATE);
}

void XControlPanelEditor::XcontainerBackgroundChangedHandler (juce::String& colourName, juce::String&)
{
    // Any other kind of container skips the picture part, and just the colour is worked out below.
    if (auto* page = dynamic_cast<XControlPanelContainer*> (modelContainer))
    {
        if (page->backgroundImageName.isNotEmpty())
        {
            bool loaded = true;

            // The page keeps the bytes it has read, so a mere colour change does not read the
            // picture again unless a reload is pending.
            if (page->backgroundImageData.isEmpty() || page->backgroundReloadPending)
            {
                juce::String message;
                loaded = page->XloadBackgroundImageDataFromImageName (message);

                // The page keeps its picture, or none: the designer learns why.
                if (! loaded)
                    XLogger::Xlog (XLOG_ERROR, "XControlPanelEditor::XcontainerBackgroundChangedHandler: " + message);

                backgroundRefusal = loaded ? juce::String() : message;
            }

            // After a failed read the picture shown so far stays, and with it the choice of
            // picture over colour further down.
            if (loaded)
            {
                // Kept at its own size, unlike in the operating display: paint stretches it to the
                // editor. Bytes that cannot be decoded give an invalid image of size 0 x 0, and
                // the page then falls back to its colour.
                backgroundImage = XGUIDrawingPicture::Xdecode (page->backgroundImageData.getData(),
                                                               page->backgroundImageData.getSize());
                backgroundImageWidth = backgroundImage.getWidth();
                backgroundImageHeight = backgroundImage.getHeight();
            }
        }
        else
        {
            backgroundImage = {};
            backgroundImageWidth = backgroundImageHeight = 0;
            backgroundRefusal.clear();
        }
    }

    // Tested after the loading above, because a valid picture overrides whatever colour the page
    // names.
    const bool hasImage = backgroundImage.isValid();

    if (colourName.isEmpty() || colourName == "transparentBlack" || hasImage)
    {
        useBackgroundColour = false;
        opaqueBackground = hasImage;
    }
    else if (colourName.equalsIgnoreCase ("transparentBlack") || colourName.equalsIgnoreCase ("transparentWhite")
             || colourName.equalsIgnoreCase ("transparent"))
    {
        backgroundColour = juce::Colours::transparentBlack;
        opaqueBackground = false;
        useBackgroundColour = true;
    }
    else
    {
        backgroundColour = juce::Colours::findColourForName (colourName, juce::Colours::transparentBlack);
        opaqueBackground = true;
        useBackgroundColour = true;
    }

    repaint();
}

void XControlPanelEditor::paint (juce::Graphics& g)
{
    // The picture is painted in every mode and in snapshots too; the colour is filled in here only
    // while editing and not for a snapshot. Both come before the base paints, so they lie beneath
    // its content.
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, 0, 0, getWidth(), getHeight(), 0, 0, backgroundImage.getWidth(), backgroundImage.getHeight());
    else if (useBackgroundColour && operatingMode == XGUI_MODE_EDIT && ! snapshot)
    {
        g.setColour (backgroundColour);
        g.fillRect (g.getClipBounds());
    }

    XBaseEditor::paint (g);

    if (modelContainer != nullptr && modelContainer->children.isEmpty())
    {
        // Kept 10 pixels inside every edge: a box as wide as the page from x 10
        // ran its lines off the right edge, and ten lines squeezed or cut the
        // text on a narrow page.
        g.setColour (juce::Colours::grey);
        XlayOutHint (XLiteral::XgetGuardedText (349), XgetHintArea()).draw (g);
    }

    // Along the page's foot, clear of the empty page's hint at its head.
    if (backgroundRefusal.isNotEmpty() && operatingMode == XGUI_MODE_EDIT && ! snapshot)
    {
        const juce::Font font (XLookAndFeel::C_fontSizeMedium);
        g.setFont (font);
        g.setColour (juce::Colours::red.darker());
        // The strip is two and a half font heights tall, enough for the two lines the text may
        // take; a longer message is squeezed or shortened to fit.
        g.drawFittedText (backgroundRefusal, XgetHintArea().removeFromBottom (juce::roundToInt (font.getHeight() * 2.5f)),
                          juce::Justification::bottomLeft, 2);
    }
}

juce::Rectangle<int> XControlPanelEditor::XgetHintArea() const
{
    auto area = getLocalBounds().reduced (10);

    // A page wider than its window (a web page at 1366 px) had its hint
    // wrapped at the page's width, read only by scrolling sideways.
    if (auto* view = findParentComponentOfClass<juce::Viewport>())
    {
        // The visible size is turned into the editor's own coordinates, so zoom is taken into
        // account. Unzoomed, a 1366 wide page has 1346 left after the margins; in an 800 wide
        // window the limit is 800 - 20 = 780, so the text wraps at 780. On a page narrower than
        // the window the page's width remains the limit.
        const auto shown = getLocalArea (view, juce::Rectangle<int> (view->getMaximumVisibleWidth(), view->getMaximumVisibleHeight()));
        area.setWidth (juce::jlimit (0, area.getWidth(), shown.getWidth() - 20));
    }

    return area;
}

juce::GlyphArrangement XControlPanelEditor::XlayOutHint (const juce::String& text, juce::Rectangle<int> area)
{
    juce::GlyphArrangement glyphs;

    // Shrinks the font by one step until the text fits the height, and stops at the medium size
    // even if it still does not fit. With a title size of 17.5 and a medium size of 15 it would
    // try 17.5, 16.5, 15.5 and then 15, as 14.5 is raised to 15. The loop has no condition of its
    // own because that last try always returns.
    for (float size = XLookAndFeel::C_fontSizeTitle;; size -= 1.0f)
    {
        const juce::Font font (juce::jmax (size, XLookAndFeel::C_fontSizeMedium));
        glyphs.clear();
        // The text is placed by its baseline, so the ascent is added to put the top of the first
        // line at the top of the area.
        glyphs.addJustifiedText (font, text, (float) area.getX(), (float) area.getY() + font.getAscent(), (float) area.getWidth(),
                                 juce::Justification::left);

        if (glyphs.getBoundingBox (0, -1, true).getBottom() <= (float) area.getBottom() || size <= XLookAndFeel::C_fontSizeMedium)
            return glyphs;
    }
}

//==============================================================================
bool XControlPanelEditor::XdropOrPasteComponentToContainer (XSizableComponent* object)
{
    // False means the object was not taken and still belongs to the caller, which has to delete
    // it, as the callers here do. After true it belongs to the page.
    if (object == nullptr || modelContainer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, xControlPanelEditorNoContainer);
        return false;
    }

    if (dynamic_cast<XControlPanelContainer*> (modelContainer) != nullptr && XisRefusedOnThisPage (*object))
        return false;

    // Fitted before it is added, so the page receives the object at a place and size that suit its
    // sheet.
    XEditorPlacement::XfitIntoSheet (*object, modelContainer->containerWidth, modelContainer->containerHeight);
    modelContainer->XaddChild (object);
    return true;
}

bool XControlPanelEditor::isInterestedInDragSource (const SourceDetails& details)
{
    return XEditorPlacement::XacceptsKind (*this, editing, details,
                                           { DRAG_TYPE_CONTROL, DRAG_TYPE_COMPONENTS, DRAG_TYPE_3RD_PARTY_CONTROL,
                                             DRAG_TYPE_LUA_CONTROL, DRAG_TYPE_PRESET });
}

XSizableComponent* XControlPanelEditor::xcreatePresetButton (XBaseObject* object)
{
    auto* preset = dynamic_cast<XProjectPreset*> (object);

    if (preset == nullptr)
        return nullptr;

    auto* created = XEditorPlacement::XcreateSizable (*this, C_presetButtonObjectID);
    auto* button = dynamic_cast<XControlPresetButtonComponent*> (created);

    if (button == nullptr)
    {
        // An object of another type is of no use here and nobody else holds it yet; deleting null
        // does nothing.
        delete created;
        return nullptr;
    }

    button->presetID = preset->presetID;
    button->XsetPresetName (preset->presetName);

    // The binding is the same for every preset button; what tells them apart is the preset id and
    // name set above.
    auto* binding = new XDSPKavrelParameterID();
    binding->XsetDeviceProjectPermID (0);
    binding->XsetModulePermID (1);
    binding->XsetModuleDefinitionName ("CPU____0");
    binding->XsetDSPModType (7);
    binding->XsetDSPChannelID (255);
    binding->XsetDSPAuxID (0);
    binding->XsetDSPParamID (0);

    // A refused binding has not changed hands, so it is deleted here to avoid a leak.
    if (! button->XaddDSPParameter (binding))
        delete binding;

    button->toAllDevices = true;
    return button;
}

void XControlPanelEditor::itemDropped (const SourceDetails& details)
{
    auto* data = XEditorPlacement::XacceptedDrop (*this, editing, details);

    if (data == nullptr)
        return;

    // These two kinds read their payload without a definition to fall back on, so an empty one
    // ends the drop before it has begun.
    if ((data->kind == DRAG_TYPE_COMPONENTS || data->kind == DRAG_TYPE_PRESET) && data->payload == nullptr)
        return;

    // From here on no path returns early: refusals and failed creations also run down to
    // XfinishDrop, which closes what is begun here.
    XEditorPlacement::XbeginDrop (*this);
    const auto at = details.localPosition;
    const bool mainFamily = XsupportsMainFamily();

    // Takes over the object: it ends up in the page or is deleted. Null is accepted, so the
    // results of the create calls can be passed on unchecked.
    auto place = [this, at] (XSizableComponent* object)
    {
        if (object == nullptr)
            return;

        object->compX = XEditorPlacement::XsnapToGrid (at.x);
        object->compY = XEditorPlacement::XsnapToGrid (at.y);

        if (! XdropOrPasteComponentToContainer (object))
            delete object;
    };

    // Used by the control kinds alone; presets and copied components read the payload as their own
    // type further down.
    auto* dropped = data->payload.Xget<XObjectDefinition>();

    const auto kind = data->kind;

    if (kind == DRAG_TYPE_CONTROL)
    {
        auto* control = dynamic_cast<XControlDefinition*> (dropped);

        // Asked before anything is created, so the user gets a warning with the control's name;
        // the later check in XdropOrPasteComponentToContainer refuses silently.
        if (! mainFamily && control != nullptr && control->XisPelmorOnly())
            XMessageBox::XshowWarningMessage (xControlPanelEditorRefusal (control->XgetName()));
        else if (dropped != nullptr)
            place (XEditorPlacement::XcreateSizable (*this, dropped->XgetDefinitionID()));
    }
    else if ((kind == DRAG_TYPE_3RD_PARTY_CONTROL || kind == DRAG_TYPE_LUA_CONTROL) && dropped != nullptr)
    {
        if (! mainFamily)
        {
            XMessageBox::XshowWarningMessage (xControlPanelEditorRefusal (dropped->XgetName()));
        }
        else
        {
            auto* object = XEditorPlacement::XcreateSizable (*this, dropped->XgetDefinitionID());

            if (auto* control = dynamic_cast<XControlBaseComponent*> (object))
            {
                if (kind == DRAG_TYPE_LUA_CONTROL)
                {
                    control->XcreateInitialLuaDriverControlParameter();
                }
                else
                {
                    control->controlKind = 2;
                    auto* binding = new XDSP3rdPartyParameterID();
                    // The proxy key is renewed before the parameter key is generated. The binding
                    // and its key are then added together, so that both lists keep the same index
                    // for the same parameter.
                    binding->XregenerateProxyKey();
                    const int key = binding->XgenerateParamKey();
                    control->parameterIDs.add (binding);
                    control->parameterKeys.add (key);
                    control->xobtainDSPParameterCache (binding);
                }
            }

            // Placed only once its parameter is set up, so the new widget's first design value is
            // looked up with the binding in place.
            place (object);
        }
    }
    else if (kind == DRAG_TYPE_PRESET)
    {
        place (xcreatePresetButton (data->payload.Xget<XProjectPreset>()));
    }
    else if (kind == DRAG_TYPE_COMPONENTS)
    {
        if (auto* views = data->payload.Xget<juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>>())
            xdropCopies (*views, at);
    }

    XEditorPlacement::XfinishDrop (*this);
}

void XControlPanelEditor::xdropCopies (const juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>& twins, juce::Point<int> at)
{
    const bool mainFamily = XsupportsMainFamily();
    auto modelOf = [] (XBaseObject* twin) -> XComponent*
    {
        auto* view = dynamic_cast<XGUIComponent*> (twin);
        return view != nullptr ? view->model : nullptr;
    };

    if (! mainFamily)
    {
        // One control bound to the main family stops the whole drop before anything is copied.
        // Components refused for their kind are merely left out, further down.
        for (auto* twin : twins)
        {
            if (xControlPanelEditorBoundToMainFamily (modelOf (twin)))
            {
                XMessageBox::XshowWarningMessage (XLiteral::XgetGuardedText (340));
                return;
            }
        }
    }

    // Start values beyond any real coordinate, so the first component sets all four edges of the
    // group's bounding box.
    int minX = std::numeric_limits<int>::max(), minY = minX;
    int maxRight = std::numeric_limits<int>::min(), maxBottom = maxRight;

    for (auto* twin : twins)
    {
        if (auto* model = dynamic_cast<XDragableComponent*> (modelOf (twin)))
        {
            minX = juce::jmin (minX, model->compX);
            minY = juce::jmin (minY, model->compY);
            maxRight = juce::jmax (maxRight, model->compX + model->compWidth);
            maxBottom = juce::jmax (maxBottom, model->compY + model->compHeight);
        }
    }

    const int w = modelContainer != nullptr ? modelContainer->containerWidth : 0;
    const int h = modelContainer != nullptr ? modelContainer->containerHeight : 0;
    const int gx = XEditorPlacement::XsnapToGrid (at.x), gy = XEditorPlacement::XsnapToGrid (at.y);
    const int spanW = maxRight - minX, spanH = maxBottom - minY;
    // The group moves as one and is pulled back if it would cross the right or bottom edge. On an
    // 800 wide page a group from x 100 to 300, dropped at 700, would end at 900; it starts at 600
    // instead and each item moves by 500. A group as wide as the page or wider stays at the drop
    // point, and its items are limited one by one.
    const int baseX = gx + spanW > w && w - spanW > 0 ? w - spanW : gx;
    const int baseY = gy + spanH > h && h - spanH > 0 ? h - spanH : gy;
    const int dx = baseX - minX, dy = baseY - minY;
    juce::String refused;

    for (auto* twin : twins)
    {
        auto* model = dynamic_cast<XDragableComponent*> (modelOf (twin));

        if (model != nullptr)
        {
            int nx = juce::jmax (0, model->compX + dx);
            int ny = juce::jmax (0, model->compY + dy);

            // An item wider than the page gets a negative place here, such as 300 - 400 = -100;
            // the copy is set to 0 further down.
            if (nx + model->compWidth > w)
                nx = w - model->compWidth;

            if (ny + model->compHeight > h)
                ny = h - model->compHeight;

            if (! mainFamily && xControlPanelEditorMainFamilyOnly (*model))
            {
                refused << "\n\n    - " << (model->definition != nullptr ? model->definition->XgetName() : juce::String()) << "\n";
            }
            else if (auto* copy = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (model->objectID, dynamic_cast<XBaseObject*> (modelContainer), nullptr)))
            {
                model->XobjectClone (copy, true);
                // Reset after the clone, so that neither the id nor the display order of the
                // source can remain on the copy.
                copy->componentID = 0;
                copy->displayOrder = -1;
                // Only the group's base point went to the grid: snapping each
                // copy would pull the items out of their spacing.
                copy->compX = juce::jmax (0, nx);
                copy->compY = juce::jmax (0, ny);

                if (! XdropOrPasteComponentToContainer (copy))
                    delete copy;
            }
        }

        // The sources are deselected even if they were refused or could not be copied.
        if (auto* view = dynamic_cast<XGUIComponent*> (twin))
            view->XtriggerContainerDeSelect();
    }

    // One message names all the components left out, instead of one box for each.
    if (refused.isNotEmpty())
        XMessageBox::XshowWarningMessage (XLiteral::XgetGuardedText (226) + refused + "\n" + XLiteral::XgetGuardedText (227));
}
