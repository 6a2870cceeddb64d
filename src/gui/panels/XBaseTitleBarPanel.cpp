#include "XBaseTitleBarPanel.h"

#include <base/core/XLogger.h>
#include <gui/titlebars/XLuaEditorTitleBar.h>
#include <gui/titlebars/XProjectTitleBar.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>
#include <model/component/XComponentEditingAttributes.h>
#include <model/container/XBaseContainer.h>

#include <cmath>

namespace
{
    /** Keeps the whole window inside its parent. */
    constexpr int xBaseTitleBarPanelAllOnScreen = 0x0FFFFFFF;
    constexpr int xBaseTitleBarPanelBorder = 3;
}

//==============================================================================
XBaseTitleBarPanel::XBaseTitleBarPanel (XBaseTitleBarPanel* parent)
    : XBaseTitleBarPanel (parent, TITLE_BAR_PLAIN)
{
}

XBaseTitleBarPanel::XBaseTitleBarPanel (XBaseTitleBarPanel* parent, KavrelTitleBarTypes kind)
    : titleBarKind ((int) kind)
{
    xinitializePanel (parent);
}

XBaseTitleBarPanel::~XBaseTitleBarPanel()
{
    if (titleBar != nullptr)
        titleBar->listeners.removeFirstMatchingValue (this);

    border.reset();
    constrainer.reset();
    titleBar.reset();
    scrollWindow.reset();
}

int XBaseTitleBarPanel::XgetTitleBarHeight (int kind) noexcept
{
    switch (kind)
    {
        case TITLE_BAR_PLAIN:   return 15;
        case TITLE_BAR_PROJECT:
        case TITLE_BAR_LUA:     return 30;
        default:                return 0;
    }
}

//==============================================================================
void XBaseTitleBarPanel::xinitializePanel (XBaseTitleBarPanel* parent)
{
    parentPanel = parent;
    hasParent = parent != nullptr;

    auto content = std::make_unique<juce::Component>();
    contentComponent = content.get();
    scrollWindow = std::make_unique<XScrollWindow>();
    scrollWindow->XsetBackgroundColour (XGUIConstant::C_editorBackColour);
    scrollWindow->setViewedComponent (content.release(), true);
    addAndMakeVisible (*scrollWindow);

    xbuildTitleBar();

    if (hasParent)
    {
        constrainer = std::make_unique<juce::ComponentBoundsConstrainer>();
        constrainer->setMinimumSize (C_minimumWidth, C_minimumHeight);
        constrainer->setMinimumOnscreenAmounts (xBaseTitleBarPanelAllOnScreen, xBaseTitleBarPanelAllOnScreen,
                                                xBaseTitleBarPanelAllOnScreen, xBaseTitleBarPanelAllOnScreen);
        border = std::make_unique<juce::ResizableBorderComponent> (this, constrainer.get());
        border->setBorderThickness (juce::BorderSize<int> (xBaseTitleBarPanelBorder));
        addAndMakeVisible (*border);
        XupdateMaximumPanelSize();
    }

    XBaseTitleBarPanel::XshowPanel();
}

void XBaseTitleBarPanel::xbuildTitleBar()
{
    switch (titleBarKind)
    {
        case TITLE_BAR_PLAIN:
            titleBar = std::make_unique<XTitleBar>();
            break;

        case TITLE_BAR_PROJECT:
            titleBar = std::make_unique<XProjectTitleBar>();
            break;

        case TITLE_BAR_LUA:
        {
            auto lua = std::make_unique<XLuaEditorTitleBar>();
            lua->XsetOnlineState (false);
            titleBar = std::move (lua);
            break;
        }

        default:
            titleBar.reset();
            return;
    }

    titleBar->XaddTitleBarListener (this);

    if (titleBarKind == TITLE_BAR_PLAIN)
    {
        titleBar->XshowButton (TITLE_BUTTON_CLOSE);

        if (hasParent)
            titleBar->XshowButton (TITLE_BUTTON_MAXIMIZE);

        titleBar->XsetTitleBarColour (XGUIConstant::C_editorTitleBarColour);
    }

    addAndMakeVisible (*titleBar);
}

//==============================================================================
void XBaseTitleBarPanel::XaddPanelListener (XPanelListener* listener)
{
    if (listener != nullptr)
        panelListeners.addIfNotAlreadyThere (listener);
}

