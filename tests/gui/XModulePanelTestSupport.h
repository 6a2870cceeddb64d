/*
 * Tests hold an XGalleryScope while they build XGraphPanel objects, because a panel creates its
 * page by object ID and the scope does the class registration. A panel runs in one pass from
 * module code to template resource, expanded page and display, and stops at the first stage that
 * fails. Lookups then go from a channel to its graph on the page and on to the twin in the
 * display. The picture helpers work on plain images and need neither struct.
 */
#pragma once

// What the module panel tests share: the scope that registers the classes and
// loads the shipped catalogue, and a module's expanded panel painted once.

#include "XControlWindowTestSupport.h"
#include "XScopedShippedCatalogue.h"
#include "../model/panel/XModulePanelCatalogue.h"

#include <gui/controls/XGUIControlGraphComponent.h>
#include <model/widgets/XControlGraphComponent.h>

namespace XModulePanelTestSupport
{
    using namespace XModulePanelCatalogue;

    struct XGalleryScope
    {
        XGalleryScope()
        {
            // A failed load doesn't stop the set-up, so a test has to look at this flag itself.
            loaded = libraries.loaded;
            XModelRegistration::XregisterClasses();
            XGUITwinRegistration::XregisterClasses();
            XEditorRegistration::XregisterClasses();
            XGUIConstant::XinitializeConstant();
        }

        ~XGalleryScope()
        {
            XGUIConstant::XreleaseConstant();
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            delete XMouseMoveEventFilter::C_Singleton;
            // Cleared so that a later scope in the same process doesn't find a dangling pointer.
            XMouseMoveEventFilter::C_Singleton = nullptr;
        }

        // Members are built in this order before the constructor body and destroyed in reverse
        // after the destructor body, so JUCE is up first and outlasts the singletons deleted
        // there.
        juce::ScopedJuceInitialiser_GUI gui;
        XScopedObjectFactory factory;
        XScopedShippedCatalogue libraries;
        bool loaded = false;
    };

    /** Writes picture as name into "panel-gallery" beside the test program,
        to be looked at; false when it could not. */
    inline bool saveGalleryPicture (const juce::String& name, const juce::Image& picture)
    {
        auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("panel-gallery")
                        .getChildFile (name);
        file.getParentDirectory().createDirectory();
        // A JUCE FileOutputStream appends to an existing file, so an old picture left here would
        // stay in front of the new one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, out);
    }

    /** The pixels in which two pictures of one size differ. */
    inline int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        // The loop bounds come from the first picture alone, so the second must be at least as
        // large. A pixel counts once however far its colours are apart: two pixels changed give 2.
        const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);
        int count = 0;

        for (int y = 0; y < first.height; ++y)
            for (int x = 0; x < first.width; ++x)
                count += first.getPixelColour (x, y) != second.getPixelColour (x, y) ? 1 : 0;

        return count;
    }

    /** A module panel expanded for four (or channels) channels of one module, painted once. */
    struct XGraphPanel
    {
        XGraphPanel (const juce::String& code, int bands, int channels = 4)
            : modules (membersOf (code, catalogueKinds()), channels, bands)
        {
            if (modules.handed.isEmpty())
                return;

            page.reset (dynamic_cast<XExpandableControlPanelContainer*> (
                XBaseObject::XcreateObject (XExpandableControlPanelContainer::C_objectID, nullptr, nullptr)));
            const auto resource = XExpandableControlPanelContainer::C_templatePrefix + code + XExpandableControlPanelContainer::C_templateSuffix;

            if (page == nullptr || ! page->XloadContainerXMLFromResource (resource.toRawUTF8()))
                return;

            // Expansion comes before the display is created, so the display is made from the
            // expanded page.
            expandFor (*page, modules.handed);
            display.reset (dynamic_cast<XControlDisplay*> (page->XcreateControlDisplay (nullptr)));

            if (display == nullptr)
                return;

            display->setBounds (0, 0, page->containerWidth, page->containerHeight);
            display->XinstantiateContainerGUIComponent();
        }

        /** The graph of channel's strip, and its view. */
        XControlGraphComponent* graphOf (int channel) const
        {
            if (page == nullptr)
                return nullptr;

            // Only a graph's first parameter decides its channel, and the first matching child
            // wins.
            for (auto* child : page->children)
                if (auto* graph = dynamic_cast<XControlGraphComponent*> (child))
                    if (! graph->parameterIDs.isEmpty() && graph->parameterIDs.getFirst()->XgetDSPChannelID() == channel)
                        return graph;

            return nullptr;
        }

        XGUIControlGraphComponent* viewOf (int channel) const
        {
            auto* graph = graphOf (channel);
            return graph != nullptr && display != nullptr
                       ? dynamic_cast<XGUIControlGraphComponent*> (display->XgetTwinOf (graph->componentID)) : nullptr;
        }

        // Destruction runs upwards from the last member: the display goes before the page that
        // created it.
        Modules modules;
        std::unique_ptr<XExpandableControlPanelContainer> page;
        std::unique_ptr<XControlDisplay> display;
    };

}

using namespace XModulePanelTestSupport;
