#pragma once

#include <map>
#include <string>

namespace kestrel::analytics {

enum class GenericProperties { Age, IsCoppa, IsPayer, Country, Language, Platform, GameVersion };

/// A few facts about the player that go along with requests for mail, kept in "audience/cache". For the main thread.
/// A file that cannot be read or written is no failure: the facts are then those set in this run.
struct AudienceManager {
    /// Also records whether the player is a child, that is under 16.
    static void SetUserAge(int age);
    static void SetUserIsCoppa(bool isCoppa);
    static void SetUserPlatform(const std::string& platform);
    static void SetGenericProperty(GenericProperties key, const std::string& value);

    [[nodiscard]] static std::map<std::string, std::string> GetAudienceParams();
};

} // namespace kestrel::analytics
