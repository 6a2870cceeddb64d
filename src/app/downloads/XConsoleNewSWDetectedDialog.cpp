/*
 * Runs the dialog that offers a newer application, changed firmware and a newer help file, and
 * carries out the two downloads it can start. XsetUpDialog chooses the rows and the height before
 * the dialog is shown; buttonClicked then routes a click to a download, the firmware manager or
 * the closing step. Both downloads share the flag C_loadingSoftware, which xupdateButtons turns
 * into locked buttons. The completion callbacks post to the message thread, where
 * xsoftwareFinished or xhelpFinished clears the flag, restores the captions and reports the
 * result.
 */
#include "XConsoleNewSWDetectedDialog.h"

#include <app/console/Console.h>

#include <base/core/XLogger.h>
#include <base/settings/XFileReplacement.h>
#include <base/settings/XOem.h>
#include <base/settings/XSystemSetting.h>
#include <gui/dialogs/updates/XConsoleDeviceFirmwareManagerDialog.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

XConsoleNewSWDetectedDialog* XConsoleNewSWDetectedDialog::C_Singleton = nullptr;
juce::TextButton* XConsoleNewSWDetectedDialog::C_swDownloadButton = nullptr;
juce::TextButton* XConsoleNewSWDetectedDialog::C_fwManagerButton = nullptr;
juce::TextButton* XConsoleNewSWDetectedDialog::C_helpDownloadButton = nullptr;
juce::String XConsoleNewSWDetectedDialog::C_swVersion, XConsoleNewSWDetectedDialog::C_helpVersion,
             XConsoleNewSWDetectedDialog::C_directoryName;
// C_loadingSoftware is raised by the help download as well as the package download, so while one
// runs the other cannot be started.
bool XConsoleNewSWDetectedDialog::C_loadingSoftware = false, XConsoleNewSWDetectedDialog::C_downloadSuccessful = false;
const juce::String XConsoleNewSWDetectedDialog::C_helpStagingFolder ("HelpDownload");

namespace
{
    constexpr int xNewSWStopLimitMs = 5000;

    const juce::String& xNewSWLabel (int row)      { return XLabelText::XgetText ((XLabelTextID) row); }
    juce::String xNewSWMessage (int row)           { return XTextTables::XlookupMessage (row); }

    // The stored language is clamped because it indexes lastDetectedHelpVersion and selects the
    // help file names: -1 becomes 0, and XLANGUAGE_COUNT becomes XLANGUAGE_COUNT - 1.
    int xNewSWLanguage()
    {
        return juce::jlimit (0, XLANGUAGE_COUNT - 1, XSystemSetting::XgetSettings().language);
    }
}

