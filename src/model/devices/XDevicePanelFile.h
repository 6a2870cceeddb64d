#pragma once

#include <juce_core/juce_core.h>

#include <memory>

class XBaseContainer;
class XBaseObject;

//==============================================================================
/**
    The panel files of third-party device models: the file a model's CHILD
    names in the folder "ThirdPartyControlScreen" of the data folder, and the
    panel pages read from it into a device.

    Message thread only.
*/
struct XDevicePanelFile
{
    /** The folder of the panel files. */
    static const juce::String C_folderName;         ///< "ThirdPartyControlScreen"
    static const juce::String C_pageElementName;    ///< "PELMOR_PANEL"
    static constexpr int C_panelXMLType = 4;        ///< KavrelXMLType of a panel file
    static constexpr int C_pageObjectID = 130020;   ///< XPelmorControlPanelContainer
    static constexpr int C_pageGUIObjectID = 9999999;

    /** Whether child names a plain file: not empty, no separator, not "." or
        "..". */
    static bool XisPlainFileName (const juce::String& child);

    /** The panel file child names, or an invalid file when child is no plain
        file name (logged with context). */
    static juce::File XresolvePanelFile (const juce::String& child, const juce::String& context);

    /** The root of a panel file that exists, is no folder and whose header
        gives the panel file type, parsed; null otherwise. */
    static std::unique_ptr<juce::XmlElement> XreadPanelFile (const juce::File& file);

    /** Creates a page for every element (owner device), reads it and adds it
        to container. A page that cannot be made or read is logged with
        failureText and stops the walk: null, the pages added before stay.
        Otherwise the last page added, or null for no element. */
    static XBaseObject* XaddPages (XBaseContainer& container, XBaseObject* device,
                                   const juce::Array<juce::XmlElement*>& elements, const juce::String& failureText);

    /** The children of root named name, letter case ignored, in order. */
    static juce::Array<juce::XmlElement*> XchildrenNamed (const juce::XmlElement* root, const juce::String& name);
};
