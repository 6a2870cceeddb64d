#include "XObjectDefinitionLibrary.h"
#include "XDefinitionXML.h"

#include <base/core/XLogger.h>
#include <base/settings/XXMLReader.h>

const juce::String XObjectDefinitionLibrary::C_rootTag ("KAVREL");
const juce::String XObjectDefinitionLibrary::C_libraryTag ("LIBRARY");
const juce::String XObjectDefinitionLibrary::C_definitionTag ("DEFINITION");

XObjectDefinitionLibrary::~XObjectDefinitionLibrary()
{
    // Cleanup normally ran at shut-down already; what is left is still ours.
    for (juce::HashMap<int, XObjectDefinition*>::Iterator it (idIndex); it.next();)
        delete it.getValue();

    for (auto* definition : removedDefinitions)
        delete definition;
}

juce::int64 XObjectDefinitionLibrary::XgetNameHash (const juce::String& name) noexcept
{
    return name.hashCode64();
}

//==============================================================================
void XObjectDefinitionLibrary::XcleanupLibraries()
{
    ++changeCount;

    for (juce::HashMap<int, XObjectDefinition*>::Iterator it (idIndex); it.next();)
        delete it.getValue();

    nameIndex.clear();
    idIndex.clear();

    for (auto* definition : removedDefinitions)
        delete definition;

    removedDefinitions.clearQuick();
    removedDefinitions.minimiseStorageOverheads();
}

bool XObjectDefinitionLibrary::xaddDefinition (XObjectDefinition* definition)
{
    if (definition == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDefinitionLibrary::xaddDefinition: Null definition to add, skipping");
        return false;
    }

    const auto id = (int) definition->XgetDefinitionID();

    if (idIndex.contains (id))
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition id="
                                       + juce::String (definition->XgetDefinitionID()));

        if (idIndex[id] == definition)
            return true;

        // Nobody else keeps the refused definition, so it would leak otherwise.
        delete definition;
        return false;
    }

    idIndex.set (id, definition);

    const auto hash = XgetNameHash (definition->XgetName());

    if (nameIndex.contains (hash))
        XLogger::Xlog (XLOG_ERROR, "XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition name="
                                       + definition->XgetName());
    else
        nameIndex.set (hash, definition);

    return true;
}

void XObjectDefinitionLibrary::xremoveDefinition (XObjectDefinition* definition)
{
    if (definition == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDefinitionLibrary::xremoveDefinition: Null definition to remove, skipping");
        return;
    }

    if (! xholdsDefinition (definition))
        return;

    ++changeCount;
    idIndex.remove ((int) definition->XgetDefinitionID());

    // The name may have changed since the definition was indexed, so the entry
    // is found by the pointer, not by the hash of the current name; another
    // definition indexed under the same name stays reachable.
    juce::Array<juce::int64> staleKeys;

    for (juce::HashMap<juce::int64, XObjectDefinition*>::Iterator it (nameIndex); it.next();)
        if (it.getValue() == definition)
            staleKeys.add (it.getKey());

    for (auto key : staleKeys)
        nameIndex.remove (key);

    removedDefinitions.add (definition);
}

void XObjectDefinitionLibrary::XdestroyDefinition (XObjectDefinition* definition)
{
    if (definition == nullptr || ! xholdsDefinition (definition))
        return;

    // The class's own xremoveDefinition also drops it from the registers it keeps.
    xremoveDefinition (definition);
    removedDefinitions.removeFirstMatchingValue (definition);
    delete definition;
}

bool XObjectDefinitionLibrary::xholdsDefinition (const XObjectDefinition* definition) const
{
    const auto id = (int) definition->XgetDefinitionID();
    return idIndex.contains (id) && idIndex[id] == definition;
}

//==============================================================================
XObjectDefinition* XObjectDefinitionLibrary::XgetDefinition (const juce::String& name) const
{
    return nameIndex[XgetNameHash (name)];
}

XObjectDefinition* XObjectDefinitionLibrary::XgetDefinition (juce::uint32 id) const
{
    return idIndex[(int) id];
}

juce::Array<juce::uint32> XObjectDefinitionLibrary::XgetDefinitionIDList() const
{
    juce::Array<juce::uint32> ids;

    for (juce::HashMap<int, XObjectDefinition*>::Iterator it (idIndex); it.next();)
        ids.add ((juce::uint32) it.getKey());

    return ids;
}

//==============================================================================
bool XObjectDefinitionLibrary::xloadDefinitionWith (std::unique_ptr<XObjectDefinition> fresh, juce::XmlElement* element,
                                                    const char* libraryClassName)
{
    if (fresh == nullptr)
        return false;

    if (fresh->XloadXML (element) == 0)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (libraryClassName)
                                       + "->xloadComponentDefinition: Invalid definition detected!! Skipping definition!");
        return false;
    }

    // A duplicate id is logged and destroyed by xaddDefinition; the file goes on.
    xaddDefinition (fresh.release());
    return true;
}

bool XObjectDefinitionLibrary::XloadLibraryElement (const juce::XmlElement& root)
{
    if (! root.getTagName().equalsIgnoreCase (C_rootTag))
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDefinitionLibrary::XloadLibraryElement: Root element is not "
                                       + C_rootTag + ": " + root.getTagName());
        return false;
    }

    return xloadLibraryDefinitions (root);
}

bool XObjectDefinitionLibrary::xloadLibraryDefinitions (const juce::XmlElement& root)
{
    for (auto* library : root.getChildIterator())
    {
        if (! library->getTagName().equalsIgnoreCase (C_libraryTag))
            continue;

        for (auto* definition : library->getChildIterator())
            if (definition->getTagName().equalsIgnoreCase (C_definitionTag))
                if (! xloadComponentDefinition (definition))
                    return false;
    }

    return true;
}

bool XObjectDefinitionLibrary::XloadLibraryText (const juce::String& xmlText)
{
    const auto root = XXMLReader::XparseText (xmlText, "library text");

    if (root == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDefinitionLibrary::XloadLibraryText: Library text does not parse as XML");
        return false;
    }

    return XloadLibraryElement (*root);
}

bool XObjectDefinitionLibrary::XloadLibraryFile (const juce::File& file)
{
    if (! file.existsAsFile())
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDefinitionLibrary::XloadLibraryFile: Library file not found: "
                                       + file.getFullPathName());
        return false;
    }

    const auto root = XXMLReader::XparseFile (file);

    if (root == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDefinitionLibrary::XloadLibraryFile: Library file does not parse as XML: "
                                       + file.getFullPathName());
        return false;
    }

    return XloadLibraryElement (*root);
}
