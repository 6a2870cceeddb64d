#include "XDanteConnectionDetailDeviceGUIComponent.h"

#include <base/core/XListenerList.h>
#include <gui/twins/XGUIComponentListener.h>

XDanteConnectionDetailDeviceGUIComponent::XDanteConnectionDetailDeviceGUIComponent (XComponent* m)
    : XDanteDeviceGUIComponent (m)
{
}

XDanteConnectionDetailDeviceGUIComponent::~XDanteConnectionDetailDeviceGUIComponent() = default;

void XDanteConnectionDetailDeviceGUIComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    XDanteDeviceGUIComponent::changeListenerCallback (source);

    // A display may take the tile out of its list (or delete another
    // listener) while it repaints: the walk re-reads the count each step.
    XcallListenersLastFirst (listeners, [] (XGUIComponentListener& l) { l.XguiComponentParentContainerRepaintRequestHandler(); });
}
