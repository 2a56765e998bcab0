// AdSettings: JSON reading with per-key warnings and safe defaults.
#include "platform/ads/AdSettings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace dj {

namespace {

using Json = nlohmann::json;

// Typed access to one JSON object. Each read leaves its output untouched when the key is absent or
// has the wrong type, so the value the caller put there beforehand is the default. The object is
// held by reference and must outlive the reader; the source name is copied for the warnings.
class Reader {
 public:
  Reader(const Json& j, std::string_view source) : j_(j), source_(source) {}

  void Warn(const std::string& key, const std::string& what) const {
    Log::Warning("Ads", source_ + ": '" + key + "' " + what);
  }
  // Returns true only when a value was stored. An absent key is silent, while a wrong type also
  // logs a warning.
  bool Text(const char* key, std::string& out) const {
    auto it = j_.find(key);
    if (it == j_.end()) return false;
    if (!it->is_string()) { Warn(key, "must be a text; keeping \"" + out + "\""); return false; }
    out = it->get<std::string>();
    return true;
  }
  void Bool(const char* key, bool& out) const {
    auto it = j_.find(key);
    if (it == j_.end()) return;
    if (!it->is_boolean()) { Warn(key, "must be true or false; keeping the default"); return; }
    out = it->get<bool>();
  }
  // Works in double and clamps before the cast, so lo and hi must fit T or the conversion could
  // overflow. For an integer field the cast drops the fraction: 2.7 is stored as 2. A fillRate of
  // 1.5 logs a warning and becomes 1.
  template <class T>
  void Number(const char* key, T& out, double lo, double hi) const {
    auto it = j_.find(key);
    if (it == j_.end()) return;
    // The type test must come first, because get<double>() throws on a value such as a string.
    if (!it->is_number() || !std::isfinite(it->get<double>())) { Warn(key, "must be a number; keeping the default"); return; }
    double v = it->get<double>();
    if (v < lo || v > hi) {
      Warn(key, "out of range " + Format(lo) + ".." + Format(hi) + "; clamped");
      v = std::clamp(v, lo, hi);
    }
    out = static_cast<T>(v);
  }

 private:
  static std::string Format(double v) {
    std::ostringstream s;
    // A stream prints short numbers, so a range reads "0..1" rather than with the six decimals of
    // std::to_string.
    s << v;
    return s.str();
  }
  const Json& j_;
  std::string source_;
};

// Keep this in step with the reads in Parse: a key that is read there but absent here would take
// effect and still be reported as ignored.
constexpr const char* kKeys[] = {"rewardedUnitId", "interstitialUnitId", "loadLatencyFrames", "loadLatencySeconds",
                                 "fillRate", "randomSeed", "offline", "rewardedCountdownSeconds",
                                 "interstitialCountdownSeconds", "rewardType", "rewardAmount", "promotions"};

}  // namespace

std::vector<HousePromo> AdSettings::DefaultPromotions() {
  return {
      {HousePromo::Kind::Level, "Next level", "New roads are waiting", "Can you finish with three stars?"},
      {HousePromo::Kind::Vehicle, "Vehicle shop", "A new ride in the garage", "Unlock it in the vehicle shop"},
  };
}

Result<AdSettings> AdSettings::Parse(std::string_view text, std::string_view source) {
  // The final false turns exceptions off, so malformed text comes back as a discarded value and
  // becomes an ordinary failure below.
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object())
    return Result<AdSettings>::Fail(std::string(source) + ": not a JSON object");
  AdSettings s;
  Reader r(j, source);
  // This pass only warns about unknown keys; the values are read afterwards, and an unknown key
  // does not make the parse fail.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }) == std::end(kKeys))
      r.Warn(it.key(), "is not a setting; ignored");
  }
  r.Text("rewardedUnitId", s.rewardedUnitId);
  r.Text("interstitialUnitId", s.interstitialUnitId);
  r.Number("loadLatencyFrames", s.loadLatencyFrames, 1, 100000);
  r.Number("loadLatencySeconds", s.loadLatencySeconds, 0, 3600);
  r.Number("fillRate", s.fillRate, 0, 1);
  // The upper bound is 2^32 - 1, the largest value a 32-bit unsigned seed can hold.
  r.Number("randomSeed", s.randomSeed, 0, 4294967295.0);
  r.Bool("offline", s.offline);
  r.Number("rewardedCountdownSeconds", s.rewardedCountdownSeconds, 0, 600);
  r.Number("interstitialCountdownSeconds", s.interstitialCountdownSeconds, 0, 600);
  r.Text("rewardType", s.rewardType);
  r.Number("rewardAmount", s.rewardAmount, -1e12, 1e12);

  // When the key is missing, is not a list or has no usable entry, the promotions stay empty.
  // Parse does not copy DefaultPromotions in.
  if (auto it = j.find("promotions"); it != j.end()) {
    if (!it->is_array()) {
      r.Warn("promotions", "must be a list; using the built-in promotions");
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        const Json& p = (*it)[i];
        // The index is the position in the file, counting skipped entries, so a warning about
        // "promotions[2]" points at the third entry as written.
        const std::string key = "promotions[" + std::to_string(i) + "]";
        if (!p.is_object()) { r.Warn(key, "must be an object; skipped"); continue; }
        HousePromo promo;
        Reader pr(p, source);
        std::string kind = "level";
        pr.Text("kind", kind);
        if (kind == "vehicle") promo.kind = HousePromo::Kind::Vehicle;
        else if (kind != "level") r.Warn(key + ".kind", "must be \"level\" or \"vehicle\"; using \"level\"");
        pr.Text("target", promo.target);
        pr.Text("title", promo.title);
        pr.Text("text", promo.text);
        pr.Text("art", promo.art);
        // Tested after the reads, so a title given as an empty string drops the entry too. Only
        // this entry is lost; the rest of the list is still read.
        if (promo.title.empty()) { r.Warn(key + ".title", "is missing; skipped"); continue; }
        s.promotions.push_back(std::move(promo));
      }
    }
  }
  return s;
}

AdSettings AdSettings::LoadDefault() {
  const std::string path = Paths::assets() + "/" + kDefaultFile;
  std::error_code ec;
  // The error_code overload does not throw: a path that cannot be examined counts as missing and
  // gives the defaults.
  if (!std::filesystem::exists(path, ec)) return {};
  Result<AdSettings> r = LoadFile(path);
  // The error text already names the file, because LoadFile puts the path in its own message and
  // passes it to Parse as the source.
  if (!r) {
    Log::Error("Ads", r.error() + "; using the default settings");
    return {};
  }
  return *r;
}

Result<AdSettings> AdSettings::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return Result<AdSettings>::Fail("cannot read '" + path + "'");
  std::ostringstream ss;
  // The whole file is read into memory first, since Parse works on complete text.
  ss << in.rdbuf();
  return Parse(ss.str(), path);
}

}  // namespace dj
