#pragma once

#include <app/console/XConsoleEnvironment.h>
#include "XSoftwareLoader.h"
#include "XURLFileLoader.h"

#include <gui/dialogs/common/XBaseDialog.h>
#include <gui/windows/XScrollWindow.h>

//==============================================================================
/**
    Tells the user of a newer application, a changed firmware list or a newer
    help file, one row each, and fetches what the user asks for: the install
    package into a chosen directory (it is only unpacked there, never run),
    the help file of the current language, or the firmware manager.

    One download (package or help) is followed at a time. Completions arrive on
    the loaders' threads and are handed to the message thread, which alone
    touches the widgets and the settings; nothing waits on the message thread,
    so a shut-down during a download can always join the loaders.

    One per process, made on first use; shown with dialog id 0. Message thread
    only, but for the two completion callbacks.
*/
class XConsoleNewSWDetectedDialog : public XBaseDialog,
                                    public XSoftwareLoaderListener,
                                    public XURLFileLoaderListener,
                                    public juce::Component,
                                    public juce::Button::Listener
{
public:
    XConsoleNewSWDetectedDialog();
    ~XConsoleNewSWDetectedDialog() override;

    static XConsoleNewSWDetectedDialog* XgetInstance();

    /** Stops the downloads and deletes the dialog (shut-down). */
    static void XdeleteInstance();

    /** Shows the software, firmware and help rows as flagged; helpVersion is
        the help version announced. The software version, package location
        and release note come from the console's statics. */
    void XsetUpDialog (bool software, bool firmware, bool help, const juce::String& helpVersion);

    /** Where the package directory is asked for; unset, nothing is fetched. */
    XConsoleEnvironment::XFileChooser chooseFolder;

    void XsoftwareDownloadCompleted (bool success) override;
    void XfileDownloadCompleted (juce::String target, bool success) override;

    //==============================================================================
    static constexpr int C_okResult = 0;

    static XConsoleNewSWDetectedDialog* C_Singleton;
    static juce::TextButton* C_swDownloadButton;     ///< owned by the dialog
    static juce::TextButton* C_fwManagerButton;      ///< owned by the dialog
    static juce::TextButton* C_helpDownloadButton;   ///< owned by the dialog
    static juce::String C_swVersion, C_helpVersion, C_directoryName;
    static bool C_loadingSoftware, C_downloadSuccessful;

    /** The folder help archives are unpacked into before the help file alone
        is moved into the data folder. */
    static const juce::String C_helpStagingFolder;

    bool showSoftware = false, showFirmware = false, showHelp = false;
    juce::String downloadURL, releaseNote;
    juce::Label title, softwareText, firmwareText, helpText, releaseHeading, releaseText;
    XScrollWindow releaseScroll;
    juce::ToggleButton doNotShow;
    juce::TextButton okButton;
    XSoftwareLoader softwareLoader;
    XURLFileLoader helpLoader;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    void xdownloadSoftware();
    void xdownloadHelp();
    void xopenFirmwareManager();
    void xaccept();
    void xsoftwareFinished (bool success);
    void xhelpFinished (bool success);
    void xupdateButtons();
    juce::File xhelpFile() const;

    std::unique_ptr<juce::TextButton> swButton, fwButton, helpButton;
    juce::File lastFolder;
    juce::Component::SafePointer<XConsoleNewSWDetectedDialog> self { this };

    JUCE_DECLARE_NON_COPYABLE (XConsoleNewSWDetectedDialog)
};
