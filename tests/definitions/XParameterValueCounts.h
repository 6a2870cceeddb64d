#pragma once

#include <definitions/modules/XParameterDefinition.h>

/** How many values a parameter of this duplicate policy has on a module of
    channels channels and aux aux positions (outputs or bands). */
inline int XvaluesForPolicy (XParameterDefinition::XDuplicatePolicy policy, int channels, int aux)
{
    switch (policy)
    {
        case XParameterDefinition::XDUP_MODULE:       return 1;
        case XParameterDefinition::XDUP_CHANNEL:      return channels;
        case XParameterDefinition::XDUP_AUX:
        case XParameterDefinition::XDUP_AUX_CHNL0:    return aux;
        case XParameterDefinition::XDUP_CHANNEL_AUX:  return channels * aux;
        case XParameterDefinition::XDUP_NONE:
        default:                                      return 0;
    }
}
