#include "XDeviceSetupGeneralScreen.h"

#include <base/core/XLogger.h>
#include <base/core/XOwnedThreads.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/widgets/XFileSelectionBox.h>
#include <proxy/physical/XDSPPhysicalDevice.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>
#include <proxy/pelmor/XPelmorDSPDeviceProxy.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>
#include <proxy/physical/XPelmorPhysicalDevice.h>
#include <proxy/physical/XPhysicalDeviceManager.h>


namespace
{
    juce::String xDeviceSetupGeneralLabel (int row)     { return XTextTables::XlookupLabel (row); }
    juce::String xDeviceSetupGeneralMessage (int row)   { return XTextTables::XlookupMessage (row); }

    bool xDeviceSetupGeneralHasFlag (XProxyPhysicalDevice* device, const char* attribute)
    {
        auto* ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (device);
        return ostrevin != nullptr && ostrevin->XgetModelFlag (attribute);
    }

    bool xDeviceSetupGeneralPasswordValid (XProxyPhysicalDevice* device)
    {
        auto* proxy = device != nullptr ? dynamic_cast<XOstrevinDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
        return proxy != nullptr && proxy->XisDevicePasswordValid();
    }
}

//==============================================================================
/** One log-archive read at a time, on a worker thread; the answer is posted
    back to the screen, which may be gone by then. */
struct XDeviceSetupGeneralScreen::XLogPoll
{
    std::atomic<bool> outstanding { false };
};

//==============================================================================
XDeviceSetupGeneralScreen::XDeviceSetupGeneralScreen()
{
    nameEditor.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    XfitCaptions ({ xDeviceSetupGeneralLabel (188), xDeviceSetupGeneralLabel (957), xDeviceSetupGeneralLabel (21),
                    xDeviceSetupGeneralLabel (23), xDeviceSetupGeneralLabel (192) });
    modifyButton.setButtonText (xDeviceSetupGeneralLabel (220));
    cancelButton.setButtonText (xDeviceSetupGeneralLabel (80));
    clearPasswordButton.setButtonText (xDeviceSetupGeneralLabel (222));
    passwordButton.setButtonText (xDeviceSetupGeneralLabel (224));
    backupButton.setButtonText (xDeviceSetupGeneralLabel (822));
    backupButton.setTooltip (XTooltips::XgetText (186));
    diagnosticButton.setButtonText (xDeviceSetupGeneralLabel (786));
    diagnosticButton.setTooltip (XTooltips::XgetText (178));
    rebootButton.setButtonText (xDeviceSetupGeneralLabel (218));
    xresetLogButton();

    for (auto* b : { &modifyButton, &cancelButton, &clearPasswordButton, &passwordButton, &backupButton,
                     &diagnosticButton, &logButton, &rebootButton })
        b->addListener (this);

    logPoll = std::make_shared<XLogPoll>();
    renameTimer.onTimeout = [this] { xrenameConfirmed (false); };
    passwordTimer.reported = [this] { return xgetReportedPassword() == pendingPassword; };
    passwordTimer.onEnd = [this] (bool confirmed) { xpasswordConfirmed (confirmed); };
}

XDeviceSetupGeneralScreen::~XDeviceSetupGeneralScreen()
{
    stopTimer();
    xforgetPending();
    nameEditor.removeListener (this);
    xbind (nullptr);
}

juce::String XDeviceSetupGeneralScreen::xgetDeviceName() const
{
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;
    return identity != nullptr ? identity->deviceName : juce::String();
}

void XDeviceSetupGeneralScreen::xshowWidget (juce::Component& c, bool show)
{
    if (show)
        addAndMakeVisible (c);
    else if (c.getParentComponent() == this)
        removeChildComponent (&c);
}

void XDeviceSetupGeneralScreen::xresetLogButton()
{
    logRequestStarted = false;
    logButton.setButtonText (xDeviceSetupGeneralLabel (991));
    logButton.setTooltip (XTooltips::XgetText (234));
    stopTimer();
}

