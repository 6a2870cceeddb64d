#include "XObjectFactory.h"

#include "XBaseObject.h"
#include "XLogger.h"
#include <base/parameters/XUniqueID.h>
#include <base/parameters/XUniqueName.h>

#include <cstring>

namespace
{
    void logRefusal (XObjectRefusal reason, KavrelObjectID id)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (XObjectFactory::XrefusalMessage (reason)) + juce::String (id));
    }
}

//==============================================================================
XObjectFactory::XObjectFactory()
    : constructors (XObjectIDTable::numRows(), nullptr)
{
}

XObjectFactory& XObjectFactory::XgetInstance()
{
    static XObjectFactory instance;
    return instance;
}

//==============================================================================
bool XObjectFactory::XregisterClass (const char* className, Constructor constructor)
{
    if (className == nullptr || constructor == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XObjectFactory::XregisterClass: Missing class name or constructor Class=\"")
                                       + juce::String (className != nullptr ? className : "") + "\"");
        return false;
    }

    auto* rows = XObjectIDTable::rows();
    bool named = false;

    // A class may own many rows (one per id range); each keeps its own slot so
    // that creation stays a single lookup.
    for (size_t i = 0; i < constructors.size(); ++i)
    {
        if (std::strcmp (rows[i].className, className) == 0)
        {
            constructors[i] = constructor;
            named = true;
        }
    }

    if (! named)
        XLogger::Xlog (XLOG_ERROR, juce::String ("XObjectFactory::XregisterClass: Unknown class Class=\"")
                                       + className + "\"");

    return named;
}

bool XObjectFactory::XisRegistered (const char* className) const
{
    return XgetConstructor (className) != nullptr;
}

XObjectFactory::Constructor XObjectFactory::XgetConstructor (const char* className) const
{
    if (className == nullptr)
        return nullptr;

    auto* rows = XObjectIDTable::rows();

    for (size_t i = 0; i < constructors.size(); ++i)
        if (constructors[i] != nullptr && std::strcmp (rows[i].className, className) == 0)
            return constructors[i];

    return nullptr;
}

bool XObjectFactory::XunregisterClass (const char* className)
{
    auto* rows = XObjectIDTable::rows();
    bool named = false;

    for (size_t i = 0; className != nullptr && i < constructors.size(); ++i)
    {
        if (std::strcmp (rows[i].className, className) == 0)
        {
            constructors[i] = nullptr;
            named = true;
        }
    }

    if (! named)
        XLogger::Xlog (XLOG_ERROR, juce::String ("XObjectFactory::XunregisterClass: Unknown class Class=\"")
                                       + juce::String (className != nullptr ? className : "") + "\"");

    return named;
}

//==============================================================================
XBaseObject* XObjectFactory::XcreateObject (KavrelObjectID id, XBaseObject* owner, XObjectExtra extra) const
{
    auto* row = XObjectIDTable::findRow (id);

    if (row == nullptr)
    {
        logRefusal (XObjectIDTable::refusalOf (id), id);
        return nullptr;
    }

    // A row names the class even before its subsystem is linked in; until the
    // constructor is registered the id behaves like a reserved one.
    auto constructor = constructors[(size_t) (row - XObjectIDTable::rows())];

    if (constructor == nullptr)
    {
        logRefusal (XObjectRefusal::notYetImplemented, id);
        return nullptr;
    }

    auto* object = constructor (extra);

    if (object == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseObject->XcreateObject: Constructor gave no object for object ID " + juce::String (id));
        return nullptr;
    }

    // Initialisation may depend on the kind and the owner, so both come first;
    // the GUI id comes after it because the table, not the class, decides the twin.
    object->objectID = id;
    object->owner = owner;
    object->XobjectInitialize();
    object->guiObjectID = row->guiObjectID;

    // The cast across the hierarchy is asked only of the rows that need it:
    // a project file makes hundreds of thousands of objects here.
    if ((row->extras & (XEXTRAS_UNIQUE_NAME | XEXTRAS_ID_POOL)) != 0)
    {
        if (auto* container = dynamic_cast<XObjectContainerExtras*> (object))
        {
            if ((row->extras & XEXTRAS_UNIQUE_NAME) != 0)
                container->XsetUniqueNameSet (std::make_unique<XUniqueName>());

            if ((row->extras & XEXTRAS_ID_POOL) != 0)
                container->XsetUnique32BitIDPool (std::make_unique<XUnique32BitID>());
        }
    }

    return object;
}

const char* XObjectFactory::XrefusalMessage (XObjectRefusal reason)
{
    switch (reason)
    {
        case XObjectRefusal::notYetImplemented:  return "XBaseObject->XcreateObject: Not Yet Implemented object ID ";
        case XObjectRefusal::dspProcessor:       return "XBaseObject->XcreateObject: Should not instantiate DSP Processor Object object ID ";
        case XObjectRefusal::unknown:            return "XBaseObject->XcreateObject: Unknown object ID ";
        case XObjectRefusal::none:               break;
    }

    return "";
}

//==============================================================================
XBaseObject* XBaseObject::XcreateObject (KavrelObjectID id, XBaseObject* owner, XObjectExtra extra)
{
    return XObjectFactory::XgetInstance().XcreateObject (id, owner, extra);
}
