#include "XDocumentContainer.h"

#include "XProjectContainer.h"

#include <model/component/XComponentXML.h>

#include <base/parameters/XPropertyDataList.h>
#include <base/utilities/XUtility.h>
#include <export/XDxfDocWriter.h>

#include <limits>

const juce::String XDocumentContainer::C_documentTitleTag (XComponentXML::XmakeTag ("DOC_TITLE"));
const juce::String XDocumentContainer::C_documentNumberTag (XComponentXML::XmakeTag ("DOC_NUMBER"));
const juce::String XDocumentContainer::C_documentDateTag (XComponentXML::XmakeTag ("DOC_DATE"));

namespace
{
    // Rows of the label table for the title block.
    constexpr int labelTitle = 396, labelNumber = 397, labelDate = 398, labelAuthor = 401;

    constexpr unsigned int black = 0xFF000000u;

    // The title block: 300 by 200 in the frame's bottom right corner, four rows
    // of 20 above its lower edge, labels in a 55-unit column.
    constexpr int documentContainerBlockWidth = 300, blockHeight = 200, rowHeight = 20;
    constexpr int documentContainerLabelInset = 295, textInset = 240;
    constexpr int labelWidth = 50, textWidth = 235, headerWidth = 290;

    /** What the drawing shows: a drawing inside a device (its schematic, its
        pages) the device's name, any other its own name, the project's
        drawing the project's name. */
    juce::String drawingName (const XDocumentContainer& document)
    {
        if (dynamic_cast<const XProjectContainer*> (&document) == nullptr)
            if (auto* owner = dynamic_cast<const XNamedComponent*> (document.owner))
                if (dynamic_cast<const XProjectContainer*> (owner) == nullptr && owner->compName.isNotEmpty())
                    return owner->compName;

        return document.compName;
    }
}

XDocumentContainer::XDocumentContainer() = default;

//==============================================================================
void XDocumentContainer::XaddChild (XBaseObject* child)
{
    XUndoableContainer::XaddChild (child);

    if (! sizeDeferred)
        XresizeDocumentContainerBasedOnChild();
}

bool XDocumentContainer::XloadContainerXML (juce::XmlElement* element)
{
    // Measuring every child on each addition made reading a large document
    // quadratic; the children of a file are measured once, after the loop,
    // whether it read them all or stopped early.
    const int before = children.size();
    sizeDeferred = true;
    const bool result = XUndoableContainer::XloadContainerXML (element);
    sizeDeferred = false;

    // The size read is the sheet the user left, raised to fit by the window
    // it was edited in: it stays unless a child reaches past it, so a project
    // opened and saved at once writes the size it was read with.
    if (children.size() != before)
    {
        const auto fitting = xsizeForChildren();
        XsetContainerSize (juce::jmax (containerWidth, fitting.x), juce::jmax (containerHeight, fitting.y));
    }

    return result;
}

void XDocumentContainer::XremoveChild (XBaseObject* child)
{
    XUndoableContainer::XremoveChild (child);
    XresizeDocumentContainerBasedOnChild();
}

void XDocumentContainer::XresizeDocumentContainerBasedOnChild()
{
    const auto fitting = xsizeForChildren();
    XsetContainerSize (fitting.x, fitting.y);
}

juce::Point<int> XDocumentContainer::xsizeForChildren() const
{
    // A file's positions and sizes may be anything an int holds; their sums
    // are taken wide and the size cut to what an int holds.
    juce::int64 right = 0, bottom = 0;

    for (auto* child : children)
    {
        if (auto* sizable = dynamic_cast<XSizableComponent*> (child))
        {
            right = juce::jmax (right, (juce::int64) sizable->compX + sizable->compWidth);
            bottom = juce::jmax (bottom, (juce::int64) sizable->compY + sizable->compHeight);
        }
    }

    const auto fit = [] (juce::int64 edge, int margin, int minimum)
    {
        return (int) juce::jlimit ((juce::int64) minimum, (juce::int64) std::numeric_limits<int>::max(), edge + margin);
    };

    return { fit (right, C_rightMargin, minimumWidth), fit (bottom, C_bottomMargin, minimumHeight) };
}

//==============================================================================
bool XDocumentContainer::XloadXMLAttribute (juce::XmlElement* element)
{
    XNamedComponent::XloadXMLAttribute (element);
    documentTitle = XComponentXML::XreadText (element, C_documentTitleTag, {});
    documentNumber = XComponentXML::XreadText (element, C_documentNumberTag, {});
    documentDate = XComponentXML::XreadText (element, C_documentDateTag, {});
    return true;
}

bool XDocumentContainer::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XNamedComponent::XupdateXMLAttribute (stream, second, third)
        && (documentTitle.isEmpty() || XComponentXML::XwriteText (stream, C_documentTitleTag, documentTitle))
        && (documentNumber.isEmpty() || XComponentXML::XwriteText (stream, C_documentNumberTag, documentNumber))
        && (documentDate.isEmpty() || XComponentXML::XwriteText (stream, C_documentDateTag, documentDate));
}

