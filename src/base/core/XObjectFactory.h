#pragma once

#include "XObjectExtra.h"
#include "XObjectIDTable.h"

#include <memory>
#include <vector>

class XBaseObject;
class XUniqueName;
class XUnique32BitID;

//==============================================================================
/**
    Implemented by containers, so that the factory can give a new container the
    unique-name set and 32-bit id pool its row asks for without knowing the
    container classes.
*/
class XObjectContainerExtras
{
public:
    virtual ~XObjectContainerExtras() = default;

    /** Replaces (and destroys) the set of used child names. */
    virtual void XsetUniqueNameSet (std::unique_ptr<XUniqueName> names) = 0;

    /** Replaces (and destroys) the pool of 32-bit child ids. */
    virtual void XsetUnique32BitIDPool (std::unique_ptr<XUnique32BitID> pool) = 0;
};

//==============================================================================
/**
    The object factory: turns an object id into a live object.

    The id table (XObjectIDTable) is fixed; each subsystem supplies only the
    constructors of its classes, through one registration function called from
    the application's start-up list (and from tests). A class named by a row but
    not registered is refused as not yet implemented.

    Registration happens on the message thread before any service thread runs;
    afterwards the factory is read-only and XcreateObject may be called from any
    thread.
*/
class XObjectFactory
{
public:
    /** Builds a new object of one class. extra is the factory's extra argument;
        each class takes from it the kind its family is given and ignores it
        otherwise. */
    using Constructor = XBaseObject* (*) (const XObjectExtra& extra);

    XObjectFactory();

    /** The application's factory, used by XBaseObject::XcreateObject. */
    static XObjectFactory& XgetInstance();

    //==============================================================================
    /** Registers the constructor of every row that names className. Returns false,
        and logs, when no row names it. Registering a class again replaces it. */
    bool XregisterClass (const char* className, Constructor constructor);

    /** True when at least one row of className has a constructor. */
    bool XisRegistered (const char* className) const;

    /** The constructor registered for className, or null when there is none. */
    Constructor XgetConstructor (const char* className) const;

    /** Removes the constructor of every row that names className; its ids are
        then refused as not yet implemented. Returns false, and logs, when no
        row names it. Like registration, only before service threads run. */
    bool XunregisterClass (const char* className);

    //==============================================================================
    /** Creates the object of id: constructs it, sets object id and owner, runs
        XobjectInitialize, sets the GUI object id of the row and gives containers
        their extras. Returns null, and logs at ERROR, for a refused id. */
    XBaseObject* XcreateObject (KavrelObjectID id, XBaseObject* owner, XObjectExtra extra) const;

    /** The text logged for a refused id, without the id. */
    static const char* XrefusalMessage (XObjectRefusal reason);

private:
    std::vector<Constructor> constructors;   // parallel to XObjectIDTable::rows()
};
