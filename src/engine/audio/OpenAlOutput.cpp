#include "engine/audio/AudioOutput.h"

#include "engine/base/Exception.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unordered_map>

namespace kestrel::engine {
namespace {

constexpr int RecordingRate = 44100;
/// A placed sound is at full volume up to this many metres away, which includes the rider ahead of the camera.
constexpr float FullVolumeDistance = 15;

/// A whole file in memory for as long as it lives, read ahead at once.
class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path& path) {
        const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            throw IOException(fmt::format("cannot open {}", path.string()));
        }
        struct stat status{};
        if (fstat(descriptor, &status) == 0 && status.st_size > 0) {
            _size = static_cast<std::size_t>(status.st_size);
            _data = mmap(nullptr, _size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
        }
        close(descriptor);
        if (_data == MAP_FAILED) {
            throw IOException(fmt::format("cannot read {}", path.string()));
        }
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile() {
        if (_data != MAP_FAILED && _data != nullptr) {
            munmap(_data, _size);
        }
    }

    [[nodiscard]] std::string_view Bytes() const {
        return _data == nullptr ? std::string_view() : std::string_view(static_cast<const char*>(_data), _size);
    }

private:
    void* _data = nullptr;
    std::size_t _size = 0;
};

class OpenAlOutput final : public IAudioOutput {
public:
    OpenAlOutput(ALCdevice* device, ALCcontext* context, AudioClip* recording)
        : _device(device), _context(context), _recording(recording) {
        alcMakeContextCurrent(context);
    }

    ~OpenAlOutput() override {
        for (const auto& [voice, source] : _voices) {
            alDeleteSources(1, &source);
        }
        alDeleteSources(static_cast<ALsizei>(_ending.size()), _ending.data());
        for (const auto& [sound, buffer] : _buffers) {
            alDeleteBuffers(1, &buffer);
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    void Load(const AudioEventId& sound, const std::filesystem::path& file) override {
        if (_buffers.contains(sound)) {
            return;
        }
        // Mapped and handed over as it lies: music takes megabytes, and each copy would hold up the start.
        const MappedFile wav(file);
        const WavSamples samples = WavSamples::Find(wav.Bytes());
        ALuint& buffer = _buffers[sound];
        alGenBuffers(1, &buffer);
        alBufferData(buffer, samples.Channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.Bytes.data(),
                     static_cast<ALsizei>(samples.Bytes.size()), samples.SampleRate);
    }

    void Unload(const AudioEventId& sound) override {
        const auto buffer = _buffers.extract(sound);
        if (buffer.empty()) {
            return;
        }
        // A buffer cannot be deleted while a source holds it.
        DeleteEndingSources(AL_BUFFER, static_cast<ALint>(buffer.mapped()));
        alDeleteBuffers(1, &buffer.mapped());
    }

    void Start(std::uint64_t voice, const AudioEventDescription& sound, const AudioVoiceSettings& settings) override {
        const auto buffer = _buffers.find(sound.Id);
        if (buffer == _buffers.end()) {
            return;
        }
        ALuint source = 0;
        alGenSources(1, &source);
        if (!alIsSource(source)) {
            return;
        }
        _voices[voice] = source;
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer->second));
        alSourcei(source, AL_LOOPING, sound.Loop ? AL_TRUE : AL_FALSE);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_REFERENCE_DISTANCE, FullVolumeDistance);
        Adjust(voice, settings);
        alSourcePlay(source);
    }

    void Adjust(std::uint64_t voice, const AudioVoiceSettings& settings) override {
        if (const auto found = _voices.find(voice); found != _voices.end()) {
            const Vec3 offset = settings.Offset.value_or(Vec3());
            alSourcef(found->second, AL_GAIN, settings.Gain);
            alSourcef(found->second, AL_PITCH, settings.Pitch);
            alSource3f(found->second, AL_POSITION, offset.x, offset.y, -offset.z);
        }
    }

    void Stop(std::uint64_t voice, bool cut) override {
        if (const auto source = _voices.extract(voice); !source.empty()) {
            if (cut) {
                alSourceStop(source.mapped());
            }
            _ending.push_back(source.mapped());
        }
    }

    void EndFrame(double seconds) override {
        if (_recording != nullptr) {
            _owedFrames += seconds * RecordingRate;
            const auto frames = static_cast<std::size_t>(_owedFrames);
            _owedFrames -= static_cast<double>(frames);
            const std::size_t start = _recording->Samples.size();
            _recording->Samples.resize(start + frames * 2);
            alcRenderSamplesSOFT(_device, _recording->Samples.data() + start, static_cast<ALCsizei>(frames));
        }
        DeleteEndingSources(AL_SOURCE_STATE, AL_STOPPED);
    }

private:
    void DeleteEndingSources(ALenum property, ALint wanted) {
        std::erase_if(_ending, [&](ALuint source) {
            ALint value = 0;
            alGetSourcei(source, property, &value);
            if (value == wanted) {
                alDeleteSources(1, &source);
            }
            return value == wanted;
        });
    }

    ALCdevice* _device;
    ALCcontext* _context;
    AudioClip* _recording;
    double _owedFrames = 0;
    std::unordered_map<AudioEventId, ALuint> _buffers;
    std::unordered_map<std::uint64_t, ALuint> _voices;
    std::vector<ALuint> _ending;
};

/// The system's sound libraries print a page of complaints on a machine without a sound card, which is no error here.
ALCdevice* OpenDeviceQuietly() {
    const int errors = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const bool hushed = errors >= 0 && nowhere >= 0 && dup2(nowhere, STDERR_FILENO) >= 0;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (hushed) {
        dup2(errors, STDERR_FILENO);
    }
    close(nowhere);
    close(errors);
    return device;
}

std::unique_ptr<IAudioOutput> Open(ALCdevice* device, const ALCint* attributes, AudioClip* recording) {
    if (device == nullptr) {
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlOutput>(device, context, recording);
}

} // namespace

std::unique_ptr<IAudioOutput> OpenSoundDevice() {
    const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    return Open(OpenDeviceQuietly(), attributes, nullptr);
}

std::unique_ptr<IAudioOutput> OpenSoundRecorder(AudioClip& recording) {
    recording = {.SampleRate = RecordingRate, .Channels = 2};
    // Without the limiter, so that a mix that is too loud shows in the recording.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,           ALC_FREQUENCY,   RecordingRate,
                                 ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,       0};
    auto output = Open(alcLoopbackOpenDeviceSOFT(nullptr), attributes, &recording);
    if (!output) {
        throw NotSupportedException("OpenAL has no loopback device");
    }
    return output;
}

} // namespace kestrel::engine
