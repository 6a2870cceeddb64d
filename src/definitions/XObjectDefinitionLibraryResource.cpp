#include "XObjectDefinitionLibrary.h"
#include "BinaryData.h"

#include <base/core/XLogger.h>

bool XObjectDefinitionLibrary::XloadLibraryXML (const char* resourceName)
{
    const juce::String name (juce::CharPointer_UTF8 (resourceName != nullptr ? resourceName : ""));

    int size = 0;
    const char* data = BinaryData::getNamedResource (resourceName, size);

    // The store puts a zero byte after every resource, so the text ends there at
    // the latest; a resource with bytes that are not UTF-8 (an image handed in by
    // mistake) is refused before the parser sees it.
    if (data != nullptr && ! juce::CharPointer_UTF8::isValidString (data, size))
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDeifnitionLibrary->XloadLibraryXML: Cannot Parse XML from resource:" + name
                                       + " *** Error : resource is not UTF-8 text");
        return false;
    }

    const juce::String text (juce::CharPointer_UTF8 (data != nullptr ? data : ""));

    juce::XmlDocument document (text);
    const auto root = document.getDocumentElement();

    if (root == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectDeifnitionLibrary->XloadLibraryXML: Cannot Parse XML from resource:" + name
                                       + " *** Error : " + document.getLastParseError());
        return false;
    }

    if (! root->getTagName().equalsIgnoreCase (C_rootTag))
    {
        XLogger::Xlog (XLOG_WARNING, "XObjectDeifnitionLibrary->XloadLibraryXML: Empty library, no definition found" + name);
        return true;
    }

    return XloadLibraryElement (*root);
}
