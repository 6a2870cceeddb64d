// The two troubleshooting recorders' start: the heartbeat monitor and the
// network message capture. The logger writes their files; stopping them is a
// plain logger call (ConsoleCommands.cpp).

#include "XConsoleCaptures.h"

#include "XConsolePrompts.h"

#include "XConsoleTexts.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <proxy/core/XDeviceProxyManager.h>

using namespace XConsoleTexts;

namespace
{
    // One manager's lock at a time, Ostrevin, Pelmor, Dante; each line takes the
    // heartbeat lock inside it, never the other way round.
    void writeDevicesOnline (XDeviceProxyManager& manager)
    {
        manager.XforEachDeviceProxy ([] (XDeviceProxy& proxy)
        {
            if (XLogger::C_heartbeatMonitor && proxy.XisDeviceOnline())
                XLogger::XheartbeatMonitor (XHEARTBEAT_ONLINE, proxy.XgetDeviceName(),
                                            XUtility::XconvertMacAddressToString (proxy.XgetDeviceMacAddress()),
                                            XUtility::XconvertIpAddressToString (proxy.XgetDeviceIPAddress()));
        });
    }
}

//==============================================================================
XConsoleCaptures::XConsoleCaptures (XConsolePrompts& p) : prompts (p)
{
}

juce::File XConsoleCaptures::xaskForRecorderFile (int explanationRow)
{
    if (! XMessageBox::XshowYesCancelMessage (message (explanationRow)))
        return {};

    // The save chooser asks before an existing file is chosen.
    return prompts.XchooseFromLastFolder (true, message (338), "*");
}

void XConsoleCaptures::XstartHeartbeatMonitor()
{
    const auto file = xaskForRecorderFile (339);

    if (file == juce::File())
        return;

    // Replaces the file object under the heartbeat lock, empties the file and
    // writes the start record.
    XLogger::XheartbeatMonitorStart (file);

    writeDevicesOnline (*XOstrevinDeviceProxyManager::XgetInstance());
    writeDevicesOnline (*XPelmorDeviceProxyManager::XgetInstance());
    writeDevicesOnline (*XDanteDeviceProxyManager::XgetInstance());
}

bool XConsoleCaptures::XstartNetworkMessageCapture()
{
    const auto file = xaskForRecorderFile (337);

    if (file == juce::File())
        return false;

    // Replaces the file object under the capture lock, empties the file and
    // sets the index back to 0.
    XLogger::XnetworkCaptureStart (file);
    return true;
}
