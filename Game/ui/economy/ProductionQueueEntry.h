#pragma once
// One production order of the player's country in the production screen's queue: how well
// it is funded (lamp, speed, completion date), what it builds (model, count, cost, picture,
// combat values) and the four priority buttons and the cancel button. The entry holds the
// order only by its id: an order finished or cancelled meanwhile draws and posts nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/GameDate.h"
#include "core/TypedId.h"
#include "engine/Widget.h"

class Button;
class Development;
class Drawable;

// The status lamp of an order's speed: 0 green (full rate), 1 yellow, 2 red (none).
int32_t StatusLampOf(float speed);
// The tooltip's speed text key of an order's speed.
const char* SpeedTextKeyOf(float speed);

class ProductionQueueEntry : public Widget {
 public:
  static constexpr int32_t kWidth = 480;
  static constexpr int32_t kHeight = 48;

  ProductionQueueEntry(Development* order, void* owner);
  ~ProductionQueueEntry() override;
  ProductionQueueEntry(const ProductionQueueEntry&) = delete;
  ProductionQueueEntry& operator=(const ProductionQueueEntry&) = delete;

  // The order, or none once it is gone or a control has posted its request.
  Development* GetDevelopment() const;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return kHeight; }
  int32_t GetWidth() override { return kWidth; }
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;

  // How the completion date is written; the shell installs the game's short date text.
  using DateText = void (*)(char* buffer, size_t size, const GameDate& date);
  static void InstallDateText(DateText text);

  TypedId developmentId;
  void* owner = nullptr;
  std::unique_ptr<Button> priorityUp;
  std::unique_ptr<Button> priorityTop;
  std::unique_ptr<Button> priorityDown;
  std::unique_ptr<Button> priorityBottom;
  std::unique_ptr<Button> cancel;
  std::unique_ptr<Drawable> modelPicture;
  std::unique_ptr<Drawable> lamps[3];
  std::unique_ptr<Drawable> organisationMeter;
  std::unique_ptr<Drawable> strengthMeter;
  std::unique_ptr<Drawable> moraleMeter;
  std::unique_ptr<Button> unitPlate;
  std::unique_ptr<Button> provincePlate;
  std::unique_ptr<Drawable> brigadeIcons;

 private:
  void HideControls();
  std::string tooltip;
};
