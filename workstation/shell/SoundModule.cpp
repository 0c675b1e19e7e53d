/*
 * Finds the sound library, loads it on first demand and hands out its entry points by name. The
 * load state is one process-wide record: the first request fills it with a library or an error
 * text, and later requests read that record until SetSoundModulePath clears it.
 * DeferredDeviceOutput asks MakeDeviceOutput for the real device at its first Open and from then
 * on passes its calls on to it.
 */
#include "workstation/shell/SoundModule.h"

#include <QFileInfo>
#include <QLibrary>

#include <utility>

#include "platform/gui/ProgramModule.h"

namespace olbem {

namespace {

std::string& ModulePath() {
    static std::string path;
    return path;
}

// The loaded module, or why it could not be loaded; tried once.
struct Loaded {
    bool tried = false;
    QLibrary* library = nullptr;
    std::string error;
};

Loaded& TheModule() {
    static Loaded loaded;
    return loaded;
}

} // namespace

void SetSoundModulePath(std::string path) {
    ModulePath() = std::move(path);
    // A test's other file is loaded afresh; a loaded module stays mapped for the process.
    TheModule() = Loaded{};
}

bool HasSoundModulePath() {
    return !ModulePath().empty();
}

std::string SoundModulePath() {
    return platform::gui::ModuleFile(ModulePath(), "libolbem-sound.so");
}

void* SoundModuleEntry(const char* name, std::string* why) {
    Loaded& loaded = TheModule();
    if (!loaded.tried) {
        // Set before the attempt, so a failure counts as tried too and later calls answer from the
        // stored error.
        loaded.tried = true;
        const QString path = QString::fromStdString(SoundModulePath());
        if (!QFileInfo::exists(path)) {
            loaded.error = path.toStdString() + " is missing.";
        } else {
            loaded.library = platform::gui::LoadModule(path, loaded.error).release();
        }
    }
    if (!loaded.library) {
        if (why)
            *why = loaded.error;
        return nullptr;
    }
    // A name that is not found leaves the library loaded, so other entries can still be had.
    QFunctionPointer entry = loaded.library->resolve(name);
    if (!entry && why)
        *why = SoundModulePath() + " is not the sound module of this program.";
    return reinterpret_cast<void*>(entry);
}

std::unique_ptr<platform::AudioOutput> MakeDeviceOutput(platform::EventLoop& loop,
                                                        std::string* why) {
    using Entry = platform::AudioOutput* (*)(platform::EventLoop&);
    // The cast cannot check the signature: the module's function must take an EventLoop reference
    // and return an output the caller owns. A null entry stays null through the cast.
    auto entry = reinterpret_cast<Entry>(SoundModuleEntry("olbem_sound_output", why));
    return std::unique_ptr<platform::AudioOutput>(entry ? entry(loop) : nullptr);
}

DeferredDeviceOutput::DeferredDeviceOutput(platform::EventLoop& loop) : AudioOutput(loop) {}

DeferredDeviceOutput::~DeferredDeviceOutput() = default;

std::string DeferredDeviceOutput::Open(const platform::AudioFormat& format) {
    if (!m_device) {
        std::string why;
        m_device = MakeDeviceOutput(Loop(), &why);
        if (!m_device)
            return why.empty() ? "no sound device output" : why;
        // Set before the device is opened, so that no finished buffer goes unreported. The handler
        // keeps this object's address, which holds because m_device is owned here.
        m_device->SetDoneHandler([this](const platform::AudioBufferDone& done) { PostDone(done); });
    }
    return m_device->Open(format);
}

bool DeferredDeviceOutput::IsOpen() const {
    return m_device && m_device->IsOpen();
}

platform::AudioFormat DeferredDeviceOutput::Format() const {
    return m_device ? m_device->Format() : platform::AudioFormat{};
}

platform::AudioBufferId DeferredDeviceOutput::Queue(std::vector<std::int16_t> samples) {
    // Without a device the samples are dropped and the id is 0.
    return m_device ? m_device->Queue(std::move(samples)) : 0;
}

std::size_t DeferredDeviceOutput::Pending() const {
    return m_device ? m_device->Pending() : 0;
}

void DeferredDeviceOutput::Reset() {
    if (m_device)
        m_device->Reset();
}

void DeferredDeviceOutput::Close() {
    if (m_device)
        m_device->Close();
}

} // namespace olbem
