/*
 * Checks that a tree built with an XXMLFlatChildren store can hold attribute-only children as rows
 * instead of elements and still lose nothing. flatChildrenBuild hands the store to the builder;
 * where the whole tree matters, flatChildrenParse reads the same text with juce::XmlDocument as
 * the reference to compare with. Rows are looked up by their parent element through a static call,
 * so a Scope on the store has to be open at that moment. The tests cover which parents qualify,
 * how a row answers for its attributes, how long rows can be found, and the fallback to an
 * ordinary tree.
 */
#include <base/settings/XXMLFlatChildren.h>
#include <base/settings/XXMLTreeBuilder.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    // Returns null when juce::XmlDocument rejects the text, so a caller has to check the result
    // before using it.
    std::unique_ptr<juce::XmlElement> flatChildrenParse (const std::string& text)
    {
        juce::XmlDocument parser (juce::String::fromUTF8 (text.data(), (int) text.size()));
        return parser.getDocumentElement();
    }

    std::unique_ptr<juce::XmlElement> flatChildrenBuild (const std::string& text, XXMLFlatChildren& rows)
    {
        return XXMLTreeBuilder::Xbuild (text.data(), text.size(), &rows);
    }

    /** The rows kept of parent, or -1 when it has none (its children, if any,
        are elements of the tree). */
    int flatChildrenRowsOf (const XXMLFlatChildren& store, const juce::XmlElement& parent)
    {
        // XfindRows is given no store, so the scope must be open before the call. It closes on
        // return, after the count has been taken.
        const XXMLFlatChildren::Scope scope (store);
        XXMLFlatChildren::Rows rows;
        return XXMLFlatChildren::XfindRows (parent, rows) ? rows.size() : -1;
    }
}

TEST (XXMLFlatChildren, KeepsOnlyAParentOfAttributeOnlyChildrenAndGivesTheSameTreeBack)
{
    struct Case
    {
        const char* text;
        int rows;       ///< kept of the first <P>, or -1 when it is built as a tree
    };

    const std::vector<Case> cases {
        { "<R><P id=\"1\"><V a=\"1\" b='2'/><V a=\"3\"></V>\n  <V/></P></R>", 3 },
        { "<R><P><V a=\"x &amp; y&#65;\"/><!-- between --><?pi x?><V a=\"\"/></P></R>", 2 },
        { "<R><P><V a=\"1\"> <!-- inside --> </V></P></R>", 1 },
        { "<R><P></P><P><V a=\"1\"/></P></R>", -1 },                       // nothing to keep in the first
        { "<R><P><V a=\"1\">text</V></P></R>", -1 },
        { "<R><P><V a=\"1\"><W/></V></P></R>", -1 },
        { "<R><P><V a=\"1\"/><W b=\"2\"/><V a=\"3\"/></P></R>", -1 },
        { "<R><P>text<V a=\"1\"/></P></R>", -1 },
        { "<R><P><V a=\"1\"/><![CDATA[x]]></P></R>", -1 },
        { "<R><p><V a=\"1\"/></p></R>", -1 },                              // names are exact
        { "<R><P><v a=\"1\"/></P></R>", -1 },
        { "<R><Q><P><V a=\"1\"/><V a=\"2\"/></P></Q><P><V b=\"3\"/></P></R>", 1 },   // the second, R's own
    };

    for (const auto& c : cases)
    {
        XXMLFlatChildren rows ("P", "V");
        const auto built = flatChildrenBuild (c.text, rows);
        const auto parsed = flatChildrenParse (c.text);
        ASSERT_NE (built, nullptr) << c.text;
        ASSERT_NE (parsed, nullptr) << c.text;

        // Looks at direct children only, so in the last case the <P> inside <Q> is passed over and
        // R's own, with one row, is counted. The lookup ignores case, which is how the <p> case
        // gets past the assertion below.
        auto* first = built->getChildByName ("P");
        ASSERT_NE (first, nullptr) << c.text;
        EXPECT_EQ (flatChildrenRowsOf (rows, *first), c.rows) << c.text;

        // Kept children exist as rows alone: a parent with 3 rows has no child elements until they
        // are restored.
        if (c.rows > 0)
            EXPECT_EQ (first->getNumChildElements(), 0) << c.text;

        // Turns the rows back into child elements, which has to happen before the comparison, as a
        // parent with rows looks empty to juce. Passing false makes the order of attributes count
        // too.
        rows.XrestoreInto();
        EXPECT_TRUE (built->isEquivalentTo (parsed.get(), false))
            << c.text << "\nbuilt:  " << built->toString().toStdString() << "\nparsed: " << parsed->toString().toStdString();
        // Restoring also takes the rows out of the store; otherwise the same children would exist
        // twice, as rows and as elements.
        EXPECT_EQ (flatChildrenRowsOf (rows, *first), -1) << c.text;
    }
}

