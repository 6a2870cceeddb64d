/*
 * Answers false by default, which makes text and combo cells restore their last accepted value.
 */
#include "XBaseTableScreen.h"

bool XBaseTableScreen::XupdateStringValue (int, int, juce::String&)
{
    return false;
}

bool XBaseTableScreen::XupdateComboBoxValue (int, int, int)
{
    return false;
}

bool XBaseTableScreen::XperformAction (int, int, KavrelTableAction)
{
    return false;
}
