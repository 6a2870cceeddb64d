#pragma once

#include "XDeviceSetupScreen.h"

#include <gui/modal/XModalDialog.h>

#include <atomic>
#include <functional>
#include <memory>

class XOstrevinDeviceProxy;
class XPelmorDSPDeviceProxy;

//==============================================================================
/**
    The "Network" page of a device's setup dialogs, in three stacked sections:

    - "Control Network": the device's address, mask, gateway, DHCP flag and,
      on the Pelmor line, its DNS server, changed in one change / Apply /
      Cancel cycle and sent as one network configuration;
    - "DNS and Time Zone": network time, the time zone (a row of XTimeZone or
      a rule of the user's), the older line's DNS server and, on the Pelmor
      line's processors, the device clock, read once a second and drawn red
      when it is not within 30 s of the computer's;
    - "Connectivity Test": the TCP and UDP tests and the UDP statistic with its
      response-time histogram, run on a local interface the user picks when
      the computer has more than one.

    Which sections show is decided when the page is activated for a device
    (an older-line or Pelmor device gets the address section; the model's
    "CHECK_CLOCK" and "NET_TEST" flags add the others); the page sizes its
    height to them.

    Sends go to the proxy's pool and return at once, so "done" is told only
    when the device reports the new settings back, also after the page was
    left (the device is then found again by its id); a device silent for
    C_confirmationTimeoutMs gets the failure box instead. At most one clock
    read is under way at a time. The statistic this page started is stopped
    when the page is deactivated.

    Message thread only.
*/
class XDeviceSetupNetworkScreen : public XDeviceSetupScreen,
                                  public XModalDialogResultListener,
                                  public juce::TextEditor::Listener,
                                  public juce::ComboBox::Listener,
                                  public juce::ActionListener,
                                  public juce::Timer
{
public:
    XDeviceSetupNetworkScreen();
    ~XDeviceSetupNetworkScreen() override;

    /** Binds to device and rebuilds the sections, their values and states. */
    void XactivateScreen (XProxyPhysicalDevice* device) override;
    int XgetNeededHeight (XProxyPhysicalDevice* device) const override;

    /** Stops the statistic this page started, leaves the clock source and
        unbinds; changes still unconfirmed keep being watched. */
    void XdeActivateScreen() override;

    /** Any change of the device: re-reads both sections (unless being
        edited) and checks pending confirmations. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** An address reported by discovery arrives as a local-status report. */
    void XdeviceLocalStatusFlagChangedHandler (XPhysicalDevice*) override;

    void buttonClicked (juce::Button*) override;

    /** The interface dialog's answer, taken only while this page waits for it
        (id 1 is shared with the tiles' dialogs). */
    void XmodalDialogResultCallback (int dialogId, int result) override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void comboBoxChanged (juce::ComboBox*) override;

    /** The clock source's "o": the clock was read. */
    void actionListenerCallback (const juce::String& message) override;

    /** Once a second: the clock read and the confirmation deadlines. */
    void timerCallback() override;

    //==============================================================================
    enum XSection { XSECTION_ADDRESS = 0, XSECTION_TIME, XSECTION_TEST, XSECTION_COUNT };

    bool XisSectionShown (XSection s) const noexcept      { return sectionShown[s]; }
    int XgetSectionTop (XSection s) const noexcept        { return sectionTop[s]; }
    bool XisAddressEditing() const noexcept               { return addressEditing; }
    bool XisTimeEditing() const noexcept                  { return timeEditing; }
    bool XisStatisticRunning() const noexcept             { return statisticRunning; }
    bool XisWaitingForInterface() const noexcept          { return waitingForInterface; }
    bool XisAddressChangePending() const noexcept         { return addressPending.active; }
    bool XisTimeChangePending() const noexcept            { return timePending.active; }
    bool XisClockReadOutstanding() const noexcept         { return clockReadOutstanding->load(); }
    int XgetTimeZoneIndex() const noexcept                { return timeZoneIndex; }
    juce::String XgetTimeZoneRule() const                 { return timeZoneRule; }
    bool XgetDaylightSaving() const noexcept              { return daylightSaving; }

    /** The clock text as drawn, with its suffix when out of step, and whether
        it is out of step; empty when no clock is shown. */
    juce::String XgetClockText (bool& outOfStep) const;

    /** The state line of the TCP (tcp set) or UDP test as drawn. */
    juce::String XgetTestStateText (bool tcp) const;

    /** A histogram bar's height for bucket answers out of sent (above 0):
        98 pixels for all of them, rounded down. */
    static int XgetBarHeight (int bucket, int sent) noexcept;

    /** A bar's label: the whole percentage, rounded down, with one decimal
        place ("33.0%" for 1 of 3). */
    static juce::String XformatBucketPercentage (int bucket, int sent);

    /** The histogram has 13 columns: under-1000 ms buckets, the slow ones and the lost. */
    static constexpr int C_histogramColumns = 13;

    /** Where the histogram's label of column (0 to 12) is drawn, under a
        histogram of width valueWidth starting at x, at label top y: each under
        its column, but the last ("Failed"), wider than a column, from its
        column's left into the room right of the histogram, inside the
        section's frame. */
    static juce::Rectangle<int> XgetHistogramLabelArea (int column, int x, int valueWidth, int y) noexcept;

    /** The computer's time for the clock check; tests set a fixed one. */
    std::function<juce::Time()> clockNow;

    /** Finds a device by its id for a change still unconfirmed after the
        page left it: the physical device manager's, unless a test sets its own. */
    std::function<XProxyPhysicalDevice* (juce::uint64)> findDevice;

    /** How long a sent change may stay unreported before it counts as failed. */
    static constexpr int C_confirmationTimeoutMs = 30000;
    int confirmationTimeoutMs = C_confirmationTimeoutMs;

    /** The dialog id of the interface selection. */
    static constexpr int C_interfaceDialogId = 1;

    //==============================================================================
    juce::TextEditor ipEditor, maskEditor, gatewayEditor, addressDNSEditor;
    juce::ToggleButton dhcpToggle;
    juce::TextButton changeNetworkButton, addressApplyButton, addressCancelButton;

    juce::TextEditor timeDNSEditor, customZoneEditor;
    juce::ToggleButton networkTimeToggle, daylightSavingToggle;
    juce::ComboBox timeZoneBox;
    juce::TextButton changeTimeButton, timeApplyButton, timeCancelButton;

    juce::TextButton tcpTestButton, udpTestButton, statisticButton;

private:
    /** The width of the three test buttons, wide enough for any of their texts. */
    int xtestButtonWidth();

    /** A change sent to the device, told as done once the device reports it. */
    struct XPendingChange
    {
        bool active = false;
        juce::uint64 deviceId = 0;      ///< the device it was sent to
        juce::uint32 deadline = 0;
        juce::uint8 ip[4] {}, mask[4] {}, gateway[4] {}, dns[4] {};
        bool dhcp = false, networkTime = false, withDNS = false;
        juce::String rule;
    };

    XOstrevinDeviceProxy* xgetOstrevinProxy() const;
    bool xisOnline() const;
    void xshowWidget (juce::Component& c, bool show);
    void xsetEditorState (juce::TextEditor& editor, bool enabled);

    /** A section's buttons for its change mode (Apply and Cancel) or out of
        it (the change button); the tests are disabled while it lasts. */
    void xshowChangeButtons (juce::TextButton& change, juce::TextButton& apply, juce::TextButton& cancel, bool editing);

    // Address section
    void xupdateNetworkDataFromProxy();
    void xsetNetworkEditorEnableState (bool enabled);
    void xstartAddressChange();
    void xapplyAddressChange();
    void xendAddressChange (bool reread);
    bool xparseAddressField (juce::TextEditor& editor, juce::uint8* field);
    void xrestoreAddressField (juce::TextEditor& editor, juce::uint8* field);
    bool xconfirmAddressChange();

    // Time section
    void xsetupTimeSection();
    void xupdateTimeDataFromProxy();
    void xsetTimeEditorEnableState (bool enabled);
    bool xobtainTimeSettingFromUI();
    void xstartTimeChange();
    void xapplyTimeChange();
    void xendTimeChange (bool reread);
    void xrestoreTimeDNS();
    void xreadClock();

    // Test section
    void xsetTestButtonsEnabled (bool enabled);
    void xstartStatistic();
    void xstopStatistic();
    /** The test section's frame: its buttons, and the histogram while the statistic runs. */
    int xtestSectionHeight() const noexcept;

    /** The sections a device gets: the address for the Ostrevin line, the
        time and the test where its model's flags ask for them. */
    static void xchooseSections (XProxyPhysicalDevice* device, bool shown[XSECTION_COUNT]);

    /** Where the time section starts below the address section, and its room. */
    static constexpr int C_addressBottom = 200, C_timeRoom = 215;
    /** The page's height follows the test section's; the dialog grows to show it. */
    void xfitTestSection();
    static constexpr int C_testHeightIdle = 100, C_testHeightWithStatistic = 240;
    void xupdateStatisticButtonText();
    void xpaintTestSection (juce::Graphics& g, int top);

    void xcheckPendingChanges();
    void xstartPending (XPendingChange& pending);
    juce::uint64 xgetDeviceId() const;
    XDeviceProxy* xgetPendingProxy (juce::uint64 deviceId) const;

    bool sectionShown[XSECTION_COUNT] {};
    int sectionTop[XSECTION_COUNT] {};
    bool addressSetupAllowed = false;
    bool mainFamily = false;
    bool addressEditing = false, timeEditing = false;
    bool statisticRunning = false, waitingForInterface = false;

    juce::uint8 ipAddress[4] {}, subnetMask[4] {}, gateway[4] {}, dnsAddress[4] {};
    bool dhcp = false;
    bool networkTimeEnabled = false, daylightSaving = false;
    int timeZoneIndex = 0;
    juce::String timeZoneRule;
    juce::StringArray interfaceList;

    XPelmorDSPDeviceProxy* clockSource = nullptr;
    std::shared_ptr<std::atomic<bool>> clockReadOutstanding;

    XPendingChange addressPending, timePending;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupNetworkScreen)
};
