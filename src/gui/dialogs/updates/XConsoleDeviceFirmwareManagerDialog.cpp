/*
 * Lists the known firmware versions family by family and fetches chosen ones into the cache folder
 * through a download queue. XactivateScreen builds the rows from a snapshot of the list, and both
 * ways of fetching go through xqueue, which marks a record as loading before handing it to the
 * queue. A completion is posted from the download thread to the message thread, where the mark is
 * cleared and the cached flag set. Button captions are derived from the records on painting, so a
 * state change needs only a repaint. The dialog below wraps the screen in a scroll window.
 */
#include "XConsoleDeviceFirmwareManagerDialog.h"

#include <gui/widgets/XButtonFit.h>

#include <gui/dialogs/common/XUserInfoDisplayDialog.h>

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XLabelText.h>
#include <gui/twins/XGUIConstant.h>

XConsoleDeviceFirmwareManagerDialog* XConsoleDeviceFirmwareManagerDialog::C_Singleton = nullptr;
XConsoleDeviceFirmwareManagerScreen* XConsoleDeviceFirmwareManagerDialog::C_fwScreen = nullptr;
XScrollWindow* XConsoleDeviceFirmwareManagerDialog::C_fwScroll = nullptr;

namespace
{
    constexpr int xFirmwareStopLimitMs = 5000;
    const juce::String xFirmwareClearText ("Clear All Cached Firmware Files");

    // No table row says these; they stay English in every language.
    const juce::String xFirmwareEmptyText ("No device firmware is listed. The list (\"FirmwareVersion.xml\") comes from the "
                                           "update server when the application checks for a new version at start-up, "
                                           "which needs a connection to the Internet; none has arrived yet.");

    // The buttons end at 20 + 30 = 50, so the note at 65 begins 15 pixels beneath them and ends at
    // 125.
    constexpr int xFirmwareButtonWidth = 170, xFirmwareButtonTop = 20, xFirmwareButtonHeight = 30;
    constexpr int xFirmwareNoteTop = 65, xFirmwareNoteHeight = 60;

    const juce::String& xFirmwareLabel (int row)    { return XLabelText::XgetText ((XLabelTextID) row); }

    /** The action button as its record stands: cached, loading or to fetch. */
    void xFirmwareShowAction (juce::TextButton& button, const XFirmwareVersionDesc& record)
    {
        // The cached flag is read once, so caption, colour and enabled state agree, and it wins
        // over a loading mark.
        const bool cached = record.cached.load();
        const bool loading = ! cached && XDeviceFirmwareInfo::XisDownloading (record);
        const auto text = xFirmwareLabel (cached ? 743 : (loading ? 744 : 745));
        const auto colour = cached ? juce::Colours::blue : (loading ? juce::Colours::red : juce::Colours::black);

        // paint calls this for each row, so the caption is replaced only when it differs.
        if (button.getButtonText() != text)
            button.setButtonText (text);

        button.setColour (juce::TextButton::textColourOffId, colour);
        button.setColour (juce::TextButton::textColourOnId, colour);
        button.setEnabled (! cached && ! loading);
    }
}

//==============================================================================
XConsoleDeviceFirmwareManagerScreen::XConsoleDeviceFirmwareManagerScreen()
{
    downloadAllButton.setButtonText (xFirmwareLabel (751));
    clearCacheButton.setButtonText (xFirmwareClearText);
    downloadAllButton.addListener (this);
    clearCacheButton.addListener (this);
    addAndMakeVisible (downloadAllButton);
    addAndMakeVisible (clearCacheButton);

    emptyNote.setText (xFirmwareEmptyText, juce::dontSendNotification);
    emptyNote.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    emptyNote.setColour (juce::Label::textColourId, juce::Colours::black);
    emptyNote.setJustificationType (juce::Justification::topLeft);
    // Added without being made visible; XactivateScreen decides whether it shows.
    addChildComponent (emptyNote);

    // The queue may be null; each use checks for that, and without one xqueue refuses every row.
    queue = XDownloadQueue::XcreateQueue();

    if (queue != nullptr)
        queue->XaddDownloadListener (this);

    setSize (560, xFirmwareButtonTop + xFirmwareButtonHeight + 10);
}

// Downloads stop before the rows go, because xstopDownloads walks the rows to take back the
// loading marks.
XConsoleDeviceFirmwareManagerScreen::~XConsoleDeviceFirmwareManagerScreen()
{
    xstopDownloads();
    XcleanupList();
}

