#pragma once

#include "XIO.h"

#include <model/component/XNamedComponent.h>

//==============================================================================
/**
    A named component with IO points, through which links wire it to others:
    the common base of modules built from their definition, card-based devices,
    DSP modules, control-logic blocks, project devices and system components.

    It owns its points in two ordered lists: inputPoints (input and in-out
    points) and outputPoints; a point's place in its list is its number, by
    which links address it. A list holds at most 256 points: an element with
    more is refused, and every walk stops after the 256th.

    The concrete class chooses, in its XobjectInitialize, the three tables of
    element names under which its points are saved (XIO::C_DSPAllowedInputIO
    and so on); it writes its own element around XupdateXML:

    @code
    out << "\n<" << name;
    component.XupdateXML (&out, true, false, false);   // attributes, ">", points
    out << "\n</" << name << ">";
    @endcode

    Attributes after XNamedComponent's, when not 0 (false): NUM_IN_IO,
    NUM_OUT_IO, CH_OFFSET_DONE, IN_OFFSET, OUT_OFFSET. Children: for a
    component that is also a container, its children; then the input points
    and the output points in order, each with the links it owns. Older files
    hold "IN" and "OUT" children instead, which are still read.

    Subclasses build the points (XreConstructIOPointsFromDefinition).

    Message thread only.
*/
class XConnectivityComponent : public XNamedComponent
{
public:
    XConnectivityComponent() = default;

    /** Deletes every point it holds. */
    ~XConnectivityComponent() override;

    //==============================================================================
    /** Counts, offsets and flag to 0 and false, both lists emptied (points not
        deleted), no tag tables; then XNamedComponent's. */
    void XobjectInitialize() override;

    /** The sizable part and the name; then, when target is a connectivity
        component, tag tables, counts and the offset flag, a rebuild of the
        target's points, and each point cloned onto the target's point of the
        same place (with its links when deep). */
    void XobjectClone (XBaseObject* target, bool deep) override;

    /** The attributes (and a container's children), then the points in the
        current or the older form, duplicate and misplaced links dropped, the
        Dante points numbered, and a rebuild when the offsets were never
        computed. False, logged, when a point cannot be read: an unknown kind,
        an object that is not a point of a direction and kind its list takes,
        a point whose own reading fails, more than 256 points in a list, or
        an older form that does not match the points the component builds. */
    bool XloadXML (juce::XmlElement* element) override;

    /** The named attributes, then the five of this class. The counts read
        are replaced when the points are read. False, logged, when a count or
        an offset lies outside 0 to 256: no list holds more. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The attributes and ">", a container's children, then every point;
        false when a write failed, a point's included. */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** The box and name bar, a container's children when it draws them, then
        each input point down the left edge and each output point down the
        right, 10 units apart from 37 below the top. */
    bool XprintDXF (juce::OutputStream* stream, juce::Point<int>* origin,
                    juce::Point<int>* extent, unsigned int& handle) override;

    /** XNamedComponent's; true. */
    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    /** Sets the kind, looks the definition up again and rebuilds the points. */
    void XreMapObjectID (KavrelObjectID newID) override;

    /** Names and numbers the row like XNamedComponent; the first input with
        an incoming link fills it, later links get rows of their own, and a
        component without one lists "None". */
    void XfillBOMList (XBOMData* bom, bool addToList, bool& added, juce::Array<XBOMData*>& list,
                       bool newItem, int& itemCounter, int& subCounter) override;

    /** The component and every point; true when a flag changed. */
    bool XpropagateChildModifiedState (bool modified) override;

