#include "XUtilityUTF8.h"
#include "XUtility.h"

// XatoiUTF8 and XparseDoubleUTF8 live in XUtility.cpp beside the text
// readers they share their parsing with.

void XUtilityUTF8::XconvertUTF8ToVarDataValue (juce::var& value, KavrelValueDataType type, juce::CharPointer_UTF8 text)
{
    switch (type)
    {
        case XVALUE_TYPE_INT:     value = XatoiUTF8 (text); break;
        case XVALUE_TYPE_BOOL:    value = (text.compare (XUtility::C_string1.getCharPointer()) == 0); break;
        case XVALUE_TYPE_DOUBLE:  value = XparseDoubleUTF8 (text); break;
        case XVALUE_TYPE_TEXT:
        case XVALUE_TYPE_BINARY:
        default:                  XUtility::XconvertStringToVarDataValue (value, type, juce::String (text)); break;
    }
}
