/*
 * Turns palette drops and pastes on a project sheet into placed objects, and switches presets
 * across the processors of a project. A drop runs through itemDropped, which checks the payload,
 * places the object through XEditorPlacement and may open one follow-up dialog. The editor joins
 * the static C_callbackListener list before such a dialog opens, gets the answer in
 * XmodalDialogResultCallback, and leaves the list on that answer or on destruction.
 */
#include "XProjectEditor.h"

#include "XEditorPlacement.h"

#include <base/core/XLogger.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <base/settings/XDSPDesignInfo.h>
#include <gui/dialogs/project/XConsoleDesignTemplateSelectionDialog.h>
#include <gui/dialogs/devices/XDeviceCardConfigDialog.h>
#include <gui/modal/XModalDialog.h>
#include <gui/text/XLabelText.h>
#include <gui/widgets/XDragAndDropData.h>
#include <model/component/XNamedComponent.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/XPelmorBaseDevice.h>
#include <model/devices/ostrevin/XOstrevinDSPDevice.h>
#include <model/devices/ostrevin/XQevConsoleDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <model/system/XSystemComponent.h>

namespace
{
    const juce::String xProjectEditorNoContainer ("XProjectEditor::XdropOrPasteComponentToContainer: Null object or container");
}

XProjectEditor::XProjectEditor (XBaseContainer* container)
    : XDocumentEditor (container)
{
    titleBlockShown = true;
    zoomSlider = true;

    if (auto* projectContainer = dynamic_cast<XProjectContainer*> (modelContainer))
        projectContainer->addChangeListener (this);
}

XProjectEditor::~XProjectEditor()
{
    // A dialog may still be open when the editor goes; its result must not reach a deleted
    // listener.
    XModalDialog::C_callbackListener.remove (this);

    if (auto* projectContainer = dynamic_cast<XProjectContainer*> (modelContainer))
        projectContainer->removeChangeListener (this);
}

bool XProjectEditor::isInterestedInDragSource (const SourceDetails& details)
{
    return XEditorPlacement::XacceptsKind (*this, editing, details,
                                           { DRAG_TYPE_DEVICE, DRAG_TYPE_SYSTEM_COMPONENT, DRAG_TYPE_IO_POINTS });
}

void XProjectEditor::itemDropped (const SourceDetails& details)
{
    auto* data = XEditorPlacement::XacceptedPayloadDrop (*this, editing, details);

    if (data == nullptr)
        return;

    auto* dropped = data->payload.Xget<XObjectDefinition>();
    bool cardConfigurable = false;

    if (data->kind == DRAG_TYPE_DEVICE)
    {
        auto* device = dynamic_cast<XPelmorDeviceDefinition*> (dropped);
        // A payload that is not a device definition becomes null here and is stopped by the null
        // test below.
        dropped = device;
        cardConfigurable = device != nullptr && device->XisIOCardConfigurable();
    }
    else if (data->kind == DRAG_TYPE_SYSTEM_COMPONENT)
    {
        dropped = dynamic_cast<XSystemComponentDefinition*> (dropped);
    }
    else
    {
        // Kinds other than these two, such as IO points, place nothing here.
        return;
    }

    if (dropped == nullptr)
        return;

    auto* object = XEditorPlacement::XplaceFromDefinition (*this, *dropped, { details.localPosition.x, details.localPosition.y });

    if (object == nullptr)
    {
        // XfinishDrop is skipped on this path, so the selection of new objects is switched off
        // here.
        autoSelect = false;
        return;
    }

    XEditorPlacement::XfinishDrop (*this);

    auto* device = dynamic_cast<XPelmorBaseDevice*> (object);

    if (device == nullptr)
        return;

    // At most one dialog opens: a device with configurable cards gets the card dialog even when
    // its model also has a design description.
    if (cardConfigurable)
    {
        XModalDialog::XaddDialogResultListener (this);
        auto* dialog = XDeviceCardConfigDialog::XgetInstance();
        dialog->XsetupDialog (device);
        XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetGuardedText ((XLabelTextID) 674), true, false, C_cardDialogID);
    }
    else if (XDSPDesignInfo::XhasDesignDescription (device->XgetDevicePhysicalModelName()))
    {
        auto* dialog = XConsoleDesignTemplateSelectionDialog::XgetInstance();
        dialog->XloadDialogData (device);
        XModalDialog::XaddDialogResultListener (this);
        XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetGuardedText ((XLabelTextID) 854), true, false, C_templateDialogID);
    }
}

void XProjectEditor::XmodalDialogResultCallback (int dialogId, int)
{
    // One registration serves one answer; itemDropped registers again for its next dialog. The
    // result value is ignored, so the property editor is refreshed whatever the answer was.
    XModalDialog::C_callbackListener.remove (this);

    if (dialogId == C_cardDialogID || dialogId == C_templateDialogID)
        xupdatePropertyEditor (editing);
    else if (dialogId == C_documentDialogID)
        repaint();
}

bool XProjectEditor::XdropOrPasteComponentToContainer (XSizableComponent* object)
{
    if (object == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, xProjectEditorNoContainer);
        return false;
    }

    XProjectContainer::XprepareToPlace (*object);

    if (modelContainer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, xProjectEditorNoContainer);
        return false;
    }

    // Fitted before it is added, so whatever reacts to the new child finds it inside the sheet
    // already.
    XEditorPlacement::XfitIntoSheet (*object, modelContainer->containerWidth, modelContainer->containerHeight);
    modelContainer->XaddChild (object);
    return true;
}

bool XProjectEditor::XprojectActivatePreset (XBaseObject* project, bool activate, unsigned short preset)
{
    auto* projectContainer = dynamic_cast<XProjectContainer*> (project);

    if (projectContainer == nullptr)
        return false;

    bool all = true;

    // A console with a processor inside keeps presets like the processors do.
    for (auto* child : projectContainer->children)
    {
        // The call stands before "&& all" so that short-circuiting cannot skip it: once one
        // processor refuses, the rest are still switched. With the results true, false, true all
        // three are asked and the method returns false. Children of other types are passed over,
        // and a project without processors gives true.
        if (auto* ostrevin = dynamic_cast<XOstrevinDSPDevice*> (child))
            all = ostrevin->XactivateDevicePreset (activate, preset) && all;
        else if (auto* console = dynamic_cast<XQevConsoleDevice*> (child))
            all = console->XactivateDevicePreset (activate, preset) && all;
        else if (auto* pelmor = dynamic_cast<XPelmorDSPDevice*> (child))
            all = pelmor->XactivateDevicePreset (activate, preset) && all;
    }

    return all;
}

bool XProjectEditor::xpaintsOnlyBackdropWithin (juce::Rectangle<int> area) const
{
    // The exact type is compared because a derived editor may paint more; for such an object this
    // version answers false.
    return typeid (*this) == typeid (XProjectEditor) && xisClearOfTitleBlock (area);
}
