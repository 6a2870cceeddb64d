#pragma once

#include "KavrelConnectivityTypes.h"

#include <model/component/XComponent.h>

class XIO;

//==============================================================================
/**
    One wire between two IO points of two connectivity components: a wire of a
    schematic or a cable on the system view.

    It keeps its ends as component ID and point index, which the project file
    stores and by which it finds its ends again after loading, pasting and
    undo; once connected it also points at its two end components (never saved
    or cloned). Its owner is the point it starts at, which lists and deletes it;
    the point where it ends only refers to it. It carries the drawn path (start,
    end, up to six bend points and a path type) and, for a wire shown as a pair
    of named tags, the tag flag and name.

    Attributes after XComponent's, each only when not 0 (or empty, or false):
    B, SRCID, DSTID, SRCIDX, DSTIDX, SX, SY, EX, EY, T, TAG, TAG_N, then P0X,
    P0Y ... P5X, P5Y. The element name is the concrete link class's: a plain
    link writes attributes and ">" only.

    @code
    // Under an output point, for instance:
    // <LL_LNK DEF_ID="290001" SRCID="13" DSTID="14" DSTIDX="8" SX="260" SY="270"
    //         EX="430" EY="350" T="2" P0X="360" P0Y="270" P1X="360" P1Y="350">
    // </LL_LNK>
    @endcode

    Message thread only.
*/
class XLink : public XComponent
{
public:
    XLink() = default;

    /** Does not disconnect: the owner disconnects a link before deleting it. */
    ~XLink() override = default;

    //==============================================================================
    /** Ends, path, behaviour, tag and end pointers to their defaults, then
        XComponent's (the container is found through the owner, set before). */
    void XobjectInitialize() override;

    /** XComponent's part, then (when target is a link) ends, behaviour, path,
        custom-path flag and tag. The end pointers are not copied. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The attributes; a link has no children. */
    bool XloadXML (juce::XmlElement* element) override;

    /** Reads every attribute as the C library's atoi does (absent: 0, false
        or empty); T sets the number of bend points in use (2, 4 or 6 for types
        2, 3 and 4); a non-zero bend point marks the path as the user's. True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The attributes and ">" only. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** XComponent's entries, then 35 (source label), 36 (destination label)
        and 37 (a label for both ends) while the end points are there, and 199
        (the tag name) for a tag; editable when editable is true. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editable, bool second) override;

    /** XComponent's edits, then the labels of the end points: 35 the source's,
        36 the destination's, 37 both (the destination's passed downstream). A
        label either end refuses changes neither end and shows the reason in a
        warning box; false. 199 is applied by the link's view. */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    /** The polyline in no colour group. */
    bool XprintDXF (juce::OutputStream* stream, juce::Point<int>* origin,
                    juce::Point<int>* extent, unsigned int& handle) override;

    /** One LWPOLYLINE through start, bend points in use and end, turned into
        drawing coordinates by the DXF writer's origin; a colour group unless
        colour is 0xFF000000. True. */
    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    /** Numbers bom (itemCounter for a new group, else subCounter), files it
        when add is true, and sets used. */
    void XfillBOMList (XBOMData* bom, bool add, bool& used, juce::Array<XBOMData*>& list,
                       bool newGroup, int& itemCounter, int& subCounter) override;

