#pragma once

#include "core/logging/Log.h"

namespace kestrel {

/// A log channel that keeps the text of each warning, error and exception, in order, and drops the rest.
class RecordingChannel final : public core::ILogChannel {
public:
    std::string_view Name() const override { return "test"; }
    core::LogLevel Level() const override { return core::LogLevel::All; }
    void SetLevel(core::LogLevel) override {}
    void Info(std::string_view) override {}
    void Warning(std::string_view message) override { Lines.emplace_back(message); }
    void Error(std::string_view message) override { Lines.emplace_back(message); }
    void Exception(const std::exception& exception) override { Lines.emplace_back(exception.what()); }

    std::vector<std::string> Lines;
};

} // namespace kestrel
