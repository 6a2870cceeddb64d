#pragma once

#include <base/images/XDSPPelmorPreset.h>

#include <string>
#include <vector>

class XDSPCompilableComponent;
class XDSPKavrelPreset;
class XDSPModuleDefinition;
class XDSPOstrevinPreset;
class XModulePreset;
struct XModuleValue;

//==============================================================================
/**
    The places of a module's preset records, their targets and the values the
    named presets hold there: the same for every preset of one compile, so a
    compile walks the module once, at its first preset, and keeps the walk for
    the rest (the definition, shape, stored presets and image stay as they
    were meanwhile).

    Made with named set to the preset numbers the compile writes, in their
    order; image set back to null before each further module makes the walk
    serve that one (its memory is kept).

    @code
    XModulePresetWalk walk;
    walk.named = &named;
    for (auto* module : modules)
    {
        walk.image = nullptr;
        for (auto preset : named)
            module->XwritePresetData (preset, image, walk);
    }
    @endcode
*/
class XModulePresetWalk
{
public:
    struct XPlace
    {
        juce::int32 key = 0;                        ///< the value's key in a stored preset
        size_t targetOffset = 0, targetLength = 0;  ///< newer family: the target's bytes in targets
        bool noPreset = false;
        int missingParameter = -1;                  ///< 0 or more: an id the definition has no parameter for
    };

    const std::vector<juce::uint16>* named = nullptr;
    std::vector<XPlace> places;
    std::string targets;
    std::vector<juce::int32> values;        ///< named preset by place: the value held there
    std::vector<bool> held;                 ///< the same: whether the preset holds a value there
    bool direct = false;                    ///< newer family, every parameter found: entries instead of values and held
    std::vector<XDSPPelmorPreset::XTargetValue> entries;   ///< direct: each named preset's values, in place order
    std::vector<size_t> entryStarts;        ///< direct: where each named preset's entries start, and their end
    std::vector<const XModulePreset*> presets;  ///< each named preset of the module, or null
    std::vector<const XModuleValue*> found;     ///< named preset by place: the value held there, or null
    std::vector<size_t> byKey;                  ///< the places a preset may hold, in ascending key order
    size_t nextNamed = 0;                   ///< the named preset expected next
    std::vector<XDSPPelmorPreset::XTargetValue> pending;   ///< newer family: values gathered for one write
    XDSPKavrelPreset* image = nullptr;      ///< the image walked for, null: not walked yet
    XDSPOstrevinPreset* ostrevin = nullptr; ///< the image as the older family's, or null
    XDSPPelmorPreset* pelmor = nullptr;     ///< the image as the newer family's, or null

    //==============================================================================
    /** Appends module's values of stored preset presetNumber to presetImage
        (see XDSPCompilableComponent::XwritePresetData), walking the module's
        places first when this walk holds none for presetImage. A named
        preset's values come from the walk, any other preset's from the
        module as it is written. */
    bool Xwrite (XDSPCompilableComponent& module, juce::uint16 presetNumber, XDSPKavrelPreset* presetImage);

private:
    /** Fills the walk with module's places in presetImage and the named presets' values there. */
    void xwalk (XDSPCompilableComponent& module, XDSPModuleDefinition& def, XDSPKavrelPreset& presetImage);
};
