#pragma once

#include "engine/tasks/Task.h"
#include "profile/record/ProfileEntries.h"

namespace kestrel::account {

/// Asks the backend to delete what it holds about the player. A network failure or an unreadable answer fails the task.
class IDataDeleter {
public:
    virtual ~IDataDeleter() = default;

    /// False when offline or refused.
    virtual Task<bool> RequestDeletion(CancellationToken ct) = 0;
    /// None when offline or refused.
    virtual Task<profile::DataProcessingJobState> GetStatus(CancellationToken ct) = 0;
};

} // namespace kestrel::account
