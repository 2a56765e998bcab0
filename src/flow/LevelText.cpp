// LevelText: "mm:ss" through the game's composite format.
#include "flow/LevelText.h"

#include <cmath>

#include "platform/core/math/Mathf.h"
#include "platform/core/text/TextFormat.h"

namespace dj {

std::string LevelText::MinutesSeconds(float seconds) {
  const int minutes = Mathf::FloorToInt(seconds / 60.0f);
  const int secs = Mathf::FloorToInt(std::fmod(seconds, 60.0f));
  return TextFormat::Format("{0:00}:{1:00}", minutes, secs);
}

}  // namespace dj
