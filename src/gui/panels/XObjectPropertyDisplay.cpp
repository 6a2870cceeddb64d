/*
 * Shows the properties of the selected objects as labelled rows in group boxes and carries an edit
 * of a row back to those objects. The constructor makes a widget for each property id of a known
 * kind; later loads only fill, show and place these widgets. XsetSelection just stores the
 * selection, and XloadSelection must follow it to let the objects fill propertyDataList.
 * xshowCollected then passes the present entries to their widgets and lays out the rows.
 * XpropertyDataChangedHandler applies an edit, collects the values again into the same list and
 * ends in the same xshowCollected.
 */
#include "XObjectPropertyDisplay.h"

#include <base/core/XBaseObject.h>
#include <base/core/XLogger.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/twins/XGUIComponent.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/widgets/XBaseActionButton.h>
#include <gui/widgets/XBaseActionList.h>
#include <gui/widgets/XBaseComboBox.h>
#include <gui/widgets/XBaseInputTextBox.h>
#include <gui/widgets/XBasePercentageBar.h>
#include <gui/widgets/XBooleanCheckBox.h>
#include <gui/widgets/XFileSelectionBox.h>
#include <model/component/XComponent.h>
#include <model/container/XUndoableContainer.h>

namespace
{
    // The numbers are the kind column of C_PropertyTable and the index into pools and poolIds, so
    // they have to agree with the table. A new kind also needs a widget in
    // xObjectPropertyDisplayMakeWidget and a case in xupdatePropertyData.
    enum XObjectPropertyDisplayKind
    {
        xObjectPropertyDisplayString = 0,
        xObjectPropertyDisplayMultiline = 1,
        xObjectPropertyDisplayInt32 = 2,
        xObjectPropertyDisplayInt64 = 3,
        xObjectPropertyDisplayColour = 4,
        xObjectPropertyDisplayNumberCombo = 5,
        xObjectPropertyDisplayStringCombo = 6,
        xObjectPropertyDisplayBooleanCombo = 7,
        xObjectPropertyDisplayCheckBox = 8,
        xObjectPropertyDisplayDate = 9,
        xObjectPropertyDisplayTime = 10,
        xObjectPropertyDisplayFile = 11,
        xObjectPropertyDisplayActionButton = 12,
        xObjectPropertyDisplayActionList = 13,
        xObjectPropertyDisplayPercentage = 14,
        xObjectPropertyDisplayTallText = 15
    };

    // Index into selection, in the order in which XsetSelection looks for the first list that is
    // not empty.
    enum XObjectPropertyDisplayList
    {
        xObjectPropertyDisplayComponents = 0,
        xObjectPropertyDisplayLinks = 1,
        xObjectPropertyDisplayIOPoints = 2
    };

    /** The sentinel a numeric box remembers after a mixed display, so that the
        next plain value is always shown. */
    constexpr int xObjectPropertyDisplayNoNumber = -2147483647;

    // Decides the class behind each kind. The static casts in xupdatePropertyData and the xshow
    // methods rely on this mapping, so a change here has to be followed there.
    std::unique_ptr<XPropertyInputBox> xObjectPropertyDisplayMakeWidget (int kind)
    {
        switch (kind)
        {
            case xObjectPropertyDisplayString:        return std::make_unique<XStringInputTextBox>();
            case xObjectPropertyDisplayMultiline:     return std::make_unique<XMultilineInputTextBox>();
            case xObjectPropertyDisplayInt32:         return std::make_unique<XInt32InputTextBox>();
            case xObjectPropertyDisplayInt64:         return std::make_unique<XInt64InputTextBox>();
            case xObjectPropertyDisplayColour:        return std::make_unique<XColorComboBox>();
            case xObjectPropertyDisplayNumberCombo:   return std::make_unique<XNumberComboBox>();
            case xObjectPropertyDisplayStringCombo:   return std::make_unique<XStringComboBox>();
            case xObjectPropertyDisplayBooleanCombo:  return std::make_unique<XBooleanComboBox>();
            case xObjectPropertyDisplayCheckBox:      return std::make_unique<XBooleanCheckBox>();
            case xObjectPropertyDisplayDate:          return std::make_unique<XDateSelectorBox>();
            case xObjectPropertyDisplayTime:          return std::make_unique<XTimeSelectorBox>();
            case xObjectPropertyDisplayFile:          return std::make_unique<XFileSelectionBox>();
            case xObjectPropertyDisplayActionButton:  return std::make_unique<XBaseActionButton>();
            case xObjectPropertyDisplayActionList:    return std::make_unique<XBaseActionList>();
            case xObjectPropertyDisplayPercentage:    return std::make_unique<XBasePercentageBar>();
            // The same class as the multiline kind, but with a pool of its own.
            case xObjectPropertyDisplayTallText:      return std::make_unique<XMultilineInputTextBox>();
            default:                                  return nullptr;
        }
    }

