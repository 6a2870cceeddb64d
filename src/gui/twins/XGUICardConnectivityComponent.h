#pragma once

#include "XGUIConnectivityComponent.h"

#include <memory>
#include <vector>

//==============================================================================
/**
    The block twin of a device with option cards (XCardConnectivityComponent):
    the points are grouped by the slot of the card they come from, each run of
    one slot marked by a small "S<n>" label whose tooltip names the slot and
    its card, with faint lines between the groups. A change of a slot's card
    goes through the model's check, and a refused one is shown as a warning.

    Its labels are black. Message thread only.
*/
class XGUICardConnectivityComponent : public XGUIConnectivityComponent
{
public:
    explicit XGUICardConnectivityComponent (XComponent* model);
    ~XGUICardConnectivityComponent() override;

    void XobjectInitialize() override;

    /** Slot changes (114 to 137) are checked by the model first. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    void XinstantiateGUIChildObject() override;
    void XunInstantiateGUIChildObject() override;
    void XstartMoveResize() override;
    void XendMoveResize() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    bool xreConstructIOPoints (KavrelIOBehavior behaviour, int count, juce::Array<XGUIIO*>& points,
                               juce::Array<XGUIIO*>& reused, bool& rebuilt) override;

    /** Makes the slot labels anew from the model's points. */
    void xreConstructSlotLabels();

    /** Takes every slot label off the block and deletes it. */
    void xclearIOCardSlotLabels();

    std::vector<std::unique_ptr<juce::Label>> inputSlotLabels;
    std::vector<std::unique_ptr<juce::Label>> outputSlotLabels;

    static constexpr int C_firstSlotProperty = 114;
    static constexpr int C_lastSlotProperty = 137;

private:
    /** The tooltip's card text of slot (1-based). */
    juce::String xcardText (int slot) const;

    void xmakeSlotLabel (int slot, int length, int first, bool input, int width);
    void xshowSlotLabels (bool show);

    JUCE_DECLARE_NON_COPYABLE (XGUICardConnectivityComponent)
};
