#include "XDownloadedListFile.h"

std::unique_ptr<juce::XmlElement> XreadDownloadedListFile (const juce::File& file, juce::String& reason)
{
    if (! file.existsAsFile())
    {
        reason = "File not found";
        return nullptr;
    }

    const auto text = file.loadFileAsString();
    const auto cannotParse = "Cannot parse " + file.getFullPathName() + ": ";

    // juce::XmlDocument accepts a document cut inside an end tag ("</ROO") and
    // closes the open elements itself; a complete document always ends with ">".
    if (text.isNotEmpty() && ! text.trimEnd().endsWithChar ('>'))
    {
        reason = cannotParse + "the file ends inside a tag";
        return nullptr;
    }

    juce::XmlDocument document (text);
    auto root = document.getDocumentElement();

    if (root == nullptr)
        reason = cannotParse + document.getLastParseError();

    return root;
}
