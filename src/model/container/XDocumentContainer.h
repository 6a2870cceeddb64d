#pragma once

#include "XUndoableContainer.h"

#include <export/XDxfDrawing.h>

//==============================================================================
/**
    An undoable container that is a document of its own: the project, each DSP
    schematic and the control-logic schematic. It carries the document's title,
    number and date (DOC_TITLE, DOC_NUMBER, DOC_DATE, each written when not
    empty), keeps its drawing area 300 wider and 200 taller than its children
    reach and never below 700 by 700, offers the three texts in the property
    sheet in place of the name and geometry, and draws itself as a DXF sheet:
    a frame and a title block, then its children when it is a printable
    document.

    Message thread only.
*/
class XDocumentContainer : public XUndoableContainer,
                           public XDxfDrawing
{
public:
    XDocumentContainer();
    ~XDocumentContainer() override = default;

    using XBaseContainer::XremoveChild;

    /** The undoable addition, then the size follows the children (while the
        children are read from a file, once after the last of them). */
    void XaddChild (XBaseObject* child) override;

    /** The undoable removal, then the size follows the children. */
    void XremoveChild (XBaseObject* child) override;

    /** The container's child loop; when it added children, the size read
        then grows, once, to what the children need. */
    bool XloadContainerXML (juce::XmlElement* element) override;

    /** The named attributes, then the three texts (absent: empty). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The named attributes, then each text that is not empty, escaped. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The container's width and height: the size of its drawing. */
    juce::Point<int> XgetDxfDrawingSize() const override { return { containerWidth, containerHeight }; }

    /** The frame and title block, then (for a printable document) the
        children from the origin the frame moved. */
    bool XprintDXF (juce::OutputStream* stream, juce::Point<int>* origin,
                    juce::Point<int>* extent, unsigned int& handle) override;

    /** The frame and title block (see the .cpp). *origin moves down by the
        container's height. True. */
    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    /** The named entries less the name and geometry, then 156 title, 157
        number and 158 date, editable when editing is true. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The named edits, then 156 to 158, which mark the document modified. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    //==============================================================================
    /** Width: the right edge of the sizable children plus 300, height: their
        bottom edge plus 200, each at least the minimum; the listeners hear of
        a change. */
    void XresizeDocumentContainerBasedOnChild();

    //==============================================================================
    juce::String documentTitle;     ///< DOC_TITLE
    juce::String documentNumber;    ///< DOC_NUMBER
    juce::String documentDate;      ///< DOC_DATE, free text
    int minimumWidth = C_minimumDocumentSize;
    int minimumHeight = C_minimumDocumentSize;

    static constexpr int C_minimumDocumentSize = 700;
    static constexpr int C_rightMargin = 300;
    static constexpr int C_bottomMargin = 200;

    static const juce::String C_documentTitleTag;   ///< " DOC_TITLE=\""
    static const juce::String C_documentNumberTag;  ///< " DOC_NUMBER=\""
    static const juce::String C_documentDateTag;    ///< " DOC_DATE=\""

private:
    /** The size XresizeDocumentContainerBasedOnChild gives the document. */
    juce::Point<int> xsizeForChildren() const;

    bool sizeDeferred = false;      ///< set while the child loop runs: XaddChild leaves the size alone

    JUCE_DECLARE_NON_COPYABLE (XDocumentContainer)
};
