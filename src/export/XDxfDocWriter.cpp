#include "XDxfDocWriter.h"

XDxfDocWriter XDxfDocWriter::C_SingletonDXF;
bool XDxfDocWriter::C_classDXFInitialized = false;
