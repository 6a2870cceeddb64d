/*
 * Fills the object factory with the DSP side of the model, pairing a class name with a function
 * that makes an object of that class. The functions ignore the XObjectExtra they are handed and
 * return a default-constructed object, so state that depends on a definition or an object ID comes
 * later, from XobjectInitialize and the XML readers. Nothing here keeps a pointer to what it
 * makes.
 */
#include "XAWDSPModuleComponent.h"
#include "XDSPActionTriggerCompilableComponent.h"
#include "XDSPCompilableComponent.h"
#include "XDSPFeedbackModuleComponent.h"
#include "XDSPIOModuleComponent.h"
#include "XDSPPhysicalIOCardComponent.h"

#include <base/core/XObjectFactory.h>

// Has to run before the factory is asked for one of these names. A new concrete module class needs
// its own entry here, as the compiler does not notice a missing one.
void XCompilableComponent::XregisterClasses()
{
    // Taken by reference, so the entries land in the shared instance and outlive this call.
    auto& factory = XObjectFactory::XgetInstance();

    // The string and the class after new are matched by hand; a mismatch still compiles and makes
    // the wrong object.
    factory.XregisterClass ("XModulePreset", [] (const XObjectExtra&) -> XBaseObject* { return new XModulePreset(); });
    factory.XregisterClass ("XDSPCompilableComponent", [] (const XObjectExtra&) -> XBaseObject* { return new XDSPCompilableComponent(); });
    factory.XregisterClass ("XDSPFeedbackModuleComponent", [] (const XObjectExtra&) -> XBaseObject* { return new XDSPFeedbackModuleComponent(); });
    factory.XregisterClass ("XAWDSPModuleComponent", [] (const XObjectExtra&) -> XBaseObject* { return new XAWDSPModuleComponent(); });

    factory.XregisterClass ("XDSPAudioIOModuleComponent",           [] (const XObjectExtra&) -> XBaseObject* { return new XDSPAudioIOModuleComponent(); });
    factory.XregisterClass ("XDSPLogicIOModuleComponent",           [] (const XObjectExtra&) -> XBaseObject* { return new XDSPLogicIOModuleComponent(); });
    factory.XregisterClass ("XDSPControlIOModuleComponent",         [] (const XObjectExtra&) -> XBaseObject* { return new XDSPControlIOModuleComponent(); });
    factory.XregisterClass ("XDSPNetworkIOModuleComponent",         [] (const XObjectExtra&) -> XBaseObject* { return new XDSPNetworkIOModuleComponent(); });
    factory.XregisterClass ("XDSPActionTriggerCompilableComponent", [] (const XObjectExtra&) -> XBaseObject* { return new XDSPActionTriggerCompilableComponent(); });

    // Only the concrete cards are entered. Their shared base takes its behaviour from a kind that
    // the concrete constructor passes in.
    factory.XregisterClass ("XDSPAudioPhysicalIOCardComponent",          [] (const XObjectExtra&) -> XBaseObject* { return new XDSPAudioPhysicalIOCardComponent(); });
    factory.XregisterClass ("XDSPControlPhysicalIOCardComponent",        [] (const XObjectExtra&) -> XBaseObject* { return new XDSPControlPhysicalIOCardComponent(); });
    factory.XregisterClass ("XDSPLogicPhysicalIOCardComponent",          [] (const XObjectExtra&) -> XBaseObject* { return new XDSPLogicPhysicalIOCardComponent(); });
    factory.XregisterClass ("XDSPRelayPhysicalOutputCardComponent",      [] (const XObjectExtra&) -> XBaseObject* { return new XDSPRelayPhysicalOutputCardComponent(); });
    factory.XregisterClass ("XDSPSerialPhysicalIOCardComponent",         [] (const XObjectExtra&) -> XBaseObject* { return new XDSPSerialPhysicalIOCardComponent(); });
    factory.XregisterClass ("XDSPNetworkPhysicalIOCardComponent",        [] (const XObjectExtra&) -> XBaseObject* { return new XDSPNetworkPhysicalIOCardComponent(); });
    factory.XregisterClass ("XDSPNetworkLogicPhysicalIOCardComponent",   [] (const XObjectExtra&) -> XBaseObject* { return new XDSPNetworkLogicPhysicalIOCardComponent(); });
    factory.XregisterClass ("XDSPNetworkControlPhysicalIOCardComponent", [] (const XObjectExtra&) -> XBaseObject* { return new XDSPNetworkControlPhysicalIOCardComponent(); });
    factory.XregisterClass ("XDSPTriggerActionIOCardComponent",          [] (const XObjectExtra&) -> XBaseObject* { return new XDSPTriggerActionIOCardComponent(); });
}