//==============================================================================
XDeviceSetupGeneralScreen::XLayout XDeviceSetupGeneralScreen::xlayOut (XProxyPhysicalDevice* device)
{
    XLayout layout;
    auto* dsp = dynamic_cast<XPelmorDSPPhysicalDevice*> (device);
    auto* dspProxy = dsp != nullptr ? dynamic_cast<XPelmorDSPDeviceProxy*> (dsp->XgetDeviceProxy()) : nullptr;
    auto& shown = layout.shown;

    if (device != nullptr)
    {
        shown[XSECTION_NAME] = shown[XSECTION_IDENTITY] = true;
        shown[XSECTION_SECURITY] = xDeviceSetupGeneralHasFlag (device, "SET_PASS");
        shown[XSECTION_BACKUP] = dspProxy != nullptr && dspProxy->XhasProjectBackup() && dspProxy->XisDevicePasswordValid();
        shown[XSECTION_DIAGNOSTIC] = dspProxy != nullptr && dspProxy->XhasDiagnosticReport();
        shown[XSECTION_LOG] = dsp != nullptr || dynamic_cast<XZNBQuiloPhysicalDevice*> (device) != nullptr;
        shown[XSECTION_RESET] = xDeviceSetupGeneralHasFlag (device, "REMOTE_RST")
                                 && xDeviceSetupGeneralPasswordValid (device);
    }

    layout.serialNumberShown = device != nullptr && device->XgetDeviceSerialNumber().isNotEmpty();
    layout.identityHeight = layout.serialNumberShown ? 130 : 105;

    // The name's row, the identity block, then each button row of 65.
    int y = 10;
    layout.top[XSECTION_NAME] = 10;

    for (int s = 0; s < XSECTION_COUNT; ++s)
    {
        if (! shown[s])
            continue;

        layout.top[s] = y;
        y += s == XSECTION_NAME ? 65 : s == XSECTION_IDENTITY ? layout.identityHeight + 10 : 65;
    }

    layout.height = y;
    return layout;
}

int XDeviceSetupGeneralScreen::XgetNeededHeight (XProxyPhysicalDevice* device) const
{
    return xlayOut (device).height;
}

void XDeviceSetupGeneralScreen::XactivateScreen (XProxyPhysicalDevice* newDevice)
{
    if (nameEditing)
        xcancelNameChange();

    // A rename or password change still waiting for its confirmation
    // belongs to the old device.
    xforgetPending();

    xbind (newDevice);

    layout = xlayOut (device);

    auto* ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (device);
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    const bool online = proxy != nullptr ? proxy->XisDeviceOnline() : (device != nullptr && device->XisDeviceOnline());

    xshowWidget (nameEditor, layout.shown[XSECTION_NAME]);
    xshowWidget (modifyButton, layout.shown[XSECTION_NAME]);
    xshowWidget (cancelButton, false);

    if (layout.shown[XSECTION_NAME])
    {
        nameEditor.setEnabled (false);
        nameEditor.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
        nameEditor.setText (xgetDeviceName(), false);
        modifyButton.setEnabled (online && ostrevin != nullptr && xDeviceSetupGeneralPasswordValid (device));
    }

    xshowWidget (passwordButton, layout.shown[XSECTION_SECURITY]);
    xshowWidget (clearPasswordButton, layout.shown[XSECTION_SECURITY]);
    xshowPasswordState();

    const std::pair<XSection, juce::TextButton*> singles[] =
    {
        { XSECTION_BACKUP, &backupButton }, { XSECTION_DIAGNOSTIC, &diagnosticButton },
        { XSECTION_LOG, &logButton }, { XSECTION_RESET, &rebootButton },
    };

    xresetLogButton();

    for (const auto& [section, button] : singles)
    {
        xshowWidget (*button, layout.shown[section]);
        button->setEnabled (layout.shown[section] && online);
    }

    setBounds (0, 0, getWidth(), layout.height);
    resized();
    repaint();
}

void XDeviceSetupGeneralScreen::XdeActivateScreen()
{
    if (nameEditing)
        xcancelNameChange();

    xforgetPending();
    xresetLogButton();
    logButton.setEnabled (true);
    XDeviceSetupScreen::XdeActivateScreen();
}

