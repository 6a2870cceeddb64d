/*
 * Draws a panel control as a small face, edits its label as text or as a bitmap, and takes drops
 * that decide what kind of control it becomes. The state lives in the model: a drop on a control
 * without parameters sets its control type, range and step, the clear entry of the popup menu
 * resets them, and paint picks the face from the type. The label has two forms, chosen by
 * labelAsImage: the text, or label bits rendered from text or read from a picture file. The view
 * itself keeps just a decoded preview of those bits, rebuilt when they differ from the model's.
 */
#include "XGUIControlDravoComponent.h"

#include "XGUIControlMiniControlComponent.h"
#include "XGUIDravoLabelBitmap.h"

#include <base/core/KavrelPropertyID.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/utilities/XUtility.h>
#include <definitions/modules/XParameterDefinition.h>
#include <gui/drawing/XGUIDrawingPicture.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/widgets/XDragAndDropData.h>
#include <model/drawing/XDrawingPicture.h>
#include <model/project/XProjectPreset.h>
#include <model/widgets/XControlButtonComponent.h>
#include <model/widgets/XControlDialComponent.h>
#include <model/widgets/XControlDravoControlComponent.h>
#include <model/widgets/XControlWidgetRules.h>

namespace
{
    using XGUIControlDravoList = juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>;

    // Marks a limit or step that has no value. It is the largest int, so a plain "is it smaller"
    // test would never replace it; code that merges steps has to test for it first.
    constexpr int xDravoUnset = 2147483647;

    // Gives null for a null model or one of another class, so callers test the result before use.
    XControlDravoControlComponent* xDravoModelOf (XComponent* model)
    {
        return dynamic_cast<XControlDravoControlComponent*> (model);
    }

    // The detail is joined on with no separator, so a message that takes one has to end in its own
    // space or colon.
    void xDravoWarn (int row, const char* english, const juce::String& detail)
    {
        XMessageBox::XshowWarningMessage (XUtility::XgetMessage (row, english) + detail);
    }
}

// Replaces whatever the block held with the rendered bits; nothing is appended.
void XGUIControlDravoComponent::xconvertPNGImageFromLabel (const juce::String& label, juce::MemoryBlock& bytes)
{
    bytes = XGUIDravoLabelBitmap::XrenderText (label);
}

//==============================================================================
bool XGUIControlDravoComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    // The base class fills the list first, because the rows below remove and replace entries in
    // it.
    if (! XGUIControlComponent::XloadPropertyAttributes (list, editing, dragAndDrop))
        return false;

    auto* item = xDravoModelOf (model);

    if (item == nullptr)
        return true;

    const bool readOnly = XControlWidgetRules::XisPanelItemReadOnly (editing, dragAndDrop);
    list.XaddPropertyData (KPROP_USE_BITMAP_AS_LABEL, readOnly, item->labelAsImage);

    // With a bitmap label the plain text row gives way to two rows, the text to render and the
    // picture file name, as either one can supply the bits.
    if (item->labelAsImage)
    {
        list.XremovePropertyData (KPROP_LABEL_TEXT);
        list.XaddPropertyData (KPROP_BITMAP_LABEL, readOnly, item->label);
        list.XaddPropertyData (KPROP_BITMAP_IMAGE_FILE_NAME, readOnly, item->imageName);
    }
    else
    {
        // Removing the row before adding it leaves one label row, carrying this item's text and
        // read-only state, whatever the base class put there.
        list.XremovePropertyData (KPROP_LABEL_TEXT);
        list.XaddPropertyData (KPROP_LABEL_TEXT, readOnly, item->label);
    }

    return true;
}

bool XGUIControlDravoComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& newValue)
{
    // An id the base class accepts ends here, so the tests below see just the ones it declined.
    if (XGUIControlComponent::XupdatePropertyAttributes (id, newValue))
        return true;

    auto* item = xDravoModelOf (model);

    if (item == nullptr)
        return false;

    if (id == KPROP_BITMAP_LABEL)
        return xeditBitmapLabel (newValue.toString());

    if (id == KPROP_BITMAP_IMAGE_FILE_NAME)
        return xeditBitmapFile (newValue.toString());

    // Setting the flag to the value it already has counts as no change: the result is false and
    // the model is not marked as modified.
    if (id != KPROP_USE_BITMAP_AS_LABEL || (bool) newValue == item->labelAsImage)
        return false;

    item->labelAsImage = (bool) newValue;
    item->XpropagateParentModifiedState (true);
    repaint();
    return true;
}

