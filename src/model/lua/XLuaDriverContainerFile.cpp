// The Lua driver file: the container's reading and writing of it. The file
// comes from other users and from downloads, so reading trusts nothing in it.

#include "XLuaDriverContainer.h"

#include <base/core/XLogger.h>
#include <base/settings/XFileReplacement.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>
#include <definitions/thirdparty/XLuaDriverStore.h>

namespace
{
    // The driver libraries read the same elements.
    const juce::String& libraryTag = XObjectDefinitionLibrary::C_libraryTag;
    // These are references, not copies: binding one does not read the string, so it does not
    // matter whether the other source file's strings are constructed yet.
    const juce::String& driverDefTag = XLuaDriverStore::C_driverDefTag;
    const juce::String& definitionTag = XObjectDefinitionLibrary::C_definitionTag;

    bool writeTag (juce::OutputStream* stream, const juce::String& before, const juce::String& tag, const juce::String& after)
    {
        return XXMLUtility::XappendText (stream, before + tag + XXMLUtility::C_sgt + after);
    }

    // Opening and closing tags both begin and end with a line feed. Two in a row, such as LIBRARY
    // and then DRIVER_DEF, therefore have an empty line between them.
    bool openTag (juce::OutputStream* stream, const juce::String& tag)
    {
        return writeTag (stream, XXMLUtility::C_snewline + XXMLUtility::C_slt, tag, XXMLUtility::C_snewline);
    }

    bool closeTag (juce::OutputStream* stream, const juce::String& tag)
    {
        return writeTag (stream, XXMLUtility::C_snewline + XXMLUtility::C_scloselt, tag, XXMLUtility::C_snewline);
    }
}

//==============================================================================
juce::String XLuaDriverContainer::XcomputeSignature (const XLuaDeviceDriverDefinition& driver)
{
    // The order of the four texts is part of the signature; changing it would give every existing
    // driver another one. Version, second category and modification date are not included, so
    // editing those or saving again keeps the signature.
    const auto joined = driver.XgetDescription() + driver.XgetManufacturer() + driver.XgetAuthor()
                      + driver.XgetCreationDate();
    return juce::MD5 (joined.toUTF8()).toHexString();
}

bool XLuaDriverContainer::XsaveDriverXML (const juce::String& target)
{
    // The signature must be set before the definition is written, since it goes out as one of its
    // attributes. These three steps also come before the path is checked, so a refused path still
    // leaves them done.
    definition.XsetSignature (XcomputeSignature (definition));
    // The creation date is handed back unchanged. It is part of the signature just computed, which
    // would no longer match if it moved here.
    definition.XsetDates (definition.XgetCreationDate(), XUtility::XgetCurrentTimeStampUpToSecond());
    xbindPageControlsToDriver();

    // A relative path would land wherever the working folder happens to be.
    if (target.isEmpty() || ! juce::File::isAbsolutePath (target))
    {
        XLogger::Xlog (XLOG_ERROR, "XLuaDriverContainer::XsaveDriverXML: Error copying temp file");
        return false;
    }

    // Tells how far the writer below got. Each value is set before its piece is written, so after
    // a failure it names the piece that failed; none means that the writer never ran.
    enum class Step { none, header, content, footer, done };
    auto step = Step::none;

    const auto result = XreplaceFileThroughTemporary (juce::File (target), false, [&] (juce::OutputStream& out)
    {
        step = Step::header;

        if (! XXMLUtility::XwriteXMLHeader (&out, XML_TYPE_LUA_DRIVER) || ! openTag (&out, libraryTag))
            return false;

        step = Step::content;

        if (! XupdateXML (&out, false, false, false))
            return false;

        step = Step::footer;

        if (! closeTag (&out, libraryTag) || ! XXMLUtility::XwriteXMLFooter (&out))
            return false;

        // Reached only when every piece was accepted by the stream. A failure reported after this
        // arose in finishing the file or in putting it in place of the target.
        step = Step::done;
        return true;
    });

    // The result and the step together choose the message. For example, cannotWrite with the step
    // at done is logged as a footer error, while cannotReplace at the same step is logged as a
    // copying error. The reason stays null only when the step is none and the result is not
    // cannotReplace; nothing is logged here then.
    if (result != XFileReplacement::done)
    {
        const char* reason = nullptr;

        switch (step)
        {
            // The temporary file could not be made: nothing was written.
            case Step::none:     reason = result == XFileReplacement::cannotReplace ? "Error copying temp file" : nullptr; break;
            case Step::header:   reason = "Error writing header"; break;
            case Step::content:  reason = "Error writing container data"; break;
            case Step::footer:   reason = "Error writing end tag and footer"; break;
            case Step::done:     reason = result == XFileReplacement::cannotWrite ? "Error writing end tag and footer"
                                                                                  : "Error copying temp file"; break;
        }

        if (reason != nullptr)
            XLogger::Xlog (XLOG_ERROR, juce::String ("XLuaDriverContainer::XsaveDriverXML: ") + reason);

        return false;
    }

    // Comes only after the target was replaced, so a failed save leaves the modified state alone
    // and the edits still count as unsaved.
    XpropagateChildModifiedState (false);
    return true;
}