    /** Selects the option whose id is value, or shows "<-->" when none is. */
    void xObjectPropertyDisplaySelectId (XBaseComboBox& box, int value)
    {
        // The list position counts from 0 and the box's items from 1. With ids 10, 20, 30 a value
        // of 20 is found at position 1 and selects item 2.
        const int option = box.optionIds.indexOf (value);

        if (option < 0)
            box.XsetMultipleDataValue();
        else
            box.XselectItemIndex (option + 1);
    }
}

//==============================================================================
XBaseObject* XObjectPropertyDisplay::Selected::get() const
{
    // A deleted twin or editor has cleared its guard; an edit must not reach it.
    if (guarded && guard == nullptr)
        return nullptr;

    // An object that is not a component has no guard and is returned as stored, so it must stay
    // alive as long as it is selected.
    return object;
}

// A guard can only watch a juce::Component. The guarded flag tells a guard that was cleared by
// deletion from one that was not set at all, as both read as null.
XObjectPropertyDisplay::Selected XObjectPropertyDisplay::xmakeSelected (XBaseObject* object)
{
    Selected s;
    s.object = object;

    if (auto* component = dynamic_cast<juce::Component*> (object))
    {
        s.guard = component;
        s.guarded = true;
    }

    return s;
}

//==============================================================================
XObjectPropertyDisplay::XObjectPropertyDisplay()
{
    XinitializeTables();

    // Every display sets up its own labels from the shared texts.
    for (int id = 0; id < KPROP_COUNT; ++id)
    {
        // Added in id order, so that a label's index is its property id. XgetLabel and the layout
        // depend on this.
        auto* label = labels.add (new juce::Label());
        label->setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
        label->setJustificationType (juce::Justification::centredRight);
        label->setColour (juce::Label::textColourId, XGUIConstant::C_propertyPanelTextColour);
        label->setText (C_PropertyName[id], juce::dontSendNotification);
        label->setTooltip (XgetTooltip (id));
        addChildComponent (label);
    }

    // Counts the ids of each kind first, so that the pools can be filled with one widget per id
    // before any is given out.
    std::array<int, C_kindCount> kindCount {};

    for (int id = 0; id < KPROP_COUNT; ++id)
    {
        const int kind = C_PropertyTable[id].kind;

        if (juce::isPositiveAndBelow (kind, C_kindCount))
            ++kindCount[(size_t) kind];
    }

    // Kinds that no id uses still have one widget.
    for (int kind = 0; kind < C_kindCount; ++kind)
        for (int i = 0; i < juce::jmax (1, kindCount[(size_t) kind]); ++i)
            pools[(size_t) kind].add (xObjectPropertyDisplayMakeWidget (kind).release());

    // Gives out the widgets in id order. The size of poolIds before the add is the next free
    // index: if ids 4 and 9 are the first two of a kind, they get widgets 0 and 1 of its pool.
    for (int id = 0; id < KPROP_COUNT; ++id)
    {
        const auto& row = C_PropertyTable[id];
        // -1 means that the row is not on show.
        rowTop[(size_t) id] = -1;

        if (! juce::isPositiveAndBelow (row.kind, C_kindCount))
        {
            // An id of an unknown kind joins no group and has pool index -1, so XgetWidget gives
            // null for it and its label stays hidden.
            rowHeight[(size_t) id] = 0;
            poolIndex[(size_t) id] = -1;
            XLogger::Xlog (XLOG_ERROR, "XObjectPropertyDisplay::XObjectPropertyDisplay: Unknown property editor");
            continue;
        }

        poolIndex[(size_t) id] = poolIds[(size_t) row.kind].size();
        poolIds[(size_t) row.kind].add (id);
        rowHeight[(size_t) id] = XgetRowHeightOfKind (row.kind);

        auto* widget = pools[(size_t) row.kind][poolIndex[(size_t) id]];

        // Options that do not depend on the selection are set once here. The other combo boxes get
        // theirs from the data at each update.
        if (row.systemDefinedLimits
            && (row.kind == xObjectPropertyDisplayNumberCombo || row.kind == xObjectPropertyDisplayStringCombo))
        {
            const juce::StringArray* names = nullptr;
            const juce::Array<int>* ids = nullptr;

            if (XgetFixedOptions (id, names, ids))
                static_cast<XBaseComboBox*> (widget)->XsetOptions (*names, *ids);
        }
        else if (row.systemDefinedLimits && row.kind == xObjectPropertyDisplayFile && id == KPROP_IMAGE_FILE_NAME)
        {
            static_cast<XFileSelectionBox*> (widget)->fileExtension = C_imageFileExtension;
        }

        // The order within a group is the order of the ids, and the layout places the rows in this
        // order.
        groupIds[(size_t) row.group].add (id);

        if (XisSecret (id))
            if (auto* box = dynamic_cast<XBaseInputTextBox*> (widget))
                box->XsetSecretCharacter (C_secretCharacter);

        widget->XaddPropertyListener (this);
        // The id under which the widget's edits come back to XpropertyDataChangedHandler.
        widget->propertyId = id;
        // The hiding has to come last, since addAndMakeVisible shows the component again. From
        // here on xrepositionAttributes decides which widgets are seen.
        widget->XgetPropertyUI()->setVisible (true);
        addAndMakeVisible (widget->XgetPropertyUI());
        widget->XsetVisible (false);
    }
}

