#include "engine/core/field_codec.h"

namespace tov {

nlohmann::json FieldCodec<Ref<GameObject>>::Write(const Ref<GameObject>& v) {
  return v ? nlohmann::json(v->name) : nlohmann::json();
}

}  // namespace tov
