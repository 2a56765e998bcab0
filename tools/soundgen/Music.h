// Music: the list of music tracks the generator writes (stereo, 44100 Hz, loopable).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

struct Track {
  std::string name;  // file name without extension
  std::function<Stereo()> make;
};

std::vector<Track> AllTracks();

}  // namespace soundgen
