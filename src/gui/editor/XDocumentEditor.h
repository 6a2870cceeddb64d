#pragma once

#include "XBaseEditor.h"

#include <gui/modal/XModalDialog.h>

//==============================================================================
/**
    The editor of a document sheet (the project's system view, a DSP schematic,
    a control-logic schematic): a base editor with the title block in the
    sheet's bottom-right corner (company, address, title, number, author,
    date), the "Document Details" entry of the property sheet and a
    double-click on the title block, both opening the document data dialog,
    and a sheet that grows to fit its objects after a move.

    Message thread only.
*/
class XDocumentEditor : public XBaseEditor,
                        public XModalDialogResultListener
{
public:
    explicit XDocumentEditor (XBaseContainer* container);

    /** Leaves the dialog result listeners. */
    ~XDocumentEditor() override;

    void XguiComponentEndMoveResizeRequestHandler() override;
    void paint (juce::Graphics& g) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    /** The end of the document data dialog (id 1): stops listening and
        repaints. Results of other dialogs are ignored. */
    void XmodalDialogResultCallback (int dialogId, int result) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    /** From the top-left corner to the farthest placed object, with a margin,
        within the sheet: the sheet itself is mostly empty room to grow. */
    juce::Rectangle<int> XgetShownContentBounds() const override;

    static constexpr int C_shownContentMargin = 20;

    /** Opens the document data dialog on this editor's project and document. */
    void XopenDocumentDataDialog();

    /** The title block's rectangle on a page of width w and height h. */
    static juce::Rectangle<int> XgetTitleBlockArea (int w, int h);

    static constexpr int C_titleBlockWidth = 300;
    static constexpr int C_titleBlockHeight = 200;
    static constexpr int C_documentDialogID = 1;

    bool titleBlockShown = false;

protected:
    /** Everywhere clear of the shown title block. */
    bool xpaintsOnlyBackdropWithin (juce::Rectangle<int> area) const override;

    /** Whether area stays clear of the title block, or none is shown. */
    bool xisClearOfTitleBlock (juce::Rectangle<int> area) const;

private:
    JUCE_DECLARE_NON_COPYABLE (XDocumentEditor)
};
