#include "core/audio/AudioDataAsset.h"

#include "engine/assets/ContentFaults.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Runtime.h"

#include <fmt/format.h>

namespace kestrel::core {

void AudioDataAsset::Check() const {
    if (!AudioData.Reference.empty() && !AudioEngine::PackageHas(AudioData.Reference)) {
        throw ContentException(fmt::format("the sound \"{}\" is in no bank of the package", AudioData.Reference));
    }
}

const AudioEventDescription* AudioDataAsset::FindEvent() const {
    const AudioEventDescription* found = engine::PerGame<AudioEngine>().FindEvent(AudioData.Reference);
    // One that a bank of the package holds waits for that bank to be loaded, which says nothing of this file: the
    // questions of a first start click before any bank is.
    if (!found && !AudioData.Reference.empty() && !AudioEngine::PackageHas(AudioData.Reference)) {
        engine::PerGame<ContentFaults>().Lacks(
            *this, fmt::format("the sound \"{}\" is no event of the banks", AudioData.Reference));
    }
    return found;
}

} // namespace kestrel::core
