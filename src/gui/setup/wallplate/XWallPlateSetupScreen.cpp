#include "XWallPlateSetupScreen.h"

#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/pelmor/XPelmorZNBIODeviceProxy.h>
#include <proxy/physical/XPelmorZNBIOPhysicalDevice.h>

void XWallPlateSetupScreen::XactivateScreen (XProxyPhysicalDevice* newDevice)
{
    switchesInFlight.clear();
    XDeviceSetupScreen::XactivateScreen (newDevice);
}

XPelmorZNBIOPhysicalDevice* XWallPlateSetupScreen::xgetWallPlate() const
{
    return dynamic_cast<XPelmorZNBIOPhysicalDevice*> (device);
}

XPelmorZNBIODeviceProxy* XWallPlateSetupScreen::xgetWallPlateProxy() const
{
    auto* plate = xgetWallPlate();
    return plate != nullptr ? dynamic_cast<XPelmorZNBIODeviceProxy*> (plate->XgetDeviceProxy()) : nullptr;
}

bool XWallPlateSetupScreen::xisWallPlateOnline() const
{
    auto* plate = xgetWallPlate();

    if (plate == nullptr)
        return false;

    auto* proxy = plate->XgetDeviceProxy();
    return proxy != nullptr ? proxy->XisDeviceOnline() : plate->XisDeviceOnline();
}

bool XWallPlateSetupScreen::xisPasswordValid() const
{
    // Through the device: the Pelmor proxies answer from their own identity,
    // which the older line's check would not recognise.
    auto* proxy = device != nullptr ? dynamic_cast<XOstrevinDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
    return proxy != nullptr && device->XisDevicePasswordValid();
}

bool XWallPlateSetupScreen::xrequestRead (int command)
{
    auto* proxy = xgetWallPlateProxy();
    return proxy != nullptr && proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, (XProxyCommandType) command);
}

bool XWallPlateSetupScreen::xsend (const XWallPlateCommand& command, std::function<void (bool)> done)
{
    auto* plate = xgetWallPlate();

    if (plate == nullptr)
        return false;

    juce::Component::SafePointer<XWallPlateSetupScreen> page (this);
    auto* sentTo = device;

    return queue.XsendCommand (*plate, command, [page, sentTo, command, done = std::move (done)] (bool ok)
    {
        // The page may have moved to another device while the device answered.
        if (page == nullptr || page->device != sentTo)
            return;

        // The identity keeps what the device took until its next read.
        if (ok)
            if (auto* taker = page->xgetWallPlate())
                taker->XrecordCommandTaken (command);

        if (done)
            done (ok);
    });
}

void XWallPlateSetupScreen::xsendSwitch (juce::Button& button, const XWallPlateCommand& command, std::function<void()> onTaken,
                                         std::function<void()> refresh)
{
    juce::Component::SafePointer<juce::Button> pressed (&button);
    button.setEnabled (false);
    switchesInFlight.addIfNotAlreadyThere (&button);

    const bool queued = xsend (command, [this, pressed, onTaken = std::move (onTaken), refresh] (bool ok)
    {
        switchesInFlight.removeFirstMatchingValue (pressed.getComponent());

        if (ok && onTaken)
            onTaken();

        if (pressed != nullptr)
            pressed->setEnabled (passwordValid);

        if (refresh)
            refresh();

        repaint();
    });

    if (! queued)
    {
        switchesInFlight.removeFirstMatchingValue (&button);
        button.setEnabled (passwordValid);
    }
}

bool XWallPlateSetupScreen::xcheckName (juce::TextEditor& editor, const juce::String& prefix, const juce::String& stored)
{
    const int length = editor.getText().length();

    if (length > 0 && length <= C_maxNameLength)
        return true;

    XMessageBox::XshowWarningMessage (prefix + XTextTables::XlookupMessage (length == 0 ? 490 : 491));
    editor.setText (stored, false);
    return false;
}

void XWallPlateSetupScreen::xsetEditorEnabled (juce::TextEditor& editor, bool enabled)
{
    editor.setEnabled (enabled);
    editor.setColour (juce::TextEditor::backgroundColourId,
                      enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
}

void XWallPlateSetupScreen::xshow (juce::Component& c)
{
    if (c.getParentComponent() != this)
        addChildComponent (c);

    c.setVisible (true);
}
