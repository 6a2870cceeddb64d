#include <app/shell/PelmorChinaApplication.h>

START_JUCE_APPLICATION (PelmorChinaApplication)
