/*
 * Gathers the resources of five families, in call order, into one vector.
 */
#include "Resource.h"

namespace resgen {

std::vector<Resource> resources() {
  ResourceList list;
  addBars(list);
  addControls(list);
  addShadows(list);
  addIcons(list);
  addPresets(list);
  return list.take();
}

}  // namespace resgen
