#pragma once

#include "XListEditor.h"

class XProjectThirdPartyControlComponent;
class XProjectThirdPartyControlContainer;

//==============================================================================
/**
    The table of a site manager's third-party control list: one row per entry
    (number, name, device, module, input channel, channel or band, parameter,
    display range, raw range) and a "Delete" button at the end of each row.
    The name cell renames the entry in place. Sorted by name or by device.

    Message thread only.
*/
class XSM3rdPartyControlTable : public XListEditorTable<XProjectThirdPartyControlComponent,
                                                        XProjectThirdPartyControlContainer>
{
public:
    XSM3rdPartyControlTable();

    /** Renames the row's entry: true keeps the typed text, false (after a
        warning) makes the cell show the old name again. */
    bool XupdateStringValue (int row, int column, juce::String& text) override;

    /** The row's "Delete" button: asks, then removes the entry. */
    bool XperformAction (int row, int column, KavrelTableAction action) override;

    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected, juce::Component* existing) override;

    /** What paintCell writes in a cell of the painted columns 1 to 9; false
        (logged) for a row without entry, a table without project or another
        column. */
    bool XgetCellText (int row, int column, juce::String& text);

    static constexpr int C_frameWidth = 950;
    static constexpr int C_labelHeight = 80;
    static constexpr int C_maxNameLength = 32;

protected:
    void XfillRows() override;

private:
    JUCE_DECLARE_NON_COPYABLE (XSM3rdPartyControlTable)
};

//==============================================================================
/**
    The editor of a site manager's third-party control list
    (XProjectThirdPartyControlContainer). The user adds entries by dragging
    control widgets off a control panel onto it; each widget bound to a DSP
    parameter of the maker's processors becomes an entry named
    module_parameter_channel.

    Message thread only.
*/
class XSM3rdPartyControlEditor : public XListEditor<XSM3rdPartyControlTable, XProjectThirdPartyControlContainer,
                                                   DRAG_TYPE_COMPONENTS>
{
public:
    explicit XSM3rdPartyControlEditor (XBaseContainer* container);

    /** Adds one entry to the container and refreshes the table; false (logged)
        without an entry or a container. */
    bool XdropOrPasteComponentToContainer (XSizableComponent* component) override;

    /** Lists every dropped widget it can; one warning names the rest. */
    void itemDropped (const SourceDetails& details) override;

private:
    JUCE_DECLARE_NON_COPYABLE (XSM3rdPartyControlEditor)
};