//==============================================================================
XConsoleNewSWDetectedDialog::XConsoleNewSWDetectedDialog()
{
    // XgetInstance() discards the result of new and relies on this assignment to find the dialog.
    C_Singleton = this;

    // The help archive holds a language's guides: far less than what a
    // deflate archive of its size may claim.
    XDownloadLimits helpLimits;
    helpLimits.maxUnpackedBytes = XDownloadLimits::C_helpUnpackedBytes;
    helpLoader.XsetDownloadLimits (helpLimits);
    swButton = std::make_unique<juce::TextButton> (xNewSWLabel (757));
    fwButton = std::make_unique<juce::TextButton> (xNewSWLabel (741));
    helpButton = std::make_unique<juce::TextButton> (xNewSWLabel (778));
    // The statics are plain aliases of buttons that the unique_ptr members own, so they are valid
    // only while this dialog lives.
    C_swDownloadButton = swButton.get();
    C_fwManagerButton = fwButton.get();
    C_helpDownloadButton = helpButton.get();

    const juce::Font large (XLookAndFeel::C_fontSizeLarge), heading (XLookAndFeel::C_fontSizeTitle);
    title.setText (xNewSWLabel (739), juce::dontSendNotification);
    title.setFont (heading);
    title.setJustificationType (juce::Justification::centred);
    releaseHeading.setText (xNewSWLabel (740), juce::dontSendNotification);
    releaseHeading.setFont (heading);

    for (auto* label : { &title, &softwareText, &firmwareText, &helpText, &releaseHeading, &releaseText })
        label->setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenLabelColour);

    for (auto* label : { &softwareText, &firmwareText, &helpText, &releaseText })
    {
        label->setFont (large);
        label->setJustificationType (juce::Justification::topLeft);
    }

    // Passing false leaves ownership with this class: releaseText is a member and must not be
    // deleted by the view.
    releaseScroll.setViewedComponent (&releaseText, false);
    doNotShow.setButtonText (xNewSWLabel (742));
    doNotShow.setColour (juce::ToggleButton::textColourId, XGUIConstant::C_dialogScreenLabelColour);
    doNotShow.setColour (juce::ToggleButton::tickDisabledColourId, XGUIConstant::C_dialogScreenLabelColour);
    okButton.setButtonText (xNewSWLabel (79));

    for (auto* button : { swButton.get(), fwButton.get(), helpButton.get() })
        button->setColour (juce::TextButton::buttonColourId, juce::Colours::lightgrey);

    for (auto* button : std::initializer_list<juce::Button*> { swButton.get(), fwButton.get(), helpButton.get(), &okButton })
        button->addListener (this);

    for (auto* c : std::initializer_list<juce::Component*> { &title, &softwareText, &firmwareText, &helpText, &releaseHeading,
                                                            &releaseScroll, &doNotShow, &okButton, swButton.get(),
                                                            fwButton.get(), helpButton.get() })
        addAndMakeVisible (c);

    softwareLoader.XaddDownloadListener (this);
    helpLoader.XaddDownloadListener (this);
    lastFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // Setting the size runs resized(), which dereferences the three button pointers, so this has
    // to stay after their creation.
    setSize (650, 550);
}

XConsoleNewSWDetectedDialog::~XConsoleNewSWDetectedDialog()
{
    // The loaders are joined while the dialog is still whole, because their threads call back into
    // it through the listener interface. The listeners are removed only afterwards.
    if (! softwareLoader.XstopAndJoin (xNewSWStopLimitMs))
        XLogger::Xlog (XLOG_ERROR, "XConsoleNewSWDetectedDialog: Software loader did not stop in time");

    if (! helpLoader.XstopAndJoin (xNewSWStopLimitMs))
        XLogger::Xlog (XLOG_ERROR, "XConsoleNewSWDetectedDialog: Help loader did not stop in time");

    softwareLoader.XremoveDownloadListener (this);
    helpLoader.XremoveDownloadListener (this);
    releaseScroll.setViewedComponent (nullptr, false);
    // The buttons are deleted with the members right after this body, so the aliases are cleared
    // first.
    C_swDownloadButton = C_fwManagerButton = C_helpDownloadButton = nullptr;
    C_loadingSoftware = false;

    // The constructor is public and overwrites C_Singleton, so the pointer is cleared only if it
    // still names this object.
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XConsoleNewSWDetectedDialog* XConsoleNewSWDetectedDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        new XConsoleNewSWDetectedDialog();

    return C_Singleton;
}

void XConsoleNewSWDetectedDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

