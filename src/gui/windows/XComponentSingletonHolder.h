#pragma once

#include <juce_events/juce_events.h>

#include <memory>
#include <utility>

//==============================================================================
/**
    Holds the one instance of a window, dialog or panel: made on first use,
    deleted by XdeleteInstance or, at the latest, when the framework shuts
    down (juce::DeletedAtShutdown::deleteAll, run by the application's end and
    by the last ScopedJuceInitialiser_GUI), while the message manager, the
    desktop and the fonts still exist. A component deleted by the static
    destructors instead would rebuild look-and-feel state the framework has
    already released.

    A class with a private constructor names XComponentSingletonHolder<itself>
    a friend. Made and deleted on the message thread, like the components it
    holds; other threads may ask for the existing instance.
*/
template <typename Type>
class XComponentSingletonHolder
{
public:
    XComponentSingletonHolder() = default;

    ~XComponentSingletonHolder()
    {
        // The framework never shut down (a program without the GUI's
        // initialiser): the instance goes with this holder. The framework's
        // list of objects may already be gone, so the reaper stays where it
        // is, disarmed.
        const juce::SpinLock::ScopedLockType sl (guard);

        if (reaper != nullptr)
            reaper->holder = nullptr;
    }

    /** The instance, made when missing. */
    Type* XgetInstance()
    {
        const juce::SpinLock::ScopedLockType sl (guard);

        if (instance == nullptr)
        {
            instance.reset (new Type());

            // Made after the instance, so that the framework deletes it before
            // anything the instance's construction made for itself.
            reaper = new Reaper (*this);
        }

        return instance.get();
    }

    /** The instance or null; never makes it. */
    Type* XgetExistingInstance() const noexcept
    {
        const juce::SpinLock::ScopedLockType sl (guard);
        return instance.get();
    }

    /** Deletes the instance now (its destructor may ask this holder, and is
        told there is none). */
    void XdeleteInstance()
    {
        std::unique_ptr<Type> removed;
        Reaper* disarmed = nullptr;

        {
            const juce::SpinLock::ScopedLockType sl (guard);
            removed = std::move (instance);
            disarmed = std::exchange (reaper, nullptr);

            if (disarmed != nullptr)
                disarmed->holder = nullptr;
        }

        delete disarmed;
    }

private:
    struct Reaper : private juce::DeletedAtShutdown
    {
        explicit Reaper (XComponentSingletonHolder& owner) : holder (&owner) {}

        ~Reaper() override
        {
            std::unique_ptr<Type> removed;

            if (holder != nullptr)
            {
                const juce::SpinLock::ScopedLockType sl (holder->guard);
                holder->reaper = nullptr;
                removed = std::move (holder->instance);
            }
        }

        XComponentSingletonHolder* holder;
    };

    mutable juce::SpinLock guard;
    std::unique_ptr<Type> instance;
    Reaper* reaper = nullptr;   // the framework's list owns it

    JUCE_DECLARE_NON_COPYABLE (XComponentSingletonHolder)
};
