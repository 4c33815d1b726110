/*
 * Opens the results file of a desktop test run and hands out streams onto it. The descriptor
 * decides between the two cases: below 0 there is no file and Results gives a stream that drops
 * its input, otherwise the new streams share the one descriptor, which the destructor closes.
 */
#include "debug/testlab/TestlabContext.h"

#include "engine/base/Exception.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kestrel::debug {

TestlabContextDesktop::TestlabContextDesktop(int scenario, const std::filesystem::path& results, Log log)
    : _scenario(scenario), _log(std::move(log)) {
    if (results.empty()) {
        _log.Warning("No results file was given, so the results are dropped");
        return;
    }
    _descriptor = ::open(results.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (_descriptor < 0) {
        throw IOException(fmt::format("cannot write the results to {}: {}", results.string(), std::strerror(errno)));
    }
}

TestlabContextDesktop::~TestlabContextDesktop() {
    // 0 is a valid descriptor, so only negative values mean that there is nothing to close.
    if (_descriptor >= 0) {
        ::close(_descriptor);
    }
}

std::shared_ptr<IResultsStream> TestlabContextDesktop::Results() const {
    if (_descriptor < 0) {
        return std::make_shared<NullResultsStream>();
    }
    return std::make_shared<DescriptorResultsStream>(_descriptor, _log);
}

} // namespace kestrel::debug