// Renders the text to label bits and stores both, so the name shown in the properties matches the
// picture. Both refusals return before the model is touched. The caller has already made sure the
// model is of the right class.
bool XGUIControlDravoComponent::xeditBitmapLabel (const juce::String& text)
{
    auto* item = xDravoModelOf (model);

    // A text of exactly the maximum length is still accepted.
    if (text.length() > XControlDravoControlComponent::C_maximumLabelLength)
    {
        xDravoWarn (473, "Number of characters in control object label is over display limit of : ",
                    juce::String (XControlDravoControlComponent::C_maximumLabelLength));
        return false;
    }

    if (text.isEmpty())
    {
        xDravoWarn (474, "Control object label cannot be empty.", {});
        return false;
    }

    xconvertPNGImageFromLabel (text, item->imageData);
    item->XsetDravoLabel (text);
    item->XpropagateParentModifiedState (true);
    repaint();
    return true;
}

// Loads a picture file as the label. Path, size, decoding and dimensions are tested in that order,
// and the model changes only after the last test, so a refused file leaves the old label in place.
bool XGUIControlDravoComponent::xeditBitmapFile (const juce::String& name)
{
    auto* item = xDravoModelOf (model);

    // Clearing a name that was set drops the bits as well. With no bits, xdrawItemLabel falls back
    // to the text even while labelAsImage is on.
    if (name.isEmpty() && name != item->imageName)
    {
        item->imageData.reset();
        item->XsetLabelImageFileName (name);
        repaint();
        return true;
    }

    // The name comes from the file chooser: an absolute path. Anything else
    // is answered like a missing file rather than resolved somewhere.
    const juce::File file (juce::File::isAbsolutePath (name) ? juce::File (name) : juce::File());

    if (name.isEmpty() || file == juce::File() || ! file.existsAsFile())
    {
        xDravoWarn (XDrawingPicture::C_notFoundMessageRow, "Image File Not Found:", name);
        return false;
    }

    // The size is taken from the file system first, so that an oversized file is refused without
    // being read into memory.
    const auto size = file.getSize();

    if (size > XDrawingPicture::C_maximumPictureBytes)
    {
        xDravoWarn (XDrawingPicture::C_tooLargeMessageRow, "Image File larger than 2M image size limit, size =", juce::String (size));
        return false;
    }

    juce::MemoryBlock bytes;
    juce::Image picture;

    // The size is tested again on the bytes actually read, since the file can change between the
    // two steps. If reading or this test fails, the picture stays invalid and the next check
    // reports it.
    if (file.loadFileAsData (bytes) && (juce::int64) bytes.getSize() <= XDrawingPicture::C_maximumPictureBytes)
        picture = XGUIDrawingPicture::Xdecode (bytes.getData(), bytes.getSize());

    // An unreadable picture would otherwise replace the label with blank
    // bits the user never sees until the device shows them.
    if (! picture.isValid())
    {
        xDravoWarn (XDrawingPicture::C_cannotOpenMessageRow, "Error opening image file :", name);
        return false;
    }

    // Either side being too large is enough to refuse; a picture of exactly the maximum size
    // passes.
    if (picture.getWidth() > XGUIDravoLabelBitmap::C_width || picture.getHeight() > XGUIDravoLabelBitmap::C_height)
    {
        xDravoWarn (476, "Image larger than max allow size : ",
                    juce::String (XGUIDravoLabelBitmap::C_width) + " X " + juce::String (XGUIDravoLabelBitmap::C_height));
        return false;
    }

    item->imageData = XGUIDravoLabelBitmap::XfromPicture (picture);
    item->XsetLabelImageFileName (name);
    repaint();
    return true;
}

//==============================================================================
bool XGUIControlDravoComponent::XpreparePopup (juce::PopupMenu* menu)
{
    // The clear entry goes in ahead of whatever the base class adds.
    if (menu != nullptr)
        XGUIControlPanelItem::XaddClearControlEntry (*menu, operatingMode, xgetControlModel());

    XGUIControlComponent::XpreparePopup (menu);
    return true;
}

// Handles the clear entry and passes every other id to the base class. Clearing takes the control
// back to type 0, which paint shows as the blank face.
void XGUIControlDravoComponent::XperformPopupAction (int id)
{
    auto* item = xDravoModelOf (model);

    if (id != C_menuClearControl || item == nullptr)
    {
        XGUIControlComponent::XperformPopupAction (id);
        return;
    }

    item->XclearAllDSPControlParameters();
    // The default name counts from one: controller id 0 becomes "Item 1".
    item->XsetDravoLabel ("Item " + juce::String ((int) item->controllerID + 1));
    item->controlType = 0;

    if (auto* definition = item->parameterDefinition)
    {
        item->uiMax = definition->XgetMaximum();
        // A minimum of -2147483648 is raised to -2147483647, the same lower bound used when there
        // is no definition, so its negation still fits an int.
        item->uiMin = juce::jmax (definition->XgetMinimum(), -2147483647);
        item->uiStep = definition->XgetStep();
    }
    else
    {
        item->uiMax = xDravoUnset;
        item->uiMin = -xDravoUnset;
        item->uiStep = xDravoUnset;
    }

    item->advancedOnly = false;
    item->XclearDynamicDisplayNames();
    repaint();
}

