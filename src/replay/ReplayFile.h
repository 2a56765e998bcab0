// ReplayFile: a recorded clip on disk, so a player's run or a bug report can be rerun with
// `djdrive --replay FILE`. The file names the vehicle and the scene it was recorded on;
// loading refuses a file that is cut short, damaged or not a recording, and one recorded on
// another vehicle, with a message naming the file.
//
// Layout (little-endian): the 8 bytes "DJREPLAY", u32 version (1), u32 step in
// microseconds, three length-prefixed (u32) texts: vehicle, scene, clip name; u32 frame
// count; then per frame 19 floats: the six inputs, position xyz, rotation xyzw, velocity
// xyz, angular velocity xyz.
#pragma once

#include <string>

#include "platform/core/Result.h"
#include "replay/ZVK_Recorder.h"

namespace dj {

struct ReplayFile {
  std::string vehicle;    ///< name of the recorded vehicle's object
  std::string scene;      ///< scene the recording was made on
  float step = 0.02f;     ///< physics step of the recording (s)
  ZVK_Recorder::RecordedClip clip;

  static Status Save(const std::string& path, const ReplayFile& file);
  /// Reads the file; `expectedVehicle` (when not empty) must match the recorded one.
  static Result<ReplayFile> Load(const std::string& path, const std::string& expectedVehicle = {});
};

}  // namespace dj
