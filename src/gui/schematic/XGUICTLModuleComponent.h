#pragma once

#include <gui/twins/XGUIConnectivityComponent.h>

//==============================================================================
/**
    The block of a control-logic schematic: inputs on the left, outputs on the
    right, coloured by its family, with Copy and Delete in its menu. Feedback
    blocks add a thick bar; IO blocks (bound to a device parameter) print
    their signal kind and the parameter's name.

    Message thread only.
*/
class XGUICTLModuleComponent : public XGUIModuleConnectivityComponent
{
public:
    explicit XGUICTLModuleComponent (XComponent* model);

    void XobjectInitialize() override;
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;
    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
    void paint (juce::Graphics& g) override;
    bool XallowDelete() override    { return true; }
    bool XallowCopy() override      { return true; }

protected:
    /** The block sizes of a family: minimum (and base minimum) and maximum. */
    void xsetSizes (int minimumW, int minimumH);

    /** The base colour of the model's family. */
    void xchooseFamilyColour();
};

class XGUICTLIOModuleComponent : public XGUICTLModuleComponent
{
public:
    explicit XGUICTLIOModuleComponent (XComponent* model);

    void paint (juce::Graphics& g) override;
    bool XallowDelete() override    { return true; }
    bool XallowCopy() override      { return false; }
};

class XGUICTLFeedbackModuleComponent : public XGUICTLModuleComponent
{
public:
    using XGUICTLModuleComponent::XGUICTLModuleComponent;

    void paint (juce::Graphics& g) override;
};
