#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <base/identities/XDeviceFirmwareInfo.h>
#include <base/utilities/XDownloadQueue.h>
#include <gui/windows/XScrollWindow.h>

#include <memory>

//==============================================================================
/**
    The firmware versions the download host offers, family by family, each
    with its release note and a button that fetches it into the firmware
    cache: "Get File" (black), "Loading ..." (red) while it downloads,
    "Downloaded" (blue) once the file is in the cache.

    Downloads run on a queue of the screen's own; completions are handed to
    the message thread, which alone changes the rows. The screen follows its
    downloads for as long as it lives, also while the dialog is closed.

    Message thread only, but for XfileDownloadCompleted.
*/
class XConsoleDeviceFirmwareManagerScreen : public XURLFileLoaderListener,
                                            public juce::Component,
                                            public juce::Timer,
                                            public juce::Button::Listener
{
public:
    XConsoleDeviceFirmwareManagerScreen();
    ~XConsoleDeviceFirmwareManagerScreen() override;

    /** Rebuilds the rows from the current firmware list. */
    void XactivateScreen();

    /** Removes every row, leaving the two top buttons. */
    void XcleanupList();

    /** Queues the version of row (when neither cached nor loading). */
    void XgetFile (int row);

    /** Queues every version neither cached nor loading. */
    void XdownloadAll();

    /** Deletes every cached file of the list and clears every mark. */
    void XclearCache();

    /** Called on the download thread; the work is posted to the message thread. */
    void XfileDownloadCompleted (juce::String target, bool success) override;

    struct Row
    {
        std::shared_ptr<const XFirmwareVersionDesc> record;
        std::unique_ptr<juce::Label> version;
        std::unique_ptr<juce::TextButton> releaseNote, action;
    };

    juce::TextButton downloadAllButton, clearCacheButton;

    /** Says why the list is empty; shown only then. */
    juce::Label emptyNote;

    juce::OwnedArray<juce::Label> headings;
    std::vector<Row> rows;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;

private:
    bool xqueue (const Row& row);
    void xdownloadFinished (const juce::String& target);
    void xshowReleaseNote (const Row& row);
    void xstopDownloads();

    std::shared_ptr<const XFirmwareVersionList> list;   ///< the rows' records live in it
    std::unique_ptr<XDownloadQueue> queue;
    juce::StringArray queued;                           ///< cache files this screen marked as loading
    juce::Component::SafePointer<XConsoleDeviceFirmwareManagerScreen> self { this };

    JUCE_DECLARE_NON_COPYABLE (XConsoleDeviceFirmwareManagerScreen)
};

//==============================================================================
/**
    The firmware manager: the screen in a scrolling view and "Done" (result 0).
    One per process, made on first use and kept until shut-down. Message
    thread only.
*/
class XConsoleDeviceFirmwareManagerDialog : public XBaseDialog,
                                            public juce::Component,
                                            public juce::Button::Listener
{
public:
    XConsoleDeviceFirmwareManagerDialog();
    ~XConsoleDeviceFirmwareManagerDialog() override;

    static XConsoleDeviceFirmwareManagerDialog* XgetInstance();
    static void XdeleteInstance();

    static constexpr int C_doneResult = 0;

    static XConsoleDeviceFirmwareManagerDialog* C_Singleton;
    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XConsoleDeviceFirmwareManagerScreen* C_fwScreen;
    static XScrollWindow* C_fwScroll;

    juce::TextButton doneButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    std::unique_ptr<XConsoleDeviceFirmwareManagerScreen> fwScreen;
    std::unique_ptr<XScrollWindow> fwScroll;

    JUCE_DECLARE_NON_COPYABLE (XConsoleDeviceFirmwareManagerDialog)
};