TEST (XXMLFlatChildren, ARowAnswersItsOwnAttributesAsTheElementWould)
{
    XXMLFlatChildren store ("P", "V");
    const auto built = flatChildrenBuild ("<P><V MT=\"9\" V=\"-600\" T=\"a&lt;b\"/><V V=\"7\" X=\"\"/><V/></P>", store);
    ASSERT_NE (built, nullptr);

    const XXMLFlatChildren::Scope scope (store);
    XXMLFlatChildren::Rows rows;
    ASSERT_TRUE (XXMLFlatChildren::XfindRows (*built, rows));
    ASSERT_EQ (rows.size(), 3);

    struct Expectation { int row; const char* name; const char* value; };   // null: absent

    // The pairs include near misses: "M" is only the start of "MT" and must not match it, "X"
    // belongs to row 1 and not to row 0, and the empty value of "X" in row 1 must differ from an
    // absent one. "T" shows that values are kept decoded, "a&lt;b" as "a<b".
    for (const auto& e : std::vector<Expectation> { { 0, "MT", "9" }, { 0, "V", "-600" }, { 0, "T", "a<b" },
                                                    { 0, "X", nullptr }, { 0, "M", nullptr }, { 1, "V", "7" },
                                                    { 1, "X", "" }, { 1, "MT", nullptr }, { 2, "V", nullptr } })
    {
        const auto* value = rows[e.row].XfindValue (e.name);

        if (e.value == nullptr)
            EXPECT_EQ (value, nullptr) << e.row << " " << e.name;
        else if (value == nullptr)
            ADD_FAILURE() << e.row << " " << e.name << " is missing";
        else
            EXPECT_EQ (*value, juce::String (e.value)) << e.row << " " << e.name;
    }

    EXPECT_EQ (rows[0].XgetNumAttributes(), 3);
    EXPECT_EQ (rows[2].XgetNumAttributes(), 0);
}

TEST (XXMLFlatChildren, RowsAreFoundOnlyInAScopeAndNeverOutliveTheirTree)
{
    XXMLFlatChildren outerRows ("P", "V"), innerRows ("P", "V");
    const auto outer = flatChildrenBuild ("<P><V a=\"1\"/></P>", outerRows);
    const auto inner = flatChildrenBuild ("<P><V a=\"2\"/><V a=\"3\"/></P>", innerRows);
    ASSERT_NE (outer, nullptr);
    ASSERT_NE (inner, nullptr);

    XXMLFlatChildren::Rows rows;
    // outerRows holds the row and the tree is alive, but no scope is open yet, so nothing may be
    // found.
    EXPECT_FALSE (XXMLFlatChildren::XfindRows (*outer, rows));

    {
        const XXMLFlatChildren::Scope outerScope (outerRows);
        const XXMLFlatChildren::Scope innerScope (innerRows);

        // An inner scope adds to the outer: a tree read before stays readable.
        ASSERT_TRUE (XXMLFlatChildren::XfindRows (*outer, rows));
        EXPECT_EQ (rows.size(), 1);
        ASSERT_TRUE (XXMLFlatChildren::XfindRows (*inner, rows));
        EXPECT_EQ (rows.size(), 2);
    }

    // Both the tree and innerRows still exist here; only the end of the scopes makes the rows
    // unreachable.
    EXPECT_FALSE (XXMLFlatChildren::XfindRows (*inner, rows));

    // A text the builder gives up on half-way leaves no rows naming its
    // freed elements, and one built again forgets the last tree's rows.
    XXMLFlatChildren store ("P", "V");
    // The returned tree is a temporary and dies with this statement, while store lives on with
    // what it recorded. The next build therefore starts from a used store.
    ASSERT_NE (flatChildrenBuild ("<R><P><V a=\"1\"/></P></R>", store), nullptr);
    EXPECT_EQ (flatChildrenBuild ("<R><P><V a=\"1\"/></P><bad", store), nullptr);
    // The failed text had a complete <P> with one child before the cut-off tag, so a row could
    // have been recorded by then. A mark of 0 shows that none stayed.
    EXPECT_EQ (store.XgetMark(), 0u);

    const XXMLFlatChildren::Scope scope (store);
    // This <P> has no children, so a row found for it could only come from an earlier tree.
    const auto next = flatChildrenBuild ("<R><P></P></R>", store);
    ASSERT_NE (next, nullptr);
    EXPECT_FALSE (XXMLFlatChildren::XfindRows (*next->getFirstChildElement(), rows));
}

TEST (XXMLFlatChildren, RowsOfTooManyNamesAreBuiltAsATree)
{
    std::string text = "<P>";

    // Each child brings a name of its own, n0="0" up to n69="69". No single row is large; it is
    // the number of different names under one parent that grows to 70.
    for (int i = 0; i < 70; ++i)
        text += "<V n" + std::to_string (i) + "=\"" + std::to_string (i) + "\"/>";

    text += "</P>";

    XXMLFlatChildren store ("P", "V");
    const auto built = flatChildrenBuild (text, store);
    ASSERT_NE (built, nullptr);
    EXPECT_EQ (flatChildrenRowsOf (store, *built), -1);
    // All 70 children must be elements, including those read before the names became too many.
    EXPECT_EQ (built->getNumChildElements(), 70);
    // The parsed tree is a temporary that lives until the end of the full expression, so the
    // pointer from get() stays valid during the comparison.
    EXPECT_TRUE (built->isEquivalentTo (flatChildrenParse (text).get(), false));
}
