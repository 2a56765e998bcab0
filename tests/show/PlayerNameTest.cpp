// The name entry, the glowing caption that types the saved name, and the dancer, on
// small scenes built in code.
#include <gtest/gtest.h>

#include <filesystem>

#include "ShowFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/prefs/PrefsStore.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "show/DJNameDisplay.h"
#include "show/DancerFollower.h"
#include "show/SavePlayerName.h"

namespace dj::test {
namespace {

// Saves names through an entry form, types stored names onto a caption and moves a dancer behind a
// vehicle, checking the state after counted frames. The entry and the caption share only the
// "PlayerName" preference: SaveName writes it and DJNameDisplay shows it, so each is tested alone
// through that key. Components get their fields before the first frame, in which they start.
// ShowTest empties the preferences around each test, so no name carries over to the next.
class SavePlayerNameTest : public ShowTest {
 protected:
  void SetUp() override {
    ShowTest::SetUp();
    field = Create("Name")->AddComponent<InputField>();
    image = Create("Save")->AddComponent<Image>();
    // Grey, so that the white found after the first frame can only come from the entry starting
    // up.
    image->color = Color(0.5f, 0.5f, 0.5f, 1);
    sound = Create("Sound")->AddComponent<AudioSource>();
    entry = Create("Entry")->AddComponent<SavePlayerName>();
    entry->nameInput = field;
    entry->buttonImage = image;
    entry->audioSource = sound;
    entry->successClip = Tone("success", 0.5);
    Frames(1);
  }
  InputField* field = nullptr;
  Image* image = nullptr;
  AudioSource* sound = nullptr;
  SavePlayerName* entry = nullptr;
};

TEST_F(SavePlayerNameTest, StartLimitsTheFieldAndSetsTheNormalTint) {
  EXPECT_EQ(field->characterLimit, 12);
  EXPECT_EQ(image->color, Color(1, 1, 1, 1));
  field->SetText("DJ Rahul Remix");  // 14 characters
  EXPECT_EQ(field->text, "DJ Rahul Rem") << "the 13th character is refused";
}

TEST_F(SavePlayerNameTest, SavesTheTrimmedNameTintsTheButtonAndPlaysTheSound) {
  // Assigned directly rather than through SetText: 13 characters, of which trimming keeps 8.
  // U+3000 is the ideographic space, so trimming ASCII blanks alone would leave it at the end.
  field->text = "  \tDJ Rahul \u3000";
  entry->SaveName();
  EXPECT_EQ(Prefs::GetString("PlayerName"), "DJ Rahul");
  EXPECT_TRUE(log.Has(Log::Level::Info, "✅ Player Name Saved: DJ Rahul"));
  EXPECT_EQ(image->color, Color(0, 1, 0, 1));
  EXPECT_TRUE(sound->isPlaying());
  // Green holds for 2 s, then fades to white over 1 s. At 1.9 s it is still full, at 2.5 s red is
  // halfway from 0 to 1, and at 3.1 s the fade is over. The green channel is 1 in both colours, so
  // it can be compared exactly.
  Seconds(1.9);
  EXPECT_EQ(image->color, Color(0, 1, 0, 1));
  Seconds(0.6);
  EXPECT_NEAR(image->color.r, 0.5f, 0.05f);
  EXPECT_EQ(image->color.g, 1);
  Seconds(0.6);
  EXPECT_EQ(image->color, Color(1, 1, 1, 1));
}

TEST_F(SavePlayerNameTest, BlankEntryIsRefusedAndChangesNothing) {
  Prefs::SetString("PlayerName", "Old Name");
  for (const char* blank : {"", "   ", "\t \n"}) {
    SCOPED_TRACE(testing::PrintToString(blank));
    // Each pass must log its own refusal; a line kept from the pass before would hide a missing
    // one.
    log.Clear();
    field->text = blank;
    entry->SaveName();
    EXPECT_TRUE(log.Has(Log::Level::Info, "❌ Name field is empty."));
    EXPECT_FALSE(log.Contains("Saved"));
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Old Name");
    EXPECT_EQ(image->color, Color(1, 1, 1, 1));
    EXPECT_FALSE(sound->isPlaying());
  }
}

TEST_F(SavePlayerNameTest, SavedNameReachesTheFileBeforeTheFrameEnds) {
  const std::string path = ::testing::TempDir() + "show_name_prefs.sqlite3";
  // A file left by an earlier run could already hold the name and let the test pass wrongly.
  std::filesystem::remove(path);
  ASSERT_TRUE(Prefs::Open(path));
  field->text = "DJ Asha";
  entry->SaveName();
  // A second store reads the file with no frame in between and before Prefs closes it, so SaveName
  // itself must have written the name.
  PrefsStore reader;
  ASSERT_TRUE(reader.Open(path));
  EXPECT_EQ(reader.GetString("PlayerName", "absent"), "DJ Asha");
  ASSERT_TRUE(reader.Close());
  ASSERT_TRUE(Prefs::Close());
  std::filesystem::remove(path);
}

// ---- the caption ---------------------------------------------------------------------

class DJNameDisplayTest : public ShowTest {
 protected:
  // Runs no frame, so a test can still set the text or the glow before the display starts.
  TextMesh* Caption() {
    SceneObject* o = Create("Sign");
    auto* label = o->AddComponent<TextMesh>();
    display = o->AddComponent<DJNameDisplay>();  // finds the label on its own object
    return label;
  }
  DJNameDisplay* display = nullptr;
};

TEST_F(DJNameDisplayTest, TypesTheStoredNameOrTheDefaultOneCharacterAtATime) {
  struct Case {
    const char* stored;  // null: no key
    const char* shown;
  };
  for (const Case& c : {Case{"DJ Rahul!", "DJ Rahul!"}, Case{nullptr, "DJ Player"}}) {
    SCOPED_TRACE(c.shown);
    if (c.stored) Prefs::SetString("PlayerName", c.stored);
    else Prefs::DeleteKey("PlayerName");
    TextMesh* label = Caption();
    label->text = "editor text";
    Frames(1);
    // One character shows on the first frame and another every 0.05 s, which is three frames. The
    // next wait makes two, 0.3 s adds six to make eight, and the last 0.1 s covers the ninth. Both
    // names have nine characters, so one timeline serves both.
    EXPECT_EQ(label->text, "D");
    Seconds(0.05);
    EXPECT_EQ(label->text, "DJ");
    Seconds(0.3);
    EXPECT_EQ(label->text, std::string(c.shown).substr(0, 8));
    Seconds(0.1);  // nine characters take 0.45 s
    EXPECT_EQ(label->text, c.shown);
    engine.Destroy(label->gameObject());
    Frames(1);
  }
}

TEST_F(DJNameDisplayTest, CaptionGlowsWithItsOwnMaterial) {
  TextMesh* label = Caption();
  // A second label without a display: glow set on a material shared by both would show up here
  // too.
  TextMesh* other = Create("Other")->AddComponent<TextMesh>();
  display->glowColor = Color(1, 0, 1, 1);
  display->glowPower = 0.8f;
  Frames(1);
  Material* m = label->material();
  EXPECT_TRUE(m->IsKeywordEnabled("GLOW_ON"));
  EXPECT_EQ(m->GetColor("_GlowColor"), Color(1, 0, 1, 1));
  EXPECT_EQ(m->GetFloat("_GlowPower"), 0.8f);
  EXPECT_FALSE(other->material()->IsKeywordEnabled("GLOW_ON"));
}

TEST_F(DJNameDisplayTest, CharactersBeyondTheBasicPlaneAreNeverCutInHalf) {
  // The emoji takes two UTF-16 units. The first already shows it whole, the second adds nothing,
  // and D comes with the third.
  Prefs::SetString("PlayerName", "🎵DJ");
  TextMesh* label = Caption();
  Frames(1);
  EXPECT_EQ(label->text, "🎵");
  Seconds(0.05);
  EXPECT_EQ(label->text, "🎵") << "the emoji counts two units of time";
  Seconds(0.05);
  EXPECT_EQ(label->text, "🎵D");
}

// ---- the dancer ----------------------------------------------------------------------

TEST_F(ShowTest, DancerTrailsTheVehicleAtItsTurnedOffsetAndFacesIt) {
  SceneObject* vehicle = Create("Vehicle");
  vehicle->transform().SetPosition({10, 0, 0});
  vehicle->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x
  vehicle->transform().SetLocalScale({3, 3, 3});
  auto* dancer = Create("Dancer")->AddComponent<DancerFollower>();
  dancer->targetVehicle = vehicle;
  dancer->offset = {0, 1, -2};  // behind and above
  Frames(1);
  // The 90 degree turn carries the offset's z of -2 to x, giving 10 - 2 = 8 at height 1. With the
  // vehicle's scale of 3 applied it would be (4, 3, 0).
  const Vector3 target(8, 1, 0);  // turned by the vehicle, not scaled
  // The dancer starts at the origin, about 8.06 from the target, and one step leaves 95% of that,
  // about 7.66. After 181 frames about 0.00075 is left, not far under the limit below, so a
  // noticeably shorter wait would fail.
  const float firstGap = (dancer->transform().position() - target).magnitude();
  EXPECT_LT(firstGap, target.magnitude());
  EXPECT_GT(firstGap, 0.9f * target.magnitude()) << "a twentieth of the gap per frame";
  Seconds(3);
  EXPECT_LT((dancer->transform().position() - target).magnitude(), 1e-3f);
  const Vector3 toVehicle = (Vector3(10, 0, 0) - dancer->transform().position()).normalized();
  // 0.999 allows about 2.6 degrees. The vehicle lies along (2, -1, 0), so the dancer must tilt
  // down as well as turn; turning alone would give about 0.89.
  EXPECT_GT(Vector3::Dot(dancer->transform().forward(), toVehicle), 0.999f);
}

}  // namespace
}  // namespace dj::test
