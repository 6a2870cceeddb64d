#pragma once

#include "XConnectivityComponent.h"

class XConnectivityObjectDefinition;

//==============================================================================
/**
    A connectivity component whose points are derived, never edited one by one:
    the base of DSP modules, Audio Weaver modules, control-logic blocks, system
    components and the devices whose IO follows their definition.

    The points come from the IO groups of the component's definition
    (XConnectivityObjectDefinition): group 0 once, group 1 once per input group
    (numInGroups), group 2 once per output group (numOutGroups), group 3 once.
    Blocks whose IO the user defines (userDefinedIO, set by the subclass in its
    XobjectInitialize) take their points from a count per point kind instead.

    A rebuild keeps a point, with its links and its user label, where its slot
    again needs the same kind and direction; any other point of a slot is
    disconnected and replaced, and points beyond the new counts are
    disconnected and deleted. A rebuild that would put more than 256 points in
    a list is refused and keeps the points as they are.

    Attributes after XConnectivityComponent's: NUM_IN and NUM_OUT when not 0;
    with userDefinedIO, U_IN_<kind> and U_OUT_<kind> for the counts above 0.

    Message thread only.
*/
class XModuleConnectivityComponent : public XConnectivityComponent
{
public:
    static constexpr int C_numUserPointTypes = 6;

    XModuleConnectivityComponent() = default;
    ~XModuleConnectivityComponent() override = default;

    //==============================================================================
    /** The connectivity part reset (points let go, not deleted), the user
        counts to 0 and userDefinedIO off, the named initialisation, then the
        definition's default group counts (its first allowed values, or 0).
        Builds no points. */
    void XobjectInitialize() override;

    /** Group counts and user settings when target is a module (logged at ERROR
        otherwise), then the connectivity clone, which rebuilds the target from
        them before copying the points. */
    void XobjectClone (XBaseObject* target, bool deep) override;

    /** The connectivity attributes, NUM_IN and NUM_OUT (absent: 0) and, with
        userDefinedIO, the user counts (absent: 0). False, logged, when a
        count lies outside 0 to 256, or when the group counts would give a
        list more than 256 points of the definition's groups. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The named entries; unless the IO is user-defined, entries 10 and 11
        (the group counts) with the definition's allowed counts as choices,
        read-only on the named component's rule. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** The named edits, then 10 and 11: a count the definition does not allow
        is refused; one that would put more than 256 points in a list is
        refused with a warning box (message row 192 for the inputs, 193 for the
        outputs, followed by "256"). An accepted count rebuilds the points and
        marks the component modified. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    //==============================================================================
    /** Builds the points from the definition and the group counts, or from the
        user counts. False, logged, and the points left as they were, without
        a connectivity definition or when a list would hold more than 256
        points. A point the factory cannot make is left out and logged. */
    bool XreConstructIOPointsFromDefinition() override;

    //==============================================================================
    int numInGroups = 0;                                ///< NUM_IN, property 10
    int numOutGroups = 0;                               ///< NUM_OUT, property 11
    int numUserIn[XIO::C_numIOTypes] {};                ///< U_IN_<kind>, by KavrelIOType
    int numUserOut[XIO::C_numIOTypes] {};               ///< U_OUT_<kind>
    bool userDefinedIO = false;                         ///< not saved

    /** The kinds user counts use: Audio, Logic, Control and the three
        controller kinds. No other entry of numUserIn and numUserOut is used. */
    static const int C_userPointTypes[C_numUserPointTypes];

    static const juce::String C_numInGroupTag;      ///< " NUM_IN=\""
    static const juce::String C_numOutGroupTag;     ///< " NUM_OUT=\""
    static const juce::String C_numUserInTag;       ///< " U_IN_", the kind and "=\"" follow
    static const juce::String C_numUserOutTag;      ///< " U_OUT_"

private:
    /** The points a rebuild with these group counts would put in each list. */
    void xcountPoints (const XConnectivityObjectDefinition* io, int inGroups, int outGroups,
                       juce::int64& inputs, juce::int64& outputs) const;

    JUCE_DECLARE_NON_COPYABLE (XModuleConnectivityComponent)
};
