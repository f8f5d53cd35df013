// Tile: construction, identity equality with the "empty equals type -1" rule, text form.
#include <gtest/gtest.h>

#include <memory>
#include <unordered_set>

#include "board/Tile.h"

using Stackrise::HasTile;
using Stackrise::SameTile;
using Stackrise::Tile;
using Stackrise::TilePtr;

TEST(Tile, ConstructorsAndCopy) {
    const Tile none;
    EXPECT_EQ(none.type, -1);
    EXPECT_EQ(none.position, Stackrise::IntVector2(0, 0));

    const auto tile = std::make_shared<Tile>(2, 5, 9);
    EXPECT_EQ(tile->type, 2);
    EXPECT_EQ(tile->position, Stackrise::IntVector2(5, 9));

    const TilePtr copy = Stackrise::CopyTile(*tile);
    // Comparing the shared pointers compares addresses, so this proves that a new object was made
    // even though its fields match.
    EXPECT_NE(copy, tile);
    EXPECT_EQ(copy->type, 2);
    EXPECT_EQ(copy->position, tile->position);
    EXPECT_FALSE(SameTile(copy, tile)) << "a copy is another object";
}

// The relation is not transitive: a tile of type -1 equals an empty reference, and so does a
// second such tile, yet the two differ from each other because both are real objects.
TEST(Tile, EqualityIsIdentityAndEmptyEqualsTypeMinusOne) {
    const auto red = std::make_shared<Tile>(1, 2, 3);
    const auto twin = std::make_shared<Tile>(1, 2, 3);
    const auto noType = std::make_shared<Tile>();
    const TilePtr empty;
    struct Case {
        TilePtr a;
        TilePtr b;
        bool equal;
        const char* what;
    } cases[] = {
        {red, red, true, "same object"},
        {red, twin, false, "distinct tiles with equal type and position"},
        {empty, noType, true, "empty against type -1"},
        {noType, empty, true, "type -1 against empty"},
        {empty, red, false, "empty against a real tile"},
        {red, empty, false, "real tile against empty"},
        {empty, empty, true, "two empty references"},
        {noType, std::make_shared<Tile>(), false, "two distinct type -1 tiles"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameTile(c.a, c.b), c.equal) << c.what;
        // The swapped call matters because the empty reference may stand on either side, and each
        // side needs its own handling.
        EXPECT_EQ(SameTile(c.b, c.a), c.equal) << c.what << " (swapped)";
        // Equals is a member function, so it needs an object on the left; rows with an empty `a`
        // are covered by SameTile alone.
        if (c.a) {
            EXPECT_EQ(c.a->Equals(c.b), c.equal) << c.what << " (Equals)";
        }
    }
    EXPECT_FALSE(HasTile(empty));
    EXPECT_FALSE(HasTile(noType));
    EXPECT_TRUE(HasTile(red));
}

// The standard hash and equality of a shared pointer use the address, so two tiles with the same
// type and position stay separate entries.
TEST(Tile, HashIsIdentity) {
    std::unordered_set<TilePtr> set{std::make_shared<Tile>(1, 0, 0), std::make_shared<Tile>(1, 0, 0)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(Tile, ToStringIsColourAndBar) {
    EXPECT_EQ(Tile().ToString(), "-1|");
    // The text holds the type alone; the position does not appear in it.
    EXPECT_EQ(Tile(3, 0, 0).ToString(), "3|");
}
