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

#include <array>
#include <span>
#include <unordered_map>

namespace kestrel::engine {
namespace {

constexpr int RecordingRate = 44100;
/// A placed sound is at full volume up to this many metres away, which includes the rider ahead of the camera.
constexpr float FullVolumeDistance = 15;

/// Sounds with more samples than this (music, some seconds long) are read from their file as they play, a block at a
/// time, rather than held whole: each would take megabytes for as long as its bank is loaded.
constexpr std::size_t StreamedFrom = 1 << 20;
/// What a streamed voice keeps queued: about a second at 44.1 kHz, so that a slow frame never starves it.
constexpr std::size_t StreamBlockFrames = 8192;
constexpr int StreamBlocks = 6;

/// A whole file in memory for as long as it lives; `readAhead` reads it all at once, otherwise only the pages that
/// are looked at are read.
class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path& path, bool readAhead = true) {
        const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            throw IOException(fmt::format("cannot open {}", path.string()));
        }
        struct stat status{};
        if (fstat(descriptor, &status) == 0 && status.st_size > 0) {
            _size = static_cast<std::size_t>(status.st_size);
            _data = mmap(nullptr, _size, PROT_READ, MAP_PRIVATE | (readAhead ? MAP_POPULATE : 0), descriptor, 0);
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

/// The samples of a long sound, read from its file as they are played.
class SampleFile {
public:
    explicit SampleFile(const std::filesystem::path& path) {
        // Only the header's pages are read to find where the samples lie.
        const MappedFile wav(path, false);
        const WavSamples samples = WavSamples::Find(wav.Bytes());
        _format = samples.Channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        _rate = samples.SampleRate;
        _frameBytes = static_cast<std::size_t>(samples.Channels) * 2;
        _start = static_cast<std::size_t>(samples.Bytes.data() - wav.Bytes().data());
        _size = samples.Bytes.size();
        _descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (_descriptor < 0) {
            throw IOException(fmt::format("cannot open {}", path.string()));
        }
    }
    SampleFile(const SampleFile&) = delete;
    SampleFile& operator=(const SampleFile&) = delete;
    ~SampleFile() { close(_descriptor); }

    [[nodiscard]] std::size_t Size() const { return _size; }

    /// Fills `buffer` with the block at `offset` into the samples, and returns where the next one begins; 0 when
    /// the samples have ended, or could no longer be read.
    std::size_t Fill(ALuint buffer, std::size_t offset, std::vector<char>& scratch) const {
        scratch.resize(std::min(StreamBlockFrames * _frameBytes, _size - offset));
        std::size_t read = 0;
        while (read < scratch.size()) {
            const ssize_t got = pread(_descriptor, scratch.data() + read, scratch.size() - read,
                                      static_cast<off_t>(_start + offset + read));
            if (got <= 0) {
                break;
            }
            read += static_cast<std::size_t>(got);
        }
        read -= read % _frameBytes;
        if (read == 0) {
            return 0;
        }
        alBufferData(buffer, _format, scratch.data(), static_cast<ALsizei>(read), _rate);
        return offset + read < _size && read == scratch.size() ? offset + read : 0;
    }

private:
    int _descriptor = -1;
    ALenum _format = AL_FORMAT_MONO16;
    int _rate = 0;
    std::size_t _frameBytes = 2;
    std::size_t _start = 0;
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
            DeleteSource(source);
        }
        for (const ALuint source : _ending) {
            DeleteSource(source);
        }
        for (const auto& [sound, buffer] : _buffers) {
            alDeleteBuffers(1, &buffer);
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    void Load(const AudioEventId& sound, const std::filesystem::path& file) override {
        if (_buffers.contains(sound) || _files.contains(sound)) {
            return;
        }
        if (std::error_code unknown; std::filesystem::file_size(file, unknown) > StreamedFrom) {
            auto samples = std::make_unique<SampleFile>(file);
            if (samples->Size() > StreamedFrom) {
                _files.emplace(sound, std::move(samples));
                return;
            }
        }
        // Mapped and handed over as it lies, as a copy would hold up the start.
        const MappedFile wav(file);
        const WavSamples samples = WavSamples::Find(wav.Bytes());
        ALuint& buffer = _buffers[sound];
        alGenBuffers(1, &buffer);
        alBufferData(buffer, samples.Channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.Bytes.data(),
                     static_cast<ALsizei>(samples.Bytes.size()), samples.SampleRate);
    }

    void Unload(const AudioEventId& sound) override {
        if (const auto file = _files.find(sound); file != _files.end()) {
            // Its voices read from the file, so they end with it.
            std::erase_if(_voices, [&](const auto& voice) { return EndStreamOf(file->second.get(), voice.second); });
            std::erase_if(_ending, [&](ALuint source) { return EndStreamOf(file->second.get(), source); });
            _files.erase(file);
            return;
        }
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
        const auto file = _files.find(sound.Id);
        if (buffer == _buffers.end() && file == _files.end()) {
            return;
        }
        ALuint source = 0;
        alGenSources(1, &source);
        if (!alIsSource(source)) {
            return;
        }
        _voices[voice] = source;
        if (file != _files.end()) {
            Stream& stream = _streams[source] = {.File = file->second.get(), .Loop = sound.Loop};
            alGenBuffers(StreamBlocks, stream.Blocks.data());
            Queue(source, stream, stream.Blocks);
        } else {
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer->second));
            alSourcei(source, AL_LOOPING, sound.Loop ? AL_TRUE : AL_FALSE);
        }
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
            if (const auto stream = _streams.find(source.mapped()); stream != _streams.end()) {
                // What is queued plays out, as a whole sound's buffer would.
                stream->second.Ending = true;
            }
            _ending.push_back(source.mapped());
        }
    }

    void EndFrame(double seconds) override {
        // Before the frame's samples are mixed, so that a recording never finds a voice starved.
        for (auto& [source, stream] : _streams) {
            if (!stream.Ending) {
                Refill(source, stream);
            }
        }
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
    /// A voice of a long sound, and where it has read to.
    struct Stream {
        const SampleFile* File = nullptr;
        bool Loop = false;
        bool Ending = false;
        std::size_t Next = 0;
        std::array<ALuint, StreamBlocks> Blocks{};
    };

    void DeleteEndingSources(ALenum property, ALint wanted) {
        std::erase_if(_ending, [&](ALuint source) {
            ALint value = 0;
            alGetSourcei(source, property, &value);
            if (value == wanted) {
                DeleteSource(source);
            }
            return value == wanted;
        });
    }

    void DeleteSource(ALuint source) {
        alDeleteSources(1, &source);
        if (const auto stream = _streams.extract(source); !stream.empty()) {
            alDeleteBuffers(StreamBlocks, stream.mapped().Blocks.data());
        }
    }

    /// Ends the source when it plays from `file`.
    bool EndStreamOf(const SampleFile* file, ALuint source) {
        const auto stream = _streams.find(source);
        if (stream == _streams.end() || stream->second.File != file) {
            return false;
        }
        alSourceStop(source);
        DeleteSource(source);
        return true;
    }

    /// Fills these free blocks with what comes next and queues them; a loop goes on from the start.
    void Queue(ALuint source, Stream& stream, std::span<const ALuint> blocks) {
        std::size_t queued = 0;
        for (const ALuint block : blocks) {
            if (stream.Next == 0 && stream.Ending) {
                break;
            }
            stream.Next = stream.File->Fill(block, stream.Next, _scratch);
            // Once a sound that does not loop has been read to its end, nothing more is read.
            stream.Ending = stream.Next == 0 && !stream.Loop;
            ++queued;
        }
        alSourceQueueBuffers(source, static_cast<ALsizei>(queued), blocks.data());
    }

    void Refill(ALuint source, Stream& stream) {
        ALint played = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &played);
        if (played <= 0) {
            return;
        }
        std::array<ALuint, StreamBlocks> free{};
        alSourceUnqueueBuffers(source, played, free.data());
        Queue(source, stream, std::span(free).first(static_cast<std::size_t>(played)));
        // A source that ran dry while the game stood still goes on from where it stopped.
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            alSourcePlay(source);
        }
    }

    ALCdevice* _device;
    ALCcontext* _context;
    AudioClip* _recording;
    double _owedFrames = 0;
    std::unordered_map<AudioEventId, ALuint> _buffers;
    std::unordered_map<AudioEventId, std::unique_ptr<SampleFile>> _files;
    std::unordered_map<ALuint, Stream> _streams;
    std::unordered_map<std::uint64_t, ALuint> _voices;
    std::vector<ALuint> _ending;
    std::vector<char> _scratch;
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
