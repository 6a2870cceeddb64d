#include "XEditorPanel.h"

// The hosted editor's requests to open and close child windows. Until the
// panel builds those windows it answers none of them: nothing is opened,
// closed or reported open.

void XEditorPanel::XeditContainerRequest (unsigned short, KavrelContainerComponentType, XBaseContainer*, int) {}
void XEditorPanel::XdestroyContainerEditorRequest (unsigned short, XBaseContainer*) {}
void XEditorPanel::XeditDSPParameterRequest (unsigned short, XDSPModuleComponent*) {}
void XEditorPanel::XeditAWDSPParameterRequest (unsigned short, XAWDSPModuleComponent*) {}
void XEditorPanel::XeditSimpleDSPDeviceParameterRequest (unsigned short, XBaseDevice*, juce::String&, XDSPModuleComponent*) {}
void XEditorPanel::XeditDSPMicPreParameterRequest (unsigned short, juce::String&, XDSPModuleComponent*, XDSPModuleComponent*, XDSPModuleComponent*) {}
void XEditorPanel::XeditSystemMIPsRequest (unsigned short, XDSPModuleComponent*, XDSPModuleComponent*) {}
void XEditorPanel::XdestroyDSPCTLParameterEditorRequest (unsigned short) {}
void XEditorPanel::XcheckDSPCTLParameterEditorOpenedRequest (unsigned short, bool&) {}
void XEditorPanel::XeditCTLParameterRequest (unsigned short, XCTLModuleComponent*) {}
void XEditorPanel::XeditDeviceControlContainerRequest (unsigned short, XBaseDevice*) {}
void XEditorPanel::XdestroyDeviceControlContainerRequest (unsigned short, XBaseDevice*) {}
void XEditorPanel::XeditComponentRemoveRequest (unsigned short) {}
void XEditorPanel::XeditorResized (int, int) {}
void XEditorPanel::XeditorDragAndDropMousePosition (int, int) {}