//==============================================================================
void XGUIControlDravoComponent::xdrawItemLabel (juce::Graphics& g)
{
    // Draws the bitmap label when it is switched on and has bits, otherwise the text in the upper
    // half, leaving the lower half to the sample that paint adds.
    auto* item = xDravoModelOf (model);

    if (item == nullptr)
        return;

    if (item->labelAsImage && ! item->imageData.isEmpty())
    {
        // Decoding on each repaint would be wasteful, so the preview is kept with a copy of its
        // source bits. Comparing contents means code that changes imageData need not tell the
        // view.
        if (! labelPreview.isValid() || labelPreviewSource != item->imageData)
        {
            labelPreviewSource = item->imageData;
            labelPreview = XGUIDravoLabelBitmap::XtoImage (labelPreviewSource, juce::Colours::black);
        }

        g.drawImageAt (labelPreview, 0, 0);
        return;
    }

    g.drawText (item->label, 5, 0, getWidth() - 10, getHeight() / 2, juce::Justification::centredLeft, true);
}

void XGUIControlDravoComponent::paint (juce::Graphics& g)
{
    XGUIControlComponent::paint (g);

    auto* item = xDravoModelOf (model);

    if (item == nullptr)
        return;

    g.setFont (XLookAndFeel::C_fontSizeTitle);
    // The height is split in two: the label sits above hh and the sample of the control below it.
    const int w = getWidth(), h = getHeight(), hh = h / 2;
    const auto rounded = [&g] (juce::Colour colour, int x, int y, int rw, int rh, float corner)
    {
        g.setColour (colour);
        g.fillRoundedRectangle ((float) x, (float) y, (float) rw, (float) rh, corner);
    };
    const auto text = [&g] (const char* caption, int x, int y, int tw, int th)
    {
        g.setColour (juce::Colours::grey);
        g.drawText (caption, x, y, tw, th, juce::Justification::centred, true);
    };

    // Type 0, left by clearing, and any value outside 1 to 5 get a grey face with the label
    // centred over the full height.
    if (item->controlType < 1 || item->controlType > 5)
    {
        g.setColour (juce::Colours::lightgrey);
        g.fillRect (g.getClipBounds());
        g.setColour (juce::Colours::grey);
        g.drawRoundedRectangle (1.0f, 1.0f, (float) (w - 2), (float) (h - 2), 2.0f, 3.0f);
        g.drawText (item->label, 0, 0, w, h, juce::Justification::centred, true);
        return;
    }

    g.setColour (juce::Colours::palegreen);
    g.fillRect (0, 0, w, h);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (1.0f, 1.0f, (float) (w - 2), (float) (h - 2), 2.0f, 2.0f);
    xdrawItemLabel (g);

    switch (item->controlType)
    {
        case 1:
            // The white half marks the "On" side and is inset by two pixels. At a height of 40, hh
            // is 20: the grey body spans 20 to 38 and the white part 22 to 36.
            rounded (juce::Colours::lightgrey, 65, hh, 60, hh - 2, 10.0f);
            rounded (juce::Colours::white, 67, hh + 2, 25, hh - 6, 10.0f);
            text ("On", 67, hh + 2, 25, hh - 6);
            text ("Off", 95, hh + 2, 30, hh - 6);
            break;
        case 2:
        case 4:
            // The action button and the list share one face.
            rounded (juce::Colours::lightgrey, 65, hh, 60, hh - 4, 10.0f);
            text (item->controlType == 2 ? "Action" : "List", 67, hh + 2, 56, hh - 8);
            break;
        case 3:
            rounded (juce::Colours::darkgrey, 10, hh, 174, hh - 4, 1.0f);
            rounded (juce::Colours::white, 12, hh + 2, 120, hh - 8, 1.0f);
            text ("Slider", 12, hh + 2, 120, hh - 8);
            break;
        // Only type 5 gets here, as the test above has returned for values outside 1 to 5.
        default:
            rounded (juce::Colours::lightgrey, 55, hh, 80, hh - 4, 10.0f);
            text ("Momentary", 57, hh + 2, 76, hh - 8);
            break;
    }
}

