#pragma once

#include <gui/text/XTextTables.h>

//==============================================================================
/** Sets the current language of the three text tables for the scope and puts
    English back afterwards. */
class XScopedLanguage
{
public:
    explicit XScopedLanguage (int language)     { XTextTables::XsetCurrentLanguage (language); }
    ~XScopedLanguage()                          { XTextTables::XsetCurrentLanguage (0); }

    XScopedLanguage (const XScopedLanguage&) = delete;
    XScopedLanguage& operator= (const XScopedLanguage&) = delete;
};
