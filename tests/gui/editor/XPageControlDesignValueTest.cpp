// A control on a page of its own (a site manager's web page, a control
// screen) bound to a processor's module: while the project is designed it
// shows the module's design value, not its parameter's default, and follows
// it, whether it was loaded with the page or dropped there from the module's
// panel; online it leaves the module for the device.

#include "XWireTestSupport.h"
#include "../XListTestDevice.h"

#include <base/parameters/XDSPKavrelParameterID.h>
#include <gui/editor/XControlPanelEditor.h>
#include <gui/editor/XEditorRegistration.h>
#include <gui/twins/XGUIDragableComponent.h>
#include <model/container/XProjectContainer.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/dsp/XModulePreset.h>
#include <model/panel/XControlPanelContainer.h>
#include <model/schematic/XSchematicContainer.h>

namespace
{
    constexpr KavrelObjectID xDesignValueDial = 112000;

    struct XPageControlDesignValueTest : public XWireFixture
    {
        XPageControlDesignValueTest()
        {
            XEditorRegistration::XregisterClasses();
            int size = 0;
            const char* controls = BinaryData::getNamedResource ("KavrelControlComponentConf_xml", size);
            EXPECT_TRUE (controls != nullptr && libraries.manager.controlLibrary.XloadLibraryText (juce::String::fromUTF8 (controls, size)));

            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            // A processor of the project: its design is its first schematic.
            processor = new XListTestDevice();
            processor->XobjectInitialize();
            project->XaddChild (processor);

            auto* design = dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (XSchematicContainer::C_objectID, processor, nullptr));
            processor->XaddChild (design);
            level = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (C_wireLevelModule, design, nullptr));
            level->numInGroups = level->numOutGroups = 1;
            level->XreConstructIOPointsFromDefinition();
            design->XaddChild (level);

            // The page lives in the project, as a site manager's pages do.
            page.reset (dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (130003, project.get(), nullptr)));
            page->owner = project.get();
            page->containerWidth = 600;
            page->containerHeight = 400;
        }

        ~XPageControlDesignValueTest() override
        {
            pageEditor.reset();
            page.reset();
            panel.reset();
            project.reset();
        }

        /** A dial bound to the Level's "Level" of channel 1 at (x, 20). */
        XControlBaseComponent* boundDial (XBaseObject* owner, int x)
        {
            auto* dial = dynamic_cast<XControlBaseComponent*> (XBaseObject::XcreateObject (xDesignValueDial, owner, nullptr));
            EXPECT_NE (dial, nullptr);
            dial->compX = x;
            dial->compY = 20;
            dial->compWidth = dial->compHeight = 60;
            auto* binding = new XDSPKavrelParameterID();
            binding->XsetModuleDefinitionName (juce::String ("Level__0"));
            binding->XsetModulePermID ((juce::uint16) level->componentID);
            binding->XsetDeviceProjectPermID ((juce::uint16) processor->componentID);
            binding->XsetDSPParamID (0);
            binding->XsetDSPChannelID (0);
            binding->dspType = 0;     // a processor whose controls every page takes
            EXPECT_TRUE (dial->XaddDSPParameter (binding));
            return dial;
        }

        /** Sets the Level's design value as its own panel does (tenths of a dB). */
        void setLevel (XControlBaseComponent& dial, int tenths)
        {
            const auto key = dial.parameterIDs.getFirst()->XgenerateParamKey();
            ASSERT_TRUE (level->XgetCurrentValues()->XsetValue (key, tenths));

            for (int i = level->moduleListeners.size(); --i >= 0;)
                level->moduleListeners[i]->XcurrentValueUpdatedHandler ((unsigned int) key, false);
        }

        XControlPanelEditor& openPage()
        {
            pageEditor.reset (dynamic_cast<XControlPanelEditor*> (XBaseObject::XcreateObject (220003, nullptr, static_cast<XBaseObject*> (page.get()))));
            EXPECT_NE (pageEditor, nullptr);
            pageEditor->setBounds (0, 0, page->containerWidth, page->containerHeight);
            pageEditor->XinstantiateContainerGUIComponent();
            pageEditor->XsetEditingState (true);
            return *pageEditor;
        }

        std::unique_ptr<XProjectContainer> project;
        XListTestDevice* processor = nullptr;
        XDSPCompilableComponent* level = nullptr;
        std::unique_ptr<XControlPanelContainer> page, panel;
        std::unique_ptr<XControlPanelEditor> pageEditor;
    };
}

//==============================================================================
TEST_F (XPageControlDesignValueTest, AControlLoadedWithThePageShowsAndFollowsItsModulesDesignValue)
{
    auto* dial = boundDial (page.get(), 20);
    page->XaddChild (dial);
    setLevel (*dial, -50);

    openPage();
    EXPECT_EQ (dial->dspValue.toString(), "-50");
    EXPECT_EQ (dial->XgetDisplayString(), "-5.0dB");

    setLevel (*dial, -75);
    EXPECT_EQ (dial->XgetDisplayString(), "-7.5dB");

    // Online it leaves the module; designed again, it shows the module's value once more.
    pageEditor->XsetEditingState (false);
    EXPECT_EQ (dial->valuePathMode, 1);
    EXPECT_EQ (dial->offlineModule, nullptr);
    pageEditor->XsetEditingState (true);
    EXPECT_EQ (dial->XgetDisplayString(), "-7.5dB");
}

TEST_F (XPageControlDesignValueTest, AControlDroppedFromTheModulesPanelShowsTheModulesValue)
{
    // The module's own panel holds the dragged dial, attached to its module.
    panel.reset (dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (130003, project.get(), nullptr)));
    panel->owner = project.get();
    auto* source = boundDial (panel.get(), 10);
    panel->XaddChild (source);
    source->valuePathMode = 0;
    source->xattachOfflineDSPModule (level);
    setLevel (*source, -50);
    ASSERT_EQ (source->XgetDisplayString(), "-5.0dB");

    auto& editor = openPage();
    XGUIDragableComponent twin (source);
    juce::Array<XBaseObject*, juce::DummyCriticalSection, 0> dragged;
    dragged.add (&twin);
    auto* data = new XDragAndDropData (DRAG_TYPE_COMPONENTS);
    data->payload = &dragged;
    juce::var description (data);
    const juce::DragAndDropTarget::SourceDetails details (description, nullptr, { 150, 120 });
    ASSERT_TRUE (editor.isInterestedInDragSource (details));
    editor.itemDropped (details);

    ASSERT_EQ (page->children.size(), 1);
    auto* copy = dynamic_cast<XControlBaseComponent*> (page->children.getFirst());
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->XgetDisplayString(), "-5.0dB");

    // The copy and the panel's dial follow each other through the module.
    copy->XupdateNetworkDSPValue (-30);
    EXPECT_EQ (source->XgetDisplayString(), "-3.0dB");
}

TEST_F (XPageControlDesignValueTest, AControlWhoseModuleIsGoneShowsNoValue)
{
    auto* dial = boundDial (page.get(), 20);
    page->XaddChild (dial);
    dial->parameterIDs.getFirst()->XsetModulePermID (999);

    openPage();
    EXPECT_EQ (dial->offlineModule, nullptr);
    EXPECT_EQ (dial->dspValue.toString(), "0");
}
