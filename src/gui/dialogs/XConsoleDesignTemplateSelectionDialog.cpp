/*
 * Lets the user pick a ready-made design for a processor and imports it on Ok. The screen lists a
 * blank design and the templates of the device's model, fetches those not yet cached and previews
 * the chosen one. templates and items run in parallel, while queued maps a target file to the
 * record being fetched. The download thread only posts the finished target; records and tree
 * change on the message thread, and a short timer then refreshes buttons and preview.
 * XloadDialogData must run before a showing, as it sets the device to import into.
 */
#include "XConsoleDesignTemplateSelectionDialog.h"

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>
#include <gui/twins/XGUIConstant.h>
#include <model/devices/XPelmorBaseDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>

// A plain pointer that the constructor sets and the destructor clears, so it stays right even if
// the dialog is deleted by other means than XdeleteInstance.
XConsoleDesignTemplateSelectionDialog* XConsoleDesignTemplateSelectionDialog::C_Singleton = nullptr;
std::unique_ptr<XConsoleDesignTemplateSelectionScreen> XConsoleDesignTemplateSelectionDialog::C_designScreen;
std::unique_ptr<XScrollWindow> XConsoleDesignTemplateSelectionDialog::C_designScroll;

const juce::String XConsoleDesignTemplateSelectionScreen::C_blankDesignName ("Blank Design");
const juce::String XConsoleDesignTemplateSelectionScreen::C_blankDesignDescription ("Blank Design - User can design from scratch.");
const juce::String XConsoleDesignTemplateSelectionScreen::C_notDownloadedSuffix (" (Design Not Downloaded Yet)");

namespace
{
    constexpr int xTemplateTooltipSelect = 199, xTemplateTooltipNotLoaded = 200;
    constexpr int xTemplateMessageBadSignature = 142, xTemplateMessageClearQuestion = 426;
    constexpr int xTemplateStopLimitMs = 5000;

    const juce::String& xTemplateLabel (int row)    { return XLabelText::XgetText ((XLabelTextID) row); }

    /** Both cache files are there: only then can the template be chosen. */
    bool xTemplateFilesPresent (const XDSPDesignDesc& record)
    {
        return juce::File (record.designFile).existsAsFile() && juce::File (record.imageFile).existsAsFile();
    }

    // Puts a record's cache state on its row. plainName affects the name and tooltip only; whether
    // the row can be dragged depends on the cache state alone.
    void xTemplateShowState (XTreeLeafItem& item, const XDSPDesignDesc& record, bool plainName)
    {
        const bool downloaded = record.XisCached();
        item.XsetItemName (downloaded || plainName ? record.name : record.name + XConsoleDesignTemplateSelectionScreen::C_notDownloadedSuffix);
        item.tooltipId = downloaded || plainName ? xTemplateTooltipSelect : xTemplateTooltipNotLoaded;
        item.draggable = downloaded;
        item.repaintItem();
    }
}

//==============================================================================
XConsoleDesignTemplateSelectionScreen::XConsoleDesignTemplateSelectionScreen()
{
    message.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    message.setJustificationType (juce::Justification::centred);
    message.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenLabelColour);
    description.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    description.setJustificationType (juce::Justification::topLeft);
    description.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenLabelColour);

    updateButton.setButtonText (xTemplateLabel (855));
    updateButton.setTooltip (XTooltips::XgetGuardedText (198));
    clearButton.setButtonText (xTemplateLabel (864));
    clearButton.setTooltip (XTooltips::XgetGuardedText (205));
    updateButton.addListener (this);
    clearButton.addListener (this);

    // The root is kept hidden, so its rows appear as a flat list.
    root = std::make_unique<XTreeBranchItem>();
    tree.setRootItem (root.get());
    tree.setRootItemVisible (false);
    tree.setColour (juce::TreeView::backgroundColourId, juce::Colours::white);
    preview.setImagePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);

    addAndMakeVisible (message);
    // Added hidden, like the four below: XloadTemplates shows them once it knows that the device's
    // model has designs.
    addChildComponent (updateButton);
    addChildComponent (clearButton);
    addChildComponent (tree);
    addChildComponent (preview);
    addChildComponent (description);

    queue = XDownloadQueue::XcreateQueue();

    // Without a queue the screen still lists and imports cached templates; only XupdateAll gives
    // up.
    if (queue != nullptr)
        queue->XaddDownloadListener (this);

    setSize (706, 250);
}

XConsoleDesignTemplateSelectionScreen::~XConsoleDesignTemplateSelectionScreen()
{
    // The queue calls back into this screen, so it has to stop before the members go.
    xstopDownloads();
    // A TreeView does not own its root item and must let go of it before root is destroyed.
    tree.setRootItem (nullptr);
}