    /** @name Label forwarding
        Passed to the destination point, which is asked as the object the
        request reached; true and nothing done without one. */
    /** @{ */
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* source, XComponent* requester,
                                                      juce::String& newLabel, juce::String& message) override;
    bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* source, XComponent* requester,
                                                   bool flag, juce::String& newLabel) override;
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* source,
                                                                 XComponent* requester, juce::String& newLabel) override;
    /** @} */

    /** The container of the source point's component. */
    XComponent* XgetContainerComponent() override;

    /** Takes the link off its destination point and off the point that owns
        it, and forgets both end components; the ids and indexes stay, so the
        link can be connected again. A second call does nothing. */
    void XdisconnectComponent() override;

    //==============================================================================
    /** Sets behaviour and ends, marks the path unrouted and connects the link
        (XreConnectLinks); false, logged, when the destination refused it. */
    virtual bool XinitializeNewLink (KavrelLinkBehavior behaviour, unsigned short sourceCompID, int sourceIndex,
                                     unsigned short destCompID, int destIndex);

    //==============================================================================
    /** Finds both ends in the container by component ID and attaches the link
        to its destination point (an input point's link, or one of an in-out
        point's destination links). An end the container does not have is left
        alone and true; a missing point or one that refuses is logged and
        false. A link attached elsewhere before is first taken off there. */
    bool XreConnectLinks();

    /** Finds the source point again (in the input list for an in-out link) and
        makes it the link's owner; null, and owner null, when it is not there.
        Undo uses it to put a removed link back. */
    XComponent* XreObtainSourceIOObject();

    /** True when no output point in the container other than this link's own
        source point has a tag link called name (the same text). False without
        a source point or a container. The first 256 outputs of each component
        are looked at. */
    bool XcheckLinkTagName (juce::String& name);

    /** Copies start, end and the bend points in use moved by (dx, dy), the
        other bend points as they are, and path type, count and custom flag
        into target. */
    void XcopyLinkPositionWithOffset (XLink* target, int dx, int dy);

    /** The source point: the entry at linkSourceOutIndex of the source
        component's input list (in-out link) or output list; null when not there. */
    XIO* XgetSourcePoint() const;

    /** The destination point: the entry at linkDestInIndex of the destination
        component's input list; null when not there. */
    XIO* XgetDestinationPoint() const;

    bool XisInOut() const noexcept     { return linkBehavior != XLINK_OUTPUT_TO_INPUT; }

    //==============================================================================
    static constexpr int C_maxBendPoints = 6;

    uint16_t linkSourceCompID = 0;                  ///< SRCID; 0: none
    uint16_t linkDestCompID = 0;                    ///< DSTID; 0: none
    int linkSourceOutIndex = 0;                     ///< SRCIDX: in the source's output list (input list when in-out)
    int linkDestInIndex = 0;                        ///< DSTIDX: in the destination's input list
    XComponent* sourceComponent = nullptr;          ///< not owned; set once connected
    XComponent* destComponent = nullptr;            ///< not owned; set once connected
    int linkBehavior = XLINK_OUTPUT_TO_INPUT;       ///< KavrelLinkBehavior, B
    int linkXStart = 0, linkYStart = 0;             ///< SX, SY: canvas coordinates
    int linkXEnd = 0, linkYEnd = 0;                 ///< EX, EY
    int linkXCoord[C_maxBendPoints] {};             ///< P0X .. P5X
    int linkYCoord[C_maxBendPoints] {};             ///< P0Y .. P5Y
    int linkType = 0;                               ///< T: 0 unrouted, 1 straight, 2 to 4: 2, 4, 6 bend points
    int linkPointCount = 0;                         ///< bend points in use, 0 to 6
    bool linkCustomPath = false;                    ///< the bend points hold a stored or shaped path
    bool linkIsTag = false;                         ///< TAG: shown as two named tags
    juce::String linkTagName;                       ///< TAG_N

    //==============================================================================
    static const juce::String C_linkBehaviorTag;        ///< " B=\""
    static const juce::String C_linkSourceCompIDTag;    ///< " SRCID=\""
    static const juce::String C_linkDestCompIDTag;      ///< " DSTID=\""
    static const juce::String C_linkSourceOutIndexTag;  ///< " SRCIDX=\""
    static const juce::String C_linkDestInIndexTag;     ///< " DSTIDX=\""
    static const juce::String C_linkXStartTag;          ///< " SX=\""
    static const juce::String C_linkYStartTag;          ///< " SY=\""
    static const juce::String C_linkXEndTag;            ///< " EX=\""
    static const juce::String C_linkYEndTag;            ///< " EY=\""
    static const juce::String C_linkTypeTag;            ///< " T=\""
    static const juce::String C_linkIsTagTag;           ///< " TAG=\""
    static const juce::String C_linkTagNameTag;         ///< " TAG_N=\""
    static const juce::String C_linkPointTag;           ///< " P"
    static const juce::String C_linkXCoordTag;          ///< "X=\""
    static const juce::String C_linkYCoordTag;          ///< "Y=\""

protected:
    /** "\n<NAME", the attributes and ">", "\n</NAME>": the element of a link
        class that has a name of its own. */
    bool xupdateNamedXML (const char* elementName, juce::OutputStream* stream, bool full, bool second, bool third);

private:
    /** Asks point to check newLabel and shows the refusal; true when taken. */
    static bool xcheckEndLabel (XIO& point, bool propagate, juce::String& newLabel);

    /** Gives point newLabel with its post-processing and data-model update. */
    static void xapplyEndLabel (XIO& point, bool propagate, juce::String& newLabel);

    /** Takes the link off every input point of destComponent that lists it,
        keep excepted. */
    void xdetachFromDestination (const XIO* keep = nullptr);

    JUCE_DECLARE_NON_COPYABLE (XLink)
};
