/*
 * Joins a setup tab to a device's listener lists and takes it off again, and paints the frame and
 * caption the tabs share. xbind and xfinishBinding open and close an activation; xunbind undoes
 * both.
 */
#include "XDanteDeviceSetupScreen.h"

#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

void XDanteDeviceSetupScreen::xbind (XDanteConnectionDetailDevice* newDevice)
{
    // Has to run while device still points at the old one, whose lists are left through it.
    xunbind();
    device = newDevice;

    if (device != nullptr)
    {
        device->XaddDestroyedListener (this);
        device->addChangeListener (this);
    }
}

void XDanteDeviceSetupScreen::xfinishBinding()
{
    // The cast succeeds for tabs that also derive from XDanteDetailListener; others skip this
    // step.
    if (auto* listener = dynamic_cast<XDanteDetailListener*> (this); listener != nullptr && device != nullptr)
        device->XaddDetailListener (listener);
}

void XDanteDeviceSetupScreen::xunbind()
{
    if (device == nullptr)
        return;

    if (auto* listener = dynamic_cast<XDanteDetailListener*> (this))
        device->XremoveDetailListener (listener);

    device->removeChangeListener (this);
    device->XremoveDestroyedListener (this);
    // Cleared last, since the removals go through it; a second call then returns at the top.
    device = nullptr;
}

void XDanteDeviceSetupScreen::xpaintGroup (juce::Graphics& g, int top, int height, int titleRow) const
{
    // On pixel centres, so that the 1-pixel frame stays crisp.
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    g.drawRoundedRectangle (50.5f, (float) top + 0.5f, (float) getWidth() - 101.0f, (float) height - 1.0f, 5.0f, 1.0f);
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.setFont (XLookAndFeel::C_fontSizeMedium);
    g.drawText (XTextTables::XlookupLabel (titleRow), 55, top + 2, 400, 15, juce::Justification::centredLeft, true);
}

void XDanteDeviceSetupScreen::xpaintCaption (juce::Graphics& g, int row, int y)
{
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.drawText (XTextTables::XlookupLabel (row), 75, y, 120, 20, juce::Justification::centredLeft, true);
}
