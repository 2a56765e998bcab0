// AdError: why an advertisement did not load or show, with a text form for logs.
#pragma once

#include <string>

namespace dj {

struct AdError {
  enum class Code {
    Internal,          ///< the provider itself failed
    InvalidRequest,    ///< unknown or mismatched unit identifier
    NetworkError,      ///< no network reachability (or the offline setting)
    NoFill,            ///< nothing to show right now
    AlreadyShown,      ///< a loaded advertisement is shown at most once
    AnotherAdShowing,  ///< one full-screen advertisement at a time
    PresentationFailed ///< the panel could not be put on screen
  };
  Code code = Code::Internal;
  std::string message;

  /// The text form: the message ("No network connection.").
  const std::string& ToString() const { return message; }
};

}  // namespace dj
