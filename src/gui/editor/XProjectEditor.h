#pragma once

#include "XDocumentEditor.h"

//==============================================================================
/**
    The editor of a project's system view (object id 220000): takes devices
    and system components dragged from the palette, prepares every object that
    is dropped or pasted (ports from its definition, a device's default
    contents), keeps it inside the sheet on the 10-pixel grid, and after a
    device drop opens the card configuration or the design template dialog.

    Message thread only.
*/
class XProjectEditor : public XDocumentEditor
{
public:
    explicit XProjectEditor (XBaseContainer* container);
    ~XProjectEditor() override;

    bool XdropOrPasteComponentToContainer (XSizableComponent* object) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void XmodalDialogResultCallback (int dialogId, int result) override;

    /** Switches preset on every processor of project (an XProjectContainer);
        true when each of them took it. */
    static bool XprojectActivatePreset (XBaseObject* project, bool activate, unsigned short preset);

    static constexpr int C_cardDialogID = 2;
    static constexpr int C_templateDialogID = 3;

protected:
    /** Adds nothing to the document editor's paint. */
    bool xpaintsOnlyBackdropWithin (juce::Rectangle<int> area) const override;

private:
    JUCE_DECLARE_NON_COPYABLE (XProjectEditor)
};
