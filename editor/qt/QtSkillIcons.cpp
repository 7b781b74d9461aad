/*
 * Draws the 24 x 24 skill and field icons in code and hands them out by index. The first valid
 * request paints the whole set into a static list, and later calls copy from it.
 */
#include "qt/QtSkillIcons.h"

#include <QPainter>
#include <QPixmap>
#include <string>
#include <vector>

#include "TechEffects.h"

namespace forms {

namespace {
const char* const kFields[] = {"In", "Ar", "Ai", "Na", "Id", "Sw", "Ld", "Ad", "Nd"};

QPixmap Draw(int index) {
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The last nine indexes are the fields: with 43 images, 34 gives "In" and 42 gives "Nd". They
  // become duller squares, the skills brighter circles.
  const bool field = index >= kTechSkillImageCount - 9;
  const QColor fill = QColor::fromHsv((index * 360 / kTechSkillImageCount) % 360, field ? 120 : 170, field ? 150 : 210);
  p.setPen(QPen(fill.darker(160), 1.5));
  p.setBrush(fill);
  if (field)
    p.drawRect(QRectF(1.5, 1.5, 21, 21));
  else
    p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
  std::string label = field ? kFields[index - (kTechSkillImageCount - 9)] : ComponentSkillShortName(index);
  if (label.size() > 2) label.resize(2);
  QFont font = p.font();
  font.setPixelSize(10);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QString::fromStdString(label));
  return pixmap;
}
}  // namespace

QIcon TechSkillIcon(int index) {
  // Filled on first use, not at program start, because a QPixmap needs the running GUI
  // application.
  static std::vector<QIcon> icons;
  if (index < 0 || index >= kTechSkillImageCount) return QIcon();
  if (icons.empty())
    for (int i = 0; i < kTechSkillImageCount; ++i) icons.push_back(QIcon(Draw(i)));
  return icons[static_cast<size_t>(index)];
}

}  // namespace forms
