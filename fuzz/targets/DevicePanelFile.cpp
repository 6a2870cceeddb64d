// Device panel files ("ThirdPartyControlScreen/<name>"): the panel pages of a
// controlled device, which the user may copy in from anywhere. The file is
// read as a device reads it; a file that reads gives its page elements to the
// page reader of a device's panel container.
//
// Input: the file.

#include "XFuzzTarget.h"

#include <model/container/XBaseContainer.h>
#include <model/container/XModelRegistration.h>
#include <model/devices/XDevicePanelFile.h>

KAVREL_FUZZ_TARGET (DevicePanelFile)
{
    XFuzzScope scope;
    static const bool registered = [] { XModelRegistration::XregisterClasses(); return true; }();
    (void) registered;

    const auto name = juce::String ("Panel.xml");
    XfuzzCheck (XDevicePanelFile::XisPlainFileName (name), "a plain name is a plain file name");
    const auto file = XFuzzScope::writeDataFile (XDevicePanelFile::C_folderName + "/" + name, data, size);

    auto root = XDevicePanelFile::XreadPanelFile (file);

    if (root == nullptr)
        return 0;

    juce::Array<juce::XmlElement*> pages;

    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (XDevicePanelFile::C_pageElementName))
            pages.add (child);

    // The pages go into a page container, as into the device whose panels
    // they are; they are read for themselves, not for their place.
    std::unique_ptr<XBaseObject> holder (XBaseObject::XcreateObject (XDevicePanelFile::C_pageObjectID, nullptr, nullptr));

    if (auto* container = dynamic_cast<XBaseContainer*> (holder.get()))
        XDevicePanelFile::XaddPages (*container, nullptr, pages, "DevicePanelFile: page not read");

    return 0;
}
