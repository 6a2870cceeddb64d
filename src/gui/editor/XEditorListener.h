#pragma once

#include <juce_core/juce_core.h>

class XBaseContainer;
class XBaseDevice;
class XDSPModuleComponent;
class XAWDSPModuleComponent;
class XCTLModuleComponent;

/** Which editor of a container a host opens: with the container's id, the key
    of the editor in the host. */
enum KavrelContainerComponentType : int
{
    XCONTAINER_EDITOR_OWN   = 0,    ///< the container's own editor
    XCONTAINER_EDITOR_CHILD = 1     ///< a container held by a device, keyed by the device's id
};

//==============================================================================
/**
    What an editor asks of the panels that host it: open and close child
    editors, and follow its size and the drags over it. The editor decides;
    the host keeps the open editors keyed by component id and kind.

    Every request goes to every listener, the last registered first; a
    listener may leave during its call. Message thread only.
*/
class XEditorListener
{
public:
    virtual ~XEditorListener() = default;

    virtual void XeditContainerRequest (unsigned short id, KavrelContainerComponentType kind, XBaseContainer* container, int flag) = 0;
    virtual void XdestroyContainerEditorRequest (unsigned short id, XBaseContainer* container) = 0;
    virtual void XeditDSPParameterRequest (unsigned short id, XDSPModuleComponent* module) = 0;
    virtual void XeditAWDSPParameterRequest (unsigned short id, XAWDSPModuleComponent* module) = 0;
    virtual void XeditSimpleDSPDeviceParameterRequest (unsigned short id, XBaseDevice* device, juce::String& name, XDSPModuleComponent* module) = 0;
    virtual void XeditDSPMicPreParameterRequest (unsigned short id, juce::String& name, XDSPModuleComponent* card,
                                                 XDSPModuleComponent* first, XDSPModuleComponent* second) = 0;
    virtual void XeditSystemMIPsRequest (unsigned short id, XDSPModuleComponent* first, XDSPModuleComponent* second) = 0;
    virtual void XdestroyDSPCTLParameterEditorRequest (unsigned short id) = 0;

    /** Sets opened when a parameter editor of module id is open. */
    virtual void XcheckDSPCTLParameterEditorOpenedRequest (unsigned short id, bool& opened) = 0;
    virtual void XeditCTLParameterRequest (unsigned short id, XCTLModuleComponent* module) = 0;
    virtual void XeditDeviceControlContainerRequest (unsigned short id, XBaseDevice* device) = 0;
    virtual void XdestroyDeviceControlContainerRequest (unsigned short id, XBaseDevice* device) = 0;

    /** Object id was deleted from the editor: close whatever belongs to it. */
    virtual void XeditComponentRemoveRequest (unsigned short id) = 0;

    /** The editor's size changed to the container's. */
    virtual void XeditorResized (int width, int height) = 0;

    /** A drag over the editor is at (x, y) in editor coordinates. */
    virtual void XeditorDragAndDropMousePosition (int x, int y) = 0;
};
