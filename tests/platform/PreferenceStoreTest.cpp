/*
 * Checks kv::PreferenceStore against real files: values survive reopening, text and integers
 * convert into each other, and a write is visible to a second connection at once. It also covers
 * the two ways opening can go wrong: a file that is no database is moved aside and replaced, while
 * a path that cannot be opened gives no store. Each test gets its own temporary folder, and
 * brokenFiles() lists what was moved aside in it.
 */
#include "platform/PreferenceStore.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include <gtest/gtest.h>

#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
protected:
    std::string dir = kvtest::makeTempDir("prefs");
    // Built from dir, so it has to be declared after it.
    std::string path = dir + "/prefs.db";

    std::vector<fs::path> brokenFiles() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().filename().string().starts_with("prefs.db.broken-")) found.push_back(entry.path());
        }
        return found;
    }
};

TEST_F(PreferenceStoreTest, ValuesPersistAcrossReopen)
{
    {
        // The inner scope closes this store before the file is opened again, so the later reads
        // come from disk and not from the first object.
        auto store = kv::PreferenceStore::open(path);
        ASSERT_TRUE(store);
        store->setString("pNam", "first");
        // Overwrites the first value, and carries quotes and SQL that would break a statement
        // built by pasting the value into its text.
        store->setString("pNam", "O'Brien\"; DROP TABLE preferences; --");
        store->setString("loginTime", "2026-12-23 08:41:07");
        store->setInt("startPopup", 5);
        // This is -(2^53 + 1), which a double cannot hold, so passing it through floating point
        // would return a neighbouring number.
        store->setInt("big", -9007199254740993LL);
        store->setString("gone", "x");
        store->remove("gone");
    }
    auto store = kv::PreferenceStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getString("pNam"), "O'Brien\"; DROP TABLE preferences; --");
    EXPECT_EQ(store->getString("loginTime"), "2026-12-23 08:41:07");
    EXPECT_EQ(store->getInt("startPopup"), 5);
    EXPECT_EQ(store->getInt("big"), -9007199254740993LL);
    EXPECT_FALSE(store->has("gone"));
    EXPECT_TRUE(store->has("startPopup"));
}

TEST_F(PreferenceStoreTest, AbsentKeysReadEmptyAndZero)
{
    auto store = kv::PreferenceStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getString("myPlayerPos"), "");
    EXPECT_EQ(store->getInt("myPlayerPos"), 0);
    // An absent key reads like a stored empty text or zero; has() is what tells them apart.
    EXPECT_FALSE(store->has("myPlayerPos"));
    store->remove("myPlayerPos");  // removing what is not there is harmless
    EXPECT_FALSE(store->has("myPlayerPos"));
}

TEST_F(PreferenceStoreTest, EmptyTextIsStoredAndDistinctFromAbsent)
{
    auto store = kv::PreferenceStore::open(path);
    ASSERT_TRUE(store);
    store->setString("pNam", "");
    EXPECT_TRUE(store->has("pNam"));
    EXPECT_EQ(store->getString("pNam"), "");
}

TEST_F(PreferenceStoreTest, ReadsConvertBetweenTextAndInteger)
{
    struct Case {
        const char* stored;
        long long asInt;
    };
    // The whole text must be an integer to convert: "12abc" and "3.5" read as 0, not as 12 or 3,
    // and even a leading space makes " 7" read as 0.
    const Case cases[] = {{"17", 17}, {"-5", -5}, {"abc", 0}, {"12abc", 0}, {"", 0}, {" 7", 0}, {"3.5", 0}};
    auto store = kv::PreferenceStore::open(path);
    ASSERT_TRUE(store);
    for (const Case& c : cases) {
        store->setString("k", c.stored);
        EXPECT_EQ(store->getInt("k"), c.asInt) << "text \"" << c.stored << "\"";
        // A failed conversion is a matter of reading only; the stored text stays as it was.
        EXPECT_EQ(store->getString("k"), c.stored);
    }
    store->setInt("k", 42);
    EXPECT_EQ(store->getString("k"), "42");
    store->setInt("k", -3);
    EXPECT_EQ(store->getString("k"), "-3");
}

// Each write is committed on its own: another connection sees it while the writer stays open.
TEST_F(PreferenceStoreTest, WriteIsCommittedAtOnce)
{
    auto writer = kv::PreferenceStore::open(path);
    // Opened before the writes, so it must pick up later commits and not just the state at
    // opening.
    auto reader = kv::PreferenceStore::open(path);
    ASSERT_TRUE(writer && reader);
    writer->setInt("startPopup", 3);
    writer->setString("userName", "alice");
    EXPECT_EQ(reader->getInt("startPopup"), 3);
    EXPECT_EQ(reader->getString("userName"), "alice");
}

TEST_F(PreferenceStoreTest, GarbageFileIsMovedAsideAndReplaced)
{
    const std::string garbage = "this is not a database\x01\x02\x03 at all, just some bytes......";
    std::ofstream(path, std::ios::binary) << garbage;

    {
        auto store = kv::PreferenceStore::open(path);
        ASSERT_TRUE(store);
        // The replacement store is empty and usable straight away, without a second open.
        EXPECT_EQ(store->getString("pNam"), "");
        store->setString("pNam", "bob");
        EXPECT_EQ(store->getString("pNam"), "bob");
    }

    auto broken = brokenFiles();
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_TRUE(std::regex_match(broken[0].filename().string(), std::regex(R"(prefs\.db\.broken-\d{8}-\d{6})")))
        << broken[0];
    std::ifstream in(broken[0], std::ios::binary);
    // The old bytes must be kept unchanged under the new name, so their content can still be
    // recovered.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);

    // The new file is a good store: reopening keeps its values and moves nothing more aside.
    auto again = kv::PreferenceStore::open(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getString("pNam"), "bob");
    EXPECT_EQ(brokenFiles().size(), 1u);
}

// Only a file that is not a database is moved aside; a path that cannot be opened is left alone.
TEST_F(PreferenceStoreTest, UnopenablePathGivesNoStoreAndMovesNothing)
{
    // A folder at the database's path cannot be opened as a file; it must stay in place and must
    // not be renamed like a garbage file.
    fs::create_directory(path);
    EXPECT_FALSE(kv::PreferenceStore::open(path));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(brokenFiles().empty());

    // The parent folder is absent, and open() gives no store here either.
    EXPECT_FALSE(kv::PreferenceStore::open(dir + "/missing-folder/prefs.db"));
}

}  // namespace
