#include "XLuaDeviceDriverDefinition.h"

juce::int64 XLuaDeviceDriverDefinitionLibrary::XgetSignatureHash (const juce::String& signatureText) noexcept
{
    juce::uint64 hash = 0;

    for (auto p = signatureText.getCharPointer(); ! p.isEmpty(); ++p)
        hash = hash * 101u + (juce::uint64) *p;

    return (juce::int64) hash;
}

void XLuaDeviceDriverDefinitionLibrary::xforgetSignatureOf (juce::uint32 id)
{
    juce::Array<juce::int64> stale;

    for (juce::HashMap<juce::int64, juce::uint32>::Iterator it (signatureIndex); it.next();)
        if (it.getValue() == id)
            stale.add (it.getKey());

    for (auto key : stale)
        signatureIndex.remove (key);
}

void XLuaDeviceDriverDefinitionLibrary::xmapSignature (const XLuaDeviceDriverDefinition& driver)
{
    const auto id = driver.XgetDefinitionID();

    if (id < XLuaDeviceDriverDefinition::C_firstCustomDriverID)
        return;

    xforgetSignatureOf (id);

    // An empty signature would make every device without one match this driver.
    if (driver.XgetSignature().isNotEmpty())
        signatureIndex.set (XgetSignatureHash (driver.XgetSignature()), id);
}

//==============================================================================
bool XLuaDeviceDriverDefinitionLibrary::xaddDefinition (XObjectDefinition* definition)
{
    // A driver added again is only the duplicate the base logs; registering its
    // names a second time would log a clash with itself.
    if (definition != nullptr && xholdsDefinition (definition))
        return XObjectDefinitionLibrary::xaddDefinition (definition);

    if (! XObjectDefinitionLibrary::xaddDefinition (definition))
        return false;

    XLuaDeviceDriverDefinition::C_nameChecker.XaddName (definition->XgetName());
    XLuaDeviceDriverDefinition::C_descriptionChecker.XaddName (definition->XgetDescription());

    if (auto* driver = dynamic_cast<XLuaDeviceDriverDefinition*> (definition))
        if (driver->XgetSignature().isNotEmpty())
            xmapSignature (*driver);

    return true;
}

void XLuaDeviceDriverDefinitionLibrary::xremoveDefinition (XObjectDefinition* definition)
{
    if (definition != nullptr && xholdsDefinition (definition))
    {
        if (definition->XgetDefinitionID() >= XLuaDeviceDriverDefinition::C_firstCustomDriverID)
            xforgetSignatureOf (definition->XgetDefinitionID());

        XLuaDeviceDriverDefinition::C_nameChecker.XreleaseName (definition->XgetName());
        XLuaDeviceDriverDefinition::C_descriptionChecker.XreleaseName (definition->XgetDescription());
    }

    XObjectDefinitionLibrary::xremoveDefinition (definition);
}

void XLuaDeviceDriverDefinitionLibrary::XcleanupLibraries()
{
    XObjectDefinitionLibrary::XcleanupLibraries();
    signatureIndex.clear();
    XLuaDeviceDriverDefinition::C_nameChecker.XclearNames();
    XLuaDeviceDriverDefinition::C_descriptionChecker.XclearNames();
}

bool XLuaDeviceDriverDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    return xloadDefinitionWith (std::make_unique<XLuaDeviceDriverDefinition>(), element,
                                "XLuaDeviceDriverDefinitionLibrary");
}

//==============================================================================
bool XLuaDeviceDriverDefinitionLibrary::XreloadDriver (XLuaDeviceDriverDefinition& held, juce::XmlElement* element)
{
    if (! XreloadDefinition (held, std::make_unique<XLuaDeviceDriverDefinition>(), element))
        return false;

    xmapSignature (held);
    return true;
}

void XLuaDeviceDriverDefinitionLibrary::xdefinitionReloaded (XObjectDefinition& held, const juce::String& oldName,
                                                             const juce::String& oldDescription)
{
    auto& names = XLuaDeviceDriverDefinition::C_nameChecker;
    auto& descriptions = XLuaDeviceDriverDefinition::C_descriptionChecker;

    if (held.XgetName() != oldName)
    {
        names.XreleaseName (oldName);

        if (! names.XisNameUsed (held.XgetName()))
            names.XaddName (held.XgetName());
    }

    if (held.XgetDescription() != oldDescription)
    {
        descriptions.XreleaseName (oldDescription);

        if (! descriptions.XisNameUsed (held.XgetDescription()))
            descriptions.XaddName (held.XgetDescription());
    }
}

juce::uint32 XLuaDeviceDriverDefinitionLibrary::XgetDriverIDForSignature (const juce::String& signatureText) const
{
    if (signatureText.isEmpty())
        return 0;

    const auto key = XgetSignatureHash (signatureText);
    return signatureIndex.contains (key) ? signatureIndex[key] : 0u;
}
