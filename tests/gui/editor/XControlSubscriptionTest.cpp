// Live and offline binding of the widgets of a panel page, on both canvases
// that show them: the control-panel editor and the operate-mode display.
// Everything the widgets do reaches the device through the proxy seam, so the
// seam and its proxies here write one log: binding, unbinding, subscribing
// and unsubscribing, in the order the device would see them.

#include "XCanvasTestSupport.h"

#include <base/parameters/XDSPKavrelParameterID.h>
#include <gui/controls/XGUIControlComponent.h>
#include <gui/editor/XControlDisplay.h>
#include <gui/editor/XControlPanelEditor.h>
#include <gui/editor/XEditorRegistration.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/controls/XControlComponentListener.h>
#include <model/controls/XDSPProxySeam.h>
#include <model/panel/XControlPanelContainer.h>

#include <functional>
#include <map>

namespace
{
    /** A proxy of one widget's parameter: it writes down when the device is
        asked for, or spared, the parameter's pushed updates. */
    struct XControlSubscriptionTestProxy : public XDSPProxyHandle
    {
        XControlSubscriptionTestProxy (juce::StringArray& l, const juce::String& n, const XDSPKavrelParameterID& binding)
            : log (l), name (n)
        {
            parameter.XcopyFromIDObject (const_cast<XDSPKavrelParameterID*> (&binding));
        }

        bool XisProxyOnline() const override           { return true; }
        bool XisValueReceived() const override         { return true; }
        juce::var XcopyProxyValue() override           { return 0; }
        bool XupdateNetwork (juce::var&, bool, int) override   { return true; }
        void XreadProxyDSPValueFromNetwork() override  {}
        XDSPParameterID* XgetParameterID() override    { return &parameter; }
        bool XisKavrelProxy() const override           { return true; }

        void XnotifySubscriptionStateChanged (juce::uint64 device, const juce::String&, bool on) override
        {
            log.add ((on ? "subscribe " : "unsubscribe ") + name + "@" + juce::String::toHexString ((juce::int64) device));
        }

        juce::StringArray& log;
        const juce::String name;
        XDSPKavrelParameterID parameter;
    };

    /** The proxy manager as the widgets see it: one proxy per widget and
        device, and a log line each time a widget binds to one. */
    struct XControlSubscriptionTestSeam : public XDSPProxySeam
    {
        explicit XControlSubscriptionTestSeam (juce::StringArray& l) : log (l)   { XDSPProxySeam::XsetSeam (this); }
        ~XControlSubscriptionTestSeam() override                                { XDSPProxySeam::XsetSeam (nullptr); }

        XDSPProxyHandle* XgetDSPProxyObject (juce::int64 device, XDSPParameterID* id) override
        {
            auto* binding = dynamic_cast<XDSPKavrelParameterID*> (id);

            if (binding == nullptr)
                return nullptr;

            // The parameter number names the widget.
            const auto name = "W" + juce::String ((int) binding->XgetDSPParamID());
            log.add ("bind " + name + "@" + juce::String::toHexString (device));
            auto& proxy = proxies[{ device, name }];

            if (proxy == nullptr)
                proxy = std::make_unique<XControlSubscriptionTestProxy> (log, name, *binding);

            return proxy.get();
        }

        void XsendDSPSubscriptionMessage (XDeviceID*, const juce::StringArray&) override    {}
        void XsendDSPUnsubscriptionMessage (XDeviceID*, const juce::StringArray&) override  {}

        juce::StringArray& log;
        std::map<std::pair<juce::int64, juce::String>, std::unique_ptr<XControlSubscriptionTestProxy>> proxies;
    };

    /** A widget model that writes down when it lets its proxies go. */
    struct XControlSubscriptionTestControl : public XControlBaseComponent
    {
        void xdetachAllDSPProxy() override
        {
            if (log != nullptr && ! proxies.isEmpty())
                log->add ("unbind W" + juce::String (number));

            XControlBaseComponent::xdetachAllDSPProxy();
        }

