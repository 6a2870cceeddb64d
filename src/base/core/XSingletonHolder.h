#pragma once

#include <juce_core/juce_core.h>

#include <memory>

//==============================================================================
/**
    Holds the one instance of a class: made on first use, deleted by the
    shut-down. Service threads and the message thread may both ask.

    The instance is deleted outside the guard, so its destructor may ask the
    holder (and is told there is no instance any more). A class with a private
    constructor names XSingletonHolder<itself> a friend. A held class must not
    be a juce::DeletedAtShutdown: the holder would delete it a second time.
*/
template <typename Type>
class XSingletonHolder
{
public:
    /** The instance, made when missing. */
    Type* XgetInstance()
    {
        const juce::SpinLock::ScopedLockType sl (guard);

        if (instance == nullptr)
            instance.reset (new Type());

        return instance.get();
    }

    /** The instance or null; never makes it. */
    Type* XgetExistingInstance() const noexcept
    {
        const juce::SpinLock::ScopedLockType sl (guard);
        return instance.get();
    }

    void XdeleteInstance()
    {
        std::unique_ptr<Type> removed;

        {
            const juce::SpinLock::ScopedLockType sl (guard);
            removed = std::move (instance);
        }
    }

private:
    mutable juce::SpinLock guard;
    std::unique_ptr<Type> instance;
};