void XConsoleDeviceFirmwareManagerScreen::xstopDownloads()
{
    stopTimer();

    if (queue != nullptr)
    {
        // Blocks the calling thread for the length of the limit at most; a timeout is logged and
        // the teardown goes on.
        if (! queue->XstopAndJoin (xFirmwareStopLimitMs))
            XLogger::Xlog (XLOG_ERROR, "XConsoleDeviceFirmwareManagerScreen: Download queue did not stop in time");

        queue->XremoveDownloadListener (this);
        queue.reset();
    }

    // Nothing will finish these any more.
    for (auto& row : rows)
        if (queued.contains (row.record->cacheFile))
            XDeviceFirmwareInfo::XsetDownloading (*row.record, false);

    queued.clear();
}

// Leaves the queue and the queued names alone, so downloads already started outlive a rebuild of
// the rows.
void XConsoleDeviceFirmwareManagerScreen::XcleanupList()
{
    // This detaches the two top buttons and the note as well, which is why they are added again
    // below; the note keeps its visibility.
    removeAllChildren();
    headings.clear();
    rows.clear();
    addAndMakeVisible (downloadAllButton);
    addAndMakeVisible (clearCacheButton);
    addChildComponent (emptyNote);
}

void XConsoleDeviceFirmwareManagerScreen::XactivateScreen()
{
    XcleanupList();
    // Kept as a member because xshowReleaseNote looks up descriptions in the same snapshot the
    // rows came from.
    list = XDeviceFirmwareInfo::XgetSnapshot();

    const juce::Font large (XLookAndFeel::C_fontSizeLarge);
    juce::Array<short> seen;
    // Running position: with y at 40 the first heading lands at 60, its rows at 85 and 110, and
    // the next family's heading at 155.
    int y = 40;

    for (auto bootId : list->XgetBootIds())
    {
        auto* versions = list->XgetVersions (bootId);

        // A boot id the list names twice is still one family.
        if (versions == nullptr || versions->empty() || seen.contains (bootId))
            continue;

        seen.add (bootId);
        // The family takes its caption from its first version; the empty check above makes front()
        // valid.
        auto* heading = headings.add (new juce::Label ({}, versions->front()->name));
        heading->setFont (large);
        heading->setColour (juce::Label::textColourId, juce::Colours::black);
        // The position is stored on the component so that resized can lay it out again at any
        // width without rebuilding the list.
        heading->getProperties().set ("y", y + 20);
        addAndMakeVisible (heading);
        y += 45;

        for (auto& record : *versions)
        {
            Row row;
            row.record = record;
            row.version = std::make_unique<juce::Label> (juce::String(), xFirmwareLabel (381) + record->firmwareVersion);
            row.version->setFont (large);
            row.version->setColour (juce::Label::textColourId, juce::Colours::black);
            row.version->setColour (juce::Label::backgroundColourId, juce::Colours::lightgrey);
            row.releaseNote = std::make_unique<juce::TextButton> (xFirmwareLabel (740));
            row.action = std::make_unique<juce::TextButton>();

            // The state reads from the caption's colour, which needs a light face.
            row.action->setColour (juce::TextButton::buttonColourId, juce::Colours::lightgrey);
            row.releaseNote->addListener (this);
            row.action->addListener (this);
            xFirmwareShowAction (*row.action, *record);

            // The casts give the three pointers one common type, which the braced list needs.
            for (juce::Component* c : { (juce::Component*) row.version.get(), (juce::Component*) row.releaseNote.get(),
                                        (juce::Component*) row.action.get() })
            {
                c->getProperties().set ("y", y);
                addAndMakeVisible (c);
            }

            // The components live on the heap, so the pointers held by the parent and compared in
            // buttonClicked stay valid when the vector moves its rows.
            rows.push_back (std::move (row));
            y += 25;
        }
    }

    emptyNote.setVisible (rows.empty());

    // Both act on the listed files alone: with none they would do nothing.
    downloadAllButton.setEnabled (! rows.empty());
    clearCacheButton.setEnabled (! rows.empty());

    // The top buttons stand below the list's first line: the screen always
    // reaches past them, and past the note when it shows.
    y = juce::jmax (y, rows.empty() ? xFirmwareNoteTop + xFirmwareNoteHeight + 10 : xFirmwareButtonTop + xFirmwareButtonHeight + 10);
    // An empty list gives 65 + 60 + 10 = 135; otherwise the height is at least 60.
    setSize (getWidth(), y);
    // setSize calls resized only when the size changes, so a rebuilt list of equal height would
    // otherwise leave its new components without bounds.
    resized();
    repaint();
}

