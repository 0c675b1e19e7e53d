#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>

#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>

namespace vantrel {

// Everything a picture is drawn from, as bytes: two keys are equal only when every value
// that went into them is.
class PictureKey {
public:
    template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T> PictureKey&
    operator<<(T v) {
        m_bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    PictureKey& operator<<(std::string_view s) {
        *this << s.size();
        m_bytes.append(s);
        return *this;
    }
    PictureKey& operator<<(const QString& s) { return *this << std::string_view(s.toStdString()); }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// What any widget's picture depends on before its own state: its size and screen, palette,
// font, direction, style and whether it is enabled.
inline PictureKey WidgetKey(const QWidget& w) {
    PictureKey key;
    key << w.width() << w.height() << w.devicePixelRatioF() << w.palette().cacheKey()
        << w.palette().currentColorGroup() << w.font().key() << w.layoutDirection() << w.style()
        << w.isEnabled();
    return key;
}

// Qt hands a blit or fill of more rows than this to its thread pool, which costs more than
// the copy itself: kept pictures go to their widget in blocks of at most this many rows.
inline constexpr int kBlitRows = 90;

// The part `area` of a picture drawn with its top left at `at`.
inline void DrawPictureArea(QPainter& p, const QPoint& at, const QImage& image, const QRect& area) {
    if (image.devicePixelRatio() != 1.0) {
        p.drawImage(at, image); // on a high-density screen, whole
        return;
    }
    for (int top = area.top(); top <= area.bottom(); top += kBlitRows) {
        const QRect block(area.left(), top, area.width(),
                          std::min(kBlitRows, area.bottom() + 1 - top));
        p.drawImage(at + block.topLeft(), image, block);
    }
}

// A widget's last picture with the key it was drawn for.
class PictureCache {
public:
    // Worth keeping: a widget far larger than any screen (a pane laid out taller than its
    // view) is drawn straight, so that its picture does not hold hundreds of megabytes.
    static bool Worth(const QWidget& w) {
        const qreal ratio = w.devicePixelRatioF();
        return qreal(w.width()) * w.height() * ratio * ratio <= kMostPixels;
    }
    static constexpr qreal kMostPixels = 4096.0 * 2160.0;

    // True when the picture was drawn for this key; otherwise the image is made ready (opaque,
    // the widget's size and ratio) for the caller to draw, and Keep marks it drawn.
    bool Fresh(const QWidget& w, const PictureKey& key) {
        if (!m_image.isNull() && key.Bytes() == m_key)
            return true;
        const qreal ratio = w.devicePixelRatioF();
        const QSize size = (w.size() * ratio).expandedTo(QSize(1, 1));
        if (m_image.size() != size)
            m_image = QImage(size, QImage::Format_RGB32);
        m_image.setDevicePixelRatio(ratio);
        m_key.clear();
        m_pending = key.Bytes();
        ++m_draws;
        return false;
    }
    void Keep() { m_key = std::move(m_pending); }
    // Drawn anew at the next paint whatever the key.
    void Drop() { m_key.clear(); }
    // The picture's memory given back.
    void Release() {
        m_image = QImage();
        m_key.clear();
    }
    QImage& Image() { return m_image; }
    bool Held() const { return !m_image.isNull(); }
    // Pictures drawn anew so far.
    int Draws() const { return m_draws; }

private:
    QImage m_image;
    std::string m_key;
    std::string m_pending;
    int m_draws = 0;
};

} // namespace vantrel