//==============================================================================
bool XGUIControlDravoComponent::xcheckDropOkay (XDragAndDropData* data)
{
    auto* control = xgetControlModel();

    if (control == nullptr || data == nullptr)
        return false;

    // A preset is accepted only by a control that holds no parameters yet.
    if (data->kind == DRAG_TYPE_PRESET)
        return data->payload != nullptr && control->parameterIDs.isEmpty();

    if (data->kind != DRAG_TYPE_COMPONENTS || data->payload.Xget<XGUIControlDravoList>() == nullptr)
        return false;

    // The dragged controls are measured against this control if it has parameters, otherwise
    // against the first one dragged.
    XControlBaseComponent* reference = control->parameterIDs.isEmpty() ? nullptr : control;

    for (auto* entry : *data->payload.Xget<XGUIControlDravoList>())
    {
        auto* view = dynamic_cast<XGUIControlComponent*> (entry);
        auto* dragged = view != nullptr ? view->xgetControlModel() : nullptr;

        if (dragged == nullptr)
            return false;

        if (reference == nullptr)
            reference = dragged;

        // Two controls are compared by their first parameters, and only when both have one; a
        // control without parameters does not block the drop.
        if (! reference->parameterIDs.isEmpty() && ! dragged->parameterIDs.isEmpty()
             && ! reference->parameterIDs.getFirst()->XisSimilarModuleParamType (dragged->parameterIDs.getFirst()))
            return false;
    }

    return true;
}

bool XGUIControlDravoComponent::xperformDrop (XDragAndDropData* data)
{
    auto* item = xDravoModelOf (model);

    if (item == nullptr || data == nullptr)
        return false;

    if (data->kind == DRAG_TYPE_PRESET)
    {
        auto* preset = XGUIControlPanelItem::XpresetOf (data);

        // The parameter is added before any field changes, so a failure here leaves type and
        // action value as they were.
        if (preset == nullptr || ! XGUIControlPanelItem::XaddPresetParameter (*item))
            return false;

        item->toAllDevices = true;
        item->actionValue = preset->presetID;
        item->controlType = 2;
        repaint();
        return true;
    }

    if (data->kind != DRAG_TYPE_COMPONENTS || data->payload.Xget<XGUIControlDravoList>() == nullptr)
        return false;

    const auto& items = *data->payload.Xget<XGUIControlDravoList>();
    auto* view = items.isEmpty() ? nullptr : dynamic_cast<XGUIControlComponent*> (items.getFirst());
    auto* source = view != nullptr ? view->xgetControlModel() : nullptr;

    // Only a control without parameters takes its shape from the drop, and only from the first
    // dragged item. This runs ahead of the base class drop, while the parameter list is still as
    // it was before.
    if (item->parameterIDs.isEmpty() && source != nullptr)
    {
        // Options left from earlier use go first; a list type fills them again below.
        item->XsetGenericControlOptionStringList ({});

        if (source->controlKind == 3)
        {
            auto* targetDefinition = item->parameterDefinition;
            auto* sourceDefinition = source->parameterDefinition;
            item->uiMax = source->XgetDSPMaxValue();
            item->uiMin = source->XgetDSPMinValue();

            if (targetDefinition != nullptr)
            {
                // The range is cut to what both sides allow: a source of 0 to 100 dropped on a
                // definition of -50 to 80 gives 0 to 80.
                item->uiMax = juce::jmin (item->uiMax, targetDefinition->XgetMaximum());
                item->uiMin = juce::jmax (item->uiMin, targetDefinition->XgetMinimum());
            }

            // The coarsest step wins. A source step of 1 with definition steps of 5 and 2 goes
            // from 1 to 5 and stays there. An unset step takes the first definition's step
            // instead, and stays unset if there are no definitions.
            int stepSoFar = source->uiStep;

            for (auto* definition : { sourceDefinition, targetDefinition })
                if (definition != nullptr && (stepSoFar == xDravoUnset || stepSoFar < definition->XgetStep()))
                    stepSoFar = definition->XgetStep();

            item->uiStep = stepSoFar;
        }

        if (auto* button = dynamic_cast<XControlButtonComponent*> (source))
        {
            // A toggle holds a state, so it needs no action value and gets -1; other buttons keep
            // the value they send.
            if (XGUIControlPanelItem::XisToggleButtonType (button->buttonType))
            {
                item->controlType = 1;
                item->actionValue = -1;
            }
            else
            {
                item->controlType = 2;
                item->actionValue = source->actionValue;
            }
        }
        else if (auto* dial = dynamic_cast<XControlDialComponent*> (source); dial != nullptr && dial->dialType == 7)
        {
            item->controlType = 4;
            item->actionValue = -1;

            if (source->controlKind == 3)
                item->XsetGenericControlOptionStringList (dial->optionLabel);
        }
        else
        {
            item->controlType = 3;
            item->actionValue = -1;
        }

        source->XcloneDynamicDisplayNames (item);
    }

    // The base class completes the drop in both cases, whether or not the shape was taken over
    // above.
    return XGUIControlComponent::xperformDrop (data);
}