// Joins the queue first, then takes the listener off, then frees the queue. Freed earlier, the
// queue could disappear under its own running thread.
void XConsoleDesignTemplateSelectionScreen::xstopDownloads()
{
    stopTimer();

    if (queue != nullptr)
    {
        if (! queue->XstopAndJoin (xTemplateStopLimitMs))
            XLogger::Xlog (XLOG_ERROR, "XConsoleDesignTemplateSelectionScreen: Download queue did not stop in time");

        queue->XremoveDownloadListener (this);
        queue.reset();
    }

    // Nothing will finish these any more: their files may be cleared again.
    for (auto& [file, record] : queued)
        XDSPDesignInfo::XsetDownloading (*record, false);

    queued.clear();
}

void XConsoleDesignTemplateSelectionScreen::XcleanupList()
{
    for (auto* c : std::initializer_list<juce::Component*> { &updateButton, &clearButton, &tree, &preview, &description })
        c->setVisible (false);

    // Deletes the rows, which root owns, so items and blankItem are emptied straight after. The
    // rows also go before templates, because their payloads point at its records.
    root->clearSubItems();
    items.clear();
    blankItem = nullptr;
    // Records still being downloaded live on, since queued holds its own reference to them.
    templates.clear();
    selection.clear();
    preview.setImage ({});
    device = nullptr;
}

void XConsoleDesignTemplateSelectionScreen::XloadTemplates (XPelmorBaseDevice* newDevice)
{
    // Clearing first means that the early returns below leave just the message visible.
    XcleanupList();
    device = newDevice;

    if (device == nullptr)
        return;

    const auto model = device->XgetDevicePhysicalModelName();

    if (! XDSPDesignInfo::XhasDesignDescription (model))
        return;

    XDSPDesignInfo::XgetAllDesignDescription (model, templates);

    for (auto* c : std::initializer_list<juce::Component*> { &updateButton, &clearButton, &tree, &preview, &description })
        c->setVisible (true);

    const auto addItem = [this] (int tooltip) -> XTreeLeafItem*
    {
        // Ownership passes to root with addSubItem; items and blankItem merely point at the rows.
        auto* item = new XTreeLeafItem (tooltip, DRAG_TYPE_NONE);
        item->colour = juce::Colours::black;
        item->disabledColour = juce::Colours::red;
        item->listeners.add (this);
        root->addSubItem (item);
        return item;
    };

    blankItem = addItem (xTemplateTooltipSelect);
    blankItem->XsetItemName (C_blankDesignName);

    for (auto& record : templates)
    {
        auto* item = addItem (xTemplateTooltipSelect);
        // Comes back in XtreeItemSelected. The blank row is given no payload, which is read there
        // as the blank design.
        item->payload = record.get();
        xTemplateShowState (*item, *record, false);
        // Added in step with templates, so items[i] shows templates[i]; the loops in XclearAll,
        // xdownloadFinished and timerCallback depend on it.
        items.add (item);
    }

    xselectBlank();
    // Called directly to set the two buttons for the new list without waiting for the timer.
    timerCallback();
}

void XConsoleDesignTemplateSelectionScreen::xselectBlank()
{
    if (blankItem != nullptr && ! blankItem->isSelected())
        blankItem->setSelected (true, true);    // tells this screen, which shows it

    // Repeated here for the case that the blank row was selected already and no selection message
    // comes.
    selection.clear();
    xshowRecord (nullptr);
}

void XConsoleDesignTemplateSelectionScreen::xshowRecord (const XDSPDesignDesc* record)
{
    if (record == nullptr)
    {
        description.setText (C_blankDesignDescription, juce::dontSendNotification);
        preview.setImage ({});
        return;
    }

    description.setText (record->description, juce::dontSendNotification);
    preview.setImage (record->XgetImage());
}

void XConsoleDesignTemplateSelectionScreen::XtreeItemSelected (int, void* payload)
{
    // The cast checks nothing, so a row's payload has to be a record pointer or null.
    auto* record = static_cast<XDSPDesignDesc*> (payload);

    if (record == nullptr)
    {
        selection.clear();
        xshowRecord (nullptr);
        return;
    }

    // Only a complete download can be chosen; the selection goes back otherwise.
    if (! record->XisCached())
    {
        // Posted because this runs inside the tree's own selection change. The guarded pointer
        // covers a screen deleted before the message arrives.
        juce::MessageManager::callAsync ([safe = self] { if (auto* s = safe.getComponent()) s->xselectBlank(); });
        return;
    }

    // The choice is kept as a file path, not as a row, so XacceptScreen does not need the tree.
    selection = record->designFile;
    xshowRecord (record);
}

