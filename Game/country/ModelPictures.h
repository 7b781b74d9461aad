#pragma once
// A country's pictures of its unit models: its own "TAG_MODEL_t_m.bmp" where the models folder
// has one, else the generic "MODEL_t_m.bmp". All of a country's pictures live in one block.
#include <cstdint>
#include <memory>
#include <optional>

class Drawable;

class ModelPictures {
 public:
  static constexpr int32_t kTypes = 31;
  static constexpr int32_t kModels = 10;

  ModelPictures() = default;
  ~ModelPictures();
  ModelPictures(const ModelPictures&) = delete;
  ModelPictures& operator=(const ModelPictures&) = delete;

  // Makes the tag's pictures anew and points `table` at them; each stays decoded for the
  // program's run. While a game is being read the models folder is listed once for every country.
  void Load(const char* tag, Drawable* (&table)[kTypes][11]);
  // Frees the pictures; `table` is left empty.
  void Clear(Drawable* (&table)[kTypes][11]);

 private:
  std::unique_ptr<std::optional<Drawable>[]> pictures;
};
