#include "core/logging/Log.h"

#include "core/logging/LogChannels.h"

namespace kestrel::core {

constinit const Log Log::Null;

ILogChannel& Log::Channel() const {
    static LogChannelNull nullChannel;
    return _channel ? *_channel : nullChannel;
}

void Log::Exception(const std::exception_ptr& exception) const {
    if (!exception) {
        return;
    }
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& caught) {
        Exception(caught);
    }
}

} // namespace kestrel::core
