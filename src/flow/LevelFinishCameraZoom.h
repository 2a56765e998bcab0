// LevelFinishCameraZoom: on request (a button or an animation event), moves a camera in
// real time to a point `zoomDistance` metres short of a focus object, optionally turning
// it towards the object; ResetCamera puts it back where the last zoom started.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"

namespace dj {

class LevelFinishCameraZoom : public Component {
  DJ_TYPE(LevelFinishCameraZoom, Component)
 public:
  Ref<SceneObject> cameraTransform;  ///< the camera moved
  Ref<SceneObject> focusTarget;      ///< the object zoomed to
  float zoomDistance = 5;            ///< m short of the focus, along the camera's forward
  float duration = 2;                ///< s of real time
  bool lookAtTarget = true;          ///< also turn the camera towards the focus
  Vector3 originalPos;               ///< camera pose when the last zoom started (state)
  Quaternion originalRot;

  /// Starts the zoom (a running zoom is replaced). Without camera or focus it logs the
  /// warning "Camera or FocusTarget missing." and does nothing.
  void StartZoom();
  /// Puts the camera back to the pose saved by the last zoom; nothing before any zoom.
  void ResetCamera();
  bool hasSavedPose() const { return hasSavedPose_; }

 private:
  Sequence ZoomSequence();
  SequenceHandle zoom_;
  bool hasSavedPose_ = false;
};

}  // namespace dj