XObjectPropertyDisplay::~XObjectPropertyDisplay()
{
    // The widgets own their components; take them out of this component first.
    removeAllChildren();
}

//==============================================================================
bool XObjectPropertyDisplay::XisSecret (int id) noexcept
{
    // Anyone who can see the screen must not read a panel's or a page's password.
    return id == KPROP_PANEL_SETTINGS_PASSWORD || id == KPROP_CONTROL_INTERFACE_PASSWORD
        || id == KPROP_REMOTE_LOADING_PASSWORD || id == KPROP_PANEL_MASTER_PASSWORD;
}

// Null for an id out of range or of an unknown kind. The table's kind is used as an index only
// after the pool index has shown it to be a known one.
XPropertyInputBox* XObjectPropertyDisplay::XgetWidget (int id) const
{
    if (! juce::isPositiveAndBelow (id, (int) KPROP_COUNT) || poolIndex[(size_t) id] < 0)
        return nullptr;

    return pools[(size_t) C_PropertyTable[id].kind][poolIndex[(size_t) id]];
}

// An id out of range gives null, as JUCE's arrays do for a bad index.
juce::Label* XObjectPropertyDisplay::XgetLabel (int id)
{
    return labels[id];
}

// Tells whether the last load or edit collected this property, whatever its value.
bool XObjectPropertyDisplay::XisPropertyShown (int id) const noexcept
{
    return juce::isPositiveAndBelow (id, (int) KPROP_COUNT) && present[(size_t) id];
}

bool XObjectPropertyDisplay::XisGroupShown (int group) const noexcept
{
    return juce::isPositiveAndBelow (group, C_groupCount) && groupVisible[(size_t) group];
}

// The top edge from the last layout, or -1 for a row not shown or an id out of range.
int XObjectPropertyDisplay::XgetRowTop (int id) const noexcept
{
    return juce::isPositiveAndBelow (id, (int) KPROP_COUNT) ? rowTop[(size_t) id] : -1;
}

int XObjectPropertyDisplay::XgetRowHeight (int id) const noexcept
{
    if (! juce::isPositiveAndBelow (id, (int) KPROP_COUNT))
        return 0;

    // A row on show may have grown to fit wrapped text, so its laid-out height is given; a hidden
    // row gives its nominal height.
    return rowTop[(size_t) id] >= 0 ? shownHeight[(size_t) id] : rowHeight[(size_t) id];
}

