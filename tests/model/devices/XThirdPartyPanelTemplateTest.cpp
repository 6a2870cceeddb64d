// The control pages that come with the Dante and third-party device models: every
// model of the shipped libraries whose CHILD names a panel file is built as the
// program builds it, given its pages, and each page is saved and read again.

#include <model/cards/XDeviceIOCard.h>
#include <model/compilable/XCompilableIO.h>
#include <model/component/XComponentEditingAttributes.h>
#include <model/component/XSizableComponent.h>
#include <model/connectivity/XIO.h>
#include <model/container/XBaseContainer.h>
#include <model/container/XModelRegistration.h>
#include <model/devices/XBaseDevice.h>
#include <model/devices/XDevicePanelFile.h>
#include <model/panel/XControlPanelContainer.h>
#include <model/system/XSystemIO.h>

#include <base/core/XObjectFactory.h>
#include <base/core/XObjectIDTable.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/BinaryData.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

#include "KavrelTestSupport.h"
#include "XScopedManagerLibraries.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    using ThirdPartyPanelTemplateManager = XDefinitionLibraryManager;

    /** The classes and libraries of a started program, and a log of everything. */
    struct XShippedModels
    {
        XShippedModels()
        {
            XModelRegistration::XregisterClasses();

            loaded = ThirdPartyPanelTemplateManager::XloadLibraryResources (ThirdPartyPanelTemplateManager::C_libraryResources, (int) std::size (ThirdPartyPanelTemplateManager::C_libraryResources));
        }

        XScopedManagerLibraries libraries;
        XLogCapture log;
        bool loaded = false;
    };

    struct XPanelModel
    {
        KavrelObjectID id;
        juce::String child;
    };

    /** Every model whose CHILD is a panel file; the DSP designs are named as
        resources ("..._xml") and are read by the designs' own loaders. */
    std::vector<XPanelModel> panelModels()
    {
        std::vector<XPanelModel> models;

        for (int slot = 0; slot < ThirdPartyPanelTemplateManager::XLIB_NUM_SLOTS; ++slot)
        {
            auto* library = ThirdPartyPanelTemplateManager::XgetLibrary ((ThirdPartyPanelTemplateManager::XLibrarySlot) slot);

            for (auto id : library->XgetDefinitionIDList())
                if (auto* model = dynamic_cast<XPelmorDeviceDefinition*> (library->XgetDefinition (id)))
                    if (model->XgetChild().endsWithIgnoreCase (".xml"))
                        models.push_back ({ (KavrelObjectID) id, model->XgetChild() });
        }

        return models;
    }

    juce::String pageText (XBaseObject& page)
    {
        XRecordingOutputStream out;
        EXPECT_TRUE (page.XupdateXML (&out, true, false, false));
        return out.text();
    }

    juce::String logSince (const XLogCapture& log, int mark)
    {
        return log.text().substring (mark);
    }

    bool hasWarningOrError (const juce::String& text)
    {
        return text.contains ("WARNING") || text.contains ("ERROR");
    }

    /** The embedded file named child, parsed; null when there is none. */
    std::unique_ptr<juce::XmlElement> panelResource (const juce::String& child)
    {
        int size = 0;
        const auto name = XUtility::XconvertFileNameToResourceName (child);
        const char* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
        return data != nullptr ? juce::parseXML (juce::String::fromUTF8 (data, size)) : nullptr;
    }

    /** Where the saved page lost or changed what the template wrote: each
        attribute of the page and of every item must come back as written, so
        a misspelt attribute name or an item the page drops shows here. */
    juce::String lostAttributes (const juce::XmlElement& written, const juce::XmlElement& saved)
    {
        juce::String faults;
        const auto where = saved.getStringAttribute ("COMP_ID");

        for (int i = 0; i < written.getNumAttributes(); ++i)
        {
            const auto name = written.getAttributeName (i);

            if (saved.getStringAttribute (name) != written.getAttributeValue (i) || ! saved.hasAttribute (name))
                faults << " " << written.getTagName() << " " << where << " " << name << ";";
        }

        if (written.getNumChildElements() != saved.getNumChildElements())
            return faults + " " + juce::String (saved.getNumChildElements()) + " of "
                          + juce::String (written.getNumChildElements()) + " items;";

        for (int i = 0; i < written.getNumChildElements(); ++i)
            faults << lostAttributes (*written.getChildElement (i), *saved.getChildElement (i));

        return faults;
    }

    /** What is wrong with one page, or nothing: its name, its order among the
        device's pages, the reach of its items and its saved form read back. */
    juce::String checkPage (XBaseObject& child, int order, const juce::XmlElement& written)
    {
        auto* page = dynamic_cast<XControlPanelContainer*> (&child);

        if (page == nullptr || child.objectID != XDevicePanelFile::C_pageObjectID)
            return "a child that is no panel page";

        juce::String faults;

        if (page->compName.isEmpty())
            faults << " unnamed page;";

        if (page->displayOrder != order)
            faults << " display order " << page->displayOrder << " at " << order << ";";

        if (page->children.isEmpty())
            faults << " empty page;";

        for (auto* item : page->children)
        {
            auto* box = dynamic_cast<XSizableComponent*> (item);

            if (box == nullptr || box->compX < 0 || box->compY < 0 || box->compWidth <= 0 || box->compHeight <= 0
                || box->compX + box->compWidth > page->containerWidth || box->compY + box->compHeight > page->containerHeight)
                faults << " item " << (box != nullptr ? juce::String (box->componentID) : juce::String ("?"))
                       << " off the " << page->containerWidth << " x " << page->containerHeight << " page;";
        }

        const auto saved = pageText (*page);
        auto element = juce::parseXML (saved);
        std::unique_ptr<XBaseObject> again (XBaseObject::XcreateObject (XDevicePanelFile::C_pageObjectID, nullptr, nullptr));

        if (element == nullptr || again == nullptr || ! again->XloadXML (element.get()))
            return faults + " saved page does not read back;";

        if (pageText (*again) != saved)
            faults << " saved page reads back different;";

        return faults + lostAttributes (written, *element);
    }
}

