#pragma once

#include "XDocumentEditor.h"

//==============================================================================
/**
    The editor of the project's control-logic schematic (object id 220017):
    takes control-logic blocks and drawing elements from the palette, and a
    single control widget dragged from a control panel, which becomes an input
    block bound to the widget's parameter. Every block dropped or pasted gets
    its points from its definition and is kept inside the sheet on the grid.

    Message thread only.
*/
class XControlSchematicEditor : public XDocumentEditor
{
public:
    explicit XControlSchematicEditor (XBaseContainer* container);
    ~XControlSchematicEditor() override = default;

    bool XdropOrPasteComponentToContainer (XSizableComponent* object) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

protected:
    /** Adds nothing to the document editor's paint. */
    bool xpaintsOnlyBackdropWithin (juce::Rectangle<int> area) const override;

private:
    void xplace (XSizableComponent* object, juce::Point<int> at);
    void xdropWidget (XBaseObject* twin, juce::Point<int> at);

    JUCE_DECLARE_NON_COPYABLE (XControlSchematicEditor)
};
