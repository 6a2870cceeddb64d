#include "XObjectDefinitionLibrary.h"
#include "BinaryData.h"

#include <base/core/XLogger.h>
#include <base/settings/XXMLReader.h>

bool XObjectDefinitionLibrary::XloadLibraryXML (const char* resourceName)
{
    const juce::String name (juce::CharPointer_UTF8 (resourceName != nullptr ? resourceName : ""));

    int size = 0;
    const char* data = BinaryData::getNamedResource (resourceName, size);

    // A resource with bytes that are not UTF-8 (an image handed in by mistake)
    // is refused before the parser sees it.
    juce::String error;
    const auto root = XXMLReader::XparseData (data, data != nullptr ? (size_t) juce::jmax (0, size) : 0,
                                              "resource " + name, &error);

    if (root == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDeifnitionLibrary->XloadLibraryXML: Cannot Parse XML from resource:" + name
                                       + " *** Error : " + error);
        return false;
    }

    if (! root->getTagName().equalsIgnoreCase (C_rootTag))
    {
        XLogger::Xlog (XLOG_WARNING, "XObjectDeifnitionLibrary->XloadLibraryXML: Empty library, no definition found" + name);
        return true;
    }

    return XloadLibraryElement (*root);
}