bool XLuaDriverContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    if (! openTag (stream, driverDefTag) || ! definition.XupdateXML (stream))
        return false;

    // The chain writes in file order and stops at the first failure. The interface tag is started
    // by hand instead of through openTag, because the container's attributes must still go inside
    // it.
    return closeTag (stream, driverDefTag)
        && XXMLUtility::XappendText (stream, XXMLUtility::C_snewline + XXMLUtility::C_slt + C_interfaceDefTag)
        && XBaseObject::XupdateXML (stream, false, second, third)
        && XupdateContainerXML (stream, full, second, third)
        && closeTag (stream, C_interfaceDefTag);
}

//==============================================================================
bool XLuaDriverContainer::XloadDriverXML (const juce::String& path)
{
    // juce::File expects an absolute path, so a relative one becomes an empty File here. That
    // never exists as a file and ends in the error below, as a folder does too.
    const juce::File file (juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File());

    if (path.isEmpty() || ! file.existsAsFile())
    {
        XLogger::Xlog (XLOG_ERROR, "XLuaDriverContainer::XloadDriverXML: Driver file does not exists :" + path);
        return false;
    }

    juce::String error;
    const auto root = XXMLReader::XparseFile (file, &error);

    if (root == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XLuaDriverContainer::XloadDriverXML: Cannot Parse XML from file:" + file.getFileName()
                                       + " *** Error : " + error);
        return false;
    }

    if (! root->getTagName().equalsIgnoreCase (C_rootTag))
    {
        XLogger::Xlog (XLOG_ERROR, "XLuaDriverContainer::XloadDriverXML: Not a Lua driver file :" + file.getFileName());
        return false;
    }

    auto* library = root->getChildByName (libraryTag);

    if (library == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XLuaDriverContainer::XloadDriverXML: Driver tag not found!");
        return false;
    }

    // library points into the tree that root holds, so root has to stay alive until this call
    // returns.
    return XloadXML (library);
}

bool XLuaDriverContainer::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    bool defined = false;

    // The inner break leaves only the loop over the entries; defined carries the success to the
    // outer one. If no entry of the first DRIVER_DEF can be read, those of the second are tried.
    for (auto* driverDef : element->getChildWithTagNameIterator (driverDefTag))
    {
        for (auto* entry : driverDef->getChildWithTagNameIterator (definitionTag))
            if (definition.XloadXML (entry) != 0)
            {
                defined = true;
                break;
            }

        if (defined)
            break;
    }

    // Returns before any page is cleared, so the pages held so far stay when no definition could
    // be read.
    if (! defined)
    {
        XLogger::Xlog (XLOG_ERROR, "XLuaDriverContainer::XloadXML: Driver tag not found!");
        return false;
    }

    bool pagesRead = false;

    // The attributes are read before the pages, and an element whose attributes fail has its pages
    // skipped. Clearing happens inside the loop, so without any interface element the earlier
    // pages remain beside the newly read definition.
    for (auto* interface : element->getChildWithTagNameIterator (C_interfaceDefTag))
    {
        // A failed interface element leaves its pages behind; the next one
        // starts from an empty container, so only one element's pages remain.
        XclearContainer();

        if (XNamedComponent::XloadXMLAttribute (interface) && XloadContainerXML (interface))
        {
            pagesRead = true;
            break;
        }
    }

    if (! pagesRead)
    {
        XLogger::Xlog (XLOG_ERROR, "XLuaDriverContainer::XloadXML: Interface tag not found!");
        return false;
    }

    // Reading goes through the same objects that editing changes, so the modified state is reset
    // last, once both parts are in.
    XpropagateChildModifiedState (false);
    return true;
}
