/*
 * Runs a table of ids through RowName::of and expects each name to come back free of slashes,
 * dots, spaces and brackets, so an id can't add a level to a node path.
 */
#include <gtest/gtest.h>

#include "shell/RowName.h"

namespace {

TEST(RowNameTest, AServerIdStaysOnePathSegment)
{
    struct Case {
        const char* id;
        const char* name;
    };
    // In "7/../x y" the four characters between 7 and x turn into four hyphens and the space into
    // a fifth. An empty id drops the underscore too, and the 40-digit id is cut to its first 32
    // characters.
    for (const auto& [id, name] :
         {Case{"123", "Batch_123"}, Case{"a1-B2", "Batch_a1-B2"}, Case{"", "Batch"}, Case{"7/../x y", "Batch_7----x-y"},
          Case{"[2]", "Batch_-2-"},
          Case{"0123456789012345678901234567890123456789", "Batch_01234567890123456789012345678901"}})
        EXPECT_EQ(RowName::of("Batch", id), name) << id;
}

}  // namespace
