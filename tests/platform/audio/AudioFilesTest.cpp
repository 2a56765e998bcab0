// Clip files: the resource loader finds WAV files in the audio search folders, bad
// files fail with one error line, and a capture to a WAV file reads back as played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AudioFixture.h"
#include "platform/audio/AudioLoaders.h"
#include "platform/audio/WavWriter.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace dj::test {
namespace {

namespace fs = std::filesystem;

// The tests put small files into a temporary folder named after the process id, then find them by
// resource path through AudioLoaders and Resources, or capture the engine's output to a WAV file
// and read it back. SetUp makes the folder before the engine starts, and TearDown works in
// reverse: engine and audio module first, then the loaded resources, then the files. The resource
// root, the assets path and the search folders are static state shared by the whole process, not
// members of the fixture.
class AudioFiles : public AudioFixture {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("dj_audio_files_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sfx");
    AudioFixture::SetUp();
  }
  void TearDown() override {
    AudioFixture::TearDown();
    Resources::Clear();
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(AudioFiles, LoaderFindsClipsByPathWithoutExtension) {
  WavWriter w;
  ASSERT_TRUE(w.Open((dir / "sfx" / "beep.wav").string(), 2, 22050).ok());
  // 2205 frames of two channels need 4410 floats, while Write takes the count of frames. At 22050
  // Hz they last the 0.1 s checked below.
  std::vector<float> frames(2 * 2205, 0.25f);
  w.Write(frames.data(), 2205);
  w.Close();
  // The unnamed stream is destroyed at the end of the statement, so the text is on disk before the
  // loader looks for it.
  std::ofstream(dir / "sfx" / "broken.wav") << "not a sound";

  AudioLoaders::Register();
  AudioLoaders::AddSearchFolder(dir.string());
  AudioClip* clip = Resources::Load<AudioClip>("sfx/beep");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_NEAR(clip->length(), 0.1f, 1e-4);
  EXPECT_NEAR(clip->Sample(100, 1), 0.25f, 1e-3);

  // Capturing starts after the good load, so the count covers just the broken and the missing
  // clip.
  LogCapture log;
  EXPECT_EQ(Resources::Load<AudioClip>("sfx/broken"), nullptr);
  EXPECT_EQ(log.Count(Log::Level::Error), 1);
  EXPECT_TRUE(log.Contains("broken.wav"));
  EXPECT_EQ(Resources::Load<AudioClip>("sfx/missing"), nullptr);
  EXPECT_EQ(log.Count(Log::Level::Error), 1) << "a missing file is not an error of the loader";
}

// An installed game keeps the synthesised sounds in its assets folder (audio/), a build
// tree in its generated folder: resource root, assets, generated, then added folders.
TEST_F(AudioFiles, LookupOrderIsResourcesAssetsGeneratedThenAddedFolders) {
  const std::string oldRoot = Resources::root(), oldAssets = Paths::assets();
  // Names overlap on purpose: mine is in the root and in assets, so the root must win; ui_click is
  // in assets and may be in the generated folder too; crash_1 competes with the generated folder;
  // extra_only is found just in the added one.
  for (const char* f : {"res/audio/mine.wav", "installed/audio/mine.wav", "installed/audio/ui_click.wav",
                        "extra/audio/crash_1.wav", "extra/audio/extra_only.ogg"}) {
    fs::create_directories((dir / f).parent_path());
    std::ofstream(dir / f) << "x";
  }
  Resources::SetRoot((dir / "res").string());
  Paths::SetAssets((dir / "installed").string());
  AudioLoaders::AddSearchFolder((dir / "extra").string());
  ASSERT_FALSE(AudioLoaders::searchFolders().empty());
  // The generated folder stays in front although another folder was added before this check.
  EXPECT_EQ(AudioLoaders::searchFolders().front(), Paths::generatedAssets());

  EXPECT_EQ(AudioLoaders::Resolve("audio/mine"), (dir / "res/audio/mine.wav").string());
  EXPECT_EQ(AudioLoaders::Resolve("audio/ui_click"), (dir / "installed/audio/ui_click.wav").string());
  EXPECT_EQ(AudioLoaders::Resolve("audio/extra_only"), (dir / "extra/audio/extra_only.ogg").string());
  const fs::path generated = fs::path(Paths::generatedAssets()) / "audio/crash_1.wav";
  // A build tree may lack the generated sounds, so the expected path depends on what is on disk.
  // Without them the search must go on to the added folder.
  if (fs::is_regular_file(generated)) EXPECT_EQ(AudioLoaders::Resolve("audio/crash_1"), generated.string());
  else EXPECT_EQ(AudioLoaders::Resolve("audio/crash_1"), (dir / "extra/audio/crash_1.wav").string());
  Resources::SetRoot(oldRoot);
  Paths::SetAssets(oldAssets);
}

TEST_F(AudioFiles, CaptureToAFileHoldsWhatWasPlayed) {
  fs::path out = dir / "session.wav";
  ASSERT_TRUE(audio->StartCapture(out.string()).ok());
  // The tone fills half of the one-second run, which leaves a second half that must read back as
  // silence.
  auto clip = Tone(440, 0.5);
  AudioSource* s = MakeSource(clip.get());
  s->Play();
  Run(1.0);
  // The capture is stopped before the load below, which needs the finished file.
  audio->StopCapture();
  auto back = AudioClip::LoadFile(out.string());
  ASSERT_TRUE(back.ok()) << back.error();
  AudioClip& c = **back;
  EXPECT_EQ(c.channels(), 2);
  EXPECT_EQ(c.frequency(), kRate);
  EXPECT_NEAR(c.length(), 1.0, 1.0 / 60);
  // Recording keeps a reference, so the samples need a named vector that outlives it. The vector
  // holds both channels interleaved; the measurements read channel 0 by default.
  std::vector<float> left(c.samples());
  Recording r{left};
  EXPECT_NEAR(r.Frequency(0.05, 0.45), 440, 1);
  EXPECT_NEAR(r.Rms(0.05, 0.45), 0.5 / std::sqrt(2.0), 0.01);
  EXPECT_LT(r.Rms(0.55, 0.95), 1e-3);
}

TEST_F(AudioFiles, BadCaptureAndClipShapesFailSoftly) {
  LogCapture log;
  EXPECT_FALSE(audio->StartCapture((dir / "no" / "such" / "dir.wav").string()).ok());
  EXPECT_FALSE(audio->capturing());
  // Three samples do not divide into two channels. Create still returns a clip, but one with no
  // frames, so it can be asked for its size.
  auto bad = AudioClip::Create("odd", std::vector<float>(3, 0.1f), 2, 44100);
  EXPECT_EQ(bad->frames(), 0);
  EXPECT_EQ(log.Count(Log::Level::Error), 2);
  EXPECT_FALSE(AudioClip::LoadFile((dir / "absent.ogg").string()).ok());
}

}  // namespace
}  // namespace dj::test
