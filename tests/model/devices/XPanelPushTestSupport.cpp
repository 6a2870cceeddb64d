/*
 * Helpers for tests that load panel pages onto a device: they list what lies in the data folder,
 * hang controls with protocol bindings on a page, and turn a captured load configuration back into
 * text that can be parsed. XdataFolderModes walks the list of XdataFolderFiles, so both skip the
 * log and keep the same order.
 */
#include "XPanelPushTestSupport.h"

#include "XModelTestSupport.h"

#include <model/controls/XControlBaseComponent.h>
#include <model/container/XBaseContainer.h>

#include <base/core/XLogger.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLUtility.h>

#include <sys/stat.h>

juce::StringArray XdataFolderFiles()
{
    juce::StringArray names;

    // The search does not descend, but it lists folders as well as files, so a folder a test put
    // in a file's place shows up until it is removed.
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File (XSystemSetting::C_Singleton.dataFolder), false,
                                                            "*", juce::File::findFilesAndDirectories))
        if (entry.getFile().getFileName() != XLogger::C_logFileName)
            names.add (entry.getFile().getFileName());

    names.sort (false);
    return names;
}

juce::StringArray XdataFolderModes()
{
    juce::StringArray modes;

    for (const auto& name : XdataFolderFiles())
    {
        const auto path = juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile (name).getFullPathName();
        struct stat info {};
        // The mask drops the file type bits: 0100600 becomes 600. A name whose stat fails gives
        // -1, printed as 37777777777, which matches no real mode.
        const int mode = ::stat (path.toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
        modes.add (name + " " + juce::String::formatted ("%o", mode));
    }

    return modes;
}

void XaddProtocolControl (XBaseObject& page, int kind, juce::uint32 id)
{
    auto control = XmakeComponent<XControlBaseComponent> (&page, 112000);
    auto* binding = new XDSPGenericParameterID();
    binding->protocolID = id;
    control->parameterIDs.add (binding);
    control->controlKind = kind;
    // The cast to a reference throws std::bad_cast when page is no container.
    dynamic_cast<XBaseContainer&> (page).XaddChild (control.release());
}

void XaddUsualControls (XBaseObject& page)
{
    constexpr int generic = 3, lua = 4;
    XaddProtocolControl (page, lua, 4000001);
    XaddProtocolControl (page, generic, 960001);
    XaddProtocolControl (page, lua, 4000007);
    XaddProtocolControl (page, lua, 4000001);
    XaddProtocolControl (page, generic, 960099);
    XaddProtocolControl (page, generic, 960001);
}

XOstrevinPanelConfig* XconfigOf (const XFakePhysicalDevice::XRemoteCommand& command)
{
    // A first value that is no configuration gives null too, so callers check the result before
    // using it.
    return command.values.isEmpty() ? nullptr : dynamic_cast<XOstrevinPanelConfig*> (command.values[0].getObject());
}

juce::String XpanelTextOf (const XOstrevinPanelConfig& config)
{
    // The length comes from the stored size, so the buffer needs no terminating zero.
    return juce::String::fromUTF8 ((const char*) config.XgetPanelConfig(), (int) config.XgetPanelConfigSize());
}

juce::String XprotocolTextOf (const XOstrevinPanelConfig& config)
{
    return juce::String::fromUTF8 ((const char*) config.XgetGenericProtocol(), (int) config.XgetGenericProtocolSize());
}

int XxmlTypeOf (const juce::String& text)
{
    auto root = XXMLReader::XparseText (text, "test");
    juce::String application, version;
    KavrelOemID edition {};
    return root != nullptr ? XXMLUtility::XretrieverKavrelXMLType (root.get(), application, version, edition) : 0;
}
