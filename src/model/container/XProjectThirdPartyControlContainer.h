#pragma once

#include "XNamedContainer.h"

class XDSPKavrelParameterID;
class XProjectThirdPartyControlComponent;

//==============================================================================
/**
    The names under which DSP parameters are exposed to third-party control:
    XProjectThirdPartyControlComponent entries, one per parameter, names unique
    within the container (letter case ignored). The site-manager device of the
    second family holds one.

    Saved as THIRD_PARTY_CONTROL with one THIRD_PARTY_CONTROL_OBJECT per entry.
    The two checks answer with a message from the message table in the current
    language and change nothing when they refuse.

    Message thread only.
*/
class XProjectThirdPartyControlContainer : public XNamedContainer
{
public:
    /** Only XProjectThirdPartyControlComponent children. */
    bool XacceptsChild (XBaseObject* child) const override;

    XProjectThirdPartyControlContainer();
    ~XProjectThirdPartyControlContainer() override = default;

    /** "\n<THIRD_PARTY_CONTROL", the attributes, the entries, the end tag. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** The site manager's third-party control editor (through the factory,
        this container as its extra pointer). False, logged, when the factory
        has none. */
    bool XcreateObjectEditor (XBaseObject* owner, KavrelEditingPanelType& panelType,
                              juce::Array<XBaseObject*>& editors) override;

    //==============================================================================
    /** False with message 270 for a meter (module type 1), 271 for a parameter
        that has an entry; true and message untouched otherwise. */
    bool XaddControlParameterOkay (XDSPKavrelParameterID* parameter, juce::String& message);

    /** Renames the entry of parameter: false with message 273 (no entry), 274
        (empty name) or 275 (the name is used, in any letter case); the same
        name is a success that changes nothing. */
    bool XrenameControlObjectName (XDSPKavrelParameterID* parameter, const juce::String& newName, juce::String& message);

    /** As XfillScheduleList: by name, or by the parameter's device project id. */
    void Xfill3rdPartyControlList (juce::Array<XProjectThirdPartyControlComponent*>& list, bool byName) const;

    /** The first entry of parameter, or null. */
    XProjectThirdPartyControlComponent* XfindEntry (XDSPKavrelParameterID* parameter) const;

    static constexpr KavrelObjectID C_editorObjectID = 220014;

    static const juce::String C_allowedXMLNode[1];  ///< "THIRD_PARTY_CONTROL_OBJECT"
    static const juce::String C_elementName;        ///< "THIRD_PARTY_CONTROL"

private:
    JUCE_DECLARE_NON_COPYABLE (XProjectThirdPartyControlContainer)
};
