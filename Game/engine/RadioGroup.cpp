/*
 * Keeps a set of buttons in step with one chosen value, held in current. Events go to the button
 * list first; HandleEvent then compares the buttons' up and down states with current and corrects
 * those that disagree. Each button has an offset from the group, which SetPosition turns into a
 * screen position.
 */
#include "engine/RadioGroup.h"

#include "engine/Display.h"
#include "engine/DrawableList.h"

ShadeRadioButton::ShadeRadioButton(const char* path, int32_t value) : RadioButton(path, value) {
  SetFrameCount(1);
  ShowNormal();
}

// The back buffer is read once, here; SetDestination moves the group and its buttons to another
// image.
RadioGroup::RadioGroup() : buttons(std::make_unique<DrawableList>()), destination(Display::backBuffer) {}

RadioGroup::~RadioGroup() = default;

template <typename F>
void RadioGroup::ForEachButton(F f) {
  for (auto it = buttons->Begin(); it.IsValid();) {
    auto* b = static_cast<RadioButton*>(it.Next().GetNode()->value);
    if (b) f(b);
  }
}

RadioButton* RadioGroup::AddButton(const char* path, int32_t value, bool singleFrame) {
  return AddButton(singleFrame ? new ShadeRadioButton(path, value) : new RadioButton(path, value));
}

// The button is not placed here: set its offsets, then call SetPosition on the group.
RadioButton* RadioGroup::AddButton(RadioButton* b) {
  b->SetTarget(destination);
  buttons->AddTail(b);
  return b;
}

void RadioGroup::SetPosition(int32_t newX, int32_t newY) {
  x = newX;
  y = newY;
  ForEachButton([&](RadioButton* b) { b->SetPosition(b->offsetX + x, b->offsetY + y); });
}

// Buttons that share the value go down together. A value that no button has leaves them all
// released, with current still set to it.
void RadioGroup::Select(int32_t value) {
  current = value;
  ForEachButton([&](RadioButton* b) {
    if (b->value != value) b->Release();
  });
  ForEachButton([&](RadioButton* b) {
    if (b->value == value) b->Press();
  });
}

void RadioGroup::SelectFirst() {
  if (buttons->IsEmpty()) return;
  auto* first = static_cast<RadioButton*>(buttons->Begin().GetNode()->value);
  // Set before ReleaseOthers, which spares the buttons whose value equals current.
  current = first->value;
  ReleaseOthers();
  first->Press();
}

void RadioGroup::ReleaseOthers() {
  ForEachButton([&](RadioButton* b) {
    if (b->value != current) b->Release();
  });
}

void RadioGroup::DisableOthers() {
  ForEachButton([&](RadioButton* b) {
    if (b->value != current) b->Disable();
  });
}

void RadioGroup::EnableAll() {
  ForEachButton([](RadioButton* b) { b->Enable(); });
}

void RadioGroup::SetDestination(CImageBase* image) {
  destination = image;
  ForEachButton([&](RadioButton* b) { b->SetTarget(image); });
}

int32_t RadioGroup::GetCount() const { return static_cast<int32_t>(buttons->GetCount()); }

int RadioGroup::Draw(uint32_t arg) {
  // Drawn in the destination's own coordinates, then put back on screen for hit tests.
  ForEachButton([](RadioButton* b) { b->SetPosition(b->offsetX, b->offsetY); });
  buttons->Draw(arg);
  ForEachButton([&](RadioButton* b) { b->SetPosition(b->offsetX + x, b->offsetY + y); });
  return 0;
}

int RadioGroup::HandleEvent(CKQEvent* event) {
  const int result = buttons->HandleEvent(event);
  ForEachButton([&](RadioButton* chosen) {
    // With current 1, a button of value 2 going down makes current 2 and releases the rest. If the
    // chosen button itself comes up, the branch below presses it again, so one stays chosen.
    if (chosen->IsDown() && chosen->value != current) {
      current = chosen->value;
      ForEachButton([&](RadioButton* b) {
        if (b != chosen) b->Release();
      });
    } else if (chosen->IsUp() && chosen->value == current) {
      chosen->Press();
    }
  });
  return result;
}
