#pragma once

#include "config_toolkit/KvNotice.h"

#include <QIcon>
#include <QStringList>

class QPainter;

namespace orvo {
namespace config_toolkit {

// When the application has a focused widget, clears its focus and sets it
// again, so that an editor commits what is typed into it. Nothing without a
// widget application.
void commitFocusedWidget();

// Draws the lines right-aligned in a box 9000 wide from the given vertical
// position, in "Times" of the given point size (demi-bold when bold).
void drawTextLines(QPainter &painter, int y, int fontSize, const QStringList &lines, bool bold);

// The icon of a notice kind: the theme icon of its name with its embedded
// image as fallback, each made once and kept; a null icon for a kind without
// one (every kind built on the console). A faded kind gets that icon at half
// opacity, 16 by 16.
QIcon noticeTypeIcon(const KvNoticeType &type);

// An icon of the desktop theme with an embedded image as fallback (none when
// the path is empty; the image itself when the theme name is empty), built
// once per process after the toolkit's resources are registered, then shared
// under its theme name (or, without one, its image).
QIcon sharedThemeIcon(const QString &themeName, const QString &fallbackResource);
// The same with a fallback icon, taken the first time the name is asked for.
QIcon sharedThemeIcon(const QString &themeName, const QIcon &fallback);

// The icon's pixmap at the size, drawn at half opacity, as an icon whose one
// pixmap serves every mode and state.
QIcon makeFadedIcon(const QIcon &icon, const QSize &size);

} // namespace config_toolkit
} // namespace orvo
