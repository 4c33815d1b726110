#include "ads/consent/ConsentManager.h"
#include "ads/consent/ConsentService.h"
#include "core/logging/Logs.h"
#include "core/storage/FileStorage.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "support/RecordingChannel.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

#include <fstream>

namespace kestrel::ads {
namespace {

class Consent : public testing::Test {
protected:
    Consent() { Clock::Current().FollowFrames(DateTime(2026, 6, 10, 18, 0, 0)); }

    static std::filesystem::path File() { return PerGame<Application>().DataFolder / "Vorn.Consent.ConsentDataKey"; }

    TestRuntime _runtime;
    ConsentService _service{Logs::Default()};
};

TEST_F(Consent, TheAgeCountsOnFromTheDayOfItsAnniversary) {
    const struct {
        DateTime entered, now;
        int age;
    } cases[] = {
        {{2026, 6, 10, 18, 0, 0}, {2027, 6, 9, 23, 59, 59}, 15},
        {{2026, 6, 10, 18, 0, 0}, {2027, 6, 10}, 16},
        {{2024, 2, 29}, {2025, 2, 28, 12, 0, 0}, 15},
        {{2024, 2, 29}, {2025, 3, 1}, 16},
    };
    for (const auto& [entered, now, age] : cases) {
        Clock::Current().FollowFrames(now);
        EXPECT_EQ((ConsentData{15, entered, {}}.GetCalculatedAge()), age) << now.ToIsoString();
    }
}

TEST_F(Consent, AChildCanRefuseButNotAgree) {
    _service.InitAsync().Result();
    EXPECT_THROW(_service.SetConsent(true).Result(), NotAllowedException);
    _service.SetAge(15).Result();
    EXPECT_THROW(_service.SetConsent(true).Result(), NotAllowedException);
    EXPECT_FALSE(_service.ConsentExists());

    _service.SetConsent(false).Result();
    EXPECT_EQ(ReadFile(File()), R"({"age":15,"registrationDate":"2026-06-10T18:00:00Z","gdprConsent":false})");

    _service.Reset();
    EXPECT_EQ(_service.Age(), -1);
    EXPECT_FALSE(std::filesystem::exists(File()));
    _service.SetConsent(false).Result();
    EXPECT_EQ(ReadFile(File()), R"({"age":null,"registrationDate":null,"gdprConsent":false})");
}

TEST_F(Consent, AWithdrawalHoldsEvenWhenItCannotBeSaved) {
    struct FullDisk final : FileStorage {
        using FileStorage::FileStorage;
        using FileStorage::WriteTransactional;
        void WriteTransactional(const std::string&, const ByteStream&) override { throw IOException("disk full"); }
    };
    std::ofstream(File()) << R"({"age": 30, "registrationDate": "2026-01-01T00:00:00Z", "gdprConsent": true})";
    ConsentManager manager(std::make_shared<LocalStorageResolver>(
        File().filename(), std::make_shared<FullDisk>(File().parent_path(), Log::Null, StoredFileBound::Cache)));
    EXPECT_EQ(manager.GdprConsent().Result(), true);
    manager.SetGdprConsent(false);
    EXPECT_EQ(manager.GdprConsent().Result(), false);
}

TEST_F(Consent, AnOldRecordGetsItsDateAndABrokenOneIsIgnored) {
    std::ofstream(File()) << R"({"gdprConsent": true, "extra": [], "age": 30})";
    _service.InitAsync().Result();
    EXPECT_EQ(ReadFile(File()), R"({"age":30,"registrationDate":"2026-06-10T18:00:00Z","gdprConsent":true})");

    for (const char* broken : {"null", "{\"age\":"}) {
        std::ofstream(File()) << broken;
        _service.InitAsync().Result();
        EXPECT_EQ(_service.Age(), 30) << broken;
    }
    EXPECT_THAT(_runtime.Errors(), testing::IsEmpty());
}

TEST_F(Consent, ADamagedRecordIsLoggedOnceAndAMissingOneNotAtAll) {
    const auto logged = std::make_shared<RecordingChannel>();
    ConsentManager manager(std::make_shared<LocalStorageResolver>(
        File().filename(),
        std::make_shared<FileStorage>(File().parent_path().string(), Log::Null, StoredFileBound::Cache)));
    manager.SetLogger(Log(logged));
    EXPECT_EQ(manager.Age().Result(), std::nullopt);
    std::ofstream(File()) << R"({"age":2)";
    for (int ask = 0; ask < 3; ++ask) {
        EXPECT_EQ(manager.Age().Result(), std::nullopt);
    }
    EXPECT_THAT(logged->Lines, testing::ElementsAre(testing::HasSubstr(
                                   "Stored consent (Vorn.Consent.ConsentDataKey) could not be read")));
}

TEST_F(Consent, ADamagedAnswerIsAskedAgainAndTheOtherIsKept) {
    const auto logged = std::make_shared<RecordingChannel>();
    ConsentManager manager(std::make_shared<LocalStorageResolver>(
        File().filename(),
        std::make_shared<FileStorage>(File().parent_path().string(), Log::Null, StoredFileBound::Cache)));
    manager.SetLogger(Log(logged));
    std::ofstream(File()) << R"({"age":"old","gdprConsent":true})";
    EXPECT_EQ(manager.Age().Result(), std::nullopt);
    EXPECT_EQ(manager.GdprConsent().Result(), true);
    EXPECT_THAT(logged->Lines,
                testing::ElementsAre(R"(Stored consent: age: "old" is not a whole number, read as null)"));
}

TEST_F(Consent, AFolderInPlaceOfTheAnswersIsOneWarning) {
    const auto logged = std::make_shared<RecordingChannel>();
    ConsentManager manager(std::make_shared<LocalStorageResolver>(
        File().filename(),
        std::make_shared<FileStorage>(File().parent_path().string(), Log::Null, StoredFileBound::Cache)));
    manager.SetLogger(Log(logged));
    std::filesystem::create_directory(File());
    for (int ask = 0; ask < 3; ++ask) {
        EXPECT_EQ(manager.Age().Result(), std::nullopt);
    }
    EXPECT_THAT(logged->Lines, testing::ElementsAre(testing::HasSubstr("a folder has its name; it is kept as ")));
    EXPECT_TRUE(std::filesystem::is_directory(File().string() + ".corrupt"));
}

TEST_F(Consent, TheAdvertisingIdentifierIsWithheldFromChildrenAndThoseWhoRefused) {
    PerGame<AdvertisingIdHelper>().ReadIdentifier = [] { return "device"; };
    ConsentManager& manager = ConsentManager::Shared();
    const auto identifier = [&] {
        std::string given;
        manager.RequestAdvertisingIdentifierAsync([&](const std::string& id, bool, const std::string&) { given = id; });
        _runtime.Step();
        return given;
    };

    EXPECT_THROW(identifier(), NotSupportedException);
    manager.SetAge(15);
    EXPECT_EQ(identifier(), AdvertisingIdHelper::ZeroIdentifier);
    manager.SetAge(16);
    EXPECT_EQ(identifier(), "device");
    manager.SetGdprConsent(false);
    EXPECT_EQ(identifier(), AdvertisingIdHelper::ZeroIdentifier);
}

} // namespace
} // namespace kestrel::ads
