// An in-memory PreferenceStore for the ads tests while the store's own implementation is not
// in this branch; it compiles to nothing as soon as that implementation is.
#if !__has_include("platform/store/preference_store.cpp")
#include "platform/store/preference_store.h"

namespace sky {

PreferenceStore::PreferenceStore(std::filesystem::path dir) : dir_(std::move(dir)) {}

int32_t PreferenceStore::getInt(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() ? it->second : 0;
}

void PreferenceStore::setInt(std::string_view key, int32_t value) {
  values_[std::string(key)] = value;
  dirty_ = true;
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool PreferenceStore::flush() {
  dirty_ = false;
  return true;
}

void PreferenceStore::endFrame() { flush(); }

std::filesystem::path PreferenceStore::defaultDir() { return {}; }

bool PreferenceStore::load() { return true; }

}  // namespace sky
#endif
