// ReplayFile: writing and checked reading of recording files.
#include "replay/ReplayFile.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace dj {

namespace {

// Converts a recording to and from one flat byte string. Save builds the whole string in memory
// and writes it in one go; Load reads the whole file and moves a Reader through it in the same
// order. Load checks the header, the frame count against the bytes left, and the vehicle before it
// allocates any frames. The field order in Save, the indices in Load and kFloatsPerFrame must
// change together, along with kVersion.
constexpr char kMagic[8] = {'D', 'J', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr uint32_t kVersion = 1;
constexpr size_t kFloatsPerFrame = 19;
constexpr uint32_t kMaxText = 4096;

// Writes the low byte first whatever the host's byte order: 0x0102 becomes 02 01 00 00.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutF(std::string& out, float f) {
  uint32_t u;
  // Copies the bit pattern, so a float comes back exactly as it was saved.
  std::memcpy(&u, &f, 4);
  PutU32(out, u);
}
void PutText(std::string& out, const std::string& s) {
  PutU32(out, static_cast<uint32_t>(s.size()));
  out += s;
}

// A cursor over the file's bytes. It moves only after a size check, so at never passes data.size()
// and the unsigned subtraction data.size() - at cannot wrap. It refers to the string without
// owning it, so the string must outlive it.
struct Reader {
  const std::string& data;
  size_t at = 0;
  bool U32(uint32_t& v) {
    if (data.size() - at < 4) return false;
    v = 0;
    // The cast to unsigned char stops a byte such as 0xF0 from being sign-extended over the higher
    // bytes.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(data[at + i])) << (8 * i);
    at += 4;
    return true;
  }
  bool F(float& f) {
    uint32_t u;
    if (!U32(u)) return false;
    std::memcpy(&f, &u, 4);
    return true;
  }
  bool Text(std::string& s) {
    uint32_t n;
    // The length is compared with the bytes left before anything is copied, so a damaged length
    // fails here.
    if (!U32(n) || n > kMaxText || data.size() - at < n) return false;
    s.assign(data, at, n);
    at += n;
    return true;
  }
};

}  // namespace

Status ReplayFile::Save(const std::string& path, const ReplayFile& file) {
  const ZVK_Recorder::RecordedClip& c = file.clip;
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, kVersion);
  // Rounding matters: 0.02f is slightly below 0.02, so truncation would store 19999 and not 20000.
  PutU32(out, static_cast<uint32_t>(std::lround(file.step * 1e6)));
  PutText(out, file.vehicle);
  PutText(out, file.scene);
  PutText(out, c.recordName);
  // The shortest list sets the count, so the loop cannot read past the end of any of the three.
  const size_t n = std::min({c.inputs.size(), c.transforms.size(), c.rigids.size()});
  PutU32(out, static_cast<uint32_t>(n));
  out.reserve(out.size() + n * kFloatsPerFrame * 4);
  for (size_t i = 0; i < n; ++i) {
    const auto& in = c.inputs[i];
    const auto& tr = c.transforms[i];
    const auto& rb = c.rigids[i];
    for (float f : {in.throttleInput, in.brakeInput, in.steerInput, in.handbrakeInput, in.clutchInput, in.boostInput,
                    tr.position.x, tr.position.y, tr.position.z, tr.rotation.x, tr.rotation.y, tr.rotation.z,
                    tr.rotation.w, rb.velocity.x, rb.velocity.y, rb.velocity.z, rb.angularVelocity.x,
                    rb.angularVelocity.y, rb.angularVelocity.z})
      PutF(out, f);
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return Status::Fail("cannot write '" + path + "'");
  f.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!f) return Status::Fail("cannot write '" + path + "'");
  return Status::Ok();
}

Result<ReplayFile> ReplayFile::Load(const std::string& path, const std::string& expectedVehicle) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return Result<ReplayFile>::Fail("cannot open the replay file '" + path + "'");
  const std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (data.size() < sizeof kMagic || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0)
    return Result<ReplayFile>::Fail("'" + path + "' is not a replay file");
  Reader r{data, sizeof kMagic};
  ReplayFile out;
  uint32_t version = 0, stepUs = 0, frames = 0;
  if (!r.U32(version) || !r.U32(stepUs) || !r.Text(out.vehicle) || !r.Text(out.scene) ||
      !r.Text(out.clip.recordName) || !r.U32(frames))
    return Result<ReplayFile>::Fail("replay file '" + path + "' is truncated: its header is cut short");
  if (version != kVersion)
    return Result<ReplayFile>::Fail("replay file '" + path + "' has version " + std::to_string(version) +
                                    "; this game reads version " + std::to_string(kVersion));
  // A step of 0 would describe a recording in which no time passes.
  if (stepUs == 0) return Result<ReplayFile>::Fail("replay file '" + path + "' has a physics step of 0");
  out.step = static_cast<float>(stepUs) / 1e6f;
  const size_t frameBytes = kFloatsPerFrame * 4;
  // A frame takes 19 * 4 = 76 bytes. With a header count of 10, 760 bytes left pass, 770 fail as
  // truncated because 10 bytes remain over, and 836 give 11 whole frames and fail as damaged. The
  // resizes below are thereby bounded by the real file size.
  const size_t have = (data.size() - r.at) / frameBytes;
  if (have < frames || (data.size() - r.at) % frameBytes != 0)
    return Result<ReplayFile>::Fail("replay file '" + path + "' is truncated: it holds " + std::to_string(have) +
                                    " of its " + std::to_string(frames) + " frames");
  if (have > frames)
    return Result<ReplayFile>::Fail("replay file '" + path + "' is damaged: " + std::to_string(have) +
                                    " frames follow a header of " + std::to_string(frames));
  // An empty expected name accepts a recording of any vehicle.
  if (!expectedVehicle.empty() && out.vehicle != expectedVehicle)
    return Result<ReplayFile>::Fail("replay file '" + path + "' was recorded with the vehicle '" + out.vehicle +
                                    "', not '" + expectedVehicle + "'");
  auto& c = out.clip;
  c.inputs.resize(frames);
  c.transforms.resize(frames);
  c.rigids.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    float v[kFloatsPerFrame];
    // The result can be ignored because the size check above guarantees that every float is there.
    for (float& x : v) (void)r.F(x);
    // A NaN or infinity would otherwise reach the vehicle's pose and velocities during playback.
    for (float x : v)
      if (!std::isfinite(x))
        return Result<ReplayFile>::Fail("replay file '" + path + "' is damaged: frame " + std::to_string(i) +
                                        " holds a value that is not a finite number");
    // The indices follow Save's write order: 0-5 inputs, 6-8 position, 9-12 rotation, 13-15
    // velocity, 16-18 angular velocity.
    c.inputs[i] = {v[0], v[1], v[2], v[3], v[4], v[5]};
    c.transforms[i] = {{v[6], v[7], v[8]}, {v[9], v[10], v[11], v[12]}};
    c.rigids[i] = {{v[13], v[14], v[15]}, {v[16], v[17], v[18]}};
  }
  return out;
}

}  // namespace dj
