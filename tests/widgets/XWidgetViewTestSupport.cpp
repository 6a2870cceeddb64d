/*
 * Builds the project and module the widget tests share, and tears them down with the static state
 * the views use. Helpers bind a control to a stored value, paint a view without a window, and make
 * mouse events and drag data.
 */
#include "XWidgetViewTestSupport.h"

XWidgetViewFixture::XWidgetViewFixture()
{
    // Registration comes before the XcreateObject calls, which ask for classes by number.
    XModelRegistration::XregisterClasses();
    XGUITwinRegistration::XregisterClasses();
    XGUIConstant::XinitializeConstant();

    project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
    project->presetContainer.reset (dynamic_cast<XProjectPresetContainer*> (XBaseObject::XcreateObject (78100, project.get(), nullptr)));
    module = XmakeComponent<XWidgetViewModule> (project.get(), 830);
    module->currentValues = std::make_unique<XModulePreset>();
}

XWidgetViewFixture::~XWidgetViewFixture()
{
    // Views go before the models they were made for, and the module before the project it was
    // created with. A derived fixture's destructor runs earlier still, so views handed to a host
    // are gone by now.
    views.clear (true);
    models.clear (true);
    module.reset();
    project.reset();
    dragLists.clear (true);
    XConsoleNewPresetDialog::XdeleteInstance();
    XConsole3rdPartyControlConfigDialog::XdeleteInstance();
    XConsole3rdPartyDialog::XdeleteInstance();
    XConsoleGenericControlDialog::XdeleteInstance();
    XConsoleNativeControlStringDialog::XdeleteInstance();
    XModalDialog::C_callbackListener.clear();
    XGUIControlButtonComponent::XsetClock (nullptr);

    if (XMouseMoveEventFilter::C_Singleton != nullptr)
        XMouseMoveEventFilter::C_Singleton->XsetClock (nullptr);

    delete XMouseMoveEventFilter::C_Singleton;
    // The static pointer outlives this fixture, and the next teardown tests it again.
    XMouseMoveEventFilter::C_Singleton = nullptr;
    XGUIConstant::XreleaseConstant();
}

void XWidgetViewFixture::putOffline (XControlBaseComponent& control, int p, int value, int dspType)
{
    auto* id = binding (p, 0, dspType);
    // Stored before the module is attached, so the value is there when the handler runs last.
    module->currentValues->XsetValue (id->XgenerateParamKey(), juce::var (value));
    EXPECT_TRUE (control.XaddDSPParameter (id));
    control.valuePathMode = 0;
    control.xattachOfflineDSPModule (module.get());
    control.XcurrentValueUpdatedHandler (0, true);
}

juce::Image XWidgetViewFixture::paintView (juce::Component& view)
{
    // An unsized view still gets a 1 x 1 image; unpainted pixels stay transparent.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, view.getWidth()), juce::jmax (1, view.getHeight()), true);
    juce::Graphics g (image);
    view.paintEntireComponent (g, true);
    return image;
}

juce::uint32 XWidgetViewFixture::argbAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

juce::MouseEvent XWidgetViewFixture::mouse (juce::Component& c, float x, float y, juce::ModifierKeys mods, int clicks,
                                            juce::Point<float> down)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto time = juce::Time::getCurrentTime();
    const juce::Point<float> at (x, y);
    // A negative down.x means no separate press point, so the drag distance is zero.
    return juce::MouseEvent (source, at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, time,
                             down.x < 0.0f ? at : down, time, clicks, false);
}

juce::var XWidgetViewFixture::dragOf (std::initializer_list<XBaseObject*> items)
{
    // The payload is a plain pointer; the fixture keeps the list until teardown.
    auto* list = dragLists.add (new juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>());

    for (auto* item : items)
        list->add (item);

    auto* data = new XDragAndDropData (DRAG_TYPE_COMPONENTS);
    data->payload = list;
    return juce::var (data);
}
