/*
 * Shows the entries of a third-party control container as table rows and turns widgets dropped on
 * the editor into new entries. The container fills the row array, and painting, cell creation,
 * renaming and deleting then reach an entry through its row number in that array. A drop goes the
 * other way: each widget's first parameter binding is checked, copied into a new entry and passed
 * to the container, after which the table is filled again. Entries are identified by their DSP
 * parameter rather than by address when they are renamed or looked up for removal, so that
 * parameter must be set before an entry joins the container.
 */
#include "XSM3rdPartyControlEditor.h"

#include "XListEditorFrame.h"

#include <base/core/XLogger.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/components/XControlDefinition.h>
#include <definitions/modules/XParameterDefinition.h>
#include <gui/editor/XEditorPlacement.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUISizableComponent.h>
#include <gui/widgets/XDragAndDropData.h>
#include <gui/windows/XBaseTableComponent.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectThirdPartyControlContainer.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/project/XProjectThirdPartyControlComponent.h>

namespace
{
    // The ids run from 1 to 10 in the order the columns are added. They are what the list passes
    // back as column, so the constructor, XgetCellText and refreshComponentForCell must agree on
    // them.
    enum XSM3rdPartyControlColumn
    {
        xSM3rdPartyItems = 1, xSM3rdPartyName, xSM3rdPartyDevice, xSM3rdPartyModule, xSM3rdPartyInput,
        xSM3rdPartyBand, xSM3rdPartyParameter, xSM3rdPartyRange, xSM3rdPartyDataRange, xSM3rdPartyDelete
    };

    // A channel ID of this value has no number to show: the input column prints the N/A label for
    // it.
    constexpr unsigned char xSM3rdPartyNoChannel = 255;

    /** The parameter a dropped widget drives, when it is one the list can
        hold: a control whose first binding is a maker DSP parameter. */
    XDSPKavrelParameterID* xSM3rdPartyParameterOf (XControlBaseComponent* control)
    {
        // The emptiness test comes first because only the first binding is looked at; a control
        // with several bindings is listed by that one alone.
        if (control == nullptr || control->parameterIDs.isEmpty())
            return nullptr;

        // A first binding of another kind makes the cast null, which itemDropped takes as a widget
        // to pass over without a warning.
        return dynamic_cast<XDSPKavrelParameterID*> (control->parameterIDs.getFirst());
    }

    /** A widget the list refuses: no control definition, or one that exists
        on the main family only. */
    bool xSM3rdPartyRefusedKind (const XComponent& widget)
    {
        // The cast gives null both for a missing definition and for one of another kind, so the
        // null test must stand before the call on control.
        auto* control = dynamic_cast<XControlDefinition*> (widget.definition);
        return control == nullptr || control->XisPelmorOnly();
    }
}

//==============================================================================
XSM3rdPartyControlTable::XSM3rdPartyControlTable()
    : XListEditorTable (XLiteral::XgetText (XLITERAL_TO_ADD_ITEMS_INTO_THE_LIST), C_frameWidth, C_labelHeight,
                        XLABEL_SORT_BY_DEVICE)
{

    struct Column { int id; XLabelTextID title; int width, minimum, maximum; };
    // The starting widths add up to 930 pixels, against the frame's 950. A maximum of -1 leaves a
    // column open to widening, while equal minimum and maximum hold the delete column at 40 unless
    // XaddColumn has to widen it for its heading.
    const Column columns[] = {
        { xSM3rdPartyItems,     XLABEL_ITEMS,                   40, 20, -1 },
        { xSM3rdPartyName,      XLABEL_3RD_PARTY_CONTROL_NAME, 170, 40, -1 },
        { xSM3rdPartyDevice,    XLABEL_DEVICE,                 150, 40, -1 },
        { xSM3rdPartyModule,    XLABEL_MODULE,                 150, 40, -1 },
        { xSM3rdPartyInput,     XLABEL_IN_CH,                   60, 40, -1 },
        { xSM3rdPartyBand,      XLABEL_CH_BAND,                 60, 40, -1 },
        { xSM3rdPartyParameter, XLABEL_PARAMETER,               60, 40, -1 },
        { xSM3rdPartyRange,     XLABEL_PARAMETER_RANGE,        100, 40, -1 },
        { xSM3rdPartyDataRange, XLABEL_DATA_RANGE,             100, 40, -1 },
        { xSM3rdPartyDelete,    XLABEL_DELETE,                  40, 40, 40 },
    };

    for (const auto& c : columns)
        XListEditorFrame::XaddColumn (list, c.id, XLabelText::XgetText (c.title), c.width, c.minimum, c.maximum);
}