juce::Array<XBaseObject*> XObjectPropertyDisplay::XgetSelection (int list) const
{
    juce::Array<XBaseObject*> result;

    // Objects deleted since they were selected are left out, so the result may be shorter than the
    // list that was set, or empty.
    if (juce::isPositiveAndBelow (list, 3))
        for (auto& s : selection[(size_t) list])
            if (auto* object = s.get())
                result.add (object);

    return result;
}

XBaseObject* XObjectPropertyDisplay::XgetEditor() const
{
    return editorObject.get();
}

//==============================================================================
void XObjectPropertyDisplay::XsetSelection (const juce::Array<XBaseObject*>& components,
                                            const juce::Array<XBaseObject*>& links,
                                            const juce::Array<XBaseObject*>& ioPoints, XBaseObject* editor,
                                            XUndoableContainer* container, bool editingState, bool dragAndDropState)
{
    for (auto& list : selection)
        list.clearQuick();

    // Cleared first, so that either one list or the editor is held afterwards and not both.
    editorObject = {};
    undoContainer = container;
    editing = editingState;
    dragAndDrop = dragAndDropState;

    const juce::Array<XBaseObject*>* chosen[3] = { &components, &links, &ioPoints };

    // The first list that is not empty wins. With two components and five links selected, only the
    // two components are kept, and the links, the IO points and the editor are left out.
    for (int list = 0; list < 3; ++list)
    {
        if (chosen[list]->isEmpty())
            continue;

        for (auto* object : *chosen[list])
            selection[(size_t) list].add (xmakeSelected (object));

        return;
    }

    // Reached only with nothing selected: the panel then shows the properties of the editor. A
    // null editor simply gives an empty panel.
    editorObject = xmakeSelected (editor);
}

void XObjectPropertyDisplay::XloadSelection()
{
    // Has to be empty before the first object adds to it, because the entries gather the values of
    // several objects and note whether they agree.
    propertyDataList.XclearAll();
    groupVisible.fill (false);
    present.fill (false);

    bool any = false;

    for (auto& list : selection)
    {
        if (list.isEmpty())
            continue;

        // Every living object of the list writes into the same propertyDataList; this is how an
        // entry becomes multiple or mixed.
        for (auto& s : list)
            if (auto* object = s.get())
                object->XloadPropertyAttributes (propertyDataList, editing, dragAndDrop);

        // Set even when the objects have all been deleted, so a selection that has died shows
        // nothing.
        any = true;
        break;
    }

    if (! any)
        if (auto* editor = editorObject.get())
            editor->XloadPropertyAttributes (propertyDataList, editing, dragAndDrop);

    // Called even when nothing was loaded, so that the rows of the previous selection are hidden.
    xshowCollected();
}

// Only turns groups on. The callers must have cleared groupVisible and collected the entries
// before.
void XObjectPropertyDisplay::xshowCollected()
{
    for (int id = 0; id < KPROP_COUNT; ++id)
    {
        auto& entry = propertyDataList.entries[id];
        present[(size_t) id] = entry.present;

        if (entry.present)
        {
            groupVisible[(size_t) C_PropertyTable[id].group] = true;
            xupdatePropertyData ((KavrelPropertyID) id, entry);
        }
    }

    // Follows the updates because heights depend on the new values: the action list has just set
    // its row height, and a widget's wanted height can depend on its text.
    xrepositionAttributes();
    repaint();
}

//==============================================================================
void XObjectPropertyDisplay::xshowText (int id, XPropertyInputBox& widget, const juce::String& text, bool mixed)
{
    // Holds for the kinds that xupdatePropertyData sends here, whose widgets are all text boxes.
    auto& box = static_cast<XBaseInputTextBox&> (widget);

    // The string boxes compare a confirmation with the text they reported last.
    auto* stringBox = dynamic_cast<XStringInputTextBox*> (&widget);

    // The box shows the marker, and what it last reported is set to match. A number box gets the
    // sentinel instead, since the marker is not a number.
    if (mixed)
    {
        box.XsetMultipleDataValue();

        if (stringBox != nullptr)
            stringBox->lastReportedText = XPropertyInputBox::C_mixedMarker;
        else if (auto* int32Box = dynamic_cast<XInt32InputTextBox*> (&widget))
            int32Box->lastReportedValue = xObjectPropertyDisplayNoNumber;
        else if (auto* int64Box = dynamic_cast<XInt64InputTextBox*> (&widget))
            int64Box->lastReportedValue = xObjectPropertyDisplayNoNumber;

        return;
    }

    // The value shown also becomes the value last reported, so that confirming it unaltered can be
    // told from an edit.
    box.XsetTextValue (text);

    if (stringBox != nullptr)
        stringBox->lastReportedText = text;
    else if (auto* int32Box = dynamic_cast<XInt32InputTextBox*> (&widget))
        int32Box->lastReportedValue = text.getIntValue();
    else if (auto* int64Box = dynamic_cast<XInt64InputTextBox*> (&widget))
        int64Box->lastReportedValue = text.getLargeIntValue();

    juce::ignoreUnused (id);
}