// Returns true only when the row was newly handed to the queue; the caller must then start the
// downloads.
bool XConsoleDeviceFirmwareManagerScreen::xqueue (const Row& row)
{
    auto& record = *row.record;

    // The mark is tried last, so a row refused for another reason is not left marked as loading.
    if (queue == nullptr || record.cached.load() || ! XDeviceFirmwareInfo::XsetDownloading (record, true))
        return false;

    const auto folder = XSystemSetting::XgetSettings().XgetDataFile (XSystemSetting::C_firmwareCacheFolder);

    // If the folder cannot be made, nothing is queued. Either failure takes the mark back, or the
    // row would stay disabled as loading.
    if (! folder.createDirectory()
        || ! queue->XaddFileToLoader (record.cacheFile, folder.getFullPathName() + juce::File::getSeparatorString(),
                                      record.url, record.unzip))
    {
        XLogger::Xlog (XLOG_ERROR, "XConsoleDeviceFirmwareManagerScreen: Cannot queue " + record.cacheFile);
        XDeviceFirmwareInfo::XsetDownloading (record, false);
        return false;
    }

    // Remembered so that xstopDownloads can take back this screen's marks alone.
    queued.addIfNotAlreadyThere (record.cacheFile);
    xFirmwareShowAction (*row.action, record);
    return true;
}

void XConsoleDeviceFirmwareManagerScreen::XgetFile (int index)
{
    if (juce::isPositiveAndBelow (index, (int) rows.size()) && xqueue (rows[(size_t) index]) && queue != nullptr)
        queue->XstartDownloads();
}

void XConsoleDeviceFirmwareManagerScreen::XdownloadAll()
{
    bool any = false;

    // xqueue stands left of the ||, so it runs for each row; the other way round, the loop would
    // queue nothing after its first success.
    for (auto& row : rows)
        any = xqueue (row) || any;

    if (any && queue != nullptr)
        queue->XstartDownloads();
}

void XConsoleDeviceFirmwareManagerScreen::XclearCache()
{
    for (auto& row : rows)
    {
        const juce::File file (row.record->cacheFile);

        if (file.existsAsFile())
            file.deleteFile();

        row.record->cached = false;
        XDeviceFirmwareInfo::XsetDownloading (*row.record, false);
    }

    // A timer already running is restarted, so calls in quick succession end in a single repaint.
    startTimer (10);
}

void XConsoleDeviceFirmwareManagerScreen::XfileDownloadCompleted (juce::String target, bool)
{
    // The rows belong to the message thread; the download thread waits for
    // nothing there, so a shut-down can always join it.
    juce::MessageManager::callAsync ([safe = self, target]
    {
        // The screen may be gone by the time the message is handled; the safe pointer is then null
        // and the completion is dropped.
        if (auto* screen = safe.getComponent())
            screen->xdownloadFinished (target);
    });
}

void XConsoleDeviceFirmwareManagerScreen::xdownloadFinished (const juce::String& target)
{
    queued.removeString (target);

    // What counts is what arrived in the cache, not what the loader reported.
    for (auto& row : rows)
    {
        // Matched by path, not by row, so a list rebuilt during the download still finds its
        // record, and rows sharing a file are all updated.
        if (row.record->cacheFile == target)
        {
            XDeviceFirmwareInfo::XsetDownloading (*row.record, false);
            // A failed download that left no file makes the row available to fetch again.
            row.record->cached = juce::File (target).existsAsFile();
        }
    }

    startTimer (10);
}

void XConsoleDeviceFirmwareManagerScreen::timerCallback()
{
    // Makes the timer a one-shot.
    stopTimer();
    repaint();
}

void XConsoleDeviceFirmwareManagerScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    // Reading the records here also picks up changes made outside this screen, at the next
    // repaint.
    for (auto& row : rows)
        xFirmwareShowAction (*row.action, *row.record);
}