        juce::StringArray* log = nullptr;
        int number = 0;
    };

    /** The least widget view: the view base registers it with its model, as
        the real widget views are; it writes down the online state its model
        tells it. */
    struct XControlSubscriptionTestView : public XGUIControlComponent
    {
        explicit XControlSubscriptionTestView (XComponent* model) : XGUIControlComponent (model) {}

        void XcontrolComponentOnlineStatusChangedHandler (XBaseObject* widget, bool enabled) override
        {
            XGUIControlComponent::XcontrolComponentOnlineStatusChangedHandler (widget, enabled);

            if (auto* control = dynamic_cast<XControlSubscriptionTestControl*> (model); control != nullptr && control->log != nullptr)
                control->log->add ("view W" + juce::String (control->number) + (enabled ? " enabled" : " disabled"));
        }

    };

    XBaseObject* xControlSubscriptionTestMakeView (const XObjectExtra& extra)
    {
        return new XControlSubscriptionTestView (dynamic_cast<XComponent*> (extra.XgetObject()));
    }

    /** The kind of view a dial is shown by. */
    constexpr KavrelObjectID xControlSubscriptionTestDialView = 501301;

    /** One canvas of a page, seen through the operations the hosts call. */
    struct XControlSubscriptionTestCanvas
    {
        const char* name;
        KavrelObjectID objectID;
        std::function<void (XSelectableDisplay&, bool, bool)> check;
        std::function<void (XSelectableDisplay&, long long)> associate;
        std::function<void (XSelectableDisplay&, bool)> operate;     ///< the editor's editing switch; the display stays in operate mode
        bool boundByMode;       ///< operate mode already bound the widgets to the project's devices
    };

    const XControlSubscriptionTestCanvas xControlSubscriptionTestCanvases[] = {
        { "editor", 220003,
          [] (XSelectableDisplay& c, bool v, bool o) { dynamic_cast<XControlPanelEditor&> (c).XcheckEditorPelmorSubscriptionState (v, o); },
          [] (XSelectableDisplay& c, long long d) { dynamic_cast<XControlPanelEditor&> (c).XsetDisplayAssociatedDevice (d, nullptr); },
          [] (XSelectableDisplay& c, bool on) { dynamic_cast<XControlPanelEditor&> (c).XsetEditingState (! on); }, true },
        { "display", XControlDisplay::C_objectID,
          [] (XSelectableDisplay& c, bool v, bool o) { dynamic_cast<XControlDisplay&> (c).XcheckControlDisplayPelmorSubscriptionState (v, o); },
          [] (XSelectableDisplay& c, long long d) { dynamic_cast<XControlDisplay&> (c).XsetDisplayAssociatedDevice (d, nullptr); },
          [] (XSelectableDisplay&, bool) {}, false },
    };

    struct XControlSubscriptionTest : public ::testing::Test
    {
        XControlSubscriptionTest()
        {
            XModelRegistration::XregisterClasses();
            XGUITwinRegistration::XregisterClasses();
            XEditorRegistration::XregisterClasses();
            XObjectFactory::XgetInstance().XregisterClass ("XGUIControlDialComponent", &xControlSubscriptionTestMakeView);
            XGUIConstant::XinitializeConstant();

            page.reset (dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (130003, nullptr, nullptr)));
            page->containerWidth = 400;
            page->containerHeight = 300;
        }

        ~XControlSubscriptionTest() override
        {
            canvas.reset();
            page.reset();
            XGUIConstant::XreleaseConstant();
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            delete XMouseMoveEventFilter::C_Singleton;
            XMouseMoveEventFilter::C_Singleton = nullptr;
        }

