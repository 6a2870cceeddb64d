#include "XDeviceModelDefinitionLibrary.h"
#include <definitions/library/XDefinitionLibraryManager.h>

#include <base/core/XLogger.h>

XDeviceModelDefinitionLibrary::~XDeviceModelDefinitionLibrary()
{
    bootIDIndex.clear();
}

bool XDeviceModelDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    auto fresh = std::make_unique<XDeviceModelDefinition>();

    if (fresh->XloadXML (element) == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XDeviceModelDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!");
        return false;
    }

    auto* definition = fresh.release();

    // A duplicate id is destroyed by xaddDefinition; it must not reach the boot-id index.
    if (! xaddDefinition (definition))
        return true;

    const auto bootID = definition->XgetBootID();

    if (bootIDIndex.contains ((int) bootID))
        XLogger::Xlog (XLOG_ERROR, "XDeviceModelDefinitionLibrary::xloadComponentDefinition: try to add in duplicate boot ID="
                                       + juce::String ((unsigned int) bootID));
    else
        bootIDIndex.set ((int) bootID, definition);

    return true;
}

void XDeviceModelDefinitionLibrary::XcleanupLibraries()
{
    bootIDIndex.clear();
    XObjectDefinitionLibrary::XcleanupLibraries();
}

void XDeviceModelDefinitionLibrary::xremoveDefinition (XObjectDefinition* definition)
{
    if (auto* model = dynamic_cast<XDeviceModelDefinition*> (definition))
    {
        const int key = (int) model->XgetBootID();

        if (bootIDIndex.contains (key) && bootIDIndex[key] == model)
            bootIDIndex.remove (key);
    }

    XObjectDefinitionLibrary::xremoveDefinition (definition);
}

XDeviceModelDefinition* XDeviceModelDefinitionLibrary::XgetDeviceModelDefinition (juce::uint16 bootID) const
{
    return bootIDIndex[(int) bootID];
}

XDeviceModelDefinition* XDeviceModelDefinitionLibrary::XfindRegisteredDeviceModel (juce::uint16 bootID)
{
    auto* library = dynamic_cast<XDeviceModelDefinitionLibrary*> (
        XDefinitionLibraryManager::XgetLibrary (XDefinitionLibraryManager::XLIB_DEVICE_MODEL));

    return library != nullptr ? library->XgetDeviceModelDefinition (bootID) : nullptr;
}
