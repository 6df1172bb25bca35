#include "engine/ui/Graphic.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const OpTable& Graphic::StaticOperations() {
  static const OpTable table = MakeOps<Graphic>({});
  return table;
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::Start() {
  // Checked at Start rather than Awake: by then code that adds components one by one has added all.
  if (!rectTransform())
    engine().log().Error(std::string(TypeName()) + " on '" + gameObject().Path() +
                         "' has no RectTransform: it is neither drawn nor hit");
}

}  // namespace engine
