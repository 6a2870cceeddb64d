#include "XDevicePanelFile.h"

#include <model/container/XBaseContainer.h>

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLUtility.h>

const juce::String XDevicePanelFile::C_folderName ("ThirdPartyControlScreen");
const juce::String XDevicePanelFile::C_pageElementName ("PELMOR_PANEL");

bool XDevicePanelFile::XisPlainFileName (const juce::String& child)
{
    return child.isNotEmpty() && ! child.containsAnyOf ("/\\") && child != "." && child != ".."
        && ! child.containsChar (0);
}

juce::File XDevicePanelFile::XresolvePanelFile (const juce::String& child, const juce::String& context)
{
    // The name comes from a definition a user may have installed; it must
    // not reach outside the panel folder.
    if (! XisPlainFileName (child))
    {
        XLogger::Xlog (XLOG_ERROR, context + ": Panel file name refused: \"" + child + "\"");
        return {};
    }

    return XSystemSetting::C_Singleton.XgetDataFile (C_folderName).getChildFile (child);
}

std::unique_ptr<juce::XmlElement> XDevicePanelFile::XreadPanelFile (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return nullptr;

    auto root = XXMLReader::XparseFile (file);
    juce::String application, version;
    KavrelOemID edition {};

    if (root == nullptr || XXMLUtility::XretrieverKavrelXMLType (root.get(), application, version, edition) != C_panelXMLType)
        return nullptr;

    return root;
}

juce::Array<juce::XmlElement*> XDevicePanelFile::XchildrenNamed (const juce::XmlElement* root, const juce::String& name)
{
    juce::Array<juce::XmlElement*> found;

    if (root != nullptr)
        for (auto* child : root->getChildIterator())
            if (child->getTagName().equalsIgnoreCase (name))
                found.add (child);

    return found;
}

XBaseObject* XDevicePanelFile::XaddPages (XBaseContainer& container, XBaseObject* device,
                                          const juce::Array<juce::XmlElement*>& elements,
                                          const juce::String& failureText)
{
    XBaseObject* last = nullptr;

    for (auto* element : elements)
    {
        std::unique_ptr<XBaseObject> page (XBaseObject::XcreateObject (C_pageObjectID, device, nullptr));

        // The factory has initialised the page; the GUI id is the device's choice.
        if (page != nullptr)
            page->guiObjectID = C_pageGUIObjectID;

        if (page == nullptr || ! page->XloadXML (element))
        {
            XLogger::Xlog (XLOG_ERROR, failureText);
            return nullptr;
        }

        last = page.get();
        container.XaddChild (page.release());
    }

    return last;
}