void XConsoleDesignTemplateSelectionScreen::XupdateAll()
{
    if (queue == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XConsoleDesignTemplateSelectionScreen::XupdateAll: No download queue");
        return;
    }

    const auto folder = XSystemSetting::XgetSettings().XgetDataFile (XSystemSetting::C_designTemplateFolder);

    if (! folder.createDirectory())
    {
        XLogger::Xlog (XLOG_ERROR, "XConsoleDesignTemplateSelectionScreen::XupdateAll: Cannot create " + folder.getFullPathName());
        return;
    }

    for (auto& record : templates)
    {
        // Skips what is on disk, what is marked as downloading and what this screen has already
        // queued under the same target.
        if (record->XisCached() || XDSPDesignInfo::XisDownloading (*record) || queued.count (record->designFile) != 0)
            continue;

        if (queue->XaddFileToLoader (record->designFile, folder.getFullPathName() + juce::File::getSeparatorString(),
                                     record->downloadURL, true))
        {
            // Marked and remembered only once the queue has accepted the file, so a refused one is
            // tried again at the next update.
            XDSPDesignInfo::XsetDownloading (*record, true);
            // Keyed by the target path, because that is what the completion callback reports.
            queued[record->designFile] = record;
        }
    }

    // Started after the loop. Completions are handled through the message thread, which is busy
    // here, so xdownloadFinished finds queued filled in.
    queue->XstartDownloads();
    // Both states are provisional: the next timerCallback sets them again from the cache flags.
    updateButton.setEnabled (false);
    clearButton.setEnabled (true);
}

void XConsoleDesignTemplateSelectionScreen::XclearAll()
{
    for (int i = 0; i < (int) templates.size(); ++i)
    {
        auto& record = *templates[(size_t) i];

        // Also leaves templates whose download is still under way untouched, as they are not
        // cached yet.
        if (! record.XisCached())
            continue;

        record.XclearCacheFiles();
        xTemplateShowState (*items[i], record, false);
    }

    // The cleared template may have been the one chosen.
    if (selection.isNotEmpty() && ! juce::File (selection).existsAsFile())
        xselectBlank();

    // Starting a running timer restarts its interval, so several changes in quick succession end
    // in one refresh.
    startTimer (10);
}

void XConsoleDesignTemplateSelectionScreen::XfileDownloadCompleted (juce::String target, bool)
{
    // The records and the tree belong to the message thread; the download
    // thread waits for nothing there, so a shut-down can always join it.
    juce::MessageManager::callAsync ([safe = self, target]
    {
        if (auto* screen = safe.getComponent())
            screen->xdownloadFinished (target);
    });
}

void XConsoleDesignTemplateSelectionScreen::xdownloadFinished (const juce::String& target)
{
    auto found = queued.find (target);

    // A target that is no longer queued, for instance after xstopDownloads has emptied the map, is
    // ignored.
    if (found == queued.end())
        return;

    // Copied before the erase: if the list was reloaded meanwhile, queued may hold the last
    // reference to the record.
    const auto record = found->second;
    queued.erase (found);
    XDSPDesignInfo::XsetDownloading (*record, false);

    // What counts is what arrived on disk, not what the loader reported.
    record->XsetCached (xTemplateFilesPresent (*record));
    record->XloadImageDataFromFile();

    // Compared by design file and not by pointer, since a reload during the download may have put
    // other record objects, or another model's templates, into the list.
    for (int i = 0; i < (int) templates.size(); ++i)
        if (templates[(size_t) i]->designFile == record->designFile)
            xTemplateShowState (*items[i], *templates[(size_t) i], true);

    startTimer (10);
}

void XConsoleDesignTemplateSelectionScreen::timerCallback()
{
    // Makes the timer a one-shot; a later change starts it again.
    stopTimer();
    bool anyDownloaded = false, anyMissing = false;

    for (int i = 0; i < (int) templates.size(); ++i)
    {
        auto& record = *templates[(size_t) i];
        const bool downloaded = record.XisCached();
        anyDownloaded = anyDownloaded || downloaded;
        anyMissing = anyMissing || ! downloaded;

        // Shows the chosen template again in case its data has changed, but not while it is being
        // downloaded.
        if (record.designFile == selection && ! XDSPDesignInfo::XisDownloading (record))
            xshowRecord (&record);

        items[i]->repaintItem();
    }

    // With one of three templates cached both buttons are enabled; with all three cached only the
    // clear button is, and with no templates neither.
    updateButton.setEnabled (anyMissing);
    clearButton.setEnabled (anyDownloaded);
}

