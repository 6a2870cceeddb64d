#pragma once

#include <base/settings/XDSPDesignInfo.h>
#include <base/utilities/XDownloadQueue.h>
#include <gui/windows/XTreeItems.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

class XPelmorBaseDevice;

//==============================================================================
/**
    The design-template part that the screens offering a starting design for
    a Pelmor processor share: "Blank Design" and one tree item per template of
    the device's model, a preview and a description of the selection, and two
    buttons, "Update All Design Templates" and "Clear All Design Template
    Cache".

    A template not downloaded yet shows " (Design Not Downloaded Yet)" in its
    unavailable colour and cannot be chosen. Downloads run on a queue of the
    picker's own; their completions are posted to the message thread, which
    alone touches the records and the tree. A template counts as downloaded
    only when its download succeeded and both its files are on disk.
    XacceptScreen imports the chosen template into the device's schematic.

    The subclass places the widgets (the picker shows and hides them) and may
    choose the item colours before the templates are shown.

    Message thread only, but for XfileDownloadCompleted.
*/
class XDesignTemplatePicker : public XURLFileLoaderListener,
                              public XTreeItemListener,
                              public juce::Component,
                              public juce::Timer,
                              public juce::Button::Listener,
                              public juce::DragAndDropContainer
{
public:
    XDesignTemplatePicker();
    ~XDesignTemplatePicker() override;

    //==============================================================================
    /** Shows the templates of model for device (none for a null device or a
        model without templates) and selects "Blank Design". True when there
        were templates to show. */
    bool XshowTemplates (XPelmorBaseDevice* device, const juce::String& model);

    /** Imports the selected template into the device's schematic; true when
        a template was imported. "Blank Design", a device without a design and
        a missing cache file import nothing, silently; a fixed-architecture
        device refuses a file without a valid signature (message 142), and a
        refused import shows the device's reason. */
    bool XacceptScreen();

    /** Hides the template widgets and forgets the device, the templates and
        the selection. Downloads under way go on; they end with the picker. */
    virtual void XcleanupList();

    /** "Update All": queues every template neither downloaded nor queued. */
    void XupdateAll();

    /** "Clear All", after the user agreed: deletes the cache of every
        downloaded template that is not being downloaded. */
    void XclearAll();

    /** Called on the download thread; the work is posted to the message thread. */
    void XfileDownloadCompleted (juce::String target, bool success) override;
    void XtreeItemDoubleClicked (XTreeLeafItem*, int, const XDragPayload&) override {}
    void XtreeItemSelected (int row, const XDragPayload& payload) override;
    void XtreeDropped (int, const XDragPayload&) override {}

    /** The one-shot refresh after a download or a clearing: the selection's
        description and preview, the items and the two buttons. */
    void timerCallback() override;
    void buttonClicked (juce::Button*) override;

    //==============================================================================
    static const juce::String C_blankDesignName;          ///< "Blank Design"
    static const juce::String C_blankDesignDescription;   ///< "Blank Design - User can design from scratch."
    static const juce::String C_notDownloadedSuffix;      ///< " (Design Not Downloaded Yet)"

    XPelmorBaseDevice* device = nullptr;
    juce::Label description;
    juce::TextButton updateButton, clearButton;
    juce::TreeView tree;
    juce::ImageComponent preview;
    XDSPDesignArray templates;
    juce::Array<XTreeLeafItem*> items;       ///< parallel to templates; owned by the tree
    XTreeLeafItem* blankItem = nullptr;      ///< owned by the tree
    juce::String selection;                  ///< the chosen design cache file; empty for "Blank Design"

protected:
    /** The colours the items are drawn in: text, and unavailable for the
        blank item and for a template not downloaded. */
    juce::Colour itemColour { juce::Colours::black };
    juce::Colour blankUnavailableColour { juce::Colours::red };
    juce::Colour templateUnavailableColour { juce::Colours::red };

    /** Whether "Update All" disables itself and enables "Clear All" at once.
        Off, both buttons keep their state until the refresh after a download
        ends, so "Update All" can be pressed again while files are loading. */
    bool updateAllSetsButtons = true;

    /** Whether the template widgets are shown. */
    bool XareTemplatesShown() const     { return tree.isVisible(); }

private:
    void xdownloadFinished (const juce::String& target, bool success);
    void xselectBlank();
    void xshowRecord (const XDSPDesignDesc* record);
    void xstopDownloads();
    void xshowTemplateWidgets (bool show);

    std::unique_ptr<XTreeBranchItem> root;
    std::unique_ptr<XDownloadQueue> queue;
    std::map<juce::String, XDSPDesignDescPtr> queued;   ///< what waits or loads, by design cache file
    juce::Component::SafePointer<XDesignTemplatePicker> self { this };

    JUCE_DECLARE_NON_COPYABLE (XDesignTemplatePicker)
};
