#pragma once

#include "debug/testlab/ResultsStream.h"

#include <filesystem>
#include <memory>

namespace kestrel::debug {

/// What a test run is asked to do: which scenario, and where its results go.
class ITestlabContext {
public:
    virtual ~ITestlabContext() = default;

    /// Counted from 1; 0 when the game was not started for a test.
    [[nodiscard]] virtual int Scenario() const = 0;
    /// A new stream onto the results on every call; all of them write to the same file.
    [[nodiscard]] virtual std::shared_ptr<IResultsStream> Results() const = 0;
    virtual void Done() = 0;
};

/// A test run started from the command line: the results file is created, or emptied, when the context is made, and
/// stays open until the context goes. Without a file the results are dropped, with one warning.
class TestlabContextDesktop final : public ITestlabContext {
public:
    /// Throws IOException, whose message is one line for whoever started the test, when the file cannot be written.
    TestlabContextDesktop(int scenario, const std::filesystem::path& results, core::Log log);
    ~TestlabContextDesktop() override;
    TestlabContextDesktop(const TestlabContextDesktop&) = delete;
    TestlabContextDesktop& operator=(const TestlabContextDesktop&) = delete;

    [[nodiscard]] int Scenario() const override { return _scenario; }
    [[nodiscard]] std::shared_ptr<IResultsStream> Results() const override;
    void Done() override {}

private:
    int _scenario;
    int _descriptor = -1;
    core::Log _log;
};

} // namespace kestrel::debug
