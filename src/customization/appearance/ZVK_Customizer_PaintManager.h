// ZVK_Customizer_PaintManager and its painters: the body colour. A painter recolours the
// vehicle's own copies of its body material (every mesh renderer slot that uses it) and
// never the shared material; the manager remembers the last paint and the body's colours
// before the first paint for restoring.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "customization/core/ZVK_Customizer.h"
#include "platform/core/math/Color.h"

namespace dj {

class Material;
class Renderer;
class ZVK_Customizer_PaintManager;

class ZVK_Customizer_Paint : public ZVK_Core {
  DJ_TYPE(ZVK_Customizer_Paint, ZVK_Core)
 public:
  Ref<ZVK_Customizer_PaintManager> paintManager;  ///< the manager above (cached)
  Ref<Material> paintMaterial;   ///< the body's shared material (required)
  std::string id = "_Color";     ///< the colour property painted
  /// The vehicle's own copies of paintMaterial, refreshed on every paint: renderers added
  /// since (new wheel models) are picked up and the list never grows past them.
  std::vector<Ref<Material>> instanceMaterials;

  /// Paints every copy; without paintMaterial logs one error and disables this painter.
  void UpdatePaint(Color color);

 private:
  void Gather();
  std::vector<Ref<Material>> previous_;  // scratch of Gather
};

class ZVK_Customizer_PaintManager : public ZVK_Customizer_Part {
  DJ_TYPE(ZVK_Customizer_PaintManager, ZVK_Customizer_Part)
 public:
  std::vector<Ref<ZVK_Customizer_Paint>> paints;
  Color color{1, 1, 1, 1};          ///< the last applied paint
  std::vector<Color> defaultColors;  ///< the painters' colours before customising

  void Initialize();
  void Paint(Color c);
  void PaintWithoutSave(Color c);
  void Restore();
  /// Refills `paints` with the painters below (inactive included).
  void GetAllPainters();

 private:
  void Apply(Color c);
};

}  // namespace dj
