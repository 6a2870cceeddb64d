/*
 * Checks that what is installed for one type stays invisible to another, for plain pointers
 * (seams) and for functions that make objects (makers). The slots are reached through static calls
 * and outlast a test, so each test first expects them empty and empties what it filled before it
 * returns.
 */
#include <base/core/XInstalledMaker.h>
#include <base/core/XInstalledSeam.h>

#include <gtest/gtest.h>

namespace
{
    struct XSeamA { virtual ~XSeamA() = default; int tag = 1; };
    struct XSeamB { virtual ~XSeamB() = default; int tag = 2; };
}

TEST (XInstalledSeam, EachSeamTypeHasASlotOfItsOwnThatNullEmpties)
{
    XSeamA a;
    XSeamB b;

    EXPECT_EQ (XInstalledSeam<XSeamA>::Xget(), nullptr);
    EXPECT_EQ (XInstalledSeam<XSeamB>::Xget(), nullptr);

    XInstalledSeam<XSeamA>::Xinstall (&a);
    EXPECT_EQ (XInstalledSeam<XSeamA>::Xget(), &a);
    EXPECT_EQ (XInstalledSeam<XSeamB>::Xget(), nullptr);

    XInstalledSeam<XSeamB>::Xinstall (&b);
    EXPECT_EQ (XInstalledSeam<XSeamA>::Xget(), &a);
    EXPECT_EQ (XInstalledSeam<XSeamB>::Xget(), &b);

    // The slots hold the addresses of locals, so both are emptied before those locals go out of
    // scope.
    XInstalledSeam<XSeamA>::Xinstall (nullptr);
    EXPECT_EQ (XInstalledSeam<XSeamA>::Xget(), nullptr);
    EXPECT_EQ (XInstalledSeam<XSeamB>::Xget(), &b);

    XInstalledSeam<XSeamB>::Xinstall (nullptr);
    EXPECT_EQ (XInstalledSeam<XSeamB>::Xget(), nullptr);
}

TEST (XInstalledMaker, MakesFromTheInstalledMakerOfItsOwnTypeAndNullWithout)
{
    EXPECT_EQ (XInstalledMaker<XSeamA>::Xmake(), nullptr);
    EXPECT_EQ (XInstalledMaker<XSeamB>::Xmake(), nullptr);

    XInstalledMaker<XSeamA>::Xinstall ([] { auto made = std::make_unique<XSeamA>(); made->tag = 10; return made; });

    const auto first = XInstalledMaker<XSeamA>::Xmake();
    const auto second = XInstalledMaker<XSeamA>::Xmake();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    // Two live results at different addresses show that the maker runs once per call.
    EXPECT_NE (first.get(), second.get());
    EXPECT_EQ (first->tag, 10);
    EXPECT_EQ (XInstalledMaker<XSeamB>::Xmake(), nullptr);

    XInstalledMaker<XSeamA>::Xinstall ({});
    EXPECT_EQ (XInstalledMaker<XSeamA>::Xmake(), nullptr);
}
