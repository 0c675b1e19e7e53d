#include "platform/gui/ToolBar.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QToolBar>

#include "platform/gui/CmdTarget.h"
#include "platform/gui/Menu.h"

namespace platform::gui {

namespace {
const char* const kCommandIdProperty = "qebCommandId";

QIcon Cell(const QImage& strip, int index, int width) {
    if (strip.isNull() || (index + 1) * width > strip.width())
        return {};
    QImage cell =
        strip.copy(index * width, 0, width, strip.height()).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = cell.pixel(0, 0) & 0x00FFFFFF;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if ((cell.pixel(x, y) & 0x00FFFFFF) == key)
                cell.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QIcon(QPixmap::fromImage(cell));
}
} // namespace

QToolBar* BuildToolBar(const ToolBarTemplate& t, const QImage& strip, QWidget* parent,
                       std::function<void(std::uint32_t)> onCommand) {
    auto* bar = new QToolBar(parent);
    bar->setLayoutDirection(Resources::CurrentLayoutDirection());
    bar->setIconSize(QSize(t.buttonWidth, t.buttonHeight));
    int image = 0;
    for (std::uint32_t id : t.commands) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* a = bar->addAction(Cell(strip, image++, t.buttonWidth), QString());
        a->setProperty(kCommandIdProperty, id);
        std::string tip = Resources::LoadStringOr(int(id));
        if (auto nl = tip.find('\n'); nl != std::string::npos)
            tip = tip.substr(nl + 1);
        a->setToolTip(QString::fromStdString(tip));
        QObject::connect(a, &QAction::triggered, bar, [onCommand, id] {
            if (onCommand)
                onCommand(id);
        });
    }
    return bar;
}

void UpdateToolBar(QToolBar* bar, CmdTarget& router) {
    for (QAction* a : bar->actions()) {
        QVariant v = a->property(kCommandIdProperty);
        if (!v.isValid())
            continue;
        CmdUI ui = router.QueryState(v.toUInt());
        a->setEnabled(ui.m_enabled);
        a->setCheckable(a->isCheckable() || ui.m_checked != 0);
        a->setChecked(ui.m_checked != 0);
    }
}

} // namespace platform::gui