void XBaseTitleBarPanel::XremovePanelListener (XPanelListener* listener)
{
    panelListeners.removeFirstMatchingValue (listener);
}

void XBaseTitleBarPanel::xcallPanelListeners (const std::function<void (XPanelListener&)>& call)
{
    const juce::Component::SafePointer<juce::Component> self (this);

    for (int i = panelListeners.size(); --i >= 0;)
    {
        if (i >= panelListeners.size())
            continue;

        call (*panelListeners.getUnchecked (i));

        // A close handler may have destroyed this panel.
        if (self == nullptr)
            return;
    }
}

void XBaseTitleBarPanel::XsetPanelName (const juce::String& name)
{
    if (titleBar != nullptr)
        titleBar->XsetTitle (name);
}

bool XBaseTitleBarPanel::XisVisibleInTree() const noexcept
{
    for (auto* p = this; p != nullptr; p = p->parentPanel)
        if (p->hidden)
            return false;

    return true;
}

//==============================================================================
void XBaseTitleBarPanel::XupdateMaximumPanelSize()
{
    // A top-level panel not yet placed in anything has no room to keep to:
    // its owner gives it its bounds.
    if (parentPanel == nullptr && getParentComponent() == nullptr)
    {
        maximumWidth = maximumHeight = 1 << 20;
        return;
    }

    int allowance = 20;

    if (parentPanel != nullptr)
    {
        const auto& p = *parentPanel;
        const int referenceWidth = p.maximised ? p.maximumWidth : (p.tiled ? p.tileWidth : p.normalBounds.getWidth());
        const int referenceHeight = p.maximised ? p.maximumHeight : (p.tiled ? p.tileHeight : p.normalBounds.getHeight());
        allowance = XgetTitleBarHeight (p.titleBarKind);
        maximumWidth = referenceWidth - 4;
        maximumHeight = referenceHeight - allowance - 4;
    }
    else if (auto* parent = getParentComponent())
    {
        maximumWidth = parent->getWidth() - 4;
        maximumHeight = parent->getHeight();
        allowance = XgetTitleBarHeight (titleBarKind);
    }

    if (maximised)
    {
        setBounds (getX(), getY(), maximumWidth, maximumHeight);
        return;
    }

    auto b = normalBounds;
    const int w = juce::jmax (C_minimumWidth, juce::jmin (b.getWidth(), maximumWidth));
    const int h = juce::jmax (C_minimumHeight, juce::jmin (b.getHeight(), maximumHeight));
    int x = b.getX(), y = b.getY();

    if (x + w > maximumWidth)
        x = maximumWidth - w;

    if (y + h > maximumHeight + allowance)
        y = maximumHeight + allowance - h;

    const juce::Rectangle<int> clamped (juce::jmax (0, x), juce::jmax (0, y), w, h);

    if (clamped != b)
    {
        normalBounds = clamped;
        setBounds (normalBounds);
    }
}

void XBaseTitleBarPanel::XsetSizeAndPosition (int x, int y, int width, int height)
{
    XupdateMaximumPanelSize();

    if (x + width > maximumWidth)
    {
        if (width < maximumWidth)
        {
            x = maximumWidth - width;
        }
        else
        {
            width = juce::jmax (maximumWidth, C_minimumWidth);
            x = maximumWidth < C_minimumWidth ? maximumWidth - C_minimumWidth : 0;
        }
    }

    if (y + height > maximumHeight)
    {
        if (height < maximumHeight)
        {
            y = maximumHeight - height;
        }
        else
        {
            height = juce::jmax (maximumHeight, C_minimumHeight);
            y = maximumHeight < C_minimumHeight ? maximumHeight - C_minimumHeight : 0;
        }
    }

    // A window inside another keeps below that one's title bar, as a drag
    // keeps it: placed from its top, a new or restored window covered the
    // project bar and its "Load Design to Device(s)".
    if (parentPanel != nullptr)
    {
        const int top = XgetTopLimit (parentPanel->titleBarKind);
        y = juce::jmax (top, juce::jmin (y, top + maximumHeight - height));
    }

    normalBounds = { x, y, width, height };
    setBounds (maximised ? juce::Rectangle<int> (x, y, maximumWidth, maximumHeight) : normalBounds);

    if (editingAttributes != nullptr && operatingMode == XGUI_MODE_EDIT)
    {
        auto& a = *editingAttributes;
        bool changed = false;

        for (auto [field, value] : { std::pair<int*, int> { &a.editorWidth, normalBounds.getWidth() },
                                     std::pair<int*, int> { &a.editorHeight, normalBounds.getHeight() },
                                     std::pair<int*, int> { &a.editorX, normalBounds.getX() },
                                     std::pair<int*, int> { &a.editorY, normalBounds.getY() } })
        {
            if (*field != value)
            {
                *field = value;
                changed = true;
            }
        }

        if (changed)
            XsetContentModified();
    }
}

