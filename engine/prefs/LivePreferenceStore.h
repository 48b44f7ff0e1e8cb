#pragma once
// LivePreferenceStore: forwards every call to whatever store the World's Preferences holds at the
// moment of the call. Long-lived objects keep this one: the host may swap the memory store for the
// file or browser store after they were made, and they must never keep the replaced store.

#include "engine/prefs/PreferenceStore.h"

namespace quiver {

class World;

class LivePreferenceStore final : public PreferenceStore {
 public:
  explicit LivePreferenceStore(World& world) : _world(world) {}

  bool HasKey(std::string_view key) const override { return Current().HasKey(key); }
  int32_t GetInt(std::string_view key, int32_t defaultValue) const override {
    return Current().GetInt(key, defaultValue);
  }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return Current().GetString(key, defaultValue);
  }
  void SetInt(std::string_view key, int32_t value) override { Current().SetInt(key, value); }
  void SetString(std::string_view key, std::string_view value) override { Current().SetString(key, value); }
  void DeleteKey(std::string_view key) override { Current().DeleteKey(key); }
  void DeleteAll() override { Current().DeleteAll(); }

 private:
  [[nodiscard]] PreferenceStore& Current() const;
  World& _world;
};

}  // namespace quiver
