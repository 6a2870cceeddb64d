#include "XDownloadedListFile.h"
#include "XXMLReader.h"

#include <base/core/XLogger.h>

void XlogDownloadedListFileRefusal (const juce::File& file, const juce::String& context, const juce::String& reason)
{
    XLogger::Xlog (file.exists() ? XLOG_ERROR : XLOG_INFO, context + reason);
}

std::unique_ptr<juce::XmlElement> XreadDownloadedListFile (const juce::File& file, juce::String& reason)
{
    if (! file.existsAsFile())
    {
        reason = "File not found";
        return nullptr;
    }

    const auto cannotParse = "Cannot parse " + file.getFullPathName() + ": ";
    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
    {
        reason = cannotParse + XXMLReader::C_unreadableFile;
        return nullptr;
    }

    // juce::XmlDocument accepts a document cut inside an end tag ("</ROO") and
    // closes the open elements itself; a complete document always ends with ">".
    const auto* text = static_cast<const char*> (bytes.getData());
    auto end = bytes.getSize();

    while (end > 0 && juce::CharacterFunctions::isWhitespace (text[end - 1]))
        --end;

    if (bytes.getSize() > 0 && (end == 0 || text[end - 1] != '>'))
    {
        reason = cannotParse + "the file ends inside a tag";
        return nullptr;
    }

    // A cached list is read at every start: a list the parser cannot be
    // trusted with would stop every start, so it is refused here as well as
    // before it is stored.
    juce::String error;
    auto root = XXMLReader::XparseData (bytes, file.getFullPathName(), &error);

    if (root == nullptr)
        reason = cannotParse + error;

    return root;
}
