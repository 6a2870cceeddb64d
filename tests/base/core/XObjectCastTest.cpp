#include <base/core/XObjectCast.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    struct XCastRoot        { virtual ~XCastRoot() = default; int root = 0; };
    struct XCastListener    { virtual ~XCastListener() = default; int heard = 0; };
    struct XCastPlaced      : XCastRoot { int placed = 0; };
    struct XCastNamed       : XCastPlaced, XCastListener { int named = 0; };
    struct XCastExtra       { virtual ~XCastExtra() = default; int extra = 0; };
    struct XCastModule      : XCastExtra, XCastNamed { int module = 0; };     // its root stands after another base
    struct XCastOther       : XCastRoot, XCastListener { int other = 0; };

    // Two roots in one object: which one is pointed at decides the answer.
    struct XCastLeft        : XCastRoot { int left = 0; };
    struct XCastRight       : XCastRoot, XCastListener { int right = 0; };
    struct XCastTwice       : XCastLeft, XCastRight { int twice = 0; };
}

TEST (XObjectCast, AnswersAsTheLanguagesCastForEveryClassAndPart)
{
    std::vector<std::unique_ptr<XCastRoot>> objects;

    for (int round = 0; round < 3; ++round)
    {
        objects.push_back (std::make_unique<XCastRoot>());
        objects.push_back (std::make_unique<XCastPlaced>());
        objects.push_back (std::make_unique<XCastNamed>());
        objects.push_back (std::make_unique<XCastModule>());
        objects.push_back (std::make_unique<XCastOther>());
    }

    auto twice = std::make_unique<XCastTwice>();
    std::vector<XCastRoot*> roots;

    for (auto& object : objects)
        roots.push_back (object.get());

    roots.push_back (static_cast<XCastLeft*> (twice.get()));
    roots.push_back (static_cast<XCastRight*> (twice.get()));

    // Asked twice, in turn: the second answers come from what was kept.
    for (int pass = 0; pass < 2; ++pass)
        for (auto* root : roots)
        {
            EXPECT_EQ (XobjectCast<XCastPlaced> (root), dynamic_cast<XCastPlaced*> (root));
            EXPECT_EQ (XobjectCast<XCastNamed> (root), dynamic_cast<XCastNamed*> (root));
            EXPECT_EQ (XobjectCast<XCastModule> (root), dynamic_cast<XCastModule*> (root));
            EXPECT_EQ (XobjectCast<XCastListener> (root), dynamic_cast<XCastListener*> (root));
            EXPECT_EQ (XobjectCast<XCastLeft> (root), dynamic_cast<XCastLeft*> (root));
            EXPECT_EQ (XobjectCast<XCastRight> (root), dynamic_cast<XCastRight*> (root));
        }

    // The right-hand root of the doubled object casts up to it; the left one too.
    EXPECT_EQ (XobjectCast<XCastTwice> (roots.back()), twice.get());
    EXPECT_EQ (XobjectCast<XCastTwice> (roots[roots.size() - 2]), twice.get());
    EXPECT_EQ (XobjectCast<XCastPlaced> (static_cast<XCastRoot*> (nullptr)), nullptr);
}

TEST (XObjectCast, AnObjectOfAnotherClassWhereOneWasIsCastAfresh)
{
    // The same address, first of a class that is the target and then of one
    // that is not: the class, not the address, keys what is kept.
    alignas (XCastModule) unsigned char space[sizeof (XCastModule) + sizeof (XCastOther)];

    auto* module = new (space) XCastModule();
    XCastRoot* asRoot = module;
    EXPECT_EQ (XobjectCast<XCastNamed> (asRoot), static_cast<XCastNamed*> (module));
    module->~XCastModule();

    auto* other = new (space) XCastOther();
    asRoot = other;
    EXPECT_EQ (XobjectCast<XCastNamed> (asRoot), nullptr);
    EXPECT_EQ (XobjectCast<XCastListener> (asRoot), static_cast<XCastListener*> (other));
    other->~XCastOther();
}