void XSM3rdPartyControlTable::XfillRows()
{
    // The container puts the entries in name or device order as the flag says. A row number is an
    // index into this array, so it means the same entry only until the next fill.
    container->Xfill3rdPartyControlList (rows, sortByNameFlag);
}

//==============================================================================
void XSM3rdPartyControlTable::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    // The grid comes before the text lookup, so a cell whose text cannot be found still gets its
    // edges.
    XListEditorFrame::XpaintGridLines (g, width, height);
    juce::String text;

    if (XgetCellText (row, column, text))
        XListEditorFrame::XpaintCellText (g, text, width, height, column == xSM3rdPartyItems);
}

bool XSM3rdPartyControlTable::XgetCellText (int row, int column, juce::String& text)
{
    auto* entry = rows[row];

    // Names and ranges are looked up through the project, so a row needs both the project and its
    // entry before anything below may run.
    if (project == nullptr || entry == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSM3rdPartyControlTable::paintCell: Invalid row number");
        return false;
    }

    auto& id = entry->parameter;
    const auto device = id.XgetDeviceProjectPermID();
    const auto module = id.XgetModulePermID();

    switch (column)
    {
        // Row numbers count from 0 and the list shows them from 1, so row 0 reads "1".
        case xSM3rdPartyItems:      text = juce::String (row + 1); break;
        case xSM3rdPartyName:       text = entry->compName; break;
        case xSM3rdPartyDevice:     text = project->XgetChildComponentName (device); break;
        case xSM3rdPartyModule:     text = project->XgetProjectDeviceModuleName (device, module); break;
        case xSM3rdPartyInput:
            // Channels are stored from 0 and shown from 1: 0 prints as "1" and 7 as "8". The N/A
            // value has to be caught before the addition, or it would print as "256".
            text = id.XgetDSPChannelID() == xSM3rdPartyNoChannel ? XLabelText::XgetText (XLABEL_N_A)
                                                                  : juce::String ((int) id.XgetDSPChannelID() + 1);
            break;
        case xSM3rdPartyBand:       text = juce::String ((int) id.XgetDSPAuxID() + 1); break;
        case xSM3rdPartyParameter:  text = project->XgetProjectDeviceModuleParamName (device, module, id.XgetDSPParamID()); break;
        // One call fetches both ranges, so the two columns share this case and differ only in what
        // they print. The call takes the maximum first but the text puts the minimum first: raw
        // limits 0 and 100 give "0 : 100". Only the display range carries the unit.
        case xSM3rdPartyRange:
        case xSM3rdPartyDataRange:
        {
            // A device without module ranges leaves them unset: the row then shows zeros.
            double maximum = 0.0, minimum = 0.0;
            int rawMaximum = 0, rawMinimum = 0;
            juce::String unit;
            project->XgetProjectDeviceModuleParamRange (device, module, id.XgetDSPParamID(), maximum, minimum,
                                                        rawMaximum, rawMinimum, unit);

            if (column == xSM3rdPartyRange)
                text = juce::String (minimum) + unit + " : " + juce::String (maximum) + unit;
            else
                text = juce::String (rawMinimum) + " : " + juce::String (rawMaximum);
            break;
        }
        // Of the table's own columns only the delete column has no text here.
        default:
            XLogger::Xlog (XLOG_ERROR, "XSM3rdPartyControlTable::paintCell: Invalid Column ID");
            return false;
    }

    return true;
}

