#include <definitions/modules/XParameterDefinition.h>

// The attribute tag of an Audio Weaver handle, in the form XML writers stream
// (blank, name, equals sign, double quote); readers use C_handleTag.
const juce::String XAWDSPParameterDefinition::C_handleNameTag (" HANDLE=\"");
