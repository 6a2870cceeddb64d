// Project files kept with the tests and the fuzzer's seeds, opened with the
// shipped catalogue as the application opens them: a file the application
// wrote, saved at once, is written back byte for byte, and any opened file
// settles on its first save. A device placed as the project's editor places
// it writes on its first save what every later save writes.

#include "XModelTestSupport.h"
#include "XScopedShippedCatalogue.h"
#include "XScopedObjectFactory.h"

#include <model/container/XModelRegistration.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/XBaseDevice.h>

#include <base/settings/XOem.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

#include <set>
#include <typeinfo>

namespace
{
    /** The shipped catalogue loaded as at start-up, the classes registered,
        the edition the application runs as (it is written in every file's
        header) and a prompt that accepts (a design's warning asks whether to
        save anyway). */
    struct XRoundTripScope
    {
        XRoundTripScope()
        {
            loaded = libraries.loaded;
            XModelRegistration::XregisterClasses();
            XOem::C_CurrentOEM = OEM_ORVANE;
            prompt.answer = true;
        }

        ~XRoundTripScope()  { XOem::C_CurrentOEM = editionBefore; }

        KavrelOemID editionBefore = XOem::C_CurrentOEM;

        XScopedObjectFactory factoryBefore;
        XScopedShippedCatalogue libraries;
        XScriptedPrompt prompt;
        bool loaded = false;
    };

    std::unique_ptr<XProjectContainer> roundTripProject()
    {
        return std::unique_ptr<XProjectContainer> (dynamic_cast<XProjectContainer*> (
            XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr)));
    }

    /** Places the device of kind id in project as the project's editor drops
        it, its own editing window opened once; false when the factory makes
        no device of the kind. */
    bool placeAsTheEditorDoes (XProjectContainer& project, juce::uint32 id)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject ((KavrelObjectID) id, &project, nullptr));
        auto* device = dynamic_cast<XBaseDevice*> (made.get());
        auto* sizable = dynamic_cast<XSizableComponent*> (made.get());

        if (device == nullptr || sizable == nullptr)
            return false;

        XProjectContainer::XprepareToPlace (*sizable);
        sizable->compX = 200;
        sizable->compY = 120;

        if (auto* container = dynamic_cast<XBaseContainer*> (sizable))
        {
            container->editingAttributes = std::make_unique<XContainerEditingAttributes>();
            container->editingAttributes->XobjectInitialize();
            container->editingAttributes->editorX = 470;
            container->editingAttributes->editorY = 320;
            container->editingAttributes->editorWidth = 400;
            container->editingAttributes->editorHeight = 400;
        }

        project.XaddChild (made.release());
        return true;
    }

    /** The design a device definition names. */
    juce::String designOf (const XObjectDefinition* definition)
    {
        if (const auto* console = dynamic_cast<const XOstrevinDeviceDefinition*> (definition))
            return console->XgetChild();

        if (const auto* model = dynamic_cast<const XPelmorDeviceDefinition*> (definition))
            return model->XgetChild();

        return {};
    }

    /** A kept project file; written by the application, or a seed written
        by hand (sparse on purpose, it is filled in when read). */
    struct XKeptProject
    {
        juce::File file;
        bool writtenByTheApplication = false;
    };

    /** The project files under tests/ and the project seeds of the fuzzer. */
    std::vector<XKeptProject> keptProjectFiles()
    {
        std::vector<XKeptProject> kept;
        const juce::File source (KAVREL_SOURCE_DIR);

        for (const char* folder : { "tests", "fuzz/corpus/ProjectFile" })
        {
            auto files = source.getChildFile (folder).findChildFiles (juce::File::findFiles, true, "*.pjxml");
            files.sort();

            for (const auto& file : files)
                kept.push_back ({ file, juce::String (folder) == "tests" });
        }

        return kept;
    }

    juce::String roundTripBytes (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
    }

    /** The lines where written differs from read, each with its number, the
        first few of them: a whole project in a failure hides the change. */
    juce::String differentLines (const juce::String& read, const juce::String& written)
    {
        const auto before = juce::StringArray::fromLines (read), after = juce::StringArray::fromLines (written);
        juce::String text;
        int shown = 0;

        for (int i = 0; i < juce::jmax (before.size(), after.size()) && shown < 40; ++i)
        {
            if (before[i] == after[i])
                continue;

            text << "line " << (i + 1) << "\n  read:    " << before[i].substring (0, 300)
                 << "\n  written: " << after[i].substring (0, 300) << "\n";
            ++shown;
        }

        return text;
    }
}