    /** @name Label requests
        A request that an input point passes up goes on to the paired output
        point (same kind, group, repetition and number) when propagate is set,
        the definition lets labels propagate and the source is a point. */
    /** @{ */
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* source, XComponent* requester,
                                                      juce::String& newLabel, juce::String& message) override;
    bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* source, XComponent* requester,
                                                   bool flag, juce::String& newLabel) override;
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* source,
                                                                 XComponent* requester, juce::String& newLabel) override;
    /** @} */

    /** Every point disconnects its links. */
    void XdisconnectComponent() override;

    /** The component and every point take container. */
    void XupdateParentContainer (XComponent* container) override;

    //==============================================================================
    /** Builds the points from the definition; subclasses do. Logged and false here. */
    virtual bool XreConstructIOPointsFromDefinition();

    /** Whether a walk along the links from origin comes back; true (no loop)
        for components that do not compile. */
    virtual bool XcheckLinkLoop (XComponent* origin, bool flag, unsigned int pass);

    //==============================================================================
    /** Attaches link to input point index as its incoming link. */
    bool XconnectInputPoint (int index, XComponent* link);

    /** Attaches link to in-out point index as one of its destination links. */
    bool XconnectInOutDestPoint (int index, XComponent* link);

    /** Appends, for each input number from first, the point's display label
        (its own string), or null where there is no point. */
    void XgetInputPointLabelList (int first, juce::Array<juce::String*>& out);

    /** The labels of the input points that carry a channel, in order: every
        input point but the in-out ones (a device's network port), which name
        no channel. */
    void XgetInputChannelLabelList (juce::Array<juce::String*>& out);

    /** The same for the outputs. */
    void XgetOutputPointLabelList (int first, juce::Array<juce::String*>& out);

    /** The point in list at index, or null. */
    static XIO* XgetPointAt (const juce::Array<XIO*>& list, int index) noexcept;

    /** A Dante channel's label must be given and differ from the shown label
        of every other point of pointType in channels (letter case counts):
        false with the message (rows 224 and 225) otherwise. */
    static bool XcheckDanteChannelLabel (const juce::Array<XIO*>& channels, const XIO* point, int pointType,
                                         const juce::String& newLabel, juce::String& message);

    //==============================================================================
    const juce::String* allowedInputTags = nullptr;     ///< static table, not owned
    const juce::String* allowedOutputTags = nullptr;    ///< static table, not owned
    const juce::String* allowedInOutTags = nullptr;     ///< static table, not owned
    int numAllowedTags = 0;                             ///< entries used in each table
    juce::Array<XIO*> inputPoints;                      ///< owned: input and in-out points
    juce::Array<XIO*> outputPoints;                     ///< owned: output points
    int numInPoints = 0;                                ///< NUM_IN_IO
    int numOutPoints = 0;                               ///< NUM_OUT_IO
    bool chOffsetDone = false;                          ///< CH_OFFSET_DONE: the offsets were computed
    int inOffset = 0;                                   ///< IN_OFFSET: inputs before the first channel group
    int outOffset = 0;                                  ///< OUT_OFFSET

    static constexpr int C_maxPointsPerList = 256;

    static const juce::String C_numInPointTag;      ///< " NUM_IN_IO=\""
    static const juce::String C_numOutPointTag;     ///< " NUM_OUT_IO=\""
    static const juce::String C_inOffsetTag;        ///< " IN_OFFSET=\""
    static const juce::String C_outOffsetTag;       ///< " OUT_OFFSET=\""
    static const juce::String C_chOffsetDoneTag;    ///< " CH_OFFSET_DONE=\""

    static const juce::String C_oldInputElementName;    ///< "IN"
    static const juce::String C_oldOutputElementName;   ///< "OUT"

protected:
    /** The point source is when it is an input or an output point, with the
        list (inputs or outputs) it belongs in; null otherwise. */
    XIO* xinOrOutPoint (XComponent* source, const juce::Array<XIO*>*& points) const;

    /** Whether a count read from a file (attribute tag) lies in 0 to most;
        when not it is logged under method, naming the value, the bound and
        the object, and the caller refuses the file. */
    bool xcountAllowed (const char* method, const juce::String& tag, int count, int most) const;

    /** Sets the three tag tables and their count (from XobjectInitialize). */
    void xsetAllowedTags (const juce::String* inputs, const juce::String* outputs,
                          const juce::String* inOuts, int count) noexcept;

    /** Calls fn on each input point, then each output point, within the counts,
        the list sizes and the first 256 of each list. fn returns false to stop;
        the walk then answers false. */
    template <typename Fn>
    bool xforEachPoint (Fn&& fn) const
    {
        for (auto* list : { &inputPoints, &outputPoints })
        {
            const int count = list == &inputPoints ? numInPoints : numOutPoints;

            for (int i = 0; i < count && i < list->size() && i < C_maxPointsPerList; ++i)
                if (auto* point = list->getUnchecked (i))
                    if (! fn (*point, i, list == &inputPoints))
                        return false;
        }

        return true;
    }

private:
    /** The current form: each child named in the tag tables is a point. */
    bool xloadCurrentPoints (juce::XmlElement& element);

    /** The older form: "IN" and "OUT" children over the points the component builds. */
    bool xloadOldPoints (juce::XmlElement& element);

    /** Refuses, logged, a point its list cannot hold (see XloadXML); null
        stands for an object that is no point. */
    static bool xacceptPoint (const XIO* point, bool inputList, const juce::String& tag);

    /** The first output other than source with the kind, group, repetition and
        number of source; null without one, or when the request does not go on. */
    XIO* xgetPairedOutput (bool propagate, XComponent* source) const;

    /** Deletes every point of both lists and empties them. */
    void xdeletePoints();

    JUCE_DECLARE_NON_COPYABLE (XConnectivityComponent)
};