//==============================================================================
bool XDocumentContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XNamedComponent::XloadPropertyAttributes (list, editing, dragAndDrop);

    for (auto id : { KPROP_ID, KPROP_NAME, KPROP_X, KPROP_Y, KPROP_WIDTH, KPROP_HEIGHT,
                     KPROP_OBJECT_COLOR, KPROP_BORDER_COLOR, KPROP_TEXT_COLOR, KPROP_FONT_SIZE })
        list.XremovePropertyData (id);

    list.XaddPropertyData (KPROP_TITLE, ! editing, documentTitle);
    list.XaddPropertyData (KPROP_NUMBER, ! editing, documentNumber);
    list.XaddPropertyData (KPROP_DATE, ! editing, documentDate);
    return true;
}

bool XDocumentContainer::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (XNamedComponent::XupdatePropertyAttributes (id, value))
        return true;

    auto* field = id == KPROP_TITLE ? &documentTitle
                : id == KPROP_NUMBER ? &documentNumber
                : id == KPROP_DATE ? &documentDate
                                   : nullptr;

    if (field == nullptr)
        return false;

    *field = value.toString();
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XDocumentContainer::XprintDXF (juce::OutputStream* stream, juce::Point<int>* origin,
                                    juce::Point<int>* extent, unsigned int& handle)
{
    if (! XprintDXFAttribute (stream, origin, extent, handle, black))
        return false;

    return ! childDrawing || XprintContainerDXF (stream, origin, extent, handle);
}

bool XDocumentContainer::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour)
{
    XNamedComponent::XprintDXFAttribute (stream, origin, extent, handle, colour);

    if (origin == nullptr)
        return true;

    const int width = containerWidth, height = containerHeight;

    // Drawing y grows upwards: the sheet hangs from its top edge, and the
    // children drawn after it measure from there.
    origin->y += height;

    XDxfDocWriter::XwriteRectangle (stream, handle, *origin, width, height, 0, black);

    const int right = origin->x + width;
    const int bottom = origin->y - height;

    XDxfDocWriter::XwriteRectangle (stream, handle, { right - documentContainerBlockWidth, bottom + blockHeight },
                                    documentContainerBlockWidth, blockHeight, 0, black);

    for (int k = 4 * rowHeight; k > 0; k -= rowHeight)
        XDxfDocWriter::XwriteLine (stream, handle, { right - documentContainerBlockWidth, bottom + k }, { right, bottom + k }, black);

    auto label = [&] (int row, const char* english, int y)
    {
        XDxfDocWriter::XwriteString (stream, handle, XUtility::XgetLabel (row, english), { right - documentContainerLabelInset, y },
                                     labelWidth, rowHeight, 7.0f, XDXF_ALIGN_MIDDLE_LEFT, black);
    };

    label (labelTitle, "Title :", bottom + 4 * rowHeight);
    label (labelNumber, "Number :", bottom + 3 * rowHeight);
    label (labelAuthor, "Author :", bottom + 2 * rowHeight);
    label (labelDate, "Date :", bottom + rowHeight);

    const auto* project = XfindSelfOrOwner<XProjectContainer> (this);

    if (project == nullptr)
        return true;

    auto text = [&] (const juce::String& value, int x, int y, int boxWidth, int boxHeight, float textHeight,
                     KavrelDXFStringAlignment alignment)
    {
        XDxfDocWriter::XwriteString (stream, handle, value, { x, y }, boxWidth, boxHeight, textHeight, alignment, black);
    };

    const auto& company = project->companyName.isNotEmpty() ? project->companyName : project->compName;

    text (company, right - documentContainerLabelInset, bottom + blockHeight, headerWidth, 30, 10.0f, XDXF_ALIGN_MIDDLE_CENTRE);
    text (project->companyAddress, right - documentContainerLabelInset, bottom + 170, headerWidth, 90, 8.0f, XDXF_ALIGN_MIDDLE_CENTRE);
    // A drawing given no title of its own is titled with what it draws, so
    // that a device's schematic names the device, not only the project.
    text (documentTitle.isNotEmpty() ? documentTitle : drawingName (*this), right - textInset, bottom + 4 * rowHeight,
          textWidth, rowHeight, 8.0f, XDXF_ALIGN_MIDDLE_LEFT);
    text (documentNumber, right - textInset, bottom + 3 * rowHeight, textWidth, rowHeight, 8.0f, XDXF_ALIGN_MIDDLE_LEFT);
    text (project->author, right - textInset, bottom + 2 * rowHeight, textWidth, rowHeight, 8.0f, XDXF_ALIGN_MIDDLE_LEFT);
    text (documentDate, right - textInset, bottom + rowHeight, textWidth, rowHeight, 8.0f, XDXF_ALIGN_MIDDLE_LEFT);
    return true;
}
