#include "XAWDSPModuleComponent.h"
#include "XDSPActionTriggerCompilableComponent.h"
#include "XDSPCompilableComponent.h"
#include "XDSPFeedbackModuleComponent.h"
#include "XDSPIOModuleComponent.h"
#include "XDSPPhysicalIOCardComponent.h"

#include <base/core/XObjectFactory.h>

void XCompilableComponent::XregisterClasses()
{
    auto& factory = XObjectFactory::XgetInstance();

    factory.XregisterClass ("XModulePreset", [] (const void*) -> XBaseObject* { return new XModulePreset(); });
    factory.XregisterClass ("XDSPCompilableComponent", [] (const void*) -> XBaseObject* { return new XDSPCompilableComponent(); });
    factory.XregisterClass ("XDSPFeedbackModuleComponent", [] (const void*) -> XBaseObject* { return new XDSPFeedbackModuleComponent(); });
    factory.XregisterClass ("XAWDSPModuleComponent", [] (const void*) -> XBaseObject* { return new XAWDSPModuleComponent(); });

    factory.XregisterClass ("XDSPAudioIOModuleComponent",           [] (const void*) -> XBaseObject* { return new XDSPAudioIOModuleComponent(); });
    factory.XregisterClass ("XDSPLogicIOModuleComponent",           [] (const void*) -> XBaseObject* { return new XDSPLogicIOModuleComponent(); });
    factory.XregisterClass ("XDSPControlIOModuleComponent",         [] (const void*) -> XBaseObject* { return new XDSPControlIOModuleComponent(); });
    factory.XregisterClass ("XDSPNetworkIOModuleComponent",         [] (const void*) -> XBaseObject* { return new XDSPNetworkIOModuleComponent(); });
    factory.XregisterClass ("XDSPActionTriggerCompilableComponent", [] (const void*) -> XBaseObject* { return new XDSPActionTriggerCompilableComponent(); });

    factory.XregisterClass ("XDSPAudioPhysicalIOCardComponent",          [] (const void*) -> XBaseObject* { return new XDSPAudioPhysicalIOCardComponent(); });
    factory.XregisterClass ("XDSPControlPhysicalIOCardComponent",        [] (const void*) -> XBaseObject* { return new XDSPControlPhysicalIOCardComponent(); });
    factory.XregisterClass ("XDSPLogicPhysicalIOCardComponent",          [] (const void*) -> XBaseObject* { return new XDSPLogicPhysicalIOCardComponent(); });
    factory.XregisterClass ("XDSPRelayPhysicalOutputCardComponent",      [] (const void*) -> XBaseObject* { return new XDSPRelayPhysicalOutputCardComponent(); });
    factory.XregisterClass ("XDSPSerialPhysicalIOCardComponent",         [] (const void*) -> XBaseObject* { return new XDSPSerialPhysicalIOCardComponent(); });
    factory.XregisterClass ("XDSPNetworkPhysicalIOCardComponent",        [] (const void*) -> XBaseObject* { return new XDSPNetworkPhysicalIOCardComponent(); });
    factory.XregisterClass ("XDSPNetworkLogicPhysicalIOCardComponent",   [] (const void*) -> XBaseObject* { return new XDSPNetworkLogicPhysicalIOCardComponent(); });
    factory.XregisterClass ("XDSPNetworkControlPhysicalIOCardComponent", [] (const void*) -> XBaseObject* { return new XDSPNetworkControlPhysicalIOCardComponent(); });
    factory.XregisterClass ("XDSPTriggerActionIOCardComponent",          [] (const void*) -> XBaseObject* { return new XDSPTriggerActionIOCardComponent(); });
}
