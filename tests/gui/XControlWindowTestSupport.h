#pragma once

#include <KavrelTestSupport.h>
#include <XScopedObjectFactory.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <gui/controls/XGUIControlComponent.h>
#include <gui/editor/XControlDisplay.h>
#include <gui/editor/XEditorRegistration.h>
#include <gui/panels/XControlPanel.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <gui/widgets/XMouseMoveEventFilter.h>
#include <model/container/XModelRegistration.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/panel/XControlPanelContainer.h>

#include <gtest/gtest.h>

//==============================================================================
/** A control widget that writes down when it is bound to a device or taken
    off its proxies, with the subscription state of its display at that
    moment, and counts remote reads. */
struct XTestWindowControl : public XControlBaseComponent
{
    void xdetachAllDSPProxy() override
    {
        note ("unbind");
        XControlBaseComponent::xdetachAllDSPProxy();
    }

    bool xremapAllDSPProxyToNewDevice (juce::int64 device, XDeviceGenericParameterID*) override
    {
        note ("bind " + juce::String::toHexString (device));
        return true;
    }

    void XsynchronizeWithRemoteDSPValue() override      { ++remoteReads; }

    void XsetDSPParameterDeviceProjectID (juce::uint16 id) override
    {
        deviceProjectID = id;
        XControlBaseComponent::XsetDSPParameterDeviceProjectID (id);
    }

    void note (const juce::String& what)
    {
        if (log != nullptr)
            log->add (what + (display != nullptr && *display != nullptr && (*display)->subscribed ? " subscribed" : " unsubscribed"));
    }

    juce::StringArray* log = nullptr;
    XControlDisplay* const* display = nullptr;
    int remoteReads = 0;
    int deviceProjectID = -1;
};

inline XBaseObject* XmakeTestWidgetView (const XObjectExtra& extra)
{
    return new XGUIControlComponent (dynamic_cast<XComponent*> (extra.XgetObject()));
}

/** The object id every widget view of these tests stands for (a dial view). */
constexpr KavrelObjectID C_testWidgetViewID = 501301;

//==============================================================================
/** Registers the model, twin and display classes with a stand-in widget view
    for one test and cleans the singletons up afterwards. */
struct XControlWindowScope
{
    XControlWindowScope()
    {
        XModelRegistration::XregisterClasses();
        XGUITwinRegistration::XregisterClasses();
        XEditorRegistration::XregisterClasses();
        XObjectFactory::XgetInstance().XregisterClass ("XGUIControlDialComponent", &XmakeTestWidgetView);
        XGUIConstant::XinitializeConstant();
    }

    ~XControlWindowScope()
    {
        XGUIConstant::XreleaseConstant();
        XObjectPropertyPanel::XdeleteInstance();
        XComponentSelectionPanel::XdeleteInstance();
        delete XMouseMoveEventFilter::C_Singleton;
        XMouseMoveEventFilter::C_Singleton = nullptr;
    }

    /** A control-panel page of w x h. */
    static XControlPanelContainer* makePage (int w, int h)
    {
        auto* page = dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (130003, nullptr, nullptr));
        page->containerWidth = w;
        page->containerHeight = h;
        return page;
    }

    /** Adds a recording control at x to page. */
    static XTestWindowControl* addControl (XControlPanelContainer& page, int x)
    {
        auto* control = new XTestWindowControl();
        control->XobjectInitialize();
        control->guiObjectID = C_testWidgetViewID;
        control->compX = x;
        control->compY = 10;
        control->compWidth = 60;
        control->compHeight = 60;
        page.XaddChild (control);
        return control;
    }

    /** The display of page, built by the page. */
    static XControlDisplay* makeDisplay (XControlPanelContainer& page)
    {
        return dynamic_cast<XControlDisplay*> (page.XcreateControlDisplay (nullptr));
    }

    juce::ScopedJuceInitialiser_GUI gui;
    XScopedObjectFactory factory;
};