//==============================================================================
void XDeviceSetupGeneralScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    static const int titles[XSECTION_COUNT] = { 131, 196, 217, 820, 821, 994, 198 };

    for (int s = 0; s < XSECTION_COUNT; ++s)
    {
        if (! layout.shown[s])
            continue;

        const int top = layout.top[s];
        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        g.drawRoundedRectangle (50.0f, (float) top, (float) (w - 100), s == XSECTION_IDENTITY ? (float) layout.identityHeight : 55.0f, 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
        g.drawText (xDeviceSetupGeneralLabel (titles[s]), 55, top + 2, 400, 15, juce::Justification::centredLeft, true);
    }

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);

    if (layout.shown[XSECTION_NAME])
        g.drawText (xDeviceSetupGeneralLabel (188), C_captionX, layout.top[XSECTION_NAME] + 20, captionWidth, 20,
                    juce::Justification::centredLeft, true);

    if (layout.shown[XSECTION_IDENTITY])
    {
        const int top = layout.top[XSECTION_IDENTITY] + (layout.serialNumberShown ? 45 : 20);
        auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
        const juce::String values[] =
        {
            proxy != nullptr ? XUtility::XconvertMacAddressToString (proxy->XgetDeviceMacAddress()) : juce::String(),
            proxy != nullptr ? proxy->XgetDeviceModelDescription() : juce::String(),
            proxy != nullptr ? proxy->XgetDeviceFullVersionString() : juce::String(),
        };
        const int captions[] = { 21, 23, 192 };

        if (layout.serialNumberShown)
        {
            const int row = layout.top[XSECTION_IDENTITY] + 20;
            g.drawText (xDeviceSetupGeneralLabel (957), C_captionX, row, captionWidth, 20, juce::Justification::centredLeft, true);
            // Done lets go of the device before the window has gone: the
            // page may paint once more without it.
            g.drawText (device != nullptr ? device->XgetDeviceSerialNumber() : juce::String(), XgetValueX(), row,
                        XgetValueWidth (w), 20, juce::Justification::centredLeft, true);
        }

        for (int i = 0; i < 3; ++i)
        {
            g.drawText (xDeviceSetupGeneralLabel (captions[i]), C_captionX, top + 25 * i, captionWidth, 20, juce::Justification::centredLeft, true);
            g.drawText (values[i], XgetValueX(), top + 25 * i, XgetValueWidth (w), 20, juce::Justification::centredLeft, true);
        }
    }

    if (layout.shown[XSECTION_SECURITY])
        g.drawText (xDeviceSetupGeneralMessage (deviceHasPassword ? 39 : 38), 75, layout.top[XSECTION_SECURITY] + 20, w - 325, 20,
                    juce::Justification::centredLeft, true);
}

void XDeviceSetupGeneralScreen::resized()
{
    const int w = getWidth();

    if (layout.shown[XSECTION_NAME])
    {
        const int top = layout.top[XSECTION_NAME];
        // The two buttons stand right of the name, 70 in from the right edge,
        // each as wide as its text needs.
        const int cancelWidth = XgetButtonWidth (cancelButton, { cancelButton.getButtonText() }, 50, 25);
        const int modifyWidth = XgetButtonWidth (modifyButton, { xDeviceSetupGeneralLabel (220), xDeviceSetupGeneralLabel (225) }, 50, 25);
        const int modifyX = w - 70 - cancelWidth - modifyWidth;
        nameEditor.setBounds (XgetValueX(), top + 20, modifyX - 5 - XgetValueX(), 20);
        modifyButton.setBounds (modifyX, top + 20, modifyWidth, 25);
        cancelButton.setBounds (w - 70 - cancelWidth, top + 20, cancelWidth, 25);
    }

    if (layout.shown[XSECTION_SECURITY])
    {
        const int top = layout.top[XSECTION_SECURITY];
        const int passwordWidth = XgetButtonWidth (passwordButton, { xDeviceSetupGeneralLabel (224), xDeviceSetupGeneralLabel (223) }, 90, 25);
        const int clearWidth = XgetButtonWidth (clearPasswordButton, { clearPasswordButton.getButtonText() }, 90, 25);
        passwordButton.setBounds (w - 70 - passwordWidth, top + 20, passwordWidth, 25);
        clearPasswordButton.setBounds (w - 70 - passwordWidth - clearWidth, top + 20, clearWidth, 25);
    }

    for (auto [section, button] : { std::pair<XSection, juce::TextButton*> { XSECTION_BACKUP, &backupButton },
                                    { XSECTION_DIAGNOSTIC, &diagnosticButton }, { XSECTION_LOG, &logButton } })
        if (layout.shown[section])
            button->setBounds ((w - 200) / 2, layout.top[section] + 20, 200, 25);

    if (layout.shown[XSECTION_RESET])
        rebootButton.setBounds ((w - 150) / 2, layout.top[XSECTION_RESET] + 20, 150, 25);
}