void XObjectPropertyDisplay::xshowActionList (int id, XPropertyData& data, bool enabled)
{
    // Needs an id that has a widget; xupdatePropertyData has checked that.
    auto& list = static_cast<XBaseActionList&> (*XgetWidget (id));

    // The list points into our own copy, which lives until the next value.
    actionListValue = data.value.isArray() ? data.value.clone() : juce::var (juce::Array<juce::var>());
    // Taken anew at each call, because the assignment above has just dropped the array the old
    // pointer led to. A value that is not an array was replaced by an empty one, so the pointer is
    // not null.
    list.entries = actionListValue.getArray();
    // The list has a fixed number of delete buttons, so entries beyond C_maxEntries are neither
    // counted nor given room.
    const int n = juce::jmin (list.entries->size(), (int) XBaseActionList::C_maxEntries);
    list.entryCount = n;

    // Goes over all the buttons, not only the first n, so that those left from a longer list are
    // taken away.
    for (int i = 0; i < XBaseActionList::C_maxEntries; ++i)
    {
        auto& button = list.deleteButtons[i];

        if (i < n)
            list.addAndMakeVisible (button);
        else
            list.removeChildComponent (&button);
    }

    list.XsetEnable (enabled);
    // The height follows the number of entries: three give 35 * 3 + 18 = 123, none gives 18.
    // xrepositionAttributes reads it afterwards, so it must be set before the layout.
    rowHeight[(size_t) id] = 35 * n + 18;
    list.resized();
    list.repaint();
}

void XObjectPropertyDisplay::xshowPercentage (XPropertyInputBox& widget, double percent, const juce::String& text)
{
    auto& bar = static_cast<XBasePercentageBar&> (widget);
    // The bar and both thresholds work in fractions of 1, while the data comes in percent.
    double fraction = percent / 100.0;

    // A full bar would read as "done" rather than as a level.
    if (fraction >= 1.0)
        fraction = 0.9999;

    bar.progress = fraction;
    bar.bar->setTextToDisplay (text);

    auto colour = juce::Colours::grey;

    // Red is asked first, since a value beyond it is usually beyond yellow as well. With yellow at
    // 0.75 and red at 0.9, 92.5 % is red and 80 % yellow. A threshold of 0 or less is switched
    // off.
    if (bar.redThreshold > 0.0 && fraction >= bar.redThreshold)
        colour = juce::Colours::red;
    else if (bar.yellowThreshold > 0.0 && fraction >= bar.yellowThreshold)
        colour = juce::Colours::yellow;

    bar.bar->setColour (juce::ProgressBar::foregroundColourId, colour);
    bar.bar->repaint();
}

