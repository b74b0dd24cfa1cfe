#pragma once
// Registers Event<> fields (a button's onClick, a slider's onValueChanged) with the type
// registry so scene bindings fill them. The binding lists are read by the scene loader's
// FieldCodec<Event<>>; until that codec is visible through field_codecs.h the event fields are
// left out of the registry instead of breaking the build of the UI.
#include <string>
#include <utility>

#include "platform/core/event.h"
#include "platform/data/field_codecs.h"

namespace sky {

template <class T>
concept HasFieldCodec = requires { sizeof(FieldCodec<T>); };

inline constexpr bool kEventFieldsLoadable = HasFieldCodec<Event<>>;

template <class T>
void eventField(TypeBuilder<T>& t, std::string name, Event<> T::*member) {
  if constexpr (kEventFieldsLoadable) t.field(std::move(name), member);
}

}  // namespace sky