//==============================================================================
void XBaseTitleBarPanel::resized()
{
    XupdateMaximumPanelSize();

    const int w = getWidth(), h = getHeight();
    const int titleHeight = XgetTitleBarHeight (titleBarKind);

    if (! maximised && ! tiled)
        normalBounds = getBounds();

    scrollWindow->setBounds (contentLeftInset + 2, contentTopInset + titleHeight,
                             w - contentLeftInset - 4, h - contentTopInset - titleHeight - 2);

    if (titleBar != nullptr)
        titleBar->setBounds (2, 2, w - 4, titleHeight);

    if (border != nullptr)
        border->setBounds (0, 0, w, h);

    // A border resize keeps the new size without marking the document modified.
    if (editingAttributes != nullptr && operatingMode == XGUI_MODE_EDIT)
    {
        if (editingAttributes->editorWidth != normalBounds.getWidth())
            editingAttributes->editorWidth = normalBounds.getWidth();

        if (editingAttributes->editorHeight != normalBounds.getHeight())
            editingAttributes->editorHeight = normalBounds.getHeight();
    }
}

void XBaseTitleBarPanel::paint (juce::Graphics& g)
{
    if (dragging)
        g.fillAll (juce::Colours::pink.withAlpha ((juce::uint8) 0xB2));

    juce::Rectangle<int> frame;

    if (maximised)
        frame = { 0, 0, maximumWidth, maximumHeight };
    else if (tiled)
        frame = { 0, 0, tileWidth, tileHeight };
    else
        frame = { 0, 0, normalBounds.getWidth(), normalBounds.getHeight() };

    g.setColour (juce::Colours::darkgrey);
    g.drawRect (frame, 2);
}

//==============================================================================
void XBaseTitleBarPanel::XtitleDragStartHandler()
{
    if (! hasParent || maximised || tiled)
        return;

    // The content disappears while dragging; the pink fill shows the window.
    scrollWindow->setVisible (false);
    dragging = true;
    dragOrigin = normalBounds.getPosition();
    repaint();
}

void XBaseTitleBarPanel::XtitleDragEventHandler (int dx, int dy)
{
    if (! hasParent || maximised || tiled || ! dragging)
        return;

    const int top = XgetTopLimit (parentPanel->titleBarKind);
    const int w = normalBounds.getWidth(), h = normalBounds.getHeight();
    int x = dragOrigin.x + (dx / C_dragStep) * C_dragStep;
    int y = dragOrigin.y + (dy / C_dragStep) * C_dragStep;

    if (x < 0)
        x = 0;
    else if (x + w > maximumWidth + 2)
        x = maximumWidth + 2 - w;

    if (y < top)
        y = top;
    else if (y + h > top + maximumHeight)
        y = top + maximumHeight - h;

    normalBounds.setPosition (x, y);
    setBounds (normalBounds);

    if (editingAttributes != nullptr && operatingMode == XGUI_MODE_EDIT
        && (editingAttributes->editorX != x || editingAttributes->editorY != y))
    {
        editingAttributes->editorX = x;
        editingAttributes->editorY = y;
        XsetContentModified();
    }
}

void XBaseTitleBarPanel::XtitleDragEndHandler()
{
    if (! hasParent || maximised || tiled)
        return;

    scrollWindow->setVisible (true);
    dragging = false;
    dragOrigin = {};
    repaint();
}

void XBaseTitleBarPanel::XtitleSelectedHandler()
{
    XsetSelectState (true);
}

