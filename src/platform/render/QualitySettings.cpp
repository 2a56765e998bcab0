// QualitySettings: the six named levels and switching between them.
#include "platform/render/QualitySettings.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace dj {

StaticEvent<int> QualitySettings::onChanged;

namespace {
int gLevel = 3;  // "High"
bool gChosen = false;
}

const std::vector<QualitySettings::Level>& QualitySettings::levels() {
  // Per-pixel lights cost llvmpipe about 4 ms each over a 1280x720 frame (2 threads), so
  // the two lowest levels light per vertex only (specular included) and the middle ones
  // shade one or two lights per pixel; per-vertex lights cost next to nothing anywhere, so
  // every level takes all 8 (the show lights stay visible at Very Low). Far meshes switch
  // to coarser stand-ins (MeshLod) sooner at the low levels, and specks smaller than a few
  // pixels are left out there (fog hides them anyway).
  //     name        scale shadows res  dist particles pixel all fog  soft   wide   normal detail bloom  AA    lod   cull
  static const std::vector<Level> kLevels = {
      {"Very Low", 0.5f, false, 512, 30, 0.25f, 0, 8, true, false, false, false, false, false, false, 0.5f, 0.004f},
      {"Low", 0.75f, false, 512, 40, 0.5f, 0, 8, true, false, false, false, true, false, false, 0.7f, 0.003f},
      {"Medium", 1.0f, true, 1024, 50, 0.75f, 1, 8, true, false, false, true, true, false, false, 1.0f, 0.002f},
      {"High", 1.0f, true, 1024, 60, 1.0f, 2, 8, true, true, false, true, true, true, true, 1.5f, 0.0015f},
      {"Very High", 1.0f, true, 2048, 80, 1.0f, 4, 8, true, true, true, true, true, true, true, 2.0f, 0.001f},
      {"Ultra", 1.0f, true, 2048, 120, 1.5f, 8, 8, true, true, true, true, true, true, true, 4.0f, 0.0f},
  };
  return kLevels;
}

std::vector<std::string> QualitySettings::names() {
  std::vector<std::string> out;
  for (const Level& l : levels()) out.push_back(l.name);
  return out;
}

int QualitySettings::GetQualityLevel() { return gLevel; }

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
  gChosen = true;
  const int n = static_cast<int>(levels().size());
  if (index < 0 || index >= n) {
    Log::Warning("Render", "Quality level " + std::to_string(index) + " out of range 0.." + std::to_string(n - 1));
    index = std::clamp(index, 0, n - 1);
  }
  if (index == gLevel) return;
  gLevel = index;
  onChanged.Raise(index);
}

const QualitySettings::Level& QualitySettings::current() { return levels()[gLevel]; }

void QualitySettings::SetDefaultLevel(int index) {
  if (gChosen) return;
  SetQualityLevel(index, true);
  gChosen = false;  // still only a default
}

bool QualitySettings::levelChosen() { return gChosen; }

}  // namespace dj