void XConsoleDeviceFirmwareManagerScreen::resized()
{
    const int w = getWidth();

    // Each as wide as its text, and no narrower than the two were.
    const auto fit = [] (juce::TextButton& b) { return XButtonFit::XwidthFor (b, { b.getButtonText() }, xFirmwareButtonWidth, xFirmwareButtonHeight); };
    const int downloadWidth = fit (downloadAllButton), clearWidth = fit (clearCacheButton);
    downloadAllButton.setBounds (w - downloadWidth - 10, xFirmwareButtonTop, downloadWidth, xFirmwareButtonHeight);
    clearCacheButton.setBounds (w - downloadWidth - clearWidth - 20, xFirmwareButtonTop, clearWidth, xFirmwareButtonHeight);
    emptyNote.setBounds (20, xFirmwareNoteTop, w - 40, xFirmwareNoteHeight);

    for (auto* heading : headings)
        heading->setBounds (20, (int) heading->getProperties()["y"], w - 20, 20);

    for (auto& row : rows)
    {
        const int y = row.version->getProperties()["y"];
        // At a width of 560 the version spans 50 to 370, the release note 380 to 460 and the
        // action 470 to 550.
        row.version->setBounds (50, y, w - 240, 20);
        row.releaseNote->setBounds (w - 180, y, 80, 20);
        row.action->setBounds (w - 90, y, 80, 20);
    }
}

void XConsoleDeviceFirmwareManagerScreen::xshowReleaseNote (const Row& row)
{
    const auto note = list != nullptr ? list->XgetDescription (row.record->descriptionName) : juce::String();

    // Made on first use through the shared static pointer, then used again for later notes.
    if (XUserInfoDisplayDialog::C_Singleton == nullptr)
        XUserInfoDisplayDialog::C_Singleton = new XUserInfoDisplayDialog();

    auto* dialog = XUserInfoDisplayDialog::C_Singleton;
    dialog->setSize (650, 400);
    dialog->XsetContent (xFirmwareLabel (740), note);
    XModalDialog::XdisplayModalDialog (dialog, xFirmwareLabel (740), true, false, 0);
}

void XConsoleDeviceFirmwareManagerScreen::buttonClicked (juce::Button* button)
{
    if (button == &downloadAllButton)
    {
        XdownloadAll();
        return;
    }

    if (button == &clearCacheButton)
    {
        XclearCache();
        return;
    }

    // The rows' buttons carry no index, so the clicked one is found by comparing addresses.
    for (int i = 0; i < (int) rows.size(); ++i)
    {
        if (button == rows[(size_t) i].action.get())
            XgetFile (i);
        else if (button == rows[(size_t) i].releaseNote.get())
            xshowReleaseNote (rows[(size_t) i]);
    }
}

//==============================================================================
XConsoleDeviceFirmwareManagerDialog::XConsoleDeviceFirmwareManagerDialog()
{
    C_Singleton = this;

    // Must come before setSize below, since resized uses both the screen and the scroll window
    // without a null check.
    XbuildScrollingScreen (*this, fwScreen, fwScroll, C_fwScreen, C_fwScroll);

    doneButton.setButtonText (xFirmwareLabel (219));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);
    XsetDialogKeys (*this, &doneButton, nullptr, XDEFAULT_TAKES_KEYBOARD);
    setSize (580, 420);
}

XConsoleDeviceFirmwareManagerDialog::~XConsoleDeviceFirmwareManagerDialog()
{
    XdropScrollingScreen (*this, fwScreen, fwScroll, C_fwScreen, C_fwScroll);

    // Only the registered instance clears the pointer, so destroying another one leaves it in
    // place.
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XConsoleDeviceFirmwareManagerDialog* XConsoleDeviceFirmwareManagerDialog::XgetInstance()
{
    // The result of new is not stored here because the constructor registers itself in
    // C_Singleton.
    if (C_Singleton == nullptr)
        new XConsoleDeviceFirmwareManagerDialog();

    return C_Singleton;
}

void XConsoleDeviceFirmwareManagerDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

void XConsoleDeviceFirmwareManagerDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleDeviceFirmwareManagerDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    fwScroll->setBounds (0, 0, w, juce::jmax (0, h - 54));
    // Only the width follows the dialog: 580 gives 556, and it never drops below 460. The height
    // stays as XactivateScreen set it from the list.
    fwScreen->setSize (juce::jmax (460, w - 24), fwScreen->getHeight());
    doneButton.setBounds ((w - 70) / 2, h - 54 + 12, 70, 30);
}

void XConsoleDeviceFirmwareManagerDialog::buttonClicked (juce::Button* button)
{
    if (button == &doneButton)
        XendDialog (*this, C_doneResult);
}