// Everything shown is set again on each call, so the one instance can be reused with other flags.
// Call it before showing the dialog.
void XConsoleNewSWDetectedDialog::XsetUpDialog (bool software, bool firmware, bool help, const juce::String& helpVersion)
{
    showSoftware = software;
    showFirmware = firmware;
    showHelp = help;
    // The version is copied here because xsoftwareFinished names it again after the download; the
    // text then matches what this dialog offered.
    C_swVersion = Console::C_version;
    C_helpVersion = helpVersion;
    downloadURL = Console::C_downloadURL;
    releaseNote = Console::C_versionNote;
    C_loadingSoftware = false;

    softwareText.setVisible (software);
    swButton->setVisible (software);
    firmwareText.setVisible (firmware);
    fwButton->setVisible (firmware);
    helpText.setVisible (help);
    helpButton->setVisible (help);

    for (auto* c : std::initializer_list<juce::Component*> { &releaseHeading, &releaseScroll, &doNotShow })
        c->setVisible (software);

    // Runs after the loading flag is cleared, so both download captions return to their idle text.
    xupdateButtons();

    softwareText.setText (xNewSWMessage (293) + C_swVersion + xNewSWMessage (294), juce::dontSendNotification);
    firmwareText.setText (xNewSWMessage (295), juce::dontSendNotification);
    helpText.setText (xNewSWMessage (341) + C_helpVersion + xNewSWMessage (342), juce::dontSendNotification);

    releaseText.setText (releaseNote, juce::dontSendNotification);
    juce::AttributedString laidOut;
    laidOut.append (releaseNote, releaseText.getFont());
    juce::TextLayout layout;
    layout.createLayout (laidOut, 630.0f);
    releaseText.setSize (650, (int) std::ceil (layout.getHeight()) + 20);
    releaseScroll.setScrollBarsShown (true, false);

    doNotShow.setToggleState (! XSystemSetting::XgetSettings().displayNewVersionMessage, juce::dontSendNotification);
    // The base height of 435 fits the software and firmware rows. Help alone gives 435 - 240 - 60
    // + 60 = 195, and all three rows give 495.
    setSize (650, 435 - (software ? 0 : 240) - (firmware ? 0 : 60) + (help ? 60 : 0));
    // Called explicitly because setSize() does nothing when the size is unchanged. Software with
    // firmware and software with help both give 435, yet they place different rows.
    resized();
}

// Derives captions, colours and enabled state from C_loadingSoftware and the present captions.
// Callers set the flag and the caption first, then call this.
void XConsoleNewSWDetectedDialog::xupdateButtons()
{
    const bool loading = C_loadingSoftware;

    // The caption itself records which download is running. While loading, a button already
    // showing label 744 keeps it and the other shows its idle label; when not loading, both fall
    // back to 757 and 778.
    swButton->setButtonText (loading && swButton->getButtonText() == xNewSWLabel (744) ? xNewSWLabel (744) : xNewSWLabel (757));
    helpButton->setButtonText (loading && helpButton->getButtonText() == xNewSWLabel (744) ? xNewSWLabel (744) : xNewSWLabel (778));

    for (auto* button : { swButton.get(), helpButton.get() })
    {
        const bool busy = button->getButtonText() == xNewSWLabel (744);
        button->setColour (juce::TextButton::textColourOffId, busy ? juce::Colours::red : juce::Colours::black);
    }

    fwButton->setColour (juce::TextButton::textColourOffId, juce::Colours::black);

    // All three buttons are locked during a download, the firmware manager included. The OK button
    // is left out, so the dialog can still be closed.
    for (auto* button : { swButton.get(), fwButton.get(), helpButton.get() })
        button->setEnabled (! loading);
}

void XConsoleNewSWDetectedDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleNewSWDetectedDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    title.setBounds (30, 30, w - 60, 30);
    int y = 65;

    // Places one row and moves y down only if the row is shown, so hidden rows leave no gap. With
    // all three shown, they start at 65, 130 and 195, and y ends at 260.
    const auto placeRow = [&] (bool shown, juce::Label& text, juce::Button& button)
    {
        if (! shown)
            return;

        text.setBounds (30, y, w - 180, 60);
        button.setBounds (w - 150, y, 120, 40);
        y += 65;
    };

    placeRow (showSoftware, softwareText, *swButton);
    placeRow (showFirmware, firmwareText, *fwButton);
    placeRow (showHelp, helpText, *helpButton);

    // The bottom 57 pixels belong to the tick box and the OK button. The note needs 23 more: 20
    // for its heading and at least 3 for the view. With all three rows, 495 - 57 - 260 = 178, so
    // it is shown.
    const bool noteShown = showSoftware && h - 57 - y >= 23;
    releaseHeading.setVisible (noteShown);
    releaseScroll.setVisible (noteShown);

    if (noteShown)
    {
        releaseHeading.setBounds (30, y, w - 60, 20);
        releaseScroll.setBounds (30, y + 20, w - 60, h - 57 - (y + 20));

        // The note wraps inside the view rather than scrolling sideways.
        releaseText.setSize (releaseScroll.getWidth() - releaseScroll.getScrollBarThickness(), releaseText.getHeight());
    }

    doNotShow.setBounds (30, h - 55, w - 140, 20);
    okButton.setBounds ((w - 70) / 2, h - 38, 70, 30);
}