//==============================================================================
void XDeviceSetupGeneralScreen::buttonClicked (juce::Button* button)
{
    if (button == &modifyButton)
    {
        if (! nameEditing)
            xstartRename();
        else if (! xapplyNameChange())
            xcancelNameChange();
    }
    else if (button == &cancelButton)
    {
        xcancelNameChange();
    }
    else if (button == &passwordButton || button == &clearPasswordButton)
    {
        xchangePassword (button == &clearPasswordButton);
    }
    else if (button == &rebootButton)
    {
        xreboot();
    }
    else if (button == &logButton)
    {
        if (! logRequestStarted)
            xrequestLog();
        else
            xdownload (&logButton);
    }
    else if (button == &backupButton || button == &diagnosticButton)
    {
        xdownload (static_cast<juce::TextButton*> (button));
    }
}

void XDeviceSetupGeneralScreen::textEditorReturnKeyPressed (juce::TextEditor&)
{
    if (! xapplyNameChange())
        xcancelNameChange();
}

void XDeviceSetupGeneralScreen::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    xcancelNameChange();
}

void XDeviceSetupGeneralScreen::xstartRename()
{
    nameEditing = true;
    modifyButton.setButtonText (xDeviceSetupGeneralLabel (225));
    nameEditor.setEnabled (true);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_fieldEnabledColour);
    nameEditor.addListener (this);
    xshowWidget (cancelButton, true);
    resized();

    if (nameEditor.isShowing())
        nameEditor.grabKeyboardFocus();
}

void XDeviceSetupGeneralScreen::xendRenameEditing()
{
    nameEditor.setEnabled (false);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
    modifyButton.setButtonText (xDeviceSetupGeneralLabel (220));
    xshowWidget (cancelButton, false);
}

void XDeviceSetupGeneralScreen::xcancelNameChange()
{
    nameEditing = false;
    nameEditor.removeListener (this);
    xendRenameEditing();
    nameEditor.setText (xgetDeviceName(), false);
}

bool XDeviceSetupGeneralScreen::xapplyNameChange()
{
    nameEditing = false;
    nameEditor.removeListener (this);
    auto* ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (device);

    if (ostrevin == nullptr)
        return false;

    const auto oldName = xgetDeviceName();
    const auto newName = nameEditor.getText();

    if (newName == oldName)
    {
        XMessageBox::XshowWarningMessage (xDeviceSetupGeneralMessage (101));
        return false;
    }

    if (newName.trim().isEmpty())
    {
        XMessageBox::XshowWarningMessage (xDeviceSetupGeneralMessage (51));
        nameEditor.setText (oldName, false);
        return false;
    }

    if (! XPhysicalDeviceManager::XgetInstance()->XcheckAvailableDeviceName (newName))
    {
        XMessageBox::XshowWarningMessage (xDeviceSetupGeneralMessage (52));
        nameEditor.setText (oldName, false);
        return false;
    }

    bool result = false;

    if (XMessageBox::XshowYesNoMessage (xDeviceSetupGeneralMessage (103) + "\"" + newName + "\"" + xDeviceSetupGeneralMessage (36)))
    {
        // The box may have outlived the device.
        auto* proxy = device != nullptr ? dynamic_cast<XOstrevinDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;

        if (proxy != nullptr && proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_SET_NAME, juce::var (newName)))
        {
            // Queued is not done: success is told when the device reports the name.
            pendingName = newName;
            renameTimer.startTimer (confirmTimeoutMs);
            result = true;
        }
        else
        {
            XMessageBox::XshowWarningNotice (xDeviceSetupGeneralMessage (50));
            nameEditor.setText (xgetDeviceName(), false);
        }
    }

    xendRenameEditing();
    return result;
}

void XDeviceSetupGeneralScreen::XdeviceNameChangedHandler (XPhysicalDevice*, const juce::String& name)
{
    if (pendingName.isNotEmpty() && (name == pendingName || xgetDeviceName() == pendingName))
        xrenameConfirmed (true);
    else if (! nameEditing)
        nameEditor.setText (xgetDeviceName(), false);
}

void XDeviceSetupGeneralScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (pendingName.isNotEmpty() && xgetDeviceName() == pendingName)
        xrenameConfirmed (true);

    if (passwordPending && xgetReportedPassword() == pendingPassword)
        xpasswordConfirmed (true);

    repaint();
}

void XDeviceSetupGeneralScreen::xrenameConfirmed (bool confirmed)
{
    if (pendingName.isEmpty())
        return;

    renameTimer.stopTimer();
    pendingName.clear();

    if (! nameEditing)
        nameEditor.setText (xgetDeviceName(), false);

    if (confirmed)
        XMessageBox::XshowInfoMessage (xDeviceSetupGeneralMessage (49));
    else
        XMessageBox::XshowWarningNotice (xDeviceSetupGeneralMessage (50));
}

