#include "XDanteBase.h"

#include <base/core/XSingletonHolder.h>

const char* const XDanteBase::C_environmentErrorText
    = "Error setting up Dante Environment! Do you want to exit application?";

namespace
{
    XSingletonHolder<XDanteBase> dante;
}

XDanteBase* XDanteBase::XgetInstance()                    { return dante.XgetInstance(); }
XDanteBase* XDanteBase::XgetExistingInstance() noexcept   { return dante.XgetExistingInstance(); }
void XDanteBase::XdeleteInstance()                         { dante.XdeleteInstance(); }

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
