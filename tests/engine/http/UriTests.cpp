/*
 * Checks how Uri resolves references and rejects malformed text, and which addresses HttpClient
 * accepts for its services.
 */
#include <gtest/gtest.h>

#include "engine/base/Namespaces.h"
#include "engine/http/HttpClient.h"
#include "support/TestRuntime.h"

namespace kestrel {
namespace {

TEST(Uri, ResolvesReferences) {
    // The base loses what follows its last slash, so /api gives /auth/register but /api/ gives
    // /api/auth/register. Steps above the root are dropped: from /b/c/ three of them still give
    // /g.
    const struct {
        std::string_view base, reference, expected;
    } cases[] = {
        {"https://h:8/api", "auth/register", "https://h:8/auth/register"},
        {"https://h/api/", "auth/register", "https://h/api/auth/register"},
        {"https://h/api/", "/v1.0/x?y=1", "https://h/v1.0/x?y=1"},
        {"HTTPS://H", "a b", "https://h/a%20b"},
        {"http://a/b/c/d;p?q", "../../../g", "http://a/g"},
        {"http://a/b/c/d;p?q", "..", "http://a/b/"},
        {"http://a/b/c/d;p?q", "#s", "http://a/b/c/d;p?q#s"},
        {"http://a/b/c/d;p?q", "//g/./h", "http://g/h"},
    };
    for (const auto& [base, reference, expected] : cases) {
        EXPECT_EQ(Uri(base).Resolve(reference).ToString(), expected);
    }
    // These lack a scheme or a host, or have a port that is no number or a space in the host.
    for (const std::string_view text : {"", "word", "/relative", "https://", "http://h:port/", "http://a b/"}) {
        EXPECT_FALSE(Uri::TryParse(text)) << text;
    }
}

TEST(HttpClient, PlainHttpServicesMustBeOnLoopback) {
    TestRuntime game;
    HttpClient& client = PerGame<HttpClient>();
    for (const auto address : {"http://127.0.0.1:80", "http://localhost", "http://[::1]:9", "https://example.org"}) {
        EXPECT_NO_THROW(client.RedirectServices(Uri(address))) << address;
    }
    // The first only begins like a loopback address, and in the second localhost is a user name
    // before the host example.org.
    for (const auto address : {"http://127.0.0.1.example.org", "http://localhost@example.org", "ftp://localhost"}) {
        EXPECT_THROW(client.RedirectServices(Uri(address)), ArgumentException) << address;
    }
}

} // namespace
} // namespace kestrel
