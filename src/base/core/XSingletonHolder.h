#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <utility>

//==============================================================================
/**
    Holds the one instance of a class behind its XgetInstance. Service threads
    and the message thread may both ask.

    An owner (the application's environment) installs the instance it builds
    with XinstallInstance and removes it with XdeleteInstance when it shuts
    down. From that removal on, XgetInstance answers null until an owner
    installs again: nothing is made behind the shut-down's back. Where no owner
    ever installed one (tools, tests), the instance is made on first use and
    deleted by XdeleteInstance, and a later ask makes a new one.

    The instance is constructed and deleted outside the guard, so its
    constructor and destructor may ask the holder (and the destructor is told
    there is no instance any more). A class with a private constructor names
    XSingletonHolder<itself> a friend. A held class must not be a
    juce::DeletedAtShutdown: the holder would delete it a second time.
*/
template <typename Type>
class XSingletonHolder
{
public:
    /** The instance: the owner's, null once an owner removed it, otherwise
        made when missing. */
    Type* XgetInstance()
    {
        const juce::SpinLock::ScopedLockType sl (guard);

        if (instance == nullptr && ! removedByOwner)
            instance.reset (new Type());

        return instance.get();
    }

    /** The instance or null; never makes it. */
    Type* XgetExistingInstance() const noexcept
    {
        const juce::SpinLock::ScopedLockType sl (guard);
        return instance.get();
    }

    /** Builds the owner's instance from the arguments and installs it; a
        lazily made one left from before is deleted first. Message thread. */
    template <typename... Args>
    Type* XinstallInstance (Args&&... args)
    {
        XdeleteInstance();

        std::unique_ptr<Type> built (new Type (std::forward<Args> (args)...));
        auto* result = built.get();

        const juce::SpinLock::ScopedLockType sl (guard);
        instance = std::move (built);
        installed = true;
        removedByOwner = false;
        return result;
    }

    /** Deletes the instance; for an installed one, this is its owner's
        removal, after which XgetInstance answers null. */
    void XdeleteInstance()
    {
        std::unique_ptr<Type> removed;

        {
            const juce::SpinLock::ScopedLockType sl (guard);
            removed = std::move (instance);

            if (installed)
                removedByOwner = true;

            installed = false;
        }
    }

    /** A holder for Type made at its first use, as a function-static instance
        would be, so that a lazily made instance goes at exit where such a
        static went. */
    static XSingletonHolder& XfirstUseHolder()
    {
        static XSingletonHolder holder;
        return holder;
    }

private:
    mutable juce::SpinLock guard;
    std::unique_ptr<Type> instance;
    bool installed = false;
    bool removedByOwner = false;
};

//==============================================================================
/**
    The accessors of a class whose one instance an XSingletonHolder holds, for
    the class to inherit (class X : public XHeldSingleton<X>), so that each
    such class does not spell out the same three forwarders. X names
    XSingletonHolder<X> a friend when its constructor is private.
*/
template <typename Type>
class XHeldSingleton
{
public:
    /** The environment's instance; without one, the process's, made on first
        use. Null once the environment removed it. */
    static Type* XgetInstance()        { return XSingletonHolder<Type>::XfirstUseHolder().XgetInstance(); }

    /** Builds the environment's instance and installs it behind XgetInstance.
        Message thread. */
    static Type* XinstallInstance()    { return XSingletonHolder<Type>::XfirstUseHolder().XinstallInstance(); }

    /** Deletes the instance (the environment's at its shut-down). */
    static void XdeleteInstance()      { XSingletonHolder<Type>::XfirstUseHolder().XdeleteInstance(); }

protected:
    XHeldSingleton() = default;
    ~XHeldSingleton() = default;
};
