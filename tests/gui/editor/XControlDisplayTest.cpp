/*
 * Checks the display that shows a control panel page for operation, and at the end the editor of
 * such a page. The fixture registers the classes, puts two makers of its own in the factory and
 * creates an empty 400 x 300 page; a test fills the page and calls makeDisplay, which builds the
 * twins. A click goes from a button twin to the display, which passes the request to its hosts,
 * and these write to one shared log. Backgrounds are checked by painting into a transparent image
 * and reading single pixels.
 */
#include "XCanvasTestSupport.h"

#include <gui/controls/XGUIControlComponent.h>
#include <gui/controls/XGUIDrawingPageButtonComponent.h>
#include <gui/editor/XControlDisplay.h>
#include <gui/editor/XControlPanelEditor.h>
#include <gui/editor/XEditorRegistration.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/drawing/XDrawingPageButtonComponent.h>
#include <model/panel/XControlPanelContainer.h>

namespace
{
    /** A page button view that notes, as it goes, whether its display still listened. */
    struct XControlDisplayTestButton : public XGUIDrawingPageButtonComponent
    {
        using XGUIDrawingPageButtonComponent::XGUIDrawingPageButtonComponent;
        // A derived destructor body runs before the base's members are destroyed, so the listener
        // list can still be read here. The bool pointed to must outlive the button; null means
        // nobody asked.
        ~XControlDisplayTestButton() override   { if (listenedAtEnd != nullptr) *listenedAtEnd = ! pageButtonListeners.isEmpty(); }
        bool* listenedAtEnd = nullptr;
    };

    XBaseObject* xControlDisplayTestMakeButton (const XObjectExtra& extra)
    {
        return new XControlDisplayTestButton (dynamic_cast<XComponent*> (extra.XgetObject()));
    }

    XBaseObject* xControlDisplayTestMakeDial (const XObjectExtra& extra)
    {
        return new XGUIControlComponent (dynamic_cast<XComponent*> (extra.XgetObject()));
    }

    /** A host that writes down the requests it receives, with its own tag. */
    struct XControlDisplayTestHost : public XControlPanelPageChangeListener
    {
        // The log is held by reference so that several hosts can write to one list, which keeps
        // the order of calls between them. The list must outlive the hosts.
        XControlDisplayTestHost (juce::StringArray& l, const juce::String& t) : log (l), tag (t) {}
        void XpageChangeRequestHandler (const juce::String& page) override  { log.add (tag + ":page " + page); }
        void XpageLogoutRequestHandler() override                           { log.add (tag + ":page logout"); }
        void XpanelLogoutRequestHandler() override                          { log.add (tag + ":panel logout"); }
        juce::StringArray& log;
        juce::String tag;
    };

