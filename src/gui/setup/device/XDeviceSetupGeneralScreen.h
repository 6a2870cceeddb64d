#pragma once

#include "XDeviceSetupScreen.h"

#include <memory>

//==============================================================================
/**
    The "General" page of a device's setup dialogs: the device's name (with
    renaming), its identity, its password (add, change, clear), the project
    backup and diagnostic report downloads and the diagnostic log archive of
    the main family's processors, and a reboot. Which sections show is
    decided when the page is activated for a device; the page sizes itself to
    their total height.

    A rename or a password change is reported as done only once the device
    reports the new name or password (not when the command is queued), and
    a new password is logged in with only then; a device silent for
    confirmTimeoutMs gets the failure box. The log archive is polled once a
    second on a worker thread, one read at a time, while a log request is
    under way.

    Message thread only.
*/
class XDeviceSetupGeneralScreen : public XDeviceSetupScreen,
                                  public juce::TextEditor::Listener,
                                  public juce::Timer
{
public:
    XDeviceSetupGeneralScreen();
    ~XDeviceSetupGeneralScreen() override;

    /** Binds to device and decides the sections, their widgets and states. */
    void XactivateScreen (XProxyPhysicalDevice* device) override;

    int XgetNeededHeight (XProxyPhysicalDevice* device) const override;

    /** Ends a rename as Cancel does, resets the log request, then unbinds. */
    void XdeActivateScreen() override;

    /** Any change of the device: confirms a pending rename or password
        change once the device reports it, then repaints. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    /** The log-archive poll (1000 ms). */
    void timerCallback() override;

    /** Confirms a pending rename when the device reports the new name. */
    void XdeviceNameChangedHandler (XPhysicalDevice*, const juce::String& name) override;

    /** The sections, top to bottom. */
    enum XSection { XSECTION_NAME = 0, XSECTION_IDENTITY, XSECTION_SECURITY, XSECTION_BACKUP,
                    XSECTION_DIAGNOSTIC, XSECTION_LOG, XSECTION_RESET, XSECTION_COUNT };

    bool XisSectionShown (XSection s) const noexcept   { return layout.shown[s]; }
    int XgetSectionTop (XSection s) const noexcept     { return layout.top[s]; }
    bool XisRenamePending() const noexcept             { return pendingName.isNotEmpty(); }
    bool XisPasswordChangePending() const noexcept     { return passwordPending; }

    static constexpr int C_renameTimeoutMs = 10000;

    /** How long a queued rename or password change waits for the device. */
    int confirmTimeoutMs = C_renameTimeoutMs;

    juce::TextEditor nameEditor;
    juce::TextButton modifyButton, cancelButton, clearPasswordButton, passwordButton;
    juce::TextButton backupButton, diagnosticButton, logButton, rebootButton;

private:
    struct XRenameTimer : public juce::Timer
    {
        std::function<void()> onTimeout;
        void timerCallback() override     { stopTimer(); if (onTimeout) onTimeout(); }
    };

    static constexpr int C_passwordLookMs = 200;

    /** Waits for the device to report the password it was sent: looks
        every C_passwordLookMs (a device reports it without any notice of
        its own), and gives up once the wait set by XstartWaiting is over.
        Message thread. */
    struct XPasswordWait : public juce::Timer
    {
        std::function<bool()> reported;
        std::function<void (bool confirmed)> onEnd;

        void XstartWaiting (int timeoutMs)
        {
            deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
            startTimer (C_passwordLookMs);
        }

        void timerCallback() override
        {
            const bool confirmed = reported && reported();

            if (! confirmed && juce::Time::getMillisecondCounter() < deadline)
                return;

            stopTimer();

            if (onEnd)
                onEnd (confirmed);
        }

        juce::uint32 deadline = 0;
    };

    struct XLogPoll;

    /** Which sections a device gets, where each starts and the page's height. */
    struct XLayout
    {
        bool shown[XSECTION_COUNT] {};
        int top[XSECTION_COUNT] {};
        bool serialNumberShown = false;
        int identityHeight = 105;
        int height = 10;
    };

    static XLayout xlayOut (XProxyPhysicalDevice* device);

    juce::String xgetDeviceName() const;
    void xstartRename();
    bool xapplyNameChange();
    void xcancelNameChange();
    void xendRenameEditing();
    void xrenameConfirmed (bool confirmed);
    void xchangePassword (bool clear);
    juce::String xgetReportedPassword() const;
    void xshowPasswordState();
    void xpasswordConfirmed (bool confirmed);
    void xforgetPending();
    bool xverifyPassword();
    void xreboot();
    void xrequestLog();
    void xlogAvailable (bool available);
    void xresetLogButton();
    void xdownload (juce::TextButton* button);
    void xshowWidget (juce::Component& c, bool show);

    XLayout layout;
    bool logRequestStarted = false;
    bool nameEditing = false;
    bool deviceHasPassword = false;

    juce::String pendingName;
    XRenameTimer renameTimer;
    juce::String pendingPassword;       ///< upper case; empty when clearing
    bool passwordPending = false;
    XPasswordWait passwordTimer;
    std::shared_ptr<XLogPoll> logPoll;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupGeneralScreen)
};
