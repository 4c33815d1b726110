#pragma once

#include "engine/base/Namespaces.h"

#include <exception>
#include <string>

namespace kestrel::core {

struct BootstrapProgress {
    float TotalProgress = 0;
    std::string StageID; ///< The parent of the step that finished.
    float StageProgress = 0;
};

struct BootstrapFailure {
    std::string StageID;
    std::string ItemID;
    std::exception_ptr Exception;
};

/// What shows the start-up to the player. It is told one turn after a step has ended.
class IBootstrapWatcher {
public:
    virtual ~IBootstrapWatcher() = default;
    virtual void OnBootstrapProgress(const BootstrapProgress& progress) = 0;
    virtual void OnBootstrapFailure(const BootstrapFailure& failure) = 0;
};

} // namespace kestrel::core
