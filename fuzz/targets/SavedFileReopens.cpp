// Whatever a user opens and saves opens again: a project file (".pjxml") or a
// DSP schematic file, read from disk as the application reads them, with the
// shipped DSP modules and control-logic blocks and the device fixtures. Each
// reader that accepts the input saves it; the saved file must open with the
// same reader and save the same bytes again, and so must that save. Refusing
// a file is fine; saving one that does not read back as it was saved is not.
//
// Input: the file's bytes (the project and schematic corpora are its seeds).

#include "XFuzzProjectWorld.h"
#include "XFuzzTarget.h"

#include <model/container/XProjectContainer.h>
#include <model/schematic/XSchematicContainer.h>

#include <functional>
#include <memory>

namespace
{
    /** Opens a file and saves it to another; false when it does not open or
        the save refuses. */
    using OpenAndSave = std::function<bool (const juce::File& file, const juce::File& target)>;

    bool savedFileProject (const juce::File& file, const juce::File& target)
    {
        XProjectContainer project;
        return project.XloadProjectXML (file) && project.XsaveProjectXML (target);
    }

    bool savedFileSchematic (const juce::File& file, const juce::File& target)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XSchematicContainer::C_objectID, nullptr, nullptr));
        auto* schematic = dynamic_cast<XSchematicContainer*> (object.get());
        XfuzzCheck (schematic != nullptr, "the factory makes no DSP schematic");
        return schematic->XloadSchematicXML (file) && schematic->XsaveSchematicXML (target, true);
    }

    /** No reader of these files takes text between tags, so text there is a
        part written outside its element: it opens again, but without it. */
    bool savedFileHoldsOnlyElements (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        XfuzzCheck (file.loadFileAsData (bytes), "a saved file cannot be read");
        const auto root = XfuzzParseXml (bytes.getData(), bytes.getSize());
        XfuzzCheck (root != nullptr, "a saved file is no XML document");

        std::function<bool (const juce::XmlElement&)> onlyElements = [&onlyElements] (const juce::XmlElement& element)
        {
            for (auto* child : element.getChildIterator())
                if (child->isTextElement() ? child->getText().trim().isNotEmpty() : ! onlyElements (*child))
                    return false;

            return true;
        };

        return onlyElements (*root);
    }

    void savedFileReopens (const juce::File& input, const char* kind, const OpenAndSave& openAndSave)
    {
        const auto folder = XFuzzScope::dataFolder();
        const auto first = folder.getChildFile (juce::String (kind) + "First.xml");
        const auto second = folder.getChildFile (juce::String (kind) + "Second.xml");
        const auto third = folder.getChildFile (juce::String (kind) + "Third.xml");

        if (! openAndSave (input, first))
            return;

        XfuzzCheck (savedFileHoldsOnlyElements (first), "a saved file holds text outside its elements");
        XfuzzCheck (openAndSave (first, second), "a saved file does not open again");
        XfuzzCheck (first.loadFileAsString() == second.loadFileAsString(), "a saved file does not read back as it was saved");
        XfuzzCheck (openAndSave (second, third), "a file saved twice does not open again");
        XfuzzCheck (second.loadFileAsString() == third.loadFileAsString(), "a saved file does not settle");
    }
}

KAVREL_FUZZ_TARGET (SavedFileReopens)
{
    XFuzzScope scope;
    static XFuzzProjectWorld world;
    XFuzzProjectDefinitions definitions;

    const auto input = XFuzzScope::writeDataFile ("Opened.xml", data, size);
    savedFileReopens (input, "Project", savedFileProject);
    savedFileReopens (input, "Schematic", savedFileSchematic);
    return 0;
}
