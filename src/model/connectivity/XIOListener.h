#pragma once

#include <base/core/XBaseObject.h>

//==============================================================================
/**
    How the view of an IO point learns of the links made at the point and of
    the Dante connection names shown beside it.

    A point sends the two creation events itself; the Dante connection-detail
    container sends the deletion and name events to the points of its routing.
    Listeners are told from the last registered to the first, and may take
    themselves off the point while they are told.

    Message thread only.
*/
class XIOListener
{
public:
    virtual ~XIOListener() = default;

    /** An in-out link was created at the point. */
    virtual void XIONewInputAndOutputSourceLinkCreatedHandler (XBaseObject* link, unsigned short sourceCompID,
                                                              int sourceIndex, unsigned short destCompID,
                                                              int destIndex) = 0;

    /** An output link was created at the point. */
    virtual void XIONewOutputSourceLinkCreatedHandler (XBaseObject* link, unsigned short sourceCompID,
                                                       int sourceIndex, unsigned short destCompID,
                                                       int destIndex) = 0;

    /** An in-out link of the point was deleted. */
    virtual void XIOInputAndOutputSourceLinkDeletedHandler (XBaseObject* link) = 0;

    /** An output link of the point was deleted. */
    virtual void XIOOutputSourceLinkDeletedHandler (XBaseObject* link) = 0;

    /** The Dante connection names shown at the point are to go. */
    virtual void XIOClearDanteConnectionName() = 0;

    /** A Dante connection name is to be shown at the point. */
    virtual void XIOAddDanteConnectionName (const juce::String& name) = 0;
};
