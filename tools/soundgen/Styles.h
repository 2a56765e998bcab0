// Styles: the six dance-style tracks (house, wobble, dhol, synthwave, jungle, dembow).
#pragma once

#include <vector>

#include "Music.h"

namespace soundgen {

std::vector<Track> StyleTracks();

}  // namespace soundgen
