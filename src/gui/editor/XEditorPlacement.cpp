/*
 * Turns a drag from the palette into an object in a design editor's container and pulls objects
 * back inside the sheet. XacceptedDrop decides whether an editor takes a drop at all; XacceptsKind
 * and XacceptedPayloadDrop narrow its answer by kind or by payload. XplaceFromDefinition creates,
 * names, widens and positions an object before handing it over, and owns it until the editor
 * accepts it. XbeginDrop sets autoSelect on the display and XfinishDrop clears it, so the two
 * bracket a drop.
 */
#include "XEditorPlacement.h"

#include "XBaseEditor.h"

#include <base/core/XListenerList.h>
#include <gui/widgets/XDragAndDropData.h>
#include <definitions/library/XObjectDefinition.h>
#include <model/component/XNamedComponent.h>
#include <model/component/XSizableComponent.h>
#include <model/container/XBaseContainer.h>

#include <algorithm>

void XEditorPlacement::XfitIntoSheet (XSizableComponent& object, int w, int h)
{
    int x = object.compX, y = object.compY;
    bool moved = false;

    if (x + object.compWidth > w)
    {
        x = w - object.compWidth;
        moved = true;
    }

    if (y + object.compHeight > h)
    {
        y = h - object.compHeight;
        moved = true;
    }

    if (! moved)
        return;

    // Both coordinates are snapped even when just one of them stuck out. Truncation pulls a
    // positive value further inward, so the object stays inside: with w = 400 and a width of 127,
    // x becomes 273 and then 270. A width of 450 gives -50, which jmax raises to 0.
    object.compX = juce::jmax (0, XsnapToGrid (x));
    object.compY = juce::jmax (0, XsnapToGrid (y));
}

XDragAndDropData* XEditorPlacement::XacceptedDrop (const XSelectableDisplay& editor, bool editing,
                                                   const juce::DragAndDropTarget::SourceDetails& details)
{
    if (! editing || ! editor.supportDragAndDrop)
        return nullptr;

    return XDragAndDropData::XfromVar (details.description);
}

bool XEditorPlacement::XacceptsKind (const XSelectableDisplay& editor, bool editing,
                                     const juce::DragAndDropTarget::SourceDetails& details,
                                     std::initializer_list<XDragAndDropType> kinds)
{
    auto* data = XacceptedDrop (editor, editing, details);
    return data != nullptr && std::find (kinds.begin(), kinds.end(), data->kind) != kinds.end();
}

XDragAndDropData* XEditorPlacement::XacceptedPayloadDrop (const XSelectableDisplay& editor, bool editing,
                                                         const juce::DragAndDropTarget::SourceDetails& details)
{
    auto* data = XacceptedDrop (editor, editing, details);
    return data != nullptr && data->payload != nullptr ? data : nullptr;
}

void XEditorPlacement::XbeginDrop (XSelectableDisplay& editor)
{
    editor.xsetDisplaySelected();
    editor.xdeSelectAll();
    editor.autoSelect = true;
}

XSizableComponent* XEditorPlacement::XcreateSizable (XSelectableDisplay& editor, juce::uint32 id)
{
    auto* object = XBaseObject::XcreateObject ((KavrelObjectID) id, dynamic_cast<XBaseObject*> (editor.modelContainer), nullptr);
    auto* sizable = dynamic_cast<XSizableComponent*> (object);

    // The cast yields null for a missing object as well as for one that is not sizable; delete
    // accepts null, so one branch serves both.
    if (sizable == nullptr)
        delete object;

    return sizable;
}

int XEditorPlacement::XwidthForTitle (const juce::String& name, int fontSize)
{
    // The strip stands 3 pixels inside each edge and its rounded ends take a few more.
    const auto text = juce::Font ((float) fontSize).getStringWidthFloat (name);
    return juce::jmin (C_widestTitledBlock, (int) std::ceil (text) + 12);
}

XSizableComponent* XEditorPlacement::XplaceFromDefinition (XBaseEditor& editor, const XObjectDefinition& definition,
                                                           juce::Point<int> at)
{
    // Creation comes before XbeginDrop, so a failure here leaves the current selection as it was.
    auto* object = XcreateSizable (editor, definition.XgetDefinitionID());

    if (object == nullptr)
        return nullptr;

    XbeginDrop (editor);

    if (auto* named = dynamic_cast<XNamedComponent*> (object))
    {
        named->XsetName (definition.XgetDescription());

        // The twin's title strip shortens a long name with an ellipsis, and a
        // module's default width holds only a dozen letters: a new block shows
        // the name it gets whole, numbered as the container will number it.
        const auto title = editor.modelContainer != nullptr ? editor.modelContainer->XobtainAvailableName (named->compName)
                                                            : named->compName;
        // The block can grow but not shrink: a title measuring 100.3 pixels asks for 101 + 12 =
        // 113, and a default width above that stays.
        named->compWidth = juce::jmax (named->compWidth, XwidthForTitle (title, named->compFontSize));
    }

    object->compX = XsnapToGrid (at.x);
    object->compY = XsnapToGrid (at.y);

    // A refused object still belongs to this method and has to be deleted here; an accepted one
    // must not be.
    if (editor.XdropOrPasteComponentToContainer (object))
        return object;

    delete object;
    return nullptr;
}

void XEditorPlacement::XfinishDrop (XBaseEditor& editor)
{
    editor.autoSelect = false;
    editor.xupdatePropertyEditor (editor.editing);
    editor.grabKeyboardFocus();
}
