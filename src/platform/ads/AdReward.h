// AdReward: what a rewarded advertisement grants once watched to the end.
#pragma once

#include <string>

namespace dj {

struct AdReward {
  std::string type;    ///< e.g. "unlock" (a setting)
  double amount = 0;   ///< e.g. 1 (a setting)
};

}  // namespace dj
