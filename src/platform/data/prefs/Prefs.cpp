// Prefs: the process-wide PrefsStore instance.
#include "platform/data/prefs/Prefs.h"

namespace dj {

PrefsStore& Prefs::Store() {
  // Never destroyed: a destructor at exit could log after the log itself is gone. The
  // game calls Prefs::Close() on the way out; without it only writes made since the
  // last EndOfFrame() are lost.
  static PrefsStore* store = new PrefsStore;
  return *store;
}

Status Prefs::Open(const std::string& path) { return Store().Open(path); }
Status Prefs::Close() { return Store().Close(); }
void Prefs::EndOfFrame() { Store().EndOfFrame(); }
Status Prefs::Save() { return Store().Save(); }

}  // namespace dj
