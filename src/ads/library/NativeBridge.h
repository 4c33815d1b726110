/*
 * Lets the queue of `BaseService` wait for an answer that arrives from outside as JSON. Starting a
 * request clears the last answer and calls the native side. The bridge later raises its signal,
 * the service parses the text into the stored answer, and the polling loop sees that it is there.
 */
#pragma once

#include "ads/library/BaseService.h"
#include "engine/base/Signal.h"
#include "engine/json/JsonCodec.h"

// Requests that a phone's native code answers with JSON. No ad flow of the game has one.

namespace kestrel::ads {

struct NativeServiceResponse : BaseServiceResponse {
    std::string error;
    KESTREL_FIELDS_AFTER(BaseServiceResponse, error)
};

template <std::derived_from<NativeServiceResponse> Response>
class NativeServiceRequest : public BaseServiceRequest<Response> {
public:
    using BaseServiceRequest<Response>::BaseServiceRequest;
    /// Calls the native side, telling it the name of the bridge that awaits the answer.
    virtual void Execute(const std::string& bridgeObjectName) = 0;
};

class NativeBridgeHelper {
public:
    virtual ~NativeBridgeHelper() = default;

    Signal<const std::string&> OnReceivedResponse;

    void ExecuteRequest(auto& request) const { request.Execute(TypeName(typeid(*this))); }
    /// The entry that the native side calls.
    void OnActionComplete(const std::string& json) const { OnReceivedResponse.Raise(json); }
};

template <std::derived_from<NativeBridgeHelper> Bridge, class Request, class Response>
class NativeBridgeService : public BaseService<Request, Response> {
public:
    static constexpr std::string_view ParseExceptionError = "Could not parse result";

    NativeBridgeService() {
        // Captures `this`, so a service must stay at the address where it was built.
        _bridge.OnReceivedResponse.Add([this](const std::string& json) { OnReceivedResponseFromBridge(json); });
    }

    [[nodiscard]] const Bridge& NativeBridge() const { return _bridge; }

protected:
    void OnStartRequest(Request& request) override {
        // Cleared before the call, as a native side that answers at once would otherwise have its
        // answer wiped.
        _lastResponse.reset();
        _bridge.ExecuteRequest(request);
    }

    bool IsRequestCompleted(Request&) override { return _lastResponse.has_value(); }

    Response GenerateNewResponse(ResponseStatus status, int id) override {
        // A stored answer keeps its own status and wins over the one passed in. Its id is replaced
        // because `Update` matches answers to the head by id.
        Response response = _lastResponse.value_or(BaseService<Request, Response>::GenerateNewResponse(status, id));
        response.Id = id;
        return response;
    }

private:
    void OnReceivedResponseFromBridge(const std::string& json) {
        try {
            _lastResponse = FromJson<Response>(Json::Parse(json));
        } catch (const std::exception& error) {
            // An unreadable answer still fills the slot, which ends the polling; Cancel then makes
            // `AnswerHead` drop the request without a retry or a callback.
            _lastResponse.emplace().Status = ResponseStatus::Cancel;
            _lastResponse->error = ParseExceptionError;
            LogAdServiceError(fmt::format("NativeBridgeService OnReceivedResponseFromBridge exception: {} {}",
                                          ParseExceptionError, error.what()));
        }
    }

    Bridge _bridge;
    std::optional<Response> _lastResponse;
};

} // namespace kestrel::ads