void XConsoleNewSWDetectedDialog::buttonClicked (juce::Button* button)
{
    // OK is tested before the loading flag so that it still works during a download; xaccept()
    // then asks for confirmation.
    if (button == &okButton)
        xaccept();
    else if (C_loadingSoftware)
        return;
    else if (button == swButton.get())
        xdownloadSoftware();
    else if (button == helpButton.get())
        xdownloadHelp();
    else if (button == fwButton.get())
        xopenFirmwareManager();
}

void XConsoleNewSWDetectedDialog::xdownloadSoftware()
{
    if (! XMessageBox::XshowYesNoMessage (xNewSWMessage (335)) || ! chooseFolder)
        return;

    const auto folder = chooseFolder (xNewSWMessage (325), lastFolder, "*");

    // An empty File means no folder was chosen, so the flag, the captions and lastFolder stay as
    // they were.
    if (folder == juce::File())
        return;

    // Remembered so that the next folder prompt starts where the user last chose.
    lastFolder = folder;
    C_directoryName = folder.getFullPathName();

    if (C_directoryName.isEmpty())
        return;

    // The loader's last thread may still be on its way out after telling us.
    if (softwareLoader.isThreadRunning())
        softwareLoader.waitForThreadToExit (xNewSWStopLimitMs);

    auto location = downloadURL;
    auto target = C_directoryName;
    C_loadingSoftware = softwareLoader.XaddSoftwareToLoader (location, target);
    C_downloadSuccessful = false;
    softwareLoader.startThread();
    // The caption must be set before xupdateButtons(), which only preserves label 744 and never
    // sets it on an idle button. If the loader did not accept the package, the flag is false and
    // the same call puts label 757 back.
    swButton->setButtonText (xNewSWLabel (744));
    xupdateButtons();
}

// Gives the final place of the current language's help file in the data folder. The download is
// unpacked elsewhere, and xhelpFinished() moves the file here.
juce::File XConsoleNewSWDetectedDialog::xhelpFile() const
{
    return juce::File (XSystemSetting::XgetSettings().dataFolder).getChildFile (XOem::XgetHelpFileLocalName (xNewSWLanguage()));
}

void XConsoleNewSWDetectedDialog::xdownloadHelp()
{
    if (! XMessageBox::XshowYesNoMessage (xNewSWMessage (343)))
        return;

    // The archive is unpacked apart and only the help file moves into the data
    // folder: whatever else it holds can never replace the settings or lists.
    const auto staging = juce::File (XSystemSetting::XgetSettings().dataFolder).getChildFile (C_helpStagingFolder);
    // Clears leftovers of an earlier attempt; otherwise an old help file in the folder could pass
    // the existence check in xhelpFinished() as the new one.
    staging.deleteRecursively();

    const auto location = XOem::XonDownloadHost (XOem::XgetHelpURLZIPName (xNewSWLanguage())).toString (true);
    C_loadingSoftware = helpLoader.XaddFileToLoader (xhelpFile().getFullPathName(), staging.getFullPathName(), location, true);
    C_downloadSuccessful = false;
    helpLoader.XstartDownloads();
    helpButton->setButtonText (xNewSWLabel (744));
    xupdateButtons();
}

void XConsoleNewSWDetectedDialog::xopenFirmwareManager()
{
    auto* manager = XConsoleDeviceFirmwareManagerDialog::XgetInstance();
    XConsoleDeviceFirmwareManagerDialog::C_fwScreen->XactivateScreen();
    XModalDialog::XdisplayModalDialog (manager, xNewSWLabel (701), true, false, 0);
    // This dialog is ended only after the firmware manager has been handed to the modal display.
    XendDialog (*this, C_okResult);
}

