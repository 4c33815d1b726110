/*
 * Supplies the parts of the log handle that do more than forward a line: a fallback channel, and
 * the unpacking of exceptions.
 */
#include "core/logging/Log.h"

#include "core/logging/LogChannels.h"
#include "engine/base/TypeName.h"

namespace kestrel::core {

constinit const Log Log::Null;

ILogChannel& Log::Channel() const {
    // Gives a log without a channel somewhere to send lines, so the forwarding methods need no
    // null check.
    static LogChannelNull nullChannel;
    return _channel ? *_channel : nullChannel;
}

void Log::Warning(std::string_view headline, const std::exception& error) const {
    Warning(headline);
    WarningFormat(" - Type: {0}", TypeName(typeid(error)));
    WarningFormat(" - Message: {0}", error);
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
