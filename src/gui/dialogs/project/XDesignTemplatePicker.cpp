/*
 * Lists the design templates of a device's model, fetches or clears their cached files and imports
 * the chosen one. XshowTemplates builds one tree item per record, and selecting an item sets the
 * selection path that XacceptScreen later imports. XupdateAll hands missing templates to the queue
 * and remembers them in a map by design file. Each completion arrives on the download thread, is
 * posted to the message thread and there updates the record and its row. A short one-shot timer
 * then refreshes the preview and buttons. The items array must stay parallel to the templates,
 * because rows are found by index.
 */
#include "XDesignTemplatePicker.h"

#include <base/core/XLogger.h>
#include <base/settings/XOem.h>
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

const juce::String XDesignTemplatePicker::C_blankDesignName ("Blank Design");
const juce::String XDesignTemplatePicker::C_blankDesignDescription ("Blank Design - User can design from scratch.");
const juce::String XDesignTemplatePicker::C_notDownloadedSuffix (" (Design Not Downloaded Yet)");

namespace
{
    constexpr int xTemplatePickerTooltipSelect = 199, xTemplatePickerTooltipNotLoaded = 200;
    constexpr int xTemplatePickerUpdateLabel = 855, xTemplatePickerClearLabel = 864;
    constexpr int xTemplatePickerUpdateTooltip = 198, xTemplatePickerClearTooltip = 205;
    constexpr int xTemplatePickerMessageBadSignature = 142, xTemplatePickerMessageClearQuestion = 426;
    // The longest the destructor waits for the download thread, and so the longest it can hold up
    // the message thread there.
    constexpr int xTemplatePickerStopLimitMs = 5000;
    constexpr int xTemplatePickerRefreshMs = 10;

    /** Both cache files are there: only then can the template be chosen. */
    bool xTemplatePickerFilesPresent (const XDSPDesignDesc& record)
    {
        return juce::File (record.designFile).existsAsFile() && juce::File (record.imageFile).existsAsFile();
    }

    /** A finished download names its template plainly, whatever its outcome;
        a listed or cleared one says that it still has to be fetched. */
    void xTemplatePickerShowState (XTreeLeafItem& item, const XDSPDesignDesc& record, bool plainName)
    {
        // With plainName set, a failed download gets the plain name and the selection tooltip but
        // still cannot be dragged, since dragging depends on the cached state alone.
        const bool downloaded = record.XisCached();
        item.XsetItemName (downloaded || plainName ? record.name : record.name + XDesignTemplatePicker::C_notDownloadedSuffix);
        item.tooltipId = downloaded || plainName ? xTemplatePickerTooltipSelect : xTemplatePickerTooltipNotLoaded;
        item.draggable = downloaded;
        item.repaintItem();
    }
}

//==============================================================================
XDesignTemplatePicker::XDesignTemplatePicker()
{
    description.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    description.setJustificationType (juce::Justification::topLeft);
    description.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenLabelColour);

    updateButton.setButtonText (XLabelText::XgetText ((XLabelTextID) xTemplatePickerUpdateLabel));
    updateButton.setTooltip (XTooltips::XgetGuardedText (xTemplatePickerUpdateTooltip));
    clearButton.setButtonText (XLabelText::XgetText ((XLabelTextID) xTemplatePickerClearLabel));
    clearButton.setTooltip (XTooltips::XgetGuardedText (xTemplatePickerClearTooltip));
    updateButton.addListener (this);
    clearButton.addListener (this);

    root = std::make_unique<XTreeBranchItem>();
    tree.setRootItem (root.get());
    tree.setRootItemVisible (false);
    tree.setIndentSize (0);
    tree.setColour (juce::TreeView::backgroundColourId, juce::Colours::white);
    preview.setImagePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);

    // The widgets are added hidden; xshowTemplateWidgets makes them visible once a model has
    // templates.
    addChildComponent (updateButton);
    addChildComponent (clearButton);
    addChildComponent (tree);
    addChildComponent (preview);
    addChildComponent (description);

    // Without a queue the picker still lists and imports cached templates; XupdateAll just logs an
    // error.
    queue = XDownloadQueue::XcreateQueue();

    if (queue != nullptr)
        queue->XaddDownloadListener (this);
}

XDesignTemplatePicker::~XDesignTemplatePicker()
{
    // The queue goes first, while the members its completions refer to still exist. A completion
    // already posted finds a null SafePointer later and does nothing.
    xstopDownloads();
    // The tree view does not own its root item, and root is declared after tree, so it is
    // destroyed earlier. Detaching it keeps the view from using a deleted item.
    tree.setRootItem (nullptr);
}

