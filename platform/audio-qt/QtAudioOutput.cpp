/*
 * Plays queued 16-bit mono samples on the default sound device and reports the end of each buffer
 * through PostDone. Queue turns samples into bytes and notes the device time at which they end;
 * Feed, called at once and then by a timer while buffers are pending, writes what fits and retires
 * buffers from the front by comparing that time with what the sink has processed. The sink counts
 * from its start, so Open and Reset set queuedUs back to zero along with it.
 */
#include "platform/audio-qt/QtAudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <deque>

namespace platform {

namespace {

constexpr std::uint32_t kFeedMs = 10;
// How long past its expected end a buffer may wait for the device before it is dropped.
constexpr std::int64_t kStallGraceMs = 1500;

// Worded to complete the sentence "could not be started: ..." in Open.
std::string SinkError(QAudio::Error e) {
    switch (e) {
    case QAudio::NoError:
        return "no error";
    case QAudio::OpenError:
        return "it cannot be opened";
    case QAudio::IOError:
        return "it failed to read or write";
    case QAudio::UnderrunError:
        return "it ran dry";
    case QAudio::FatalError:
        return "it is not usable";
    }
    return "error " + std::to_string(int(e));
}

} // namespace

struct QtAudioOutput::Impl {
    struct Buffer {
        AudioBufferId id;
        QByteArray bytes;
        qsizetype written = 0;
        std::int64_t endUs = 0;       // device time since start() at the buffer's end
        std::int64_t deadlineMs = -1; // set once the buffer is all written
    };

    EventLoop& loop;
    std::unique_ptr<QAudioSink> sink;
    QIODevice* io = nullptr; // the sink's, valid while it plays
    std::string deviceName;
    AudioFormat format;
    // Oldest first, which is also the order in which the done events are posted.
    std::deque<Buffer> pending;
    std::int64_t queuedUs = 0; // device time at the end of everything queued since start()
    AudioBufferId nextId = 1;
    // 0 while no timer is set: Queue sets one, and Feed or DropAll kills it once nothing is
    // pending.
    TimerId timer = 0;

    explicit Impl(EventLoop& l) : loop(l) {}
};

QtAudioOutput::QtAudioOutput(EventLoop& loop)
    : AudioOutput(loop), m(std::make_unique<Impl>(loop)) {}

QtAudioOutput::~QtAudioOutput() {
    Close();
}

bool QtAudioOutput::HasDevice() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

std::string QtAudioOutput::Open(const AudioFormat& format) {
    // What was open is closed before the checks, so a refused format leaves the output closed and
    // not playing on in the old one.
    Close();
    if (std::string why = CheckAudioFormat(format); !why.empty())
        return why;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return "no audio output device";
    const std::string name = device.description().toStdString();
    QAudioFormat f;
    f.setSampleRate(format.sampleRate);
    f.setChannelCount(1);
    f.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(f))
        return "the audio output device " + name + " does not take 16-bit mono at " +
               std::to_string(format.sampleRate) + " Hz";
    auto sink = std::make_unique<QAudioSink>(device, f);
    QIODevice* io = sink->start();
    if (io == nullptr || sink->error() != QAudio::NoError) {
        const std::string why = SinkError(sink->error());
        sink->stop();
        return "the audio output device " + name + " could not be started: " + why;
    }
    // Stored only after the start succeeded. Moving the pointer leaves the sink itself in place,
    // so io stays valid.
    m->sink = std::move(sink);
    m->io = io;
    m->deviceName = name;
    m->format = format;
    m->queuedUs = 0;
    return {};
}

bool QtAudioOutput::IsOpen() const {
    return m->sink != nullptr;
}

AudioFormat QtAudioOutput::Format() const {
    return m->format;
}

std::size_t QtAudioOutput::Pending() const {
    return m->pending.size();
}

