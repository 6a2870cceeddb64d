#pragma once

#include <functional>
#include <memory>

//==============================================================================
/**
    The one process-wide maker of a Product whose implementation lives in a
    higher layer: the application installs a function that builds one, and
    lower code asks for a new Product without knowing its class. Until a
    maker is installed (and after an empty one is), Xmake gives null.

    Installed at start-up and by tests before the products are asked for;
    not guarded against an install that races a make.
*/
template <typename Product>
struct XInstalledMaker
{
    using Maker = std::function<std::unique_ptr<Product>()>;

    /** Installs maker; an empty one removes it. */
    static void Xinstall (Maker maker)      { slot() = std::move (maker); }

    /** A new product from the installed maker, or null without one. */
    static std::unique_ptr<Product> Xmake()
    {
        const auto& maker = slot();
        return maker ? maker() : nullptr;
    }

    XInstalledMaker() = delete;

private:
    static Maker& slot()
    {
        static Maker maker;
        return maker;
    }
};
