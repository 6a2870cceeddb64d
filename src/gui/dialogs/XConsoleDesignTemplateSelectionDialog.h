#pragma once

#include "XBaseDialog.h"

#include <base/settings/XDSPDesignInfo.h>
#include <base/utilities/XDownloadQueue.h>
#include <gui/windows/XScrollWindow.h>
#include <gui/windows/XTreeItems.h>

#include <map>
#include <memory>

class XPelmorBaseDevice;

//==============================================================================
/**
    The design templates that fit one Pelmor processor: "Blank Design" and one
    tree item per template, a preview and a description of the selection, and
    two buttons that download every missing template and clear the cache.

    A template not downloaded yet shows " (Design Not Downloaded Yet)" in red
    and cannot be chosen. Downloads run on a queue of the screen's own; their
    completions are handed to the message thread, which alone touches the
    records and the tree. XacceptScreen imports the chosen template into the
    device's schematic.

    Message thread only, but for XfileDownloadCompleted.
*/
class XConsoleDesignTemplateSelectionScreen : public XURLFileLoaderListener,
                                              public XTreeItemListener,
                                              public juce::Component,
                                              public juce::Timer,
                                              public juce::Button::Listener,
                                              public juce::DragAndDropContainer
{
public:
    XConsoleDesignTemplateSelectionScreen();
    ~XConsoleDesignTemplateSelectionScreen() override;

    /** Shows the templates for device's physical model (none for a null
        device or a model without templates) and selects "Blank Design". */
    void XloadTemplates (XPelmorBaseDevice* device);

    /** Imports the selected template into the device's schematic; true when
        a template was imported. "Blank Design", a device without a design and
        a missing cache file import nothing, silently; a fixed-architecture
        device refuses a file without a valid signature (message 142), and a
        refused import shows the device's reason. */
    bool XacceptScreen();

    /** Hides the list and forgets the device, the templates and the
        selection. Downloads under way go on; they end with the screen. */
    void XcleanupList();

    /** "Update All": queues every template neither downloaded nor queued. */
    void XupdateAll();

    /** "Clear All", after the user agreed: deletes the cache of every
        downloaded template that is not being downloaded. */
    void XclearAll();

    /** Called on the download thread; the work is posted to the message thread. */
    void XfileDownloadCompleted (juce::String target, bool success) override;
    void XtreeItemDoubleClicked (void*, int, void*) override {}
    void XtreeItemSelected (int row, void* payload) override;
    void XtreeDropped (int, void*) override {}

    /** The text shown for "Blank Design". */
    static const juce::String C_blankDesignName;
    static const juce::String C_blankDesignDescription;
    static const juce::String C_notDownloadedSuffix;

    XPelmorBaseDevice* device = nullptr;
    juce::Label message, description;
    juce::TextButton updateButton, clearButton;
    juce::TreeView tree;
    juce::ImageComponent preview;
    XDSPDesignArray templates;
    juce::Array<XTreeLeafItem*> items;       ///< parallel to templates; owned by the tree
    XTreeLeafItem* blankItem = nullptr;      ///< owned by the tree
    juce::String selection;                  ///< the chosen design cache file; empty for "Blank Design"

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;

private:
    void xdownloadFinished (const juce::String& target);
    void xshowItem (int index);
    void xselectBlank();
    void xshowRecord (const XDSPDesignDesc* record);
    void xstopDownloads();

    std::unique_ptr<XTreeBranchItem> root;
    std::unique_ptr<XDownloadQueue> queue;
    std::map<juce::String, XDSPDesignDescPtr> queued;   ///< what waits or loads, by design cache file
    juce::Component::SafePointer<XConsoleDesignTemplateSelectionScreen> self { this };

    JUCE_DECLARE_NON_COPYABLE (XConsoleDesignTemplateSelectionScreen)
};

//==============================================================================
/**
    The design template dialog: the screen in a scrolling view and "Ok",
    which imports the selection and ends with 0. A close of the window ends
    with XModalDialog::C_dismissedResult and imports nothing.

    One per process, made on first use and kept until shut-down, when the
    console cleans the screen up and deletes it. Message thread only.
*/
class XConsoleDesignTemplateSelectionDialog : public XBaseDialog,
                                              public juce::Component,
                                              public juce::Button::Listener
{
public:
    XConsoleDesignTemplateSelectionDialog();
    ~XConsoleDesignTemplateSelectionDialog() override;

    static XConsoleDesignTemplateSelectionDialog* XgetInstance();
    static void XdeleteInstance();

    /** Fills the screen for device (not owned; must outlive the showing). */
    void XloadDialogData (XPelmorBaseDevice* device);

    static constexpr int C_okResult = 0;

    static XConsoleDesignTemplateSelectionDialog* C_Singleton;
    static std::unique_ptr<XConsoleDesignTemplateSelectionScreen> C_designScreen;
    static std::unique_ptr<XScrollWindow> C_designScroll;

    /** Whether the last "Ok" imported a template. */
    bool imported = false;
    juce::TextButton okButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XConsoleDesignTemplateSelectionDialog)
};
