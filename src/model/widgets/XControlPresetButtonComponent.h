#pragma once

#include <model/container/XProjectPresetContainer.h>
#include <model/controls/XControlBaseComponent.h>

//==============================================================================
/**
    A button that recalls one project preset on the devices: it sends its
    presetID (PRESET_ID, 16 bits, 1000 when new) as the value of the
    preset-recall parameter of its one binding, always, even when it equals
    the current value. Its caption (PRESET_NAME) follows the preset's name
    through the project's preset container: a rename shows the new name, a
    removal "Invalid Preset".

    It joins the preset container's listeners when initialised inside a
    project and leaves them when destroyed, when the container goes, or when
    a notification finds the button no longer inside that project.

    Message thread only.
*/
class XControlPresetButtonComponent : public XControlBaseComponent,
                                      public XProjectPresetContainerListener
{
public:
    XControlPresetButtonComponent() = default;
    ~XControlPresetButtonComponent() override;

    //==============================================================================
    /** The initialisation sets the defaults, then joins the project's preset
        container (the factory sets the owner first); the property rows are
        the base rows less the range rows. */
    XCONTROL_DECLARE_WIDGET_PERSISTENCE
    bool XisPresetButtonControl() const override    { return true; }

    //==============================================================================
    /** Replaces the caption; nothing is told. */
    void XsetPresetName (const juce::String& name)  { presetName = name; }

    /** The preset container's notification (message thread): the caption
        becomes the container's name for presetID, or empty for another
        sender; a change message follows. */
    void XpresetModified (XBaseObject* sender) override;

    /** The preset container is going away, or the offline module. */
    void XcomponentDestroyedHandler (XBaseObject* object) override;

    /** Leaves the preset container's listeners, if it joined them. */
    void XleavePresetContainer();

    /** The container whose listeners the button joined, or null. */
    XProjectPresetContainer* XgetPresetContainer() const noexcept   { return presetContainer; }

    //==============================================================================
    juce::String presetName;                        ///< PRESET_NAME
    juce::uint16 presetID = C_defaultPresetID;      ///< PRESET_ID

    static const juce::String C_presetButtonNameTag;
    static const juce::String C_presetButtonIDTag;

    static constexpr juce::uint16 C_defaultPresetID = 1000;

private:
    XProjectContainer* xfindProject();

    XProjectPresetContainer* presetContainer = nullptr;     // not owned

    JUCE_DECLARE_NON_COPYABLE (XControlPresetButtonComponent)
};

//==============================================================================
/** The update-preset button: a control with nothing of its own; templates
    and project files carry it, and its view acts on no press. */
class XControlPresetUpdateComponent : public XControlBaseComponent
{
public:
    XControlPresetUpdateComponent() = default;
    ~XControlPresetUpdateComponent() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlPresetUpdateComponent)
};
