#pragma once

#include <base/core/XBaseObject.h>
#include <base/core/XObjectExtra.h>
#include <model/component/XComponent.h>

//==============================================================================
/**
    The object factory's constructor for a view whose extra pointer is its
    model: a new View over the extra's object taken as a component (null when
    the object is none, which every view accepts). The twins, drawing views and
    network-view tiles all register through it.
*/
template <class View>
XBaseObject* XmakeGUITwin (const XObjectExtra& extra)
{
    return new View (dynamic_cast<XComponent*> (extra.XgetObject()));
}

/**
    The factory's object of kind id for owner and extra, when it is a View;
    anything else the factory made is deleted and null returned. The caller
    owns the view.
*/
template <class View>
View* XcreateGUITwinAs (KavrelObjectID id, XBaseObject* owner, XObjectExtra extra)
{
    auto* made = XBaseObject::XcreateObject (id, owner, extra);
    auto* view = dynamic_cast<View*> (made);

    if (view == nullptr)
        delete made;

    return view;
}