//==============================================================================
TEST (XThirdPartyPanelTemplate, EveryPanelFileOfTheShippedModelsGivesItsPages)
{
    XShippedModels shipped;
    ASSERT_TRUE (shipped.loaded);

    const auto models = panelModels();
    const juce::StringArray deviceClasses { "XGenericDevice", "XDanteDevice", "X3rdPartyDevice" };
    juce::StringArray failures, children;

    for (const auto& model : models)
    {
        children.addIfNotAlreadyThere (model.child);
        const auto* row = XObjectIDTable::findRow (model.id);
        const juce::String className (row != nullptr ? row->className : "");
        const auto where = juce::String (model.id) + " " + model.child + ":";

        if (! deviceClasses.contains (className))
        {
            failures.add (where + " made by " + className);
            continue;
        }

        const int mark = shipped.log.text().length();
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (model.id, nullptr, nullptr));
        auto* device = dynamic_cast<XBaseDevice*> (made.get());

        if (device == nullptr)
        {
            failures.add (where + " no device of class " + className);
            continue;
        }

        const int before = device->children.size();
        auto* last = device->XcreateDefaultChild();
        const auto logged = logSince (shipped.log, mark);

        if (last == nullptr || last != device->children.getLast())
            failures.add (where + " no page");

        if (hasWarningOrError (logged))
            failures.add (where + " logged " + logged.trim());

        const auto resource = panelResource (model.child);
        const auto written = XDevicePanelFile::XchildrenNamed (resource.get(), XDevicePanelFile::C_pageElementName);
        const int pages = device->children.size() - before;

        if (pages != written.size())
        {
            failures.add (where + " " + juce::String (pages) + " of " + juce::String (written.size()) + " pages");
            continue;
        }

        for (int i = 0; i < pages; ++i)
        {
            const auto fault = checkPage (*device->children[before + i], i, *written[i]);

            if (fault.isNotEmpty())
                failures.add (where + " page " + juce::String (i) + fault);
        }
    }

    // Every panel template named by the libraries, the plain Dante page among them:
    // the fixed Dante models, the models of other makers and the maker's own Dante
    // interfaces.
    EXPECT_GE (models.size(), 80u);
    EXPECT_GE (children.size(), 61);
    EXPECT_TRUE (children.contains ("GenericDante.xml"));
    EXPECT_TRUE (failures.isEmpty()) << failures.joinIntoString ("\n");
}
