#pragma once

#include <string>

namespace kestrel::analytics {

/// Who the analytics user is, across launches.
class IDataStorage {
public:
    virtual ~IDataStorage() = default;

    [[nodiscard]] virtual std::string UserID() const = 0;
    [[nodiscard]] virtual int SessionNo() const = 0;
    virtual void SetSessionNo(int value) = 0;
    [[nodiscard]] virtual int SampleValue() const = 0;
};

/// Keeps them in the preferences, and makes the id and the sample value on the first launch.
class PlayerPreferencesStorage : public IDataStorage {
public:
    PlayerPreferencesStorage();

    [[nodiscard]] std::string UserID() const override { return _userID; }
    [[nodiscard]] int SessionNo() const override;
    void SetSessionNo(int value) override;
    [[nodiscard]] int SampleValue() const override { return _sampleValue; }

private:
    std::string _userID;
    int _sampleValue;
};

/// The number from 0 to 99 that is stored under the preference key, drawn and stored if there is none.
[[nodiscard]] int ReadOrDrawSampleValue(std::string_view key);

} // namespace kestrel::analytics
