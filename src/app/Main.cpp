#include "PelmorChinaApplication.h"

START_JUCE_APPLICATION (PelmorChinaApplication)
