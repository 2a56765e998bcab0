// Layout elements.
#include "platform/ui/LayoutElement.h"

#include "platform/core/Reflect.h"

namespace dj {

// Lists the fields by name for reflection; LayoutUtility reads the sizes, treating negative ones
// as not set, and LayoutGroup::LayoutChildren reads ignoreLayout to skip a child.
DJ_REGISTER(LayoutElement) {
  t.Field("ignoreLayout", &LayoutElement::ignoreLayout);
  t.Field("minWidth", &LayoutElement::minWidth);
  t.Field("minHeight", &LayoutElement::minHeight);
  t.Field("preferredWidth", &LayoutElement::preferredWidth);
  t.Field("preferredHeight", &LayoutElement::preferredHeight);
  t.Field("flexibleWidth", &LayoutElement::flexibleWidth);
  t.Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

}  // namespace dj