void XObjectPropertyDisplay::xupdatePropertyData (KavrelPropertyID id, XPropertyData& data)
{
    auto* widget = XgetWidget ((int) id);

    // Also ends the update for ids of an unknown kind, so the casts below work on a widget that
    // exists.
    if (widget == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectPropertyDisplay::XObjectPropertyDisplay: Unknown property type");
        return;
    }

    const auto& row = C_PropertyTable[(int) id];
    // A read-only value is locked in either case. With several objects the table must also allow
    // the property to be edited for all of them at once.
    const bool enabled = data.multiple ? (row.multipleEdit && ! data.readOnly) : ! data.readOnly;
    // Several objects with the same value are shown like a single one; only values that differ get
    // the marker.
    const bool mixed = data.multiple && ! data.sameValue;

    widget->XsetEnable (enabled);
    widget->multipleSelection = data.multiple;
    widget->sameValue = data.sameValue;

    switch (row.kind)
    {
        case xObjectPropertyDisplayString:
        case xObjectPropertyDisplayMultiline:
        case xObjectPropertyDisplayDate:
        case xObjectPropertyDisplayTime:
        case xObjectPropertyDisplayTallText:
            // The type is shown under its display name, the other texts as they are stored.
            xshowText ((int) id, *widget, id == KPROP_TYPE ? XgetShownTypeName (data.value.toString()) : data.value.toString(), mixed);
            break;

        case xObjectPropertyDisplayInt32:
            xshowText ((int) id, *widget, juce::String ((int) data.value), mixed);
            break;

        case xObjectPropertyDisplayInt64:
            // Read at 64 bits, as a value above 2147483647 would not survive the int cast used for
            // the kind above.
            xshowText ((int) id, *widget, juce::String ((juce::int64) data.value), mixed);
            break;

        case xObjectPropertyDisplayColour:
        {
            auto& box = static_cast<XColorComboBox&> (*widget);
            const auto name = data.value.toString();
            int option = -1;

            // Takes the first option that matches without regard to case. A colour that is not
            // among the options is shown like a mixed value.
            if (! mixed)
                for (int i = 0; i < box.optionTexts.size() && option < 0; ++i)
                    if (box.optionTexts[i].equalsIgnoreCase (name))
                        option = i;

            if (option < 0)
            {
                box.XsetMultipleDataValue();
                box.currentColourName = XPropertyInputBox::C_mixedMarker;
            }
            else
            {
                // Keeps the option's spelling rather than the value's, which may differ in case.
                box.currentColourName = box.optionTexts[option];
                box.XselectItemIndex (option + 1);
            }
            break;
        }

        case xObjectPropertyDisplayNumberCombo:
        {
            auto& box = static_cast<XNumberComboBox&> (*widget);

            // The options must be in place before the selection, which looks the value up in the
            // box's optionIds.
            if (! row.systemDefinedLimits)
                box.XsetOptions (data.optionNames, data.optionValues);

            if (mixed)
            {
                box.XsetMultipleDataValue();
                box.currentNumber = XPropertyInputBox::C_noValue;
            }
            else
            {
                box.currentNumber = (int) data.value;
                xObjectPropertyDisplaySelectId (box, box.currentNumber);

                // Index 0 means that no option has this number. The box then shows the marker, and
                // the number is dropped so that it is not remembered as the chosen one.
                if (box.rememberedIndex == 0)
                    box.currentNumber = XPropertyInputBox::C_noValue;
            }
            break;
        }

        case xObjectPropertyDisplayStringCombo:
        {
            auto& box = static_cast<XStringComboBox&> (*widget);

            if (! row.systemDefinedLimits)
                box.XsetOptions (data.optionNames, data.optionValues);

            auto text = data.value.toString();
            box.XsetValue (text);
            break;
        }

        case xObjectPropertyDisplayBooleanCombo:
        {
            auto& box = static_cast<XBooleanComboBox&> (*widget);

            if (mixed)
            {
                box.XsetMultipleDataValue();
            }
            else
            {
                box.currentFlag = (bool) data.value;
                // Item 1 stands for true and item 2 for false.
                box.XselectItemIndex (box.currentFlag ? 1 : 2);
            }
            break;
        }

        case xObjectPropertyDisplayCheckBox:
        {
            auto& box = static_cast<XBooleanCheckBox&> (*widget);

            // The third state: unticked with the marker, so either click is a change.
            if (mixed)
            {
                box.currentFlag = false;
                box.toggle.setToggleState (false, juce::dontSendNotification);
                box.XsetMultipleDataValue();
            }
            else
            {
                box.currentFlag = (bool) data.value;
                box.toggle.setToggleState (box.currentFlag, juce::dontSendNotification);
                // The caption follows the state and has to be set again here, because a mixed
                // display may have left the marker in its place.
                box.toggle.setButtonText (box.currentFlag ? box.onCaption : box.offCaption);
            }
            break;
        }

        case xObjectPropertyDisplayFile:
        {
            auto& box = static_cast<XFileSelectionBox&> (*widget);

            if (mixed)
            {
                box.XsetMultipleDataValue();
            }
            else
            {
                box.currentPath = data.value.toString();
                box.XshowPath (box.currentPath);
            }
            break;
        }

        case xObjectPropertyDisplayActionButton:
        {
            auto& button = static_cast<XBaseActionButton&> (*widget);
            button.value = data.value.toString();

            if (button.button.getButtonText() != button.value)
                button.button.setButtonText (button.value);
            break;
        }

        case xObjectPropertyDisplayActionList:
            // The enabled state is passed on because the list's buttons are added there and the
            // state has to be applied after them.
            xshowActionList ((int) id, data, enabled);
            break;

        case xObjectPropertyDisplayPercentage:
        {
            const double percent = (double) data.value;

            // The bar is touched only when the percentage changes. An empty text means that this
            // id has not been shown yet, which matters for a first value equal to the stored
            // number.
            if (percentText[(size_t) id].isEmpty() || shownPercent[(size_t) id] != percent)
            {
                shownPercent[(size_t) id] = percent;
                // Two decimals: 37.5 becomes "37.50%".
                percentText[(size_t) id] = juce::String (percent, 2) + "%";
                xshowPercentage (*widget, percent, percentText[(size_t) id]);
            }
            break;
        }

        default:
            XLogger::Xlog (XLOG_ERROR, "XObjectPropertyDisplay::XObjectPropertyDisplay: Unknown property type");
            break;
    }
}