//==============================================================================
bool XDeviceSetupGeneralScreen::xverifyPassword()
{
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;

    if (XOstrevinPhysicalDevice::XgetDevicePassword (proxy).isEmpty())
        return true;

    juce::String entry;

    if (! XMessageBox::XgetUserStringInput (xDeviceSetupGeneralLabel (223), xDeviceSetupGeneralMessage (40), entry, true))
        return false;

    proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    const auto check = XOstrevinPhysicalDevice::XcheckPassword (proxy, entry);

    if (check != XOstrevinPhysicalDevice::XPASSWORD_ACCEPTED)
    {
        XLogger::Xlog (XLOG_WARNING, juce::String ("XDeviceSetupGeneralScreen->xverifyPassword: password refused: ")
                                         + XOstrevinPhysicalDevice::XdescribePasswordCheck (check));
        XMessageBox::XshowWarningMessage (check == XOstrevinPhysicalDevice::XPASSWORD_NO_DEVICE ? xDeviceSetupGeneralLabel (255)
                                                                                                 : xDeviceSetupGeneralMessage (47));
        return false;
    }

    return true;
}

void XDeviceSetupGeneralScreen::xchangePassword (bool clear)
{
    if (dynamic_cast<XOstrevinPhysicalDevice*> (device) == nullptr || ! xverifyPassword())
        return;

    juce::String first, second;

    if (clear)
    {
        if (! XMessageBox::XshowYesNoMessage (xDeviceSetupGeneralMessage (48)))
            return;
    }
    else
    {
        if (! XMessageBox::XgetUserStringInput (xDeviceSetupGeneralLabel (223), xDeviceSetupGeneralMessage (41), first, true)
             || ! XMessageBox::XgetUserStringInput (xDeviceSetupGeneralLabel (223), xDeviceSetupGeneralMessage (42), second, true))
            return;

        if (XOstrevinPhysicalDevice::XpasswordFromEntry (first) != XOstrevinPhysicalDevice::XpasswordFromEntry (second))
        {
            XMessageBox::XshowInfoMessage (xDeviceSetupGeneralMessage (46));
            return;
        }
    }

    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;

    if (proxy == nullptr)
        return;

    const auto password = clear ? juce::String() : XOstrevinPhysicalDevice::XpasswordFromEntry (first);

    if (! XOstrevinPhysicalDevice::XsetDevicePassword (proxy, password))
    {
        XMessageBox::XshowInfoMessage (xDeviceSetupGeneralMessage (44));
        return;
    }

    // Logging in with a password the device never took would lock this
    // console out of it: wait for the device to report it.
    pendingPassword = password;
    passwordPending = true;
    passwordTimer.XstartWaiting (confirmTimeoutMs);
}

void XDeviceSetupGeneralScreen::xshowPasswordState()
{
    auto* proxy = device != nullptr ? dynamic_cast<XOstrevinDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
    const bool online = proxy != nullptr && proxy->XisDeviceOnline();
    deviceHasPassword = proxy != nullptr && proxy->XisDeviceHasPassword();
    passwordButton.setButtonText (xDeviceSetupGeneralLabel (deviceHasPassword ? 223 : 224));
    passwordButton.setEnabled (online);
    clearPasswordButton.setEnabled (online && deviceHasPassword);
    repaint();
}

juce::String XDeviceSetupGeneralScreen::xgetReportedPassword() const
{
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    return XOstrevinPhysicalDevice::XgetDevicePassword (proxy);
}

void XDeviceSetupGeneralScreen::xpasswordConfirmed (bool confirmed)
{
    if (! passwordPending)
        return;

    passwordTimer.stopTimer();
    passwordPending = false;
    const auto password = pendingPassword;
    pendingPassword.clear();

    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    const bool ok = confirmed && proxy != nullptr && XOstrevinPhysicalDevice::XloginToDevice (proxy, password, true);

    xshowPasswordState();
    XMessageBox::XshowInfoMessage (xDeviceSetupGeneralMessage (ok ? (password.isEmpty() ? 45 : 43) : 44));
}

void XDeviceSetupGeneralScreen::xforgetPending()
{
    renameTimer.stopTimer();
    pendingName.clear();
    passwordTimer.stopTimer();
    passwordPending = false;
    pendingPassword.clear();
}

