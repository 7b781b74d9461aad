/*
 * Puts a window around the check logic, which sees it as a TCheckView. A button click goes through
 * Run to a logic handler, and the logic reaches the log, the photo box and the clipboard through
 * the overrides at the end. The constructor makes the controls without placing them; resizeEvent
 * gives them their geometry, which Qt delivers before the window first appears.
 */
#include "qt/QtCheckViewer.h"

#include <QFont>
#include <QLocale>
#include <QResizeEvent>

#include "qt/QtViewerParts.h"

namespace forms {

namespace {
// The designed client size; the memo and the right-hand buttons follow the window's edges.
constexpr int kWidth = 900;
// Offsets in resizeEvent are written as differences from these two sizes, so changing one moves
// the controls anchored to that edge.
constexpr int kHeight = 582;
}  // namespace

// The logic receives this before any control exists, so its constructor must not call back into
// the view.
QtCheckViewer::QtCheckViewer(std::function<void(const std::string&)> showError)
    : logic_(this), showError_(std::move(showError)) {
  setWindowTitle(kCheckViewerCaption);
  resize(kWidth, kHeight);
  // At the full designed width the clipboard button starts at 636, clear of Check Models, which
  // ends at 466 + 103 = 569; a narrower window would push them together.
  setMinimumSize(kWidth, 400);
  mLog = new QPlainTextEdit(this);
  QFont courier("Courier New");
  courier.setStyleHint(QFont::Monospace);
  courier.setPointSize(8);
  mLog->setFont(courier);
  mLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mLog->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  auto button = [this](const char* caption) { return new QPushButton(caption, this); };
  // Made in tab order.
  btnCheckMinisters = button("Check Ministers");
  btnClear = button("Clear");
  btnDone = button("Done");
  btnClipboard = button("To clipboard");
  btnCheckLeaders = button("Check Leaders");
  btnCheckTeams = button("Check Tech Teams");
  cbCheckPhotos = new QCheckBox("Check for missing or invalid photo bitmaps", this);
  cbCheckPhotos->setChecked(true);
  btnCheckTech = button("Check Tech Tree");
  btnCheckModels = button("Check Models");

  QLocale locale;
  // The array counts months from 0 and QLocale from 1, so slot 0 takes monthName(1).
  for (int m = 0; m < 12; ++m)
    logic_.ShortMonthNames[static_cast<size_t>(m)] = locale.monthName(m + 1, QLocale::ShortFormat).toStdString();

  connect(btnCheckMinisters, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnCheckMinistersClick(); }); });
  connect(btnCheckLeaders, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnCheckLeadersClick(); }); });
  connect(btnCheckTeams, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnCheckTeamsClick(); }); });
  connect(btnCheckTech, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnCheckTechClick(); }); });
  connect(btnCheckModels, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnCheckModelsClick(); }); });
  connect(btnClear, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnClearClick(); }); });
  connect(btnClipboard, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnClipboardClick(); }); });
  connect(btnDone, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnDoneClick(); }); });
}

void QtCheckViewer::resizeEvent(QResizeEvent* event) {
  const int w = event->size().width();
  const int h = event->size().height();
  // Left-anchored controls keep their distance to the bottom; right-anchored ones to the corner.
  mLog->setGeometry(18, 20, w - (kWidth - 861), h - (kHeight - 452));
  cbCheckPhotos->setGeometry(18, h - (kHeight - 487), 327, 17);
  // The row stays 68 pixels above the bottom edge: 582 - 68 = 514 as designed.
  const int buttonTop = h - (kHeight - 514);
  btnCheckMinisters->setGeometry(18, buttonTop, 103, 25);
  btnCheckLeaders->setGeometry(130, buttonTop, 103, 25);
  btnCheckTeams->setGeometry(242, buttonTop, 103, 25);
  btnCheckTech->setGeometry(354, buttonTop, 103, 25);
  btnCheckModels->setGeometry(466, buttonTop, 103, 25);
  btnClipboard->setGeometry(w - (kWidth - 636), buttonTop, 75, 25);
  btnClear->setGeometry(w - (kWidth - 720), buttonTop, 75, 25);
  btnDone->setGeometry(w - (kWidth - 804), buttonTop, 75, 25);
  QWidget::resizeEvent(event);
}

// Click handlers pass through here so that RunHandler has showError_ at hand; the empty last
// argument means this form adds no step of its own.
void QtCheckViewer::Run(const std::function<void()>& handler) {
  RunHandler(handler, showError_, [] {});
}

void QtCheckViewer::AppendLine(const std::string& line) { AppendLogLine(mLog, line); }

int QtCheckViewer::LineCount() const { return LogLineCount(mLog); }

std::string QtCheckViewer::LogText() const { return LogTextOf(mLog); }

void QtCheckViewer::ClearLog() { mLog->clear(); }

bool QtCheckViewer::CheckPhotos() const { return cbCheckPhotos->isChecked(); }

void QtCheckViewer::SetClipboardText(const std::string& text) { SetClipboard(text); }

// Hides the window without destroying it, so the log and the photo box keep their state for the
// next show.
void QtCheckViewer::Hide() { hide(); }

}  // namespace forms
