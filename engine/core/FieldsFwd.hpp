#pragma once

// What a component or value-type header needs to name the field machinery without pulling it in: the
// registry's Fields builder and the field codecs are defined in ComponentRegistry.hpp and
// FieldCodec.hpp, which only the sources that describe or read fields include.

#include <nlohmann/json_fwd.hpp>

namespace tw {

template <class T> class Fields;
template <class T, class = void> struct FieldCodec;
class FieldContext;
struct CopyMap;

} // namespace tw