void XConsoleNewSWDetectedDialog::xaccept()
{
    // Answering no keeps the dialog open with the download still running. Without a download the
    // question is skipped.
    if (C_loadingSoftware && ! XMessageBox::XshowYesNoMessage (xNewSWMessage (324)))
        return;

    auto& settings = XSystemSetting::XgetSettings();
    // The tick box means the opposite of the setting: ticked stores false. XsetUpDialog() applies
    // the same inversion when it loads the value.
    settings.displayNewVersionMessage = ! doNotShow.getToggleState();
    settings.settingsChanged = true;
    settings.XsaveSystemXML();
    XendDialog (*this, C_okResult);
}

// Runs on the loader's thread, so it only posts the result. The lambda holds a copy of the
// SafePointer, which reads null if the dialog is deleted before the message is handled.
void XConsoleNewSWDetectedDialog::XsoftwareDownloadCompleted (bool success)
{
    juce::MessageManager::callAsync ([safe = self, success]
    {
        if (auto* dialog = safe.getComponent())
            dialog->xsoftwareFinished (success);
    });
}

// The file name is ignored because helpLoader is given nothing but the help archive. The result is
// posted in the same way as for the package.
void XConsoleNewSWDetectedDialog::XfileDownloadCompleted (juce::String, bool success)
{
    juce::MessageManager::callAsync ([safe = self, success]
    {
        if (auto* dialog = safe.getComponent())
            dialog->xhelpFinished (success);
    });
}

void XConsoleNewSWDetectedDialog::xsoftwareFinished (bool success)
{
    // Cleared before xupdateButtons(), which would otherwise leave the buttons disabled. The
    // message box comes last, when the dialog is usable again.
    C_loadingSoftware = false;
    C_downloadSuccessful = success;
    swButton->setButtonText (xNewSWLabel (757));
    xupdateButtons();

    if (success)
        XMessageBox::XshowInfoMessage (xNewSWMessage (322) + C_swVersion + xNewSWMessage (323) + C_directoryName + xNewSWMessage (326));
    else
        XMessageBox::XshowWarningMessage (xNewSWMessage (321));
}

// A successful download is not yet success: the expected file must also have been unpacked and
// moved. Failure at any of these steps turns success to false, and the settings then stay
// untouched.
void XConsoleNewSWDetectedDialog::xhelpFinished (bool success)
{
    const auto helpName = XOem::XgetHelpFileLocalName (xNewSWLanguage());
    const auto target = xhelpFile();
    const auto staging = juce::File (XSystemSetting::XgetSettings().dataFolder).getChildFile (C_helpStagingFolder);
    const auto unpacked = staging.getChildFile (helpName);

    // The new file takes the old one's place in one step: an old guide is
    // never removed before the new one is whole on the disk.
    if (success && ! (unpacked.existsAsFile() && target.getParentDirectory().createDirectory().wasOk()
                      && XmoveFileIntoPlace (unpacked, target) == XFileReplacement::done))
    {
        XLogger::Xlog (XLOG_ERROR, "XConsoleNewSWDetectedDialog: the help archive holds no " + helpName);
        success = false;
    }

    // Must follow the move, since the unpacked file lies inside this folder. It also removes
    // whatever a failed download left behind.
    staging.deleteRecursively();
    C_loadingSoftware = false;
    C_downloadSuccessful = success;

    if (success)
    {
        auto& settings = XSystemSetting::XgetSettings();
        // The version is recorded under the current language only, and the pending help notice is
        // cleared with it. This happens only once the file is in place.
        settings.lastDetectedHelpVersion[xNewSWLanguage()] = C_helpVersion;
        settings.newHelpAvailable = false;
        settings.newHelpVersion.clear();
        settings.settingsChanged = true;
        settings.XsaveSystemXML();
    }

    helpButton->setButtonText (xNewSWLabel (778));
    xupdateButtons();

    if (success)
        XMessageBox::XshowInfoMessage (xNewSWMessage (345));
    else
        XMessageBox::XshowWarningMessage (xNewSWMessage (344));
}
