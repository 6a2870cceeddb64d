// The builder of ordinary XML trees stands in for the framework's parser:
// any text the checks accept and the builder takes on must give exactly the
// tree the framework's parser gives; everything else is the framework's. Built
// with children kept as rows, the tree given its rows back is the same tree.

#include "XFuzzTarget.h"

#include <base/settings/XXMLFlatChildren.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLTreeBuilder.h>

KAVREL_FUZZ_TARGET (XmlTreeBuilder)
{
    XFuzzScope scope;
    const auto* text = reinterpret_cast<const char*> (data);

    if (XXMLReader::XcheckData (data, size).isNotEmpty())
        return 0;

    const auto built = XXMLTreeBuilder::Xbuild (text, size);

    if (built == nullptr)
        return 0;

    juce::XmlDocument parser (juce::String::fromUTF8 (text, (int) size));
    const auto parsed = parser.getDocumentElement();

    XfuzzCheck (parsed != nullptr, "the builder took on a text the framework refuses");
    XfuzzCheck (built->isEquivalentTo (parsed.get(), false), "the builder's tree differs from the framework's");

    XXMLFlatChildren rows ("p", "v");
    const auto flat = XXMLTreeBuilder::Xbuild (text, size, &rows);
    XfuzzCheck (flat != nullptr, "the builder refused with rows a text it took on without");
    rows.XrestoreInto();
    XfuzzCheck (flat->isEquivalentTo (parsed.get(), false), "the tree built with rows differs once they are back");
    return 0;
}