void XDeviceSetupGeneralScreen::xreboot()
{
    if (dynamic_cast<XOstrevinPhysicalDevice*> (device) == nullptr)
        return;

    if (! XMessageBox::XshowOkCancelMessageCancelByDefault (xDeviceSetupGeneralMessage (31) + xgetDeviceName() + xDeviceSetupGeneralMessage (477)
                                             + xDeviceSetupGeneralMessage (36)))
        return;

    if (auto* proxy = device != nullptr ? dynamic_cast<XOstrevinDeviceProxy*> (device->XgetDeviceProxy()) : nullptr)
        proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_RESET_DEVICE);
}

//==============================================================================
void XDeviceSetupGeneralScreen::xrequestLog()
{
    auto* pelmor = dynamic_cast<XPelmorPhysicalDevice*> (device);

    if (pelmor == nullptr)
        return;

    logRequestStarted = true;

    if (auto* proxy = dynamic_cast<XPelmorDeviceProxy*> (pelmor->XgetDeviceProxy()))
    {
        // A TCP exchange: made on a worker so the dialog keeps responding.
        XOwnedThreads::XbackgroundJobs().Xstart ([request = proxy->XgetLogPrepareRequest()] { request(); });
    }

    startTimer (1000);
}

void XDeviceSetupGeneralScreen::timerCallback()
{
    if (! isShowing())
    {
        stopTimer();
        return;
    }

    auto* pelmor = dynamic_cast<XPelmorPhysicalDevice*> (device);
    auto* proxy = pelmor != nullptr ? dynamic_cast<XPelmorDeviceProxy*> (pelmor->XgetDeviceProxy()) : nullptr;

    if (proxy == nullptr || logPoll->outstanding.exchange (true))
        return;

    auto query = proxy->XgetDiagnosticArchiveQuery();
    auto poll = logPoll;
    juce::Component::SafePointer<XDeviceSetupGeneralScreen> screen (this);

    XOwnedThreads::XbackgroundJobs().Xstart ([query, poll, screen]
    {
        const bool available = query();
        juce::MessageManager::callAsync ([poll, screen, available]
        {
            poll->outstanding = false;

            if (screen != nullptr && screen->logRequestStarted)
                screen->xlogAvailable (available);
        });
    });
}

void XDeviceSetupGeneralScreen::xlogAvailable (bool available)
{
    logButton.setButtonText (xDeviceSetupGeneralLabel (available ? 993 : 992));
    logButton.setTooltip (XTooltips::XgetText (available ? 236 : 235));
    logButton.setEnabled (available);
}

void XDeviceSetupGeneralScreen::xdownload (juce::TextButton* button)
{
    const bool diagnostic = button == &diagnosticButton;
    const bool backup = button == &backupButton;
    auto* dsp = dynamic_cast<XPelmorDSPPhysicalDevice*> (device);
    auto* pelmor = dynamic_cast<XPelmorPhysicalDevice*> (device);

    if ((diagnostic || backup) ? dsp == nullptr : pelmor == nullptr)
        return;

    if (diagnostic && ! XMessageBox::XshowOkCancelMessage (xDeviceSetupGeneralMessage (354)))
        return;

    auto& settings = XSystemSetting::XgetSettings();
    const auto start = settings.lastBrowseFolder.isDirectory() ? settings.lastBrowseFolder
                                                               : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    juce::File chosen;

    if (! XFileSelectionBox::XgetFileChooser().XbrowseForFileToSave (xDeviceSetupGeneralLabel (backup ? 823 : 787), start,
                                                                     backup ? "*.pjxml" : (diagnostic ? "*" : "*.gz"), chosen)
         || chosen.getFullPathName().isEmpty())
        return;

    settings.lastBrowseFolder = chosen.getParentDirectory();

    // The chooser ran a modal loop: the device may have gone meanwhile.
    dsp = dynamic_cast<XPelmorDSPPhysicalDevice*> (device);
    pelmor = dynamic_cast<XPelmorPhysicalDevice*> (device);

    if (backup && dsp != nullptr)
        dsp->XreadProjectBackupFile (chosen.getFullPathName());
    else if (diagnostic && dsp != nullptr && dsp->XgetDeviceProxy() != nullptr)
        dsp->XgetDeviceProxy()->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_COPY_FILE, juce::var (chosen.getFullPathName()));
    else if (! backup && ! diagnostic && pelmor != nullptr)
        pelmor->XreadDiagnosticZipFile (chosen.getFullPathName());
}
