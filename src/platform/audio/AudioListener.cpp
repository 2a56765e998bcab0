// AudioListener: the list of enabled listeners (latest wins) and the master volume.
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "platform/core/Reflect.h"

namespace dj {

// Keeps enabled listeners in the order they were enabled, so active() can search from the back for
// the newest one still active. Disabling or destroying a listener removes its entry, and each
// removal also drops empty handles.
DJ_REGISTER(AudioListener) {}

namespace {
std::vector<Ref<AudioListener>>& Enabled() {
  static std::vector<Ref<AudioListener>> list;
  return list;
}
float gMasterVolume = 1;
}  // namespace

AudioListener::~AudioListener() {
  auto& l = Enabled();
  std::erase_if(l, [this](const Ref<AudioListener>& r) { return r.get() == this || !r; });
}

void AudioListener::OnEnable() {
  auto& l = Enabled();
  // Removing the listener before adding it prevents duplicates and moves a re-enabled one to the
  // end, where it takes precedence.
  std::erase_if(l, [this](const Ref<AudioListener>& r) { return r.get() == this || !r; });
  l.push_back(this);
}

void AudioListener::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<AudioListener>& r) { return r.get() == this || !r; });
}

AudioListener* AudioListener::active() {
  auto& l = Enabled();
  for (auto it = l.rbegin(); it != l.rend(); ++it)
    if (AudioListener* a = it->get(); a && a->isActiveAndEnabled()) return a;
  return nullptr;
}

float AudioListener::volume() { return gMasterVolume; }
void AudioListener::SetVolume(float v) { gMasterVolume = std::clamp(v, 0.0f, 1.0f); }

}  // namespace dj