void XDesignTemplatePicker::xstopDownloads()
{
    stopTimer();

    if (queue != nullptr)
    {
        if (! queue->XstopAndJoin (xTemplatePickerStopLimitMs))
            XLogger::Xlog (XLOG_ERROR, "XDesignTemplatePicker: Download queue did not stop in time");

        queue->XremoveDownloadListener (this);
        queue.reset();
    }

    // Nothing will finish these any more: their files may be cleared again.
    for (auto& [file, record] : queued)
        XDSPDesignInfo::XsetDownloading (*record, false);

    queued.clear();
}

void XDesignTemplatePicker::xshowTemplateWidgets (bool show)
{
    for (auto* c : std::initializer_list<juce::Component*> { &updateButton, &clearButton, &tree, &preview, &description })
        c->setVisible (show);
}

void XDesignTemplatePicker::XcleanupList()
{
    xshowTemplateWidgets (false);
    // This deletes the items, so items and blankItem must be emptied with it. It also comes before
    // templates.clear(), because each item's payload points at a record. The queued map is left
    // alone: it has its own record pointers for downloads still under way.
    root->clearSubItems();
    items.clear();
    blankItem = nullptr;
    templates.clear();
    selection.clear();
    preview.setImage ({});
    device = nullptr;
}

bool XDesignTemplatePicker::XshowTemplates (XPelmorBaseDevice* newDevice, const juce::String& model)
{
    // Only the template part: a subclass's own state stays as it set it up.
    XDesignTemplatePicker::XcleanupList();
    device = newDevice;

    if (device == nullptr || ! XDSPDesignInfo::XhasDesignDescription (model))
        return false;

    XDSPDesignInfo::XgetAllDesignDescription (model, templates);
    xshowTemplateWidgets (true);

    // The root item takes ownership of the new item. The colours are copied here, so a later
    // change of the picker's colours does not reach items already made.
    const auto addItem = [this] (int tooltip, juce::Colour unavailable) -> XTreeLeafItem*
    {
        auto* item = new XTreeLeafItem (tooltip, DRAG_TYPE_NONE);
        item->colour = itemColour;
        item->disabledColour = unavailable;
        item->listeners.add (this);
        root->addSubItem (item);
        return item;
    };

    blankItem = addItem (xTemplatePickerTooltipSelect, blankUnavailableColour);
    blankItem->XsetItemName (C_blankDesignName);

    for (auto& record : templates)
    {
        auto* item = addItem (xTemplatePickerTooltipSelect, templateUnavailableColour);
        item->payload = record.get();
        xTemplatePickerShowState (*item, *record, false);
        // The blank item is not in this array, so items[i] matches templates[i] although its tree
        // row is one further down.
        items.add (item);
    }

    xselectBlank();
    // Called directly to set the two buttons at once: with one of three templates cached both are
    // enabled, with all three cached only the clear button is.
    timerCallback();
    return true;
}

void XDesignTemplatePicker::xselectBlank()
{
    if (blankItem != nullptr && ! blankItem->isSelected())
        blankItem->setSelected (true, true);    // tells this picker, which shows it

    // Repeated here because an item that is already selected sends no notification, yet the
    // selection and description must still be reset.
    selection.clear();
    xshowRecord (nullptr);
}

void XDesignTemplatePicker::xshowRecord (const XDSPDesignDesc* record)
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

void XDesignTemplatePicker::XtreeItemSelected (int, const XDragPayload& payload)
{
    // The blank item was given no payload, so a null record means "Blank Design".
    auto* record = payload.Xget<XDSPDesignDesc>();

    if (record == nullptr)
    {
        selection.clear();
        xshowRecord (nullptr);
        return;
    }

    // Only a complete download can be chosen; the selection goes back otherwise.
    if (! record->XisCached())
    {
        // Posted so that the tree finishes the current selection change before another starts. The
        // choice returns to "Blank Design", not to the template selected before.
        juce::MessageManager::callAsync ([safe = self] { if (auto* s = safe.getComponent()) s->xselectBlank(); });
        return;
    }

    selection = record->designFile;
    xshowRecord (record);
}

void XDesignTemplatePicker::XupdateAll()
{
    if (queue == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDesignTemplatePicker::XupdateAll: No download queue");
        return;
    }

    const auto folder = XSystemSetting::XgetSettings().XgetDataFile (XSystemSetting::C_designTemplateFolder);

    if (! folder.createDirectory())
    {
        XLogger::Xlog (XLOG_ERROR, "XDesignTemplatePicker::XupdateAll: Cannot create " + folder.getFullPathName());
        return;
    }

    for (auto& record : templates)
    {
        // Skips what is cached, marked as downloading or already in this picker's map, so pressing
        // the button again does not queue a file twice.
        if (record->XisCached() || XDSPDesignInfo::XisDownloading (*record) || queued.count (record->designFile) != 0)
            continue;

        // A template kept on the download host follows the host's configured base.
        const auto location = XOem::XonDownloadHost (juce::URL (record->downloadURL)).toString (true);

        if (queue->XaddFileToLoader (record->designFile, folder.getFullPathName() + juce::File::getSeparatorString(),
                                     location, true))
        {
            // Only an accepted file is marked and remembered. The key must equal the target
            // reported on completion, because xdownloadFinished looks it up by that path. That
            // lookup runs on the message thread, so it cannot come before this loop has ended.
            XDSPDesignInfo::XsetDownloading (*record, true);
            queued[record->designFile] = record;
        }
    }

    queue->XstartDownloads();

    if (updateAllSetsButtons)
    {
        updateButton.setEnabled (false);
        clearButton.setEnabled (true);
    }
}