//==============================================================================
void XObjectPropertyDisplay::xrepositionAttributes()
{
    const int w = availableWidth;
    // A third of the width, at most 100. At 300 the label gets 96, the editor starts at 121 and is
    // 157 wide. At 132 the formula gives 40, so the fixed width for narrower panels joins on
    // without a jump.
    labelWidth = w < 132 ? 40 : juce::jmin (100, (w - 12) / 3);
    editorX = labelWidth + 25;
    editorWidth = w - labelWidth - 47;

    // The first row lies 17 below the top of the first box, which paint starts at 3. Both walks
    // advance by group height + 30, so a change to one spacing has to be made in the other.
    int y = 20;

    for (int g = 0; g < C_groupCount; ++g)
    {
        groupHeight[(size_t) g] = 0;

        for (int id : groupIds[(size_t) g])
        {
            auto* widget = XgetWidget (id);
            auto* label = labels[id];

            if (widget == nullptr)
                continue;

            // A row not in use takes no space. Its top goes back to -1, which XgetRowTop and
            // XgetRowHeight read as not shown.
            if (! groupVisible[(size_t) g] || ! present[(size_t) id])
            {
                widget->XsetVisible (false);
                label->setVisible (false);
                rowTop[(size_t) id] = -1;
                continue;
            }

            // A long value that cannot be edited (a processor's model) is
            // given the lines it wraps onto rather than cut in its row.
            const int h = id == KPROP_CONTROL_LIST ? rowHeight[(size_t) id]
                                                   : widget->XgetWantedHeight (editorWidth, rowHeight[(size_t) id]);
            // Kept apart from rowHeight, so that a row which has grown for one value starts from
            // its nominal height at the next layout.
            shownHeight[(size_t) id] = h;

            // The control list takes the label's column as well. It ends at w - 22, the same right
            // edge as the editors.
            if (id == KPROP_CONTROL_LIST)
                widget->XsetSizeAndPosition (10, y, w - 32, h);
            else
                widget->XsetSizeAndPosition (editorX, y, editorWidth, h);

            widget->XsetVisible (true);
            rowTop[(size_t) id] = y;
            label->setBounds (5, y, labelWidth + 20, 18);
            label->setVisible (true);
            // Two pixels separate the rows. The sum is the group's height, from which paint draws
            // the box.
            groupHeight[(size_t) g] += h + 2;
            y += h + 2;
        }

        // Only a visible group is followed by a gap, just as paint skips the hidden ones.
        if (groupVisible[(size_t) g])
            y += 30;
    }

    // With no rows y is still 20 and the height is 0. One row of 20 gives y = 20 + 22 + 30 = 72
    // and a height of 50, just enough for its box, which ends at 49.
    const int contentHeight = y < 42 ? 0 : y - 22;
    // When the content is taller than the visible part, the component is 12 narrower. The rows
    // still fit, as they end 22 before the full width.
    setBounds (0, 0, contentHeight > visibleHeight ? w - 12 : w, contentHeight);
}

