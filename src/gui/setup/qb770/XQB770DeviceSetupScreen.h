#pragma once

#include <gui/setup/device/XDeviceSetupScreen.h>
#include "XQB770ConfigurationWatch.h"

//==============================================================================
/**
    What the serial bridge's Network and Serial Interface screens share: the
    bridge's reported record and the record a change starts from, sending a
    record and waiting for the bridge to report it, the port and address
    checks, and the frames, titles and captions of their sections.

    A change is never built on a copy kept since the screen was activated: the
    bridge may have reported new settings since (another screen's change), and
    the copy would send the old ones back. XstartRecord clones the bridge's
    latest settings at the moment of sending.

    Message thread only.
*/
class XQB770DeviceSetupScreen : public XDeviceSetupScreen,
                                public juce::TextEditor::Listener
{
public:
    /** watch (not owned) outlives the screen: the dialog owns both. */
    explicit XQB770DeviceSetupScreen (XQB770ConfigurationWatch& watch) : configurationWatch (watch) {}

    /** The bound device as a bridge, or null. */
    XQB770PhysicalDevice* XgetBridge() const;

    /** The record the bridge last reported (its proxy's identity), or null. */
    const XQB770DeviceID* XgetReportedRecord() const;

    /** A new record holding the bridge's latest settings: the configuration
        still waiting to be reported, else the reported record; null when
        the bridge has reported none. */
    XQB770DeviceID::Ptr XstartRecord() const;

    /** The record this screen sent last; null before its first send. */
    XQB770DeviceID::Ptr XgetLastSentRecord() const noexcept     { return lastSent; }

    /** The bridge's online state: its proxy's, or its own without one. */
    bool XisBridgeOnline() const;

    /** The leading decimal integer of text (white space and a sign may lead,
        the first other character ends it, no digits read as 0), as a port:
        false unless it is 1 to 65535. */
    static bool XparsePort (const juce::String& text, juce::uint16& port);

    /** The field width of a screen width W: W - 265, never negative. */
    static int XfieldWidth (int screenWidth) noexcept      { return juce::jmax (0, screenWidth - 265); }

    /** A section frame of height at top on a screen width wide, titled with
        label row titleLabel. */
    static void XdrawSection (juce::Graphics& g, int width, int top, int height, int titleLabel);

    /** A row caption (label row) in the large font at (75, y). */
    static void XdrawCaption (juce::Graphics& g, int labelRow, int y);

protected:
    /** Hands record to the bridge and waits for it to be reported, telling
        how it went in the boxes of messages. False (with messages' failure)
        when it could not be handed over. */
    bool xsendRecord (XQB770DeviceID::Ptr record, XQB770ConfigurationWatch::XMessages messages = {});

    /** The bridge did not report the record sent: refill from it. */
    virtual void xconfigurationLost() = 0;

    /** Shows c as a child, or takes it out. */
    void xshowWidget (juce::Component& c, bool show);

    /** The button row at y: the edit button centred, Apply and Cancel either
        side of the middle. */
    void xplaceButtons (juce::TextButton& edit, juce::Button& apply, juce::Button& cancel, int y) const;

    /** Enables or disables a field with its background colour. */
    static void xsetFieldEnabled (juce::Component& field, bool enabled);

    /** "Invalid IP address format. Please retry." */
    static void xwarnInvalid();

    XQB770ConfigurationWatch& configurationWatch;
    XQB770DeviceID::Ptr lastSent;

private:
    JUCE_DECLARE_NON_COPYABLE (XQB770DeviceSetupScreen)
};