// The list hands over existing and from then on owns only what is returned. Each path therefore
// returns existing itself or deletes it, directly or inside XreuseCell, before returning a new
// cell or null.
juce::Component* XSM3rdPartyControlTable::refreshComponentForCell (int row, int column, bool, juce::Component* existing)
{
    auto* entry = rows[row];

    if (entry == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XSM3rdPartyControlTable::refreshComponentForCell: Invalid row number");
        delete existing;
        return nullptr;
    }

    if (column == xSM3rdPartyDelete)
    {
        // A null result means XreuseCell has already deleted existing, so the code below may
        // create a new button but must not touch the old pointer. A reused button needs no update,
        // as its caption is the same in each row.
        if (auto* cell = XListEditorFrame::XreuseCell<XButtonTableComponent> (existing, row))
            return cell;

        return new XButtonTableComponent (row, column, this, XLabelText::XgetText (XLABEL_DELETE), TABLE_ACTION_DELETE);
    }

    if (column == xSM3rdPartyName)
    {
        auto* cell = XListEditorFrame::XreuseCell<XTextEditorTableComponent> (existing, row);

        if (cell == nullptr)
            cell = new XTextEditorTableComponent (row, column, this);

        // Done for reused cells too: after a sort or a removal the same row number can stand for
        // another entry.
        XListEditorFrame::XshowNameCell (*cell, entry->compName);
        return cell;
    }

    // The remaining columns are drawn by paintCell and hold no component, so one left over from
    // another use goes.
    delete existing;
    return nullptr;
}

//==============================================================================
bool XSM3rdPartyControlTable::XupdateStringValue (int row, int, juce::String& text)
{
    // The lambda adds the checks particular to this list; its false leaves the entry's name as it
    // was.
    return XrenameRow (row, text, [this, &text] (XProjectThirdPartyControlComponent& entry)
    {
        // A name of 32 characters passes and one of 33 is refused.
        if (text.length() > C_maxNameLength)
        {
            XMessageBox::XshowWarningMessage (XLiteral::XgetText (XLITERAL_3RD_PARTY_CONTROL_STRING_NAME_CAN));
            return false;
        }

        juce::String reason;

        // The container does the renaming, finding the entry by its parameter. When it refuses,
        // reason holds the text for the warning.
        if (! container->XrenameControlObjectName (&entry.parameter, text, reason))
        {
            XMessageBox::XshowWarningMessage (reason);
            return false;
        }

        return true;
    });
}

bool XSM3rdPartyControlTable::XperformAction (int row, int, KavrelTableAction action)
{
    return XdeleteRow (row, action, [this] (XProjectThirdPartyControlComponent& entry)
    {
        // The text is built before the question is asked, while entry is certain to exist.
        const auto lead = XLiteral::XgetText (XLITERAL_REMOVING_3RD_PARTY_CONTROL_CONFIG) + "\"" + entry.compName + "\".";

        // The question runs a modal loop, in which the entry may go: find it
        // again afterwards by its parameter.
        XDSPKavrelParameterID wanted;
        wanted.XcopyFromIDObject (&entry.parameter);

        if (! XListEditorFrame::XconfirmRemoval (lead))
            return false;

        // Stays null when no child matches, which XremoveEntry answers with the not-found warning.
        // From here on the code uses found and no longer the entry reference.
        XBaseObject* found = nullptr;

        // The loop only searches. Removal waits until after it, because taking a child out would
        // change the array being walked.
        for (auto* child : container->children)
        {
            auto* listed = dynamic_cast<XProjectThirdPartyControlComponent*> (child);

            if (listed != nullptr && listed->parameter.XisTheSame (&wanted))
            {
                found = child;
                break;
            }
        }

        return XListEditorFrame::XremoveEntry (*this, *container, found,
                                               XLiteral::XgetText (XLITERAL_ERROR_DELETING_CONTROL_OBJECT_OBJECT_NOT));
    });
}

//==============================================================================
XSM3rdPartyControlEditor::XSM3rdPartyControlEditor (XBaseContainer* c)
    : XListEditor (c)
{
}

// Only a draggable component of a refused kind, meant for a container of this list's kind, is
// turned away here without a log line. A null component passes on to XaddEntry, which logs it. On
// false the container has not taken the component, so it still belongs to the caller.
bool XSM3rdPartyControlEditor::XdropOrPasteComponentToContainer (XSizableComponent* component)
{
    if (component != nullptr && dynamic_cast<XProjectThirdPartyControlContainer*> (modelContainer) != nullptr
        && dynamic_cast<XDragableComponent*> (component) != nullptr && xSM3rdPartyRefusedKind (*component))
        return false;

    return XListEditorFrame::XaddEntry<XProjectThirdPartyControlContainer> (*this, component,
                                                                           "XSM3rdPartyControlEditor::XdropOrPasteComponentToContainer");
}