void XDesignTemplatePicker::XclearAll()
{
    for (int i = 0; i < (int) templates.size(); ++i)
    {
        auto& record = *templates[(size_t) i];

        if (! record.XisCached())
            continue;

        // The files go first, so that the row is redrawn from the record's new state and regains
        // its "not downloaded" suffix.
        record.XclearCacheFiles();
        xTemplatePickerShowState (*items[i], record, false);
    }

    // The cleared template may have been the one chosen.
    if (selection.isNotEmpty() && ! juce::File (selection).existsAsFile())
        xselectBlank();

    // Restarting the timer replaces a pending refresh, so changes less than 10 ms apart share one
    // update.
    startTimer (xTemplatePickerRefreshMs);
}

void XDesignTemplatePicker::XfileDownloadCompleted (juce::String target, bool success)
{
    // The records and the tree belong to the message thread; the download
    // thread waits for nothing there, so a shut-down can always join it.
    juce::MessageManager::callAsync ([safe = self, target, success]
    {
        // The picker may have been destroyed between the posting and this call; the pointer is
        // then null and the result is dropped.
        if (auto* picker = safe.getComponent())
            picker->xdownloadFinished (target, success);
    });
}

void XDesignTemplatePicker::xdownloadFinished (const juce::String& target, bool success)
{
    auto found = queued.find (target);

    // A target that is not in the map is not waited for, so it changes nothing.
    if (found == queued.end())
        return;

    // Copied before the erase, which destroys the map's own pointer to the record.
    const auto record = found->second;
    queued.erase (found);
    XDSPDesignInfo::XsetDownloading (*record, false);

    // A failed download may leave part of a file behind: it does not count.
    record->XsetCached (success && xTemplatePickerFilesPresent (*record));
    record->XloadImageDataFromFile();

    // Rows are matched by file path, not by record pointer, because the list may have been cleared
    // or rebuilt for another model since the download was queued. No match simply means no row to
    // update.
    for (int i = 0; i < (int) templates.size(); ++i)
        if (templates[(size_t) i]->designFile == record->designFile)
            xTemplatePickerShowState (*items[i], *templates[(size_t) i], true);

    startTimer (xTemplatePickerRefreshMs);
}

void XDesignTemplatePicker::timerCallback()
{
    // Makes the timer one-shot; without it the refresh would repeat every 10 ms.
    stopTimer();
    bool anyDownloaded = false, anyMissing = false;

    for (int i = 0; i < (int) templates.size(); ++i)
    {
        auto& record = *templates[(size_t) i];
        const bool downloaded = record.XisCached();
        anyDownloaded = anyDownloaded || downloaded;
        anyMissing = anyMissing || ! downloaded;

        // Shows the chosen record again so that a newly loaded image appears, but leaves the
        // preview alone while that record is still downloading.
        if (record.designFile == selection && ! XDSPDesignInfo::XisDownloading (record))
            xshowRecord (&record);

        items[i]->repaintItem();
    }

    updateButton.setEnabled (anyMissing);
    clearButton.setEnabled (anyDownloaded);
}

bool XDesignTemplatePicker::XacceptScreen()
{
    // The cast gives null for a null device as well as for one of another type, so both end here
    // without a message.
    auto* dsp = dynamic_cast<XPelmorDSPDevice*> (device);

    if (dsp == nullptr || selection.isEmpty())
        return false;

    const juce::File file (selection);

    // Checked again because the file may have been deleted since it was selected.
    if (! file.existsAsFile())
        return false;

    // The signature is checked before the import, so a refused file never reaches the device's
    // schematic. Other devices skip this check.
    if (dsp->XisDeviceFixedArchitecture() && ! XUtility::XvalidateFileSignature (file))
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (xTemplatePickerMessageBadSignature));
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

void XDesignTemplatePicker::buttonClicked (juce::Button* button)
{
    if (button == &updateButton)
    {
        XupdateAll();
    }
    else if (button == &clearButton)
    {
        // XclearAll does not ask by itself, so the user's consent has to be obtained here.
        if (XMessageBox::XshowYesNoMessage (XTextTables::XlookupMessage (xTemplatePickerMessageClearQuestion)))
            XclearAll();
    }
}