TEST (XProjectFileRoundTrip, AKeptProjectIsSavedAsItWasReadAndSettlesOnItsFirstSave)
{
    XRoundTripScope scope;
    ASSERT_TRUE (scope.loaded);
    XTestFolder folder;
    int opened = 0, byteForByte = 0;

    for (const auto& kept : keptProjectFiles())
    {
        SCOPED_TRACE (kept.file.getFullPathName().toStdString());
        auto project = roundTripProject();
        ASSERT_NE (project, nullptr);

        if (! project->XloadProjectXML (kept.file))
        {
            EXPECT_FALSE (kept.writtenByTheApplication) << "does not open";
            continue;      // a seed that is meant to be refused
        }

        ++opened;
        const auto first = folder.file ("First.pjxml"), second = folder.file ("Second.pjxml");
        ASSERT_TRUE (project->XsaveProjectXML (first));
        const auto read = roundTripBytes (kept.file), firstBytes = roundTripBytes (first);

        if (kept.writtenByTheApplication)
        {
            ++byteForByte;
            EXPECT_TRUE (firstBytes == read) << differentLines (read, firstBytes);
        }

        auto reopened = roundTripProject();
        ASSERT_TRUE (reopened->XloadProjectXML (first));
        ASSERT_TRUE (reopened->XsaveProjectXML (second));
        const auto secondBytes = roundTripBytes (second);
        EXPECT_TRUE (secondBytes == firstBytes) << differentLines (firstBytes, secondBytes);
    }

    EXPECT_GE (byteForByte, 2);
    EXPECT_GE (opened, 6);
}

TEST (XProjectFileRoundTrip, APlacedDeviceIsSavedTheFirstTimeAsEveryTimeAfter)
{
    XRoundTripScope scope;
    ASSERT_TRUE (scope.loaded);
    XTestFolder folder;
    std::set<juce::String> kinds;
    int placed = 0;

    for (auto* library : { (XObjectDefinitionLibrary*) &scope.libraries.manager.ostrevinDeviceLibrary,
                           (XObjectDefinitionLibrary*) &scope.libraries.manager.pelmorDeviceLibrary })
    {
        auto ids = library->XgetDefinitionIDList();
        ids.sort();

        for (auto id : ids)
        {
            SCOPED_TRACE ("device " + std::to_string (id));
            auto project = roundTripProject();
            ASSERT_NE (project, nullptr);

            if (! placeAsTheEditorDoes (*project, id))
                continue;

            // Models of one class with one design are saved alike: the first stands for them.
            const auto* definition = XDefinitionLibraryManager::XgetDefinition (id);
            const auto* device = project->children.getLast();

            if (! kinds.insert (juce::String (typeid (*device).name()) + " " + designOf (definition)).second)
                continue;

            ++placed;
            const auto first = folder.file ("First.pjxml"), second = folder.file ("Second.pjxml");

            if (! project->XsaveProjectXML (first))
            {
                ADD_FAILURE() << "not saved";
                continue;
            }

            auto reopened = roundTripProject();

            if (! reopened->XloadProjectXML (first))
            {
                ADD_FAILURE() << "does not open again";
                continue;
            }

            ASSERT_TRUE (reopened->XsaveProjectXML (second));
            const auto firstBytes = roundTripBytes (first), secondBytes = roundTripBytes (second);
            EXPECT_TRUE (secondBytes == firstBytes) << differentLines (firstBytes, secondBytes);
        }
    }

    EXPECT_GE (placed, 20);
}
