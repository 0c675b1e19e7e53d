/*
 * Records from the default input device and delivers mono 16-bit sound at the requested rate in
 * buffers the caller has queued. Open must succeed before Queue and Start have any effect.
 * Arriving bytes are mixed down, resampled if needed and copied into the buffer at the head of the
 * queue, and each finished buffer is posted to the event loop for the handler. Stop delivers the
 * partly filled head buffer, while Close discards whatever is queued.
 */
#include "workstation/community/audio-qt/QtAudioInput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

#include <deque>
#include <optional>

#include "workstation/community/core/Resampler.h"

namespace olbem {

struct QtAudioInput::Impl {
    struct Pending {
        int buffer;
        std::size_t frames;
    };
    platform::EventLoop& loop;
    std::unique_ptr<QAudioSource> source;
    QIODevice* io = nullptr;
    int channels = 1;
    std::optional<community::Resampler> resampler;
    std::deque<Pending> queue;
    std::vector<std::int16_t> filling; // of the head buffer
    // Posted tasks hold this weakly and check it before touching the owner, since they may run
    // after the owner is destroyed.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    QtAudioInput* owner = nullptr;

    explicit Impl(platform::EventLoop& l) : loop(l) {}

    // Gives back the head buffer however full it is; Stop relies on this for the last, short
    // recording.
    void HandBack() {
        if (queue.empty())
            return;
        Recorded r;
        r.buffer = queue.front().buffer;
        r.samples = std::move(filling);
        filling.clear();
        queue.pop_front();
        std::weak_ptr<bool> a = alive;
        QtAudioInput* self = owner;
        loop.Post([a, self, r = std::move(r)]() mutable {
            if (auto live = a.lock(); live && *live && self->m_handler)
                self->m_handler(std::move(r));
        });
    }

    // One block may span several buffers: with 700 of 1000 frames filled and 480 arriving, 300
    // complete the head and 180 start the next. Samples that find no queued buffer are dropped.
    void Take(const std::vector<std::int16_t>& mono) {
        std::vector<std::int16_t> samples = resampler ? resampler->Process(mono) : mono;
        std::size_t at = 0;
        while (at < samples.size() && !queue.empty()) {
            std::size_t room = queue.front().frames - filling.size();
            std::size_t n = std::min(room, samples.size() - at);
            filling.insert(filling.end(), samples.begin() + std::ptrdiff_t(at),
                           samples.begin() + std::ptrdiff_t(at + n));
            at += n;
            if (filling.size() == queue.front().frames)
                HandBack();
        }
    }

    void OnReady() {
        if (!io)
            return;
        QByteArray bytes = io->readAll();
        std::size_t frames = std::size_t(bytes.size()) / (2 * std::size_t(channels));
        std::vector<std::int16_t> mono(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            // Summing in int avoids overflow: 30000 and 20000 make 50000, beyond 16 bits, but
            // their average 25000 fits.
            int sum = 0;
            for (int c = 0; c < channels; ++c) {
                std::size_t b = (i * std::size_t(channels) + std::size_t(c)) * 2;
                sum += std::int16_t(std::uint16_t(std::uint8_t(bytes[qsizetype(b)]) |
                                                  (std::uint8_t(bytes[qsizetype(b + 1)]) << 8)));
            }
            mono[i] = std::int16_t(sum / channels);
        }
        Take(mono);
    }
};

QtAudioInput::QtAudioInput(platform::EventLoop& loop) : m(std::make_unique<Impl>(loop)) {
    m->owner = this;
}

QtAudioInput::~QtAudioInput() {
    *m->alive = false;
    Close();
}

bool QtAudioInput::HasDevice() {
    return !QMediaDevices::defaultAudioInput().isNull();
}

// Returns an empty string on success, otherwise the reason. It tries mono at the requested rate,
// then mono at the device's preferred rate, then the preferred channel count too, always with
// 16-bit samples. OnReady and the resampler make up the difference.
std::string QtAudioInput::Open(const platform::AudioFormat& format) {
    Close();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return "no audio input device";
    QAudioFormat f;
    f.setSampleRate(format.sampleRate);
    f.setChannelCount(1);
    f.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(f)) {
        QAudioFormat preferred = device.preferredFormat();
        f.setSampleRate(preferred.sampleRate());
        if (!device.isFormatSupported(f))
            f.setChannelCount(preferred.channelCount());
        if (!device.isFormatSupported(f))
            return "the audio input device " + device.description().toStdString() +
                   " records no 16-bit sound";
    }
    m->channels = std::max(1, f.channelCount());
    if (f.sampleRate() != format.sampleRate)
        m->resampler.emplace(f.sampleRate(), format.sampleRate);
    else
        m->resampler.reset();
    m->source = std::make_unique<QAudioSource>(device, f);
    return "";
}

bool QtAudioInput::IsOpen() const {
    return m->source != nullptr;
}

void QtAudioInput::Queue(int buffer, std::size_t frames) {
    // A buffer of zero frames would count as full at once, so it is not queued.
    if (m->source && frames > 0)
        m->queue.push_back({buffer, frames});
}

void QtAudioInput::Start() {
    if (!m->source || m->io)
        return;
    m->io = m->source->start();
    if (!m->io)
        return;
    QObject::connect(m->io, &QIODevice::readyRead, m->io, [impl = m.get()] { impl->OnReady(); });
}

void QtAudioInput::Stop() {
    if (!m->source || !m->io)
        return;
    // Sound that has arrived but not been read is taken first, so it still reaches the buffer
    // handed back below.
    m->OnReady();
    m->io->disconnect();
    m->source->stop();
    m->io = nullptr;
    m->HandBack();
}

// Recordings already posted still reach the handler after this, as long as the object lives.
void QtAudioInput::Close() {
    // The device belongs to the source, so the pointer is dropped before the source is destroyed.
    if (m->io) {
        m->io->disconnect();
        m->io = nullptr;
    }
    if (m->source)
        m->source->stop();
    m->source.reset();
    m->queue.clear();
    m->filling.clear();
}

} // namespace olbem
