/*
 * Shows one control panel page for operation: it paints the page's picture or colour, keeps the
 * widgets in operate mode and passes button presses on. A background change decodes the picture
 * and rescales it once to the page size; paint then copies just the clipped part before the base
 * paints over it. XaddChild switches each widget to operate mode and joins its page button, so a
 * press travels from the button through this display to the registered page listeners. Scrolling
 * moves the on-screen twins of crosspoint labels and leaves the model's positions alone.
 */
#include "XControlDisplay.h"

#include <base/core/XListenerList.h>
#include <base/core/XLogger.h>
#include <gui/controls/XGUIControlComponent.h>
#include <gui/controls/XGUIDrawingPageButtonComponent.h>
#include <gui/drawing/XGUIDrawingPicture.h>
#include <model/component/XExpandableComponent.h>
#include <model/component/XSizableComponent.h>
#include <model/panel/XControlPanelContainer.h>

XControlDisplay::XControlDisplay (XBaseContainer* container)
    : XSelectableDisplay (container)
{
    // Nothing is dropped onto an operated page; widgets are only dragged away.
    supportDragAndDrop = false;

    xtakePageBackground();

    // Set directly, since XsetGUIContainerMode is overridden to do nothing here.
    operatingMode = XGUI_MODE_OPERATE;
}

XControlDisplay::~XControlDisplay()
{
    pageChangeListeners.clear();
    backgroundImage = {};
}

//==============================================================================
void XControlDisplay::XaddChild (XBaseObject* twin)
{
    XSelectableDisplay::XaddChild (twin);

    if (auto* view = dynamic_cast<XGUIComponent*> (twin))
        view->XsetGUIOperatingMode (XGUI_MODE_OPERATE, false);

    if (auto* button = dynamic_cast<XGUIDrawingPageButtonComponent*> (twin))
        button->XaddPageButtonListener (this);
}

void XControlDisplay::XremoveChild (XBaseObject* twin)
{
    // The listener leaves while the twin is still there; after the base has let go of it, it may
    // not be.
    if (auto* button = dynamic_cast<XGUIDrawingPageButtonComponent*> (twin))
        button->XremovePageButtonListener (this);

    XSelectableDisplay::XremoveChild (twin);
}

//==============================================================================
void XControlDisplay::xloadBackgroundImage()
{
    auto* page = dynamic_cast<XControlPanelContainer*> (modelContainer);

    if (page == nullptr || page->backgroundImageName.isEmpty())
    {
        // Without a panel page or a picture name the old picture goes, and the handler falls back
        // to the colour.
        backgroundImage = {};
        backgroundImageWidth = backgroundImageHeight = 0;
        return;
    }

    // Bytes the page already holds are reused; they are read again only when there are none or a
    // reload is pending.
    if (page->backgroundImageData.isEmpty() || page->backgroundReloadPending)
    {
        juce::String message;

        if (! page->XloadBackgroundImageDataFromImageName (message))
        {
            // Returning before the reset below keeps the picture shown so far, together with its
            // size.
            XLogger::Xlog (XLOG_ERROR, "XControlDisplay::XcontainerBackgroundChangedHandler: " + message);
            return;
        }
    }

    // Cleared before decoding, so a picture that fails to decode cannot leave the old one on the
    // page.
    backgroundImage = {};
    backgroundImageWidth = backgroundImageHeight = 0;

    // Not juce::ImageCache: the bytes are a project's, and its decoders do
    // not survive damaged (or any GIF) files.
    const auto decoded = XGUIDrawingPicture::Xdecode (page->backgroundImageData.getData(),
                                                      page->backgroundImageData.getSize());

    // An undecodable picture or an empty page leaves the page without one.
    if (! decoded.isValid() || containerWidth <= 0 || containerHeight <= 0)
        return;

    // A 1600 x 1200 picture on an 800 x 600 page becomes 800 x 600, so its pixels match page
    // coordinates and an unzoomed paint needs no scaling.
    backgroundImage = decoded.rescaled (containerWidth, containerHeight);
    backgroundImageWidth = backgroundImage.getWidth();
    backgroundImageHeight = backgroundImage.getHeight();

    if (getCachedComponentImage() == nullptr)
        setBufferedToImage (true);
}

void XControlDisplay::XcontainerBackgroundChangedHandler (juce::String& colourName, juce::String&)
{
    // Comes first, because the choice below depends on whether a valid picture came out of it.
    xloadBackgroundImage();

    // Only the exact name clears the colour; the same name in other letters is
    // a (transparent) colour of its own.
    if (colourName.isEmpty() || colourName == "transparentBlack" || backgroundImage.isValid())
    {
        useBackgroundColour = false;
    }
    else
    {
        useBackgroundColour = true;
        const bool transparent = colourName.equalsIgnoreCase ("transparentBlack") || colourName.equalsIgnoreCase ("transparentWhite")
                                 || colourName.equalsIgnoreCase ("transparent");
        backgroundColour = transparent ? juce::Colours::transparentBlack
                                       : juce::Colours::findColourForName (colourName, juce::Colours::transparentBlack);
    }

    repaint();
}

