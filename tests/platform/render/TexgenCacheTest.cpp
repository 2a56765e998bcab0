// The disk cache of generated textures: a painted texture is written once and read back
// byte for byte; a damaged file is painted again with one warning and replaced.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/Log.h"
#include "platform/render/texgen/GeneratedTextures.h"
#include "platform/render/texgen/TextureCache.h"

namespace dj {
namespace {

namespace fs = std::filesystem;
using texgen::TextureCache;

// Runs the texture generator against a real cache folder and checks what is painted, what is read
// back and what is logged. GeneratedTextures::Make looks in the cache first and paints and writes
// on a miss; the statistics show which way a call went. The folder, size cap and statistics are
// process-wide, so the fixture sets them before a test and afterwards resets the cap, switches the
// cache off and deletes the folder. Damage and write failures must cost a warning, never the
// texture.
class TexgenCache : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep runs at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("dj-texcache-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so leftovers are cleared to make the first Make a miss.
    fs::remove_all(dir_);
    TextureCache::SetDirectory(dir_.string());
    GeneratedTextures::SetSizeCap(32);
    GeneratedTextures::ResetStats();
  }
  void TearDown() override {
    GeneratedTextures::SetSizeCap(0);
    TextureCache::SetDirectory("");
    fs::remove_all(dir_);
  }
  std::string FileOf(const char* name) {
    const auto* info = GeneratedTextures::Find(name);
    // Built from the same four parts that form the cache key. The size is the capped one, so this
    // must be called while the fixture's cap is in force.
    return TextureCache::FileFor(name, GeneratedTextures::SizeFor(name), GeneratedTextures::kDefaultSeed, info->version);
  }
  fs::path dir_;
};

TEST_F(TexgenCache, PaintsOnceThenReadsTheSameBytes) {
  auto first = GeneratedTextures::Make("Dirt");
  auto firstNormal = GeneratedTextures::Make("Dirt_Normal");  // from the same painting
  // The count is of textures, not paintings: the colour and normal maps come from one painting and
  // count as 2.
  EXPECT_EQ(GeneratedTextures::stats().painted, 2);
  EXPECT_TRUE(fs::exists(FileOf("Dirt")));
  EXPECT_TRUE(fs::exists(FileOf("Dirt_Normal")));

  auto again = GeneratedTextures::Make("Dirt");
  auto normal = GeneratedTextures::Make("Dirt_Normal");
  EXPECT_EQ(GeneratedTextures::stats().painted, 2);
  EXPECT_EQ(GeneratedTextures::stats().cacheHits, 2);
  EXPECT_EQ(again->pixels(), first->pixels());
  EXPECT_EQ(normal->pixels(), firstNormal->pixels());
  // Compares the cached bytes with a texture generated directly at the capped size of 32.
  EXPECT_EQ(normal->pixels(), GeneratedTextures::Generate("Dirt_Normal", GeneratedTextures::kDefaultSeed, 32)->pixels());
  // The wrap mode is not part of the pixels, so a texture read from disk has to have it set as
  // well.
  EXPECT_EQ(again->wrapMode, Texture::WrapMode::Repeat);
}

TEST_F(TexgenCache, KeysBySizeSeedAndVersion) {
  const std::string a = TextureCache::FileFor("Sand", 256, 1, 1);
  for (const std::string& other :
       {TextureCache::FileFor("Sand", 128, 1, 1), TextureCache::FileFor("Sand", 256, 2, 1),
        TextureCache::FileFor("Sand", 256, 1, 2), TextureCache::FileFor("Dirt", 256, 1, 1)})
    EXPECT_NE(a, other);
  EXPECT_EQ(fs::path(a).parent_path(), dir_);
}

TEST_F(TexgenCache, DamagedFileIsRepaintedWithOneWarning) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;  // edits the file's bytes
  };
  const Case cases[] = {
      {"empty", [](std::string& b) { b.clear(); }},
      {"truncated", [](std::string& b) { b.resize(b.size() / 2); }},
      {"one pixel byte flipped", [](std::string& b) { b[b.size() - 7] ^= 0x40; }},
      {"wrong magic", [](std::string& b) { b[0] = 'X'; }},
      {"trailing bytes", [](std::string& b) { b += "junk"; }},
  };
  const auto good = GeneratedTextures::Generate("Wood", GeneratedTextures::kDefaultSeed, 32)->pixels();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the first round paints here; later rounds read the file repaired by the round before.
    // The statistics are reset below for that reason.
    GeneratedTextures::Make("Wood");  // writes a valid file
    const std::string file = FileOf("Wood");
    std::string bytes;
    {
      // Binary mode keeps the bytes exact, and the block closes the file before it is rewritten.
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    c.damage(bytes);
    // The temporary stream is closed at the end of the statement, so the damaged bytes are on disk
    // before Make reads them.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    LogCapture log;
    GeneratedTextures::ResetStats();
    auto t = GeneratedTextures::Make("Wood");
    EXPECT_EQ(t->pixels(), good);
    EXPECT_EQ(GeneratedTextures::stats().cacheHits, 0);
    EXPECT_EQ(log.Count(Log::Level::Warning), 1);
    EXPECT_EQ(log.Count(Log::Level::Error), 0);
    EXPECT_TRUE(log.Contains("Texture cache '" + file + "'"));

    // Replaced by a good file: the next start reads it quietly.
    log.Clear();
    GeneratedTextures::Make("Wood");
    // Counted since the reset above, so the failed read did not register as a hit.
    EXPECT_EQ(GeneratedTextures::stats().cacheHits, 1);
    EXPECT_TRUE(log.lines().empty());
  }
}

TEST_F(TexgenCache, OffOrUnwritableMeansUncachedNotBroken) {
  TextureCache::SetDirectory("");
  EXPECT_FALSE(TextureCache::enabled());
  EXPECT_NE(GeneratedTextures::Make("Metal"), nullptr);
  EXPECT_NE(GeneratedTextures::Make("Metal_Normal"), nullptr);
  EXPECT_EQ(GeneratedTextures::stats().painted, 2);  // one painting serves both, cache or not
  // SetUp only names the folder. It is created when something is written, so with the cache off it
  // never appears.
  EXPECT_FALSE(fs::exists(dir_));

  // A file where the folder should be: writing fails with one warning, the texture is fine.
  fs::create_directories(dir_.parent_path());
  std::ofstream(dir_.string()) << "not a folder";
  // A path below a plain file cannot be created as a folder, so the write is bound to fail.
  TextureCache::SetDirectory((dir_ / "sub").string());
  LogCapture log;
  EXPECT_NE(GeneratedTextures::Make("Glass"), nullptr);
  EXPECT_EQ(log.Count(Log::Level::Warning), 1);
  fs::remove(dir_);
}

}  // namespace
}  // namespace dj