void XSM3rdPartyControlEditor::itemDropped (const SourceDetails& details)
{
    auto* data = XDragAndDropData::XfromVar (details.description);

    // These tests come before XbeginDrop, so a drop that is not accepted leaves without needing
    // XfinishDrop. The payload is asked for by its exact array type, and another type gives null.
    if (! editing || ! supportDragAndDrop || table.container == nullptr || table.project == nullptr
        || data == nullptr || data->kind != DRAG_TYPE_COMPONENTS
        || data->payload.Xget<juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>>() == nullptr)
        return;

    XEditorPlacement::XbeginDrop (*this);

    // The payload is the canvas's shared drag list; work on a copy, as the
    // deselection below may change the canvas's state.
    const auto views = *data->payload.Xget<juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>>();
    auto* enclosing = table.project;
    // Collects the complaints of the whole drop, so the user sees one box instead of one for each
    // widget.
    juce::String warning;

    for (auto* object : views)
    {
        // Each cast passes null on to the next step, so an object that is no view, or a view whose
        // model is no control, ends up with a null parameter.
        auto* view = dynamic_cast<XGUIComponent*> (object);
        auto* control = view != nullptr ? dynamic_cast<XControlBaseComponent*> (view->model) : nullptr;
        auto* parameter = xSM3rdPartyParameterOf (control);

        // Such a widget is left out of the warning too, and it stays selected because the
        // deselection at the end of the loop is skipped.
        if (parameter == nullptr)
            continue;

        if (xSM3rdPartyRefusedKind (*control))
        {
            // The introduction is written once: two refused widgets give one introduction followed
            // by two lines.
            if (warning.isEmpty())
                warning = XLiteral::XgetText (XLITERAL_THIS_CONTROL_PANEL_DOES_NOT_SUPPORT_226);

            warning << "\n\n    - " << (control->definition != nullptr ? control->definition->XgetName() : juce::String()) << "\n";
        }
        else if (table.container->XaddControlParameterOkay (parameter, warning))
        {
            // Until the container accepts it, the new entry is held by this pointer alone.
            auto* entry = dynamic_cast<XProjectThirdPartyControlComponent*> (
                XBaseObject::XcreateObject (XProjectThirdPartyControlComponent::C_objectID, dynamic_cast<XBaseObject*> (table.container), nullptr));

            if (entry != nullptr)
            {
                entry->componentID = 0;
                entry->displayOrder = -1;
                entry->parameter.XcopyFromIDObject (parameter);
                // The precision goes through a signed 16-bit type, so 65535 would be stored as -1.
                // A control without a parameter definition gets 0.
                entry->precision = control->parameterDefinition != nullptr ? (int) (juce::int16) control->parameterDefinition->XgetPrecision() : 0;

                const auto device = parameter->XgetDeviceProjectPermID();
                const auto module = parameter->XgetModulePermID();
                // Module "EQ", parameter "Gain" and channel 0 give "EQ_Gain_1".
                entry->XsetName (enclosing->XgetProjectDeviceModuleName (device, module) + "_"
                                 + enclosing->XgetProjectDeviceModuleParamName (device, module, parameter->XgetDSPParamID())
                                 + "_" + juce::String ((int) parameter->XgetDSPChannelID() + 1));

                // True means the container holds the entry; after false nothing else does, so it
                // is deleted here.
                if (! XdropOrPasteComponentToContainer (entry))
                    delete entry;
            }
        }

        // Reached by refused widgets as well as listed ones.
        if (auto* sizable = dynamic_cast<XGUISizableComponent*> (view))
            sizable->XtriggerContainerDeSelect();
    }

    // Shown after the loop, when the widgets' pointers are no longer needed.
    if (warning.isNotEmpty())
        XMessageBox::XshowWarningMessage (warning + "\n" + XLiteral::XgetText (XLITERAL_SOME_CONTROL_OBJECTS_WILL_NOT_BE));

    // Closes what XbeginDrop opened; nothing between the two returns early.
    XEditorPlacement::XfinishDrop (*this);
}