void XObjectPropertyDisplay::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_propertyPanelBackgroundColour);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeSmall));

    const int w = getWidth();
    // Walks down the groups with the same steps as xrepositionAttributes and relies on the
    // groupHeight values left by it.
    int y = 3;

    for (int group = 0; group < C_groupCount; ++group)
    {
        if (! groupVisible[(size_t) group])
            continue;

        const int h = groupHeight[(size_t) group];
        g.setColour (XGUIConstant::C_propertyPanelGroupBoxColour);
        g.drawRoundedRectangle (juce::Rectangle<int> (5, y, w - 10, h + 24).toFloat(), 5.0f, 2.0f);
        g.setColour (XGUIConstant::C_propertyPanelGroupTextColour);
        g.drawText (C_GroupName[group], juce::Rectangle<int> (10, y + 3, w - 20, 15), juce::Justification::centredLeft, true);
        y += h + 30;
    }
}

//==============================================================================
void XObjectPropertyDisplay::xrecordModify (int list, XBaseObject* object)
{
    // Only a twin with a model can be recorded. Other objects are still edited, but without an
    // undo entry from here.
    auto* twin = dynamic_cast<XGUIComponent*> (object);

    if (undoContainer == nullptr || twin == nullptr || twin->model == nullptr)
        return;

    // An IO point is restored through the block that owns it.
    XBaseObject* model = list == xObjectPropertyDisplayIOPoints ? twin->model->owner : twin->model;

    // An IO point without an owner has nothing to restore it through and is not recorded.
    if (model != nullptr)
        undoContainer->XpushUndoBuffer (XUNDO_MODIFY, model);
}

void XObjectPropertyDisplay::XpropertyDataChangedHandler (int id, juce::var& value)
{
    if (! juce::isPositiveAndBelow (id, (int) KPROP_COUNT))
    {
        XLogger::Xlog (XLOG_ERROR, "XObjectPropertyDisplay::XpropertyDataChangedHandler: Unknown property id " + juce::String (id));
        return;
    }

    const auto propertyId = (KavrelPropertyID) id;

    // A copy: an object's edit may reach back into the selection.
    auto lists = selection;
    // Copied along with the lists, since an edit may call XsetSelection and replace the member.
    auto editor = editorObject;

    // Opens a group, so that the entries pushed for several objects belong to this one edit.
    // groupOpen stays set until the last object has been updated.
    if (undoContainer != nullptr)
    {
        undoContainer->XpushUndoBufferStart();
        undoContainer->groupOpen = true;
    }

    // Emptied before the objects are updated, because each one adds its new values as soon as it
    // has been edited.
    propertyDataList.XclearAll();
    groupVisible.fill (false);
    present.fill (false);

    bool any = false;

    for (int list = 0; list < 3 && ! any; ++list)
    {
        if (lists[(size_t) list].isEmpty())
            continue;

        // Set as soon as a list has entries, even if their objects are gone, so that an edit meant
        // for a selection does not land on the editor.
        any = true;

        for (auto& s : lists[(size_t) list])
        {
            // Asked anew for each object, as the edit of an earlier one may have deleted it.
            auto* object = s.get();

            if (object == nullptr)
                continue;

            // Recorded before the update, while the model still holds the old state.
            xrecordModify (list, object);
            object->XupdatePropertyAttributes (propertyId, value);

            // The edit may have deleted the object (a twin rebuilt by its model).
            if ((object = s.get()) != nullptr)
                object->XloadPropertyAttributes (propertyDataList, editing, dragAndDrop);
        }
    }

    if (! any)
    {
        if (auto* object = editor.get())
        {
            // The editor's edit goes without a call of xrecordModify.
            object->XupdatePropertyAttributes (propertyId, value);

            if ((object = editor.get()) != nullptr)
                object->XloadPropertyAttributes (propertyDataList, editing, dragAndDrop);
        }
    }

    // Closed once the objects are done and before the display is refreshed.
    if (undoContainer != nullptr)
        undoContainer->groupOpen = false;

    // Shows what the objects hold now rather than what was typed, so a value that an object
    // adjusted or refused appears as it really is.
    xshowCollected();
}
