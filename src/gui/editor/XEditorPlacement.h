#pragma once

#include <gui/widgets/XDragAndDropData.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

class XBaseEditor;
class XBaseObject;
class XObjectDefinition;
class XSelectableDisplay;
class XSizableComponent;

//==============================================================================
/**
    The placement rules the design editors share for what is dropped from the
    palette or pasted: the 10-pixel grid, and pulling an object that sticks out
    back inside the sheet. Static only; message thread only.
*/
struct XEditorPlacement
{
    /** v truncated toward zero to a multiple of 10. */
    static int XsnapToGrid (int v) noexcept     { return (v / 10) * 10; }

    /** Moves object back inside a sheet of width w and height h when it sticks
        out over the right or bottom edge, then snaps both coordinates; an
        object inside keeps its exact position. An object larger than the sheet
        goes to 0, never to a negative position. */
    static void XfitIntoSheet (XSizableComponent& object, int w, int h);

    /** The drag data of a drop that the editor may take: editing on, drag and
        drop supported and an XDragAndDropData in the description; else null. */
    static XDragAndDropData* XacceptedDrop (const XSelectableDisplay& editor, bool editing,
                                            const juce::DragAndDropTarget::SourceDetails& details);

    /** Whether the editor may take the drop (XacceptedDrop) and its drag is
        of one of kinds. */
    static bool XacceptsKind (const XSelectableDisplay& editor, bool editing,
                              const juce::DragAndDropTarget::SourceDetails& details,
                              std::initializer_list<XDragAndDropType> kinds);

    /** The drag data of a drop the editor may take that carries a payload;
        else null. */
    static XDragAndDropData* XacceptedPayloadDrop (const XSelectableDisplay& editor, bool editing,
                                                   const juce::DragAndDropTarget::SourceDetails& details);

    /** The start of every palette drop: the display is announced as selected,
        the selection cleared and new twins are selected as they appear. */
    static void XbeginDrop (XSelectableDisplay& editor);

    /** Creates object id under the display's container; null (the object
        deleted) when the factory builds nothing sizable. */
    static XSizableComponent* XcreateSizable (XSelectableDisplay& editor, juce::uint32 id);

    /** The width a block needs for its title strip to show name whole in a
        font of fontSize, capped at C_widestTitledBlock. */
    static int XwidthForTitle (const juce::String& name, int fontSize);

    static constexpr int C_widestTitledBlock = 400;

    /** A palette leaf's drop: creates the object of definition, starts the
        drop (XbeginDrop), names it after the definition's DESC (as the
        container will number it), widens it to show that name whole
        (XwidthForTitle), puts it at the snapped point at and hands it to the editor's
        XdropOrPasteComponentToContainer. The object placed, or null (nothing
        created, or refused and deleted). */
    static XSizableComponent* XplaceFromDefinition (XBaseEditor& editor, const XObjectDefinition& definition,
                                                    juce::Point<int> at);

    /** The end of a drop: new twins are no longer selected by themselves, the
        property sheet shows the selection and the editor takes the keys. */
    static void XfinishDrop (XBaseEditor& editor);
};
