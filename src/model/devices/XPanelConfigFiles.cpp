#include "XPanelConfigFiles.h"

#include <model/controls/XControlBaseComponent.h>
#include <model/container/XBaseContainer.h>

#include <base/core/XLogger.h>
#include <base/images/XOstrevinPanelConfig.h>
#include <base/settings/XFileReplacement.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/thirdparty/XGenericProtocolDefinition.h>

#include <cstring>
#include <limits>

const juce::String XPanelConfigFiles::C_protocolFileName ("ControlGenericProtocol.xml");

juce::File XPanelConfigFiles::XgetPushFile (juce::int64 id, const juce::String& fileName)
{
    return XSystemSetting::C_Singleton.XgetDataFile (juce::String (id) + "temp_" + fileName);
}

bool XPanelConfigFiles::XwriteFramedFile (const juce::File& file, KavrelXMLType type,
                                          const std::function<bool (juce::OutputStream&)>& body,
                                          const juce::String& logName)
{
    bool started = false;
    juce::String failure;

    // The element can carry the box's passwords: no other account may read it.
    const auto result = XreplaceFileThroughTemporary (file, true, [&] (juce::OutputStream& out)
    {
        started = true;

        if (! XXMLUtility::XwriteXMLHeader (&out, type))
            failure = "Error writing header";
        else if (! body (out))
            failure = "Error writing panel XML";
        else if (! XXMLUtility::XwriteXMLFooter (&out))
            failure = "Error writing footer";

        return failure.isEmpty();
    });

    if (result == XFileReplacement::cannotWrite && failure.isEmpty())
        // Not started: the temporary file could not be made or opened.
        // Started: every write went through but the final flush did not.
        failure = started ? "Error writing footer" : "Error creating temp file";
    else if (result == XFileReplacement::cannotReplace)
        failure = "Error copying temp file";

    if (failure.isEmpty())
        return true;

    XLogger::Xlog (XLOG_ERROR, logName + ": " + failure);
    return false;
}

bool XPanelConfigFiles::XreadAndDelete (const juce::File& file, juce::MemoryBlock& bytes)
{
    bool read = false;
    bytes.reset();

    {
        juce::FileInputStream in (file);
        const auto size = in.openedOk() ? in.getTotalLength() : (juce::int64) 0;

        // The configurations count their bytes in 32 bits.
        if (size > 0 && size <= (juce::int64) std::numeric_limits<juce::uint32>::max())
        {
            bytes.setSize ((size_t) size);
            read = in.read (bytes.getData(), (int) size) == (int) size;
        }
    }

    file.deleteFile();

    if (! read)
        bytes.reset();

    return read;
}

juce::Array<KavrelObjectID> XPanelConfigFiles::XcollectControlIDs (const juce::Array<XBaseObject*>& pages,
                                                                   bool (*isPage) (const XBaseObject*), bool luaDrivers)
{
    juce::Array<KavrelObjectID> ids;

    for (auto* child : pages)
    {
        auto* page = isPage (child) ? dynamic_cast<XBaseContainer*> (child) : nullptr;

        if (page == nullptr)
            continue;

        for (auto* item : page->children)
        {
            if (auto* control = dynamic_cast<XControlBaseComponent*> (item))
            {
                if (luaDrivers)
                    control->XdetermineLuaDriverProtocol (ids);
                else
                    control->XdetermineGenericProtocol (ids);
            }
        }
    }

    return ids;
}

bool XPanelConfigFiles::XexportGenericProtocols (const juce::Array<KavrelObjectID>& ids, const juce::File& file,
                                                 juce::MemoryBlock& bytes)
{
    bytes.reset();

    const auto result = XreplaceFileThroughTemporary (file, true, [&ids] (juce::OutputStream& out)
    {
        XDefinitionLibraryManager::XexportGenericProtocolXMLHeader (&out);

        for (auto id : ids)
            if (auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) id)))
                if (! protocol->XupdateXML (&out))
                    XLogger::Xlog (XLOG_ERROR, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXML: Error writing protocol XML");

        XDefinitionLibraryManager::XexportGenericProtocolXMLFooter (&out);
        return true;
    });

    if (result == XFileReplacement::done && XreadAndDelete (file, bytes))
        return true;

    file.deleteFile();
    XLogger::Xlog (XLOG_ERROR, "XPanelConfigFiles::XexportGenericProtocols: protocol file not exported: "
                                   + file.getFullPathName());
    return false;
}

bool XPanelConfigFiles::XreadPanelConfig (const juce::File& file, XOstrevinPanelConfig& config)
{
    juce::MemoryBlock bytes;

    if (! XreadAndDelete (file, bytes))
        return false;

    std::memcpy (config.XcreatePanelConfigBuffer ((juce::uint32) bytes.getSize()), bytes.getData(), bytes.getSize());
    config.XgenerateHash();
    config.XcreatePanelGenericProtocolBuffer (0);
    return true;
}

void XPanelConfigFiles::XaddGenericProtocols (XOstrevinPanelConfig& config, const juce::Array<XBaseObject*>& pages,
                                              bool (*isPage) (const XBaseObject*), juce::int64 id)
{
    config.XcreatePanelGenericProtocolBuffer (0);
    const auto protocols = XcollectControlIDs (pages, isPage, false);
    juce::MemoryBlock bytes;

    if (! protocols.isEmpty() && XexportGenericProtocols (protocols, XgetPushFile (id, C_protocolFileName), bytes))
        std::memcpy (config.XcreatePanelGenericProtocolBuffer ((juce::uint32) bytes.getSize()), bytes.getData(),
                     bytes.getSize());
}

juce::String XPanelConfigFiles::XdriverListText (const juce::Array<int>& ids)
{
    juce::Array<int> once;

    for (auto id : ids)
        once.addIfNotAlreadyThere (id);

    juce::String text;

    for (int i = 0; i < once.size(); ++i)
        text << (i > 0 ? " " : "") << juce::String ((juce::uint64) (juce::uint32) once.getReference (i));

    return text;
}
