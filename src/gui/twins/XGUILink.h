#pragma once

#include "XGUIComponent.h"

//==============================================================================
/**
    The view of a wire between two IO points. It belongs to the view of its
    source point and is shown by the display as a child component, never as a
    child of the display's container. The display keeps it in its selected
    links and, while an end hangs on a selected point, in its link ends.

    The routing and drawing of the path come with the wire views; here it is
    only the kind the displays select, with its end flags and the re-anchoring
    operations the editor calls while blocks move (nothing at this level).

    Message thread only.
*/
class XGUILink : public XGUIComponent
{
public:
    using XGUIComponent::XGUIComponent;

    /** Marks every corner of the path selected; nothing at this level. */
    virtual void XsetAllCornersSelected (bool) {}

    /** Moves the first corner to its point's anchor; false when it cannot. */
    virtual bool XupdateStartPointPosition()   { return false; }

    /** Moves the last corner to its point's anchor; false when it cannot. */
    virtual bool XupdateEndPointPosition()     { return false; }

    /** Redraws the path after a re-anchoring. */
    virtual void XupdatePathPosition() {}

    /** Deletes the link's model from its points (the delete of the editor). */
    virtual bool XdeleteLinkFromModel()        { return false; }

    bool startSelected = false;     ///< the start point is selected
    bool endSelected = false;       ///< the end point is selected
};