        /** A dial at x bound to meter parameter number of module 7 of project
            device 2 (physical device 0x10): a parameter the device pushes. */
        XControlSubscriptionTestControl& addWidget (int number, int x, bool onlineDisable = false)
        {
            auto* control = new XControlSubscriptionTestControl();
            control->XobjectInitialize();
            control->guiObjectID = xControlSubscriptionTestDialView;
            control->compX = x;
            control->compY = 10;
            control->compWidth = control->compHeight = 40;
            control->onlineDisabled = onlineDisable;
            control->log = &log;
            control->number = number;

            auto* binding = new XDSPKavrelParameterID();
            binding->XsetModuleDefinitionName (juce::String ("CTLW_TEST"));
            binding->XsetModulePermID (7);
            binding->XsetDeviceProjectPermID (2);
            binding->XsetDevicePhysicalID (0x10);
            binding->XsetDSPModType (1);
            binding->XsetDSPParamID ((unsigned char) number);
            binding->dspType = 1;
            binding->XregenerateProxyKey();
            EXPECT_TRUE (control->XaddDSPParameter (binding));
            EXPECT_TRUE (control->periodicBroadcast);

            page->XaddChild (control);
            return *control;
        }

        XSelectableDisplay& makeCanvas (const XControlSubscriptionTestCanvas& kind)
        {
            canvas.reset (dynamic_cast<XSelectableDisplay*> (XBaseObject::XcreateObject (kind.objectID, nullptr,
                                                                                          static_cast<XBaseObject*> (page.get()))));
            EXPECT_NE (canvas, nullptr);
            canvas->setBounds (0, 0, page->containerWidth, page->containerHeight);
            canvas->XinstantiateContainerGUIComponent();
            return *canvas;
        }

        /** The log since the last call, one entry after the other. */
        juce::String take()
        {
            const auto taken = log.joinIntoString (" | ");
            log.clear();
            return taken;
        }

        juce::ScopedJuceInitialiser_GUI gui;
        XScopedObjectFactory factory;
        juce::StringArray log;
        XControlSubscriptionTestSeam seam { log };
        std::unique_ptr<XControlPanelContainer> page;
        std::unique_ptr<XSelectableDisplay> canvas;
    };

    juce::String xControlSubscriptionTestLines (std::initializer_list<const char*> lines)
    {
        juce::StringArray result;

        for (auto* line : lines)
            result.add (line);

        return result.joinIntoString (" | ");
    }
}

//==============================================================================
TEST_F (XControlSubscriptionTest, GoingOnlineBindsBeforeSubscribingAndOfflineUnsubscribesBeforeUnbinding)
{
    for (const auto& kind : xControlSubscriptionTestCanvases)
    {
        SCOPED_TRACE (kind.name);
        canvas.reset();
        page->XclearContainer();
        addWidget (1, 10);
        addWidget (2, 60);
        addWidget (3, 110);
        auto& c = makeCanvas (kind);
        take();

        // Online: operate mode, the device (each widget leaves what it had and
        // binds to it, its view told by the remap and again by the view's own
        // switch to the live path), then the pushed updates, widget by widget
        // in child order.
        kind.operate (c, true);
        take();
        kind.associate (c, 0x77);
        EXPECT_EQ (take(), juce::String (kind.boundByMode ? "unbind W1 | " : "") + "bind W1@77 | view W1 enabled | view W1 enabled | "
                               + (kind.boundByMode ? "unbind W2 | " : "") + "bind W2@77 | view W2 enabled | view W2 enabled | "
                               + (kind.boundByMode ? "unbind W3 | " : "") + "bind W3@77 | view W3 enabled | view W3 enabled");
        kind.check (c, true, true);
        EXPECT_EQ (take(), xControlSubscriptionTestLines ({ "subscribe W1@77", "subscribe W2@77", "subscribe W3@77" }));

        // Asked again, nothing is sent again.
        kind.check (c, true, true);
        EXPECT_TRUE (take().isEmpty());

        // Hidden and shown: the subscriptions go and come back; nothing is rebound.
        kind.check (c, false, true);
        EXPECT_EQ (take(), xControlSubscriptionTestLines ({ "unsubscribe W1@77", "unsubscribe W2@77", "unsubscribe W3@77" }));
        kind.check (c, false, true);
        EXPECT_TRUE (take().isEmpty());
        kind.check (c, true, true);
        EXPECT_EQ (take(), xControlSubscriptionTestLines ({ "subscribe W1@77", "subscribe W2@77", "subscribe W3@77" }));

        // Offline: the subscriptions leave through the live proxies first, then the widgets let them go.
        kind.check (c, true, false);
        EXPECT_EQ (take(), xControlSubscriptionTestLines ({ "unsubscribe W1@77", "unsubscribe W2@77", "unsubscribe W3@77" }));
        kind.associate (c, 0);
        EXPECT_EQ (take(), xControlSubscriptionTestLines ({ "unbind W1", "view W1 enabled", "unbind W2", "view W2 enabled",
                                                            "unbind W3", "view W3 enabled" }));

        for (auto* child : page->children)
            EXPECT_TRUE (dynamic_cast<XControlBaseComponent*> (child)->proxies.isEmpty());
    }
}