AudioBufferId QtAudioOutput::Queue(std::vector<std::int16_t> samples) {
    // 0 can stand for a refusal because ids begin at 1.
    if (!m->sink || samples.empty())
        return 0;
    QByteArray bytes(qsizetype(samples.size() * 2), Qt::Uninitialized);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto v = std::uint16_t(samples[i]);
        bytes[qsizetype(2 * i)] = char(v & 0xFF);
        bytes[qsizetype(2 * i + 1)] = char(v >> 8);
    }
    // Example: 1102 samples at 22050 Hz add 1102 * 1000000 / 22050 = 49977 us. Rounding down keeps
    // the noted end from lying past the real one, which the device might never report.
    m->queuedUs += std::int64_t(samples.size()) * 1000000 / m->format.sampleRate;
    const AudioBufferId id = m->nextId++;
    m->pending.push_back({id, std::move(bytes), 0, m->queuedUs, -1});
    if (m->timer == 0)
        m->timer = Loop().SetTimer(kFeedMs, [this](TimerId) { Feed(); });
    // Fed now, without waiting for the first tick. If the sink has failed, this already drops the
    // new buffer and posts its event before the id is returned.
    Feed();
    return id;
}

void QtAudioOutput::Feed() {
    if (!m->sink)
        return;
    const std::int64_t now = Loop().NowMs();
    if (m->sink->state() == QAudio::StoppedState && m->sink->error() != QAudio::NoError) {
        DropAll(); // the device went away or failed
        return;
    }
    // Run dry before this round's writes: everything written in earlier rounds was played.
    const bool dry = m->sink->state() == QAudio::IdleState;
    qsizetype free = m->sink->bytesFree();
    for (Impl::Buffer& b : m->pending) {
        if (free <= 0)
            break;
        if (b.written == b.bytes.size())
            continue;
        const qsizetype n = m->io->write(b.bytes.constData() + b.written,
                                         std::min(free, b.bytes.size() - b.written));
        // Stopping here keeps the order: going on would let a later buffer overtake the rest of
        // this one.
        if (n <= 0)
            break;
        b.written += n;
        free -= n;
    }
    const std::int64_t heardUs = m->sink->processedUSecs();
    while (!m->pending.empty()) {
        Impl::Buffer& b = m->pending.front();
        if (b.written < b.bytes.size())
            break;
        const bool earlier = b.deadlineMs >= 0;
        // Set once, in the round that finds the buffer written out. With now = 1000, an end at
        // 500000 us and 200000 us heard, the deadline is 1000 + 300 + 1500 = 2800.
        if (!earlier)
            b.deadlineMs =
                now + std::max<std::int64_t>(0, b.endUs - heardUs) / 1000 + kStallGraceMs;
        // An idle sink proves only that earlier writes were played. A buffer written out in this
        // very round went in after the state was read, so it has to wait for a later round.
        const bool heard = heardUs >= b.endUs || (dry && earlier);
        if (!heard && now < b.deadlineMs)
            break;
        PostDone({b.id, heard});
        m->pending.pop_front();
    }
    if (m->pending.empty() && m->timer != 0) {
        Loop().KillTimer(m->timer);
        m->timer = 0;
    }
}

void QtAudioOutput::DropAll() {
    if (m->timer != 0) {
        Loop().KillTimer(m->timer);
        m->timer = 0;
    }
    // Swapped out first, so the queue is already empty while the events are posted.
    std::deque<Impl::Buffer> dropped;
    dropped.swap(m->pending);
    for (const Impl::Buffer& b : dropped)
        PostDone({b.id, false});
}

void QtAudioOutput::Reset() {
    DropAll();
    if (!m->sink)
        return;
    // Emptied first, so that stopping does not wait for it to drain; a new start counts the
    // device's time from zero again.
    m->sink->reset();
    m->sink->stop();
    m->io = m->sink->start();
    m->queuedUs = 0;
    // Feed writes through io without testing it, so a sink that does not start again must not stay
    // open.
    if (m->io == nullptr)
        Close();
}

void QtAudioOutput::Close() {
    DropAll();
    if (m->sink) {
        m->sink->reset();
        m->sink->stop();
        m->sink.reset();
    }
    // It belonged to the sink destroyed above.
    m->io = nullptr;
}

} // namespace platform
