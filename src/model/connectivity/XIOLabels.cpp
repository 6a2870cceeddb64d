// The label of an IO point: its property-sheet entries, the edit of its own
// label or of the label sent downstream, and the three label requests that
// travel along the signal.

#include "XIO.h"

#include "XLink.h"

#include <base/parameters/XPropertyDataList.h>

#include <algorithm>
#include <vector>

namespace
{
    /** The points one label request has reached. Two components cabled both ways
        make a loop that a request would otherwise follow for ever; so a point
        takes part once, and the set is forgotten when the outermost call of the
        request returns. Each kind of request keeps its own set, so a request
        that an override starts inside another one still reaches every point.
        Message thread. */
    enum class LabelRequest { check, change, postProcessing };

    struct VisitedPoints
    {
        std::vector<const XIO*> points;
        int depth = 0;
    };

    VisitedPoints& visitedPoints (LabelRequest request)
    {
        static VisitedPoints sets[3];
        return sets[(int) request];
    }

    class ScopedVisit
    {
    public:
        ScopedVisit (LabelRequest request, const XIO* point) : visited (visitedPoints (request))
        {
            ++visited.depth;
            first = std::find (visited.points.begin(), visited.points.end(), point) == visited.points.end();

            if (first)
                visited.points.push_back (point);
        }

        ~ScopedVisit()
        {
            if (--visited.depth == 0)
                visited.points.clear();
        }

        bool first;

    private:
        VisitedPoints& visited;
    };

    /** Every link of list that is a link, taken as it stands before a call that
        may change the list. */
    std::vector<XLink*> linksOf (const juce::Array<XComponent*>& list)
    {
        std::vector<XLink*> links;

        for (auto* entry : list)
            if (auto* link = dynamic_cast<XLink*> (entry))
                links.push_back (link);

        return links;
    }
}

//==============================================================================
bool XIO::XloadPropertyAttributes (XPropertyDataList& list, bool first, bool)
{
    XComponent::XloadPropertyAttributes (list, false, false);
    list.XaddPropertyData (KPROP_IO_POINT_LABEL, ! first, juce::var (ioLabel));

    if (ioInOut == XIO_OUTPUT)
        list.XaddPropertyData (KPROP_IO_POINT_PROPAGATE_LABEL, ! first, juce::var (juce::String()));

    return true;
}

bool XIO::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (XComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id != KPROP_IO_POINT_LABEL && id != KPROP_IO_POINT_PROPAGATE_LABEL)
        return false;

    const bool propagate = id == KPROP_IO_POINT_PROPAGATE_LABEL;
    auto newLabel = value.toString();
    juce::String message;

    if (! XtriggerConnectivityComponentCheckLabelName (propagate, this, this, newLabel, message))
    {
        xshowWarningMessage (message);
        return false;
    }

    XtriggerConnectivityComponentLabelChange (propagate, this, this, false, newLabel);
    XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, this, this, newLabel);
    XtriggerSizableComponentDataModelUpdatedCallback();
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XIO::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* source, XComponent* requester,
                                                       juce::String& newLabel, juce::String& message)
{
    const ScopedVisit visit (LabelRequest::check, this);

    if (! visit.first)
        return true;

    if (source != nullptr)
    {
        auto* parent = xgetOwnerComponent();

        if (parent == nullptr
            || ! parent->XtriggerConnectivityComponentCheckLabelName (propagate, source, requester, newLabel, message))
            return false;
    }

    if (! propagate || ioInOut != XIO_OUTPUT)
        return true;

    for (auto* link : linksOf (ioOutputLinks))
        if (! link->XtriggerConnectivityComponentCheckLabelName (true, this, requester, newLabel, message))
            return false;

    return true;
}

bool XIO::XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* source, XComponent* requester,
                                                    bool flag, juce::String& newLabel)
{
    const ScopedVisit visit (LabelRequest::change, this);

    if (! visit.first)
        return true;

    ioLabel = newLabel.trim().isNotEmpty() ? newLabel : juce::String();

    if (! propagate)
        return true;

    if (ioInOut == XIO_INPUT)
    {
        auto* parent = xgetOwnerComponent();
        return parent != nullptr && parent->XtriggerConnectivityComponentLabelChange (true, source, requester, flag, newLabel);
    }

    if (ioInOut == XIO_OUTPUT)
    {
        for (auto* link : linksOf (ioOutputLinks))
            if (! link->XtriggerConnectivityComponentLabelChange (true, this, requester, flag, newLabel))
                return false;
    }

    return true;
}

bool XIO::XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* source,
                                                                  XComponent* requester, juce::String& newLabel)
{
    const ScopedVisit visit (LabelRequest::postProcessing, this);

    if (! visit.first)
        return true;

    if (source != nullptr)
        if (auto* parent = xgetOwnerComponent())
            if (! parent->XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, source, requester, newLabel))
                return false;

    if (! propagate || ioInOut != XIO_OUTPUT)
        return true;

    for (auto* link : linksOf (ioOutputLinks))
        if (! link->XtriggerConnectivityComponentPostLabelChangeProcessing (true, this, requester, newLabel))
            return false;

    return true;
}
