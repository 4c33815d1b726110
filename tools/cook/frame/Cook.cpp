/*
 * Keeps the books of one cook run: which sources are claimed, which package files are written,
 * which faults were found, and a digest of the inputs behind each cached file. The constructor
 * takes the digests from the index of the last run, the writing methods update them, and Sweep
 * deletes what was not written and stores them again. Sweep must therefore come after the last
 * write.
 */
#include "cook/frame/Cook.h"

#include "engine/base/Files.h"
#include "engine/crypto/Digest.h"
#include "engine/json/JsonCodec.h"

namespace kestrel::cook {

Cook::Cook(const std::filesystem::path& sources, std::filesystem::path package, std::string recipe)
    : _package(std::move(package)), _recipe(std::move(recipe)) {
    Sources.Mount(sources);
    // The index is away while files change, so that an interrupted run leaves nothing that passes for current.
    if (exists(CacheIndexPath())) {
        const std::string index = ReadFile(CacheIndexPath());
        remove(CacheIndexPath());
        ReadJson(Json::Parse(index), _cachedInputs);
    }
}

std::filesystem::path Cook::CacheIndexPath() const {
    return _package.string() + ".cache.json";
}

std::vector<std::string> Cook::Claim(std::string_view prefix, std::string_view suffix) {
    std::vector<std::string> names = Sources.Names(prefix);
    // The suffix is tested first, so a name that does not match is not marked as claimed and stays
    // free for another step.
    std::erase_if(names,
                  [&](const std::string& name) { return !name.ends_with(suffix) || !_claimed.insert(name).second; });
    return names;
}

void Cook::Write(const std::string& path, std::string_view bytes) {
    if (!_written.insert(path).second) {
        throw ContentException(fmt::format("another source has already made {}", path));
    }
    // A digest left here would describe bytes that this write may have replaced.
    _cachedInputs.erase(path);
    if (const auto file = _package / path; !exists(file) || ReadFile(file) != bytes) {
        WriteFile(file, bytes);
    }
}

void Cook::WriteCached(const std::string& path, std::string_view inputs, const std::function<std::string()>& make) {
    const std::string digest = Digest::Sha1Hex(_recipe + std::string(inputs));
    if (_cachedInputs[path] == digest && exists(_package / path)) {
        // Nothing is made, but the file must still count as written, or Sweep would delete it.
        _written.insert(path);
        return;
    }
    // The digest is stored after Write, which erases it. If `make` throws, the path stays
    // unwritten, and Sweep drops both the old file and its digest.
    Write(path, make());
    _cachedInputs[path] = digest;
}

void Cook::Sweep() {
    create_directories(_package);
    ContentFiles present;
    present.Mount(_package);
    for (const std::string& path : present.Names()) {
        if (!_written.contains(path)) {
            remove(_package / path);
            _cachedInputs.erase(path);
        }
    }
    WriteFile(CacheIndexPath(), ToJson(_cachedInputs).Text());
}

void Cook::Try(std::string_view source, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        Fault(source, error.what());
    }
}

void Cook::Fault(std::string_view source, std::string_view message) {
    // HasFaultUnder compares prefixes, so every fault must begin with its source: "a.json" and "no
    // entry" give "a.json: no entry". A message that already begins so is kept as it is.
    _faults.insert(message.starts_with(source) ? std::string(message) : fmt::format("{}: {}", source, message));
}

bool Cook::HasFaultUnder(std::string_view prefix) const {
    return std::ranges::any_of(_faults, [prefix](const std::string& fault) { return fault.starts_with(prefix); });
}

std::string AssetPath(std::string_view source, std::string_view suffix) {
    return fmt::format("content/{}{}", ContentFiles::AddressOf(source), suffix);
}

} // namespace kestrel::cook
