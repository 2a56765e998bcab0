// QualityLabel: shows the current graphics quality level ("Graphics: High") on a label of
// the settings panel, so a quality button visibly takes effect.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Text;

class QualityLabel : public Component {
  DJ_TYPE(QualityLabel, Component)
 public:
  Ref<Text> label;                   ///< required
  std::string prefix = "Graphics: ";

 public:  // lifecycle
  void Update() override;

 private:
  int shown_ = -2;  // the level on the label; -2 before the first frame
};

}  // namespace dj
