/*
 * Turns drops and pastes on the control-logic sheet into placed objects. A palette definition goes
 * from itemDropped to XEditorPlacement, while a single widget goes to xdropWidget, which builds an
 * I/O block and passes it to xplace. There the block is snapped to the grid and offered to
 * XdropOrPasteComponentToContainer, which fits it into the sheet and adds it to the container.
 */
#include "XControlSchematicEditor.h"

#include "XEditorPlacement.h"

#include <base/core/XLogger.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/controls/XGUIControlComponent.h>
#include <gui/text/XLabelText.h>
#include <gui/widgets/XDragAndDropData.h>
#include <model/component/XNamedComponent.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/logic/XCTLIOModuleComponent.h>
#include <model/logic/XCTLModuleComponent.h>

namespace
{
    const juce::String xControlSchematicEditorNoContainer ("XControlSchematicEditor::XdropOrPasteComponentToContainer: Null object or container");

    using XControlSchematicTwins = juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>;

    /** The one twin a drag of kind 7 carries, or null. */
    XBaseObject* xControlSchematicSingleTwin (const XDragAndDropData& data)
    {
        // Null for a payload of another type or any count but one: a drag of two widgets is
        // refused as a whole.
        auto* twins = data.payload.Xget<XControlSchematicTwins>();
        return twins != nullptr && twins->size() == 1 ? twins->getFirst() : nullptr;
    }
}

XControlSchematicEditor::XControlSchematicEditor (XBaseContainer* container)
    : XDocumentEditor (container)
{
    titleBlockShown = true;
    zoomSlider = true;
}

// On false the object has not been added and still belongs to the caller, which must delete it, as
// xplace does.
bool XControlSchematicEditor::XdropOrPasteComponentToContainer (XSizableComponent* object)
{
    if (object == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, xControlSchematicEditorNoContainer);
        return false;
    }

    if (auto* block = dynamic_cast<XCTLModuleComponent*> (object))
        block->XreConstructIOPointsFromDefinition();

    if (modelContainer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, xControlSchematicEditorNoContainer);
        return false;
    }

    // Fitted before it is added, so the container receives the object at its final position. This
    // can shift the place that xplace snapped.
    XEditorPlacement::XfitIntoSheet (*object, modelContainer->containerWidth, modelContainer->containerHeight);
    modelContainer->XaddChild (object);
    return true;
}

bool XControlSchematicEditor::isInterestedInDragSource (const SourceDetails& details)
{
    auto* data = XEditorPlacement::XacceptedDrop (*this, editing, details);

    if (data == nullptr)
        return false;

    // Only the count is tested during the drag; xdropWidget checks the twin's type and parameter
    // at the drop.
    if (data->kind == DRAG_TYPE_COMPONENTS)
        return xControlSchematicSingleTwin (*data) != nullptr;

    return data->kind == DRAG_TYPE_SYSTEM_COMPONENT || data->kind == DRAG_TYPE_CTL_MODULE || data->kind == DRAG_TYPE_IO_POINTS;
}

void XControlSchematicEditor::xplace (XSizableComponent* object, juce::Point<int> at)
{
    object->compX = XEditorPlacement::XsnapToGrid (at.x);
    object->compY = XEditorPlacement::XsnapToGrid (at.y);

    if (! XdropOrPasteComponentToContainer (object))
        delete object;

    // Runs for a refused object too, so the XbeginDrop made in xdropWidget is matched on both
    // outcomes.
    XEditorPlacement::XfinishDrop (*this);
}

void XControlSchematicEditor::itemDropped (const SourceDetails& details)
{
    auto* data = XEditorPlacement::XacceptedDrop (*this, editing, details);

    if (data == nullptr)
        return;

    const juce::Point<int> at (details.localPosition.x, details.localPosition.y);

    if (data->kind == DRAG_TYPE_COMPONENTS)
    {
        // xplace finishes this drop itself, hence the return before the XfinishDrop below.
        xdropWidget (xControlSchematicSingleTwin (*data), at);
        return;
    }

    if (data->payload == nullptr)
        return;

    auto* dropped = data->payload.Xget<XObjectDefinition>();

    // The cast checks that the definition fits the drag's kind; a mismatch gives null and the drop
    // ends without placing anything.
    if (data->kind == DRAG_TYPE_SYSTEM_COMPONENT)
        dropped = dynamic_cast<XSystemComponentDefinition*> (dropped);
    else if (data->kind == DRAG_TYPE_CTL_MODULE)
        dropped = dynamic_cast<XDSPModuleDefinition*> (dropped);
    else
        return;

    if (dropped == nullptr)
        return;

    XEditorPlacement::XplaceFromDefinition (*this, *dropped, at);
    XEditorPlacement::XfinishDrop (*this);
}

void XControlSchematicEditor::xdropWidget (XBaseObject* twin, juce::Point<int> at)
{
    auto* view = dynamic_cast<XGUIControlComponent*> (twin);
    auto* control = view != nullptr ? dynamic_cast<XControlBaseComponent*> (view->model) : nullptr;

    // A null twin ends here as well, since dynamic_cast passes null through. A control with no
    // parameter, or with two, makes no block.
    if (control == nullptr || control->parameterIDs.size() != 1 || control->parameterIDs.getFirst() == nullptr)
        return;

    auto* parameter = control->parameterIDs.getFirst();
    auto* created = XBaseObject::XcreateObject (XCTLIOModuleComponent::XchooseKindForControl (*control), dynamic_cast<XBaseObject*> (modelContainer), nullptr);

    if (created == nullptr)
        return;

    // Each step runs only if the one before succeeded: range, parameter, then the parameter's
    // description name. The block is placed whichever step stops the chain.
    if (auto* block = dynamic_cast<XCTLIOModuleComponent*> (created))
        if (block->XupdateDSPRange (control) && block->XaddDSPParameter (parameter))
            if (auto* bound = block->XgetDSPParameterID())
                bound->XsetParameterDescriptionName (control->XgetFirstControlParamDescriptionName());

    auto* object = dynamic_cast<XSizableComponent*> (created);

    if (object == nullptr)
    {
        // Until xplace takes it, the new object is owned here, so this exit must delete it.
        delete created;
        return;
    }

    // Comes after the last early return, so no drop is begun that xplace does not finish.
    XEditorPlacement::XbeginDrop (*this);

    if (auto* named = dynamic_cast<XNamedComponent*> (object))
        named->XsetName (XLabelText::XgetGuardedText ((XLabelTextID) 132));

    xplace (object, at);
}

bool XControlSchematicEditor::xpaintsOnlyBackdropWithin (juce::Rectangle<int> area) const
{
    // The exact type is compared, so a derived class that paints more does not inherit this answer
    // and needs its own override. The document editor's version would answer false here for the
    // same reason.
    return typeid (*this) == typeid (XControlSchematicEditor) && xisClearOfTitleBlock (area);
}
