#pragma once
// A country's pictures of its unit models: its own "TAG_MODEL_t_m.bmp" where the models folder
// has one, else the generic "MODEL_t_m.bmp". Which of them are the country's own is settled
// when they are loaded; each picture is made the first time it is asked for, since a game
// shows few of the hundreds a country has. All of a country's pictures live in one block.
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class Drawable;

class ModelPictures {
 public:
  static constexpr int32_t kTypes = 31;
  static constexpr int32_t kModels = 10;

  ModelPictures() = default;
  ~ModelPictures();
  ModelPictures(const ModelPictures&) = delete;
  ModelPictures& operator=(const ModelPictures&) = delete;

  // The pictures of one type: [model] gives the picture, made on first use, or none for a
  // model out of range or before Load.
  class Row {
   public:
    Row(const ModelPictures* store, int32_t type) : store_(store), type_(type) {}
    Drawable* operator[](int32_t model) const { return store_->Get(type_, model); }

   private:
    const ModelPictures* store_;
    int32_t type_;
  };
  Row operator[](int32_t type) const { return Row(this, type); }

  // Settles the tag's pictures anew (what was made before is freed); each stays decoded for
  // the program's run once made. While a game is being read the models folder is listed once
  // for every country.
  void Load(const char* tag);
  // Frees the pictures; none is given until the next Load.
  void Clear();
  Drawable* Get(int32_t type, int32_t model) const;

 private:
  std::string tag_;  // as it was at Load: a later change of tag keeps the pictures
  bool loaded_ = false;
  std::bitset<kTypes * kModels> own_;
  mutable std::unique_ptr<std::optional<Drawable>[]> pictures_;
};
