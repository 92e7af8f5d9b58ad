/*
 * Checks the table of universes and worlds the server offers, read from JSON text, from a file or
 * from built-in defaults. Parsing either returns a whole table or nothing plus a reason in the
 * error string. Lookups ignore case, which is why keys have to differ by more than case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/core/UniverseTable.h"
#include "support/TestPaths.h"

namespace {

TEST(UniverseTable, ReadsTheClientConfigurationShapeAndIgnoresOtherMembers)
{
    std::string error;
    auto table = kvs::UniverseTable::fromJson(
        R"({"universes":[{"key":"Andromeda","name":"Andromeda Prime","endpoint":"http://x/","worlds":[2,1]},
                          {"key":"lyra","worlds":[1]}]})",
        error);
    ASSERT_TRUE(table) << error;
    ASSERT_EQ(table->all().size(), 2u);
    EXPECT_EQ(table->all()[0].name, "Andromeda Prime");
    // Worlds keep the order of the text and are not sorted.
    EXPECT_EQ(table->all()[0].worlds, (std::vector<int>{2, 1}));
    EXPECT_EQ(table->all()[1].name, "lyra") << "the name defaults to the key";
    // Comparing addresses shows that find returns the table's own entry, so the pointer is good
    // only as long as the table is.
    EXPECT_EQ(table->find("ANDROMEDA"), &table->all()[0]);
    EXPECT_EQ(table->find("Lyra"), &table->all()[1]);
    EXPECT_EQ(table->find("andromed"), nullptr);
}

TEST(UniverseTable, RefusesTablesTheEndpointsCannotServe)
{
    // Each case pairs an input with a fragment its error must contain. The list may stand bare, as
    // here, or under "universes" as above; a lone universe object is neither. "A" and "a" count as
    // the same key because find could not tell them apart.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "not valid JSON"},
        {R"({"key":"A","worlds":[1]})", "array"},
        {"[]", "no universe"},
        {R"([{"name":"A","worlds":[1]}])", "key"},
        {R"([{"key":"A","worlds":[]}])", "no world"},
        {R"([{"key":"A"}])", "worlds"},
        {R"([{"key":"A","worlds":[1,"2"]}])", "positive whole numbers"},
        {R"([{"key":"A","worlds":[0]}])", "positive whole numbers"},
        {R"([{"key":"A","worlds":[1.5]}])", "positive whole numbers"},
        {R"([{"key":"A","worlds":[1,1]}])", "twice"},
        {R"([{"key":"A","worlds":[1]},{"key":"a","worlds":[1]}])", "twice"},
        {R"([{"key":"a/b","worlds":[1]}])", "letters, digits"},
        {R"([{"key":"","worlds":[1]}])", "letters, digits"},
        {R"([{"key":"A","name":3,"worlds":[1]}])", "name"},
    };
    for (const auto& [text, reason] : cases) {
        std::string error;
        EXPECT_FALSE(kvs::UniverseTable::fromJson(text, error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << " gave: " << error;
    }
}

TEST(UniverseTable, DefaultEndpointKeysAreUniqueInLowerCase)
{
    auto table = kvs::UniverseTable::defaults();
    ASSERT_EQ(table.all().size(), 7u);
    for (const auto& universe : table.all()) {
        // If two keys matched in lower case, find would return one entry for both, and the address
        // check would fail for the other.
        EXPECT_EQ(table.find(kvs::UniverseTable::lowerCase(universe.key)), &universe) << universe.key;
    }
}

TEST(UniverseTable, LoadNamesTheFileInItsError)
{
    std::string error;
    std::string missing = kvtest::makeTempDir("kvs-table") + "/absent.json";
    EXPECT_FALSE(kvs::UniverseTable::load(missing, error));
    EXPECT_NE(error.find(missing), std::string::npos);
}

}  // namespace