void XBaseTitleBarPanel::XtitleButtonActionHandler (int buttonId)
{
    switch (buttonId)
    {
        case TITLE_BUTTON_CLOSE:
            xcallPanelListeners ([this] (XPanelListener& l) { l.XpanelCloseHandler (this); });
            return;

        case TITLE_BUTTON_SAVE:
            xcallPanelListeners ([this] (XPanelListener& l) { l.XpanelSaveHandler (this); });
            return;

        case TITLE_BUTTON_MAXIMIZE:
            xmaximize();
            return;

        case TITLE_BUTTON_RESUME:
            xrestore();
            return;

        default:
            XLogger::Xlog (XLOG_ERROR, "XBaseTitleBarPanel::XtitleButtonActionHandler: Unexpected title bar button ID:"
                                       + juce::String (buttonId));
            return;
    }
}

void XBaseTitleBarPanel::XtitleZoomScaleChangedHandler (double scale)
{
    XsetContentZoomScale ((float) scale);
}

void XBaseTitleBarPanel::xshowZoomSlider (bool shown)
{
    if (titleBar == nullptr)
        return;

    if (shown)
        titleBar->XshowSlider();
    else
        titleBar->XhideSlider();
}

//==============================================================================
void XBaseTitleBarPanel::xmaximize()
{
    const int top = XgetTopLimit (parentPanel != nullptr ? parentPanel->titleBarKind : titleBarKind);
    maximised = true;

    if (titleBar != nullptr && hasParent)
    {
        titleBar->XhideButton (TITLE_BUTTON_MAXIMIZE);
        titleBar->XshowButton (TITLE_BUTTON_RESUME);
        titleBar->resized();
    }

    if (border != nullptr)
        border->setVisible (false);

    setBounds (2, top, maximumWidth, maximumHeight);
}

void XBaseTitleBarPanel::xrestore()
{
    maximised = false;

    if (titleBar != nullptr && hasParent)
    {
        titleBar->XshowButton (TITLE_BUTTON_MAXIMIZE);
        titleBar->XhideButton (TITLE_BUTTON_RESUME);
        titleBar->resized();
    }

    if (border != nullptr)
        border->setVisible (true);

    setBounds (normalBounds);
}

//==============================================================================
void XBaseTitleBarPanel::XtilePanel (int count, int position)
{
    if (maximised)
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseTitleBarPanel::XtilePanel: Cannot go to tile mode when in maximized state");
        return;
    }

    if (parentPanel == nullptr || titleBar == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseTitleBarPanel::XtilePanel: Cannot perform tile for top level");
        return;
    }

    if (count < 2 || count > 4 || position < 1 || position > count)
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseTitleBarPanel::XtilePanel: Invalid tile position");
        return;
    }

    tiled = true;
    tileCount = count;
    tilePosition = position;
    titleBar->XhideButton (TITLE_BUTTON_CLOSE);
    titleBar->XhideButton (TITLE_BUTTON_MAXIMIZE);
    titleBar->resized();

    if (border != nullptr)
        border->setVisible (false);

    XrepositionTilePanel();
}

void XBaseTitleBarPanel::XrepositionTilePanel()
{
    if (! tiled || parentPanel == nullptr)
        return;

    const int top = XgetTopLimit (parentPanel->titleBarKind);
    int w = 0, h = 0;

    switch (tileCount)
    {
        case 2: w = maximumWidth / 2; h = maximumHeight; break;
        case 3: w = maximumWidth / 3; h = maximumHeight; break;
        case 4: w = maximumWidth / 2; h = maximumHeight / 2; break;
        default: return;
    }

    if (tilePosition < 1 || tilePosition > tileCount)
        return;

    // Positions run left to right; four tiles fill two rows.
    const int column = tileCount == 4 ? (tilePosition - 1) % 2 : tilePosition - 1;
    const int row = tileCount == 4 ? (tilePosition - 1) / 2 : 0;

    tileWidth = w;
    tileHeight = h;
    setBounds (2 + column * w, top + row * h, w, h);
}

void XBaseTitleBarPanel::XresumeTilePanel()
{
    tiled = false;
    tileCount = 0;
    tilePosition = 0;

    if (titleBar != nullptr && hasParent)
    {
        titleBar->XshowButton (TITLE_BUTTON_CLOSE);
        titleBar->XshowButton (TITLE_BUTTON_MAXIMIZE);
        titleBar->resized();
    }

    if (border != nullptr)
        border->setVisible (true);

    setBounds (normalBounds);
}

//==============================================================================
void XBaseTitleBarPanel::XsetContentZoomScale (float scale)
{
    if (titleBar != nullptr)
        titleBar->XsetSliderScale (scale);

    xstoreZoomScale (scale);
}

