#pragma once
// What a component's header needs to declare its scene-data fields:
//
//   static void reflect(TypeBuilder<HelicopterController>& t);
//
// against a forward-declared builder, so that the header (and every script that includes it)
// compiles no JSON. The body, which names the fields and their codecs, lives in a source that
// reads scene data (type_registry.h, field_codecs.h).
namespace sky {

template <class T>
class TypeBuilder;
struct TypeInfo;

}  // namespace sky