// Returns true only after a successful import. The blank design, a device that is no DSP and a
// file that has gone give false silently; a bad signature or a failed import also shows a warning.
bool XConsoleDesignTemplateSelectionScreen::XacceptScreen()
{
    auto* dsp = dynamic_cast<XPelmorDSPDevice*> (device);

    if (dsp == nullptr || selection.isEmpty())
        return false;

    const juce::File file (selection);

    if (! file.existsAsFile())
        return false;

    // Only fixed-architecture devices ask for a signature. It is checked before the import, so a
    // rejected file leaves the device unchanged.
    if (dsp->XisDeviceFixedArchitecture() && ! XUtility::XvalidateFileSignature (file))
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (xTemplateMessageBadSignature));
        return false;
    }

    juce::String error;

    if (! dsp->XimportSchematic (file, error))
    {
        XMessageBox::XshowWarningMessage (error);
        return false;
    }

    return true;
}

void XConsoleDesignTemplateSelectionScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    if (tree.isVisible())
    {
        g.setColour (juce::Colours::grey);
        // Drawn one pixel outside the tree, because a child paints over its parent.
        g.drawRect (tree.getBounds().expanded (1), 1);
    }
}

void XConsoleDesignTemplateSelectionScreen::resized()
{
    const int w = getWidth();
    message.setBounds (20, 10, w - 190, 40);
    updateButton.setBounds (w - 160, 5, 150, 25);
    clearButton.setBounds (w - 160, 35, 150, 25);
    tree.setBounds (60, 65, 300, 115);
    // At a width of 706 the preview is 266 wide and ends at 636.
    preview.setBounds (370, 65, w - 440, 115);
    description.setBounds (60, 180, w - 120, 80);
}

void XConsoleDesignTemplateSelectionScreen::buttonClicked (juce::Button* button)
{
    if (button == &updateButton)
    {
        XupdateAll();
    }
    else if (button == &clearButton)
    {
        // Asked first because clearing deletes the cached files from disk.
        if (XMessageBox::XshowYesNoMessage (XTextTables::XlookupMessage (xTemplateMessageClearQuestion)))
            XclearAll();
    }
}

//==============================================================================
XConsoleDesignTemplateSelectionDialog::XConsoleDesignTemplateSelectionDialog()
{
    C_Singleton = this;

    XbuildScrollingScreen (*this, C_designScreen, C_designScroll);

    okButton.setButtonText (xTemplateLabel (79));
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    // Comes last: setSize triggers resized, which uses the screen, the scroll window and the
    // button.
    setSize (730, 330);
}

XConsoleDesignTemplateSelectionDialog::~XConsoleDesignTemplateSelectionDialog()
{
    XdropScrollingScreen (*this, C_designScreen, C_designScroll);

    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XConsoleDesignTemplateSelectionDialog* XConsoleDesignTemplateSelectionDialog::XgetInstance()
{
    // The result of new is not lost, as the constructor stores it in C_Singleton.
    if (C_Singleton == nullptr)
        new XConsoleDesignTemplateSelectionDialog();

    return C_Singleton;
}

void XConsoleDesignTemplateSelectionDialog::XdeleteInstance()
{
    // Deleting null does nothing, so this may be called without an instance.
    delete C_Singleton;
    C_Singleton = nullptr;
}

void XConsoleDesignTemplateSelectionDialog::XloadDialogData (XPelmorBaseDevice* device)
{
    // Reset with each load, so the outcome of an earlier showing is not taken for this one's.
    imported = false;
    auto& screen = *C_designScreen;
    const auto name = device != nullptr ? device->compName : juce::String();
    screen.message.setText (XTextTables::XlookupMessage (416) + name + XTextTables::XlookupMessage (417),
                            juce::dontSendNotification);
    screen.XloadTemplates (device);
}

void XConsoleDesignTemplateSelectionDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleDesignTemplateSelectionDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    C_designScroll->setBounds (0, 0, w, juce::jmax (0, h - 54));
    // The initial 730 gives the screen 706. It does not shrink below 460, where the preview is
    // still 20 wide; a narrower dialog shows part of it in the scroll window.
    C_designScreen->setSize (juce::jmax (460, w - 24), 250);
    okButton.setBounds ((w - 70) / 2, h - 54 + 12, 70, 30);
}

void XConsoleDesignTemplateSelectionDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        // The result code is the same whether or not a design was imported, so a caller has to
        // look at imported to tell.
        imported = C_designScreen->XacceptScreen();
        XendDialog (*this, C_okResult);
    }
}
