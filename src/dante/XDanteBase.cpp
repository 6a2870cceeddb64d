#include "XDanteBase.h"

#include <memory>

const char* const XDanteBase::C_environmentErrorText
    = "Error setting up Dante Environment! Do you want to exit application?";

namespace
{
    std::unique_ptr<XDanteBase> singleton;
}

XDanteBase* XDanteBase::XgetInstance()
{
    if (singleton == nullptr)
        singleton = std::make_unique<XDanteBase>();

    return singleton.get();
}

XDanteBase* XDanteBase::XgetExistingInstance() noexcept
{
    return singleton.get();
}

void XDanteBase::XdeleteInstance()
{
    singleton.reset();
}

void XDanteBase::XaddSystemErrorListener (XDanteSystemErrorListener* listener)
{
    systemErrorListeners.XaddListener (listener);
}

void XDanteBase::XremoveSystemErrorListener (XDanteSystemErrorListener* listener)
{
    systemErrorListeners.XremoveListener (listener);
}

void XDanteBase::XnotifySystemError (KavrelDanteErrorType type, const juce::String& text)
{
    auto listeners = systemErrorListeners.XgetListeners();

    for (int i = listeners.size(); --i >= 0;)
        if (systemErrorListeners.XcontainsListener (listeners.getUnchecked (i)))
            listeners.getUnchecked (i)->XdanteSystemErrorHandler (type, text);
}

bool XDanteBase::XcreateApi()
{
    return false;
}
