/*
 * Draws the control-logic blocks and answers their menu and property edits. The constructors set
 * the geometry and XobjectInitialize the starting colours; each paint then picks the base colour
 * anew from the model's class, lets the inherited drawing run and adds the IO text or feedback bar
 * on top. Property edits go to the model first, while Copy and Delete go out to the listeners,
 * which do the work.
 */
#include "XGUICTLModuleComponent.h"

#include <base/parameters/XDSPParameterID.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XLabelText.h>
#include <gui/twins/XGUIConstant.h>
#include <model/connectivity/XBlockLayout.h>
#include <model/logic/XCTLBinaryIOModuleComponent.h>
#include <model/logic/XCTLFeedbackModuleComponent.h>
#include <model/logic/XCTLIOModuleComponent.h>
#include <model/logic/XCTLLogicIOModuleComponent.h>
#include <model/logic/XCTLModuleComponent.h>
#include <model/logic/XCTLNumericIOModuleComponent.h>

XGUICTLModuleComponent::XGUICTLModuleComponent (XComponent* m)
    : XGUIModuleConnectivityComponent (m)
{
    namePosition = 1;
    inputSide = 3;
    outputSide = 4;
    pointMarginX = 3;
    pointMarginY = 35;
    pointStyle = 0;
    labelColour = juce::Colour (0x00000000u);
    extraMinimumHeight = 0;
    xsetSizes (XBlockLayout::C_moduleLeastSize.x, XBlockLayout::C_moduleLeastSize.y);
}

// Runs twice for an IO block: first from the base constructor with the general least size, then
// from its own constructor with the IO one. The maximum of 300 by 400 is the same both times.
void XGUICTLModuleComponent::xsetSizes (int minimumW, int minimumH)
{
    xsetSizeLimits (minimumW, minimumH, 300, 400);
}

void XGUICTLModuleComponent::XobjectInitialize()
{
    XGUIConnectivityComponent::XobjectInitialize();
    labelColour = juce::Colour (0xFFFFFFFFu);
    borderColour = juce::Colour (0xFF000000u);
    baseColour = XGUIConstant::C_ctlModuleDefaultBaseColour;
}

bool XGUICTLModuleComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // The model decides: when it refuses the value, or there is no model, no listener hears of the
    // edit.
    if (model == nullptr || ! model->XupdatePropertyAttributes (id, value))
        return false;

    const int property = (int) id;

    if (property == 10 || property == 11 || property == 12)
    {
        // The listeners answer through this reference. It starts false, so with no listeners the
        // editor counts as closed and the second round is skipped.
        bool open = false;
        XcallListenersLastFirst (listeners, [this, &open] (XGUIComponentListener& l) { l.XguiComponentCheckChildEditorOpenedHandler (this, open); });

        if (open)
            XcallListenersLastFirst (listeners, [this] (XGUIComponentListener& l) { l.XguiComponentDoubleClickRequestHandler (this); });
    }

    return true;
}

bool XGUICTLModuleComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu != nullptr && editingEnabled)
    {
        menu->addSeparator();
        // XallowCopy is virtual: an IO block answers false, so its Copy item is greyed while
        // Delete stays usable.
        menu->addItem (41, XLabelText::XgetText (XLABEL_COPY), XallowCopy());
        menu->addItem (40, XLabelText::XgetText (XLABEL_DELETE), XallowDelete());
    }

    return true;
}

void XGUICTLModuleComponent::XperformPopupAction (int id)
{
    if (id == 40)
        XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l) { l.XguiComponentDeleteRequestHandler(); });
    else if (id == 41)
        XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l) { l.XguiComponentCopyRequestHandler(); });
    else
        XGUIComponent::XperformPopupAction (id);
}

void XGUICTLModuleComponent::xchooseFamilyColour()
{
    // The first match wins, so the general XCTLModuleComponent test stands last; moved up, it
    // would also catch IO blocks that derive from it. A model of none of these classes keeps its
    // present colour.
    if (dynamic_cast<XCTLIOModuleComponent*> (model) != nullptr)
        baseColour = XGUIConstant::C_controlAllowDropColour;
    else if (dynamic_cast<XCTLFeedbackModuleComponent*> (model) != nullptr)
        baseColour = XGUIConstant::C_ctlModuleInputOutputBaseColour;
    else if (dynamic_cast<XCTLModuleComponent*> (model) != nullptr)
        baseColour = XGUIConstant::C_ctlModuleDefaultBaseColour;
}

void XGUICTLModuleComponent::paint (juce::Graphics& g)
{
    xchooseFamilyColour();
    XGUIConnectivityComponent::paint (g);
}

//==============================================================================
XGUICTLIOModuleComponent::XGUICTLIOModuleComponent (XComponent* m)
    : XGUICTLModuleComponent (m)
{
    xsetSizes (XBlockLayout::C_controlIOModuleLeastSize.x, XBlockLayout::C_controlIOModuleLeastSize.y);
}

void XGUICTLIOModuleComponent::paint (juce::Graphics& g)
{
    XGUICTLModuleComponent::paint (g);
    auto* block = dynamic_cast<XCTLModuleComponent*> (model);

    if (block == nullptr)
        return;

    const int w = getWidth(), h = getHeight();
    juce::String kind;

    // A model of none of the three kinds leaves the text empty, and the parameter name is still
    // drawn below.
    if (dynamic_cast<XCTLLogicIOModuleComponent*> (model) != nullptr)          kind = XLabelText::XgetText (XLABEL_LOGIC_331);
    else if (dynamic_cast<XCTLNumericIOModuleComponent*> (model) != nullptr)   kind = XLabelText::XgetText (XLABEL_NUMERIC);
    else if (dynamic_cast<XCTLBinaryIOModuleComponent*> (model) != nullptr)    kind = XLabelText::XgetText (XLABEL_BINARY);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.drawFittedText (kind, juce::Rectangle<int> (0, 20, w, 15), juce::Justification::centred, 1);

    auto* parameter = block->XgetDSPParameterID();
    g.setColour (juce::Colour (0xFFD3D3D3u));
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    // The name is centred in what lies below y = 30: in a block 100 high that is 30 to 100, so its
    // middle is at 65.
    g.drawFittedText (parameter != nullptr ? parameter->XgetParameterDescriptionName() : juce::String(),
                      juce::Rectangle<int> (0, 30, w, h - 30), juce::Justification::centred, 3);
}

void XGUICTLFeedbackModuleComponent::paint (juce::Graphics& g)
{
    XGUICTLModuleComponent::paint (g);
    const float w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colour (0xFF808080u));
    // Drawn after the inherited painting so that it lies on top. A block of 100 by 80 gets a bar
    // from (50, 20) to (50, 77), 10 pixels thick, so x runs from 45 to 55.
    g.drawLine (w * 0.5f, 20.0f, w * 0.5f, h - 3.0f, 10.0f);
}
