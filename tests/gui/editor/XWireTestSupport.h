#pragma once

#include "XCanvasTestSupport.h"
#include "XScopedShippedCatalogue.h"
#include "../XScriptedDialogPresenter.h"

#include <definitions/library/BinaryData.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/twins/XGUIConnectivityComponent.h>
#include <gui/twins/XGUIIO.h>
#include <gui/twins/XGUILink.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <gui/widgets/XDragAndDropData.h>
#include <model/connectivity/XIO.h>
#include <model/connectivity/XLink.h>
#include <model/dsp/XDSPCompilableComponent.h>

#include <functional>

//==============================================================================
/** A presenter that runs probe while a message box is open. */
struct XProbingPresenter : public XScriptedDialogPresenter
{
    bool XpresentMessageBox (const XMessageBoxRequest& request, juce::String& text) override
    {
        if (probe)
            probe();

        return XScriptedDialogPresenter::XpresentMessageBox (request, text);
    }

    std::function<void()> probe;
};

//==============================================================================
/** Kinds of the shipped DSP catalogue: "Level" has one audio input and one
    audio output per channel. */
constexpr KavrelObjectID C_wireLevelModule = 28;

/** The model and twin classes, the shipped DSP catalogue and an editor on a
    1280 x 800 sheet of DSP modules. */
struct XWireFixture : public ::testing::Test
{
    XWireFixture()
    {
        XModelRegistration::XregisterClasses();
        XGUITwinRegistration::XregisterClasses();
        XGUIConstant::XinitializeConstant();
    }

    ~XWireFixture() override
    {
        editor.reset();
        XBaseEditor::C_globalCopyBuffer.clear (true);
        XBaseEditor::C_nextPasteOffset = 1;
        XGUIIO::C_draggingPoints.clear();
        XGUIIO::C_draggingDestPoints.clear();
        XGUIIO::C_draggingIO = false;
        XGUILink::C_splittingLink = XGUILink::C_movingSingleCorner = false;
        XGUIConstant::XreleaseConstant();
        // The editors' property feed makes the side panels on first use.
        XObjectPropertyPanel::XdeleteInstance();
        XComponentSelectionPanel::XdeleteInstance();
        delete XMouseMoveEventFilter::C_Singleton;
        XMouseMoveEventFilter::C_Singleton = nullptr;
    }

    /** A module of kind id with channels channels at (x, y, w, h), added to the sheet. */
    XDSPCompilableComponent& addModule (int x, int y, int channels, int w = 100, int h = 60,
                                        KavrelObjectID id = C_wireLevelModule)
    {
        auto* module = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (id, &sheet, nullptr));
        EXPECT_NE (module, nullptr);
        module->numInGroups = channels;
        module->numOutGroups = channels;
        module->XreConstructIOPointsFromDefinition();
        module->compX = x;
        module->compY = y;
        module->compWidth = w;
        module->compHeight = h;
        sheet.XaddChild (module);
        return *module;
    }

    /** Output o of from wired to input i of to in the model. */
    static XLink* wire (XConnectivityComponent& from, int o, XConnectivityComponent& to, int i)
    {
        return dynamic_cast<XLink*> (from.outputPoints[o]->XcreateNewOutputLink ((unsigned short) from.componentID, o,
                                                                                  (unsigned short) to.componentID, i));
    }

    XBaseEditor& makeEditor()
    {
        editor = std::make_unique<XBaseEditor> (&sheet);
        editor->setBounds (0, 0, sheet.containerWidth, sheet.containerHeight);
        editor->XinstantiateContainerGUIComponent();
        return *editor;
    }

    XGUIConnectivityComponent* block (XBaseObject& model) const
    {
        return dynamic_cast<XGUIConnectivityComponent*> (editor->XgetTwinOf (model.componentID));
    }

    /** The first wire view starting at output o of model's block. */
    XGUILink* wireView (XBaseObject& model, int o) const
    {
        auto* twin = block (model);

        if (twin == nullptr || twin->XgetOutputPoint (o) == nullptr || twin->XgetOutputPoint (o)->outputLinks.isEmpty())
            return nullptr;

        return dynamic_cast<XGUILink*> (twin->XgetOutputPoint (o)->outputLinks.getFirst());
    }

    /** Lets change messages and the drag-event filter deliver. */
    static void pump (int ms = XMouseMoveEventFilter::C_filterIntervalMs + 30)
    {
        XpumpPastMouseFilter (ms);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    XScopedObjectFactory factory;
    /** The shipped DSP library, loaded once for the suite. */
    XScopedShippedCatalogue libraries { { { XDefinitionLibraryManager::XLIB_DSP, "KavrelDSPComponentConf_xml" } } };
    XCanvasTestSheet sheet { 1280, 800 };
    std::unique_ptr<XBaseEditor> editor;
};

/** Saves what c paints as name (PNG) next to the test program, for a person to look at. */
inline void XsaveTestSnapshot (juce::Component& c, const juce::String& name)
{
    const auto image = c.createComponentSnapshot (c.getLocalBounds(), false);
    auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}

/** The drop of the points dragged from source onto target, as the toolkit makes it. */
inline bool XdropWire (XGUIIO& source, XGUIIO& target)
{
    XGUIIO::C_draggingIO = false;

    if (! source.xcollectDraggedPoints())
        return false;

    auto* data = new XDragAndDropData (DRAG_TYPE_IO_POINTS);
    data->payload = &XGUIIO::C_draggingPoints;
    const juce::var description (data);
    juce::DragAndDropTarget::SourceDetails details (description, &source, {});

    if (! target.isInterestedInDragSource (details))
    {
        target.itemDragExit (details);
        return false;
    }

    target.itemDropped (details);
    return true;
}