TEST_F (XControlSubscriptionTest, EditModeWidgetsAreNeverSubscribed)
{
    addWidget (1, 10);
    addWidget (2, 60);
    auto& editor = dynamic_cast<XControlPanelEditor&> (makeCanvas (xControlSubscriptionTestCanvases[0]));
    take();

    // A new editor edits: a visible online page subscribes none of its widgets.
    editor.XcheckEditorPelmorSubscriptionState (true, true);
    EXPECT_TRUE (take().isEmpty());
    editor.XcheckEditorPelmorSubscriptionState (true, false);
    EXPECT_TRUE (take().isEmpty());

    // In operate mode only the widgets that are in operate mode take part.
    editor.XsetEditingState (false);
    take();
    dynamic_cast<XGUIComponent*> (editor.XgetTwinOf (page->children[0]->componentID))->XsetGUIOperatingMode (XGUI_MODE_EDIT, false);
    editor.XcheckEditorPelmorSubscriptionState (true, true);
    EXPECT_EQ (take(), xControlSubscriptionTestLines ({ "subscribe W2@10" }));
    editor.XcheckEditorPelmorSubscriptionState (true, false);
    EXPECT_EQ (take(), xControlSubscriptionTestLines ({ "unsubscribe W2@10" }));
}

TEST_F (XControlSubscriptionTest, TheEditorsModeSwitchRebindsAndTellsTheViewsLastRegisteredFirst)
{
    addWidget (1, 10);
    addWidget (2, 60, true);
    auto& editor = dynamic_cast<XControlPanelEditor&> (makeCanvas (xControlSubscriptionTestCanvases[0]));
    take();

    // Operate: each widget leaves and takes its proxies again, then its view
    // learns its state; a widget marked ONLINE_DISABLE is disabled although
    // its proxy is online.
    editor.XsetEditingState (false);
    EXPECT_EQ (take(), xControlSubscriptionTestLines ({ "bind W1@10", "view W1 enabled", "view W1 enabled",
                                                        "bind W2@10", "view W2 disabled", "view W2 disabled" }));

    // Subscribed, then back to edit mode as a host does it: unsubscribe first.
    editor.XcheckEditorPelmorSubscriptionState (true, true);
    take();
    editor.XcheckEditorPelmorSubscriptionState (true, false);
    editor.XsetEditingState (true);
    EXPECT_EQ (take(), xControlSubscriptionTestLines ({ "unsubscribe W1@10", "unsubscribe W2@10", "unbind W1", "unbind W2" }));

    for (auto* child : page->children)
        EXPECT_TRUE (dynamic_cast<XControlBaseComponent*> (child)->proxies.isEmpty());
}
