#include "core/audio/AudioDataAsset.h"

#include "engine/audio/AudioEngine.h"

#include <fmt/format.h>

namespace kestrel::core {

void AudioDataAsset::Check() const {
    if (!AudioData.Reference.empty() && !AudioEngine::PackageHas(AudioData.Reference)) {
        throw ContentException(fmt::format("the sound \"{}\" is in no bank of the package", AudioData.Reference));
    }
}

} // namespace kestrel::core
