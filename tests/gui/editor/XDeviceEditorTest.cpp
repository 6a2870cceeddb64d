// The editors a device opens on its schematic or its pages: each shows the
// container it was made for, with a view of every child, whatever the place
// of the object base within the container's class.

#include "XWireTestSupport.h"

#include <gui/editor/XEditorRegistration.h>
#include <gui/editor/XSelectableDisplay.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/XBaseDevice.h>

TEST_F (XWireFixture, EveryDeviceEditorShowsTheContainerItWasMadeFor)
{
    XEditorRegistration::XregisterClasses();
    juce::String luaErrors;
    ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraries (luaErrors)) << luaErrors;

    // A processor's schematic, a touch panel's pages, a wall controller's panel.
    struct Kind { KavrelObjectID model; const char* name; };
    const Kind kinds[] = { { 701001, "Pelmor processor" }, { 701003, "Pelmor touch panel" }, { 701021, "Wall controller" } };

    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        std::unique_ptr<XProjectContainer> project (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
        ASSERT_NE (project, nullptr);
        auto* made = XBaseObject::XcreateObject (kind.model, project.get(), nullptr);
        ASSERT_NE (made, nullptr);
        project->XaddChild (made);
        auto* device = dynamic_cast<XBaseDevice*> (made);
        ASSERT_NE (device, nullptr);

        if (device->children.isEmpty())
            device->XcreateDefaultChild();

        ASSERT_FALSE (device->children.isEmpty());

        KavrelEditingPanelType type = XEDITING_PANEL_SINGLE;
        juce::Array<XBaseObject*> opened;
        ASSERT_TRUE (device->XcreateObjectEditor (project.get(), type, opened));
        juce::OwnedArray<XBaseObject> editors;
        editors.addArray (opened);
        ASSERT_EQ (editors.size(), device->children.size());

        for (int i = 0; i < editors.size(); ++i)
        {
            auto* display = dynamic_cast<XSelectableDisplay*> (editors[i]);
            ASSERT_NE (display, nullptr) << i;
            auto* shown = dynamic_cast<XBaseContainer*> (device->children[i]);
            ASSERT_NE (shown, nullptr) << i;
            EXPECT_EQ (display->modelContainer, shown) << i;

            // Every child that has a view kind gets its view: a processor's card blocks among them.
            display->setBounds (0, 0, 1000, 700);
            display->XinstantiateContainerGUIComponent();
            int viewed = 0;

            for (auto* child : shown->children)
                viewed += child->guiObjectID != XOBJECT_ID_NONE && child->guiObjectID != 9999999 ? 1 : 0;

            EXPECT_EQ (display->children.size(), viewed) << i;

            // The same through the editor of one child.
            std::unique_ptr<XBaseObject> single (device->XcreateObjectEditorForChild (project.get(), device->children[i]));
            auto* childDisplay = dynamic_cast<XSelectableDisplay*> (single.get());
            ASSERT_NE (childDisplay, nullptr) << i;
            EXPECT_EQ (childDisplay->modelContainer, shown) << i;
        }

        if (kind.model == 701001)
        {
            int cards = 0;

            for (auto* child : dynamic_cast<XBaseContainer*> (device->children[0])->children)
                cards += child->objectID >= 65505 && child->objectID < 65600 ? 1 : 0;

            EXPECT_GT (cards, 0) << "the schematic of a processor holds its card blocks";
        }
    }
}