void XBaseTitleBarPanel::xstoreZoomScale (float scale)
{
    if (editingAttributes == nullptr || operatingMode != XGUI_MODE_EDIT)
        return;

    // Differences of about 0.01 and less are slider noise, not a user's zoom.
    const auto difference = (float) ((editingAttributes->editorScale - scale) * 100.0);

    if (difference >= 1.0f || difference <= -1.0f)
    {
        editingAttributes->editorScale = scale;
        XsetContentModified();
    }
}

void XBaseTitleBarPanel::xzoomContent (juce::Component& shown, const XBaseContainer* container, float scale)
{
    const auto viewed = scrollWindow->getViewPosition();
    shown.setTransform (juce::AffineTransform::scale (scale));

    if (container != nullptr)
    {
        int width = (int) ((float) container->containerWidth * scale);
        int height = (int) ((float) container->containerHeight * scale);
        int shownWidth = container->containerWidth, shownHeight = container->containerHeight;

        // Operated, nothing is placed on the sheet: one smaller than its
        // window (a device's few modules, a zoom out) fills the window instead
        // of ending in a grey void beside the design. Edited, the sheet's edge
        // shows where blocks may go.
        if (operatingMode == XGUI_MODE_OPERATE && scale > 0.0f)
        {
            const int bar = scrollWindow->getScrollBarThickness();
            const bool wide = width > scrollWindow->getWidth(), tall = height > scrollWindow->getHeight();
            width = juce::jmax (width, scrollWindow->getWidth() - (tall ? bar : 0));
            height = juce::jmax (height, scrollWindow->getHeight() - (wide ? bar : 0));
            shownWidth = juce::jmax (shownWidth, (int) std::ceil ((float) width / scale));
            shownHeight = juce::jmax (shownHeight, (int) std::ceil ((float) height / scale));
        }

        shown.setBounds (0, 0, shownWidth, shownHeight);
        contentComponent->setBounds (0, 0, width, height);
    }
    else
    {
        contentComponent->setBounds (0, 0, 0, 0);
    }

    scrollWindow->setViewPosition (viewed);
}

void XBaseTitleBarPanel::XdisplayZoomChangeRequest (float delta)
{
    if (titleBar != nullptr)
        titleBar->XsetSliderScale (titleBar->XgetSliderScale() + delta);
}

//==============================================================================
void XBaseTitleBarPanel::XshowPanel()
{
    if (! hidden)
        return;

    setVisible (true);
    hidden = false;

    if (maximisedWhenHidden)
    {
        maximisedWhenHidden = false;
        xmaximize();
    }

    XsetSelectState (true);
}

void XBaseTitleBarPanel::XhidePanel()
{
    if (hidden)
        return;

    setVisible (false);
    hidden = true;

    // Hidden, the window gives up the room it filled; opened again it fills
    // it again, as it was left, rather than coming back at its normal size.
    maximisedWhenHidden = maximised;

    if (maximised)
        xrestore();
}

void XBaseTitleBarPanel::XsetSelectState (bool isSelected)
{
    selected = isSelected;

    if (selected)
        toFront (true);

    if (titleBar != nullptr)
        titleBar->XsetSelected (selected);
}

void XBaseTitleBarPanel::XsetPanelSelected (XBaseTitleBarPanel* selectedPanel)
{
    XsetSelectState (selectedPanel == this);
}

void XBaseTitleBarPanel::XsetPanelOperatingMode (KavrelGUIOperatingMode mode, long long deviceId,
                                                 XDeviceGenericParameterID* genericId)
{
    operatingMode = mode;
    associatedDeviceId = deviceId;
    genericParameterId = genericId;

    if (titleBar != nullptr)
        titleBar->XsetTitleBarColour (mode != XGUI_MODE_EDIT ? XGUIConstant::C_editorOnlineTitleBarColour
                                                             : XGUIConstant::C_editorTitleBarColour);
}

//==============================================================================
void XBaseTitleBarPanel::XdisplaySelectedRequest (XBaseContainer*)
{
    xcallPanelListeners ([this] (XPanelListener& l) { l.XpanelSelectedRequestHandler (this); });
}

void XBaseTitleBarPanel::XdisplayPresetModifiedRequest (unsigned short presetNumber)
{
    xcallPanelListeners ([presetNumber] (XPanelListener& l) { l.XpanelPresetModifiedRequestHandler (presetNumber); });
}
