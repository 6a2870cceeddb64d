#pragma once

#include <atomic>

//==============================================================================
/**
    Marks a function-static service as alive: the mark holds the service's
    address from the service's construction until its destruction begins to
    tear its members down, and null before and after.

    Objects destroyed at exit (in any order against the services) ask through
    it instead of the service's XgetInstance, which after the service's end
    would hand out a dead object and before its start would construct one,
    threads and all, only to be left again.

    Make it the service's last member, so it is cleared first.
*/
template <typename Service>
class XLiveInstance
{
public:
    explicit XLiveInstance (Service* self) noexcept     { live.store (self); }
    ~XLiveInstance()                                    { live.store (nullptr); }

    /** The service, or null when it does not exist (yet or any more). */
    static Service* Xget() noexcept                     { return live.load(); }

private:
    static inline std::atomic<Service*> live { nullptr };

    XLiveInstance (const XLiveInstance&) = delete;
    XLiveInstance& operator= (const XLiveInstance&) = delete;
};
