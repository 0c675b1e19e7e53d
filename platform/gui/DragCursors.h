#pragma once

#include <map>

#include <QPixmap>

class QDrag;
class QMimeData;
class QWidget;

// Cursors a drag shows instead of the default ones, by the drop effect a target answers.
// The delete effect rides Qt's move action, so its cursor shows for that action when the
// source offers delete and not move; with both offered, move keeps its own.
namespace platform::gui {

using DragCursors = std::map<int, QPixmap>;

// DoDragDrop showing these cursors; null pixmaps are left at the default.
int DoDragDrop(QMimeData* data, int allowedEffects, QWidget* source, const DragCursors& cursors);
// What DoDragDrop sets on its drag.
void ApplyDragCursors(QDrag& drag, int allowedEffects, const DragCursors& cursors);

} // namespace platform::gui
