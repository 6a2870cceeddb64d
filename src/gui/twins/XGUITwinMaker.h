#pragma once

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