    /** A 100 x 75 picture in four single-colour quarters, as PNG bytes. */
    juce::MemoryBlock xControlDisplayTestQuarters()
    {
        // Two columns of 50 and two rows of 38 fill the image exactly, so no pixel is left
        // transparent.
        juce::Image image (juce::Image::ARGB, 100, 76, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::red);    g.fillRect (0, 0, 50, 38);
        g.setColour (juce::Colours::lime);   g.fillRect (50, 0, 50, 38);
        g.setColour (juce::Colours::blue);   g.fillRect (0, 38, 50, 38);
        g.setColour (juce::Colours::yellow); g.fillRect (50, 38, 50, 38);

        // PNG is lossless, so the four colours can be compared exactly after decoding.
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    struct XControlDisplayTest : public ::testing::Test
    {
        XControlDisplayTest()
        {
            XModelRegistration::XregisterClasses();
            XGUITwinRegistration::XregisterClasses();
            XEditorRegistration::XregisterClasses();
            // Registered after the general classes so that these makers are the ones in force
            // under the two names. The removal test relies on it when it casts a twin to
            // XControlDisplayTestButton.
            XObjectFactory::XgetInstance().XregisterClass ("XGUIDrawingPageButtonComponent", &xControlDisplayTestMakeButton);
            XObjectFactory::XgetInstance().XregisterClass ("XGUIControlDialComponent", &xControlDisplayTestMakeDial);
            XGUIConstant::XinitializeConstant();

            // The page is itself made by the factory, so this has to follow the registrations.
            page.reset (dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (130003, nullptr, nullptr)));
            page->containerWidth = 400;
            page->containerHeight = 300;
        }

        ~XControlDisplayTest() override
        {
            // The display goes first because its twins refer to models held by the page. The
            // constants and the mouse filter are released after both, and the filter pointer is
            // set to null so that the next test does not meet a deleted object.
            display.reset();
            page.reset();
            XGUIConstant::XreleaseConstant();
            delete XMouseMoveEventFilter::C_Singleton;
            XMouseMoveEventFilter::C_Singleton = nullptr;
        }

        // The id picks the kind of button, and the target is the page name it asks for. The values
        // are set before XaddChild, so the button joins the page complete.
        XDrawingPageButtonComponent* addButton (KavrelObjectID id, const juce::String& target, int x)
        {
            auto* button = dynamic_cast<XDrawingPageButtonComponent*> (XBaseObject::XcreateObject (id, nullptr, nullptr));
            button->pageName = target;
            button->compX = x;
            button->compY = 10;
            button->compWidth = 80;
            button->compHeight = 40;
            page->XaddChild (button);
            return button;
        }

        // Whatever is on the page by now gets its twin here. The display takes the size of the
        // page, so one screen pixel is one page unit until a test resizes it.
        XControlDisplay& makeDisplay()
        {
            display.reset (dynamic_cast<XControlDisplay*> (XBaseObject::XcreateObject (XControlDisplay::C_objectID, nullptr,
                                                                                        static_cast<XBaseObject*> (page.get()))));
            EXPECT_NE (display, nullptr);
            display->setBounds (0, 0, page->containerWidth, page->containerHeight);
            display->XinstantiateContainerGUIComponent();
            return *display;
        }

        // Only for models whose twin is a page button: the cast result is dereferenced unchecked.
        // Other twins are looked up with XgetTwinOf and tested for null.
        XGUIDrawingPageButtonComponent& twinOf (XBaseObject* model) const
        {
            return *dynamic_cast<XGUIDrawingPageButtonComponent*> (display->XgetTwinOf (model->componentID));
        }

        // Calls the handlers directly, so no window or message loop is needed. Press and release
        // are both sent, at the same point inside the component, as a single click without a drag.
        static void click (juce::Component& on)
        {
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            const auto time = juce::Time::getCurrentTime();
            const juce::MouseEvent e (source, { 5.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f,
                                      0.0f, 0.0f, 0.0f, 0.0f, &on, &on, time, { 5.0f, 5.0f }, time, 1, false);
            on.mouseDown (e);
            on.mouseUp (e);
        }

        /** The display's own painting (no twins) into a picture of its size, under clip. */
        juce::Image paintDisplay (juce::Rectangle<int> clip) const
        {
            // The image starts cleared, so a pixel that was not painted reads as 0. The tests use
            // this to tell "nothing drawn" from a colour.
            juce::Image image (juce::Image::ARGB, display->getWidth(), display->getHeight(), true);
            juce::Graphics g (image);
            g.reduceClipRegion (clip);
            display->paint (g);
            return image;
        }

        // Members are destroyed in reverse order, so JUCE, declared first, is still running while
        // everything below is taken down.
        juce::ScopedJuceInitialiser_GUI gui;
        XScopedObjectFactory factory;
        std::unique_ptr<XControlPanelContainer> page;
        std::unique_ptr<XControlDisplay> display;
    };
}

TEST_F (XControlDisplayTest, WidgetsAreInOperateModeAndStayThere)
{
    auto* dial = XBaseObject::XcreateObject (112000, nullptr, nullptr);
    dynamic_cast<XSizableComponent*> (dial)->compWidth = 60;
    page->XaddChild (dial);
    auto& d = makeDisplay();
    auto* view = dynamic_cast<XGUIComponent*> (d.XgetTwinOf (dial->componentID));
    ASSERT_NE (view, nullptr);

    EXPECT_EQ (d.operatingMode, XGUI_MODE_OPERATE);
    EXPECT_EQ (view->operatingMode, XGUI_MODE_OPERATE);
    EXPECT_FALSE (view->editingEnabled);
    EXPECT_FALSE (d.subscribed);
    EXPECT_TRUE (d.zoomSliderShown);

    // A widget added while the page is shown joins in operate mode too.
    auto* later = XBaseObject::XcreateObject (112000, nullptr, nullptr);
    page->XaddChild (later);
    // The display is not called between adding the model and this lookup, so the twin must come
    // into being as part of XaddChild on the page.
    auto* laterView = dynamic_cast<XGUIComponent*> (d.XgetTwinOf (later->componentID));
    ASSERT_NE (laterView, nullptr);
    EXPECT_EQ (laterView->operatingMode, XGUI_MODE_OPERATE);
    EXPECT_FALSE (laterView->editingEnabled);

    // Going online or offline switches the hosting window, never the widgets.
    d.XsetGUIContainerMode (XGUI_MODE_EDIT);
    EXPECT_EQ (d.operatingMode, XGUI_MODE_OPERATE);
    EXPECT_EQ (view->operatingMode, XGUI_MODE_OPERATE);
}

TEST_F (XControlDisplayTest, PageButtonsReachTheHostsLastAddedFirst)
{
    auto* toNext = addButton (112016, "Mixer", 10);
    auto* pageOut = addButton (112022, {}, 110);
    auto* panelOut = addButton (112023, {}, 210);
    auto& d = makeDisplay();

    juce::StringArray log;
    XControlDisplayTestHost first (log, "first"), second (log, "second");
    d.XaddPageChangeListener (&first);
    d.XaddPageChangeListener (&second);
    // A repeated add must neither double the calls nor move the host. If it moved, first would be
    // the last added and would answer before second.
    d.XaddPageChangeListener (&first);

    click (twinOf (toNext));
    click (twinOf (pageOut));
    click (twinOf (panelOut));
    // Each click reaches both hosts before the next one. The three ids lead to three different
    // requests, and only the first carries a page name; the other two buttons have an empty
    // target.
    EXPECT_EQ (log.joinIntoString ("|"), "second:page Mixer|first:page Mixer|second:page logout|first:page logout"
                                         "|second:panel logout|first:panel logout");

    // The release asks wherever the pointer then is.
    log.clear();
    d.XremovePageChangeListener (&second);
    auto& button = twinOf (toNext);
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    // The release is at x 500, far outside the button's width of 80, and is flagged as dragged.
    // The press is sent at 5, 5, inside the button.
    const juce::MouseEvent off (source, { 500.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f,
                                0.0f, 0.0f, 0.0f, &button, &button, now, { 5.0f, 5.0f }, now, 1, true);
    button.mouseDown (off.withNewPosition (juce::Point<float> (5.0f, 5.0f)));
    button.mouseUp (off);
    EXPECT_EQ (log.joinIntoString ("|"), "first:page Mixer");
}

TEST_F (XControlDisplayTest, AButtonListedAlreadyRegistersTheDisplayOnceAndRemovalUnregisters)
{
    auto* model = addButton (112016, "Home", 10);
    auto& d = makeDisplay();
    EXPECT_EQ (twinOf (model).pageButtonListeners.size(), 1);

    // This model is not on the page, so the display makes no twin for it and the test can prepare
    // one by hand.
    std::unique_ptr<XBaseObject> other (XBaseObject::XcreateObject (112016, nullptr, nullptr));
    auto* listed = new XGUIDrawingPageButtonComponent (dynamic_cast<XComponent*> (other.get()));
    // The display is already listed when the button joins it, so the registration done by
    // XaddChild must leave the list at one entry.
    listed->XaddPageButtonListener (&d);
    d.XaddChild (listed);
    EXPECT_EQ (listed->pageButtonListeners.size(), 1);
    EXPECT_EQ (listed->pageButtonListeners.getFirst(), &d);

    // Starts as true so that a destructor that never ran also fails the test. False proves both
    // that the twin was destroyed and that the display had left its list by then.
    bool listened = true;
    // Read before the removal, so the model need not be touched afterwards.
    const auto id = model->componentID;
    dynamic_cast<XControlDisplayTestButton&> (twinOf (model)).listenedAtEnd = &listened;
    page->XremoveChild (model);
    EXPECT_FALSE (listened);
    EXPECT_EQ (d.XgetTwinOf (id), nullptr);
}

TEST_F (XControlDisplayTest, BackgroundColourNames)
{
    struct Case { const char* name; bool used; juce::uint32 colour; juce::uint32 painted; };
    // The match on "transparentBlack" is exact: with a capital T the same word counts as a colour.
    // An unknown name counts as one too, with the value 0, so it paints nothing.
    const Case cases[] = {
        { "",                 false, 0,           0 },
        { "transparentBlack", false, 0,           0 },
        { "TransparentBlack", true,  0x00000000u, 0 },             // counts as a colour, paints nothing visible
        { "transparentwhite", true,  0x00000000u, 0 },
        { "TRANSPARENT",      true,  0x00000000u, 0 },
        { "red",              true,  0xffff0000u, 0xffff0000u },
        { "Blue",             true,  0xff0000ffu, 0xff0000ffu },
        { "no such colour",   true,  0x00000000u, 0 },
    };

    auto& d = makeDisplay();

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String colour (c.name), image;
        // Set to the opposite of what is expected, so the handler has to write the flag itself.
        // For "red" it starts as false and must become true.
        d.useBackgroundColour = ! c.used;
        d.XcontainerBackgroundChangedHandler (colour, image);
        EXPECT_EQ (d.useBackgroundColour, c.used);
        EXPECT_FALSE (d.opaqueBackground);

        if (c.used)
            EXPECT_EQ (d.backgroundColour.getARGB(), c.colour);

        // The middle of the 400 x 300 page. Transparent colours leave the cleared image at 0.
        EXPECT_EQ (paintDisplay (d.getLocalBounds()).getPixelAt (200, 150).getARGB(), c.painted);
    }
}

TEST_F (XControlDisplayTest, BackgroundPictureIsRescaledAndCopiedUnderTheClip)
{
    page->backgroundColour = "red";
    page->backgroundImageName = "quarters.png";
    // The page carries the picture's bytes along with its name; the test writes no file.
    page->backgroundImageData = xControlDisplayTestQuarters();
    auto& d = makeDisplay();

    ASSERT_TRUE (d.backgroundImage.isValid());
    // The sizes are those of the page, not of the small source picture, which shows that the
    // stored image was rescaled.
    EXPECT_EQ (d.backgroundImageWidth, 400);
    EXPECT_EQ (d.backgroundImageHeight, 300);
    EXPECT_FALSE (d.useBackgroundColour);       // a picture wins over the colour
    EXPECT_NE (d.getCachedComponentImage(), nullptr);

    // At 400 x 300 each quarter is 200 x 150. The four points are the quarters' centres, well away
    // from the borders, where scaling may blend two colours.
    const auto full = paintDisplay (d.getLocalBounds());
    EXPECT_EQ (full.getPixelAt (100, 75).getARGB(), 0xffff0000u);
    EXPECT_EQ (full.getPixelAt (300, 75).getARGB(), 0xff00ff00u);
    EXPECT_EQ (full.getPixelAt (100, 225).getARGB(), 0xff0000ffu);
    EXPECT_EQ (full.getPixelAt (300, 225).getARGB(), 0xffffff00u);

    // Shown at half size, a screen point maps to twice its page coordinates,
    // and only what lies under the clip is drawn.
    d.setSize (200, 150);
    // The clip is the lower right quarter of the halved display. Point 150, 110 maps to 300, 220
    // and 110, 80 to 220, 160, both in yellow. The two points at y 40 lie above the clip and must
    // stay at 0.
    const auto half = paintDisplay ({ 100, 75, 100, 75 });
    EXPECT_EQ (half.getPixelAt (150, 110).getARGB(), 0xffffff00u);
    EXPECT_EQ (half.getPixelAt (110, 80).getARGB(), 0xffffff00u);
    EXPECT_EQ (half.getPixelAt (50, 40).getARGB(), 0u);
    EXPECT_EQ (half.getPixelAt (150, 40).getARGB(), 0u);

    // A clip at the origin: 40, 20 maps to 80, 40, which is in the red quarter.
    const auto corner = paintDisplay ({ 0, 0, 50, 30 });
    EXPECT_EQ (corner.getPixelAt (40, 20).getARGB(), 0xffff0000u);

    // Taking the picture away leaves the colour.
    page->backgroundImageName.clear();
    juce::String colour ("red"), none;
    d.XcontainerBackgroundChangedHandler (colour, none);
    EXPECT_FALSE (d.backgroundImage.isValid());
    EXPECT_EQ (d.backgroundImageWidth, 0);
    EXPECT_TRUE (d.useBackgroundColour);
}

TEST_F (XControlDisplayTest, AnUnreadablePictureNameKeepsThePageWithoutPicture)
{
    page->backgroundImageName = "../outside.png";
    // Building the display must still succeed with such a name; image and width then agree that
    // there is no picture.
    auto& d = makeDisplay();
    EXPECT_FALSE (d.backgroundImage.isValid());
    EXPECT_EQ (d.backgroundImageWidth, 0);
}

// The page's editor keeps no picture it could not read, and tells the
// designer why: in the log and along the page's foot while it is edited.
TEST_F (XControlDisplayTest, ThePageEditorLogsAndShowsWhyItsPictureWasRefused)
{
    page->backgroundImageName = "../outside.png";
    // Must exist before the editor is made, since the refusal is logged while the editor is being
    // set up.
    XLogCapture log;
    std::unique_ptr<XControlPanelEditor> editor (dynamic_cast<XControlPanelEditor*> (
        XBaseObject::XcreateObject (220003, nullptr, static_cast<XBaseObject*> (page.get()))));
    ASSERT_NE (editor, nullptr);
    editor->setBounds (0, 0, page->containerWidth, page->containerHeight);
    editor->XinstantiateContainerGUIComponent();

    // The same text is expected twice: after the method's name in the log, and alone in the field
    // that the editor keeps.
    const juce::String reason ("Image File Lies Outside the Project and Data Folders:../outside.png");
    EXPECT_TRUE (log.contains ("XControlPanelEditor::XcontainerBackgroundChangedHandler: " + reason)) << log.text();
    EXPECT_EQ (editor->backgroundRefusal, reason);
    EXPECT_FALSE (editor->backgroundImage.isValid());

    // Ink along the foot in edit mode only.
    const auto inkAlongTheFoot = [&] (KavrelGUIOperatingMode mode)
    {
        editor->XsetGUIContainerMode (mode);
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        {
            // The inner scope ends the Graphics object before the pixels are read, so all drawing
            // has reached the image.
            juce::Graphics g (image);
            editor->paint (g);
        }

        int inked = 0;

        for (int y = editor->getHeight() - 40; y < editor->getHeight(); ++y)
            for (int x = 0; x < editor->getWidth(); ++x)
                inked += image.getPixelAt (x, y).getRed() > 100 && image.getPixelAt (x, y).getGreen() < 60 ? 1 : 0;

        return inked;
    };

    // The strip has 400 x 40 = 16000 pixels. More than 50 is enough to show that text is there
    // without depending on the font, while operate mode must leave none at all.
    EXPECT_GT (inkAlongTheFoot (XGUI_MODE_EDIT), 50);
    EXPECT_EQ (inkAlongTheFoot (XGUI_MODE_OPERATE), 0);

    // A name that reads clears it.
    page->backgroundImageName = {};
    juce::String colour, none;
    editor->XcontainerBackgroundChangedHandler (colour, none);
    EXPECT_TRUE (editor->backgroundRefusal.isEmpty());
}
