#pragma once
// The yes-or-no dialog before an order of the local player is carried out (a division
// disbanded, paratroopers boarded). The local player owns it, hands it the input while it
// is open and draws it; OK has the country carry the order out, either button closes it.
#include <cstdint>
#include <memory>

#include "engine/UIElement.h"

class Dialog;
class GenericButton;
class LocalPlayer;

class DeclareWarConfirm : public UIElement {
 public:
  // The text is the caller's; the kind is the order to confirm (0 disband, 1 paratroopers).
  DeclareWarConfirm(const char* text, int32_t kind, LocalPlayer* owner);
  ~DeclareWarConfirm() override;
  DeclareWarConfirm(const DeclareWarConfirm&) = delete;
  DeclareWarConfirm& operator=(const DeclareWarConfirm&) = delete;

  // 1 when it is to close (OK after the order ran, or CANCEL), else the buttons' answer.
  int HandleEvent(CKQEvent* event) override;
  // The picture at its place on the back buffer, then the two buttons.
  int Draw(uint32_t arg) override;

  int32_t x = 0, y = 0;
  std::unique_ptr<Dialog> picture;
  int32_t kind = 0;
  LocalPlayer* owner = nullptr;  // not owned
  std::unique_ptr<GenericButton> ok;
  std::unique_ptr<GenericButton> cancel;
};
