#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** What a button cell asks its screen to do with the row's entry. */
enum KavrelTableAction : int
{
    TABLE_ACTION_DELETE  = 0,
    TABLE_ACTION_EDIT    = 1,
    TABLE_ACTION_COPY    = 2,
    TABLE_ACTION_INSTALL = 3,
    TABLE_ACTION_EXPORT  = 4
};

//==============================================================================
/**
    The base of every table screen: a component that is also the model of the
    juce::TableListBox it owns. Its cells report edits and clicks through the
    three operations below; a screen that refuses an edit returns false (after
    telling the user, if it wants to), and the cell rolls the edit back itself.

    The defaults refuse everything and paint nothing. A screen that uses cell
    components overrides refreshComponentForCell.

    Message thread only.
*/
class XBaseTableScreen  : public juce::Component,
                          public juce::TableListBoxModel
{
public:
    XBaseTableScreen() = default;
    ~XBaseTableScreen() override = default;

    /** A text cell commits text; the screen may rewrite it. True accepts. */
    virtual bool XupdateStringValue (int row, int column, juce::String& text);

    /** A combo cell chose id. True accepts. */
    virtual bool XupdateComboBoxValue (int row, int column, int id);

    /** A button cell was clicked; the result is not looked at. */
    virtual bool XperformAction (int row, int column, KavrelTableAction action);

    int getNumRows() override                   { return 0; }
    void paintRowBackground (juce::Graphics&, int, int, int, bool) override {}
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}

private:
    JUCE_DECLARE_NON_COPYABLE (XBaseTableScreen)
};