void XControlDisplay::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
    {
        const auto clip = g.getClipBounds();
        const int screenWidth = getWidth(), screenHeight = getHeight();

        // At page size the clip serves as source and target alike. A display without width or
        // height takes this path too, which keeps the divisions below from dividing by zero.
        if ((screenWidth == containerWidth && screenHeight == containerHeight) || screenWidth <= 0 || screenHeight <= 0)
        {
            g.drawImage (backgroundImage, clip.getX(), clip.getY(), clip.getWidth(), clip.getHeight(),
                         clip.getX(), clip.getY(), clip.getWidth(), clip.getHeight());
        }
        else
        {
            // Picture pixels per shown pixel: an 800 wide page shown 400 wide gives 2, so a clip
            // at x 100, 50 wide, is read from x 200, 100 wide.
            const double sx = (double) containerWidth / screenWidth;
            const double sy = (double) containerHeight / screenHeight;
            g.drawImage (backgroundImage, clip.getX(), clip.getY(), clip.getWidth(), clip.getHeight(),
                         (int) (clip.getX() * sx), (int) (clip.getY() * sy),
                         (int) (clip.getWidth() * sx), (int) (clip.getHeight() * sy));
        }
    }

    XSelectableDisplay::paint (g);
}

//==============================================================================
void XControlDisplay::XaddPageChangeListener (XControlPanelPageChangeListener* listener)
{
    if (listener != nullptr)
        pageChangeListeners.addIfNotAlreadyThere (listener);
}

void XControlDisplay::XremovePageChangeListener (XControlPanelPageChangeListener* listener)
{
    pageChangeListeners.removeFirstMatchingValue (listener);
}

void XControlDisplay::XpageButtonPressedHandler (const juce::String& pageName)
{
    XcallListenersLastFirst (pageChangeListeners, [&pageName] (XControlPanelPageChangeListener& l) { l.XpageChangeRequestHandler (pageName); });
}

void XControlDisplay::XpageLogoutPressedHandler()
{
    XcallListenersLastFirst (pageChangeListeners, [] (XControlPanelPageChangeListener& l) { l.XpageLogoutRequestHandler(); });
}

void XControlDisplay::XpanelLogoutPressedHandler()
{
    XcallListenersLastFirst (pageChangeListeners, [] (XControlPanelPageChangeListener& l) { l.XpanelLogoutRequestHandler(); });
}

//==============================================================================
void XControlDisplay::XsetDisplayAssociatedDevice (long long deviceId, XDeviceGenericParameterID* genericId)
{
    if (children.isEmpty())
        return;

    XGUIControlComponent::XconnectAllWidgets (children, deviceId, genericId);
}

void XControlDisplay::XcheckControlDisplayPelmorSubscriptionState (bool visible, bool online)
{
    XGUIControlComponent::XcheckWidgetSubscriptions (children, subscribed, visible, online);
}

//==============================================================================
void XControlDisplay::XkeepChannelLabelsInView (juce::Point<int> visibleTopLeft)
{
    if (modelContainer == nullptr)
        return;

    bool grid = false;

    // A component that is per input and per output at once makes the page a crosspoint grid; one
    // is enough.
    for (auto* child : modelContainer->children)
        if (auto* expanded = dynamic_cast<XExpandableComponent*> (child); expanded != nullptr && expanded->perChInput && expanded->perChOutput)
            grid = true;

    if (! grid)
        return;

    constexpr int margin = 2;

    for (auto* child : modelContainer->children)
    {
        auto* expanded = dynamic_cast<XExpandableComponent*> (child);
        auto* placed = dynamic_cast<XSizableComponent*> (child);
        auto* view = dynamic_cast<juce::Component*> (XgetTwinOf (child->componentID));

        if (expanded == nullptr || placed == nullptr || view == nullptr)
            continue;

        const bool columnLabel = expanded->dynInputLabel && expanded->perChInput;
        const bool rowLabel = expanded->dynOutputLabel && expanded->perChOutput;

        if (! columnLabel && ! rowLabel)
            continue;

        // Each label is held on its own axis: a row label at x 10 goes to 302 when the view starts
        // at x 300, and back to 10 when the view returns to 0. The model's place is the lower
        // bound and is not written, so scrolling does not change the page.
        const juce::Point<int> place (rowLabel ? juce::jmax (placed->compX, visibleTopLeft.x + margin) : placed->compX,
                                      columnLabel ? juce::jmax (placed->compY, visibleTopLeft.y + margin) : placed->compY);

        if (view->getPosition() != place)
        {
            // Raised only when moved, so that it lies over the cells it now covers; false leaves
            // the keyboard focus alone.
            view->setTopLeftPosition (place);
            view->toFront (false);
        }
    }
}
