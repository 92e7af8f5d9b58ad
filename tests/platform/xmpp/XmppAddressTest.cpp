/*
 * Tests how a universe, world and player name become the account part of a chat address and are
 * read back. A scope such as andromeda.1 goes in front of the escaped name, and reading back works
 * only under the same scope.
 */
#include <gtest/gtest.h>

#include "platform/xmpp/XmppAddress.h"

namespace {

using kv::XmppAddress;

TEST(XmppAddressTest, AScopeIsTheUniverseAndWorld)
{
    EXPECT_EQ(XmppAddress::scope("andromeda", 1), std::optional<std::string>("andromeda.1"));
    EXPECT_EQ(XmppAddress::scope("deep_space-9", 12), std::optional<std::string>("deep_space-9.12"));
    // The dot is refused because it separates the universe from the world.
    for (const char* key : {"", "and.romeda", "a b", "andrómeda", "x@y"})
        EXPECT_FALSE(XmppAddress::scope(key, 1)) << key;
    EXPECT_FALSE(XmppAddress::scope("andromeda", 0));
}

TEST(XmppAddressTest, NamesAreEscapedIntoTheAccountAndReadBack)
{
    struct Case {
        const char* name;
        const char* node;
    };
    // Escapes are a backslash and two hex digits: 20 for a space, 40 for @, 2f for a slash. The
    // backslash itself becomes 5c, which keeps reading back unambiguous.
    for (const Case& c : {Case{"Ana", "andromeda.1.Ana"}, Case{"Old Ana", "andromeda.1.Old\\20Ana"},
                          Case{"a@b/c", "andromeda.1.a\\40b\\2fc"}, Case{"back\\slash", "andromeda.1.back\\5cslash"},
                          Case{"x-y_z", "andromeda.1.x-y_z"}}) {
        EXPECT_EQ(XmppAddress::accountNode("andromeda.1", c.name), std::optional<std::string>(c.node)) << c.name;
        EXPECT_EQ(XmppAddress::nameOfNode("andromeda.1", c.node), std::optional<std::string>(c.name)) << c.node;
    }
    EXPECT_FALSE(XmppAddress::accountNode("andromeda.1", ""));
    EXPECT_FALSE(XmppAddress::accountNode("", "Ana"));
}

TEST(XmppAddressTest, ANameOfAnotherWorldIsNotOurs)
{
    // Letter case is ignored in the scope, while the name comes back as written.
    EXPECT_EQ(XmppAddress::nameOfNode("andromeda.1", "ANDROMEDA.1.ana"), std::optional<std::string>("ana"));
    // World 11 begins with the same digit as world 1, so the dot after the scope must match too.
    EXPECT_FALSE(XmppAddress::nameOfNode("andromeda.1", "andromeda.11.ana"));
    EXPECT_FALSE(XmppAddress::nameOfNode("andromeda.1", "borealis.1.ana"));
    EXPECT_FALSE(XmppAddress::nameOfNode("andromeda.1", "andromeda.1."));
    // Something that only looks like an escape stays as it is.
    EXPECT_EQ(XmppAddress::unescapeNode("a\\41b\\2"), "a\\41b\\2");
}

}  // namespace
