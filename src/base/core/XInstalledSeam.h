#pragma once

#include <atomic>

//==============================================================================
/**
    The one process-wide slot behind a seam: the object a higher layer (the
    application, or a test's fake) installs so that lower code can reach it
    through the seam's interface. Empty until something is installed.

    The slot does not own the object: whoever installs it keeps it alive until
    it installs null. The pointer itself is atomic, so any thread may install
    or read it; the object keeps its own thread rules.

    @code
    XInstalledSeam<XDeviceSeam>::Xinstall (&appSeam);

    if (auto* seam = XInstalledSeam<XDeviceSeam>::Xget())
        seam->...;
    @endcode
*/
template <typename Seam>
struct XInstalledSeam
{
    /** Installs seam (not owned); null empties the slot. */
    static void Xinstall (Seam* seam) noexcept      { slot().store (seam); }

    /** The installed object, or null. */
    static Seam* Xget() noexcept                     { return slot().load(); }

    XInstalledSeam() = delete;

private:
    static std::atomic<Seam*>& slot() noexcept
    {
        static std::atomic<Seam*> installed { nullptr };
        return installed;
    }
};
